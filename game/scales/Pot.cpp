#include "game/scales/Pot.h"

#include <algorithm>

bool Pot::Holds(const engine::GameObject* o) const { return o && std::find(objects.begin(), objects.end(), o) != objects.end(); }

void Pot::Bind(engine::ClassBinder<Pot>& b) {
    b.field("Weight", &Pot::Weight);
    b.field("objects", &Pot::objects);
}
ENGINE_REGISTER_COMPONENT(Pot);
