// Where kalven-cli render puts its pictures, single or framed: devices, FIFOs and links to them
// are written, never replaced; descriptors named as files are written as they are open; a
// rewritten picture keeps its permissions and its link; a file in a folder that refuses new
// files is rewritten in place; an interrupted run leaves no temporary file.
#include "tests/commun/cli_processus.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kalven::essai::Execution;
using kalven::essai::LancerRender;

const QString Donnees = QStringLiteral(KALVEN_SOURCE_DIR "/data");
const QStringList Image = {"--dir", Donnees, "--size", "96", "--date", "2026-06-21", "--time",
                           "10:00"};

QImage Pixels(const QByteArray& png) {
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string Natif(const QString& chemin) {
    return QFile::encodeName(chemin).toStdString();
}

// Reads a FIFO on its own thread while a command writes into it: opened before the command
// runs, and held open for writing too so that the reader waits for the command, then ends when
// the command is done, even if the command never opened it or put a file in its place.
class LecteurTube {
  public:
    explicit LecteurTube(const QString& tube) {
        garde_ = ::open(Natif(tube).c_str(), O_RDWR | O_CLOEXEC);
        const int fd = ::open(Natif(tube).c_str(), O_RDONLY | O_CLOEXEC);
        fil_ = std::thread([this, fd] {
            char tampon[65536];
            for (ssize_t n; fd >= 0 && (n = ::read(fd, tampon, sizeof tampon)) > 0;)
                lu_.append(tampon, static_cast<qsizetype>(n));
            if (fd >= 0) ::close(fd);
        });
    }
    ~LecteurTube() { Lu(); }
    // What the command wrote, once it is done.
    const QByteArray& Lu() {
        if (garde_ >= 0) ::close(garde_);
        garde_ = -1;
        if (fil_.joinable()) fil_.join();
        return lu_;
    }

  private:
    int garde_ = -1;
    QByteArray lu_;
    std::thread fil_;
};

// The picture the arguments draw, as a plain file makes it.
QImage Reference(const QTemporaryDir& dossier) {
    const QString png = dossier.filePath("reference.png");
    const Execution e = LancerRender(QStringList{"--out", png} + Image);
    EXPECT_EQ(e.code, 0) << e.erreurs.toStdString();
    const QImage image = Pixels(Lire(png));
    QFile::remove(png);
    return image;
}

// The single picture (--out NAME) or a sequence of one frame (--frames 1 --out NAME).
QStringList Sortie(bool images, const QString& nom) {
    QStringList a{"--out", nom};
    if (images) a << "--frames" << "1";
    return a + Image;
}

QStringList Entrees(const QString& dossier) {
    return QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                       QDir::System,
                                   QDir::Name);
}

} // namespace

// A character device, a link to one and a FIFO stay what they are; the FIFO's reader gets the
// picture. Single picture and frames alike, and a pattern whose frames are three such names.
TEST(CliRenderSortie, CeQuiNEstPasUnFichierOrdinaireEstEcritSansEtreRemplace) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QImage reference = Reference(dossier);
    ASSERT_FALSE(reference.isNull());
    const bool root = ::geteuid() == 0;
    for (const bool images : {false, true}) {
        SCOPED_TRACE(images ? "images" : "une image");
        const QString peripherique = dossier.filePath("nul"), lien = dossier.filePath("lien"),
                      tube = dossier.filePath("tube");
        if (root) {
            ASSERT_EQ(::mknod(Natif(peripherique).c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        } else {
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), peripherique));
        }
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), lien));
        ASSERT_EQ(::mkfifo(Natif(tube).c_str(), 0644), 0);
        for (const QString& nom : {peripherique, lien}) {
            const Execution e = LancerRender(Sortie(images, nom));
            EXPECT_EQ(e.code, 0) << e.erreurs.toStdString();
        }
        LecteurTube lecteur(tube);
        const Execution e = LancerRender(Sortie(images, tube));
        EXPECT_EQ(e.code, 0) << e.erreurs.toStdString();
        EXPECT_EQ(Pixels(lecteur.Lu()), reference);
        struct stat s;
        ASSERT_EQ(::lstat(Natif(peripherique).c_str(), &s), 0);
        EXPECT_TRUE(root ? S_ISCHR(s.st_mode) : S_ISLNK(s.st_mode));
        ASSERT_EQ(::lstat(Natif(lien).c_str(), &s), 0);
        EXPECT_TRUE(S_ISLNK(s.st_mode));
        ASSERT_EQ(::lstat(Natif(tube).c_str(), &s), 0);
        EXPECT_TRUE(S_ISFIFO(s.st_mode));
        EXPECT_EQ(Entrees(dossier.path()), (QStringList{"lien", "nul", "tube"}));
        for (const QString& nom : {peripherique, lien, tube})
            QFile::remove(nom);
    }
    // Three frames: n0 a link to a device, n1 a FIFO, n2 a plain file made anew.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dossier.filePath("n0")));
    ASSERT_EQ(::mkfifo(Natif(dossier.filePath("n1")).c_str(), 0644), 0);
    LecteurTube lecteur(dossier.filePath("n1"));
    const Execution e = LancerRender(
        QStringList{"--frames", "3", "--step", "1", "--out", dossier.filePath("n%d")} + Image);
    const QByteArray lu = lecteur.Lu();
    EXPECT_EQ(e.code, 0) << e.erreurs.toStdString();
    EXPECT_FALSE(Pixels(lu).isNull());
    EXPECT_EQ(Pixels(lu).size(), reference.size());
    EXPECT_TRUE(QFileInfo(dossier.filePath("n0")).isSymLink());
    EXPECT_EQ(Pixels(Lire(dossier.filePath("n2"))).size(), reference.size());
    EXPECT_EQ(Entrees(dossier.path()), (QStringList{"n0", "n1", "n2"}));
}

