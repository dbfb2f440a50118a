#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Shake and zoom effects on its own object, bound in the scene data. An interface element
// shakes its anchored position (canvas units), a world object its local position.
class VFX : public engine::Component {
public:
    void SetVerticalEasyShake(float duration);
    void SetEasyShake(float duration);
    void SetZoom(float duration);

    static void Bind(engine::ClassBinder<VFX>& b);

private:
    void Shake(float duration, engine::Vec3 strength);
};
