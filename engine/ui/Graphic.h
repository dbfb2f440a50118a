#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

// Something drawn on a canvas inside its RectTransform. raycastTarget elements take pointer input.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // The colour with the alpha of enclosing canvas groups applied.
    Color EffectiveColor() const;
    static void Bind(ClassBinder<Graphic>& b);
};

}  // namespace engine
