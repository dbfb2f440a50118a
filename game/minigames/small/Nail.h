#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

class NailTrigger;
class WoodWithNails;

// The nail's head: a tap drives it a little; a draggable body that comes down onto it from
// above, after passing through the trigger, drives it in.
class Nail : public engine::Component {
public:
    WoodWithNails* _woodWithNails = nullptr;
    NailTrigger* _nailTrigger = nullptr;

    void OnMouseDown() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    static void Bind(engine::ClassBinder<Nail>& b);
};
