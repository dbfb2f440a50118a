#pragma once
#include "engine/core/Affine2.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// Screen pixels (y down from the top left) against reference canvas units (1920x1080, y up from
// the bottom left). The canvas is scaled by Canvas::ScaleFor (matching the height) and centred,
// so wide screens get bars at the sides and narrow ones lose the canvas edges, unless the main
// camera's fitAspect keeps them: then the canvas fits the width with room above and below.
class CanvasMapping {
public:
    static float Scale(int screenWidth, int screenHeight);
    static float OffsetX(int screenWidth, int screenHeight);
    // Pixels between the screen's bottom edge and the canvas's (0 unless the canvas fits the width).
    static float OffsetY(int screenWidth, int screenHeight);
    static Vec2 ScreenToCanvas(Vec2 screen, int screenWidth, int screenHeight);
    static Vec2 CanvasToScreen(Vec2 canvas, int screenWidth, int screenHeight);
    // A movement in pixels as a movement in canvas units.
    static Vec2 ScreenDeltaToCanvas(Vec2 delta, int screenWidth, int screenHeight);
    // The same against the current Screen size.
    static Vec2 ScreenToCanvas(Vec2 screen);
    static Vec2 CanvasToScreen(Vec2 canvas);

    // World units through Camera::main() at the current Screen size. Without a camera (or a
    // screen size) world units are canvas units.
    static Vec2 ScreenToWorld(Vec2 screen);
    static Vec2 WorldToScreen(Vec2 world);
    static Vec2 CanvasToWorld(Vec2 canvas);
    static Vec2 WorldToCanvas(Vec2 world);
    // CanvasToWorld as a map (a uniform scale and a shift).
    static Affine2 CanvasToWorldMatrix();
    // A pointer's screen point projected onto an element's plane: the world point under it, with
    // the element's world z.
    static Vec3 ScreenToWorldOnPlane(const RectTransform& element, Vec2 screen);
    // A screen point in the element's own space (canvas units from its pivot, before its scale and
    // rotation); false when the element is scaled to nothing.
    static bool ScreenToElementPoint(const RectTransform& element, Vec2 screen, Vec2& out);
};

}  // namespace engine
