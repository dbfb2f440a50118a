/*
 * Static front to the physics of the current engine: each call looks up PhysicsModule::Current()
 * again and forwards to it. Without a module nothing is stored and nothing is reported: setters do
 * nothing and queries return a neutral value.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsModule.h"

namespace engine {

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    PhysicsModule* m = PhysicsModule::Current();
    // The default mask AllLayers is -1, which converts to 0xFFFFFFFF, so all 32 layer bits are
    // set.
    return m ? m->OverlapPoint(point, static_cast<std::uint32_t>(layerMask)) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
    std::vector<Collider2D*> out;
    if (PhysicsModule* m = PhysicsModule::Current()) m->OverlapPointAll(point, static_cast<std::uint32_t>(layerMask), out);
    return out;
}

Vec2 Physics2D::gravity() {
    PhysicsModule* m = PhysicsModule::Current();
    // The fallback equals the gravity a new module gives its world.
    return m ? m->gravity() : Vec2{0, -9.81f};
}

void Physics2D::gravity(Vec2 value) {
    if (PhysicsModule* m = PhysicsModule::Current()) m->gravity(value);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsModule* m = PhysicsModule::Current()) m->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsModule* m = PhysicsModule::Current();
    return m && m->GetIgnoreLayerCollision(layerA, layerB);
}

void Physics2D::SyncTransforms() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->SyncTransforms();
}

}  // namespace engine
