/*
 * Couples the two language lists of a pool and passes each request to the chosen one, which itself
 * handles bad ids and empty lists.
 */
#include "game/story/dialogue/Replicas.h"

#include "engine/core/Registry.h"

namespace NPC::Dialogue {

void Replicas::Initialize(std::array<LocalizatedReplicas, 2> localizatedReplicas) { _localizatedReplicas = std::move(localizatedReplicas); }

// Only 1 selects Russian; 0, -1 or 7 all give English, so the two-element array is never read out
// of range.
const LocalizatedReplicas& Replicas::Language(int language) const { return _localizatedReplicas[language == 1 ? 1 : 0]; }

std::string Replicas::GetConcreteReplica(int language, int id) const { return Language(language).GetConcreteReplica(id); }

std::string Replicas::GetRandomReplica(int language) const { return Language(language).GetRandomReplica(); }

void Replicas::Bind(engine::ClassBinder<Replicas>& b) { b.field("_localizatedReplicas", &Replicas::_localizatedReplicas); }
ENGINE_REGISTER_TYPE(NPC::Dialogue::Replicas);

}  // namespace NPC::Dialogue
