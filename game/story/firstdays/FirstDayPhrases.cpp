/*
 * Gives one shared set of start replicas to the customers of the hub when Apply is called.
 */
#include "game/story/firstdays/FirstDayPhrases.h"

#include "engine/core/Registry.h"
#include "game/day/Customer.h"
#include "game/day/CustomersHub.h"
#include "game/story/dialogue/ReplicasHub.h"

void FirstDayPhrases::Apply() {
    if (!_customersHub) return;
    for (Customer* c : _customersHub->Customers()) {
        if (!c) continue;
        // The hub the customer already refers to comes first; the component lookup covers a
        // customer whose reference is not set. A customer with neither is skipped.
        auto* hub = c->ReplicasHub() ? c->ReplicasHub() : c->gameObject().GetComponent<NPC::Dialogue::ReplicasHub>();
        if (hub) hub->ChangeStartReplicas(_replicas);
    }
}

void FirstDayPhrases::Bind(engine::ClassBinder<FirstDayPhrases>& b) {
    b.field("_customersHub", &FirstDayPhrases::_customersHub);
    b.field("_replicas", &FirstDayPhrases::_replicas);
    b.method("Apply", &FirstDayPhrases::Apply);
}
ENGINE_REGISTER_COMPONENT(FirstDayPhrases);
