/*
 * Holds one language's phrases and hands them out by index or at random, answering with empty text
 * where there is nothing to give.
 */
#include "game/story/dialogue/LocalizatedReplicas.h"

#include "engine/core/Random.h"
#include "engine/core/Registry.h"

namespace NPC::Dialogue {

// Replaces the name and the whole list. The parameters are taken by value and moved in, so later
// changes to the caller's list do not reach this one.
void LocalizatedReplicas::Initialize(std::string languageName, std::vector<std::string> replicas) {
    _languageName = std::move(languageName);
    _replicas = std::move(replicas);
}

std::string LocalizatedReplicas::GetConcreteReplica(int id) const {
    // With three phrases, ids 0 to 2 are served, while -1 and 3 give the empty text.
    if (id < 0 || id >= static_cast<int>(_replicas.size())) return {};
    return _replicas[id];
}

std::string LocalizatedReplicas::GetRandomReplica() const {
    if (_replicas.empty()) return {};
    return _replicas[engine::Random::Range(0, static_cast<int>(_replicas.size()))];
}

void LocalizatedReplicas::Bind(engine::ClassBinder<LocalizatedReplicas>& b) {
    b.field("_languageName", &LocalizatedReplicas::_languageName);
    b.field("_replicas", &LocalizatedReplicas::_replicas);
}
ENGINE_REGISTER_TYPE(NPC::Dialogue::LocalizatedReplicas);

}  // namespace NPC::Dialogue
