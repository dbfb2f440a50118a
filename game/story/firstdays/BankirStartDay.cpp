/*
 * Runs a speech that stops at a question and then takes one of two ways out. NextPhrase types the
 * phrase at i and moves i on; at QuestionPhrase it locks the bubble and shows the answers. AnsNO
 * unlocks the bubble and goes on with the speech until EndPhrase starts LeaveAfterPhrase, while
 * AnsYES jumps to the last phrase and CloseShop passes the answer to the quests. Both routines
 * wait on isTyping, which Awake ties to the typewriter.
 */
#include "game/story/firstdays/BankirStartDay.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/day/DayLogic.h"
#include "game/day/MainSystem.h"
#include "game/story/dialogue/LocalisedText.h"
#include "game/story/dialogue/TypingState.h"
#include "game/story/quests/Quests.h"

namespace {

// Returns null for a missing panel or too few children, and the caller then wires nothing for that
// answer.
engine::Button* ButtonOfChild(engine::GameObject* panel, std::size_t index) {
    if (!panel || panel->children().size() <= index) return nullptr;
    return panel->children()[index]->GetComponentInChildren<engine::Button>(true);
}

}  // namespace

void BankirStartDay::Awake() {
    if (!_textAnimatorPlayer) _textAnimatorPlayer = TypingState::TypewriterOf(text);
    TypingState::Follow(_textAnimatorPlayer, isTyping, lifeToken());
}

void BankirStartDay::TextTyping(const std::string& phrase) {
    if (text) text->text(phrase);
}

void BankirStartDay::NextPhrase() {
    // The listeners are added on the first call only; a second set would make one click advance
    // the speech twice.
    if (!one) {
        one = true;
        _npcCome.Invoke();
        auto life = lifeToken();
        if (Buble)
            Buble->onClick.AddListener([this, life] {
                if (!life.expired()) NextPhrase();
            });
        if (engine::Button* yes = ButtonOfChild(Answers, 0))
            yes->onClick.AddListener([this, life] {
                if (!life.expired()) AnsYES();
            });
        if (engine::Button* no = ButtonOfChild(Answers, 1))
            no->onClick.AddListener([this, life] {
                if (!life.expired()) AnsNO();
            });
    }
    if (isTyping) {
        if (_textAnimatorPlayer) _textAnimatorPlayer->Skip();
        return;
    }
    // The list is picked anew for each phrase, so the current language applies from the next
    // phrase on. An index outside the list shows an empty text.
    const auto& phrases = LocalisedText::Pick(TextRU, TextEN);
    TextTyping(i >= 0 && i < static_cast<int>(phrases.size()) ? phrases[i] : std::string());
    // The checks below need the phrase just shown, not the next one. With the defaults, phrase 6
    // brings up the answers, a no leads to 7, and phrase 11 starts the departure.
    const int b = i;
    i += 1;
    if (b == QuestionPhrase) {
        if (Buble) Buble->interactable(false);
        if (Answers) Answers->SetActive(true);
    }
    if (b >= EndPhrase) {
        if (Buble) Buble->interactable(false);
        StartRoutine(LeaveAfterPhrase());
    }
}

// The listeners go before the bubble is hidden, so it can't advance the speech again. StartDay
// runs while the banker is still moving off; he is hidden 2 seconds later.
engine::Routine BankirStartDay::LeaveAfterPhrase() {
    while (isTyping) co_await engine::NextFixedStep{};
    co_await engine::WaitSeconds{1.5f};
    if (Buble) {
        Buble->onClick.RemoveAllListeners();
        Buble->gameObject().SetActive(false);
    }
    if (Bankir)
        if (auto* body = Bankir->GetComponent<engine::Rigidbody2D>()) body->gravityScale(DayLogic ? DayLogic->CustomerSpeed : 4.5f);
    if (DayLogic) DayLogic->StartDay();
    co_await engine::WaitSeconds{2};
    if (Bankir) Bankir->SetActive(false);
}

// The bubble is unlocked first because the speech continues by clicks on it. If the question is
// still typing, NextPhrase only skips the typing and the next click brings the following phrase.
void BankirStartDay::AnsNO() {
    if (Buble) Buble->interactable(true);
    NextPhrase();
    if (Face && Sprites.size() > 2) Face->sprite = Sprites[2];
    if (Answers) Answers->SetActive(false);
}

// The reply is the last phrase of the list, whatever its length, and i stays where it was. The
// bubble stays locked, so no click can replace the reply before CloseShop is done.
void BankirStartDay::AnsYES() {
    StopAllRoutines();
    if (Buble) Buble->interactable(false);
    if (Face && !Sprites.empty()) Face->sprite = Sprites[0];
    const auto& phrases = LocalisedText::Pick(TextRU, TextEN);
    TextTyping(phrases.empty() ? std::string() : phrases.back());
    StartRoutine(CloseShop());
    if (Answers) Answers->SetActive(false);
}

engine::Routine BankirStartDay::CloseShop() {
    while (isTyping) co_await engine::NextFixedStep{};
    co_await engine::WaitSeconds{0.5f};
    if (DayLogic && DayLogic->Quests) DayLogic->Quests->BankirAnsYes();
}

void BankirStartDay::Bind(engine::ClassBinder<BankirStartDay>& b) {
    b.field("TextRU", &BankirStartDay::TextRU);
    b.field("TextEN", &BankirStartDay::TextEN);
    b.field("Face", &BankirStartDay::Face);
    b.field("Sprites", &BankirStartDay::Sprites);
    b.field("i", &BankirStartDay::i);
    b.field("QuestionPhrase", &BankirStartDay::QuestionPhrase);
    b.field("EndPhrase", &BankirStartDay::EndPhrase);
    b.field("MS", &BankirStartDay::MS);
    b.field("DayLogic", &BankirStartDay::DayLogic);
    b.field("Buble", &BankirStartDay::Buble);
    b.field("Answers", &BankirStartDay::Answers);
    b.field("text", &BankirStartDay::text);
    b.field("Bankir", &BankirStartDay::Bankir);
    b.field("_npcCome", &BankirStartDay::_npcCome);
    b.method("NextPhrase", &BankirStartDay::NextPhrase);
    b.method("AnsYES", &BankirStartDay::AnsYES);
    b.method("AnsNO", &BankirStartDay::AnsNO);
    b.method("TextTyping", &BankirStartDay::TextTyping);
    b.validate([](const BankirStartDay& t, engine::ValidationReport& r) {
        if (t.TextRU.size() != t.TextEN.size()) r.Add("TextEN", "must have as many phrases as TextRU");
        if (t.QuestionPhrase >= t.EndPhrase) r.Add("QuestionPhrase", "must come before EndPhrase");
        // The reply to a yes must lie behind EndPhrase, or a no would play it too. With EndPhrase
        // at 11 the list needs at least 13 phrases, the reply being number 12.
        if (t.EndPhrase + 1 >= static_cast<int>(t.TextRU.size())) r.Add("EndPhrase", "must leave the last phrase for the reply to a yes");
    });
}
ENGINE_REGISTER_COMPONENT(BankirStartDay);
