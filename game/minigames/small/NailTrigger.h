#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// The area above the nail: a draggable body passing through it arms the next weight hit.
class NailTrigger : public engine::Component {
public:
    bool CanHit = false;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    static void Bind(engine::ClassBinder<NailTrigger>& b);
};

// True when the collider's body (or object) carries a Drag.
bool CarriesDrag(const engine::Collider2D& collider);
