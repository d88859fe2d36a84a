// The pen rule of every line of the globe view (coastlines, graticule, zodiac band, chains of
// places): a line is a sequence of points; a point that cannot be projected lifts the pen; a
// visible point is joined to the point before it, even when that one was hidden; a hidden point
// is only where the next segment starts from. The line is thus cut into visible runs.
#pragma once

#include <optional>

namespace kalven {

// `Point`: whatever the caller draws from (a surface position, a globe position).
template <class Point> class Plume {
  public:
    // Lifts the pen: the next point starts the line afresh.
    void Lever() {
        precedent_.reset();
        enTrait_ = false;
    }

    // The next point of the line, projected. Returns the point the segment into it is drawn
    // from, or nothing when no segment is drawn.
    std::optional<Point> Vers(const Point& point, bool visible) {
        std::optional<Point> depart;
        if (visible && precedent_) {
            depart = precedent_;
            if (!enTrait_) ++troncons_;
            ++segments_;
            enTrait_ = true;
        } else {
            enTrait_ = false;
        }
        precedent_ = point;
        return depart;
    }

    // The point the next segment would start from, if the pen is down.
    const std::optional<Point>& Precedent() const { return precedent_; }

    // Visible runs (sequences of joined segments) and segments drawn since the pen was made.
    int Troncons() const { return troncons_; }
    int Segments() const { return segments_; }

  private:
    std::optional<Point> precedent_;
    bool enTrait_ = false;
    int troncons_ = 0, segments_ = 0;
};

} // namespace kalven
