#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace EvidenceMinigame {

// The evidence search, as far as the investigation quest uses it: Spawn() starts a day's search
// and EvidenceFound is raised when the evidence is found. The search itself (trash, the hidden
// evidence and their pictures) is the evidence mini-game's own.
class Spawner : public engine::Component {
public:
    engine::Event<> EvidenceFound;

    // Counts the search in "InvestigationDay".
    void Spawn();
    // The evidence was found.
    void OnEvidenceFound();

    static void Bind(engine::ClassBinder<Spawner>& b);
};

}  // namespace EvidenceMinigame
