/*
 * Tells whether a collider belongs to something draggable and arms CanHit when such a collider
 * enters; leaving the area does not disarm it.
 */
#include "game/minigames/small/NailTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/scales/Drag.h"

bool CarriesDrag(const engine::Collider2D& collider) {
    if (collider.gameObject().GetComponent<Drag>()) return true;
    // The collider may sit on a different object than its rigidbody, so the body's object is
    // searched too.
    engine::Rigidbody2D* body = collider.attachedRigidbody();
    return body && body->gameObject().GetComponent<Drag>();
}

void NailTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (CarriesDrag(other)) CanHit = true;
}

void NailTrigger::Bind(engine::ClassBinder<NailTrigger>&) {}
ENGINE_REGISTER_COMPONENT(NailTrigger);
