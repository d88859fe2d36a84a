// ΔT = TT − UT, the difference between the uniform time of the ephemerides and the time of the
// Earth's rotation, from the polynomial expressions of Espenak and Meeus (Five Millennium Canon
// of Solar Eclipses, NASA, 2006), valid from −1999 to +3000; outside, their long-term parabola.
#pragma once

namespace kalven {

// ΔT in seconds for a decimal year (astronomical numbering: 0 is 1 BC; 2000.0 is the start
// of the year 2000). A value that is not a number gives NaN.
double DeltaTAnnee(double annee);

// The decimal year of a Julian day (UT): 2000.0 at 2000 January 1, 0 h, one Gregorian year of
// 365.2425 days per unit. Continuous, so that ΔT never jumps between two animation frames.
double AnneeDecimale(double jourJulien);

// ΔT in seconds at a Julian day (UT).
inline double DeltaT(double jourJulien) {
    return DeltaTAnnee(AnneeDecimale(jourJulien));
}

} // namespace kalven
