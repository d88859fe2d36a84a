// kalven-cli render with files that are not what they seem: a FIFO or a link to /dev/zero in
// place of USA01 or locat, a full device or a file-size limit for the picture, a pipe as target.
#include "tests/commun/cli_processus.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using kalven::essai::Execution;
using kalven::essai::LancerRender;

const QString Donnees = QStringLiteral(KALVEN_SOURCE_DIR "/data");
// A fixed instant: two renders of the current one a minute apart would differ by the bodies.
const QStringList Couches = {
    "--layers", "continents,plus,tout,lignes", "--size", "200", "--date", "2026-06-21", "--time",
    "10:00"};

QImage Rendre(const QString& dossier, const QString& png) {
    const Execution e = LancerRender(QStringList{"--dir", dossier, "--out", png} + Couches);
    EXPECT_EQ(e.code, 0) << e.erreurs.toStdString();
    return QImage(png);
}

bool UneLigne(const QString& erreurs) {
    const QString texte = erreurs.trimmed();
    return !texte.isEmpty() && !texte.contains('\n');
}

} // namespace

// The picture with a FIFO or a link to /dev/zero in place of one file is the picture with that
// file missing; the command returns instead of waiting on the FIFO or reading for ever.
TEST(CliRenderFichiers, UnFichierQuiNEnEstPasUnCompteCommeAbsent) {
    QTemporaryDir dossier;
    for (const char* nom : {"USA01", "locat"}) {
        const QString autre = QString::fromLatin1(nom) == "USA01" ? "locat" : "USA01";
        for (const char* piege : {"fifo", "zero"}) {
            SCOPED_TRACE(std::string(nom) + " " + piege);
            const QString rep = dossier.filePath(QString::fromLatin1(nom) + piege);
            ASSERT_TRUE(QDir().mkpath(rep));
            ASSERT_TRUE(QFile::copy(Donnees + "/" + autre, rep + "/" + autre));
            const QImage sans = Rendre(rep, dossier.filePath("sans.png"));
            ASSERT_FALSE(sans.isNull());
            const QByteArray chemin = QFile::encodeName(rep + "/" + nom);
            if (std::string(piege) == "fifo")
                ASSERT_EQ(::mkfifo(chemin.constData(), 0644), 0);
            else
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), QString::fromUtf8(chemin)));
            const QImage avec = Rendre(rep, dossier.filePath("avec.png"));
            EXPECT_TRUE(avec == sans);
        }
    }
    // And the files themselves do draw something: the test would see no difference otherwise.
    const QImage complet = Rendre(Donnees, dossier.filePath("complet.png"));
    EXPECT_FALSE(complet == QImage(dossier.filePath("sans.png")));
}

// A picture that cannot be written: one line saying why, exit status 1, no file left behind.
TEST(CliRenderFichiers, UneImageQuiNePeutSEcrireNeLaisseRien) {
    QTemporaryDir dossier;
    const QString png = dossier.filePath("image.png");
    struct Cas {
        const char* nom;
        QString sortie;
        std::function<void()> dansLeFils;
        const char* raison;
    };
    const Cas cas[] = {
        {"/dev/full", QStringLiteral("/dev/full"), {}, "le disque est plein"},
        {"limite", png,
         [] {
             rlimit limite{4096, 4096};
             ::setrlimit(RLIMIT_FSIZE, &limite);
         },
         "le fichier dépasse la taille permise"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Execution e =
            LancerRender({"--out", c.sortie, "--size", "300"}, {.dansLeFils = c.dansLeFils});
        EXPECT_EQ(e.code, 1);
        EXPECT_TRUE(UneLigne(e.erreurs)) << e.erreurs.toStdString();
        EXPECT_TRUE(e.erreurs.contains(QString::fromUtf8(c.raison))) << e.erreurs.toStdString();
        EXPECT_TRUE(QDir(dossier.path())
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty());
    }
}

// "-" and an existing target that is not a regular file (here the standard output, a pipe) get
// the PNG written straight into them.
TEST(CliRenderFichiers, LaSortieStandardRecoitLImage) {
    QTemporaryDir dossier;
    const QString png = dossier.filePath("image.png");
    ASSERT_EQ(LancerRender({"--out", png, "--size", "120"}).code, 0);
    const QImage attendue(png);
    ASSERT_FALSE(attendue.isNull());
    for (const char* sortie : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(sortie);
        const Execution e = LancerRender({"--out", sortie, "--size", "120"});
        EXPECT_EQ(e.code, 0) << e.erreurs.toStdString();
        EXPECT_TRUE(QImage::fromData(e.sortie, "PNG") == attendue);
    }
}
