// What the programs do when their standard output cannot take their results: one line saying
// why and status 1, whatever the command; and on a non-blocking pipe they wait instead of failing.
#include "tests/commun/cli_processus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kalven::essai::Execution;

// The window program sits beside kalven-cli.
QString Programme(const QString& nom) {
    return QFileInfo(QStringLiteral(KALVEN_CLI)).dir().filePath(nom);
}

Execution LancerVers(const QString& programme, const QStringList& arguments,
                     const QString& fichierSortie, bool limiteTaille) {
    QProcess p;
    p.setStandardOutputFile(fichierSortie);
    if (limiteTaille)
        p.setChildProcessModifier([] {
            const rlimit limite{1024, 1024}; // ulimit -f 1
            ::setrlimit(RLIMIT_FSIZE, &limite);
        });
    p.start(programme, arguments);
    Execution e;
    if (!p.waitForFinished(kalven::essai::AttenteCliMs)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    e.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.erreurs = QString::fromUtf8(p.readAllStandardError());
    return e;
}

} // namespace

TEST(SortieStandard, UneSortieQuiEchoueEstDiteEnUneLigne) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString fichier = dossier.filePath(QStringLiteral("sortie"));
    struct Cas {
        const char* programme;
        QStringList args;
        bool pleinSeulement; // output shorter than the size limit
    };
    const Cas cas[] = {
        {"kalven-cli", {"ephem", "--date", "2024-03-05"}, true},
        {"kalven-cli", {"ephem", "--json", "--date", "2024-03-05"}, false},
        {"kalven-cli", {"ephem", "--frames", "60"}, false},
        {"kalven-cli", {"ephem", "--frames", "3", "--json"}, false},
        {"kalven-cli", {"ephem", "--help"}, false},
        {"kalven-cli", {"render", "--help"}, false},
        {"kalven-cli", {"--help"}, true},
        {"kalven", {"--help"}, true},
        {"kalven", {"--version"}, true},
    };
    for (const Cas& c : cas) {
        const QString programme = Programme(QString::fromLatin1(c.programme));
        if (!QFileInfo::exists(programme)) continue; // the window is not built
        for (const bool limite : {false, true}) {
            if (limite && c.pleinSeulement) continue;
            SCOPED_TRACE(std::string(c.programme) + " " + c.args.join(' ').toStdString() +
                         (limite ? " sous ulimit -f 1" : " vers /dev/full"));
            QFile::remove(fichier);
            const Execution r =
                LancerVers(programme, c.args, limite ? fichier : QStringLiteral("/dev/full"), limite);
            EXPECT_EQ(r.code, 1);
            const QString raison = limite ? QStringLiteral("le fichier dépasse la taille permise")
                                          : QStringLiteral("le disque est plein");
            EXPECT_TRUE(r.erreurs.endsWith(raison + '\n')) << r.erreurs.toStdString();
            EXPECT_EQ(r.erreurs.count('\n'), 1) << r.erreurs.toStdString();
            EXPECT_TRUE(r.erreurs.startsWith(QString::fromLatin1(c.programme) + ' '))
                << r.erreurs.toStdString();
        }
    }
}

// A pipe left non-blocking by the reader's side, and smaller than the table: the program waits
// each time the pipe is full, and every line arrives.
TEST(SortieStandard, UnTubeNonBloquantPleinEstAttendu) {
    int tube[2];
    ASSERT_EQ(::pipe2(tube, O_CLOEXEC), 0);
    const int capacite = ::fcntl(tube[1], F_SETPIPE_SZ, 4096);
    ASSERT_GT(capacite, 0);
    ASSERT_EQ(::fcntl(tube[1], F_SETFL, ::fcntl(tube[1], F_GETFL) | O_NONBLOCK), 0);
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const std::string erreurs = dossier.filePath(QStringLiteral("erreurs")).toStdString();
    constexpr int Images = 2000;

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int e = ::open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (e < 0 || ::dup2(tube[1], 1) < 0 || ::dup2(e, 2) < 0) ::_exit(127);
        ::execl(KALVEN_CLI, KALVEN_CLI, "ephem", "--frames", "2000", "--date", "2024-03-05",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(tube[1]);
    // The reader waits until the pipe is full (or the program is gone) before it reads: the
    // writer then meets a full non-blocking pipe.
    int etat = 0;
    bool fini = false;
    for (;;) {
        int enAttente = 0;
        ASSERT_EQ(::ioctl(tube[0], FIONREAD, &enAttente), 0);
        if (enAttente >= capacite) break;
        if (::waitpid(pid, &etat, WNOHANG) == pid) {
            fini = true;
            break;
        }
        ::usleep(1000);
    }
    std::string lu;
    char bloc[4096];
    for (ssize_t n; (n = ::read(tube[0], bloc, sizeof bloc)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        ASSERT_GT(n, 0);
        lu.append(bloc, static_cast<std::size_t>(n));
    }
    ::close(tube[0]);
    if (!fini) {
        ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    }
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
    EXPECT_EQ(std::count(lu.begin(), lu.end(), '\n'), Images);
    QFile f(QString::fromStdString(erreurs));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray());
}

// A table of frames cut by a size limit names the frame whose line was cut: the lines before it
// are whole, one per frame from frame 0.
TEST(SortieStandard, LaTableDesImagesNommeLaLigneCoupee) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString fichier = dossier.filePath(QStringLiteral("table.jsonl"));
    QProcess p;
    p.setStandardOutputFile(fichier);
    p.setChildProcessModifier([] {
        const rlimit limite{200 * 1024, 200 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limite);
    });
    p.start(QStringLiteral(KALVEN_CLI),
            {"ephem", "--frames", "1000", "--json", "--date", "2024-03-05", "--quiet"});
    ASSERT_TRUE(p.waitForFinished(kalven::essai::AttenteCliMs));
    EXPECT_EQ(p.exitCode(), 1);
    const QString erreurs = QString::fromUtf8(p.readAllStandardError());
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray table = f.readAll();
    const qsizetype entieres = table.count('\n');
    ASSERT_GT(entieres, 10);
    ASSERT_LT(entieres, 1000);
    EXPECT_EQ(erreurs, QStringLiteral("kalven-cli ephem : impossible d'écrire la ligne de l'image ") +
                           QString::number(entieres) +
                           QStringLiteral(" : le fichier dépasse la taille permise\n"));
    // The last whole line is the frame before the one named.
    const QByteArray derniere = table.left(table.lastIndexOf('\n'));
    EXPECT_TRUE(derniere.mid(derniere.lastIndexOf('\n') + 1)
                    .contains("\"Image\":" + QByteArray::number(entieres - 1) + ","))
        << derniere.right(200).toStdString();
}
