#pragma once
#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {

// Limits sprites that interact with masks to the opaque pixels of this sprite (in the world).
class SpriteMask : public Component {
public:
    Sprite* sprite = nullptr;
    float alphaCutoff = 0.2f;
    // Only renderers whose sorting order lies in [frontOrderMin, frontOrderMax] are masked.
    int orderMin = -32768;
    int orderMax = 32767;

    static void Bind(ClassBinder<SpriteMask>& b);
};

}  // namespace engine
