/*
 * Searches every placement of up to kMaxWeights weights over three places, at most 3^12 = 531441,
 * and keeps the one with the lowest score. Scores compare left to right, so a later entry matters
 * only when the earlier ones tie.
 */
#include "app/autoplay/WeightPlanner.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>

namespace app::autoplay {
namespace {

// Lower is better; compared as a tuple.
using Score = std::array<int, 4>;

}  // namespace

WeightPlan WeightPlanner::Plan(const std::vector<int>& weightGrams, int orderGrams, int accuracyGrams, Aim aim) {
    const int n = std::min<int>(static_cast<int>(weightGrams.size()), kMaxWeights);
    WeightPlan best;
    // Sized for all weights, so those beyond the first kMaxWeights stay on the tray.
    best.places.assign(weightGrams.size(), WeightPlan::Place::Tray);
    Score bestScore{};
    std::vector<WeightPlan::Place> places(weightGrams.size(), WeightPlan::Place::Tray);

    // Placements in the order of a base-3 count, weight 0 the lowest digit; the sums change
    // with the digits that roll over, so each placement costs a digit or two, not a pass.
    std::array<int, kMaxWeights> digit{};
    int shown = 0, beside = 0, used = 0;
    // Takes back the old digit's effect before adding the new one's. The cast relies on the enum
    // order Tray, Other, GoodsPan matching digits 0, 1, 2.
    auto put = [&](int i, int d) {
        const int g = weightGrams[i];
        if (digit[i] == 1) shown -= g;
        if (digit[i] == 2) shown += g, --beside;
        if (d == 1) shown += g;
        if (d == 2) shown -= g, ++beside;
        used += (d != 0) - (digit[i] != 0);
        digit[i] = d;
        places[i] = static_cast<WeightPlan::Place>(d);
    };
    for (bool more = true; more;) {
        const int diff = shown - orderGrams;
        Score s{};
        bool ok = true;
        switch (aim) {
            case Aim::Balance:
                // For an order of 100 with accuracy 5, a reading of 103 beats 98 although 98 is
                // closer, because the first entry ranks readings above the order ahead of those
                // below.
                if (diff == 0) s = {0, 0, beside, used};
                else if (diff > 0 && diff < accuracyGrams) s = {1, diff, beside, used};
                else if (diff < 0 && -diff < accuracyGrams) s = {2, -diff, beside, used};
                else s = {3, std::abs(diff), beside, used};
                break;
            case Aim::Short:
                ok = diff > accuracyGrams;
                s = {0, diff, beside, used};
                break;
            case Aim::Over:
                ok = diff < -accuracyGrams;
                s = {0, -diff, beside, used};
                break;
        }
        // Strict comparison keeps the earliest placement on a full tie. Balance accepts any
        // reading, so its plan is always found and withinAccuracy tells whether it fits.
        if (ok && (!best.found || s < bestScore)) {
            best.found = true;
            bestScore = s;
            best.places = places;
            best.shownGrams = shown;
            best.exact = diff == 0;
            best.withinAccuracy = std::abs(diff) < accuracyGrams;
        }
        // Carries like a counter: digits 2,2,0 become 0,0,1. When all are 2 there is nowhere to
        // carry and the search ends; with no weights that happens after the one empty placement.
        int i = 0;
        while (i < n && digit[i] == 2) put(i++, 0);
        if (i < n) put(i, digit[i] + 1);
        else more = false;
    }
    return best;
}

}  // namespace app::autoplay
