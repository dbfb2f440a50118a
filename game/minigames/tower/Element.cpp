#include "game/minigames/tower/Element.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/minigames/tower/ContactChecker.h"

namespace BuildingTower::Section {

void Element::Initialize() {
    engine::GameObject* block = _presenter.gameObject();
    if (!block || _contactChecker) return;
    _contactChecker = block->AddComponent<ContactChecker>();
    _checkerLife = _contactChecker->lifeToken();
    _contactChecker->Owner = this;
    _contactChecker->Put += [this](Element* contact) { OnPut(contact); };
    _contactChecker->Removed += [this] { OnRemoved(); };
    CreateTrigger();
}

// A box a fifth of the block's size whose centre is 0.6 of the block's height above its
// origin: it sticks out over the top edge, where a block put on this one rests.
void Element::CreateTrigger() {
    engine::GameObject* block = _presenter.gameObject();
    if (!block) return;
    const engine::Vec2 size = _presenter.Size();
    auto* trigger = block->AddComponent<engine::BoxCollider2D>();
    trigger->size({size.x / 5, size.y / 5});
    trigger->offset({0, size.y - 2 * (size.y / 5)});
    trigger->isTrigger(true);
}

void Element::OnPut(Element* contact) {
    _upperElement = contact;
    Put.Invoke(this);
}

void Element::OnRemoved() {
    _upperElement = nullptr;
    Removed.Invoke(this);
}

void Element::Release() {
    if (_contactChecker && !_checkerLife.expired()) {
        _contactChecker->Put.Clear();
        _contactChecker->Removed.Clear();
        _contactChecker->Owner = nullptr;
    }
    _contactChecker = nullptr;
    _upperElement = nullptr;
}

void Element::Bind(engine::ClassBinder<Element>& b) {
    b.field("_weight", &Element::_weight);
    b.field("_presenter", &Element::_presenter);
}

}  // namespace BuildingTower::Section
ENGINE_REGISTER_TYPE(BuildingTower::Section::Element);
