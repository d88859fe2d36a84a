// The orthographic view of the globe: the tilt of the view, the projection of a geographic
// position into globe units (a disc of radius 90 centred on (0, 0), x right, y down), the
// mapping of globe units onto the drawing surface and the angular distance from the centre.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kalven {

// The globe's radius in globe units.
inline constexpr double RayonGlobe = 90;

// A point in globe units (ProjX, ProjY).
struct PointGlobe {
    double X = 0, Y = 0;
    friend bool operator==(const PointGlobe&, const PointGlobe&) = default;
};

// A point in the surface's own units.
struct PointSurface {
    double X = 0, Y = 0;
    friend bool operator==(const PointSurface&, const PointSurface&) = default;
};

// A geographic position: latitude (degrees, north positive) and west longitude (degrees).
struct PositionGeographique {
    double Latitude = 0, LonOuest = 0;
};

// A point of the unit sphere in the frame of the view: X to the right, Y up (so ProjX = 90 X and
// ProjY = -90 Y), Z towards the viewer (positive on the near hemisphere).
struct DirectionVue {
    double X = 0, Y = 0, Z = 0;
};

// Inverse sine and cosine, in degrees, the way the graticule takes them: exactly 90 / -90 and
// 0 / 180 at +-1, and for an argument beyond +-1 (a rounding excess, or no number at all) the
// previous result of the same function in the pass stays in use (0 before any).
class ArcsGraticule {
  public:
    double ArcSinus(double x);
    double ArcCosinus(double x);

  private:
    double dernierSinus_ = 0;
    double dernierCosinus_ = 0;
};

// Built once per pass from the centre of the view and the zoom; holds no drawing state.
class Projection {
  public:
    // Phi: latitude of the centre (may pass beyond +-90 when the view turns over a pole);
    // Lambda: its west longitude; Grs: zoom; CentreX, CentreY: the globe centre on the surface.
    Projection(double Phi, double Lambda, double Grs, double CentreX, double CentreY);

    // Tilt of the view, -Phi, except where the formulas would divide by zero: Phi 90 gives
    // -89.9, Phi -90 gives 89.9, Phi 0 gives 0.5 (so a centre on the equator is drawn as if it
    // were half a degree south).
    static double Inclinaison(double Phi);

    // Whether the latitude of a whole number of degrees is moved 0.1 degree north before
    // projecting (the coastlines and the zodiac band, whose data sit on whole degrees).
    enum class Ajustement { Aucun, DegreEntier };

    // Projects latitude phi (degrees) at rotation angle L (degrees; see the two Rotation
    // helpers). The far hemisphere folds onto the near one; visibility is a separate test.
    // Empty when the arithmetic fails at this point (arc-sine or arc-cosine argument beyond
    // +-1, a division by zero): the pass then skips the point with the pen lifted.
    std::optional<PointGlobe> Projeter(double phi, double L,
                                       Ajustement ajustement = Ajustement::Aucun) const;
    // The same with the graticule's inverse functions, which never fail on rounding.
    std::optional<PointGlobe> Projeter(double phi, double L, ArcsGraticule& arcs) const;

    // Rotation angle of a geographic position of west longitude lonOuest (degrees).
    double RotationGeographique(double lonOuest) const { return Lambda_ - lonOuest - 90; }
    // Rotation angle of a sky body from its hour angle (Lambda minus its Greenwich hour angle).
    static double RotationHoraire(double AngleHoraire) { return AngleHoraire - 90; }

    PointSurface VersSurface(PointGlobe p) const {
        return {p.X * Grs_ + CentreX_, p.Y * Grs_ + CentreY_};
    }
    // The globe point drawn at a surface position (the inverse of VersSurface).
    PointGlobe DepuisSurface(PointSurface p) const {
        return {(p.X - CentreX_) / Grs_, (p.Y - CentreY_) / Grs_};
    }

    // The projection in the frame of the view, depth included: the orthographic view centred on
    // latitude -T and on the centre's meridian, as Projeter draws it (apart from Projeter's
    // clamp of its arc-cosine argument, which moves a point by less than a hundredth of a unit).
    DirectionVue VersVue(double latitude, double lonOuest) const;
    // The inverse: the point of the near hemisphere drawn at globe point p, empty outside the
    // disc of radius 90 (or for a point that is not a number).
    std::optional<DirectionVue> VueDepuisGlobe(PointGlobe p) const;
    // The geographic position of a point of the view frame, and of the near-side point drawn at
    // globe point p (west longitude in [-180, 180)).
    PositionGeographique Geographique(DirectionVue v) const;
    std::optional<PositionGeographique> Inverser(PointGlobe p) const;

    // Angular distance (degrees) of a geographic position from the centre of the view, with
    // the centre's true latitude Phi (not the nudged tilt).
    double DistZenithale(double latitude, double lonOuest) const;

    double Phi() const { return Phi_; }
    double Lambda() const { return Lambda_; }
    double Grs() const { return Grs_; }
    double CentreX() const { return CentreX_; }
    double CentreY() const { return CentreY_; }
    double T() const { return T_; }

  private:
    template <class Arcs>
    std::optional<PointGlobe> projeterAvec(double phi, double L, Arcs& arcs) const;

    double Phi_, Lambda_, Grs_, CentreX_, CentreY_;
    double T_, sinT_, cosT_;
};

// The projection's parameters, bit for bit: two views with the same key project every point
// to the same coordinates.
struct CleVue {
    std::array<std::uint64_t, 5> Bits{};
    explicit CleVue(const Projection& projection);
    friend bool operator==(const CleVue&, const CleVue&) = default;
};

// The points a frame projects in turn (its places), kept for the next frame of the same view:
// the n-th point asked for is read back when the view and the point are the same bit for bit,
// else projected and kept in its place.
class MemoProjections {
  public:
    // Points kept at most; beyond, they are projected every time.
    static constexpr std::size_t Capacite = 100'000;

    // The next frame asks for its points from the first again.
    void NouveauCadre() { rang_ = 0; }
    std::optional<PointGlobe> Projeter(const Projection& projection, double phi, double L);

  private:
    struct Entree {
        std::uint64_t Phi, L;
        std::optional<PointGlobe> Point;
    };
    std::optional<CleVue> vue_;
    std::vector<Entree> entrees_;
    std::size_t rang_ = 0;
};

// The latitude as the coastline and zodiac passes project it: a whole degree moved 0.1 north.
double LatitudeAjustee(double latitude);

} // namespace kalven
