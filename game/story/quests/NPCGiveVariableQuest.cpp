/*
 * Picks one of two sets of phrases and one of two effects for a story character by asking a goal
 * component whether it is done. Awake copies the chosen texts into the inherited TextRU and TextEN
 * and hooks the chosen event onto the inherited effect. All of this is in place before
 * NPCGiveQuest::Awake runs.
 */
#include "game/story/quests/NPCGiveVariableQuest.h"

#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/IDoneable.h"

// Null both for an unset field and for a component that does not implement IDoneable; Awake takes
// either as a goal not reached, while the validator reports the second.
IDoneable* NPCGiveVariableQuest::_questGoal() const { return dynamic_cast<IDoneable*>(_questGoalComponent); }

// Awake does not read this flag: its choice rests on the goal's IsDone alone.
bool NPCGiveVariableQuest::IsCorrect() const { return SaveStore::GetInt(ID + "IsCorrect") == 1; }
void NPCGiveVariableQuest::IsCorrect(bool value) { SaveStore::SetInt(ID + "IsCorrect", value ? 1 : 0); }

void NPCGiveVariableQuest::SetCorrectText() {
    TextRU = _correctTextRU;
    TextEN = _correctTextEN;
}

void NPCGiveVariableQuest::SetIncorrectText() {
    TextRU = _incorrectTextRU;
    TextEN = _incorrectTextEN;
}

void NPCGiveVariableQuest::SetCorrectEffect() {
    auto life = lifeToken();
    // The life token is captured beside this, so an effect fired after the component is gone does
    // nothing.
    effect.AddListener([this, life] {
        if (!life.expired()) _correctEffect.Invoke();
    });
}

void NPCGiveVariableQuest::SetIncorrectEffect() {
    auto life = lifeToken();
    effect.AddListener([this, life] {
        if (!life.expired()) _incorrectEffect.Invoke();
    });
}

// Decided once, when the scene is created: a goal reached later in the day does not change it.
void NPCGiveVariableQuest::Awake() {
    const IDoneable* goal = _questGoal();
    if (goal && goal->IsDone()) {
        SetCorrectText();
        SetCorrectEffect();
    } else {
        SetIncorrectText();
        SetIncorrectEffect();
    }
    NPCGiveQuest::Awake();
}

void NPCGiveVariableQuest::Bind(engine::ClassBinder<NPCGiveVariableQuest>& b) {
    b.base<NPCGiveQuest>();
    b.field("_questGoalComponent", &NPCGiveVariableQuest::_questGoalComponent);
    b.field("_correctTextRU", &NPCGiveVariableQuest::_correctTextRU);
    b.field("_correctTextEN", &NPCGiveVariableQuest::_correctTextEN);
    b.field("_correctEffect", &NPCGiveVariableQuest::_correctEffect);
    b.field("_incorrectTextRU", &NPCGiveVariableQuest::_incorrectTextRU);
    b.field("_incorrectTextEN", &NPCGiveVariableQuest::_incorrectTextEN);
    b.field("_incorrectEffect", &NPCGiveVariableQuest::_incorrectEffect);
    b.method("IsCorrect", static_cast<void (NPCGiveVariableQuest::*)(bool)>(&NPCGiveVariableQuest::IsCorrect));
    b.method("SetCorrectText", &NPCGiveVariableQuest::SetCorrectText);
    b.method("SetIncorrectText", &NPCGiveVariableQuest::SetIncorrectText);
    b.method("SetCorrectEffect", &NPCGiveVariableQuest::SetCorrectEffect);
    b.method("SetIncorrectEffect", &NPCGiveVariableQuest::SetIncorrectEffect);
    b.validate([](const NPCGiveVariableQuest& q, engine::ValidationReport& r) {
        if (q._questGoalComponent && !q._questGoal())
            r.Add("_questGoalComponent", q._questGoalComponent->typeName() + " must to implement IDoneable");
        // Phrases are picked by one index in the list of the current language, so three Russian
        // phrases against two English ones are reported.
        if (q._correctTextRU.size() != q._correctTextEN.size()) r.Add("_correctTextRU", "must have as many phrases as _correctTextEN");
        if (q._incorrectTextRU.size() != q._incorrectTextEN.size())
            r.Add("_incorrectTextRU", "must have as many phrases as _incorrectTextEN");
    });
}
ENGINE_REGISTER_COMPONENT(NPCGiveVariableQuest);
