// Writes the frames of a sequence as PNG files on worker threads while the caller draws the
// next frame. Frames are handed in, in order, with their numbers; each is encoded in memory on
// a worker thread, then written under the name the pattern gives its number, in the order of
// the numbers, and appears under its name only once complete. The frames waiting or being
// written hold at most a fixed number of bytes (and frames), so that memory stays the same
// however long the sequence and however large the pictures: Ajouter waits for room. The first
// frame that cannot be written stops the sequence: the frames after it are never written, the
// files already written stay. The files are flushed to the disk once, by Terminer.
#pragma once

#include "app/sortie_motif.h"

#include <QImage>
#include <QString>
#include <QThreadPool>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>

namespace kalven {

struct EchecEcriture {
    long long numero = 0; // the frame whose file could not be written
    QString fichier;
    QString raison; // the system's or the encoder's reason, in French
};

// Most bytes of pixels the frames handed in and not yet written may hold: a frame larger than
// this is still taken, alone.
inline constexpr std::size_t OctetsEnCoursMax = 256u * 1024 * 1024;

class EcrivainImages {
  public:
    // FILS worker threads (at least 1), at most EN_COURS frames (at least 1) and OCTETS bytes of
    // pixels waiting or being written at once; 0 for FILS or EN_COURS takes the number of
    // processors (and twice it). ENCODEE, when set, is called on the worker thread with the
    // frame's number once it is encoded and before it waits for its turn to be written.
    explicit EcrivainImages(MotifSortie motif, int fils = 0, int enCours = 0,
                            std::size_t octets = OctetsEnCoursMax,
                            std::function<void(long long)> encodee = {});
    // Waits for the frames handed in.
    ~EcrivainImages();
    EcrivainImages(const EcrivainImages&) = delete;
    EcrivainImages& operator=(const EcrivainImages&) = delete;

    // Hands frame NUMERO in, waiting while the writer is full. The image is shared, not copied:
    // a caller that paints on its own image afterwards only detaches from it. Returns false,
    // and writes nothing, once a write has failed.
    bool Ajouter(long long numero, const QImage& image);

    // Waits until every frame handed in is written or dropped, then flushes the files to the
    // disk; the failure, if any: the first frame, in order, that could not be written (or, with
    // the number -1 and the folder for its file, the flush).
    std::optional<EchecEcriture> Terminer();

    // The failure so far, without waiting.
    std::optional<EchecEcriture> Echec() const;
    // Files written completely so far.
    long long Ecrites() const;

  private:
    void Ecrire(long long tour, long long numero, const QImage& image);

    const MotifSortie motif_;
    const int enCoursMax_;
    const std::size_t octetsMax_;
    const std::function<void(long long)> encodee_;
    mutable std::mutex mutex_;
    std::condition_variable place_; // room for one more frame
    std::condition_variable tour_;  // the next frame in order may be written
    int enCours_ = 0;
    std::size_t octetsEnCours_ = 0;
    long long ordre_ = 0;     // handed in so far: the frames' turns, 0, 1, ...
    long long prochaine_ = 0; // the turn being written
    long long ecrites_ = 0;
    bool synchronise_ = false;
    std::optional<EchecEcriture> echec_;
    QThreadPool fils_; // last: destroyed first, after its tasks are done
};

} // namespace kalven
