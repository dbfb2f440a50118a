/*
 * Converts points between screen pixels, canvas units and world units. The overloads taking a
 * width and height are pure arithmetic on a scale and two centring offsets, while the shorter ones
 * read the current Screen size. World conversions pass through screen pixels and the main camera,
 * and without a usable camera they treat world and canvas units as the same.
 */
#include "engine/input/CanvasMapping.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasMapping::Scale(int w, int h) {
    float s = Canvas::ScaleFor(w, h);
    // The callers divide by this, so a scale that isn't positive becomes 1.
    return s > 0 ? s : 1.0f;
}

// Half the leftover width: 2560 pixels at scale 1 give (2560 - 1920) / 2 = 320. It goes negative
// when the canvas is wider than the screen.
float CanvasMapping::OffsetX(int w, int h) { return (w - RectTransform::kCanvasWidth * Scale(w, h)) * 0.5f; }
float CanvasMapping::OffsetY(int w, int h) { return (h - RectTransform::kCanvasHeight * Scale(w, h)) * 0.5f; }

Vec2 CanvasMapping::ScreenToCanvas(Vec2 screen, int w, int h) {
    float s = Scale(w, h);
    // Subtracting from h flips y: at 1280x720 with scale 2/3 both offsets are 0, and pixel (640,
    // 180) maps to (960, 810).
    return {(screen.x - OffsetX(w, h)) / s, (h - OffsetY(w, h) - screen.y) / s};
}

Vec2 CanvasMapping::CanvasToScreen(Vec2 canvas, int w, int h) {
    float s = Scale(w, h);
    return {OffsetX(w, h) + canvas.x * s, h - OffsetY(w, h) - canvas.y * s};
}

Vec2 CanvasMapping::ScreenDeltaToCanvas(Vec2 delta, int w, int h) {
    float s = Scale(w, h);
    // Offsets cancel out in a difference between two points, so only the scale and the y flip
    // remain.
    return {delta.x / s, -delta.y / s};
}

Vec2 CanvasMapping::ScreenToCanvas(Vec2 screen) { return ScreenToCanvas(screen, Screen::width(), Screen::height()); }
Vec2 CanvasMapping::CanvasToScreen(Vec2 canvas) { return CanvasToScreen(canvas, Screen::width(), Screen::height()); }

namespace {
const Camera* ViewCamera() {
    if (Screen::width() <= 0 || Screen::height() <= 0) return nullptr;
    const Camera* cam = Camera::main();
    return cam && cam->orthographicSize > 0 ? cam : nullptr;
}
}  // namespace

Affine2 CanvasMapping::CanvasToWorldMatrix() {
    const Camera* cam = ViewCamera();
    if (!cam) return {};
    // Canvas y and world y both point up: a uniform scale and a shift.
    Vec2 o = CanvasToWorld({0, 0});
    // Pixels per canvas unit over pixels per world unit: 0.5 / 50 makes one canvas unit 0.01 world
    // units.
    float k = Scale(Screen::width(), Screen::height()) / cam->pixelsPerUnit(Screen::width(), Screen::height());
    return {k, 0, 0, k, o.x, o.y};
}

Vec2 CanvasMapping::ScreenToWorld(Vec2 screen) {
    const Camera* cam = ViewCamera();
    return cam ? cam->ScreenToWorldPoint(screen) : ScreenToCanvas(screen);
}

Vec2 CanvasMapping::WorldToScreen(Vec2 world) {
    const Camera* cam = ViewCamera();
    return cam ? cam->WorldToScreenPoint(world) : CanvasToScreen(world);
}

Vec2 CanvasMapping::CanvasToWorld(Vec2 canvas) {
    const Camera* cam = ViewCamera();
    return cam ? cam->ScreenToWorldPoint(CanvasToScreen(canvas)) : canvas;
}

Vec2 CanvasMapping::WorldToCanvas(Vec2 world) {
    const Camera* cam = ViewCamera();
    return cam ? ScreenToCanvas(cam->WorldToScreenPoint(world)) : world;
}

Vec3 CanvasMapping::ScreenToWorldOnPlane(const RectTransform& element, Vec2 screen) {
    Vec2 w = ScreenToWorld(screen);
    return {w.x, w.y, element.position().z};
}

bool CanvasMapping::ScreenToElementPoint(const RectTransform& element, Vec2 screen, Vec2& out) {
    Affine2 m = element.CanvasMatrix();
    // A zero determinant has no inverse; out is then left unwritten.
    if (m.Determinant() == 0) return false;
    out = m.Inverse().Apply(ScreenToCanvas(screen));
    return true;
}

}  // namespace engine
