#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class NPCGiveQuest;

// The phrases of an interview: a common opening, then one of two reactions.
class PhrasesBuilder : public engine::Component {
public:
    std::vector<std::string> _startPhrasesRu, _startPhrasesEn;
    std::vector<std::string> _correctPhrasesRu, _correctPhrasesEn;
    std::vector<std::string> _incorrectPhrasesRu, _incorrectPhrasesEn;

    int StartPhrasesAmount() const { return static_cast<int>(_startPhrasesEn.size()); }
    // The opening followed by the named reaction, as a new list.
    std::vector<std::string> GetCorrectPhrasesRu() const;
    std::vector<std::string> GetCorrectPhrasesEn() const;
    std::vector<std::string> GetIncorrectPhrasesRu() const;
    std::vector<std::string> GetIncorrectPhrasesEn() const;

    static void Bind(engine::ClassBinder<PhrasesBuilder>& b);
};

// The texts of the answer buttons in both languages: one correct, one per wrong button.
class Answers : public engine::Component {
public:
    std::string _correctAnswerRu, _correctAnswerEn;
    std::vector<std::string> _incorrectAnswerRu, _incorrectAnswerEn;

    const std::string& GetCorrectAnswer() const;
    const std::vector<std::string>& GetIncorrectAnswers() const;

    static void Bind(engine::ClassBinder<Answers>& b);
};

// One answer button with its label.
class AnswerPresenter : public engine::Component {
public:
    engine::Text* _label = nullptr;
    engine::Button* _button = nullptr;

    void Label(const std::string& text);
    // Adds the listener to the button's click; the token removes it again.
    std::uint64_t AddClicked(std::function<void()> listener);
    void RemoveClicked(std::uint64_t token);

    static void Bind(engine::ClassBinder<AnswerPresenter>& b);
};

// Puts the texts and handlers on the correct button and on the wrong ones.
class AnswerButtonsBuilder : public engine::Component {
public:
    AnswerPresenter* _correctAnswer = nullptr;
    std::vector<AnswerPresenter*> _incorrectAnswers;

    void BuildCorrectAnswer(const std::string& text, std::function<void()> handler);
    // text needs an entry for every wrong button; missing ones leave the button's label empty.
    void BuildIncorrectAnswer(const std::vector<std::string>& text, std::function<void()> handler);

    static void Bind(engine::ClassBinder<AnswerButtonsBuilder>& b);
};

// A story character who asks a question: says the opening, waits for an answer on the buttons
// and goes on with the reaction that matches it.
class Interviewer : public engine::Component {
public:
    NPCGiveQuest* _target = nullptr;
    PhrasesBuilder* _phrasesBuilder = nullptr;
    AnswerButtonsBuilder* _buttonsBuilder = nullptr;
    Answers* _answers = nullptr;
    engine::BoundEvent _startPhrasesEnded;
    engine::BoundEvent _answered;
    engine::BoundEvent _correctAnswered;
    engine::BoundEvent _incorrectAnswered;

    engine::BoundEvent& Answered() { return _answered; }
    engine::BoundEvent& CorrectAnswered() { return _correctAnswered; }
    engine::BoundEvent& IncorrectAnswered() { return _incorrectAnswered; }

    void Activate();
    void SetPhrases();
    void SetAnswers();
    void OnCorrectAnswer();
    void OnIncorrectAnswer();

    static void Bind(engine::ClassBinder<Interviewer>& b);
};
