#include "astro/soleil.h"

#include "astro/angles.h"

#include <cmath>

namespace kalven {

namespace {

// One term of the nutation in longitude: (Constante + Seculaire T) sin(argument), arc seconds,
// the argument being a combination of the Sun's L and M, the Moon's L' and M' and the node.
struct TermeNutation {
    double Constante, Seculaire;
    int L, M, Lp, Mp, Omega;
};

constexpr TermeNutation TermesNutation[] = {
    // coefficient         L  M  L' M' Omega
    {-17.2327, -0.01737, 0, 0, 0, 0, 1}, {-1.2729, -0.00013, 2, 0, 0, 0, 0},
    {+0.2088, 0, 0, 0, 0, 0, 2},         {-0.2037, 0, 0, 0, 2, 0, 0},
    {+0.1261, -0.00031, 0, 1, 0, 0, 0},  {+0.0675, 0, 0, 0, 0, 1, 0},
    {-0.0497, +0.00012, 2, 1, 0, 0, 0},  {-0.0342, 0, 0, 0, 2, 0, -1},
    {-0.0261, 0, 0, 0, 2, 1, 0},         {+0.0214, 0, 2, -1, 0, 0, 0},
    {-0.0149, 0, 2, 0, -2, 1, 0},        {+0.0124, 0, 2, 0, 0, 0, -1},
    {+0.0114, 0, 0, 0, 2, -1, 0},
};

} // namespace

double NutationLongitude(double T, double L, double M, double Omega) {
    // The Moon's own mean longitude and anomaly, to the precision the nutation needs.
    const double Lp = Normalise360(270.4342 + 481267.8831 * T - 0.001133 * T * T);
    const double Mp = Normalise360(296.1046 + 477198.8491 * T + 0.009192 * T * T);
    double somme = 0;
    for (const TermeNutation& t : TermesNutation) {
        const double argument = t.L * L + t.M * M + t.Lp * Lp + t.Mp * Mp + t.Omega * Omega;
        somme += (t.Constante + t.Seculaire * T) * Sin(argument);
    }
    return somme;
}

PositionSoleil CalculSoleil(double T) {
    const double T2 = T * T, T3 = T2 * T;
    PositionSoleil s;
    const double L = Normalise360(279.69668 + 36000.76892 * T + 0.0003025 * T2);
    const double M = Normalise360(358.475833 + 35999.04975 * T - 0.00015 * T2 - 0.0000033 * T3);
    const double e = 0.01675104 - 0.0000418 * T - 0.000000126 * T2;
    // Equation of the centre.
    const double C = (1.91946 - 0.004789 * T - 0.000014 * T2) * Sin(M) +
                     (0.020094 - 0.0001 * T) * Sin(2 * M) + 0.000293 * Sin(3 * M);
    const double Omega = Normalise360(259.1833 - 1934.142 * T + 0.002078 * T2);
    s.LongMoyenneSoleil = L;
    s.AnomalieSoleil = M;
    s.Excentricite = e;
    s.NoeudMoyen = Omega;

    // Perturbations by Venus (A, B), Mars (C'), the Moon (D), Jupiter (E) and the long-period
    // inequality (H).
    const double A = Normalise360(153.23 + 22518.7541 * T);
    const double B = Normalise360(216.57 + 45037.5082 * T);
    const double Cp = Normalise360(312.69 + 32964.3577 * T);
    const double D = Normalise360(350.74 + 445267.1142 * T - 0.00144 * T2);
    const double E = Normalise360(231.19 + 20.2 * T);
    const double H = Normalise360(353.4 + 65928.7155 * T);
    const double longVraie = L + C + 0.00134 * Cos(A) + 0.00154 * Cos(B) + 0.002 * Cos(Cp) +
                             0.00179 * Sin(D) + 0.00178 * Sin(E);

    const double obliquiteMoyenne = 23.452294 - 0.0130125 * T - 0.00000164 * T2 + 0.000000503 * T3;
    s.Obliquite = obliquiteMoyenne + 0.00256 * Cos(Omega);
    s.Nutation = NutationLongitude(T, L, M, Omega);

    // Radius vector from the true anomaly, with the same perturbations.
    const double nu = M + C;
    s.RayonSoleil = 1.0000002 * (1 - e * e) / (1 + e * Cos(nu)) + 0.00000543 * Sin(A) +
                    0.00001575 * Sin(B) + 0.00001627 * Sin(Cp) + 0.00003076 * Cos(D) +
                    0.00000927 * Sin(H);

    // Apparent longitude: aberration and nutation; the latitude is taken as 0.
    s.LongSoleil = longVraie - 0.00569 - 0.00479 * Sin(Omega);
    const CoordEquatoriales eq = EcliptiqueVersEquateur(s.LongSoleil, 0, s.Obliquite);
    s.AlphaSoleil = eq.Alpha;
    s.DeltaSoleil = eq.Delta;

    s.MouvHoraireSoleil = (0.985611 + 0.032977 * Cos(M)) / 24;
    return s;
}

double ParallaxeSoleil(double R) {
    return ArcSinus(0.00004252 / R) / Rad;
}

} // namespace kalven
