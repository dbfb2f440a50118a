#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

// A locked casket: the first draggable body that hits it opens it; _delay seconds later the
// delayed event follows.
class Casket : public engine::Component {
public:
    engine::SpriteRenderer* _renderer = nullptr;
    engine::Sprite* _openedSprite = nullptr;
    engine::BoundEvent _opened;
    float _delay = 1;
    engine::BoundEvent _delayedEvent;

    bool isOpened() const { return _isOpened; }

    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    engine::Routine DelayedEvent();
    static void Bind(engine::ClassBinder<Casket>& b);

private:
    bool _isOpened = false;
};
