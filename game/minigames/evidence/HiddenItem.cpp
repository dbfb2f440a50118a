#include "game/minigames/evidence/HiddenItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "game/minigames/evidence/IFoundBehavior.h"

namespace EvidenceMinigame {

void HiddenItemChecker::Bind(engine::ClassBinder<HiddenItemChecker>&) {}

IFoundBehavior* HiddenItem::_foundBehavior() const { return dynamic_cast<IFoundBehavior*>(_foundMonoBehavior); }

void HiddenItem::OnTriggerEnter2D(engine::Collider2D& other) {
    if (_found || !other.gameObject().GetComponent<HiddenItemChecker>()) return;
    _found = true;  // its find animation may carry it through the lens again
    Found.Invoke();
    if (IFoundBehavior* behavior = _foundBehavior()) behavior->OnFound();
}

void HiddenItem::Bind(engine::ClassBinder<HiddenItem>& b) {
    b.field("_foundMonoBehavior", &HiddenItem::_foundMonoBehavior);
    // An item without a find behaviour would be found and stay where it is: refuse the scene.
    b.checkOnLoad([](const HiddenItem& item, engine::ValidationReport& r) {
        if (!item._foundMonoBehavior)
            r.Add("_foundMonoBehavior", item.gameObject().name + " needs to implement IFoundBehavior");
        else if (!item._foundBehavior())
            r.Add("_foundMonoBehavior", item._foundMonoBehavior->gameObject().name + " needs to implement IFoundBehavior");
    });
}

}  // namespace EvidenceMinigame

ENGINE_REGISTER_COMPONENT(EvidenceMinigame::HiddenItemChecker);
ENGINE_REGISTER_COMPONENT(EvidenceMinigame::HiddenItem);
