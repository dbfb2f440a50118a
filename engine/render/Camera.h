#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

// An orthographic camera looking down -z at its object's position. orthographicSize is half the
// view's height in world units. Screen points are pixels with y down from the top left.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    int depth = 0;

    // The first enabled camera of the loaded scenes (the lowest depth).
    static Camera* main();

    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // The same against an explicit surface size (captures into a texture of another size).
    Vec2 ScreenToWorldPoint(Vec2 screen, int width, int height) const;
    Vec2 WorldToScreenPoint(Vec2 world, int width, int height) const;
    float pixelsPerUnit(int screenHeight) const { return screenHeight / (2 * orthographicSize); }

    static void Bind(ClassBinder<Camera>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
