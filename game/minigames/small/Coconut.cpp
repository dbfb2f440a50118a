/*
 * Counts clicks coming from taps or from IncreaseClicks and passes each new count to
 * CheckClickAmount. That shows the split sprite from the first threshold on and, at the second,
 * starts the fade that ends in Broke.
 */
#include "game/minigames/small/Coconut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

void Coconut::OnMouseDown() {
    if (_clicksAmount >= _needClicksAmount) return;  // already broken
    Clicked.Invoke();
    _clicksAmount += 1;
    CheckClickAmount();
    engine::Tweens::Shake(&transform(), 0.5f, engine::Vec3{0.15f, 0.15f, 0}, 10, 90, false, true);
}

// Adds a click without raising Clicked or shaking the coconut.
void Coconut::IncreaseClicks() {
    _clicksAmount += 1;
    CheckClickAmount();
}

void Coconut::CheckClickAmount() {
    // Has to come before the break test: with the defaults clicks 3 and 4 show the split sprite,
    // and on click 5 BrokeAndHide replaces it within the same call.
    if (_renderer && _split && _clicksAmount >= _clicksToSplit) _renderer->sprite = _split;
    if (_clicksAmount == _needClicksAmount) BrokeAndHide();
}

void Coconut::BrokeAndHide() {
    if (_renderer && _broken) _renderer->sprite = _broken;
    auto life = lifeToken();
    auto broke = [this, life] {
        if (!life.expired()) Broke.Invoke();
    };
    // The one-second delay and one-second fade bring Broke about 2 seconds after the last click;
    // the branch without a renderer waits the same 2 seconds.
    if (_renderer) engine::Tweens::Fade(_renderer, 0, 1).Delay(1).Then(broke);
    else engine::Tweens::After(2, broke).TieTo(this);
}

void Coconut::Bind(engine::ClassBinder<Coconut>& b) {
    b.field("_clicksToSplit", &Coconut::_clicksToSplit);
    b.field("_split", &Coconut::_split);
    b.field("_broken", &Coconut::_broken);
    b.field("_renderer", &Coconut::_renderer);
    b.field("_needClicksAmount", &Coconut::_needClicksAmount);
    b.field("Broke", &Coconut::Broke);
    b.field("Clicked", &Coconut::Clicked);
    b.method("IncreaseClicks", &Coconut::IncreaseClicks);
    b.validate([](const Coconut& c, engine::ValidationReport& r) {
        if (c._needClicksAmount < 1) r.Add("_needClicksAmount", "must be at least 1");
        if (c._clicksToSplit > c._needClicksAmount) r.Add("_clicksToSplit", "is above _needClicksAmount");
    });
}
ENGINE_REGISTER_COMPONENT(Coconut);
