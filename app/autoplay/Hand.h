#pragma once
#include <deque>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace app::autoplay {

// The bot's finger: gestures become pointer events at screen pixels, queued through
// engine::Input::Queue one per frame, as a player's touches arrive.
class Hand {
public:
    // Press and release at one point.
    void Click(engine::Vec2 screen);
    // Press at from, `steps` moves along the line, release at to.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 6);
    // Nothing for this many frames.
    void Pause(int frames);
    // The pieces of a held gesture whose release waits for what the scene does.
    void Press(engine::Vec2 screen);
    void MoveTo(engine::Vec2 screen);
    void Release(engine::Vec2 screen);

    // Queues the next event of the gesture under way; false when there is none.
    bool Frame();
    bool busy() const { return !_pending.empty(); }
    long long eventsSent() const { return _sent; }

private:
    struct Step {
        bool wait = false;
        engine::InputEvent event{};
    };
    void Push(engine::InputEvent::Type type, engine::Vec2 p);
    std::deque<Step> _pending;
    long long _sent = 0;
};

}  // namespace app::autoplay
