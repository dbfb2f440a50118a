/*
 * Turns a set of stored story flags into one event; the flags are read afresh on each Check, and
 * nothing here polls for them.
 */
#include "game/story/quests/StoryGate.h"

#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"

bool StoryGate::AllDone() const {
    for (const std::string& key : _keys)
        if (SaveStore::GetInt(key) == 0) return false;
    // An empty list would pass the loop untouched, so it is turned down here and cannot open the
    // gate.
    return !_keys.empty();
}

void StoryGate::Check() {
    if (_opened || !AllDone()) return;
    _opened = true;
    _passed.Invoke();
}

void StoryGate::Bind(engine::ClassBinder<StoryGate>& b) {
    b.field("_keys", &StoryGate::_keys);
    b.field("_passed", &StoryGate::_passed);
    b.method("Check", &StoryGate::Check);
    b.validate([](const StoryGate& g, engine::ValidationReport& r) {
        if (g._keys.empty()) r.Add("_keys", "is empty");
    });
}
ENGINE_REGISTER_COMPONENT(StoryGate);
