#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
}
class Advertisment;

// A button that pays a fixed sum into the stored money for every watched rewarded video.
class InvestmentsMoneyButton : public engine::Component {
public:
    engine::Button* myButton = nullptr;
    Advertisment* _advertisment = nullptr;
    static constexpr float kReward = 75;

    void Awake() override;
    void Update() override;
    static void Bind(engine::ClassBinder<InvestmentsMoneyButton>& b);

private:
    void Pressed();
};
