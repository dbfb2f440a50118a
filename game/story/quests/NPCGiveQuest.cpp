/*
 * Runs a talking character: it appears on its stored day, says its phrases one per click, fires
 * effects at chosen phrase indices and leaves after the last one. _i is the index of the phrase to
 * say next, _lastIndex the end of the list, and isTyping makes a click finish the current phrase
 * instead of moving on. The quest state is kept in SaveStore under ID, 1 for started and 2 for
 * finished, and the day to come under ID plus "dtc".
 */
#include "game/story/quests/NPCGiveQuest.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/story/dialogue/LocalisedText.h"

int NPCGiveQuest::DayToCome() const { return SaveStore::GetInt(ID + "dtc"); }
void NPCGiveQuest::DayToCome(int day) { SaveStore::SetInt(ID + "dtc", day); }
bool NPCGiveQuest::isQuestStarted() const { return !ID.empty() && SaveStore::GetInt(ID) == 1; }
// Start compares the stored day for equality: called on day 6 with Amount 1, this brings the
// character on day 7 and not on day 8.
void NPCGiveQuest::NextDayComing(int Amount) { DayToCome(SaveStore::Add(SaveStore::GetInt("Days"), Amount)); }

void NPCGiveQuest::Awake() {
    SetLastIndex();
    // A typewriter bound in the scene data wins; otherwise the one on the text's own object is
    // used, if there is one.
    if (!_textAnimatorPlayer && text) _textAnimatorPlayer = text->gameObject().GetComponent<engine::Typewriter>();
}

void NPCGiveQuest::Start() {
    if (SaveStore::GetInt("Days") == DayToCome()) {
        if (NPC) NPC->SetActive(true);
        NextPhrase();
    }
    // Fires again at each scene start while the quest is in state 1, so its mechanics resume after
    // a reload.
    if (isQuestStarted()) OnQuestActive.Invoke();
}

void NPCGiveQuest::OnDestroy() {
    // The typewriter may be gone before this component, so its life token is checked before the
    // raw pointer is used.
    if (_subscribed && !_subscribedLife.expired()) {
        _subscribed->typingStarted -= _startedToken;
        _subscribed->textShown -= _shownToken;
    }
    _subscribed = nullptr;
}

void NPCGiveQuest::Listen() {
    // Both NextPhrase overloads call this, and a second click listener would advance two phrases
    // per click.
    if (one) return;
    one = true;
    auto life = lifeToken();
    if (Buble)
        Buble->onClick.AddListener([this, life] {
            if (!life.expired()) NextPhrase();
        });
    if (_textAnimatorPlayer) {
        _subscribed = _textAnimatorPlayer;
        _subscribedLife = _textAnimatorPlayer->lifeToken();
        _startedToken = _textAnimatorPlayer->typingStarted += [this, life] {
            if (!life.expired()) isTyping = true;
        };
        _shownToken = _textAnimatorPlayer->textShown += [this, life] {
            if (!life.expired()) isTyping = false;
        };
    }
}

void NPCGiveQuest::SayCurrent() {
    if (Buble) Buble->gameObject().SetActive(true);
    const auto& phrases = LocalisedText::Pick(TextRU, TextEN);
    // An index outside the chosen language's list gives an empty phrase instead of reading past
    // the end.
    TextTyping(_i >= 0 && _i < static_cast<int>(phrases.size()) ? phrases[_i] : std::string());
}

// The typewriter reports the end of typing; without one the phrase is shown at once.
void NPCGiveQuest::TextTyping(const std::string& phrase) {
    // Set before the text goes in, so the phrase counts as typing from the start. With no
    // typewriter or text nothing would report the end, so the flag is cleared below; left set, it
    // would block NextPhrase and keep Leaving waiting.
    isTyping = true;
    if (text) text->text(phrase);
    if (!_textAnimatorPlayer || !text) isTyping = false;
}

void NPCGiveQuest::NextPhrase() {
    // With 3 phrases _lastIndex is 2, so once _i has reached 3 further clicks do nothing.
    if (_i >= _lastIndex + 1) return;
    Listen();
    if (isTyping) {
        if (_textAnimatorPlayer) _textAnimatorPlayer->Skip();
        return;
    }
    SayCurrent();
    // An effect may move the character to another phrase: each test reads the index again.
    if (_i == EffectPhraseID2) effect2.Invoke();
    if (_i == EffectPhraseID1) effect1.Invoke();
    if (_i == EffectPhraseID) effect.Invoke();
    // _lastIndex is read after the effects, so an effect that swaps in a longer text keeps the
    // character talking.
    if (_i >= _lastIndex) StartRoutine(Leaving(1.5f));
    _i += 1;
}

// Jumps to a given phrase even while another is being typed. An index outside the list is stored
// but nothing is said.
void NPCGiveQuest::NextPhrase(int StartPhrase) {
    _i = StartPhrase;
    if (StartPhrase < 0 || StartPhrase >= static_cast<int>(TextEN.size())) return;
    Listen();
    // Cancels a pending Leaving or Hiding, which would otherwise close the bubble during the new
    // phrase.
    StopAllRoutines();
    SayCurrent();
    if (_i == EffectPhraseID1) effect1.Invoke();
    if (_i == EffectPhraseID) effect.Invoke();
    if (_i + 1 == static_cast<int>(TextRU.size())) StartRoutine(Leaving(1.5f));
    _i += 1;
}

