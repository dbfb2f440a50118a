#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class Sprite;

// Outlines in local units, each a simple polygon (convex or not, either winding), cut into the
// convex pieces Box2D needs. Scene data gives one outline in `points`, or `generateFromSprite`
// to trace the opaque pixels of the SpriteRenderer's sprite on the same object.
class PolygonCollider2D : public Collider2D {
public:
    int pathCount() const { return static_cast<int>(_paths.size()); }
    void pathCount(int count);
    const std::vector<Vec2>& GetPath(int index) const;
    void SetPath(int index, std::vector<Vec2> points);
    // The first outline; setting it replaces every outline.
    const std::vector<Vec2>& points() const { return GetPath(0); }
    void points(std::vector<Vec2> value);

    // Traces the sprite's opaque pixels (alpha >= alphaThreshold) into outlines, simplified by
    // `tolerance` pixels, converted with the sprite's pixels per unit and pivot. False (and the
    // outlines left as they were) when the sprite has no pixels.
    bool GenerateFromSprite(const Sprite& sprite);
    // The same with the sprite of the SpriteRenderer on this object.
    bool GenerateFromSprite();
    bool generateFromSprite() const { return _generateFromSprite; }
    int alphaThreshold() const { return _alphaThreshold; }
    void alphaThreshold(int value) { _alphaThreshold = value; }
    float tolerance() const { return _tolerance; }
    void tolerance(float value) { _tolerance = value; }

    // The convex pieces the outlines were cut into.
    const std::vector<std::vector<Vec2>>& pieces() const { return _pieces; }

    void Awake() override;
    static void Bind(ClassBinder<PolygonCollider2D>& b);

protected:
    void CollectShapes(ShapeSink& sink) const override;

private:
    void Recut();

    std::vector<Vec2> _points;  // scene data: the first outline
    bool _generateFromSprite = false;
    int _alphaThreshold = 128;
    float _tolerance = 1.5f;
    std::vector<std::vector<Vec2>> _paths;
    std::vector<std::vector<Vec2>> _pieces;
    bool _loaded = false;
};

}  // namespace engine
