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
    best.places.assign(weightGrams.size(), WeightPlan::Place::Tray);
    Score bestScore{};
    std::vector<WeightPlan::Place> places(weightGrams.size(), WeightPlan::Place::Tray);

    int combos = 1;
    for (int i = 0; i < n; ++i) combos *= 3;
    for (int code = 0; code < combos; ++code) {
        int c = code, shown = 0, beside = 0, used = 0;
        for (int i = 0; i < n; ++i, c /= 3) {
            places[i] = static_cast<WeightPlan::Place>(c % 3);
            if (places[i] == WeightPlan::Place::Other) shown += weightGrams[i];
            if (places[i] == WeightPlan::Place::GoodsPan) shown -= weightGrams[i], ++beside;
            used += places[i] != WeightPlan::Place::Tray;
        }
        const int diff = shown - orderGrams;
        Score s{};
        bool ok = true;
        switch (aim) {
            case Aim::Balance:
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
        if (!ok) continue;
        if (!best.found || s < bestScore) {
            best.found = true;
            bestScore = s;
            best.places = places;
            best.shownGrams = shown;
            best.exact = diff == 0;
            best.withinAccuracy = std::abs(diff) < accuracyGrams;
        }
    }
    return best;
}

}  // namespace app::autoplay