float NPCGiveQuest::Speed() const { return DayLogic ? DayLogic->CustomerSpeed : 4.5f; }

void NPCGiveQuest::SetBodyGravity(float scale) {
    if (!NPC) return;
    if (auto* body = NPC->GetComponent<engine::Rigidbody2D>()) body->gravityScale(scale);
}

// Lets the phrase finish, then closes the bubble, sets the body moving through its gravity scale
// and starts the day. The 2 seconds before NPC is switched off leave time for that movement; with
// a wait of 1.5 it goes 3.5 seconds after the typing ends.
engine::Routine NPCGiveQuest::Leaving(float wait) {
    while (isTyping) co_await engine::NextFixedStep{};
    co_await engine::WaitSeconds{wait};
    if (Buble) {
        Buble->onClick.RemoveAllListeners();
        Buble->gameObject().SetActive(false);
    }
    SetBodyGravity(Speed());
    if (DayLogic) DayLogic->StartDay();
    co_await engine::WaitSeconds{2};
    if (NPC) NPC->SetActive(false);
}

void NPCGiveQuest::Hide() { StartRoutine(Hiding(1.5f)); }

// Unlike Leaving, this cuts the clicks off at once, before the typing ends, and does not start the
// day.
engine::Routine NPCGiveQuest::Hiding(float wait) {
    if (Buble) Buble->onClick.RemoveAllListeners();
    if (isTyping) co_await engine::WaitWhile{[this] { return isTyping; }};
    co_await engine::WaitSeconds{wait};
    if (Buble) Buble->gameObject().SetActive(false);
    SetBodyGravity(Speed());
    co_await engine::WaitSeconds{2};
    if (NPC) NPC->SetActive(false);
}

void NPCGiveQuest::Report(const char* event) const {
    engine::Analytics* analytics = engine::Engine::Get().analytics();
    if (!analytics) return;
    analytics->LogEvent(event, {{"day", SaveStore::GetInt("Days")}, {"quest_id", ID}});
}

void NPCGiveQuest::StartQuest() {
    if (SaveStore::GetInt(ID) == 1) return;
    // Stored before the event, so a listener that asks isQuestStarted already gets true.
    SaveStore::SetInt(ID, 1);
    OnQuestActive.Invoke();
    Report("quest_start");
}

void NPCGiveQuest::FinishQuest() {
    // State 2 makes isQuestStarted false, so Start no longer fires OnQuestActive.
    SaveStore::SetInt(ID, 2);
    Report("quest_finish");
}

// Leaves _i as it is, so a running talk goes on at the same position in the new lists. _lastIndex
// has to follow the new length, or the talk would end at the old one.
void NPCGiveQuest::ReplaceText(const std::vector<std::string>& textRu, const std::vector<std::string>& textEn) {
    TextRU = textRu;
    TextEN = textEn;
    _lastIndex = static_cast<int>(textEn.size()) - 1;
}

// An empty TextEN gives -1, and NextPhrase then returns at index 0 without saying anything.
void NPCGiveQuest::SetLastIndex() { _lastIndex = static_cast<int>(TextEN.size()) - 1; }

void NPCGiveQuest::Bind(engine::ClassBinder<NPCGiveQuest>& b) {
    b.field("ID", &NPCGiveQuest::ID);
    b.field("TextRU", &NPCGiveQuest::TextRU);
    b.field("TextEN", &NPCGiveQuest::TextEN);
    b.field("EffectPhraseID", &NPCGiveQuest::EffectPhraseID);
    b.field("EffectPhraseID1", &NPCGiveQuest::EffectPhraseID1);
    b.field("EffectPhraseID2", &NPCGiveQuest::EffectPhraseID2);
    b.field("effect", &NPCGiveQuest::effect);
    b.field("effect1", &NPCGiveQuest::effect1);
    b.field("effect2", &NPCGiveQuest::effect2);
    b.field("OnQuestActive", &NPCGiveQuest::OnQuestActive);
    b.field("DayLogic", &NPCGiveQuest::DayLogic);
    b.field("Buble", &NPCGiveQuest::Buble);
    b.field("text", &NPCGiveQuest::text);
    b.field("_textAnimatorPlayer", &NPCGiveQuest::_textAnimatorPlayer);
    b.field("NPC", &NPCGiveQuest::NPC);

    // The casts choose between the two overloads, which need separate names for the scene data.
    b.method("NextPhrase", static_cast<void (NPCGiveQuest::*)()>(&NPCGiveQuest::NextPhrase));
    b.method("NextPhraseFrom", static_cast<void (NPCGiveQuest::*)(int)>(&NPCGiveQuest::NextPhrase));
    b.method("StartQuest", &NPCGiveQuest::StartQuest);
    b.method("FinishQuest", &NPCGiveQuest::FinishQuest);
    b.method("NextDayComing", &NPCGiveQuest::NextDayComing);
    b.method("Hide", &NPCGiveQuest::Hide);
    b.method("SetLastIndex", &NPCGiveQuest::SetLastIndex);
    b.method("TextTyping", &NPCGiveQuest::TextTyping);

    b.validate([](const NPCGiveQuest& n, engine::ValidationReport& r) {
        if (n.ID.empty()) r.Add("ID", "is empty");
        // _lastIndex comes from the English list but also limits the Russian one.
        if (n.TextRU.size() != n.TextEN.size()) r.Add("TextRU", "must have as many phrases as TextEN");
    });
}
ENGINE_REGISTER_COMPONENT(NPCGiveQuest);
