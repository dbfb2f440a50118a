#pragma once
#include "game/services/WeightResult.h"

// Reports each confirmed weighing to the analytics service, with a counter of all weighings
// since the game was installed.
class EventSender {
public:
    // The store int "WGAmountOfW": weighings reported so far.
    static int AmountOfWeights();
    static void AmountOfWeights(int value);

    // Reports "weighing" with the day, the new count and the result. Without an analytics
    // service nothing happens and the counter stays.
    static void SendWeighingEvent(WeightResult result);
};
