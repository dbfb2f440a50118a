#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

class Eyes;
class Scales;

// Scales whose eyes follow the heavier pan.
class ScalesWithEyes : public engine::Component {
public:
    Scales* _scales = nullptr;
    Eyes* _eyes = nullptr;
    float _eyesSpeed = 3;
    // Eased towards the right pan's weight less the left's (kg); the eyes turn by it in radians.
    float _eyesRotation = 0;

    void Update() override;
    static void Bind(engine::ClassBinder<ScalesWithEyes>& b);
};
