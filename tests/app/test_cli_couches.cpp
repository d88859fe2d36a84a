// The layers of kalven-cli render: each key of --layers ticks its own switch and no other, and
// the README names the keys and the default the program takes.
#include "render/surfaceqt.h"
#include "tests/commun/cli_processus.h"
#include "vue/rafraichissement.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalven;

namespace {

using essai::Execution;
using essai::LancerRender;

const QString Donnees = QStringLiteral(KALVEN_SOURCE_DIR "/data");

QString Cle(const DefinitionInterrupteur& d) {
    return QString::fromUtf8(d.cle.data(), static_cast<qsizetype>(d.cle.size()));
}

} // namespace

// With one key, the saved picture is the one the refresh draws with that switch alone ticked,
// at a situation where the places, the night, the sundial and the parallax all show.
TEST(CliCouches, ChaqueCleCocheSaCaseEtAucuneAutre) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    for (const DefinitionInterrupteur& d : Interrupteurs) {
        if (d.cle.empty()) continue;
        SCOPED_TRACE(d.cle);
        const QString png = dossier.filePath(Cle(d) + ".png");
        const Execution e = LancerRender({"--out", png, "--date", "1987-04-10", "--time", "19:21",
                                          "--lat", "43", "--lon", "2", "--layers", Cle(d),
                                          "--size", "240", "--dir", Donnees});
        ASSERT_EQ(e.code, 0) << e.erreurs.toStdString();

        Controles c;
        c.Instant = {"10", "04", "1987", "19", "21"};
        c.DefilementV3 = -43;
        c.DefilementH1 = 2;
        c.Coches = {};
        c[d.interrupteur] = true;
        Rafraichissement r(QDir(Donnees).absolutePath().toStdString());
        SurfaceQt image(240, 240);
        r.Commencer(c, image);
        EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32),
                  image.Image().convertToFormat(QImage::Format_RGB32));
    }
}

// The README's list of --layers keys is the table's, in its order, with its default.
TEST(CliCouches, LeReadmeNommeLesClesDeLaTable) {
    QFile readme(QStringLiteral(KALVEN_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(readme.readAll()).simplified();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("`--layers`: the ticked boxes, from `([^`]*)` "
                                          "\\(default `([^`]*)`\\)"))
            .match(texte);
    ASSERT_TRUE(m.hasMatch());
    QStringList cles, defaut;
    for (const DefinitionInterrupteur& d : Interrupteurs) {
        if (d.cle.empty()) continue;
        cles << Cle(d);
        if (d.coche) defaut << Cle(d);
    }
    EXPECT_EQ(m.captured(1), cles.join(QStringLiteral(", ")));
    EXPECT_EQ(m.captured(2), defaut.join(QLatin1Char(',')));
}