// /dev/stdout and the names of descriptors write to the descriptor as it is open: a file opened
// for appending keeps what it held, and a pipe gets the picture, single or framed.
TEST(CliRenderSortie, LesDescripteursNommesSontEcritsCommeIlsSontOuverts) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QImage reference = Reference(dossier);
    const QString journal = dossier.filePath("journal.bin");
    for (const bool images : {false, true}) {
        for (const char* nom : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
            SCOPED_TRACE(std::string(nom) + (images ? " images" : ""));
            {
                QFile f(journal);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("avant");
            }
            const std::string chemin = Natif(journal);
            const Execution e = LancerRender(Sortie(images, nom), {.dansLeFils = [chemin] {
                                                 const int fd = ::open(chemin.c_str(),
                                                                       O_WRONLY | O_APPEND);
                                                 ::dup2(fd, STDOUT_FILENO);
                                             }});
            EXPECT_EQ(e.code, 0) << e.erreurs.toStdString();
            const QByteArray contenu = Lire(journal);
            EXPECT_TRUE(contenu.startsWith("avant"));
            EXPECT_EQ(Pixels(contenu.mid(5)), reference);
            EXPECT_FALSE(QFileInfo(journal).isSymLink());

            const Execution tube = LancerRender(Sortie(images, nom));
            EXPECT_EQ(tube.code, 0) << tube.erreurs.toStdString();
            EXPECT_EQ(Pixels(tube.sortie), reference);
        }
    }
}

// A picture rendered again over an earlier one keeps its permissions; through a link, the link
// stays and the file it leads to is rewritten.
TEST(CliRenderSortie, UneImageRefaiteGardeSesDroitsEtSonLien) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QImage reference = Reference(dossier);
    ASSERT_TRUE(QDir(dossier.path()).mkdir("vrai"));
    for (const bool images : {false, true}) {
        SCOPED_TRACE(images ? "images" : "une image");
        for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}}) {
            const QString png = dossier.filePath("droits.png");
            QFile::remove(png);
            {
                QFile f(png);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("ancien");
            }
            ASSERT_EQ(::chmod(Natif(png).c_str(), mode), 0);
            const Execution e = LancerRender(Sortie(images, png));
            EXPECT_EQ(e.code, 0) << e.erreurs.toStdString();
            struct stat s;
            ASSERT_EQ(::stat(Natif(png).c_str(), &s), 0);
            EXPECT_EQ(s.st_mode & 07777, mode);
            EXPECT_EQ(Pixels(Lire(png)), reference);
        }
        const QString cible = dossier.filePath("vrai/image.png"),
                      lien = dossier.filePath("lien.png");
        QFile::remove(lien);
        {
            QFile f(cible);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("ancien");
        }
        ASSERT_TRUE(QFile::link(QStringLiteral("vrai/image.png"), lien));
        const Execution e = LancerRender(Sortie(images, lien));
        EXPECT_EQ(e.code, 0) << e.erreurs.toStdString();
        EXPECT_TRUE(QFileInfo(lien).isSymLink());
        EXPECT_EQ(QFileInfo(lien).symLinkTarget(), cible);
        EXPECT_EQ(Pixels(Lire(cible)), reference);
        EXPECT_EQ(Entrees(dossier.filePath("vrai")), QStringList{"image.png"});
    }
}

