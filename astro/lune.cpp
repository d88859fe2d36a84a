#include "astro/lune.h"

#include "astro/angles.h"
#include "astro/format.h"

#include <cmath>
#include <iterator>

namespace kalven {

namespace {

// One periodic term: Coefficient x E^PuissanceE x sin(D.D + M.M + Mp.M' + F.F), degrees.
struct TermeLune {
    double Coefficient;
    int PuissanceE;
    int D, M, Mp, F;
};

// Longitude: coefficient, power of E, multiples of D, M, M', F.
constexpr TermeLune TermesLongitude[] = {
    {+6.28875, 0, 0, 0, 1, 0},    // M'
    {+1.274018, 0, 2, 0, -1, 0},  // 2D - M'
    {+0.658309, 0, 2, 0, 0, 0},   // 2D
    {+0.213616, 0, 0, 0, 2, 0},   // 2M'
    {-0.185596, 1, 0, 1, 0, 0},   // M
    {-0.114336, 0, 0, 0, 0, 2},   // 2F
    {+0.058793, 0, 2, 0, -2, 0},  // 2D - 2M'
    {+0.057212, 1, 2, -1, -1, 0}, // 2D - M - M'
    {+0.05332, 0, 2, 0, 1, 0},    // 2D + M'
    {+0.045874, 1, 2, -1, 0, 0},  // 2D - M
    {+0.041024, 1, 0, -1, 1, 0},  // -M + M'
    {-0.034718, 0, 1, 0, 0, 0},   // D
    {-0.030465, 1, 0, 1, 1, 0},   // M + M'
    {+0.015326, 0, 2, 0, 0, -2},  // 2D - 2F
    {-0.012528, 0, 0, 0, 1, 2},   // M' + 2F
    {-0.01098, 0, 0, 0, -1, 2},   // -M' + 2F
    {+0.010674, 0, 4, 0, -1, 0},  // 4D - M'
    {+0.010034, 0, 0, 0, 3, 0},   // 3M'
    {+0.008548, 0, 4, 0, -2, 0},  // 4D - 2M'
    {-0.00791, 1, 2, 1, -1, 0},   // 2D + M - M'
    {-0.006783, 1, 2, 1, 0, 0},   // 2D + M
    {+0.005162, 0, -1, 0, 1, 0},  // -D + M'
    {+0.005, 1, 1, 1, 0, 0},      // D + M
    {+0.004049, 1, 2, -1, 1, 0},  // 2D - M + M'
    {+0.003996, 0, 2, 0, 2, 0},   // 2D + 2M'
    {+0.003862, 0, 4, 0, 0, 0},   // 4D
    {+0.003665, 0, 2, 0, -3, 0},  // 2D - 3M'
    {+0.002695, 1, 0, -1, 2, 0},  // -M + 2M'
    {+0.002602, 0, -2, 0, 1, -2}, // -2D + M' - 2F
    {+0.002396, 1, 2, -1, -2, 0}, // 2D - M - 2M'
    {-0.002349, 0, 1, 0, 1, 0},   // D + M'
    {+0.002249, 2, 2, -2, 0, 0},  // 2D - 2M
    {-0.002125, 1, 0, 1, 2, 0},   // M + 2M'
    {-0.002079, 2, 0, 2, 0, 0},   // 2M
    {+0.002059, 2, 2, -2, -1, 0}, // 2D - 2M - M'
    {-0.001773, 0, 2, 0, 1, -2},  // 2D + M' - 2F
    {-0.001595, 0, 2, 0, 0, 2},   // 2D + 2F
    {+0.00122, 1, 4, -1, -1, 0},  // 4D - M - M'
    {-0.00111, 0, 0, 0, 2, 2},    // 2M' + 2F
    {+0.000892, 0, -3, 0, 1, 0},  // -3D + M'
    {-0.000811, 1, 2, 1, 1, 0},   // 2D + M + M'
    {+0.000761, 1, 4, -1, -2, 0}, // 4D - M - 2M'
    {+0.000717, 2, 0, -2, 1, 0},  // -2M + M'
    {+0.000704, 2, -2, -2, 1, 0}, // -2D - 2M + M'
    {+0.000693, 1, 2, 1, -2, 0},  // 2D + M - 2M'
    {+0.000598, 1, 2, -1, 0, -2}, // 2D - M - 2F
    {+0.00055, 0, 4, 0, 1, 0},    // 4D + M'
    {+0.000538, 0, 0, 0, 4, 0},   // 4M'
    {+0.000521, 1, 4, -1, 0, 0},  // 4D - M
    {+0.000486, 0, -1, 0, 2, 0},  // -D + 2M'
};

// Latitude, in the same layout.
constexpr TermeLune TermesLatitude[] = {
    {+5.128189, 0, 0, 0, 0, 1},    // F
    {+0.280606, 0, 0, 0, 1, 1},    // M' + F
    {+0.277693, 0, 0, 0, 1, -1},   // M' - F
    {+0.173238, 0, 2, 0, 0, -1},   // 2D - F
    {+0.055413, 0, 2, 0, -1, 1},   // 2D - M' + F
    {+0.046272, 0, 2, 0, -1, -1},  // 2D - M' - F
    {+0.032573, 0, 2, 0, 0, 1},    // 2D + F
    {+0.017198, 0, 0, 0, 2, 1},    // 2M' + F
    {+0.009267, 0, 2, 0, 1, -1},   // 2D + M' - F
    {+0.008823, 0, 0, 0, 2, -1},   // 2M' - F
    {+0.008247, 1, 2, -1, 0, -1},  // 2D - M - F
    {+0.004323, 0, 2, 0, -2, -1},  // 2D - 2M' - F
    {+0.0042, 0, 2, 0, 1, 1},      // 2D + M' + F
    {+0.003372, 1, -2, -1, 0, 1},  // -2D - M + F
    {+0.002472, 1, 2, -1, -1, 1},  // 2D - M - M' + F
    {+0.002222, 1, 2, -1, 0, 1},   // 2D - M + F
    {+0.002072, 1, 2, -1, -1, -1}, // 2D - M - M' - F
    {+0.001877, 1, 0, -1, 1, 1},   // -M + M' + F
    {+0.001828, 0, 4, 0, -1, -1},  // 4D - M' - F
    {-0.001803, 1, 0, 1, 0, 1},    // M + F
    {-0.00175, 0, 0, 0, 0, 3},     // 3F
    {+0.00157, 1, 0, -1, 1, -1},   // -M + M' - F
    {-0.001487, 0, 1, 0, 0, 1},    // D + F
    {-0.001481, 1, 0, 1, 1, 1},    // M + M' + F
    {+0.001417, 1, 0, -1, -1, 1},  // -M - M' + F
    {+0.00135, 1, 0, -1, 0, 1},    // -M + F
    {+0.00133, 0, -1, 0, 0, 1},    // -D + F
    {+0.001106, 0, 0, 0, 3, 1},    // 3M' + F
    {+0.00102, 0, 4, 0, 0, -1},    // 4D - F
    {+0.000833, 0, 4, 0, -1, 1},   // 4D - M' + F
    {+0.000781, 0, 0, 0, 1, -3},   // M' - 3F
    {+0.00067, 0, 4, 0, -2, 1},    // 4D - 2M' + F
    {+0.000606, 0, 2, 0, 0, -3},   // 2D - 3F
    {+0.000597, 0, 2, 0, 2, -1},   // 2D + 2M' - F
    {+0.000492, 1, 2, -1, 1, -1},  // 2D - M + M' - F
    {+0.00045, 0, -2, 0, 2, -1},   // -2D + 2M' - F
    {+0.000439, 0, 0, 0, 3, -1},   // 3M' - F
    {+0.000423, 0, 2, 0, 2, 1},    // 2D + 2M' + F
    {+0.000422, 0, 2, 0, -3, -1},  // 2D - 3M' - F
    {-0.000367, 1, 2, 1, -1, 1},   // 2D + M - M' + F
    {-0.000353, 1, 2, 1, 0, 1},    // 2D + M + F
    {+0.000331, 0, 4, 0, 0, 1},    // 4D + F
    {+0.000317, 1, 2, -1, 1, 1},   // 2D - M + M' + F
    {+0.000306, 2, 2, -2, 0, -1},  // 2D - 2M - F
    {-0.000283, 0, 0, 0, 1, 3},    // M' + 3F
};

static_assert(std::size(TermesLongitude) == 50);
static_assert(std::size(TermesLatitude) == 45);

struct Arguments {
    double D, M, Mp, F, E;
};

template <std::size_t N> double SommeTermes(const TermeLune (&termes)[N], const Arguments& a) {
    const double facteur[3] = {1, a.E, a.E * a.E};
    double somme = 0;
    for (const TermeLune& t : termes) {
        const double argument = t.D * a.D + t.M * a.M + t.Mp * a.Mp + t.F * a.F;
        somme += t.Coefficient * facteur[t.PuissanceE] * Sin(argument);
    }
    return somme;
}

// The figures of the Moon line are bounded; only a meaningless instant gives something that is
// not a number, written then as 0.
std::string Formate(double valeur, std::string_view motif) {
    return FormatNombre(std::isfinite(valeur) ? valeur : 0, motif);
}

} // namespace

PositionLune CalculLune(double T, double AnomalieSoleil, double LongSoleil, double Obliquite,
                        double ParallaxeSoleil) {
    const double T2 = T * T, T3 = T2 * T;
    PositionLune l;

    // Mean elements.
    double Lp = Normalise360(270.434164 + 481267.8831 * T - 0.001133 * T2 + 0.0000019 * T3);
    double Mp = Normalise360(296.104608 + 477198.8491 * T + 0.009192 * T2 + 0.0000144 * T3);
    double D = Normalise360(350.737486 + 445267.1142 * T - 0.001436 * T2 + 0.0000019 * T3);
    double F = Normalise360(11.250889 + 483202.0251 * T - 0.003211 * T2 - 0.0000003 * T3);
    const double Omega = Normalise360(259.183275 - 1934.142 * T + 0.002078 * T2 + 0.0000022 * T3);
    double M = AnomalieSoleil;

    // Additive terms (the great Venus term and the node); the sums stay unreduced.
    const double a = 51.2 + 20.2 * T;
    const double g = 0.003964 * Sin(346.56 + 132.87 * T - 0.0091731 * T2);
    const double sinOmega = Sin(Omega);
    Lp += 0.000233 * Sin(a) + g + 0.001964 * sinOmega;
    M += -0.001778 * Sin(a);
    Mp += 0.000817 * Sin(a) + g + 0.002541 * sinOmega;
    D += 0.002011 * Sin(a) + g + 0.001964 * sinOmega;
    F += g - 0.024691 * sinOmega - 0.004328 * Sin(Omega + 275.05 - 2.3 * T);

    const double E = 1 - 0.002495 * T - 0.00000752 * T2;
    l.LongMoyenneLune = Lp;
    l.AnomalieLune = Mp;
    l.ElongationMoyenne = D;
    l.ArgumentLatitude = F;
    l.NoeudLune = Omega;
    l.FacteurE = E;
    l.AnomalieSoleil = M;

    const Arguments args{D, M, Mp, F, E};
    const double lambda = Lp + SommeTermes(TermesLongitude, args);
    const double B = SommeTermes(TermesLatitude, args);
    const double beta =
        B * (1 - 0.0004664 * Cos(Omega) - 0.0000754 * Cos(Omega + 275.05 - 2.3 * T));
    l.LongLune = lambda;
    l.LatitudeLune = beta;

    // Parallax and distance.
    const double pi = 0.950724 + 0.051818 * Cos(Mp) + 0.009531 * Cos(2 * D - Mp) +
                      0.007843 * Cos(2 * D) + 0.002824 * Cos(2 * Mp);
    l.ParallaxeLune = pi;
    l.ParallaxeLuneSec = 3600 * pi;
    l.DistanceLuneKm = 6378.144 / Sin(pi);

    const CoordEquatoriales eq = EcliptiqueVersEquateur(lambda, beta, Obliquite);
    l.AlphaLune = eq.Alpha;
    l.DeltaLune = eq.Delta;

    // Motion in longitude, arc seconds per hour brought to degrees.
    l.MouvHoraireLune = (1976.45 + 215 * Cos(Mp) + 14.6 * Cos(2 * Mp) + 42 * Cos(2 * D) -
                         0.5 * Cos(M) - Cos(D) + 38 * Cos(2 * D - Mp) - 8 * Cos(2 * F) +
                         5.2 * Cos(2 * D + Mp) + 2.8 * Cos(2 * D - M) + 1.5 * Cos(2 * D - Mp - M)) /
                        3600;

    // Inclination of the orbit, which the Sun makes swing around its mean value; m is the ratio
    // of the Sun's and the Moon's mean daily motions.
    const double i0 = 5.1452777;
    const double m = 3548.1928 / 47434.8907;
    const double k1 = 3 * m / 8 - (9.0 / 32) * m * m;
    const double k2 = (3.0 / 8) * m * m;
    l.InclinaisonLune = i0 + (180 / Pi) * Sin(i0) * k1 * Cos(2 * (LongSoleil - Omega)) -
                        k2 * Cos(2 * (lambda - LongSoleil)) + k2 * Cos(2 * (lambda - Omega));

    // Motion in latitude; the node regresses by about 8" an hour.
    const double cosBeta = Cos(beta);
    l.VitesseLatLune = Sin(l.InclinaisonLune) * Cos(lambda - Omega) *
                       (3600 * l.MouvHoraireLune - 8) / cosBeta / 3600;
    l.VitesseLatLuneJour = 24 * l.VitesseLatLune;

    // Motion in declination, arc seconds per hour.
    const double lambdaPoint = 3600 * l.MouvHoraireLune;
    const double betaPoint = 3600 * l.VitesseLatLune;
    const double cosEps = Cos(Obliquite), sinEps = Sin(Obliquite);
    l.VitesseDeclLune =
        (cosEps * cosBeta * betaPoint + sinEps * cosBeta * Cos(lambda) * lambdaPoint -
         sinEps * Sin(beta) * Sin(lambda) * betaPoint) /
        Cos(l.DeltaLune);

    // Illuminated fraction. k is the ratio of the Moon's to the Sun's distance, scaled so that
    // k w is in degrees: the elongation is seen from the Moon, not from the Earth.
    const double k = (ParallaxeSoleil / pi) / Rad;
    const double elongation = LongSoleil - lambda;
    const double w = cosBeta * Sin(elongation);
    const double cosPhase = -cosBeta * Cos(elongation + k * w);
    l.AnglePhase = ArcCosinus(cosPhase) / Rad;
    l.PhaseLune = 100 * (1 + Cos(l.AnglePhase)) / 2;
    return l;
}

std::string SigneZodiaque(double AlphaLune) {
    const double a = AlphaLune;
    if (a > 23.5 || a <= 1.75) return "Poissons  EAU";
    if (a > 21.85) return "Verseau  AIR";
    if (a > 20) return "Capricorne  TERRE";
    if (a > 17.73) return "Sagittaire  FEU";
    if (a > 17) return "Ophiucus  ?";
    if (a > 15.83) return "Scorpion  EAU";
    if (a > 14.25) return "Balance  AIR ";
    if (a > 11.59) return "Vierge  TERRE ";
    if (a > 9.33) return "Lion  FEU ";
    if (a > 7.88) return "Cancer  EAU";
    if (a > 5.92) return "Gémeaux  AIR";
    if (a > 3.33) return "Taureau  TERRE";
    if (a > 1.75) return "Bélier  FEU";
    return ""; // not a number
}

std::string PerigeeApogee(double ParallaxeLuneSec) {
    // 3582" is a distance of about 367,296 km, 3280" about 401,110 km.
    if (ParallaxeLuneSec >= 3582) return "PERIGEE";
    if (ParallaxeLuneSec < 3280) return "APOGEE";
    return "";
}

std::string LignePhase(double PhaseLune, double PhaseLunePrecedente, const std::string& Texte7) {
    const std::string sens = PhaseLune >= PhaseLunePrecedente ? "->" : "<-";
    const std::string pourcentage = Formate(PhaseLune, "00.00") + " %  " + sens;
    if (PhaseLune < 1) return "Nouvelle Lune  " + Texte7;
    if (PhaseLune <= 48) return pourcentage;
    if (PhaseLune <= 52) {
        if (PhaseLune >= PhaseLunePrecedente) return "Premier Quartier   " + Texte7;
        return "Dernier Quartier   " + Texte7;
    }
    if (PhaseLune <= 98) return pourcentage;
    return "Pleine Lune  " + Texte7;
}

TextesLune TextesDeLaLune(const PositionLune& lune, double PhaseLunePrecedente, double PasAnimation,
                          const std::string& Texte7) {
    TextesLune t;
    const double beta = lune.LatitudeLune;
    t.SigneZodiaque = SigneZodiaque(lune.AlphaLune);
    t.PerigeeApogee = PerigeeApogee(lune.ParallaxeLuneSec);

    // Near a node (within half a degree of the ecliptic) eclipses are possible.
    t.NoeudVisible = false;
    if (std::fabs(beta) < 0.5) {
        t.NoeudVisible = true;
        t.Noeud = "Noeud Lunaire " + Formate(beta, "0.000 °");
        // The node is crossed before the next animation frame.
        if (std::fabs(beta) <= std::fabs(lune.VitesseLatLune * PasAnimation))
            t.DateNoeud = "Noeud Lunaire " + Texte7;
        t.IndicNoeud = lune.VitesseLatLuneJour >= 0 ? " !!! NOEUD +" : " !!! NOEUD - ";
    }

    // Plant while the Moon goes down in declination, sow while it climbs.
    t.PlantationSemis = lune.VitesseDeclLune < 0 ? "PLANTATION" : "SEMIS";

    t.LigneLune = Formate(lune.PhaseLune, "00.00") + " %  " +
                  Formate(lune.DistanceLuneKm, "###,###") + " kms " + t.PerigeeApogee + "  " +
                  t.IndicNoeud + Formate(beta, ".00°") + "  " + t.PlantationSemis + "  " +
                  t.SigneZodiaque;

    t.SensPhase = lune.PhaseLune >= PhaseLunePrecedente ? "->" : "<-";
    t.LignePhase = LignePhase(lune.PhaseLune, PhaseLunePrecedente, Texte7);
    return t;
}

} // namespace kalven
