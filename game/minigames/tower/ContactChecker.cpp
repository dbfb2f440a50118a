#include "game/minigames/tower/ContactChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"

namespace BuildingTower::Section {

void ContactChecker::Awake() { _transform = &transform(); }

ContactChecker* ContactChecker::OtherOnTop(engine::Collider2D& other) const {
    // A trigger of the other block is not the block itself.
    if (other.isTrigger()) return nullptr;
    auto* checker = other.gameObject().GetComponent<ContactChecker>();
    return checker == this ? nullptr : checker;
}

void ContactChecker::OnTriggerEnter2D(engine::Collider2D& other) {
    ContactChecker* checker = OtherOnTop(other);
    if (!checker || !_transform) return;
    if (!(_transform->position().y < other.gameObject().transform().position().y)) return;
    ++_above[checker];
    Put.Invoke(checker->Owner);
}

// A block that came on from above has left once its last solid collider is out, wherever it
// went (a knocked-down block may fall below this one's height).
void ContactChecker::OnTriggerExit2D(engine::Collider2D& other) {
    ContactChecker* checker = OtherOnTop(other);
    if (!checker) return;
    auto it = _above.find(checker);
    if (it == _above.end()) return;
    if (--it->second > 0) return;
    _above.erase(it);
    Removed.Invoke();
}

void ContactChecker::Bind(engine::ClassBinder<ContactChecker>&) {}

}  // namespace BuildingTower::Section
ENGINE_REGISTER_COMPONENT(BuildingTower::Section::ContactChecker);
