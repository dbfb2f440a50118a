#pragma once
#include <array>
#include <string>

#include "engine/core/BindFwd.h"
#include "game/story/dialogue/LocalizatedReplicas.h"

namespace NPC::Dialogue {

// One phrase pool in both languages, indexed by the language index: 0 English, 1 Russian.
// An index outside 0..1 reads the English list.
class Replicas {
public:
    void Initialize(std::array<LocalizatedReplicas, 2> localizatedReplicas);
    std::string GetConcreteReplica(int language, int id) const;
    std::string GetRandomReplica(int language) const;
    const LocalizatedReplicas& Language(int language) const;

    static void Bind(engine::ClassBinder<Replicas>& b);

private:
    std::array<LocalizatedReplicas, 2> _localizatedReplicas{};
};

}  // namespace NPC::Dialogue
