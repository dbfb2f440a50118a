#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

// An orthographic camera looking down -z at its object's position. orthographicSize is half the
// view's height in world units. Screen points are pixels with y down from the top left.
// fitAspect (width / height, 0 = off): on screens narrower than that the view keeps the width it
// has at that aspect and grows taller instead of losing its sides; interface canvases shrink with
// it (Canvas::ScaleFor), so world and interface stay in register.
class Camera : public Component {
public:
    float orthographicSize = 5;
    float fitAspect = 0;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    int depth = 0;

    // The first enabled camera of the loaded scenes (the lowest depth).
    static Camera* main();

    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // The same against an explicit surface size (captures into a texture of another size).
    Vec2 ScreenToWorldPoint(Vec2 screen, int width, int height) const;
    Vec2 WorldToScreenPoint(Vec2 world, int width, int height) const;
    // Pixels a world unit with the height matched (fitAspect not applied).
    float pixelsPerUnit(int screenHeight) const { return screenHeight / (2 * orthographicSize); }
    // How much taller than orthographicSize the view is on this screen (1 at fitAspect or wider).
    float FitFactor(int screenWidth, int screenHeight) const;
    // Pixels a world unit on this screen, fitAspect applied.
    float pixelsPerUnit(int screenWidth, int screenHeight) const { return pixelsPerUnit(screenHeight) / FitFactor(screenWidth, screenHeight); }

    static void Bind(ClassBinder<Camera>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
