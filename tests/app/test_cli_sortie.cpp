// The frame files of kalven-cli: the output pattern, the writer that encodes and writes frames
// on worker threads, and the progress line.
#include "app/sortie_images.h"
#include "app/sortie_motif.h"
#include "app/sortie_png.h"
#include "app/sortie_progression.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

using namespace kalven;

namespace {

// What printf writes for FIELD and N, the reference the pattern must match.
std::string Printf(const std::string& champ, long long n) {
    char texte[256];
    if (champ.find("ll") != std::string::npos)
        std::snprintf(texte, sizeof texte, champ.c_str(), n);
    else if (champ.find('l') != std::string::npos)
        std::snprintf(texte, sizeof texte, champ.c_str(), static_cast<long>(n));
    else if (champ.back() == 'u')
        std::snprintf(texte, sizeof texte, champ.c_str(), static_cast<unsigned>(n));
    else
        std::snprintf(texte, sizeof texte, champ.c_str(), static_cast<int>(n));
    return texte;
}

// A frame whose pixels say its number, so that a file holding another frame's picture shows.
QImage Image(long long numero, int cote = 64) {
    QImage image(cote, cote, QImage::Format_RGB32);
    image.fill(qRgb(static_cast<int>(numero % 251), static_cast<int>(numero / 251 % 251), 7));
    // Some detail, so that encoding takes a little time and files differ in size.
    for (int y = 0; y < cote; y += 3)
        for (int x = (y * 7 + static_cast<int>(numero)) % 5; x < cote; x += 5)
            image.setPixel(x, y, qRgb(x % 256, y % 256, static_cast<int>(numero % 256)));
    return image;
}

MotifSortie Motif(const QString& texte) {
    QString erreur;
    const std::optional<MotifSortie> m = MotifSortie::Lire(texte, &erreur);
    EXPECT_TRUE(m) << erreur.toStdString();
    return m.value_or(*MotifSortie::Lire(QStringLiteral("x")));
}

QStringList Fichiers(const QTemporaryDir& dossier) {
    return QDir(dossier.path())
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(MotifSortie, ChaqueChampEntierDonneCeQuePrintfEcrirait) {
    const std::vector<std::string> champs = {"%d",   "%i",    "%u",    "%04d",  "%5d",  "%-5d",
                                             "%+d",  "% d",   "%+5d",  "%-+6d", "%.3d", "%08.3d",
                                             "%.0d", "%.d",   "%0-6d", "%+u",   "% u",  "%ld",
                                             "%lld", "%099d", "%+05d", "% 05i", "%0u",  "%2.5d"};
    for (const std::string& champ : champs) {
        const QString texte = QStringLiteral("img/%%-") + QString::fromStdString(champ) + ".png";
        const std::optional<MotifSortie> motif = MotifSortie::Lire(texte);
        ASSERT_TRUE(motif) << champ;
        EXPECT_TRUE(motif->AUnChamp());
        for (long long n : {0LL, 7LL, 42LL, 123456LL, 1000000LL})
            EXPECT_EQ(motif->Nom(n).toStdString(), "img/%-" + Printf(champ, n) + ".png")
                << champ << " " << n;
    }
}

TEST(MotifSortie, SansChampLeNomEstLeMotifAvecSesPourCentDeDoubles) {
    for (const auto& [texte, nom] : std::vector<std::pair<QString, QString>>{
             {"image.png", "image.png"}, {"100%%.png", "100%.png"}, {"%%%%d", "%%d"}}) {
        const std::optional<MotifSortie> motif = MotifSortie::Lire(texte);
        ASSERT_TRUE(motif) << texte.toStdString();
        EXPECT_FALSE(motif->AUnChamp());
        EXPECT_EQ(motif->Nom(0), nom);
        EXPECT_EQ(motif->Nom(99), nom);
    }
    // A field beside escaped percent signs.
    EXPECT_EQ(MotifSortie::Lire("%%%d%%")->Nom(5), "%5%");
}

TEST(MotifSortie, TouteAutreConversionOuUnSecondChampEstRefuseeAvecLeMotifDansLeMessage) {
    for (const QString& texte : {QString(),
                                 QStringLiteral("image.png%"),
                                 QStringLiteral("%s.png"),
                                 QStringLiteral("%d-%d"),
                                 QStringLiteral("%x"),
                                 QStringLiteral("%5"),
                                 QStringLiteral("%100d"),
                                 QStringLiteral("%.100d"),
                                 QStringLiteral("%%%"),
                                 QStringLiteral("%ld%04i"),
                                 QStringLiteral("%hd"),
                                 QStringLiteral("%n"),
                                 QStringLiteral("%*d"),
                                 QStringLiteral("%1$d"),
                                 QStringLiteral("%#d"),
                                 QStringLiteral("%lf"),
                                 QStringLiteral("%llld"),
                                 QStringLiteral("%d%s"),
                                 QStringLiteral("a%-"),
                                 QStringLiteral("%f.png"),
                                 QStringLiteral("%é")}) {
        QString erreur;
        EXPECT_FALSE(MotifSortie::Lire(texte, &erreur)) << texte.toStdString();
        EXPECT_FALSE(erreur.contains('\n'));
        EXPECT_TRUE(erreur.contains(QStringLiteral("« ") + texte + QStringLiteral(" »")))
            << erreur.toStdString();
    }
}

TEST(MotifSortie, UnDossierOuLOnNePeutPasEcrireEstSignale) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    EXPECT_FALSE(DossierInscriptible(dossier.filePath("f-%04d.png")));
    QFile fichier(dossier.filePath("fichier"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    for (const QString& nom :
         {dossier.filePath("absent/f.png"), dossier.filePath("fichier/f.png")}) {
        const std::optional<QString> raison = DossierInscriptible(nom);
        ASSERT_TRUE(raison) << nom.toStdString();
        EXPECT_FALSE(raison->isEmpty());
    }
    // The check leaves nothing behind.
    EXPECT_EQ(Fichiers(dossier), QStringList{"fichier"});
}

TEST(EcrivainImages, ChaqueImageEstEcriteEntiereSousLeNomDeSonNumero) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    constexpr int N = 60;
    {
        EcrivainImages ecrivain(Motif(dossier.filePath("f-%03d.png")), 4, 6);
        for (int k = 0; k < N; ++k)
            ASSERT_TRUE(ecrivain.Ajouter(k, Image(k)));
        EXPECT_FALSE(ecrivain.Terminer());
        EXPECT_EQ(ecrivain.Ecrites(), N);
    }
    QStringList attendus;
    for (int k = 0; k < N; ++k)
        attendus << QString::asprintf("f-%03d.png", k);
    EXPECT_EQ(Fichiers(dossier), attendus); // and no temporary file left
    for (int k = 0; k < N; ++k) {
        const QImage lue(dossier.filePath(attendus[k]), "PNG");
        ASSERT_FALSE(lue.isNull()) << k;
        EXPECT_EQ(lue.convertToFormat(QImage::Format_RGB32), Image(k)) << k;
    }
}

TEST(EcrivainImages, LaFileEstBorneeLAppelantAttendQueDesImagesSoientEcrites) {
    // Large frames, one thread, at most two frames in the writer: when Ajouter returns for
    // frame k, at most two of the frames 0..k may still be unwritten.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    EcrivainImages ecrivain(Motif(dossier.filePath("%d.png")), 1, 2);
    for (int k = 0; k < 12; ++k) {
        ASSERT_TRUE(ecrivain.Ajouter(k, Image(k, 400)));
        EXPECT_GE(ecrivain.Ecrites(), k + 1 - 2) << k;
    }
    EXPECT_FALSE(ecrivain.Terminer());
    EXPECT_EQ(ecrivain.Ecrites(), 12);
}

TEST(EcrivainImages, LePremierEchecArreteLEcritureEtGardeLesImagesDejaEcrites) {
    // A folder in the way of frame 3's file: it cannot be written, whoever runs the test. One
    // thread writes the frames in turn; with room for one frame, frame 4 is refused when it
    // comes, and with room for all, frames 4 to 9 wait in the queue and are dropped.
    for (const int place : {1, 10}) {
        QTemporaryDir dossier;
        ASSERT_TRUE(dossier.isValid());
        ASSERT_TRUE(QDir(dossier.path()).mkdir("f-3.png"));
        EcrivainImages ecrivain(Motif(dossier.filePath("f-%d.png")), 1, place);
        int acceptees = 0;
        for (int k = 0; k < 10; ++k)
            if (ecrivain.Ajouter(k, Image(k, 200)))
                ++acceptees;
            else
                break;
        const std::optional<EchecEcriture> echec = ecrivain.Terminer();
        ASSERT_TRUE(echec);
        EXPECT_EQ(echec->numero, 3);
        EXPECT_EQ(echec->fichier, dossier.filePath("f-3.png"));
        EXPECT_FALSE(echec->raison.isEmpty());
        if (place == 1) {
            EXPECT_EQ(acceptees, 4);
        }
        EXPECT_FALSE(ecrivain.Ajouter(10, Image(10)));
        EXPECT_EQ(Fichiers(dossier), (QStringList{"f-0.png", "f-1.png", "f-2.png"})) << place;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(QImage(dossier.filePath(QString::asprintf("f-%d.png", k)))
                          .convertToFormat(QImage::Format_RGB32),
                      Image(k, 200));
    }
}

TEST(EcrivainImages, DeuxEchecsEnMemeTempsLeNumeroLePlusBasEstSignale) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    ASSERT_TRUE(QDir(dossier.path()).mkdir("f-5.png"));
    ASSERT_TRUE(QDir(dossier.path()).mkdir("f-6.png"));
    for (int essai = 0; essai < 5; ++essai) {
        EcrivainImages ecrivain(Motif(dossier.filePath("f-%d.png")), 4, 8);
        for (int k = 0; k < 8; ++k)
            if (!ecrivain.Ajouter(k, Image(k))) break;
        const std::optional<EchecEcriture> echec = ecrivain.Terminer();
        ASSERT_TRUE(echec);
        EXPECT_EQ(echec->numero, 5);
        for (int k = 0; k < 5; ++k)
            EXPECT_TRUE(QFile::exists(dossier.filePath(QString::asprintf("f-%d.png", k))));
    }
}

// Two frames that cannot be written, and frame 5 encoded last: it waits until frames 6 and 7
// are encoded. The frames are written in order whatever the threads' timing: frame 5 is the
// failure reported, frame 6 is never tried and frame 7, which could be written, is not.
TEST(EcrivainImages, LaPremiereImageEnOrdreQuiEchoueEstSignaleeEtLaSuiteNEstPasEcrite) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    ASSERT_TRUE(QDir(dossier.path()).mkdir("f-5.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dossier.filePath("f-6.png")));
    std::mutex mutex;
    std::condition_variable encodees;
    std::set<long long> faites;
    EcrivainImages ecrivain(Motif(dossier.filePath("f-%d.png")), 4, 8, OctetsEnCoursMax,
                            [&](long long numero) {
                                std::unique_lock verrou(mutex);
                                faites.insert(numero);
                                encodees.notify_all();
                                if (numero == 5)
                                    encodees.wait(verrou, [&] {
                                        return faites.count(6) && faites.count(7);
                                    });
                            });
    for (int k = 0; k < 8; ++k)
        ASSERT_TRUE(ecrivain.Ajouter(k, Image(k)));
    const std::optional<EchecEcriture> echec = ecrivain.Terminer();
    ASSERT_TRUE(echec);
    EXPECT_EQ(echec->numero, 5);
    EXPECT_EQ(echec->fichier, dossier.filePath("f-5.png"));
    EXPECT_EQ(echec->raison, QStringLiteral("ce n'est pas un fichier ordinaire"));
    EXPECT_EQ(ecrivain.Ecrites(), 5);
    EXPECT_EQ(Fichiers(dossier),
              (QStringList{"f-0.png", "f-1.png", "f-2.png", "f-3.png", "f-4.png", "f-6.png"}));
    EXPECT_FALSE(QFile::exists(dossier.filePath("f-7.png")));
}

// The frames in the writer are bounded by their bytes too: with room for three frames' pixels
// and many threads, when Ajouter returns for frame k at most three of frames 0..k are unwritten.
TEST(EcrivainImages, LesImagesEnCoursSontBorneesParLeursOctets) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QImage exemple = Image(0, 300);
    const auto octets = static_cast<std::size_t>(exemple.sizeInBytes());
    EcrivainImages ecrivain(Motif(dossier.filePath("%d.png")), 8, 100, 3 * octets + octets / 2);
    for (int k = 0; k < 20; ++k) {
        ASSERT_TRUE(ecrivain.Ajouter(k, Image(k, 300)));
        EXPECT_GE(ecrivain.Ecrites(), k + 1 - 3) << k;
    }
    EXPECT_FALSE(ecrivain.Terminer());
    EXPECT_EQ(ecrivain.Ecrites(), 20);
    // A frame larger than the bound is still taken, alone.
    EcrivainImages petit(Motif(dossier.filePath("p%d.png")), 2, 10, octets / 2);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(petit.Ajouter(k, Image(k, 300)));
        EXPECT_GE(petit.Ecrites(), k) << k;
    }
    EXPECT_FALSE(petit.Terminer());
}

