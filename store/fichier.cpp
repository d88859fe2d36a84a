#include "store/fichier.h"

#include "store/champs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kalven {

namespace {

constexpr std::size_t TailleBloc = 64 * 1024;

EtatFichier DepuisStat(const struct stat& s) {
    EtatFichier e;
    e.Peripherique = static_cast<std::uint64_t>(s.st_dev);
    e.Inode = static_cast<std::uint64_t>(s.st_ino);
    e.Taille = static_cast<std::uint64_t>(s.st_size);
    e.ModifSecondes = static_cast<std::int64_t>(s.st_mtim.tv_sec);
    e.ModifNanos = static_cast<std::int64_t>(s.st_mtim.tv_nsec);
    return e;
}

// Where a read from the start must stop so that it ends on a line end: just after the last line
// end before `limite`. A line running over the bound longer than the reader keeps and skips is
// abandoned by the reader anyway, so the search goes back no further than that.
std::uint64_t FinSurLigne(int fd, std::uint64_t limite) {
    const std::uint64_t recul = LongueurLigneMax + SautLigneMax + 1;
    const std::uint64_t plancher = limite > recul ? limite - recul : 0;
    std::vector<char> bloc(TailleBloc);
    std::uint64_t fin = limite;
    while (fin > plancher) {
        const std::uint64_t debut = std::max(plancher, fin > TailleBloc ? fin - TailleBloc : 0);
        const ssize_t lu = ::pread(fd, bloc.data(), fin - debut, static_cast<off_t>(debut));
        if (lu <= 0) return limite;
        for (ssize_t i = lu; i > 0; --i)
            if (bloc[static_cast<std::size_t>(i - 1)] == '\n') return debut + i;
        fin = debut;
    }
    return plancher == 0 ? 0 : limite;
}

} // namespace

int EcrireTout(int fd, std::string_view octets) {
    const char* p = octets.data();
    std::size_t reste = octets.size();
    while (reste > 0) {
        const ssize_t ecrit = ::write(fd, p, reste);
        if (ecrit < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd attente{fd, POLLOUT, 0};
                ::poll(&attente, 1, -1);
                continue;
            }
            return errno;
        }
        p += ecrit;
        reste -= static_cast<std::size_t>(ecrit);
    }
    return 0;
}

std::string RaisonSysteme(int erreur) {
    switch (erreur) {
    case ENOSPC:
        return "le disque est plein";
    case EDQUOT:
        return "le quota d'espace disque est atteint";
    case EFBIG:
        return "le fichier dépasse la taille permise";
    case EACCES:
    case EPERM:
        return "accès refusé";
    case EROFS:
        return "le disque est en lecture seule";
    case ENOENT:
        return "fichier ou dossier introuvable";
    case ENOTDIR:
        return "un élément du chemin n'est pas un dossier";
    case EISDIR:
        return RaisonPasOrdinaire;
    case EIO:
        return "erreur d'entrée-sortie";
    case ENAMETOOLONG:
        return "nom de fichier trop long";
    case ELOOP:
        return "trop de liens symboliques";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts";
    case ENXIO:
    case ENODEV:
        return "périphérique absent";
    case EPIPE:
        return "le programme qui lisait s'est arrêté";
    case EBUSY:
    case ETXTBSY:
        return "fichier occupé";
    default:
        return "erreur système " + std::to_string(erreur);
    }
}

