/*
 * Counts a weighing in the save store and then logs it with the day and outcome, through static
 * calls that keep no state of their own.
 */
#include "game/services/EventSender.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Analytics.h"
#include "game/progress/SaveStore.h"

int EventSender::AmountOfWeights() { return SaveStore::GetInt("WGAmountOfW"); }
void EventSender::AmountOfWeights(int value) { SaveStore::SetInt("WGAmountOfW", value); }

void EventSender::SendWeighingEvent(WeightResult result) {
    engine::Engine* e = engine::Engine::Current();
    engine::Analytics* analytics = e ? e->analytics() : nullptr;
    if (!analytics) return;
    // Counting comes before the event, which reads the counter back: with 4 stored, this weighing
    // goes out as number 5.
    AmountOfWeights(SaveStore::Add(AmountOfWeights(), 1));
    analytics->LogEvent("weighing", {{"level", SaveStore::GetInt("Days")},
                                     {"weight_number", AmountOfWeights()},
                                     {"result", std::string(result == WeightResult::win ? "win" : "lose")}});
}
