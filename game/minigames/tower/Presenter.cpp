/*
 * Gives the tower code a block's size, taken from its box collider.
 */
#include "game/minigames/tower/Presenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider2D.h"

namespace BuildingTower::Section {

// With no collider the size is zero, so a trigger derived from it has no extent.
engine::Vec2 Presenter::Size() const { return _collider ? _collider->size() : engine::Vec2{0, 0}; }

void Presenter::Bind(engine::ClassBinder<Presenter>& b) {
    b.field("_gameObject", &Presenter::_gameObject);
    b.field("_collider", &Presenter::_collider);
}

}  // namespace BuildingTower::Section
ENGINE_REGISTER_TYPE(BuildingTower::Section::Presenter);
