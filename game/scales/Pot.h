#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

// The weight sensor of one pan: the bodies lying on it and the sum of their masses.
// The day reads `objects` to know whether the goods of an order lie on a pan. Collecting bodies
// by trigger and laying them out on the pan are added with the pans and dragging.
class Pot : public engine::Component {
public:
    float Weight = 0;
    std::vector<engine::GameObject*> objects;

    bool Holds(const engine::GameObject* o) const;

    static void Bind(engine::ClassBinder<Pot>& b);
};
