// Scene-data bindings of the drawable world components and the camera's conversions.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// The strings are the names used in scene data, separate from the C++ identifiers, so renaming a
// member must leave its string alone or existing scenes stop matching.
void SpriteRenderer::Bind(ClassBinder<SpriteRenderer>& b) {
    DefineEnum<SpriteMaskInteraction>({{"None", SpriteMaskInteraction::None},
                                       {"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask},
                                       {"VisibleOutsideMask", SpriteMaskInteraction::VisibleOutsideMask}});
    b.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("maskInteraction", &SpriteRenderer::maskInteraction);
}
ENGINE_REGISTER_COMPONENT(SpriteRenderer);

void SpriteMask::Bind(ClassBinder<SpriteMask>& b) {
    b.field("sprite", &SpriteMask::sprite)
        .field("alphaCutoff", &SpriteMask::alphaCutoff)
        .field("orderMin", &SpriteMask::orderMin)
        .field("orderMax", &SpriteMask::orderMax);
}
ENGINE_REGISTER_COMPONENT(SpriteMask);

namespace {
// The enabled cameras in the order they were enabled. The list is created on first use, so it does
// not depend on the initialisation order of other statics. It holds plain pointers without owning
// them; OnDisable has to take a camera out before it goes away.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> c;
    return c;
}
}  // namespace

void Camera::Bind(ClassBinder<Camera>& b) {
    b.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("fitAspect", &Camera::fitAspect);
}

// With fitAspect 1.5 a 1000x1000 screen has aspect 1 and gets factor 1.5. At orthographicSize 5
// that lowers 100 pixels a unit to about 66.7, so the view is 15 units wide, just what it would be
// at aspect 1.5. An unusable screen size gives 1, which leaves the scale unchanged.
float Camera::FitFactor(int width, int height) const {
    if (!(fitAspect > 0) || width <= 0 || height <= 0) return 1;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return aspect < fitAspect ? fitAspect / aspect : 1;
}
ENGINE_REGISTER_COMPONENT(Camera);

// Enabling appends, so a camera that is disabled and enabled again moves behind the others of its
// depth.
void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() { Cameras().erase(std::remove(Cameras().begin(), Cameras().end(), this), Cameras().end()); }

// The strict comparison lets the camera enabled earliest win among equal depths. Null when none is
// enabled, so callers must check.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras())
        if (!best || c->depth < best->depth) best = c;
    return best;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const { return ScreenToWorldPoint(screen, Screen::width(), Screen::height()); }
Vec2 Camera::WorldToScreenPoint(Vec2 world) const { return WorldToScreenPoint(world, Screen::width(), Screen::height()); }

// The screen's centre maps to the camera's position, and y is subtracted because it points down on
// screen and up in the world. At 100 pixels a unit on a 1000x1000 screen with the camera at the
// origin, (600, 300) becomes (1, 2).
Vec2 Camera::ScreenToWorldPoint(Vec2 screen, int width, int height) const {
    float ppu = pixelsPerUnit(width, height);
    Vec3 c = transform().position();
    return {c.x + (screen.x - width * 0.5f) / ppu, c.y - (screen.y - height * 0.5f) / ppu};
}

// The exact inverse of ScreenToWorldPoint for the same size, apart from float rounding: (1, 2)
// goes back to (600, 300). Change both together.
Vec2 Camera::WorldToScreenPoint(Vec2 world, int width, int height) const {
    float ppu = pixelsPerUnit(width, height);
    Vec3 c = transform().position();
    return {width * 0.5f + (world.x - c.x) * ppu, height * 0.5f - (world.y - c.y) * ppu};
}

}  // namespace engine
