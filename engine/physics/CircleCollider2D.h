#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle of `radius` (local units) at the offset; scaled by the larger of the object's world
// scale factors.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return _radius; }
    void radius(float value);

    static void Bind(ClassBinder<CircleCollider2D>& b);

protected:
    void CollectShapes(ShapeSink& sink) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
