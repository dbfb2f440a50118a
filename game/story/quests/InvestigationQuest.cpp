/*
 * Links the evidence search to a quest arc. Activate subscribes to the spawner's EvidenceFound and
 * starts a spawn; each report runs OnEvidenceFound until OnDestroy drops the subscription.
 */
#include "game/story/quests/InvestigationQuest.h"

#include "engine/core/Registry.h"
#include "game/minigames/evidence/Spawner.h"
#include "game/story/quests/OneQuestArc.h"

void InvestigationQuest::Activate() {
    if (!_spawner) return;
    // Repeated activations spawn again but keep a single subscription, made before Spawn so that
    // an early find is not missed.
    if (!_subscribed) {
        auto life = lifeToken();
        _token = _spawner->EvidenceFound += [this, life] {
            if (!life.expired()) OnEvidenceFound();
        };
        _subscribed = true;
    }
    _spawner->Spawn();
}

void InvestigationQuest::OnEvidenceFound() {
    _evidenceFound.Invoke();
    if (_quest) _quest->DoneQuest(0);
}

void InvestigationQuest::OnDestroy() {
    if (_subscribed && _spawner) _spawner->EvidenceFound -= _token;
    _subscribed = false;
}

void InvestigationQuest::Bind(engine::ClassBinder<InvestigationQuest>& b) {
    b.field("_spawner", &InvestigationQuest::_spawner);
    b.field("_quest", &InvestigationQuest::_quest);
    b.field("_evidenceFound", &InvestigationQuest::_evidenceFound);
    b.method("Activate", &InvestigationQuest::Activate);
}
ENGINE_REGISTER_COMPONENT(InvestigationQuest);
