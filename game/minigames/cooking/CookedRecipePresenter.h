#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Image;
class Sprite;
}  // namespace engine

namespace Cooking {

// The picture of the sweet just cooked, over the boiler.
class CookedRecipePresenter : public engine::Component {
public:
    engine::Animator* _animator = nullptr;
    engine::Image* _preview = nullptr;

    void Show(engine::Sprite* sprite);
    void Hide();

    static void Bind(engine::ClassBinder<CookedRecipePresenter>& b);
};

}  // namespace Cooking
