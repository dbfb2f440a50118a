#pragma once
#include "engine/core/Math.h"

namespace engine {

// Screen pixels (y down from the top left) against reference canvas units (1920x1080, y up from
// the bottom left). The canvas is scaled by Canvas::ScaleFor (matching the height) and centred
// horizontally, so wide screens get bars at the sides and narrow ones lose the canvas edges.
class CanvasMapping {
public:
    static float Scale(int screenWidth, int screenHeight);
    static float OffsetX(int screenWidth, int screenHeight);
    static Vec2 ScreenToCanvas(Vec2 screen, int screenWidth, int screenHeight);
    static Vec2 CanvasToScreen(Vec2 canvas, int screenWidth, int screenHeight);
    // A movement in pixels as a movement in canvas units.
    static Vec2 ScreenDeltaToCanvas(Vec2 delta, int screenWidth, int screenHeight);
    // The same against the current Screen size.
    static Vec2 ScreenToCanvas(Vec2 screen);
    static Vec2 CanvasToScreen(Vec2 canvas);
};

}  // namespace engine
