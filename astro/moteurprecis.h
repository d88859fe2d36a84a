// The precise engine: apparent places of the Sun, the Moon and the five planets, and the
// Greenwich apparent sidereal time, from the IAU's fundamental astronomy routines (ERFA).
// Nothing outside this room calls ERFA; the results use the units of the classical pass.
#pragma once

namespace kalven {

// Apparent right ascension (hours, [0, 24)) and declination (degrees), referred to the true
// equator and equinox of date, seen from the centre of the Earth.
struct PlaceApparente {
    double Alpha = 0;
    double Delta = 0;
};

// The planets in the order of the classical element table.
enum PlanetePrecise { Mercure, Venus, Mars, Jupiter, Saturne, NombrePlanetes };

struct ResultatPrecis {
    double DeltaT = 0;       // TT − UT, seconds
    double TempsSideral = 0; // Greenwich apparent sidereal time, hours [0, 24)

    PlaceApparente Soleil, Lune;
    PlaceApparente Planetes[NombrePlanetes];

    double DistanceLuneKm = 0; // Earth's centre to the Moon's centre
    double ParallaxeLune = 0;  // equatorial horizontal parallax, degrees (Earth radius 6378.144 km)
    double RayonSoleil = 0;    // Earth–Sun distance, astronomical units
    double ParallaxeSoleil = 0; // equatorial horizontal parallax, degrees

    // False when the instant is not a number or lies so far from ours that the series give
    // no number: the caller then keeps its classical values.
    bool Valide = false;
};

// Everything at the instant given as a Julian day in Universal Time, with ΔT from its
// polynomial expressions.
ResultatPrecis CalculPrecis(double jourJulienUT);

// The same with a given ΔT (seconds): terrestrial time is jourJulienUT + deltaT / 86400.
ResultatPrecis CalculPrecis(double jourJulienUT, double deltaT);

// The Sun, the Moon and the sidereal time alone (the planets' places are left at zero), for
// the eclipse searches that call it thousands of times.
ResultatPrecis CalculSoleilLunePrecis(double jourJulienUT, double deltaT);

} // namespace kalven
