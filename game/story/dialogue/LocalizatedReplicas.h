#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"

namespace NPC::Dialogue {

// The phrases of one pool in one language.
class LocalizatedReplicas {
public:
    void Initialize(std::string languageName, std::vector<std::string> replicas);
    // Phrase id; the empty text for an id outside the list.
    std::string GetConcreteReplica(int id) const;
    // A phrase drawn uniformly from the list; the empty text when the list is empty.
    std::string GetRandomReplica() const;

    const std::string& languageName() const { return _languageName; }
    const std::vector<std::string>& replicas() const { return _replicas; }

    static void Bind(engine::ClassBinder<LocalizatedReplicas>& b);

private:
    std::string _languageName;  // "En" or "Ru"; informative only
    std::vector<std::string> _replicas;
};

}  // namespace NPC::Dialogue
