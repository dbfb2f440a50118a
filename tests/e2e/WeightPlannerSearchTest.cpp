// The weight planner's search against a plain pass over every placement: the same plan,
// down to which of two equal choices wins, since the bot's play follows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <vector>

#include "app/autoplay/WeightPlanner.h"

namespace {

using app::autoplay::WeightPlan;
using app::autoplay::WeightPlanner;
using Place = WeightPlan::Place;
using Aim = WeightPlanner::Aim;

// Every placement scored on its own, the first best one kept.
WeightPlan Reference(const std::vector<int>& w, int order, int accuracy, Aim aim) {
    // Weights past the limit keep the Tray place set below. The limit also keeps the count of
    // combinations, 3 to the power n, within an int.
    const int n = std::min<int>(static_cast<int>(w.size()), WeightPlanner::kMaxWeights);
    WeightPlan best;
    best.places.assign(w.size(), Place::Tray);
    std::array<int, 4> bestScore{};
    int combos = 1;
    for (int i = 0; i < n; ++i) combos *= 3;
    // Each code is one placement written in base 3, with the first weight as the lowest digit.
    // With two weights, code 5 is 2 + 1 * 3, so the first gets place 2 and the second place 1.
    // This needs the three Place values to be numbered 0 to 2.
    for (int code = 0; code < combos; ++code) {
        std::vector<Place> places(w.size(), Place::Tray);
        int c = code, shown = 0, beside = 0, used = 0;
        for (int i = 0; i < n; ++i, c /= 3) {
            places[i] = static_cast<Place>(c % 3);
            // A weight on the other pan adds to the shown mass and one beside the goods takes from
            // it: 200 against 50 shows 150.
            if (places[i] == Place::Other) shown += w[i];
            if (places[i] == Place::GoodsPan) shown -= w[i], ++beside;
            used += places[i] != Place::Tray;
        }
        const int diff = shown - order;
        std::array<int, 4> s{};
        bool ok = true;
        if (aim == Aim::Balance) {
            // Bands rank an exact match first, then a little over, then a little under, then the
            // rest. With accuracy 100, a difference of +60 beats -10 although it is further off,
            // and +100 is already outside.
            const int band = diff == 0 ? 0 : diff > 0 && diff < accuracy ? 1 : diff < 0 && -diff < accuracy ? 2 : 3;
            s = {band, std::abs(diff), beside, used};
        } else if (aim == Aim::Short) {
            // Accepts only placements that show more than the order by over the accuracy, and the
            // smallest such excess wins. The other aim below mirrors this.
            ok = diff > accuracy;
            s = {0, diff, beside, used};
        } else {
            ok = diff < -accuracy;
            s = {0, -diff, beside, used};
        }
        // Scores compare left to right, so fewer weights beside the goods, then fewer weights
        // used, settle equal differences. The strict "<" keeps the lowest code on a full tie, the
        // choice the planner must repeat. If nothing qualifies, found stays as it was and all
        // weights stay on the tray.
        if (ok && (!best.found || s < bestScore)) {
            best = {places, shown, diff == 0, std::abs(diff) < accuracy, true};
            bestScore = s;
        }
    }
    return best;
}

TEST(WeightPlannerSearchTest, ChoosesWhatAFullPassChooses) {
    std::mt19937 rng(7);
    // Shop-like masses with repeats, so equal scores come up and the first must win.
    const int kMasses[] = {50, 100, 100, 200, 250, 500, 500, 1000};
    int plans = 0, ties = 0;
    for (int n = 0; n <= 8; ++n) {
        for (int round = 0; round < 40; ++round) {
            std::vector<int> w;
            // Taking the raw generator output with a fixed seed gives the same sets on every
            // platform, which the standard's distributions do not promise.
            for (int i = 0; i < n; ++i) w.push_back(kMasses[rng() % std::size(kMasses)]);
            const int order = 50 * static_cast<int>(rng() % 40);
            // With accuracy 1, only an exact match counts as within tolerance.
            const int accuracy = std::array{1, 50, 100, 150}[rng() % 4];
            ties += std::adjacent_find(w.begin(), w.end()) != w.end();
            for (Aim aim : {Aim::Balance, Aim::Short, Aim::Over}) {
                SCOPED_TRACE(::testing::Message() << "n " << n << " round " << round << " order " << order
                                                  << " accuracy " << accuracy << " aim " << static_cast<int>(aim));
                const WeightPlan got = WeightPlanner::Plan(w, order, accuracy, aim);
                const WeightPlan want = Reference(w, order, accuracy, aim);
                // Stops at the first disagreement on whether a plan exists, since the other fields
                // would then say little.
                ASSERT_EQ(got.found, want.found);
                EXPECT_EQ(got.places, want.places);
                EXPECT_EQ(got.shownGrams, want.shownGrams);
                EXPECT_EQ(got.exact, want.exact);
                EXPECT_EQ(got.withinAccuracy, want.withinAccuracy);
                plans += got.found;
            }
        }
    }
    // Balance always finds a plan, giving 9 * 40 = 360, so passing 500 shows that the other two
    // aims found plenty as well.
    EXPECT_GT(plans, 500);
    EXPECT_GT(ties, 100);  // the sets did repeat masses
}

TEST(WeightPlannerSearchTest, WeightsPastTheLimitStayOnTheTray) {
    const std::vector<int> w = {50, 100, 100, 200, 250, 500, 500, 1000, 50, 100, 200, 250, 1000, 500};
    // 150 can be met exactly with 50 and 100. 4800 is the sum of all fourteen masses while the
    // first twelve reach only 3300, so a planner that used the last two would show it here.
    for (int order : {150, 4800}) {
        SCOPED_TRACE(order);
        const WeightPlan got = WeightPlanner::Plan(w, order, 100);
        const WeightPlan want = Reference(w, order, 100, Aim::Balance);
        EXPECT_EQ(got.places, want.places);
        EXPECT_EQ(got.shownGrams, want.shownGrams);
        ASSERT_EQ(got.places.size(), w.size());
        EXPECT_EQ(got.places[12], Place::Tray);
        EXPECT_EQ(got.places[13], Place::Tray);
    }
}

}  // namespace