// The encoder gives back the pixels, alpha included, and files no larger than Qt's writer on a
// picture with flat areas and detail such as the program draws.
TEST(EncoderPng, LesPixelsSontCeuxDeLImageEtLeFichierPasPlusGrosQueCeluiDeQt) {
    QImage alpha(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < alpha.height(); ++y)
        for (int x = 0; x < alpha.width(); ++x)
            alpha.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x * y) % 256, (x + y * 5) % 256));
    for (const QImage& image :
         {Image(3, 257), Image(200, 1), alpha, Image(9, 64).convertToFormat(QImage::Format_RGB888)}) {
        SCOPED_TRACE(image.width());
        std::string raison;
        const std::optional<std::string> png = EncoderPng(image, &raison);
        ASSERT_TRUE(png) << raison;
        const QImage lue = QImage::fromData(reinterpret_cast<const uchar*>(png->data()),
                                            static_cast<int>(png->size()), "PNG");
        ASSERT_FALSE(lue.isNull());
        EXPECT_EQ(lue.hasAlphaChannel(), image.hasAlphaChannel());
        const QImage::Format f = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        EXPECT_EQ(lue.convertToFormat(f), image.convertToFormat(f));
    }
    QImage globe(537, 537, QImage::Format_RGB32);
    globe.fill(Qt::black);
    {
        QPainter p(&globe);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0, 0, 160));
        p.drawEllipse(QPointF(268, 268), 250, 250);
        p.setPen(QColor(0, 200, 0));
        for (int k = 0; k < 60; ++k)
            p.drawLine(QPointF(100 + k * 5, 80), QPointF(400 - k * 3, 460));
        p.setPen(Qt::white);
        p.drawText(QPointF(20, 20), QStringLiteral("21 juin 2026 10:00"));
    }
    // The globe with its lines, and the globe alone: detail and flat areas.
    QImage seul(537, 537, QImage::Format_RGB32);
    seul.fill(Qt::black);
    {
        QPainter p(&seul);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0, 0, 160));
        p.drawEllipse(QPointF(268, 268), 250, 250);
    }
    for (const QImage& image : {globe, seul}) {
        QByteArray qt;
        QBuffer tampon(&qt);
        tampon.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&tampon, "png").write(image));
        const std::optional<std::string> png = EncoderPng(image);
        ASSERT_TRUE(png);
        EXPECT_LE(png->size(), static_cast<std::size_t>(qt.size()));
        EXPECT_EQ(QImage::fromData(reinterpret_cast<const uchar*>(png->data()),
                                   static_cast<int>(png->size()), "PNG"),
                  image);
    }
    std::string raison;
    EXPECT_FALSE(EncoderPng(QImage(), &raison));
    EXPECT_FALSE(raison.empty());
}

