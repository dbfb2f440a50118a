#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// One eye of a scales model: it turns, and its pupil sits in the middle or looks aside.
class Eye : public engine::Component {
public:
    engine::Transform* _transform = nullptr;  // its own when not set
    engine::Transform* _elev = nullptr;       // the pupil
    engine::Vec3 _lookingPosition{0, -0.1f, 0};
    engine::Vec3 _defaultPosition{0, 0, 0};

    // The eye's rotation becomes `angle` degrees.
    void Rotate(float angle);
    void SetLookingState();
    void SetDefaultState();

    void Awake() override;
    static void Bind(engine::ClassBinder<Eye>& b);
};
