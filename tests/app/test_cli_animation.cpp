// The animations of kalven-cli as a user runs them: the frames render writes, the table ephem
// writes, and their refusals.
#include "tests/commun/cli_processus.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using kalven::essai::Execution;
using kalven::essai::Lancer;

const QString Donnees = QStringLiteral(KALVEN_SOURCE_DIR "/data");

std::vector<QJsonObject> LignesJson(const QByteArray& texte) {
    std::vector<QJsonObject> lignes;
    for (const QByteArray& ligne : texte.split('\n')) {
        if (ligne.isEmpty()) continue;
        QJsonParseError erreur;
        const QJsonDocument d = QJsonDocument::fromJson(ligne, &erreur);
        EXPECT_EQ(erreur.error, QJsonParseError::NoError) << ligne.toStdString();
        lignes.push_back(d.object());
    }
    return lignes;
}

bool Rouge(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
}
bool Jaune(QRgb p) {
    return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 110;
}

// Centre of the red pixels of the Sun's disc.
std::optional<QPointF> CentreRouge(const QImage& image) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Rouge(image.pixel(x, y))) {
                sx += x;
                sy += y;
                ++n;
            }
    if (n == 0) return std::nullopt;
    return QPointF(sx / n, sy / n);
}

bool JauneAutour(const QImage& image, QPointF p, int rayon) {
    for (int dy = -rayon; dy <= rayon; ++dy)
        for (int dx = -rayon; dx <= rayon; ++dx) {
            const QPoint q(static_cast<int>(std::lround(p.x())) + dx,
                           static_cast<int>(std::lround(p.y())) + dy);
            if (image.rect().contains(q) && Jaune(image.pixel(q))) return true;
        }
    return false;
}

QStringList FichiersDe(const QString& dossier) {
    return QDir(dossier).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// A day-by-day animation with "Rétrogr": the last picture holds a dot of the Sun's trail where
// the Sun stood in each earlier frame; without the switch it holds none.
TEST(CliAnimation, LesTracesDuneAnimationJournaliereMarquentChaqueImagePrecedente) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    constexpr int N = 10;
    // Near the March equinox the Sun's declination moves fastest: the discs of successive days
    // stand apart.
    const QStringList commun = {"render",     "--frames", QString::number(N),
                                "--step",     "24",       "--date",
                                "2026-03-14", "--time",   "12:00",
                                "--lat",      "0",        "--lon",
                                "0",          "--size",   "1074",
                                "--dir",      Donnees,    "--quiet"};
    const Execution avec = Lancer(
        commun + QStringList{"--layers", "retrogr", "--out", dossier.filePath("a-%02d.png")});
    ASSERT_EQ(avec.code, 0) << avec.erreurs.toStdString();
    const Execution sans =
        Lancer(commun + QStringList{"--layers", "", "--out", dossier.filePath("s-%02d.png")});
    ASSERT_EQ(sans.code, 0) << sans.erreurs.toStdString();

    const QImage derniere(
        dossier.filePath(QStringLiteral("a-%1.png").arg(N - 1, 2, 10, QChar('0'))));
    const QImage derniereSans(
        dossier.filePath(QStringLiteral("s-%1.png").arg(N - 1, 2, 10, QChar('0'))));
    ASSERT_FALSE(derniere.isNull());
    ASSERT_FALSE(derniereSans.isNull());
    const std::optional<QPointF> soleil = CentreRouge(derniere);
    ASSERT_TRUE(soleil);
    int verifiees = 0;
    for (int k = 0; k < N - 1; ++k) {
        SCOPED_TRACE(k);
        const QImage image(dossier.filePath(QStringLiteral("a-%1.png").arg(k, 2, 10, QChar('0'))));
        const std::optional<QPointF> centre = CentreRouge(image);
        ASSERT_TRUE(centre);
        // A dot under the last frame's disc cannot be seen.
        if (std::hypot(centre->x() - soleil->x(), centre->y() - soleil->y()) < 12) continue;
        EXPECT_TRUE(JauneAutour(derniere, *centre, 2));
        EXPECT_FALSE(JauneAutour(derniereSans, *centre, 2));
        ++verifiees;
    }
    EXPECT_GE(verifiees, N / 2);
}

