#include "engine/input/CanvasMapping.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasMapping::Scale(int w, int h) {
    float s = Canvas::ScaleFor(w, h);
    return s > 0 ? s : 1.0f;
}

float CanvasMapping::OffsetX(int w, int h) { return (w - RectTransform::kCanvasWidth * Scale(w, h)) * 0.5f; }

Vec2 CanvasMapping::ScreenToCanvas(Vec2 screen, int w, int h) {
    float s = Scale(w, h);
    return {(screen.x - OffsetX(w, h)) / s, (h - screen.y) / s};
}

Vec2 CanvasMapping::CanvasToScreen(Vec2 canvas, int w, int h) {
    float s = Scale(w, h);
    return {OffsetX(w, h) + canvas.x * s, h - canvas.y * s};
}

Vec2 CanvasMapping::ScreenDeltaToCanvas(Vec2 delta, int w, int h) {
    float s = Scale(w, h);
    return {delta.x / s, -delta.y / s};
}

Vec2 CanvasMapping::ScreenToCanvas(Vec2 screen) { return ScreenToCanvas(screen, Screen::width(), Screen::height()); }
Vec2 CanvasMapping::CanvasToScreen(Vec2 canvas) { return CanvasToScreen(canvas, Screen::width(), Screen::height()); }

}  // namespace engine