// A picture compressed in bands on several threads decodes to the same pixels as on one, alpha
// included, and the file stays about as small: each band is primed with the rows before it.
TEST(EncoderPng, LesBandesCompresseesAPartDonnentLesMemesPixels) {
    QImage globe(613, 541, QImage::Format_RGB32); // rows not a multiple of the bands
    globe.fill(Qt::black);
    {
        QPainter p(&globe);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0, 0, 160));
        p.drawEllipse(QPointF(300, 270), 260, 260);
        p.setPen(QColor(0, 200, 0));
        for (int k = 0; k < 80; ++k)
            p.drawLine(QPointF(40 + k * 7, 10), QPointF(580 - k * 5, 530));
    }
    QImage alpha = globe.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < alpha.height(); y += 3)
        for (int x = 0; x < alpha.width(); x += 5)
            alpha.setPixel(x, y, qRgba(x % 256, y % 256, 77, (x + y) % 256));
    globe.setDotsPerMeterX(3780);
    globe.setDotsPerMeterY(3780);
    for (const QImage& image : {globe, alpha}) {
        SCOPED_TRACE(image.hasAlphaChannel());
        const std::optional<std::string> un = EncoderPng(image);
        ASSERT_TRUE(un);
        for (int fils : {2, 3, 4, 16}) {
            SCOPED_TRACE(fils);
            ReglagesPng r;
            r.fils = fils;
            const std::optional<std::string> png = EncoderPng(image, nullptr, r);
            ASSERT_TRUE(png);
            const QImage lue = QImage::fromData(reinterpret_cast<const uchar*>(png->data()),
                                                static_cast<int>(png->size()), "PNG");
            ASSERT_FALSE(lue.isNull());
            EXPECT_EQ(lue.hasAlphaChannel(), image.hasAlphaChannel());
            EXPECT_EQ(lue.dotsPerMeterX(), image.dotsPerMeterX());
            EXPECT_EQ(lue.convertToFormat(image.format()), image);
            EXPECT_LE(png->size(), un->size() + un->size() / 50);
        }
    }
}