// Frame k of a rotation is the still picture at the longitude turned by 15 × H × k degrees
// (westward: the program's Lambda grows) and the instant moved by k × H hours. (Without the
// zodiac band: its last font stays on the picture box for the labels of the next frame, in the
// window as here, which a still picture never shows.)
TEST(CliAnimation, LimageKDuneRotationEstLaVueTourneeDe15FoisHFoisK) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    constexpr double H = 2;
    const Execution e = Lancer({"render", "--frames",   "5",        "--step",
                                "2",      "--rotation", "--date",   "2026-06-21",
                                "--time", "10:00",      "--lat",    "30",
                                "--lon",  "10",         "--layers", "continents,lignes",
                                "--dir",  Donnees,      "--out",    dossier.filePath("r-%d.png")});
    ASSERT_EQ(e.code, 0) << e.erreurs.toStdString();
    ASSERT_EQ(FichiersDe(dossier.path()).size(), 5);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // East longitude 10 is Lambda -10; Lambda turns by +30 per frame, within [-180, 180].
        double lambda = -10 + 15 * H * k;
        lambda -= 360 * std::floor((lambda + 180) / 360);
        const QString fixe = dossier.filePath(QStringLiteral("fixe-%1.png").arg(k));
        const Execution f =
            Lancer({"render", "--date", "2026-06-21", "--time", "10:00", "--lat", "30", "--lon",
                    QString::number(-lambda), "--offset", QString::number(H * k), "--layers",
                    "continents,lignes", "--dir", Donnees, "--out", fixe});
        ASSERT_EQ(f.code, 0) << f.erreurs.toStdString();
        const QImage image(dossier.filePath(QStringLiteral("r-%1.png").arg(k)));
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image == QImage(fixe));
        // And the turn shows: each frame differs from the first one.
        if (k > 0) {
            EXPECT_FALSE(image == QImage(dossier.filePath("r-0.png")));
        }
    }
}

// Line k of the table is the still pass at k × H hours later for every value that does not
// depend on the previous frame; the direction of the phase follows the previous frame's phase
// (the still pass compares with nothing and always reads "->").
TEST(CliAnimation, LaLigneKDeLaTableEstLaPasseAKFoisHEtSaPhaseSuitLaPrecedente) {
    constexpr int N = 6;
    constexpr double H = 7;
    // Past the full Moon of 29 June 2026: the Moon wanes.
    const QStringList situation = {"--date", "2026-07-02", "--time", "21:30",
                                   "--lat",  "48.8",       "--lon",  "2.3"};
    // With either engine: the frames take the engine the still pass takes.
    for (const QStringList& moteur : {QStringList{}, QStringList{"--precis"}}) {
        SCOPED_TRACE(moteur.join(' ').toStdString());
        const Execution e =
            Lancer(QStringList{"ephem", "--json", "--frames", QString::number(N), "--step", "7"} +
                   situation + moteur);
        ASSERT_EQ(e.code, 0) << e.erreurs.toStdString();
        const std::vector<QJsonObject> lignes = LignesJson(e.sortie);
        ASSERT_EQ(lignes.size(), static_cast<std::size_t>(N));
        EXPECT_EQ(e.sortie.count('\n'), N); // one object per line

        const char* valeurs[] = {"JourJulien",  "HeureDecimale",  "HeureLocale",   "AlphaSoleil",
                                 "DeltaSoleil", "AzimutSoleil",   "DistZenSoleil", "AlphaLune",
                                 "DeltaLune",   "DistanceLuneKm", "PhaseLune",     "AlphaMercure",
                                 "DeltaVenus",  "AzimutMars",     "AlphaJupiter",  "DistZenSaturne",
                                 "TempsSideral"};
        const char* textes[] = {"Moteur", "Etiquette15", "Etiquette19", "SigneZodiaque",
                                "PlantationSemis"};
        int decroissantes = 0;
        for (int k = 0; k < N; ++k) {
            SCOPED_TRACE(k);
            const QJsonObject& cadre = lignes[static_cast<std::size_t>(k)];
            EXPECT_EQ(cadre.value("Image").toInt(-1), k);
            const Execution f =
                Lancer(QStringList{"ephem", "--json", "--offset", QString::number(H * k)} +
                       situation + moteur);
            ASSERT_EQ(f.code, 0) << f.erreurs.toStdString();
            const QJsonObject fixe = QJsonDocument::fromJson(f.sortie).object();
            for (const char* nom : valeurs) {
                ASSERT_TRUE(cadre.value(nom).isDouble()) << nom;
                EXPECT_NEAR(cadre.value(nom).toDouble(), fixe.value(nom).toDouble(), 1e-9) << nom;
            }
            for (const char* nom : textes)
                EXPECT_EQ(cadre.value(nom).toString(), fixe.value(nom).toString()) << nom;
            EXPECT_EQ(fixe.value("SensPhase").toString(), "->");
            if (k == 0) continue;
            const double phase = cadre.value("PhaseLune").toDouble();
            const double precedente =
                lignes[static_cast<std::size_t>(k - 1)].value("PhaseLune").toDouble();
            EXPECT_EQ(cadre.value("SensPhase").toString(), phase >= precedente ? "->" : "<-");
            EXPECT_EQ(cadre.value("Etiquette22").toString().contains("<-"), phase < precedente);
            if (phase < precedente) ++decroissantes;
        }
        EXPECT_EQ(decroissantes, N - 1);
    }

    // The text table: one line per frame, the Sun's line then the frame's date and time.
    const Execution t = Lancer(QStringList{"ephem", "--frames", "3", "--step", "24"} + situation);
    ASSERT_EQ(t.code, 0) << t.erreurs.toStdString();
    const QStringList lignesTexte = QString::fromUtf8(t.sortie).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignesTexte.size(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(lignesTexte[k].startsWith("SOL ")) << lignesTexte[k].toStdString();
        EXPECT_TRUE(lignesTexte[k].endsWith(
            QStringLiteral("%1/07/2026 à:21 h 30 mn 00").arg(2 + k, 2, 10, QChar('0'))))
            << lignesTexte[k].toStdString();
    }
}

