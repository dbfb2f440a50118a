#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "game/story/dialogue/Replicas.h"

namespace NPC::Dialogue {

class ReplicasHub;

// Builds a customer's phrase pools from plain Russian and English arrays.
class ReplicasBuilder {
public:
    std::vector<std::string> _startReplicasRu, _startReplicasEn;
    std::vector<std::string> _waitingReplicasRu, _waitingReplicasEn;
    std::vector<std::string> _successReplicasRu, _successReplicasEn;
    std::vector<std::string> _failTimeReplicasRu, _failTimeReplicasEn;
    std::vector<std::string> _failWeightReplicasRu, _failWeightReplicasEn;

    // English at index 0 ("En"), Russian at index 1 ("Ru").
    static Replicas BuildReplica(const std::vector<std::string>& ruReplicas, const std::vector<std::string>& enReplicas);
    // Start, waiting, success, fail-weight and fail-time pools; the news pool is left alone.
    void Build(ReplicasHub& replicasHub) const;
    void Clear();

    static void Bind(engine::ClassBinder<ReplicasBuilder>& b);
};

}  // namespace NPC::Dialogue
