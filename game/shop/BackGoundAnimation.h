#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine
class DayLogic;

// The view behind the shop's window comes alive when the day starts, and the morning light
// fades away over the day.
class BackGoundAnimation : public engine::Component {
public:
    static constexpr float kLightSeconds = 120;

    DayLogic* _dayLogic = nullptr;
    engine::Animator* BehindWindow = nullptr;
    engine::Image* Light = nullptr;

    static void Bind(engine::ClassBinder<BackGoundAnimation>& b);

protected:
    void Awake() override;

private:
    void DayStarted();
    engine::Tween _fade;
};
