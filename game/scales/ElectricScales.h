#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}
class Scales;

// The digital read-out of the electric scales: the difference of the pans, eased towards its
// new value, with two decimals.
class ElectricScales : public engine::Component {
public:
    Scales* ElecticSCLS = nullptr;
    engine::Text* Text = nullptr;
    float curent = 0;
    float speed = 5;

    void Update() override;
    static void Bind(engine::ClassBinder<ElectricScales>& b);
};
