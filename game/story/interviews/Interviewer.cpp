/*
 * Runs an interview: a character says an opening, the player picks an answer on a button, and the
 * talk goes on with the matching reaction. Activate loads the texts into the target NPCGiveQuest,
 * wires the buttons and says the first phrase; from then on the target's own phrase index drives
 * the talk. Opening and reaction travel as one joined list, so a correct answer only has to swap
 * the list under that index. This relies on both joined lists sharing the same opening and, as the
 * validators check, the same length.
 */
#include "game/story/interviews/Interviewer.h"
#include "game/story/dialogue/LocalisedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/NPCGiveQuest.h"

namespace {

// Appends b to a copy of a, so the stored phrase lists stay unchanged. With 3 opening and 2
// reaction phrases the reaction starts at index 3 of the joined list, whichever reaction it is.
std::vector<std::string> Joined(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

bool Russian() { return LocalisedText::IsRussian(); }

}  // namespace

// ---- phrases ----

std::vector<std::string> PhrasesBuilder::GetCorrectPhrasesRu() const { return Joined(_startPhrasesRu, _correctPhrasesRu); }
std::vector<std::string> PhrasesBuilder::GetCorrectPhrasesEn() const { return Joined(_startPhrasesEn, _correctPhrasesEn); }
std::vector<std::string> PhrasesBuilder::GetIncorrectPhrasesRu() const { return Joined(_startPhrasesRu, _incorrectPhrasesRu); }
std::vector<std::string> PhrasesBuilder::GetIncorrectPhrasesEn() const { return Joined(_startPhrasesEn, _incorrectPhrasesEn); }

void PhrasesBuilder::Bind(engine::ClassBinder<PhrasesBuilder>& b) {
    b.field("_startPhrasesRu", &PhrasesBuilder::_startPhrasesRu);
    b.field("_startPhrasesEn", &PhrasesBuilder::_startPhrasesEn);
    b.field("_correctPhrasesRu", &PhrasesBuilder::_correctPhrasesRu);
    b.field("_correctPhrasesEn", &PhrasesBuilder::_correctPhrasesEn);
    b.field("_incorrectPhrasesRu", &PhrasesBuilder::_incorrectPhrasesRu);
    b.field("_incorrectPhrasesEn", &PhrasesBuilder::_incorrectPhrasesEn);
    // Phrases are addressed by index in both languages, while StartPhrasesAmount counts the
    // English opening alone. With 3 English and 2 Russian opening phrases, index 2 would end the
    // opening in English but already be the reaction in Russian.
    b.validate([](const PhrasesBuilder& p, engine::ValidationReport& r) {
        if (p._startPhrasesEn.empty()) r.Add("_startPhrasesEn", "is empty");
        if (p._startPhrasesRu.size() != p._startPhrasesEn.size()) r.Add("_startPhrasesRu", "must have as many phrases as _startPhrasesEn");
        if (p._correctPhrasesRu.size() != p._correctPhrasesEn.size()) r.Add("_correctPhrasesRu", "must have as many phrases as _correctPhrasesEn");
        if (p._incorrectPhrasesRu.size() != p._incorrectPhrasesEn.size())
            r.Add("_incorrectPhrasesRu", "must have as many phrases as _incorrectPhrasesEn");
        // Both reactions follow the opening at the same index, so they have the same length.
        if (p._correctPhrasesEn.size() != p._incorrectPhrasesEn.size()) r.Add("_correctPhrasesEn", "must have as many phrases as _incorrectPhrasesEn");
        if (p._correctPhrasesEn.empty()) r.Add("_correctPhrasesEn", "is empty");
    });
}
ENGINE_REGISTER_COMPONENT(PhrasesBuilder);

// ---- answers ----

const std::string& Answers::GetCorrectAnswer() const { return Russian() ? _correctAnswerRu : _correctAnswerEn; }
// The language is read at the call, so a later change of language reaches a button only when it is
// labelled again.
const std::vector<std::string>& Answers::GetIncorrectAnswers() const { return Russian() ? _incorrectAnswerRu : _incorrectAnswerEn; }

void Answers::Bind(engine::ClassBinder<Answers>& b) {
    b.field("_correctAnswerRu", &Answers::_correctAnswerRu);
    b.field("_correctAnswerEn", &Answers::_correctAnswerEn);
    b.field("_incorrectAnswerRu", &Answers::_incorrectAnswerRu);
    b.field("_incorrectAnswerEn", &Answers::_incorrectAnswerEn);
    b.validate([](const Answers& a, engine::ValidationReport& r) {
        if (a._correctAnswerRu.empty() || a._correctAnswerEn.empty()) r.Add("_correctAnswerEn", "needs both languages");
        if (a._incorrectAnswerRu.size() != a._incorrectAnswerEn.size()) r.Add("_incorrectAnswerRu", "must have as many answers as _incorrectAnswerEn");
    });
}
ENGINE_REGISTER_COMPONENT(Answers);

// ---- buttons ----

void AnswerPresenter::Label(const std::string& text) {
    if (_label) _label->text(text);
}

std::uint64_t AnswerPresenter::AddClicked(std::function<void()> listener) {
    return _button ? _button->onClick.AddListener(std::move(listener)) : 0;
}

void AnswerPresenter::RemoveClicked(std::uint64_t token) {
    if (_button) _button->onClick.RemoveListener(token);
}

void AnswerPresenter::Bind(engine::ClassBinder<AnswerPresenter>& b) {
    b.field("_label", &AnswerPresenter::_label);
    b.field("_button", &AnswerPresenter::_button);
    b.validate([](const AnswerPresenter& p, engine::ValidationReport& r) {
        if (!p._button) r.Add("_button", "is not set");
        if (!p._label) r.Add("_label", "is not set");
    });
}
ENGINE_REGISTER_COMPONENT(AnswerPresenter);

void AnswerButtonsBuilder::BuildCorrectAnswer(const std::string& text, std::function<void()> handler) {
    if (!_correctAnswer) return;
    _correctAnswer->Label(text);
    _correctAnswer->AddClicked(std::move(handler));
}

// Button i gets text i, and a null entry is skipped without shifting the others. The handler is
// copied for each button, not moved, because every wrong button needs its own. With 3 buttons and
// 2 texts the third still counts as a wrong answer when clicked.
void AnswerButtonsBuilder::BuildIncorrectAnswer(const std::vector<std::string>& text, std::function<void()> handler) {
    for (std::size_t i = 0; i < _incorrectAnswers.size(); ++i) {
        AnswerPresenter* p = _incorrectAnswers[i];
        if (!p) continue;
        p->Label(i < text.size() ? text[i] : std::string());
        p->AddClicked(handler);
    }
}

void AnswerButtonsBuilder::Bind(engine::ClassBinder<AnswerButtonsBuilder>& b) {
    b.field("_correctAnswer", &AnswerButtonsBuilder::_correctAnswer);
    b.field("_incorrectAnswers", &AnswerButtonsBuilder::_incorrectAnswers);
    b.validate([](const AnswerButtonsBuilder& a, engine::ValidationReport& r) {
        if (!a._correctAnswer) r.Add("_correctAnswer", "is not set");
        if (a._incorrectAnswers.empty()) r.Add("_incorrectAnswers", "is empty");
    });
}
ENGINE_REGISTER_COMPONENT(AnswerButtonsBuilder);

// ---- the interviewer ----

void Interviewer::Activate() {
    if (!_target) return;
    // NextPhrase below reads the target's texts and last index, so the interview's phrases must be
    // in place first.
    SetPhrases();
    SetAnswers();
    if (_target->NPC) _target->NPC->SetActive(true);
    _target->NextPhrase();
    // The opening's last phrase fires _startPhrasesEnded (a single opening phrase was already said).
    _target->EffectPhraseID = (_phrasesBuilder ? _phrasesBuilder->StartPhrasesAmount() : 0) - 1;
    // Drops what the target's effect held before, so a repeated Activate does not stack the
    // listener. This comes after NextPhrase, so the first phrase is still tested against the
    // target's earlier EffectPhraseID and effect. With 3 opening phrases the new index is 2;
    // without a builder it is -1.
    _target->effect.boundCalls().clear();
    _target->effect.RemoveAllListeners();
    auto life = lifeToken();
    // The lambda holds a raw this; the life token tells it when the component is gone.
    _target->effect.AddListener([this, life] {
        if (!life.expired()) _startPhrasesEnded.Invoke();
    });
}

void Interviewer::SetPhrases() {
    if (!_target || !_phrasesBuilder) return;
    // The wrong reaction is loaded up front, and only a correct answer replaces it.
    _target->ReplaceText(_phrasesBuilder->GetIncorrectPhrasesRu(), _phrasesBuilder->GetIncorrectPhrasesEn());
}

void Interviewer::SetAnswers() {
    if (!_buttonsBuilder || !_answers) return;
    auto life = lifeToken();
    _buttonsBuilder->BuildCorrectAnswer(_answers->GetCorrectAnswer(), [this, life] {
        if (!life.expired()) OnCorrectAnswer();
    });
    _buttonsBuilder->BuildIncorrectAnswer(_answers->GetIncorrectAnswers(), [this, life] {
        if (!life.expired()) OnIncorrectAnswer();
    });
}

void Interviewer::OnCorrectAnswer() {
    // Swaps the list before the events, so a listener that continues the talk already gets the
    // right reaction. ReplaceText leaves the phrase index alone: after 3 opening phrases the next
    // one is index 3, the first of the correct reaction.
    if (_target && _phrasesBuilder) _target->ReplaceText(_phrasesBuilder->GetCorrectPhrasesRu(), _phrasesBuilder->GetCorrectPhrasesEn());
    _answered.Invoke();
    _correctAnswered.Invoke();
}

// Needs no swap, since SetPhrases already loaded this reaction. The general event comes before the
// specific one, as for a correct answer.
void Interviewer::OnIncorrectAnswer() {
    _answered.Invoke();
    _incorrectAnswered.Invoke();
}

void Interviewer::Bind(engine::ClassBinder<Interviewer>& b) {
    b.field("_target", &Interviewer::_target);
    b.field("_phrasesBuilder", &Interviewer::_phrasesBuilder);
    b.field("_buttonsBuilder", &Interviewer::_buttonsBuilder);
    b.field("_answers", &Interviewer::_answers);
    b.field("_startPhrasesEnded", &Interviewer::_startPhrasesEnded);
    b.field("_answered", &Interviewer::_answered);
    b.field("_correctAnswered", &Interviewer::_correctAnswered);
    b.field("_incorrectAnswered", &Interviewer::_incorrectAnswered);
    b.method("Activate", &Interviewer::Activate);
    b.validate([](const Interviewer& i, engine::ValidationReport& r) {
        if (!i._target) r.Add("_target", "is not set");
        if (!i._phrasesBuilder) r.Add("_phrasesBuilder", "is not set");
        if (!i._buttonsBuilder) r.Add("_buttonsBuilder", "is not set");
        if (!i._answers) r.Add("_answers", "is not set");
        // Counts the English answers; the Answers validator requires the Russian list to match. 2
        // wrong answers for 3 wrong buttons are reported.
        if (i._answers && i._buttonsBuilder && i._answers->_incorrectAnswerEn.size() < i._buttonsBuilder->_incorrectAnswers.size())
            r.Add("_answers", "needs a wrong answer for every wrong-answer button");
    });
}
ENGINE_REGISTER_COMPONENT(Interviewer);
