#include "store/fichier.h"

#include "store/champs.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <time.h>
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

int EcrireTout(int fd, std::string_view octets, std::size_t* ecrits) {
    const char* p = octets.data();
    std::size_t reste = octets.size();
    const auto fin = [&](int erreur) {
        if (ecrits) *ecrits = octets.size() - reste;
        return erreur;
    };
    while (reste > 0) {
        const ssize_t ecrit = ::write(fd, p, reste);
        if (ecrit < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd attente{fd, POLLOUT, 0};
                ::poll(&attente, 1, -1);
                continue;
            }
            return fin(errno);
        }
        p += ecrit;
        reste -= static_cast<std::size_t>(ecrit);
    }
    return fin(0);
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
    case EBADF:
        return "descripteur de fichier non ouvert en écriture";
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

namespace {

// The temporary files being written, for the signal handler: a fixed table it can walk without
// allocating. A slot is free (0), being filled (1) or holds a name that may exist (2).
constexpr int Emplacements = 64;
constexpr std::size_t LongueurNomMax = 4096;
struct Emplacement {
    std::atomic<int> etat{0};
    char nom[LongueurNomMax];
};
Emplacement temporaires[Emplacements];
// Set by the handler: no temporary file is created any more.
std::atomic<bool> arret{false};
// Threads between the decision to create a temporary file and its registration done.
std::atomic<int> creations{0};

extern "C" void SurSignal(int signal) {
    arret.store(true);
    // A thread creating a file finishes registering it (unless this handler interrupted it:
    // then it never resumes), so that the walk below sees it.
    for (int i = 0; i < 200 && creations.load() > 0; ++i) {
        const timespec milli{0, 1000000};
        ::nanosleep(&milli, nullptr);
    }
    for (Emplacement& e : temporaires)
        if (e.etat.load() == 2) ::unlink(e.nom);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// A temporary file created beside the target, registered for the signal handler until it is
// renamed or removed.
class Temporaire {
  public:
    // Creates ".NAME.kalven-PID-SUFFIX" in FOLDER; fd() < 0 and erreur() on failure.
    Temporaire(const std::string& dossier, const std::string& nom) {
        static std::atomic<unsigned long long> compteur{0};
        // Long names are cut so that the temporary name stays within the system's limit.
        const std::string base = nom.substr(0, std::min<std::size_t>(nom.size(), 200));
        creations.fetch_add(1);
        if (arret.load()) {
            creations.fetch_sub(1);
            for (;;)
                ::pause(); // the program is ending on a signal
        }
        for (int essai = 0; essai < 100 && fd_ < 0; ++essai) {
            const unsigned long long n =
                compteur.fetch_add(1) * 0x9E3779B97F4A7C15ull ^
                static_cast<unsigned long long>(
                    std::chrono::steady_clock::now().time_since_epoch().count());
            char suffixe[32];
            std::snprintf(suffixe, sizeof suffixe, "%06llx", n & 0xffffffull);
            nom_ = dossier + "/." + base + ".kalven-" + std::to_string(::getpid()) + "-" + suffixe;
            Inscrire();
            fd_ = ::open(nom_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
            if (fd_ < 0) {
                erreur_ = errno;
                Desinscrire();
                if (erreur_ != EEXIST) break;
            }
        }
        creations.fetch_sub(1);
    }
    ~Temporaire() {
        if (fd_ >= 0) ::close(fd_);
        if (!garde_) ::unlink(nom_.c_str());
        Desinscrire();
    }
    Temporaire(const Temporaire&) = delete;
    Temporaire& operator=(const Temporaire&) = delete;

    int fd() const { return fd_; }
    int erreur() const { return erreur_; }
    const std::string& nom() const { return nom_; }
    // Closes the file; the errno of a failed close, or 0.
    int Fermer() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) != 0 && errno != EINTR ? errno : 0;
    }
    // The file was renamed: nothing to remove.
    void Garder() { garde_ = true; }

  private:
    void Inscrire() {
        if (nom_.size() >= LongueurNomMax) return;
        for (int i = 0; i < Emplacements; ++i) {
            int libre = 0;
            if (temporaires[i].etat.compare_exchange_strong(libre, 1)) {
                std::memcpy(temporaires[i].nom, nom_.c_str(), nom_.size() + 1);
                temporaires[i].etat.store(2);
                emplacement_ = i;
                return;
            }
        }
    }
    void Desinscrire() {
        if (emplacement_ >= 0) temporaires[emplacement_].etat.store(0);
        emplacement_ = -1;
    }

    std::string nom_;
    int fd_ = -1;
    int erreur_ = 0;
    int emplacement_ = -1;
    bool garde_ = false;
};

// The descriptor a name stands for: /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N and
// /proc/PID/fd/N of this process; -1 for any other name.
int DescripteurNomme(const std::string& chemin) {
    if (chemin == "/dev/stdout") return STDOUT_FILENO;
    if (chemin == "/dev/stderr") return STDERR_FILENO;
    for (const std::string& prefixe :
         {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
          std::string("/proc/thread-self/fd/"),
          "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
        if (chemin.size() <= prefixe.size() || chemin.compare(0, prefixe.size(), prefixe) != 0)
            continue;
        const std::string n = chemin.substr(prefixe.size());
        if (n.size() > 9 || !std::all_of(n.begin(), n.end(), [](char c) {
                return c >= '0' && c <= '9';
            }))
            return -1;
        return std::stoi(n);
    }
    return -1;
}

// Rewrites an existing regular file in place, its space reserved first so that a full disk or
// a size limit leaves it untouched.
std::optional<std::string> EcrireSurPlace(const std::string& chemin, std::string_view octets,
                                          bool synchroniser) {
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return RaisonSysteme(errno);
    struct stat s;
    int erreur = ::fstat(fd, &s) == 0 ? 0 : errno;
    if (erreur == 0 && !S_ISREG(s.st_mode)) erreur = EISDIR;
    if (erreur == 0 && !octets.empty()) {
        const int r = ::posix_fallocate(fd, 0, static_cast<off_t>(octets.size()));
        if (r != 0 && r != EOPNOTSUPP && r != EINVAL) erreur = r;
    }
    if (erreur == 0) erreur = EcrireTout(fd, octets);
    if (erreur == 0 && ::ftruncate(fd, static_cast<off_t>(octets.size())) != 0) erreur = errno;
    if (erreur == 0 && synchroniser && ::fsync(fd) != 0) erreur = errno;
    if (::close(fd) != 0 && erreur == 0 && errno != EINTR) erreur = errno;
    if (erreur != 0) return RaisonSysteme(erreur);
    return std::nullopt;
}

} // namespace

std::optional<std::string> EcrireFichierEntier(const std::string& chemin, std::string_view octets,
                                               bool synchroniser) {
    const int descripteur = chemin == "-" ? STDOUT_FILENO : DescripteurNomme(chemin);
    if (descripteur >= 0) {
        const int drapeaux = ::fcntl(descripteur, F_GETFL);
        if (drapeaux < 0) return RaisonSysteme(errno);
        if ((drapeaux & O_ACCMODE) == O_RDONLY) return RaisonSysteme(EBADF);
        const int erreur = EcrireTout(descripteur, octets);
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
        barre == std::string::npos ? "." : (barre == 0 ? "" : cible.substr(0, barre));
    const std::string nom = barre == std::string::npos ? cible : cible.substr(barre + 1);
    Temporaire temporaire(dossier, nom);
    if (temporaire.fd() < 0) {
        const int e = temporaire.erreur();
        // A folder the temporary file cannot be made in: an existing file is rewritten in place.
        if (existe && (e == EACCES || e == EPERM || e == EROFS || e == EDQUOT || e == ENOSPC) &&
            ::access(cible.c_str(), W_OK) == 0)
            return EcrireSurPlace(cible, octets, synchroniser);
        return RaisonSysteme(e);
    }

    mode_t mode;
    if (existe) {
        mode = s.st_mode & 07777;
        // Only a privileged user can give the file back to its owner; the others own it anyway.
        if (::fchown(temporaire.fd(), s.st_uid, s.st_gid) != 0) {
        }
    } else {
        const mode_t masque = ::umask(0);
        ::umask(masque);
        mode = 0666 & ~masque;
    }
    int erreur = ::fchmod(temporaire.fd(), mode) == 0 ? 0 : errno;
    if (erreur == 0) erreur = EcrireTout(temporaire.fd(), octets);
    if (erreur == 0 && synchroniser && ::fsync(temporaire.fd()) != 0) erreur = errno;
    const int fermeture = temporaire.Fermer();
    if (erreur == 0) erreur = fermeture;
    if (erreur == 0 && ::rename(temporaire.nom().c_str(), cible.c_str()) != 0) erreur = errno;
    if (erreur != 0) return RaisonSysteme(erreur);
    temporaire.Garder();
    return std::nullopt;
}

std::optional<std::string> SynchroniserDossier(const std::string& dossier) {
    const int fd = ::open(dossier.empty() ? "/" : dossier.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return RaisonSysteme(errno);
    // The files written without a sync are in this folder's file system.
    int erreur = ::syncfs(fd) == 0 ? 0 : errno;
    if (erreur == 0 && ::fsync(fd) != 0 && errno != EINVAL) erreur = errno;
    ::close(fd);
    if (erreur != 0) return RaisonSysteme(erreur);
    return std::nullopt;
}

int NettoyerTemporairesAbandonnes(const std::string& dossier) {
    int retires = 0;
    std::error_code e;
    for (std::filesystem::directory_iterator it(dossier.empty() ? "/" : dossier, e), fin;
         !e && it != fin; it.increment(e)) {
        const std::string nom = it->path().filename().string();
        const std::size_t marque = nom.rfind(".kalven-");
        if (nom.size() < 2 || nom[0] != '.' || marque == std::string::npos || marque == 0)
            continue;
        const std::string suite = nom.substr(marque + 8);
        const std::size_t tiret = suite.find('-');
        if (tiret == std::string::npos || tiret == 0 || tiret > 9 ||
            suite.size() != tiret + 7 ||
            !std::all_of(suite.begin(), suite.begin() + static_cast<long>(tiret),
                         [](char c) { return c >= '0' && c <= '9'; }) ||
            !std::all_of(suite.begin() + static_cast<long>(tiret) + 1, suite.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(suite.substr(0, tiret)));
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue; // its writer may still be at work
        struct stat s;
        if (::lstat(it->path().c_str(), &s) != 0 || !S_ISREG(s.st_mode)) continue;
        if (::unlink(it->path().c_str()) == 0) ++retires;
    }
    return retires;
}

void ProtegerTemporairesDesSignaux() {
    struct sigaction action {};
    action.sa_handler = SurSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace kalven
