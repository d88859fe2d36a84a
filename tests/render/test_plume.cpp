// The pen rule shared by every line of the globe view, counted in visible runs and segments.
#include "render/plume.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kalven {
namespace {

// A line written as one letter per point: 'v' visible, 'c' hidden, 'x' cannot be projected.
struct CasPlume {
    std::string ligne;
    int troncons, segments;
};

class PlumeLigne : public ::testing::TestWithParam<CasPlume> {};

TEST_P(PlumeLigne, CoupeEnTronconsVisibles) {
    const CasPlume& cas = GetParam();
    Plume<int> plume;
    std::vector<std::pair<int, int>> traits;
    for (int i = 0; i < static_cast<int>(cas.ligne.size()); ++i) {
        const char c = cas.ligne[i];
        if (c == 'x') {
            plume.Lever();
            continue;
        }
        if (const std::optional<int> depart = plume.Vers(i, c == 'v'))
            traits.push_back({*depart, i});
    }
    EXPECT_EQ(plume.Troncons(), cas.troncons) << cas.ligne;
    EXPECT_EQ(plume.Segments(), cas.segments) << cas.ligne;
    ASSERT_EQ(static_cast<int>(traits.size()), cas.segments) << cas.ligne;
    // Every segment ends at a visible point and starts at the point just before it.
    for (const auto& [depart, fin] : traits) {
        EXPECT_EQ(cas.ligne[fin], 'v') << cas.ligne << " " << fin;
        EXPECT_EQ(depart, fin - 1) << cas.ligne;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, PlumeLigne,
    ::testing::Values(CasPlume{"", 0, 0}, CasPlume{"v", 0, 0}, CasPlume{"vvvv", 1, 3},
                      // A hidden point ends a run, but the next visible point is joined to it.
                      CasPlume{"vvcvv", 2, 3}, CasPlume{"cv", 1, 1}, CasPlume{"cccc", 0, 0},
                      // A point that cannot be projected lifts the pen: nothing joins across it.
                      CasPlume{"vvxvv", 2, 2}, CasPlume{"vxv", 0, 0}, CasPlume{"xvvx", 1, 1},
                      CasPlume{"vcvcvc", 2, 2}, CasPlume{"vvvcccvvxv", 2, 4}));

TEST(Plume, LeverOublieLePointPrecedent) {
    Plume<int> plume;
    EXPECT_FALSE(plume.Precedent());
    plume.Vers(1, true);
    plume.Vers(2, false);
    ASSERT_TRUE(plume.Precedent());
    EXPECT_EQ(*plume.Precedent(), 2);
    plume.Lever();
    EXPECT_FALSE(plume.Precedent());
    EXPECT_FALSE(plume.Vers(3, true));
    EXPECT_EQ(plume.Vers(4, true), 3);
    EXPECT_EQ(plume.Troncons(), 1);
}

} // namespace
} // namespace kalven
