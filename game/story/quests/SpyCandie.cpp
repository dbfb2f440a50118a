/*
 * Decides by collision whether the prop gets used: Accepts looks for a Candie on the touched
 * object and a bandit customer in the day, and an accepted touch fires SlipIn and then destroys
 * the prop.
 */
#include "game/story/quests/SpyCandie.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collision2D.h"
#include "game/day/Candie.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/firstdays/Bandit.h"
#include "game/story/firstdays/BanditsController.h"
#include "game/story/quests/Quests.h"

bool SpyCandie::Accepts(engine::GameObject& other) const {
    if (!other.GetComponent<Candie>()) return false;
    ::DayLogic* day = quests ? quests->DayLogic : nullptr;
    if (!day || !day->BanditCustomer) return false;
    if (!HotSauce) return true;
    auto* bandit = day->banditsController ? day->banditsController->Current() : nullptr;
    return bandit && bandit->BanditName == ::BanditName::Peper && SaveStore::GetInt("SpyCandie") != 1;
}

void SpyCandie::OnCollisionEnter2D(engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject();
    if (_used || !other || !Accepts(*other)) return;
    // Set before SlipIn runs, so a further collision, even one raised while its listeners are
    // still working, is turned away.
    _used = true;
    SlipIn.Invoke();
    engine::GameObject::Destroy(&gameObject());
}

void SpyCandie::Bind(engine::ClassBinder<SpyCandie>& b) {
    b.field("quests", &SpyCandie::quests);
    b.field("SlipIn", &SpyCandie::SlipIn);
    b.field("HotSauce", &SpyCandie::HotSauce);
}
ENGINE_REGISTER_COMPONENT(SpyCandie);
