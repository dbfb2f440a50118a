#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

// Makes its object appear by growing: each time it is shown its scale drops to zero, and a
// second later it grows to full size.
class StartScaler : public engine::Component {
public:
    float _duration = 0.5f;
    engine::Ease _ease = engine::Ease::OutBack;
    engine::Transform* _transform = nullptr;  // its own when not set

    void Awake() override;
    void OnEnable() override;
    static void Bind(engine::ClassBinder<StartScaler>& b);

private:
    engine::Tween _tween;
};
