/*
 * Drives a lesson whose steps hang on the phrase number i. NextPhrase swaps the two bubbles, types
 * phrase i and runs the action tied to that number, such as laying out a sweet or locking the two
 * speakers' buttons. At two points the player has to act instead of clicking on: Update spots the
 * finished first exercise, and TutorClick judges the second weighing. Both then end the current
 * typing and call NextPhrase themselves. OnEnable must have run before, since it fills the labels
 * and the phrase table.
 */
#include "game/story/firstdays/Tutor.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Drag.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/services/EventSender.h"
#include "game/story/dialogue/LocalisedText.h"
#include "game/story/dialogue/TypingState.h"

namespace {

using TypingState::TypewriterOf;

void SetInteractable(engine::Button* b, bool value) {
    if (b) b->interactable(value);
}

void Show(engine::GameObject* o, bool value) {
    if (o) o->SetActive(value);
}

// Enables the collider at `index` of the object's polygon colliders and disables the others.
void UseShape(engine::GameObject* o, std::size_t index) {
    // An index past the last collider disables them all.
    auto colliders = o->GetComponents<engine::PolygonCollider2D>();
    for (std::size_t k = 0; k < colliders.size(); ++k) colliders[k]->enabled(k == index);
}

}  // namespace

engine::Text* Tutor::LabelOf(engine::GameObject* bubble) {
    if (!bubble) return nullptr;
    if (auto* t = bubble->GetComponent<engine::Text>()) return t;
    return bubble->GetComponentInChildren<engine::Text>(true);
}

// The lesson starts when the day shows the tutor: the labels, the typing state and the table.
void Tutor::OnEnable() {
    // Showing the object again must not hook up the typing a second time.
    if (_started) return;
    _started = true;
    text1 = LabelOf(buble1);
    text2 = LabelOf(buble2);
    currentTextAnimatorPlayer = TypewriterOf(text1);
    for (engine::Text* label : {text1, text2}) {
        engine::Typewriter* t = TypewriterOf(label);
        TypingState::Follow(t, isTyping, lifeToken());
        // Typing may have begun before Follow was hooked up, so the flag is also set from the
        // current state.
        if (t && t->isTyping()) isTyping = true;
    }
    Text.clear();
    const std::size_t rows = std::max(TextRU.size(), TextEN.size());
    // Each row holds English at 0 and Russian at 1. The longer list sets the row count, and a gap
    // in the shorter one becomes an empty string.
    for (std::size_t k = 0; k < rows; ++k)
        Text.push_back({k < TextEN.size() ? TextEN[k] : std::string(), k < TextRU.size() ? TextRU[k] : std::string()});
}

const std::string& Tutor::Phrase(int row) const {
    static const std::string empty;
    if (row < 0 || row >= static_cast<int>(Text.size())) return empty;
    // The language is read on each call, so a change shows from the next phrase on.
    return Text[row][LocalisedText::Language() == 1 ? 1 : 0];
}

void Tutor::TextTyping(const std::string& phrase, engine::Text* label) {
    if (!label) return;
    currentTextAnimatorPlayer = TypewriterOf(label);
    label->text(phrase);
}

void Tutor::FinishTyping() {
    for (engine::Text* label : {text1, text2})
        if (engine::Typewriter* t = TypewriterOf(label)) t->Skip();
    // Cleared by hand because NextPhrase, called right after, would otherwise take its skip branch
    // and not advance.
    isTyping = false;
}

void Tutor::NextPhrase() {
    if (isTyping) {
        if (currentTextAnimatorPlayer) currentTextAnimatorPlayer->Skip();
        return;
    }
    // Raised before use, so i is the number of the phrase on display; starting from 0, the first
    // call shows phrase 1.
    i += 1;
    // The bubble that is showing decides which one comes next, so code that switches bubbles by
    // hand also chooses where the next phrase appears.
    if (buble1 && buble1->activeSelf()) {
        Show(buble1, false);
        Show(buble2, true);
        TextTyping(Phrase(i), text2);
    } else {
        Show(buble2, false);
        Show(buble1, true);
        TextTyping(Phrase(i), text1);
    }

    switch (i) {
        case 8: PutTestCandy(); break;
        case 9:
            Show(Dark, true);
            // The weight can be dragged only from this phrase on. The check avoids a second Drag
            // on it.
            if (gr500 && !gr500->GetComponent<Drag>()) gr500->AddComponent<Drag>();
            // Both buttons stay locked until FirstExerciseDone unlocks them.
            SetInteractable(babka, false);
            SetInteractable(ded, false);
            break;
        case 13: PutBigTestCandy(); break;
        // This number only ends the lesson: the bubble that has just received its text is hidden
        // again in the same call.
        case 18:
            if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>()) body->gravityScale(4.5f);
            Show(buble1, false);
            Show(buble2, false);
            StartRoutine(Leave());
            break;
        default: break;
    }
}

