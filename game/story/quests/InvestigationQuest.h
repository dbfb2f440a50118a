#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/story/quests/IQuestable.h"

namespace EvidenceMinigame {
class Spawner;
}
class OneQuestArc;

// The investigation: starts the evidence search and, once the evidence is found, fires its
// event and ticks the first sub-quest of its arc.
class InvestigationQuest : public engine::Component, public IQuestable {
public:
    EvidenceMinigame::Spawner* _spawner = nullptr;
    OneQuestArc* _quest = nullptr;
    engine::BoundEvent _evidenceFound;

    void Activate() override;
    void OnEvidenceFound();

    void OnDestroy() override;
    static void Bind(engine::ClassBinder<InvestigationQuest>& b);

private:
    engine::Event<>::Token _token = 0;
    bool _subscribed = false;
};
