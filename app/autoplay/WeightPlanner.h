#pragma once
#include <vector>

namespace app::autoplay {

// Where each counter-weight goes for one order: on the pan opposite the goods, on the goods' own
// pan, or left on the tray. Masses in whole grams.
struct WeightPlan {
    enum class Place { Tray, Other, GoodsPan };
    std::vector<Place> places;  // one per weight, in the order given
    int shownGrams = 0;         // what the scales read: weights opposite less weights beside the goods
    bool exact = false;
    bool withinAccuracy = false;
    bool found = false;         // false: no placement serves the aim (the plan leaves everything on the tray)
};

// Chooses counter-weights for an order by trying every placement of the set (three places each).
class WeightPlanner {
public:
    enum class Aim {
        Balance,  // exact when the set allows it, else the closest reading within the accuracy, not below the order first
        Short,    // a reading above the order by more than the accuracy: the customer gets too little
        Over,     // a reading below the order by more than the accuracy: the customer gets too much
    };

    // Sets larger than this many weights use the first kMaxWeights only.
    static constexpr int kMaxWeights = 12;

    // accuracyGrams: the largest difference the scales still accept; a reading exactly on that
    // edge counts as outside (float sums may land on either side of it).
    static WeightPlan Plan(const std::vector<int>& weightGrams, int orderGrams, int accuracyGrams, Aim aim = Aim::Balance);
};

}  // namespace app::autoplay
