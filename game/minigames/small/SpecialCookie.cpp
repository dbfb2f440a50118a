/*
 * Keeps the done state in the store under _name instead of in a member, so components with the
 * same name share one state.
 */
#include "game/minigames/small/SpecialCookie.h"

#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"

// A value other than 1 reads as not done.
bool SpecialCookie::IsDone() const { return SaveStore::GetInt(_name) == 1; }
void SpecialCookie::IsDone(bool value) { SaveStore::SetInt(_name, value ? 1 : 0); }

void SpecialCookie::Bind(engine::ClassBinder<SpecialCookie>& b) {
    b.field("_name", &SpecialCookie::_name);
    // IsDone is overloaded, so the cast is needed to pick the setter.
    b.method("IsDone", static_cast<void (SpecialCookie::*)(bool)>(&SpecialCookie::IsDone));
    b.validate([](const SpecialCookie& c, engine::ValidationReport& r) {
        if (c._name.empty()) r.Add("_name", "is empty");
    });
}
ENGINE_REGISTER_COMPONENT(SpecialCookie);
