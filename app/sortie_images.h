// Writes the frames of a sequence as PNG files on worker threads while the caller draws the
// next frame. Frames are handed in, in order, with their numbers; each file is named from the
// pattern and its frame's number, and appears under its name only once complete. At most a
// fixed number of frames wait or are being written at once, so that memory stays the same
// however long the sequence: Ajouter waits for room. The first failure stops the writing of
// the frames after it; the files already written stay.
#pragma once

#include "app/sortie_motif.h"

#include <QImage>
#include <QString>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace kalven {

struct EchecEcriture {
    long long numero = 0; // the frame whose file could not be written
    QString fichier;
    QString raison; // the system's or the encoder's reason
};

class EcrivainImages {
  public:
    // FILS worker threads (at least 1), at most EN_COURS frames (at least 1) waiting or being
    // written at once; 0 for either takes the number of processors (and twice it). QUALITE is
    // QImageWriter's: -1 for the default compression.
    explicit EcrivainImages(MotifSortie motif, int fils = 0, int enCours = 0, int qualite = -1);
    // Waits for the frames handed in.
    ~EcrivainImages();
    EcrivainImages(const EcrivainImages&) = delete;
    EcrivainImages& operator=(const EcrivainImages&) = delete;

    // Hands frame NUMERO in, waiting while the queue is full. The image is shared, not copied:
    // a caller that paints on its own image afterwards only detaches from it. Returns false,
    // and writes nothing, once a write has failed.
    bool Ajouter(long long numero, const QImage& image);

    // Waits until every frame handed in is written or dropped; the failure, if any. When frames
    // fail together, the one with the lowest number is reported.
    std::optional<EchecEcriture> Terminer();

    // The failure so far, without waiting.
    std::optional<EchecEcriture> Echec() const;
    // Files written completely so far.
    long long Ecrites() const;

  private:
    void Ecrire(long long numero, const QImage& image);

    const MotifSortie motif_;
    const int enCoursMax_;
    const int qualite_;
    mutable std::mutex mutex_;
    std::condition_variable place_;
    int enCours_ = 0;
    long long ecrites_ = 0;
    std::optional<EchecEcriture> echec_;
    QThreadPool fils_; // last: destroyed first, after its tasks are done
};

} // namespace kalven
