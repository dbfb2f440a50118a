/*
 * Static front for the current engine's InputModule, which is looked up again on every call, so
 * nothing here goes stale when the engine changes. With no engine or module, queries answer false
 * or a default position and queued events are dropped.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"

namespace engine {
namespace {

InputModule* Module() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<InputModule>() : nullptr;
}

WorldPicker& DefaultPicker() {
    // Built on first use and kept outside any engine, so a picker can be set before one exists and
    // outlasts it.
    static WorldPicker p;
    return p;
}

}  // namespace

void Input::Queue(const InputEvent& e) {
    if (InputModule* m = Module()) m->Queue(e);
}

bool Input::GetKey(Key k) {
    InputModule* m = Module();
    return m && m->GetKey(k);
}

bool Input::GetKeyDown(Key k) {
    InputModule* m = Module();
    return m && m->GetKeyDown(k);
}

bool Input::GetKeyUp(Key k) {
    InputModule* m = Module();
    return m && m->GetKeyUp(k);
}

Vec2 Input::mousePosition() {
    InputModule* m = Module();
    return m ? m->mousePosition() : Vec2{};
}

bool Input::GetMouseButton() {
    InputModule* m = Module();
    return m && m->mouseButton();
}

bool Input::GetMouseButtonDown() {
    InputModule* m = Module();
    return m && m->mouseButtonDown();
}

bool Input::GetMouseButtonUp() {
    InputModule* m = Module();
    return m && m->mouseButtonUp();
}

void Input::SetDefaultWorldPicker(WorldPicker picker) { DefaultPicker() = std::move(picker); }
// Returns the shared object itself, so a held reference sees later replacements.
const WorldPicker& Input::defaultWorldPicker() { return DefaultPicker(); }

}  // namespace engine
