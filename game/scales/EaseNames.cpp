/*
 * Fills the engine's name table for easing curves, so that a curve can be looked up by the text
 * EaseName gives for it.
 */
#include "game/scales/EaseNames.h"

#include <initializer_list>

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"

void DefineEaseNames() {
    using engine::Ease;
    // Assigning through the index overwrites an existing entry, so a repeated call leaves the same
    // table.
    for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
                   Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, Ease::InBack,
                   Ease::OutBack, Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,
                   Ease::OutBounce, Ease::InOutBounce, Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash})
        engine::EnumNames<Ease>::map()[engine::EaseName(e)] = e;
}
