#include "engine/ui/TypewriterModule.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Typewriter.h"

namespace engine {

void TypewriterModule::Add(Typewriter* t) {
    for (auto& e : _entries)
        if (e.typewriter == t && !e.life.expired()) return;
    _entries.push_back({t, t->lifeToken()});
}

void TypewriterModule::Remove(Typewriter* t) {
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [t](const Entry& e) { return e.typewriter == t; }), _entries.end());
}

void TypewriterModule::OnFramePoint(FramePoint point) {
    if (point != FramePoint::Typewriters) return;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.life.expired(); }), _entries.end());
    const TimeState& time = _engine.time();
    const std::vector<Entry> snapshot = _entries;  // a text-shown handler may switch others off
    for (auto& e : snapshot) {
        if (e.life.expired()) continue;
        Typewriter* t = e.typewriter;
        if (t->state().destroyed || !t->isActiveAndEnabled()) continue;
        t->Tick(t->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
}

static const bool kTypewriterModuleRegistered =
    (Engine::RegisterModuleFactory(40, [](Engine& e) { return std::make_unique<TypewriterModule>(e); }), true);

}  // namespace engine
