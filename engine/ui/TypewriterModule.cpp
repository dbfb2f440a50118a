/*
 * Gives each registered typewriter its tick at one fixed point of the frame, with scaled or
 * unscaled time as that typewriter asks. Typewriters add themselves in OnEnable and remove
 * themselves in OnDisable.
 */
#include "engine/ui/TypewriterModule.h"

#include "engine/core/Time.h"
#include "engine/ui/Typewriter.h"

namespace engine {

void TypewriterModule::Add(Typewriter* t) { _typewriters.Add(t); }
void TypewriterModule::Remove(Typewriter* t) { _typewriters.Remove(t); }

void TypewriterModule::OnFramePoint(FramePoint point) {
    if (point != FramePoint::Typewriters) return;
    const TimeState& time = _engine.time();
    // A text-shown handler may switch other typewriters off.
    _typewriters.ForEach([&time](Typewriter& t) { t.Tick(t.unscaledTime ? time.unscaledDeltaTime : time.deltaTime); });
}

// The comma expression yields true after registering the factory, so initialising this constant
// performs the registration.
static const bool kTypewriterModuleRegistered =
    (Engine::RegisterModuleFactory(40, [](Engine& e) { return std::make_unique<TypewriterModule>(e); }), true);

}  // namespace engine
