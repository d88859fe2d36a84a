// The ephemeris list line of each body.
#include "astro/ligneephem.h"

#include "astro/angles.h"
#include "astro/format.h"
#include "astro/textes.h"

namespace kalven {

double AngleHoraireGreenwich(double TempsSideral, double Alpha) {
    // During a long animation the sidereal time runs to hundreds of hours: the angle is brought
    // into a single turn however many it has made (one turn at most for a still refresh).
    double gha = Normalise360(15 * TempsSideral - 15 * Alpha);
    // West longitudes run from -180 to 180: half a turn and more is counted eastward.
    if (gha >= 180) gha -= 360;
    return gha;
}

std::string LigneEphemeride(const Astre& astre, double Azimut, double DistZenithale, double Alpha,
                            double Delta, double AngleGreenwich, bool ecartCourt) {
    std::string ligne;
    ligne.reserve(64);
    ligne += astre.Cle;
    ligne += ' ';
    ligne += FormatNombre(Azimut, " 000.0°");
    ligne += ecartCourt ? std::string_view("  ") : astre.Ecart;
    ligne += FormatNombre(90 - DistZenithale, " 00.0°");
    ligne += " : ";
    ligne += FormatNombre(Alpha, astre.FormatAscension);
    ligne += ' ';
    ligne += FormatNombre(Delta, " 00.0 °");
    ligne += ' ';
    ligne += FormatNombre(AngleGreenwich, " 000.0 °");
    return ligne;
}

std::string LigneEphemeride(const Astre& astre, const Ephemerides& ephem, bool ecartCourt) {
    const PositionAstre p = astre.Position(ephem);
    return LigneEphemeride(astre, p.Azimut, p.DistZenithale, p.Alpha, p.Delta,
                           AngleHoraireGreenwich(ephem.TempsSideral, p.Alpha), ecartCourt);
}

std::array<std::string, 7> LignesListe2(const Ephemerides& ephem) {
    std::array<std::string, 7> lignes;
    for (size_t i = 0; i < Astres.size(); ++i)
        lignes[i] = LigneEphemeride(Astres[i], ephem);
    return lignes;
}

std::string_view CleLigne(std::string_view ligne) {
    return ligne.substr(0, 3);
}

double AngleGreenwichLigne(std::string_view ligne) {
    return Val(DroiteCaracteres(ligne, 9));
}

} // namespace kalven
