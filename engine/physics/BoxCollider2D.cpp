/*
 * Describes a box to the shared collider code as four corners and a rounding radius. The setters
 * go through ShapeChanged, which rebuilds a built collider; loaded data is written straight to the
 * fields by Bind and checked there.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Registry.h"

namespace engine {

void BoxCollider2D::size(Vec2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || value == _size) return;
    _size = value;
    ShapeChanged();
}

void BoxCollider2D::edgeRadius(float value) {
    // The negated test also catches NaN, so a negative, NaN or infinite radius becomes 0.
    if (!(value >= 0) || !std::isfinite(value)) value = 0;
    _edgeRadius = value;
    ShapeChanged();
}

void BoxCollider2D::CollectShapes(ShapeSink& sink) const {
    // A negative size set at run time gives the same box as a positive one: (-2, 1) has half
    // extents 1 and 0.5.
    float hx = std::fabs(_size.x) * 0.5f, hy = std::fabs(_size.y) * 0.5f;
    const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    sink.Polygon(corners, 4, _edgeRadius);
}

void BoxCollider2D::Bind(ClassBinder<BoxCollider2D>& b) {
    b.base<Collider2D>()
        .field("size", &BoxCollider2D::_size)
        .field("edgeRadius", &BoxCollider2D::_edgeRadius)
        .checkOnLoad([](const BoxCollider2D& c, ValidationReport& r) {
            if (!(c._size.x >= 0) || !(c._size.y >= 0) || !std::isfinite(c._size.x) || !std::isfinite(c._size.y))
                r.Add("size", "must be two numbers of 0 or more");
            if (!(c._edgeRadius >= 0) || !std::isfinite(c._edgeRadius)) r.Add("edgeRadius", "must be 0 or more");
        });
}
ENGINE_REGISTER_COMPONENT(BoxCollider2D);

}  // namespace engine
