/*
 * Holds the settings, events and click count of an object that breaks after enough taps.
 */
#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

// A coconut tapped until it cracks (_clicksToSplit) and breaks (_needClicksAmount), then fades.
class Coconut : public engine::Component {
public:
    // May equal _needClicksAmount, in which case the broken sprite replaces the split one at once;
    // validation reports a larger value.
    int _clicksToSplit = 3;
    engine::Sprite* _split = nullptr;
    engine::Sprite* _broken = nullptr;
    engine::SpriteRenderer* _renderer = nullptr;
    int _needClicksAmount = 5;
    engine::BoundEvent Broke;
    // Raised before the count goes up, so a listener reading clicksAmount() on the first tap gets
    // 0.
    engine::BoundEvent Clicked;

    int clicksAmount() const { return _clicksAmount; }

    void OnMouseDown() override;
    void IncreaseClicks();
    void CheckClickAmount();
    void BrokeAndHide();

    static void Bind(engine::ClassBinder<Coconut>& b);

private:
    int _clicksAmount = 0;
};
