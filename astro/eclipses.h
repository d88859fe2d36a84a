// Eclipses from the precise engine's Sun and Moon: the Moon's shadow on the Earth at an instant
// (its axis and cones on the fundamental plane, the fraction of the Sun hidden at a point), the
// Earth's shadow on the Moon, and the search of every solar and lunar eclipse between two
// instants over the new and full moons near the Moon's nodes.
//
// Conventions of the NASA canons (F. Espenak and J. Meeus, Five Millennium Canon of Solar
// Eclipses, NASA/TP-2006-214141, and Five Millennium Canon of Lunar Eclipses, NASA/TP-2009-
// 214172): lengths in equatorial Earth radii (6378.137 km, flattening 1/298.257), the Moon's
// radius 0.2724880 of it for the penumbra and 0.2722810 for the umbra, the Sun's semi-diameter
// 959.63" at one astronomical unit; greatest eclipse the instant when the shadow's axis passes
// closest to the Earth's centre (solar) or the Moon's centre closest to the axis of the Earth's
// shadow (lunar), the Earth's shadow enlarged by 1/85 of its radius.
#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace kalven {

// The Moon's shadow at an instant. The fundamental plane passes through the Earth's centre
// perpendicular to the shadow's axis; Ex points east along the equator's trace on it, Ey north,
// Axe towards the Sun; the three are unit vectors of the Earth-fixed frame (x towards the
// Greenwich meridian, y towards 90° east, z towards the north pole).
struct OmbreLune {
    double Instant = 0; // Julian day, UT
    double X = 0, Y = 0; // the axis on the plane, Earth radii
    double L1 = 0, L2 = 0; // radii of the penumbra and of the umbra on the plane (L2 < 0: umbra,
                           // L2 > 0: antumbra)
    double TanF1 = 0, TanF2 = 0; // the cones' half-angles
    double Ex[3]{}, Ey[3]{}, Axe[3]{};
    bool Valide = false;
};

OmbreLune OmbreALInstant(double jourJulienUT);

// A point of the Earth's surface, geodetic latitude and west longitude (degrees), in the frame
// of the fundamental plane (ξ, η, ζ), ζ positive where the Sun is above the horizon.
struct PointPlan {
    double Xi = 0, Eta = 0, Zeta = 0;
};
PointPlan VersPlan(const OmbreLune& ombre, double latitude, double lonOuest);

// The fraction of the area of the Sun's disc (radius rSoleil) covered by the Moon's (radius
// rLune) whose centre lies `separation` from it, any consistent unit: 0 to 1.
double FractionDisques(double rSoleil, double rLune, double separation);

// The fraction of the Sun's disc hidden by the Moon seen from a point: 1 in the umbra, the
// ratio of the areas in an antumbra, 0 outside the penumbra or where the Sun is below the
// horizon (or for an invalid shadow).
double FractionCachee(const OmbreLune& ombre, const PointPlan& point);
double FractionCachee(const OmbreLune& ombre, double latitude, double lonOuest);

// Whether the penumbra touches the Earth at that instant.
bool PenombreSurTerre(const OmbreLune& ombre);

// Where the shadow's axis meets the Earth (geodetic latitude, west longitude), if it does.
struct PointTerre {
    double Latitude = 0, LonOuest = 0;
};
std::optional<PointTerre> PiedAxe(const OmbreLune& ombre);

enum class GenreSolaire { Totale, Annulaire, Hybride, Partielle };
enum class GenreLunaire { Totale, Partielle, Penombrale };
// The kind in French as the lists write it: "totale", "annulaire", "hybride", "partielle",
// "pénombrale".
const char* NomGenre(GenreSolaire g);
const char* NomGenre(GenreLunaire g);

struct EclipseSolaire {
    double Maximum = 0; // greatest eclipse, Julian day UT
    GenreSolaire Genre = GenreSolaire::Partielle;
    PointTerre Lieu;    // where greatest eclipse is seen
    double Magnitude = 0, Gamma = 0;
    bool Centrale = false;   // the axis meets the Earth
    double DureeCentrale = 0; // seconds of totality or annularity at Lieu (0 when none)
    double DebutCentral = 0, FinCentral = 0; // the axis's first and last contact with the Earth
};

struct EclipseLunaire {
    double Maximum = 0;
    GenreLunaire Genre = GenreLunaire::Penombrale;
    double MagnitudeOmbre = 0, MagnitudePenombre = 0, Gamma = 0;
    double DureePenombre = 0, DureePartielle = 0, DureeTotale = 0; // seconds of each phase
    PointTerre SousLune; // the point that has the Moon at the zenith at greatest eclipse
};

// The eclipses whose greatest eclipse lies in [du, au) (Julian days UT), in order.
std::vector<EclipseSolaire> EclipsesSolaires(double du, double au);
std::vector<EclipseLunaire> EclipsesLunaires(double du, double au);

// The first solar or lunar eclipse whose greatest eclipse comes after the instant.
std::optional<EclipseSolaire> ProchaineEclipseSolaire(double apres);
std::optional<EclipseLunaire> ProchaineEclipseLunaire(double apres);

// The solar eclipse whose penumbra is on the Earth at the instant, if any.
std::optional<EclipseSolaire> EclipseSolaireEnCours(double jourJulienUT);

// The shadow at instants within six hours of a given one, from seven evaluations of the
// engine interpolated as the search does (outside, from the engine itself): for the frames of
// an animation through one eclipse.
class InterpolationEclipse;
class SuiteOmbres {
  public:
    explicit SuiteOmbres(double centre);
    ~SuiteOmbres();
    SuiteOmbres(SuiteOmbres&&) noexcept;
    SuiteOmbres& operator=(SuiteOmbres&&) noexcept;

    bool Couvre(double jourJulienUT) const;
    OmbreLune A(double jourJulienUT) const;

  private:
    std::unique_ptr<InterpolationEclipse> interpolation_;
};

// The track of the shadow's axis on the Earth from its first to its last contact, sampled
// every `pasMinutes` minutes (empty for an eclipse that is not central).
std::vector<PointTerre> LigneCentrale(const EclipseSolaire& eclipse, double pasMinutes = 2);

// The Earth's shadow on the Moon at an instant: the umbral and penumbral magnitudes (the
// fraction of the Moon's diameter within each shadow; negative outside it).
struct OmbreTerre {
    double MagnitudeOmbre = -1, MagnitudePenombre = -1;
};
OmbreTerre OmbreTerreALInstant(double jourJulienUT);

} // namespace kalven
