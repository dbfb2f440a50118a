#include "game/minigames/small/Nail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/minigames/small/NailTrigger.h"
#include "game/minigames/small/WoodWithNails.h"

void Nail::OnMouseDown() {
    if (_woodWithNails) _woodWithNails->HitWithFinger();
}

// Counts a body that came down onto the head (its lower edge no more than 0.05 below the
// head's top), not one that brushes the nail from the side.
void Nail::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (!collision.collider || !CarriesDrag(*collision.collider)) return;
    auto* own = gameObject().GetComponent<engine::BoxCollider2D>();
    if (!own || !_woodWithNails) return;
    const engine::Rect body = collision.collider->bounds();
    const engine::Rect head = own->bounds();
    const float b = body.y;
    const float t = head.y + head.h;
    if (b - t > -0.05f && _nailTrigger && _nailTrigger->CanHit) {
        _woodWithNails->HitWithWeight();
        _nailTrigger->CanHit = false;
    }
}

void Nail::Bind(engine::ClassBinder<Nail>& b) {
    b.field("_woodWithNails", &Nail::_woodWithNails);
    b.field("_nailTrigger", &Nail::_nailTrigger);
}
ENGINE_REGISTER_COMPONENT(Nail);
