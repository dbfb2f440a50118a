/*
 * Keeps the list of bodies on one pan and the running sum of their masses in step. The stay
 * callback adds a released body, makes it a child of the pan and lays the pan out again; the exit
 * callback takes it off the list and the sum. Scales reads Weight and asks Holds to learn which
 * side the goods are on.
 */
#include "game/scales/Pot.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Drag.h"

namespace {

void MoveTo(engine::GameObject* o, const engine::Transform* place) {
    if (!o || !place) return;
    const engine::Vec3 p = place->position();
    // Only x and y come from the place; the body keeps its own z.
    o->transform().position({p.x, p.y, o->transform().position().z});
}

// The body a collider belongs to. A collider that left the world with its hidden object has no
// attached body any more; its body is then the nearest one on it or above it.
engine::Rigidbody2D* BodyOf(engine::Collider2D& c) {
    if (auto* rb = c.attachedRigidbody()) return rb;
    return c.gameObject().GetComponentInParent<engine::Rigidbody2D>();
}

}  // namespace

// Null is never held, so callers may ask about an item that is not set.
bool Pot::Holds(const engine::GameObject* o) const { return o && std::find(objects.begin(), objects.end(), o) != objects.end(); }

void Pot::Awake() { _landing = gameObject().GetComponent<engine::AudioSource>(); }

void Pot::OnTriggerStay2D(engine::Collider2D& other) {
    engine::Rigidbody2D* body = other.attachedRigidbody();
    if (!other.gameObject().CompareTag("Weight") || !body) return;
    engine::GameObject* o = &body->gameObject();
    // Stay calls repeat while the body lies here; without this check its mass would be added each
    // time.
    if (Holds(o)) return;
    // A held body is passed over for now and taken by the first stay call after its release.
    if (auto* drag = o->GetComponent<Drag>(); drag && drag->IsDragged()) return;

    objects.push_back(o);
    Weight += body->mass();
    o->transform().SetParent(&transform());
    LayOut();
    if (_landing && SaveStore::GetInt("Sounds") == 1) _landing->Play();
}

void Pot::LayOut() {
    switch (objects.size()) {
        case 1: MoveTo(objects[0], SoloPosition); break;
        case 2:
            for (std::size_t i = 0; i < 2; ++i) MoveTo(objects[i], Double[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < 3; ++i) MoveTo(objects[i], Triple[i]);
            break;
        default: break;  // four or more stay where they landed
    }
}

void Pot::OnTriggerExit2D(engine::Collider2D& other) {
    engine::Rigidbody2D* body = BodyOf(other);
    if (!other.gameObject().CompareTag("Weight") || !body) return;
    engine::GameObject* o = &body->gameObject();
    auto it = std::find(objects.begin(), objects.end(), o);
    // A body carried through while held was never added, so its exit must not subtract anything.
    if (it == objects.end()) return;
    objects.erase(it);
    // The sum stays right only if the mass is the same as when the body was added.
    Weight -= body->mass();
    if (Weight < 0.001f) Weight = 0;  // no float remainder once the pan is empty
    // A hidden body stays a child of the pan, and one that already has another parent keeps it.
    if (o->activeInHierarchy() && o->transform().parent() == &transform()) o->transform().SetParent(nullptr);
}

void Pot::Bind(engine::ClassBinder<Pot>& b) {
    b.field("Weight", &Pot::Weight);
    b.field("objects", &Pot::objects);
    b.field("SoloPosition", &Pot::SoloPosition);
    b.field("Double", &Pot::Double);
    b.field("Triple", &Pot::Triple);
}
ENGINE_REGISTER_COMPONENT(Pot);
