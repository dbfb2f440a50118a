#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// One quest arc of the journal: a heading and one line per sub-quest, each with a check mark.
// Shown while the store int named by Id is 1; sub-quest n is done once Id + n is 1.
class OneQuestArc : public engine::Component {
public:
    engine::GameObject* Parent = nullptr;
    engine::GameObject* Title = nullptr;
    std::string Id;
    std::vector<engine::GameObject*> Notes;

    // Fired whenever an arc is shown or hidden or a sub-quest is ticked; one listener at most.
    static std::function<void()> OnQuestLogChanged;

    bool Active() const;
    void Active(bool value);
    void DoneQuest(int id);

    void Start() override;
    static void Bind(engine::ClassBinder<OneQuestArc>& b);
};
