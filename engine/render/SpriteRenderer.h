#pragma once
#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Draws a sprite at its object's transform in the world. Higher sorting orders draw on top.
class SpriteRenderer : public Component {
public:
    Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    static void Bind(ClassBinder<SpriteRenderer>& b);
};

}  // namespace engine
