/*
 * Gestures are broken into steps and appended to one queue, which Frame empties from the front by
 * one step a call. Gestures asked for back to back therefore play in order without overlapping.
 */
#include "app/autoplay/Hand.h"

namespace app::autoplay {

using engine::InputEvent;

void Hand::Push(InputEvent::Type type, engine::Vec2 p) {
    Step s;
    s.event.type = type;
    s.event.position = p;
    _pending.push_back(s);
}

void Hand::Click(engine::Vec2 screen) {
    Push(InputEvent::Type::PointerMove, screen);
    Push(InputEvent::Type::PointerDown, screen);
    Push(InputEvent::Type::PointerUp, screen);
}

void Hand::Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    Push(InputEvent::Type::PointerMove, from);
    Push(InputEvent::Type::PointerDown, from);
    // Keeps the division below from having a zero divisor, and gives at least one move, ending
    // exactly at the target.
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        // From x 0 to 60 in 6 steps the moves land on 10, 20 and so on up to 60.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Push(InputEvent::Type::PointerMove, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    // Held still for a frame over the drop point, so the body is there when it is let go.
    Pause(1);
    Push(InputEvent::Type::PointerUp, to);
}

void Hand::Pause(int frames) {
    for (int i = 0; i < frames; ++i) _pending.push_back(Step{true, {}});
}

void Hand::Press(engine::Vec2 screen) {
    Push(InputEvent::Type::PointerMove, screen);
    Push(InputEvent::Type::PointerDown, screen);
}

void Hand::MoveTo(engine::Vec2 screen) { Push(InputEvent::Type::PointerMove, screen); }

void Hand::Release(engine::Vec2 screen) { Push(InputEvent::Type::PointerUp, screen); }

bool Hand::Frame() {
    if (_pending.empty()) return false;
    Step s = _pending.front();
    _pending.pop_front();
    // A pause step uses up its frame and still returns true, but sends no event and is not
    // counted.
    if (!s.wait) {
        engine::Input::Queue(s.event);
        ++_sent;
    }
    return true;
}

}  // namespace app::autoplay
