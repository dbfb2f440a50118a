#pragma once
#include <string>
#include <vector>

#include "game/story/quests/NPCGiveQuest.h"

class IDoneable;

// A story character whose phrases and effect depend on whether a quest goal was reached when the
// scene was created.
class NPCGiveVariableQuest : public NPCGiveQuest {
public:
    engine::Component* _questGoalComponent = nullptr;
    std::vector<std::string> _correctTextRU;
    std::vector<std::string> _correctTextEN;
    engine::BoundEvent _correctEffect;
    std::vector<std::string> _incorrectTextRU;
    std::vector<std::string> _incorrectTextEN;
    engine::BoundEvent _incorrectEffect;

    IDoneable* _questGoal() const;
    // The store int ID followed by "IsCorrect".
    bool IsCorrect() const;
    void IsCorrect(bool value);

    void SetCorrectText();
    void SetIncorrectText();
    void SetCorrectEffect();
    void SetIncorrectEffect();

    void Awake() override;
    static void Bind(engine::ClassBinder<NPCGiveVariableQuest>& b);
};