// A writable file in a folder the user may not add files to is rewritten in place; when the
// new picture does not fit (a size limit), the file keeps its old content.
TEST(CliRenderSortie, UnFichierInscriptibleDansUnDossierFermeEstReecritSurPlace) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QImage reference = Reference(dossier);
    // Run as an unprivileged user when the test runs as root: root may write in any folder.
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(Natif(dossier.path()).c_str(), 0755), 0);
    // The unprivileged user runs a copy of the program that it can reach, wherever the build
    // tree lies (a private temporary folder, for one).
    const QString programme = dossier.filePath("kalven-cli");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALVEN_CLI), programme));
    ASSERT_EQ(::chmod(Natif(programme).c_str(), 0755), 0);
    const QString ferme = dossier.filePath("ferme");
    ASSERT_TRUE(QDir(dossier.path()).mkdir("ferme"));
    const QString png = ferme + "/image.png";
    {
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ancien");
    }
    ASSERT_EQ(::chmod(Natif(png).c_str(), 0666), 0);
    ASSERT_EQ(::chmod(Natif(ferme).c_str(), 0555), 0);
    struct Cas {
        bool images;
        rlim_t limite; // 0: none
        bool reussit;
    };
    for (const Cas& c : {Cas{false, 2048, false}, Cas{true, 2048, false}, Cas{false, 0, true},
                         Cas{true, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.images) + " " + std::to_string(c.limite));
        const rlim_t limite = c.limite;
        const Execution e = LancerRender(
            QStringList{"--out", png, "--size", "300", "--dir", dossier.path()} + (c.images ? QStringList{"--frames", "1"}
                                                                    : QStringList{}) +
                Image.mid(4),
            {.dansLeFils = [root, limite] {
                if (limite != 0) {
                    rlimit r{limite, limite};
                    ::setrlimit(RLIMIT_FSIZE, &r);
                }
                if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
            },
             .programme = programme});
        if (c.reussit) {
            EXPECT_EQ(e.code, 0) << e.erreurs.toStdString();
            EXPECT_EQ(Pixels(Lire(png)).size(), QSize(300, 300));
        } else {
            EXPECT_EQ(e.code, 1) << e.erreurs.toStdString();
            EXPECT_TRUE(e.erreurs.contains(QStringLiteral("le fichier dépasse la taille permise")))
                << e.erreurs.toStdString();
            EXPECT_EQ(e.erreurs.trimmed().count('\n'), 0) << e.erreurs.toStdString();
            EXPECT_EQ(Lire(png), QByteArray("ancien"));
        }
        EXPECT_EQ(Entrees(ferme), QStringList{"image.png"});
    }
    ::chmod(Natif(ferme).c_str(), 0755);
    (void)reference;
}

// A frame that cannot be written: one line naming it and the system's reason, exit status 1,
// the frames before it whole, none after it, no temporary file.
TEST(CliRenderSortie, UneImageQuiNePeutSEcrireArreteLaSuiteEnUneLigne) {
    struct Cas {
        const char* nom;
        rlim_t limite;
        const char* raison;
    };
    for (const Cas& c : {Cas{"plein", 0, "le disque est plein"},
                         Cas{"limite", 4096, "le fichier dépasse la taille permise"}}) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir dossier;
        ASSERT_TRUE(dossier.isValid());
        // Frame 2 leads to the full device; with the size limit, frames grow past it.
        if (c.limite == 0) {
            ASSERT_TRUE(QFile::link("/dev/full", dossier.filePath("g2.png")));
        }
        const rlim_t limite = c.limite;
        const Execution e = LancerRender(
            {"--frames", "6", "--out", dossier.filePath("g%d.png"), "--size", "200", "--layers",
             "continents,lignes,tout", "--dir", Donnees},
            {.dansLeFils = [limite] {
                if (limite != 0) {
                    rlimit r{limite, limite};
                    ::setrlimit(RLIMIT_FSIZE, &r);
                }
            }});
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.erreurs.trimmed().count('\n'), 0) << e.erreurs.toStdString();
        EXPECT_TRUE(e.erreurs.contains(QString::fromUtf8(c.raison))) << e.erreurs.toStdString();
        EXPECT_FALSE(e.erreurs.contains("libpng")) << e.erreurs.toStdString();
        if (c.limite == 0) {
            EXPECT_TRUE(e.erreurs.contains("image 2 ")) << e.erreurs.toStdString();
            EXPECT_EQ(Entrees(dossier.path()), (QStringList{"g0.png", "g1.png", "g2.png"}));
        } else {
            EXPECT_TRUE(e.erreurs.contains("image 0 ")) << e.erreurs.toStdString();
            EXPECT_TRUE(Entrees(dossier.path()).isEmpty()) << Entrees(dossier.path()).join(' ').toStdString();
        }
    }
}

