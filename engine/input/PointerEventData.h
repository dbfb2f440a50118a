#pragma once
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// What user-interface handlers learn about one pointer press. Screen values are pixels with y
// down from the top left; canvas values are units of the 1920x1080 reference canvas, y up.
struct PointerEventData {
    Vec2 position{};
    Vec2 delta{};               // since the previous pointer event of this press
    Vec2 pressPosition{};
    Vec2 canvasPosition{};
    Vec2 canvasDelta{};
    Vec2 canvasPressPosition{};
    GameObject* hit = nullptr;  // the topmost raycast target under the pointer (nullptr: none)
    bool dragging = false;
};

}  // namespace engine
