#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
}  // namespace engine

// Pictures unlocked by the story: a locked one ("Gallery" + index not 1) shows Question, cannot
// be pressed and hides its title background.
class Gallery : public engine::Component {
public:
    engine::Sprite* Question = nullptr;
    std::vector<engine::Image*> Images;
    std::vector<engine::GameObject*> TitleBGs;

    void Awake() override;
    static void Bind(engine::ClassBinder<Gallery>& b);
};
