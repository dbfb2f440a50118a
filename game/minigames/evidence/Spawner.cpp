#include "game/minigames/evidence/Spawner.h"

#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"

namespace EvidenceMinigame {

void Spawner::Spawn() { SaveStore::AddInt("InvestigationDay", 1); }

void Spawner::OnEvidenceFound() { EvidenceFound.Invoke(); }

void Spawner::Bind(engine::ClassBinder<Spawner>& b) {
    b.method("Spawn", &Spawner::Spawn);
    b.method("OnEvidenceFound", &Spawner::OnEvidenceFound);
}

}  // namespace EvidenceMinigame

ENGINE_REGISTER_COMPONENT(EvidenceMinigame::Spawner);
