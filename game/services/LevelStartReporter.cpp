/*
 * Updates two saved counters on waking and then logs the start of the day. The static accessors
 * read the store anew at each call, so the counts outlive the component, and they rise even when
 * there is no analytics service.
 */
#include "game/services/LevelStartReporter.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/platform/Analytics.h"
#include "game/progress/SaveStore.h"

namespace {
// Day 3 gives the key "3DayTry", so a change of "Days" moves DayTry to another counter.
std::string DayTryKey() { return std::to_string(SaveStore::GetInt("Days")) + "DayTry"; }
}  // namespace

int LevelStartReporter::Days() { return SaveStore::GetInt("Days"); }
int LevelStartReporter::AmountOfTries() { return SaveStore::GetInt("AmountOfTries"); }
void LevelStartReporter::AmountOfTries(int value) { SaveStore::SetInt("AmountOfTries", value); }
int LevelStartReporter::DayTry() { return SaveStore::GetInt(DayTryKey()); }
void LevelStartReporter::DayTry(int value) { SaveStore::SetInt(DayTryKey(), value); }
std::string LevelStartReporter::DayName(int day) { return "День " + std::to_string(day); }

void LevelStartReporter::Awake() {
    {
        SaveStore::Batch batch;
        // Tested before DayTry rises, so the first start of a day is no repeat: two starts take
        // DayTry from 0 to 2 but add only 1 to AmountOfTries.
        if (DayTry() > 0) AmountOfTries(SaveStore::Add(AmountOfTries(), 1));
        DayTry(SaveStore::Add(DayTry(), 1));
    }
    engine::Engine* e = engine::Engine::Current();
    engine::Analytics* a = e ? e->analytics() : nullptr;
    if (!a) return;
    const int days = Days();
    // level_count is the day plus the repeats: day 3 with 2 repeats sends 5.
    a->LogEvent("level_start", {{"level_number", days},
                                {"level_name", DayName(days)},
                                {"level_count", SaveStore::Add(days, AmountOfTries())},
                                {"level_diff", std::string("normal")},
                                {"level_loop", 1},
                                {"level_random", 0}});
    a->Flush();
}

void LevelStartReporter::Bind(engine::ClassBinder<LevelStartReporter>&) {}
ENGINE_REGISTER_COMPONENT(LevelStartReporter);
