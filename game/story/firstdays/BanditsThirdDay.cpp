/*
 * Plays a scripted talk in which a call of NextPhrase either finishes the line being typed or
 * shows the next row in its speaker's bubble. The row counter i drives the scene: it picks the
 * speaker, opens the hand-over and starts the departure. During the hand-over the confirm button
 * takes over from Flower's bubble, and Remove gives control back. Awake has to run first, as it
 * hooks up the typing flag and reads the language.
 */
#include "game/story/firstdays/BanditsThirdDay.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/day/DayLogic.h"
#include "game/story/dialogue/LocalisedText.h"
#include "game/story/dialogue/TypingState.h"

namespace {

using TypingState::TypewriterOf;

// An empty string means that another speaker has this row, just like a row past the end of the
// list.
bool HasRow(const std::vector<std::string>& rows, int row) {
    return row >= 0 && row < static_cast<int>(rows.size()) && !rows[row].empty();
}

const std::string& RowOf(const std::vector<std::string>& rows, int row) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[row] : empty;
}

}  // namespace

void BanditsThirdDay::Awake() {
    for (engine::Text* label : {PepperText, WolfText, FlowerText}) TypingState::Follow(TypewriterOf(label), isTyping, lifeToken());
    // Read once here; NextPhrase goes by this copy.
    Language = LocalisedText::Language();
}

// The match is exact, so a name outside the three hides all the bubbles.
void BanditsThirdDay::OnlyOneBubble(const std::string& BanditName) {
    const std::pair<const char*, engine::Button*> bubbles[] = {{"Pepper", PepperBuble}, {"Wolf", WolfBuble}, {"Flower", FlowerBuble}};
    for (auto& [name, bubble] : bubbles)
        if (bubble) bubble->gameObject().SetActive(BanditName == name);
}

void BanditsThirdDay::TextTyping(const std::string& phrase, engine::Text* label) {
    // Remembered so that the next NextPhrase can skip the typing of this label.
    currentTextAnimatorPlayer = TypewriterOf(label);
    if (label) label->text(phrase);
    i += 1;
}

void BanditsThirdDay::NextPhrase() {
    if (i > 14) return;
    if (isTyping) {
        if (currentTextAnimatorPlayer) currentTextAnimatorPlayer->Skip();
        return;
    }
    const bool russian = Language == 1;
    struct Speaker {
        const char* name;
        const std::vector<std::string>& ru;
        const std::vector<std::string>& en;
        engine::Text* label;
    };
    const Speaker speakers[] = {{"Pepper", PepperPhrases, PepperPhrasesEN, PepperText},
                                {"Wolf", WolfPhrases, WolfPhrasesEN, WolfText},
                                {"Flower", FlowerPhrases, FlowerPhrasesEN, FlowerText}};
    const Speaker* speaker = nullptr;
    // The Russian lists alone decide who speaks, even when English is shown, so both languages
    // must fill the same rows.
    for (const Speaker& s : speakers)
        if (HasRow(s.ru, i)) {
            speaker = &s;
            break;
        }
    // i is not raised here, so a row without a speaker holds the talk at that point.
    if (!speaker) return;
    OnlyOneBubble(speaker->name);
    TextTyping(RowOf(russian ? speaker->ru : speaker->en, i), speaker->label);

    // TextTyping has already raised i, so 10 means that row 9 has just been shown.
    if (i == 10 && DayLogic) {
        // The hand-over: the sweet on the scales, and the next row once it is confirmed.
        DayLogic->BanditCustomer = true;
        if (FlowerBuble) FlowerBuble->interactable(false);
        DayLogic->SpawnCandie();
        if (engine::Button* confirm = DayLogic->ConfirmButton) {
            // The token keeps a click that comes after this component is gone from touching it.
            auto life = lifeToken();
            confirm->onClick.AddListener([this, life] {
                if (!life.expired()) NextPhrase();
            });
            confirm->onClick.AddListener([this, life] {
                if (!life.expired()) Remove();
            });
        }
    }
    // Row 14 was the last one; with i at 15 the guard at the top turns away further calls.
    if (i == 15) {
        if (DayLogic) DayLogic->BanditCustomer = false;
        if (PepperBuble) PepperBuble->interactable(false);
        StartRoutine(Leave());
    }
}

// Drops the confirm button's listeners so that later confirmations no longer advance this talk.
void BanditsThirdDay::Remove() {
    if (DayLogic && DayLogic->ConfirmButton) DayLogic->ConfirmButton->onClick.RemoveAllListeners();
    if (FlowerBuble) FlowerBuble->interactable(true);
}

// Lets the last row finish typing and stay readable for 1.5 seconds. The day starts while the
// object is still moving off, and the object is switched off 2 seconds later.
engine::Routine BanditsThirdDay::Leave() {
    while (isTyping) co_await engine::NextFixedStep{};
    co_await engine::WaitSeconds{1.5f};
    if (PepperBuble) PepperBuble->gameObject().SetActive(false);
    if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>()) body->gravityScale(DayLogic ? DayLogic->CustomerSpeed : 4.5f);
    if (DayLogic) DayLogic->StartDay();
    co_await engine::WaitSeconds{2};
    gameObject().SetActive(false);
}

void BanditsThirdDay::Bind(engine::ClassBinder<BanditsThirdDay>& b) {
    b.field("PepperText", &BanditsThirdDay::PepperText);
    b.field("WolfText", &BanditsThirdDay::WolfText);
    b.field("FlowerText", &BanditsThirdDay::FlowerText);
    b.field("PepperBuble", &BanditsThirdDay::PepperBuble);
    b.field("WolfBuble", &BanditsThirdDay::WolfBuble);
    b.field("FlowerBuble", &BanditsThirdDay::FlowerBuble);
    b.field("PepperPhrases", &BanditsThirdDay::PepperPhrases);
    b.field("PepperPhrasesEN", &BanditsThirdDay::PepperPhrasesEN);
    b.field("WolfPhrases", &BanditsThirdDay::WolfPhrases);
    b.field("WolfPhrasesEN", &BanditsThirdDay::WolfPhrasesEN);
    b.field("FlowerPhrases", &BanditsThirdDay::FlowerPhrases);
    b.field("FlowerPhrasesEN", &BanditsThirdDay::FlowerPhrasesEN);
    b.field("DayLogic", &BanditsThirdDay::DayLogic);
    b.method("NextPhrase", &BanditsThirdDay::NextPhrase);
    b.method("OnlyOneBubble", &BanditsThirdDay::OnlyOneBubble);
    b.method("Remove", &BanditsThirdDay::Remove);
    b.validate([](const BanditsThirdDay& t, engine::ValidationReport& r) {
        const std::vector<std::string>* rows[] = {&t.PepperPhrases, &t.WolfPhrases, &t.FlowerPhrases};
        // Rows 0 to 14 are the ones NextPhrase plays. A row filled for both Pepper and Wolf counts
        // 2 and is reported, as is a row filled for nobody.
        for (int row = 0; row < 15; ++row) {
            int speakers = 0;
            for (auto* list : rows) speakers += HasRow(*list, row) ? 1 : 0;
            if (speakers != 1) r.Add("PepperPhrases", "row " + std::to_string(row) + " needs exactly one speaker");
        }
        if (t.PepperPhrases.size() != t.PepperPhrasesEN.size() || t.WolfPhrases.size() != t.WolfPhrasesEN.size() ||
            t.FlowerPhrases.size() != t.FlowerPhrasesEN.size())
            r.Add("PepperPhrasesEN", "each speaker needs as many English rows as Russian ones");
    });
}
ENGINE_REGISTER_COMPONENT(BanditsThirdDay);
