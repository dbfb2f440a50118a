#pragma once
#include <cstdint>
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsModule;
class Rigidbody2D;

// Base of the 2D colliders. A collider joins the body of its attached rigidbody (the nearest
// enabled Rigidbody2D on its object or an ancestor); without one it owns a static body at its
// object. Shapes follow the object's world scale and, under a rigidbody, its pose relative to
// the rigidbody's object. Contract in docs/physics.md.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return _isTrigger; }
    void isTrigger(bool value);
    Vec2 offset() const { return _offset; }
    void offset(Vec2 value);
    float density() const { return _density; }
    void density(float value);
    float friction() const { return _friction; }
    void friction(float value);
    float bounciness() const { return _bounciness; }
    void bounciness(float value);

    // The rigidbody whose body holds this collider; null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // True when the point (world space) lies inside one of the collider's shapes.
    bool OverlapPoint(Vec2 worldPoint) const;
    // World-space box around the shapes; empty (w = h = 0) when the collider has none.
    Rect bounds() const;
    // Shapes actually in the world (0 when disabled or degenerate).
    int shapeCount() const { return static_cast<int>(_fixtures.size()); }
    // Sum of the shape areas in square world units.
    float area() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Bind(ClassBinder<Collider2D>& b);

    // Plumbing for the physics module and Rigidbody2D.
    bool built() const { return _built; }
    // Changes each time the collider enters the world anew (not on a rebuild).
    std::uint32_t serial() const { return _serial; }
    int builtLayer() const { return _layer; }
    b2Body* body() const;
    const std::vector<b2Fixture*>& fixtures() const { return _fixtures; }
    // Puts the shapes into the world; `again` keeps the collider's life (serial), as when it
    // moves to another body.
    void Build(bool again = false);
    // Removes the shapes. With keepPairs, overlaps that end now wait one step for the new
    // shapes before they count as ended (a rebuild gives no exit/enter flicker).
    void Detach(bool keepPairs);
    void Rebuild();
    // Checks the scale, pose under the rigidbody, layer and static-body position; rebuilds,
    // refilters or moves as needed. Called before every step and query.
    void Sync();
    // After the body moved the transforms: the pose under it is unchanged, nothing to sync.
    void MarkSynced(std::uint64_t at) { _syncedAt = at; }
    bool syncedSinceChange() const;
    // Sync when nothing moved since the last one: only a changed layer is left to apply.
    void SyncLayer();
    // The contact callbacks (ContactHookBit) the components of this object and of its
    // rigidbody's object define, worked out again after components are added.
    unsigned contactHooks() const;
    // Counts the times any collider entered the world or was rebuilt.
    static std::uint64_t buildsDone() { return s_builds; }
    // The nearest enabled rigidbody above would be this one.
    bool BelongsTo(const Rigidbody2D* rb) const;
    // The world is going away: drop every pointer into it.
    void ForgetWorld();
    int moduleIndex = -1;

protected:
    // Receives a collider's shapes in its local units (before the offset and the object's
    // scale); maps them into the body's frame.
    class ShapeSink {
    public:
        void Circle(Vec2 centre, float radius);
        // A convex outline of 3..8 points; other input is ignored.
        void Polygon(const Vec2* points, int count, float edgeRadius = 0);

        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // local -> body frame
        Vec2 offset;
        std::vector<b2CircleShape> circles;
        std::vector<b2PolygonShape> polygons;
        int rejected = 0;
    };
    virtual void CollectShapes(ShapeSink& sink) const {}
    // Subclasses call this after changing their shape data.
    void ShapeChanged();

private:
    struct Pose {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        bool operator==(const Pose&) const = default;
    };
    Rigidbody2D* FindRigidbody() const;
    // The map from local units to the body's frame; false when `rb` is no longer an ancestor.
    bool ComputePose(Rigidbody2D* rb, Pose& out) const;
    // Sync of this collider (and its rigidbody) alone, for its own queries.
    void SyncNow();

    bool _isTrigger = false;
    Vec2 _offset{0, 0};
    float _density = 1;
    float _friction = 0.4f;
    float _bounciness = 0;

    PhysicsModule* _module = nullptr;
    Rigidbody2D* _rb = nullptr;
    b2Body* _ownBody = nullptr;
    std::vector<b2Fixture*> _fixtures;
    Pose _pose;
    int _layer = 0;
    bool _built = false;
    bool _warnedEmpty = false;
    std::uint32_t _serial = 0;
    Vec2 _lastPos;
    float _lastRot = 0;
    std::uint64_t _syncedAt = 0;  // Transform::Now() at the last sync
    inline static std::uint64_t s_builds = 0;
    mutable unsigned _hooks = 0;
    mutable std::uint64_t _hooksAt = ~std::uint64_t{0};  // GameObject::componentsAdded() then
    mutable const Rigidbody2D* _hooksRb = nullptr;
};

}  // namespace engine