engine::Transform* Tutor::SpawnPoint() const {
    if (!DayLogic || DayLogic->Scales.empty()) return nullptr;
    int index = SaveStore::GetInt("SelectedScales");
    // A stored choice that doesn't fit the list falls back to the first scales; with three of
    // them, a stored 3 gives 0.
    if (index < 0 || index >= static_cast<int>(DayLogic->Scales.size())) index = 0;
    ::Scales* s = DayLogic->Scales[index];
    return s ? s->Spawn : nullptr;
}

// Phrase 8: a copy of the test sweet of the medium shape and 0.5 kg on the scales' plate.
void Tutor::PutTestCandy() {
    if (!TestCandy) return;
    engine::GameObject* copy = engine::GameObject::Instantiate(TestCandy, SpawnPoint());
    copy->SetActive(true);
    UseShape(copy, 1);
    if (auto* body = copy->GetComponent<engine::Rigidbody2D>()) body->mass(0.5f);
    // From here on TestCandy is the copy, so the pan checks and phrase 13 work on the sweet in
    // play and not on the template.
    TestCandy = copy;
}

// Phrase 13: the same sweet again at the spawn point, big and 1.25 kg.
void Tutor::PutBigTestCandy() {
    if (TestCandy) {
        // FirstExerciseDone has hidden the sweet, so it has to be shown again.
        TestCandy->SetActive(true);
        if (engine::Transform* spawn = SpawnPoint()) {
            TestCandy->transform().position(spawn->position());
            // Clears the motion left from the first exercise, so the sweet starts from rest at the
            // new place.
            if (auto* body = TestCandy->GetComponent<engine::Rigidbody2D>()) body->velocity({0, 0});
        }
        UseShape(TestCandy, 2);
        if (DayLogic && DayLogic->SmallMediumBig.size() > 2)
            if (auto* r = TestCandy->GetComponent<engine::SpriteRenderer>()) r->sprite = DayLogic->SmallMediumBig[2];
        if (auto* body = TestCandy->GetComponent<engine::Rigidbody2D>()) body->mass(1.25f);
    }
    // Locked until TutorClick finds the pans level.
    SetInteractable(babka, false);
    SetInteractable(ded, false);
    if (TutorBtn)
        if (auto* b = TutorBtn->GetComponent<engine::Button>()) b->interactable(true);
}

void Tutor::Update() {
    ::Scales* scales = DayLogic ? DayLogic->CurrentScales() : nullptr;
    if (!scales) return;

    // The first exercise is the test sweet on the left pan against the 500 g weight on the right:
    // the next line praises level pans, so both must be there.
    if (once && gr500 && TestCandy && scales->RightPot && scales->RightPot->Holds(gr500) && scales->LeftPot &&
        scales->LeftPot->Holds(TestCandy)) {
        // The condition stays true on the following frames, so the flag keeps the routine from
        // starting again.
        once = false;
        // Without its Drag the weight can't be pulled off the pan while the routine runs.
        if (auto* drag = gr500->GetComponent<Drag>()) engine::GameObject::Destroy(drag);
        StartRoutine(FirstExerciseDone());
    }

    if (TutorBtn)
        if (auto* b = TutorBtn->GetComponent<engine::Button>()) {
            // Checked on every update: the button works from phrase 13 on and only while the sweet
            // lies on either pan, so an empty pair of scales can't be confirmed as level.
            const bool onPan = TestCandy && ((scales->LeftPot && scales->LeftPot->Holds(TestCandy)) ||
                                             (scales->RightPot && scales->RightPot->Holds(TestCandy)));
            b->interactable(i >= 13 && onPan);
        }
}

