#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

class Quests;

// The spy candy (and, with HotSauce set, the hot sauce): slipped into the sweet a bandit is
// being weighed, it fires SlipIn once and is gone. The hot sauce works only on Peper, and not
// while the spy candy is in play.
class SpyCandie : public engine::Component {
public:
    ::Quests* quests = nullptr;
    engine::BoundEvent SlipIn;
    bool HotSauce = false;

    // Whether touching this object now slips the prop in.
    bool Accepts(engine::GameObject& other) const;

    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    static void Bind(engine::ClassBinder<SpyCandie>& b);

private:
    bool _used = false;
};
