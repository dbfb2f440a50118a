/*
 * Links a row of answer buttons to a row of actions by their shared index. InitializeAnswerActions
 * must be called once before clicks have an effect; each click then goes through ChooseAnswer,
 * which can also be called directly with a number.
 */
#include "game/story/interviews/DialogQuestions.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

void DialogQuestions::InitializeAnswerActions() {
    // A second call would make every click choose twice.
    if (_initialized) return;
    _initialized = true;
    auto life = lifeToken();
    for (std::size_t i = 0; i < AnswersButtons.size(); ++i) {
        if (!AnswersButtons[i]) continue;
        // Each listener captures its own copy of the index, so button 2 still chooses 2 after the
        // loop has ended.
        const int id = static_cast<int>(i);
        AnswersButtons[i]->onClick.AddListener([this, life, id] {
            if (!life.expired()) ChooseAnswer(id);
        });
    }
}

void DialogQuestions::ChooseAnswer(int id) {
    // A number without a button is logged and ignored.
    if (id < 0 || id >= static_cast<int>(AnswersButtons.size())) {
        engine::LogWarning("Варианта ответа номер " + std::to_string(id) + " не существует!");
        return;
    }
    // A button that has no action at its index does nothing when clicked; the validation reports
    // such uneven lists.
    if (id < static_cast<int>(AnswersActions.size())) AnswersActions[static_cast<std::size_t>(id)].Invoke();
}

void DialogQuestions::Bind(engine::ClassBinder<DialogQuestions>& b) {
    b.field("AnswersButtons", &DialogQuestions::AnswersButtons);
    b.field("AnswersActions", &DialogQuestions::AnswersActions);
    b.method("InitializeAnswerActions", &DialogQuestions::InitializeAnswerActions);
    b.method("ChooseAnswer", &DialogQuestions::ChooseAnswer);
    b.validate([](const DialogQuestions& d, engine::ValidationReport& r) {
        if (d.AnswersActions.size() != d.AnswersButtons.size()) r.Add("AnswersActions", "needs one action per button");
    });
}
ENGINE_REGISTER_COMPONENT(DialogQuestions);
