#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsModule;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// A Box2D body for its object and the colliders under it. The body exists while the component
// is enabled in an active object. Units: metres, seconds, kilograms, degrees.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return _bodyType; }
    void bodyType(RigidbodyType2D value);
    // The body's mass, exactly as set whatever the colliders' sizes and densities; the colliders
    // only place the centre of mass and shape the rotational inertia. At least 0.0001.
    float mass() const { return _mass; }
    void mass(float value);
    float gravityScale() const { return _gravityScale; }
    void gravityScale(float value);
    Vec2 velocity() const;
    void velocity(Vec2 value);
    float angularVelocity() const;  // degrees per second
    void angularVelocity(float degreesPerSecond);
    bool freezeRotation() const { return _freezeRotation; }
    void freezeRotation(bool value);
    // A body that is not simulated takes no part in contacts or queries.
    bool simulated() const { return _simulated; }
    void simulated(bool value);
    float linearDrag() const { return _linearDrag; }
    void linearDrag(float value);
    float angularDrag() const { return _angularDrag; }
    void angularDrag(float value);

    // The body's world position and rotation (degrees) as of the last step or teleport.
    Vec2 position() const;
    float rotation() const;
    // Moves the body to the point over the next physics step, pushing what is in the way
    // (kinematic bodies) or being stopped by it (dynamic ones).
    void MovePosition(Vec2 worldPoint);
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    static void Bind(ClassBinder<Rigidbody2D>& b);

    // Plumbing for the physics module and the colliders.
    b2Body* body() const { return _body; }
    const std::vector<Collider2D*>& attachedColliders() const { return _colliders; }
    void AttachCollider(Collider2D* c);
    void DetachCollider(Collider2D* c);
    void RefreshMass();
    // Teleports the body when the transform was moved since the last write-back.
    void SyncFromTransform();
    void WriteToTransform();
    // MovePosition: velocity for the coming step, restored after it.
    void BeginMove(float dt);
    void EndMove();
    // The world is going away: drop every pointer into it.
    void ForgetWorld();
    int moduleIndex = -1;
    int depth = 0;

private:
    void TearDown();

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    float _mass = 1;
    float _gravityScale = 1;
    bool _freezeRotation = false;
    bool _simulated = true;
    float _linearDrag = 0;
    float _angularDrag = 0.05f;
    Vec2 _velocity{0, 0};        // kept while there is no body
    float _angularVelocity = 0;  // degrees per second, likewise

    PhysicsModule* _module = nullptr;
    b2Body* _body = nullptr;
    std::vector<Collider2D*> _colliders;
    Vec2 _lastPos;
    float _lastRot = 0;
    std::uint64_t _syncedAt = 0;  // Transform::Now() at the last sync or write-back
    bool _moving = false;
    bool _moveActive = false;
    Vec2 _moveTarget;
    Vec2 _savedVelocity;
    float _savedGravityScale = 1;
    float _savedDamping = 0;
};

}  // namespace engine
