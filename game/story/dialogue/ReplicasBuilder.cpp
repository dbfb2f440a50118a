/*
 * Turns plain Russian and English arrays into phrase pools and hands them to a ReplicasHub. Fill
 * the public arrays, then call Build; the arrays stay filled afterwards, so call Clear before
 * reusing the builder for other phrases. The hub receives copies, and later edits to the arrays
 * reach it only through another Build.
 */
#include "game/story/dialogue/ReplicasBuilder.h"

#include "engine/core/Registry.h"
#include "game/story/dialogue/ReplicasHub.h"

namespace NPC::Dialogue {

// The parameters come Russian first, while the pool stores English first; both are string vectors,
// so the compiler will not catch a swap.
Replicas ReplicasBuilder::BuildReplica(const std::vector<std::string>& ruReplicas, const std::vector<std::string>& enReplicas) {
    LocalizatedReplicas en, ru;
    en.Initialize("En", enReplicas);
    ru.Initialize("Ru", ruReplicas);
    Replicas r;
    // The position decides the language: Replicas reads index 0 as English and 1 as Russian,
    // whatever the names given above.
    r.Initialize({en, ru});
    return r;
}

// Replaces these pools even when their arrays are empty, and such a pool then draws empty text.
// The hub registers its translation pairs in Awake, so phrases built in later are not registered
// by it.
void ReplicasBuilder::Build(ReplicasHub& replicasHub) const {
    replicasHub.ChangeStartReplicas(BuildReplica(_startReplicasRu, _startReplicasEn));
    replicasHub.ChangeWaitingReplica(BuildReplica(_waitingReplicasRu, _waitingReplicasEn));
    replicasHub.ChangeSuccessReplicas(BuildReplica(_successReplicasRu, _successReplicasEn));
    replicasHub.ChangeFailWeightReplica(BuildReplica(_failWeightReplicasRu, _failWeightReplicasEn));
    replicasHub.ChangeFailTimeReplica(BuildReplica(_failTimeReplicasRu, _failTimeReplicasEn));
}

// Assigns a fresh builder, so an array added to the class later is emptied here too.
void ReplicasBuilder::Clear() { *this = ReplicasBuilder{}; }

void ReplicasBuilder::Bind(engine::ClassBinder<ReplicasBuilder>& b) {
    b.field("_startReplicasRu", &ReplicasBuilder::_startReplicasRu);
    b.field("_startReplicasEn", &ReplicasBuilder::_startReplicasEn);
    b.field("_waitingReplicasRu", &ReplicasBuilder::_waitingReplicasRu);
    b.field("_waitingReplicasEn", &ReplicasBuilder::_waitingReplicasEn);
    b.field("_successReplicasRu", &ReplicasBuilder::_successReplicasRu);
    b.field("_successReplicasEn", &ReplicasBuilder::_successReplicasEn);
    b.field("_failTimeReplicasRu", &ReplicasBuilder::_failTimeReplicasRu);
    b.field("_failTimeReplicasEn", &ReplicasBuilder::_failTimeReplicasEn);
    b.field("_failWeightReplicasRu", &ReplicasBuilder::_failWeightReplicasRu);
    b.field("_failWeightReplicasEn", &ReplicasBuilder::_failWeightReplicasEn);
}
ENGINE_REGISTER_TYPE(NPC::Dialogue::ReplicasBuilder);

}  // namespace NPC::Dialogue