std::optional<EtatFichier> EtatFichierOrdinaire(const std::string& chemin) {
    struct stat s;
    if (::stat(chemin.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
    return DepuisStat(s);
}

// Reads a file descriptor in blocks, to at most a number of bytes.
class FichierLu::Tampon : public std::streambuf {
  public:
    Tampon(int fd, std::uint64_t restant, bool sauterPremiereLigne, bool verifierSuite)
        : fd_(fd), restant_(restant), sauter_(sauterPremiereLigne), verifier_(verifierSuite),
          bloc_(fd >= 0 ? TailleBloc : 0) {}

    bool tronque = false;
    bool erreur = false;

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        while (fd_ >= 0 && restant_ > 0) {
            const std::size_t demande =
                static_cast<std::size_t>(std::min<std::uint64_t>(bloc_.size(), restant_));
            const ssize_t lu = ::read(fd_, bloc_.data(), demande);
            if (lu < 0) {
                if (errno == EINTR) continue;
                erreur = true;
                break;
            }
            if (lu == 0) return traits_type::eof();
            restant_ -= static_cast<std::uint64_t>(lu);
            char* debut = bloc_.data();
            char* fin = debut + lu;
            if (sauter_) {
                char* saut = std::find(debut, fin, '\n');
                if (saut == fin) continue;
                sauter_ = false;
                debut = saut + 1;
                if (debut == fin) continue;
            }
            setg(bloc_.data(), debut, fin);
            return traits_type::to_int_type(*gptr());
        }
        // The file grew past the bound while it was read.
        if (fd_ >= 0 && restant_ == 0 && verifier_) {
            verifier_ = false;
            char c;
            if (::read(fd_, &c, 1) == 1) tronque = true;
        }
        return traits_type::eof();
    }

  private:
    int fd_;
    std::uint64_t restant_;
    bool sauter_;
    bool verifier_;
    std::vector<char> bloc_;
};

FichierLu::FichierLu(const std::string& chemin, bool depuisLaFin, std::uint64_t limite) {
    // O_NONBLOCK: a FIFO nobody writes to would otherwise block the open for ever.
    int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat s;
    if (fd >= 0 && (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    bool tronque = false, sauter = false, verifier = true;
    std::uint64_t restant = 0;
    if (fd >= 0) {
        fd_ = fd;
        etat_ = DepuisStat(s);
        restant = limite;
        if (etat_.Taille > limite) {
            tronque = true;
            verifier = false;
            if (depuisLaFin) {
                // Start on the byte before the bound so that a line starting exactly there is
                // kept: everything up to the first line end is skipped.
                const std::uint64_t debut = etat_.Taille - limite - 1;
                if (::lseek(fd, static_cast<off_t>(debut), SEEK_SET) >= 0) {
                    sauter = true;
                    restant = limite + 1;
                } else {
                    restant = 0;
                }
            } else {
                restant = FinSurLigne(fd, limite);
            }
        }
    }
    tampon_ = std::make_unique<Tampon>(fd_, restant, sauter, verifier);
    tampon_->tronque = tronque;
    flux_ = std::make_unique<std::istream>(tampon_.get());
}

FichierLu::~FichierLu() {
    flux_.reset();
    tampon_.reset();
    if (fd_ >= 0) ::close(fd_);
}

bool FichierLu::Tronque() const {
    return tampon_->tronque;
}

bool FichierLu::Erreur() const {
    return tampon_->erreur;
}

std::optional<std::string> EcrireFichierEntier(const std::string& chemin, std::string_view octets) {
    if (chemin == "-") {
        const int erreur = EcrireTout(STDOUT_FILENO, octets);
        if (erreur != 0) return RaisonSysteme(erreur);
        return std::nullopt;
    }

    struct stat s;
    const bool existe = ::stat(chemin.c_str(), &s) == 0;
    if (existe && !S_ISREG(s.st_mode)) {
        if (S_ISDIR(s.st_mode)) return std::string(RaisonPasOrdinaire);
        const int fd = ::open(chemin.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return RaisonSysteme(errno);
        int erreur = EcrireTout(fd, octets);
        if (::close(fd) != 0 && erreur == 0 && errno != EINTR) erreur = errno;
        if (erreur != 0) return RaisonSysteme(erreur);
        return std::nullopt;
    }

    // A link to a regular file keeps being a link: the file it leads to is replaced.
    std::string cible = chemin;
    struct stat lien;
    if (existe && ::lstat(chemin.c_str(), &lien) == 0 && S_ISLNK(lien.st_mode)) {
        std::error_code e;
        const std::filesystem::path vrai = std::filesystem::canonical(chemin, e);
        if (!e) cible = vrai.string();
    }
    const std::size_t barre = cible.rfind('/');
    const std::string dossier =
        barre == std::string::npos ? "." : (barre == 0 ? "/" : cible.substr(0, barre));
    const std::string nom = barre == std::string::npos ? cible : cible.substr(barre + 1);
    std::string temporaire = dossier + "/." + nom + ".XXXXXX";
    const int fd = ::mkostemp(temporaire.data(), O_CLOEXEC);
    if (fd < 0) return RaisonSysteme(errno);

    mode_t mode;
    if (existe) {
        mode = s.st_mode & 07777;
    } else {
        const mode_t masque = ::umask(0);
        ::umask(masque);
        mode = 0666 & ~masque;
    }
    int erreur = ::fchmod(fd, mode) == 0 ? 0 : errno;
    if (erreur == 0) erreur = EcrireTout(fd, octets);
    if (erreur == 0 && ::fsync(fd) != 0) erreur = errno;
    if (::close(fd) != 0 && erreur == 0 && errno != EINTR) erreur = errno;
    if (erreur == 0 && ::rename(temporaire.c_str(), cible.c_str()) != 0) erreur = errno;
    if (erreur != 0) {
        ::unlink(temporaire.c_str());
        return RaisonSysteme(erreur);
    }
    return std::nullopt;
}

} // namespace kalven
