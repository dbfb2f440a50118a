/*
 * Hands a circle to the shared collider code and rebuilds the collider when the radius really
 * changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/Registry.h"

namespace engine {

void CircleCollider2D::radius(float value) {
    if (!std::isfinite(value) || value == _radius) return;
    _radius = value;
    ShapeChanged();
}

// The centre is the origin because the sink adds the collider's offset itself. A negative radius
// set at run time counts by its magnitude.
void CircleCollider2D::CollectShapes(ShapeSink& sink) const { sink.Circle({0, 0}, std::fabs(_radius)); }

void CircleCollider2D::Bind(ClassBinder<CircleCollider2D>& b) {
    b.base<Collider2D>()
        .field("radius", &CircleCollider2D::_radius)
        .checkOnLoad([](const CircleCollider2D& c, ValidationReport& r) {
            if (!(c._radius > 0) || !std::isfinite(c._radius)) r.Add("radius", "must be more than 0");
        });
}
ENGINE_REGISTER_COMPONENT(CircleCollider2D);

}  // namespace engine