namespace {

// kalven-cli render started with the arguments, standard streams to /dev/null; its pid.
pid_t Demarrer(const QStringList& arguments) {
    std::vector<std::string> textes{KALVEN_CLI, "render"};
    for (const QString& a : arguments)
        textes.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& t : textes)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int nul = ::open("/dev/null", O_RDWR);
        ::dup2(nul, STDOUT_FILENO);
        ::dup2(nul, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

bool EstTemporaire(const QString& nom) {
    return nom.startsWith('.') && nom.contains(".kalven-");
}

} // namespace

// A signal that comes while a frame's temporary file is being written removes it, and the
// program ends as the signal ends it. The program is stopped the moment a temporary file
// appears, so that the signal always finds one.
TEST(CliRenderSortie, UnSignalNeLaissePasDeFichierTemporaire) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dossier;
        ASSERT_TRUE(dossier.isValid());
        const int veille = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(veille, 0);
        ASSERT_GE(::inotify_add_watch(veille, Natif(dossier.path()).c_str(), IN_CREATE), 0);
        const pid_t pid = Demarrer({"--frames", "400", "--step", "1", "--size", "1500",
                                    "--layers", "continents,lignes,tout", "--dir", Donnees,
                                    "--quiet", "--out", dossier.filePath("f-%04d.png")});
        ASSERT_GT(pid, 0);
        bool surpris = false;
        alignas(inotify_event) char tampon[8192];
        while (!surpris) {
            pollfd attente{veille, POLLIN, 0};
            if (::poll(&attente, 1, 60000) <= 0) break;
            const ssize_t n = ::read(veille, tampon, sizeof tampon);
            if (n <= 0) break;
            bool cree = false;
            for (ssize_t i = 0; i < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(tampon + i);
                if (ev->len > 0 && EstTemporaire(QString::fromUtf8(ev->name))) cree = true;
                i += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            }
            if (!cree) continue;
            ::kill(pid, SIGSTOP);
            // Stopped: is a temporary file there now (it may have been renamed already)?
            int statut = 0;
            ::waitpid(pid, &statut, WUNTRACED);
            for (const QString& nom : Entrees(dossier.path()))
                if (EstTemporaire(nom)) surpris = true;
            if (!surpris) ::kill(pid, SIGCONT);
        }
        ::close(veille);
        EXPECT_TRUE(surpris) << "no temporary file seen";
        ::kill(pid, signal);
        ::kill(pid, SIGCONT);
        int statut = 0;
        ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == signal) << statut;
        for (const QString& nom : Entrees(dossier.path()))
            EXPECT_FALSE(EstTemporaire(nom)) << nom.toStdString();
    }
}

// A later run clears the temporary files a killed run left (their process is gone), and only
// those: one whose process lives, or a file of another name, stays.
TEST(CliRenderSortie, UnLancementSuivantRetireLesTemporairesAbandonnes) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const pid_t mort = ::fork();
    if (mort == 0) ::_exit(0);
    ASSERT_GT(mort, 0);
    ::waitpid(mort, nullptr, 0);
    const QString abandonne = QStringLiteral(".f-0003.png.kalven-%1-0a1b2c").arg(mort);
    const QString vivant = QStringLiteral(".f-0004.png.kalven-%1-0a1b2c").arg(::getpid());
    const QString autre = QStringLiteral(".f-0005.png.kalven-notes");
    for (const QString& nom : {abandonne, vivant, autre}) {
        QFile f(dossier.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const bool images : {false, true}) {
        const Execution e = LancerRender(
            images ? QStringList{"--frames", "2", "--out", dossier.filePath("f-%04d.png")} + Image
                   : QStringList{"--out", dossier.filePath("f.png")} + Image);
        EXPECT_EQ(e.code, 0) << e.erreurs.toStdString();
        EXPECT_FALSE(QFile::exists(dossier.filePath(abandonne)));
        EXPECT_TRUE(QFile::exists(dossier.filePath(vivant)));
        EXPECT_TRUE(QFile::exists(dossier.filePath(autre)));
        QFile f(dossier.filePath(abandonne));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
}
