// A measuring tool beside the benchmarks: reads Julian days (UT), one a line, on its standard
// input and writes for each the precise engine's ΔT, sidereal time and apparent places, for
// comparison with another ephemeris (bench/comparer_precis.py).
// Output, one line per instant: JD, ΔT (s), sidereal time (h), the Moon's distance (km), then
// right ascension (h) and declination (°) of the Sun, the Moon, Mercury, Venus, Mars, Jupiter and
// Saturn. A line that is not a number is skipped.
#include "astro/moteurprecis.h"

#include <cstdio>
#include <iostream>
#include <string>

int main() {
    std::string ligne;
    while (std::getline(std::cin, ligne)) {
        double jd = 0;
        try {
            jd = std::stod(ligne);
        } catch (...) {
            continue;
        }
        const kalven::ResultatPrecis r = kalven::CalculPrecis(jd);
        std::printf("%.6f %.4f %.9f %.3f", jd, r.DeltaT, r.TempsSideral, r.DistanceLuneKm);
        const kalven::PlaceApparente* places[] = {&r.Soleil,      &r.Lune,        &r.Planetes[0],
                                                  &r.Planetes[1], &r.Planetes[2], &r.Planetes[3],
                                                  &r.Planetes[4]};
        for (const kalven::PlaceApparente* p : places)
            std::printf(" %.9f %.8f", p->Alpha, p->Delta);
        std::printf("%s\n", r.Valide ? "" : " invalide");
    }
    return 0;
}
