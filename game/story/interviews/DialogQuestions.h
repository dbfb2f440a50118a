#pragma once
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
}

// A numbered choice: answer button i fires AnswersActions[i].
class DialogQuestions : public engine::Component {
public:
    std::vector<engine::Button*> AnswersButtons;
    std::vector<engine::BoundEvent> AnswersActions;

    // Wires each button's click to ChooseAnswer(its index); called from the scene data.
    void InitializeAnswerActions();
    void ChooseAnswer(int id);

    static void Bind(engine::ClassBinder<DialogQuestions>& b);

private:
    bool _initialized = false;
};
