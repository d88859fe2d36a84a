// A whole still refresh, as kalven-cli render runs it, with any outline file and any location
// file in its working directory, any zoom and any centre. The input is four bytes of settings,
// the outline file, a 0x01 byte, then the location file.
#include "commun.h"

#include "render/surfaceqt.h"
#include "vue/rafraichissement.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

using namespace kalven;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    if (taille < 4) return 0;
    const std::string_view reste(reinterpret_cast<const char*>(donnees) + 4, taille - 4);
    const std::size_t separation = reste.find('\x01');
    const std::string& dossier = essai::Dossier();
    essai::Ecrire(dossier + "/USA01", reste.substr(0, separation));
    essai::Ecrire(dossier + "/locat", separation == std::string_view::npos
                                          ? std::string_view{}
                                          : reste.substr(separation + 1));

    Controles c;
    c.Instant.Jour = "5";
    c.Instant.Mois = "12";
    c.Instant.Annee = "2023";
    c.Instant.Heure = "14";
    c.Instant.Minute = "30";
    c[Interrupteur::Plus] = donnees[0] & 1;
    c[Interrupteur::Tout] = donnees[0] & 2;
    c[Interrupteur::Principales] = donnees[0] & 4;
    c.DefilementV1 = 1 + donnees[1] * 799 / 255; // zoom 0.1 to 80
    c.DefilementV3 = donnees[2] % 181 - 90;
    c.DefilementH1 = donnees[3] % 360 - 180;
    SurfaceQt image(64, 64);
    Rafraichissement rafraichissement(dossier);
    rafraichissement.Commencer(c, image);
    return 0;
}
