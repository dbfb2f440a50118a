#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

class Eye;

// A pair of eyes that turn together, up to `_maxAngle` degrees either way, and look aside once
// they are turned by 2 degrees or more.
class Eyes : public engine::Component {
public:
    Eye* _left = nullptr;
    Eye* _right = nullptr;
    float _maxAngle = 30;

    void Rotate(float angle);
    void CheckDefaultState(float angle);

    static void Bind(engine::ClassBinder<Eyes>& b);
};
