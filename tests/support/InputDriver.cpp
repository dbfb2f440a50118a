/*
 * Turns test gestures into queued engine events and ticks the engine, so that each event is
 * processed before the next is sent. Queue only stores an event; the single-event methods add a
 * frame, and the longer gestures are built from those.
 */
#include "tests/support/InputDriver.h"

#include "engine/core/Transform.h"
#include "engine/input/CanvasMapping.h"

namespace cwtest {

using engine::InputEvent;
using engine::Vec2;

void InputDriver::Queue(InputEvent::Type type, Vec2 position, engine::Key key, const std::string& text) {
    InputEvent e{};
    e.type = type;
    e.position = position;
    e.key = key;
    e.text = text;
    engine::Input::Queue(e);
}

void InputDriver::Frame(int frames) {
    // Each tick gets the same _dt, so a gesture's length depends on its frames and not on the
    // clock.
    for (int i = 0; i < frames; ++i) _engine.Tick(_dt);
}

void InputDriver::Press(Vec2 screen) {
    Queue(InputEvent::Type::PointerDown, screen);
    Frame();
}

void InputDriver::Move(Vec2 screen) {
    Queue(InputEvent::Type::PointerMove, screen);
    Frame();
}

void InputDriver::Release(Vec2 screen) {
    Queue(InputEvent::Type::PointerUp, screen);
    Frame();
}

void InputDriver::Click(Vec2 screen) {
    Press(screen);
    Release(screen);
}

void InputDriver::PressAndMove(Vec2 from, Vec2 to, int steps) {
    Press(from);
    for (int i = 1; i <= steps; ++i) {
        // t ends at exactly 1, so the last move lands on `to`: x from 0 to 100 in 5 steps gives
        // 20, 40, 60, 80, 100.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        Move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
}

void InputDriver::Drag(Vec2 from, Vec2 to, int steps) {
    PressAndMove(from, to, steps);
    Release(to);
}

void InputDriver::KeyDown(engine::Key k) {
    Queue(InputEvent::Type::KeyDown, {}, k);
    Frame();
}

void InputDriver::KeyUp(engine::Key k) {
    Queue(InputEvent::Type::KeyUp, {}, k);
    Frame();
}

void InputDriver::Tap(engine::Key k) {
    KeyDown(k);
    KeyUp(k);
}

void InputDriver::Type(const std::string& utf8) {
    Queue(InputEvent::Type::TextInput, {}, engine::Key::None, utf8);
    Frame();
}

Vec2 InputDriver::FromCanvas(Vec2 canvas) { return engine::CanvasMapping::CanvasToScreen(canvas); }

Vec2 InputDriver::CentreOf(const engine::GameObject& o) {
    const engine::RectTransform* r = o.rectTransform();
    // Without a RectTransform the result is a default Vec2.
    if (!r) return {};
    engine::Rect w = r->WorldRect();
    return FromCanvas({w.x + w.w * 0.5f, w.y + w.h * 0.5f});
}

}  // namespace cwtest
