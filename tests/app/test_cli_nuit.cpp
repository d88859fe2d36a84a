// The night on the command line: `--layers nuit`.
#include "tests/commun/cli_processus.h"
#include "tests/render/nuit_essai.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kalven {

using essai::LancerRender;

TEST(NuitCli, LaCoucheNuitSurLaLigneDeCommande) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString avec = dossier.filePath("nuit.png"), sans = dossier.filePath("sans.png");
    const QStringList base = {"--date", "2024-12-21", "--time", "12:00", "--lat",
                              "90",     "--lon",      "0",      "--dir", KALVEN_SOURCE_DIR "/data"};
    ASSERT_EQ(LancerRender(base + QStringList{"--out", avec, "--layers", "nuit"}).code, 0);
    ASSERT_EQ(LancerRender(base + QStringList{"--out", sans, "--layers", ""}).code, 0);
    EXPECT_EQ(LancerRender(base + QStringList{"--out", sans, "--layers", "nuits"}).code, 2);
    const QImage a(avec), s(sans);
    ASSERT_EQ(a.size(), s.size());
    int jour = 0;
    for (int j = 0; j < a.height(); ++j)
        for (int i = 0; i < a.width(); ++i) {
            if (a.pixel(i, j) == s.pixel(i, j)) continue;
            const QRgb p = a.pixel(i, j);
            if (BandeDeCouleur({qRed(p), qGreen(p), qBlue(p)}) == BandeNuit::Jour) ++jour;
        }
    // December over the North Pole: the southern part of the picture is lit.
    EXPECT_GT(jour, 10000);
    EXPECT_EQ(BandeDuPixel(a, 262, 268), BandeNuit::Nuit);
    EXPECT_EQ(BandeDuPixel(a, 262, 500), BandeNuit::Jour);
    EXPECT_EQ(BandeDuPixel(a, 262, 532), BandeNuit::Nuit); // off the disc
}

} // namespace kalven
