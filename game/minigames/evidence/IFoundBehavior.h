#pragma once

namespace EvidenceMinigame {

// A hidden item's reaction to being found by the lens.
class IFoundBehavior {
public:
    virtual ~IFoundBehavior() = default;
    virtual void OnFound() = 0;
};

}  // namespace EvidenceMinigame
