#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

namespace engine {
class SpriteRenderer;
}

// The full turn of the pointer on round scales: a second, fake pointer spins once while the
// real one is hidden.
class ArrowRotator : public engine::Component {
public:
    engine::SpriteRenderer* _arrowPresenter = nullptr;
    engine::Transform* _fakeArrow = nullptr;
    engine::Transform* _realArrow = nullptr;
    float _duration = 0.8f;
    engine::Ease _ease = engine::Ease::InOutSine;

    void Rotate();
    bool IsRotating() const { return _sequence.IsActive(); }

    static void Bind(engine::ClassBinder<ArrowRotator>& b);

private:
    engine::Sequence _sequence;
};
