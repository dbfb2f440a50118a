#pragma once

// A quest's own mechanics, started by the scene data (a character's OnQuestActive or a phrase
// effect). Components that implement it also derive from engine::Component.
class IQuestable {
public:
    virtual ~IQuestable() = default;
    virtual void Activate() = 0;
};
