/*
 * Takes the absolute difference of the two weights that Scales publishes, moves the shown value
 * part of the way there each frame and writes it to the label.
 */
#include "game/scales/ElectricScales.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/progress/Format.h"
#include "game/scales/Scales.h"

void ElectricScales::Update() {
    if (!ElecticSCLS) return;
    const float target = std::fabs(ElecticSCLS->leftWeight - ElecticSCLS->rightWeight);
    // At speed 5 a 0.02 s frame covers a tenth of the gap; the clamp keeps a frame longer than 0.2
    // s from overshooting.
    curent = engine::Lerp(curent, target, engine::Clamp01(engine::Time::deltaTime() * speed));
    if (Text) {
        std::string shown = Format::N2(curent);
        if (Text->text() != shown) Text->text(shown);
    }
}

void ElectricScales::Bind(engine::ClassBinder<ElectricScales>& b) {
    b.field("ElecticSCLS", &ElectricScales::ElecticSCLS);
    b.field("Text", &ElectricScales::Text);
    b.field("curent", &ElectricScales::curent);
    b.field("speed", &ElectricScales::speed);
}
ENGINE_REGISTER_COMPONENT(ElectricScales);
