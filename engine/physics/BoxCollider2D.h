#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A box of `size` (local units) centred on the offset, optionally rounded outward by edgeRadius.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return _size; }
    void size(Vec2 value);
    float edgeRadius() const { return _edgeRadius; }
    void edgeRadius(float value);

    static void Bind(ClassBinder<BoxCollider2D>& b);

protected:
    void CollectShapes(ShapeSink& sink) const override;

private:
    Vec2 _size{1, 1};
    float _edgeRadius = 0;
};

}  // namespace engine