engine::Routine Tutor::FirstExerciseDone() {
    co_await engine::WaitSeconds{1.5f};
    Show(Dark, false);
    co_await engine::WaitSeconds{0.5f};
    // Phrase 9 may still be typing when the weight lands: it is finished so that 10 is said.
    FinishTyping();
    NextPhrase();
    co_await engine::WaitSeconds{0.5f};
    // The practice objects go and the real weights appear only after phrase 10 has come up; the
    // speakers' buttons are unlocked last.
    Show(TestCandy, false);
    Show(Fake, false);
    Show(gr500, false);
    Show(Weights, true);
    SetInteractable(babka, true);
    SetInteractable(ded, true);
}

// Compares the pans and either moves the lesson on to phrase 14 or shows the retry phrase. A
// failed try leaves i at 13 and the button in place, so the player can try as often as needed.
void Tutor::TutorClick() {
    ::Scales* scales = DayLogic ? DayLogic->CurrentScales() : nullptr;
    const float left = scales && scales->LeftPot ? scales->LeftPot->Weight : 0;
    const float right = scales && scales->RightPot ? scales->RightPot->Weight : 0;
    // A small tolerance, since sums of float weights may differ in the last digits. Pans of 1.25
    // and 1.2 differ by 0.05 and count as uneven.
    if (std::fabs(left - right) < 0.001f) {
        Show(TestCandy, false);
        // The lesson leaves the scales empty for the first customer.
        for (Pot* pot : {scales ? scales->LeftPot : nullptr, scales ? scales->RightPot : nullptr}) {
            if (!pot) continue;
            // A copy of the list, so the loop stays valid if ReturnHome changes what the pan
            // holds.
            const std::vector<engine::GameObject*> lying = pot->objects;
            for (engine::GameObject* o : lying)
                if (auto* drag = o->GetComponent<Drag>()) drag->ReturnHome();
        }
        // With bubble 1 hidden, NextPhrase takes its other branch and shows phrase 14 in bubble 1.
        Show(buble1, false);
        Show(buble2, true);
        // The phrase still typing (13 or the retry) is finished so that 14 is said.
        FinishTyping();
        NextPhrase();
        SetInteractable(babka, true);
        SetInteractable(ded, true);
        Show(Confirm, true);
        Show(TutorBtn, false);
        if (DayLogic) DayLogic->DuringDayMoney += 50;
        EventSender::SendWeighingEvent(WeightResult::win);
    } else {
        Show(buble1, false);
        Show(buble2, true);
        const auto& retry = LocalisedText::Pick(TextRU, TextEN);
        // Phrase 19 lies outside the normal run, which ends at 18, and is typed directly without
        // touching i.
        TextTyping(retry.size() > 19 ? retry[19] : std::string(), text2);
        EventSender::SendWeighingEvent(WeightResult::lose);
    }
}

engine::Routine Tutor::Leave() {
    // Leaves time for the fall that phrase 18 set off; the event then fires with the tutor already
    // hidden.
    co_await engine::WaitSeconds{1.5f};
    gameObject().SetActive(false);
    _tutorialEnded.Invoke();
}

void Tutor::Bind(engine::ClassBinder<Tutor>& b) {
    b.field("TextRU", &Tutor::TextRU);
    b.field("TextEN", &Tutor::TextEN);
    b.field("gr500", &Tutor::gr500);
    b.field("Weights", &Tutor::Weights);
    b.field("Fake", &Tutor::Fake);
    b.field("buble1", &Tutor::buble1);
    b.field("buble2", &Tutor::buble2);
    b.field("TestCandy", &Tutor::TestCandy);
    b.field("i", &Tutor::i);
    b.field("DayLogic", &Tutor::DayLogic);
    b.field("Confirm", &Tutor::Confirm);
    b.field("TutorBtn", &Tutor::TutorBtn);
    b.field("Dark", &Tutor::Dark);
    b.field("babka", &Tutor::babka);
    b.field("ded", &Tutor::ded);
    b.field("_tutorialEnded", &Tutor::_tutorialEnded);
    b.method("NextPhrase", &Tutor::NextPhrase);
    b.method("TutorClick", &Tutor::TutorClick);
    b.validate([](const Tutor& t, engine::ValidationReport& r) {
        if (t.TextRU.size() != t.TextEN.size()) r.Add("TextEN", "must have as many phrases as TextRU");
        if (t.TextRU.size() < 20) r.Add("TextRU", "needs at least 20 phrases (19 is the retry phrase)");
    });
}
ENGINE_REGISTER_COMPONENT(Tutor);