TEST(Progression, LaLigneEstRedessineeAuPlusDixFoisParSeconde) {
    auto temps = std::chrono::steady_clock::time_point{};
    std::vector<std::string> dessins;
    Progression p(
        1000, true, [&](const std::string& t) { dessins.push_back(t); }, [&] { return temps; });
    for (int k = 1; k <= 1000; ++k) {
        temps += std::chrono::milliseconds(1); // one frame a millisecond, for one second
        p.Avancer(k);
    }
    EXPECT_GE(dessins.size(), 10u);
    EXPECT_LE(dessins.size(), 11u);
    p.Terminer();
    ASSERT_GE(dessins.size(), 2u);
    EXPECT_EQ(dessins.back(), "\n");
    EXPECT_EQ(dessins[dessins.size() - 2], "\rimage 1000 sur 1000 · 1000,0 images/s\x1b[K");
    EXPECT_EQ(dessins.front(), "\rimage 1 sur 1000 · 1000,0 images/s · reste 1 s\x1b[K");
    p.Avancer(1000);
    p.Terminer();
    EXPECT_EQ(dessins.back(), "\n"); // nothing more once finished
}

TEST(Progression, LeTexteDitLImageLaVitesseEtLeTempsRestant) {
    struct Cas {
        long long faites, total;
        double secondes;
        std::string texte;
    };
    for (const Cas& c : std::vector<Cas>{
             {0, 100, 0, "image 0 sur 100"},
             {50, 100, 2, "image 50 sur 100 · 25,0 images/s · reste 2 s"},
             {30, 100, 10, "image 30 sur 100 · 3,0 images/s · reste 24 s"},
             {1, 200, 1, "image 1 sur 200 · 1,0 images/s · reste 3 min 19 s"},
             {10, 1000000, 1, "image 10 sur 1000000 · 10,0 images/s · reste 27 h 46 min"},
             {100, 100, 4, "image 100 sur 100 · 25,0 images/s"}})
        EXPECT_EQ(Progression::Texte(c.faites, c.total, c.secondes), c.texte) << c.texte;
}

