#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace cwtest {

// Drives input the way the shell does: events at screen pixels (y down from the top left) go
// through engine::Input::Queue, and each call runs the frames that process them.
class InputDriver {
public:
    explicit InputDriver(engine::Engine& engine, double frameSeconds = 1.0 / 60.0)
        : _engine(engine), _dt(frameSeconds) {}

    // One event, then one frame.
    void Press(engine::Vec2 screen);
    void Move(engine::Vec2 screen);
    void Release(engine::Vec2 screen);
    // Press, then release at the same point (a frame each).
    void Click(engine::Vec2 screen);
    // Press at from, `steps` moves along the line to `to` (a frame each), release at to.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 5);
    // Press at from and move to `to` in `steps` frames, without releasing.
    void PressAndMove(engine::Vec2 from, engine::Vec2 to, int steps = 5);
    void KeyDown(engine::Key k);
    void KeyUp(engine::Key k);
    // Down and up, a frame each.
    void Tap(engine::Key k);
    // One TextInput event, then one frame.
    void Type(const std::string& utf8);
    void Frame(int frames = 1);

    // Queues without running a frame.
    static void Queue(engine::InputEvent::Type type, engine::Vec2 position = {}, engine::Key key = engine::Key::None,
                      const std::string& text = {});
    // Canvas units to screen pixels at the current Screen size.
    static engine::Vec2 FromCanvas(engine::Vec2 canvas);
    // The screen point at the centre of a user-interface element (its RectTransform).
    static engine::Vec2 CentreOf(const engine::GameObject& o);

private:
    engine::Engine& _engine;
    double _dt;
};

}  // namespace cwtest
