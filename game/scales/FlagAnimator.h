#pragma once
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

// The little flag that pops up on an ideal weighing, each time with a random picture.
class FlagAnimator : public engine::Component {
public:
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    std::vector<engine::Sprite*> _availableSprites;
    engine::Animator* _animator = nullptr;  // triggers "Show" and "Hide"
    float _flagIdleDuration = 1.5f;

    // A random picture, then "Show", `_flagIdleDuration` seconds later "Hide".
    void Play();
    void SetRandomSprite();

    static void Bind(engine::ClassBinder<FlagAnimator>& b);

private:
    engine::Sequence _sequence;
};