TEST(Progression, RienSansTerminalNiAvecSilencieux) {
    int appels = 0;
    Progression eteinte(10, false, [&](const std::string&) { ++appels; });
    eteinte.Avancer(1);
    eteinte.Terminer();
    EXPECT_EQ(appels, 0);

    // Standard error sent to a file: nothing is written to it.
    testing::internal::CaptureStderr();
    {
        Progression p = Progression::ErreurStandard(3, false);
        for (int k = 1; k <= 3; ++k)
            p.Avancer(k);
        p.Terminer();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Standard error on a terminal: the line is drawn, unless silenced.
    int maitre = -1, esclave = -1;
    ASSERT_EQ(::openpty(&maitre, &esclave, nullptr, nullptr, nullptr), 0);
    std::fflush(stderr);
    const int sauve = ::dup(STDERR_FILENO);
    ::dup2(esclave, STDERR_FILENO);
    for (bool silencieux : {true, false}) {
        Progression p = Progression::ErreurStandard(3, silencieux);
        for (int k = 1; k <= 3; ++k)
            p.Avancer(k);
        p.Terminer();
    }
    std::fflush(stderr);
    ::dup2(sauve, STDERR_FILENO);
    ::close(sauve);
    ::close(esclave);
    ::fcntl(maitre, F_SETFL, O_NONBLOCK);
    std::string lu;
    char tampon[512];
    for (ssize_t n; (n = ::read(maitre, tampon, sizeof tampon)) > 0;)
        lu.append(tampon, static_cast<size_t>(n));
    ::close(maitre);
    EXPECT_NE(lu.find("image 3 sur 3"), std::string::npos) << lu;
    EXPECT_EQ(lu.find("image 3 sur 3"), lu.rfind("image 3 sur 3"))
        << "drawn once, not twice: " << lu;
}