// Each malformed request is refused in one line with exit status 2, before anything is written.
TEST(CliAnimation, LesDemandesMalFormeesSontRefuseesAvantToutFichier) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString motif = dossier.filePath("f-%04d.png");
    QFile fichier(dossier.filePath("un-fichier"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    const QStringList base = {"render", "--date", "2026-06-21", "--time",
                              "10:00",  "--dir",  Donnees};
    const std::vector<QStringList> cas = {
        {"--frames", "0", "--out", motif},
        {"--frames", "1000001", "--out", motif},
        {"--frames", "-3", "--out", motif},
        {"--frames", "dix", "--out", motif},
        {"--frames", "3", "--out", dossier.filePath("f.png")},
        {"--frames", "3", "--out", dossier.filePath("f-%d-%d.png")},
        {"--frames", "3", "--out", dossier.filePath("f-%s.png")},
        {"--frames", "3", "--step", "nan", "--out", motif},
        {"--frames", "3", "--step", "inf", "--out", motif},
        {"--frames", "3", "--step", "1/0", "--out", motif},
        {"--frames", "3", "--step", "0", "--out", motif},
        {"--frames", "3", "--out", dossier.filePath("absent/f-%d.png")},
        {"--frames", "3", "--out", dossier.filePath("un-fichier/f-%d.png")},
        {"--frames", "3", "--out", dossier.filePath("d%d/f.png")},
        {"--frames", "3", "--out", "-"},
        {"--rotation", "--out", dossier.filePath("f.png")},
        {"--step", "24", "--out", dossier.filePath("f.png")},
    };
    for (const QStringList& arguments : cas) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Execution e = Lancer(base + arguments);
        EXPECT_EQ(e.code, 2);
        EXPECT_EQ(e.erreurs.count('\n'), 1) << e.erreurs.toStdString();
        EXPECT_TRUE(e.erreurs.startsWith("kalven-cli render : ")) << e.erreurs.toStdString();
        EXPECT_EQ(FichiersDe(dossier.path()), QStringList{"un-fichier"});
    }
    for (const QStringList& arguments : std::vector<QStringList>{
             {"--frames", "0"}, {"--frames", "2", "--step", "nan"}, {"--rotation"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Execution e = Lancer(QStringList{"ephem", "--json"} + arguments);
        EXPECT_EQ(e.code, 2);
        EXPECT_TRUE(e.sortie.isEmpty());
        EXPECT_EQ(e.erreurs.count('\n'), 1) << e.erreurs.toStdString();
    }
}

// A write that fails midway stops with one line naming the frame and exit status 1; the frames
// before it stay, whole.
TEST(CliAnimation, UneEcritureQuiEchoueEnRouteNommeLimageEtGardeLesPrecedentes) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // A folder already stands where frame 3 would go.
    ASSERT_TRUE(QDir().mkpath(dossier.filePath("f-0003.png")));
    const Execution e =
        Lancer({"render", "--frames", "8", "--step", "1", "--date", "2026-06-21", "--time", "10:00",
                "--dir", Donnees, "--size", "64", "--out", dossier.filePath("f-%04d.png")});
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.erreurs.count('\n'), 1) << e.erreurs.toStdString();
    EXPECT_TRUE(e.erreurs.contains("image 3 ")) << e.erreurs.toStdString();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(QImage(dossier.filePath(QStringLiteral("f-000%1.png").arg(k))).size(),
                  QSize(64, 64))
            << k;

    // A table written to a full device: named from its first frame, exit status 1.
    const Execution plein =
        Lancer({"ephem", "--json", "--frames", "3000", "--date", "2026-06-21", "--time", "10:00"},
               {.fichierSortie = QStringLiteral("/dev/full")});
    EXPECT_EQ(plein.code, 1);
    EXPECT_EQ(plein.erreurs.count('\n'), 1) << plein.erreurs.toStdString();
    EXPECT_TRUE(plein.erreurs.contains("image 0 ")) << plein.erreurs.toStdString();
}
