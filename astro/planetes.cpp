#include "astro/planetes.h"

#include "astro/angles.h"

#include <cmath>

namespace kalven {

VecteurSoleil SoleilPourPlanetes(double LongSoleil, double RayonSoleil, double MouvHoraireSoleil) {
    const double longitude = LongSoleil + MouvHoraireSoleil;
    return {RayonSoleil * Cos(longitude), RayonSoleil * Sin(longitude)};
}

double JoursPlanetes(double JoursEpoque) {
    return JoursEpoque + 1.0 / 24;
}

PositionPlanete CalculPlanete(const ElementsPlanete& p, double d, const VecteurSoleil& soleil,
                              double Obliquite) {
    PositionPlanete r;
    r.L = Normalise360(p.L0 + p.n * d);
    r.Perihelie = Normalise360(p.Perihelie0 + p.PerihelieJour * d);
    r.Noeud = Normalise360(p.Noeud0 + p.NoeudJour * d);
    r.M = Normalise360(r.L - r.Perihelie);
    r.Nu = Normalise360(r.M + p.c1 * Sin(r.M) + p.c2 * Sin(2 * r.M) + p.c3 * Sin(3 * r.M) +
                        p.c4 * Sin(4 * r.M));

    // Heliocentric position on the inclined orbit.
    r.u = r.Nu + r.Perihelie - r.Noeud;
    r.b = ArcSinus(Sin(p.i) * Sin(r.u)) / Rad;
    double q = ArcCosinus(Cos(r.u) / Cos(r.b)) / Rad;
    if (r.b < 0) q = 360 - q;
    r.l = Normalise360(q + r.Noeud);
    r.r = p.a * (1 - p.e * p.e) / (1 + p.e * Cos(r.Nu));

    // Seen from the Earth.
    const double cosb = Cos(r.b);
    r.X = soleil.x + r.r * cosb * Cos(r.l);
    r.Y = soleil.y + r.r * cosb * Sin(r.l);
    r.Z = r.r * Sin(r.b);
    r.Distance = std::sqrt(r.X * r.X + r.Y * r.Y + r.Z * r.Z);
    r.LatitudeGeo = ArcSinus(r.Z / r.Distance) / Rad;
    r.LongitudeGeo = AngleDirection(r.Y, r.X);

    const CoordEquatoriales eq = EcliptiqueVersEquateur(r.LongitudeGeo, r.LatitudeGeo, Obliquite);
    r.Alpha = eq.Alpha;
    r.Delta = eq.Delta;
    return r;
}

} // namespace kalven
