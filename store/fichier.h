// Files opened by a bare name may be anything a user or a script left there: a FIFO nobody
// writes to, a link to a device, a folder, a huge sparse file. Only regular files are read or
// written, they are opened without ever waiting, and a read is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kalven {

// Most bytes read from one file. A longer file is read up to the last line end within this
// bound; the rest is left unread.
inline constexpr std::uint64_t TailleFichierMax = 64ull * 1024 * 1024;

// Reason given when the name holds something other than a regular file.
inline constexpr const char* RaisonPasOrdinaire = "ce n'est pas un fichier ordinaire";

// The reason of a failed system call, in French.
std::string RaisonSysteme(int erreur);

// What identifies one state of a file: a change of contents changes its size or its
// modification time; a file put in its place changes its device or inode.
struct EtatFichier {
    std::uint64_t Peripherique = 0, Inode = 0, Taille = 0;
    std::int64_t ModifSecondes = 0, ModifNanos = 0;
    bool operator==(const EtatFichier&) const = default;
};

// The state of the regular file a name leads to; nullopt when there is none (absent, a FIFO, a
// device, a folder). Never opens the file.
std::optional<EtatFichier> EtatFichierOrdinaire(const std::string& chemin);

// A regular file opened for reading without waiting (O_NONBLOCK, then fstat); anything else is
// treated as a missing file. At most `limite` bytes are read: from the start, cut after the last
// line end within the bound, or, with `depuisLaFin`, the last lines that fit in it.
class FichierLu {
  public:
    explicit FichierLu(const std::string& chemin, bool depuisLaFin = false,
                       std::uint64_t limite = TailleFichierMax);
    ~FichierLu();
    FichierLu(const FichierLu&) = delete;
    FichierLu& operator=(const FichierLu&) = delete;

    // A regular file was opened.
    bool Ouvert() const { return fd_ >= 0; }
    // Its bytes; an empty stream when nothing was opened.
    std::istream& Flux() { return *flux_; }
    // Its state when it was opened.
    const EtatFichier& Etat() const { return etat_; }
    // The file held more than the bound: part of it was left unread.
    bool Tronque() const;
    // A read failed (an input-output error): the stream ended early.
    bool Erreur() const;

  private:
    class Tampon;
    int fd_ = -1;
    EtatFichier etat_;
    std::unique_ptr<Tampon> tampon_;
    std::unique_ptr<std::istream> flux_;
};

// Writes every byte to an open file, through interrupted calls and, on a pipe or a terminal set
// non-blocking by someone else, by waiting until it can take more. Returns 0 or the errno;
// `ecrits`, when given, receives how many bytes went out.
int EcrireTout(int fd, std::string_view octets, std::size_t* ecrits = nullptr);

// Writes `octets` as the whole content of the file named. "-" is the standard output, and so
// are /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N: the descriptor already open is
// written, so that a file opened for appending keeps its content. A name that exists and is
// not a regular file (a terminal, a device, a FIFO, a link to one) is written directly, never
// replaced. Otherwise the bytes go to a temporary file in the same folder, renamed to the name
// (or, through a link, to the file it leads to) only once all of them are written, so that a
// failure leaves nothing behind and an existing file untouched; the file keeps its permissions
// and, where allowed, its owner. With `synchroniser`, the bytes reach the disk before the
// rename; without, the caller syncs later (SynchroniserDossier). An existing regular file in
// a folder the temporary file cannot be made in is rewritten in place, once the space for it
// is reserved. Returns nullopt on success, otherwise the reason in French.
std::optional<std::string> EcrireFichierEntier(const std::string& chemin, std::string_view octets,
                                               bool synchroniser = true);

// Flushes to the disk the files written in the folder without a sync, and the folder itself.
// Returns nullopt on success, otherwise the reason in French.
std::optional<std::string> SynchroniserDossier(const std::string& dossier);

// The temporary files this program makes beside the files it writes are named
// ".NAME.kalven-PID-SUFFIX". Removes from the folder those whose process is gone (killed before
// it could remove them); the number removed.
int NettoyerTemporairesAbandonnes(const std::string& dossier);

// From now on, SIGINT, SIGTERM and SIGHUP remove the temporary files being written, then end
// the program as the signal would have.
void ProtegerTemporairesDesSignaux();

} // namespace kalven
