#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace EvidenceMinigame {

class IFoundBehavior;

// Marks the collider that finds hidden items (the lens). Nothing else finds them.
class HiddenItemChecker : public engine::Component {
public:
    static void Bind(engine::ClassBinder<HiddenItemChecker>& b);
};

// An item hidden in the shop until spawned; the lens entering its trigger area finds it: Found
// fires first, then the item's own find behaviour. An item is found once.
class HiddenItem : public engine::Component {
public:
    engine::Component* _foundMonoBehavior = nullptr;  // a component of the item implementing IFoundBehavior
    engine::Event<> Found;

    IFoundBehavior* _foundBehavior() const;
    bool IsFound() const { return _found; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    static void Bind(engine::ClassBinder<HiddenItem>& b);

private:
    bool _found = false;
};

}  // namespace EvidenceMinigame
