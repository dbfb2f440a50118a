#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Math.h"

namespace engine {
class BoxCollider2D;
class GameObject;
}  // namespace engine

namespace BuildingTower::Section {

// What a tower block is in the scene: its object and its own box collider.
class Presenter {
public:
    engine::GameObject* gameObject() const { return _gameObject; }
    engine::BoxCollider2D* collider() const { return _collider; }
    // The block collider's size in local units.
    engine::Vec2 Size() const;

    static void Bind(engine::ClassBinder<Presenter>& b);

    engine::GameObject* _gameObject = nullptr;
    engine::BoxCollider2D* _collider = nullptr;
};

}  // namespace BuildingTower::Section
