/*
 * Ties a component to its object and the running engine: the enabled flag leads to the enable and
 * disable calls, routines are handed to the engine with this component as owner, and destruction
 * takes the component out of the type index and the engine.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentsByType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyRevision.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Component::~Component() {
    HierarchyRevision::Bump();
    if (_state.index) _state.index->Remove(*this);
    if (auto* e = Engine::Current()) e->ForgetComponent(this);
}

Transform& Component::transform() const { return _gameObject->transform(); }

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy() && !_state.destroyed;
}

void Component::enabled(bool value) {
    // Setting the same value again triggers no hooks.
    if (_enabled == value) return;
    _enabled = value;
    HierarchyRevision::Bump();
    auto* e = Engine::Current();
    // Without an engine or an active object only the flag changes.
    if (!e || !_gameObject || !_gameObject->activeInHierarchy()) return;
    if (value)
        e->CallEnable(*this);
    else
        e->CallDisable(*this);
}

const std::string& Component::typeName() const {
    static const std::string unknown = "Component";
    return _state.type ? _state.type->name : unknown;
}

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Get().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { Engine::Get().StopRoutine(handle); }
void Component::StopAllRoutines() { Engine::Get().StopRoutinesOf(this); }

}  // namespace engine
