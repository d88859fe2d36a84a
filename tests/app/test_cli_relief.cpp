// The real Earth on the command line: `--layers relief`.
#include "tests/commun/cli_processus.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kalven {

using essai::LancerRender;

TEST(ReliefCli, LaCoucheReliefSurLaLigneDeCommande) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString avec = dossier.filePath("relief.png"), sans = dossier.filePath("sans.png");
    const QStringList base = {"--date", "2024-03-21", "--time", "12:00", "--lat",
                              "0",      "--lon",      "0",      "--dir", KALVEN_SOURCE_DIR "/data"};
    const essai::Execution r = LancerRender(base + QStringList{"--out", avec, "--layers", "relief"});
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.erreurs.isEmpty()) << r.erreurs.toStdString();
    ASSERT_EQ(LancerRender(base + QStringList{"--out", sans, "--layers", ""}).code, 0);
    const QImage a(avec), s(sans);
    ASSERT_EQ(a.size(), s.size());
    // The whole disc painted, the corners left black; the Gulf of Guinea, under the centre, is
    // sea.
    EXPECT_EQ(a.pixel(5, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(s.pixel(a.width() / 2, a.height() / 2 + 40) & 0xFFFFFF, 0u);
    const QRgb guinee = a.pixel(a.width() / 2 - 2, a.height() / 2 + 2);
    EXPECT_GT(qBlue(guinee), qRed(guinee));
    int peints = 0;
    for (int j = 0; j < a.height(); ++j)
        for (int i = 0; i < a.width(); ++i)
            peints += (a.pixel(i, j) & 0xFFFFFF) != 0;
    EXPECT_GT(peints, 200000);
}

TEST(ReliefCli, SansSesImagesUneLigneLeDitEtLeGlobeEstCommeSansLui) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString avec = dossier.filePath("relief.png"), sans = dossier.filePath("sans.png");
    const QStringList base = {"--date", "2024-03-21", "--time", "12:00", "--lat",
                              "0",      "--lon",      "0",      "--dir", KALVEN_SOURCE_DIR "/data"};
    qputenv("KALVEN_IMAGES_TERRE", dossier.path().toUtf8());
    const essai::Execution r =
        LancerRender(base + QStringList{"--out", avec, "--layers", "relief,lignes,zodiaque"});
    qunsetenv("KALVEN_IMAGES_TERRE");
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.erreurs.contains(dossier.filePath("earth.jpg"))) << r.erreurs.toStdString();
    EXPECT_TRUE(r.erreurs.contains("xplanet-images"));
    EXPECT_EQ(r.erreurs.count('\n'), 1) << r.erreurs.toStdString();
    ASSERT_EQ(LancerRender(base + QStringList{"--out", sans, "--layers", "lignes,zodiaque"}).code, 0);
    EXPECT_EQ(QImage(avec), QImage(sans));
}

} // namespace kalven
