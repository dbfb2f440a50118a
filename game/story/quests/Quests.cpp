/*
 * Runs the story events of the shop day: the arrest of a suspect, the ways to beat a bandit, the
 * bouquet, the spy candy and the closing of the shop. Bind exposes the operations by name, and the
 * longer ones continue in routines that wait for a speaker to finish typing. The scenes that
 * interrupt trade share one pattern: raise DayLogic->isTutor, hide the confirm button, let a
 * character talk, and later have a second operation undo both and bring trade back. What must
 * outlast the scene goes into SaveStore, from which Start sets up the buttons and props again.
 */
#include "game/story/quests/Quests.h"

#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/day/MainSystem.h"
#include "game/presentation/NotesHub.h"
#include "game/progress/SaveStore.h"
#include "game/story/dialogue/LocalisedText.h"
#include "game/story/firstdays/Bandit.h"
#include "game/story/firstdays/BanditsController.h"
#include "game/story/quests/JournalQuest.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/OneQuestArc.h"
#include "game/story/quests/SpyCandie.h"

namespace {

// Scene references may be unset, so callers pass them on without a check of their own.
void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// Speakers move by gravity alone: a positive scale sends them away and a negated one brings them
// in. An object without a body is left as it is.
void SetGravity(engine::GameObject* o, float scale) {
    if (!o) return;
    if (auto* body = o->GetComponent<engine::Rigidbody2D>()) body->gravityScale(scale);
}

int Days() { return SaveStore::GetInt("Days"); }

}  // namespace

// The fallback keeps characters moving when no DayLogic is bound.
float Quests::Speed() const { return DayLogic ? DayLogic->CustomerSpeed : 4.5f; }

void Quests::ShowConfirm(bool shown) {
    if (DayLogic && DayLogic->ConfirmButton) DayLogic->ConfirmButton->gameObject().SetActive(shown);
}

// ---- scene start ----

void Quests::Start() {
    OneQuestArc* richArc = journalQuest ? journalQuest->Arc(3) : nullptr;
    if (SaveStore::GetInt("Candy10") == 1 && richArc) richArc->DoneQuest(0);
    // Comes before the reads of this key below, so on day 5 the candy and its arc appear in this
    // same start.
    if (Days() == 5) SaveStore::SetInt("SpyCandie", 1);
    if (DayLogic) {
        if (SpyCandie) SpyCandie->gameObject().SetActive(SaveStore::GetInt("SpyCandie") == 1);
        if (HotSauce) HotSauce->gameObject().SetActive(SaveStore::GetInt("HotSauce") == 1);
        // The police character has the fixed place 4 in Npcquest, hence the size check. Its button
        // follows the state of that quest, while the other objects here follow keys of their own.
        const NPCGiveQuest* police = DayLogic->Npcquest.size() > 4 ? DayLogic->Npcquest[4] : nullptr;
        Show(MentButton, police && police->isQuestStarted());
        Show(DogButton, SaveStore::GetInt("DogButton") == 1);
        Show(Buket, SaveStore::GetInt("Buket") == 1);
        Show(Vase, SaveStore::GetInt("Vase") == 1);
    }
    // Active also writes the arc's own key and fires the journal callback, so the arc is brought
    // in line with the SpyCandie key even when it is hidden.
    if (OneQuestArc* spyArc = journalQuest ? journalQuest->Arc(0) : nullptr) spyArc->Active(SaveStore::GetInt("SpyCandie") == 1);
}

// ---- simple operations ----

void Quests::StartWar() {
    if (OneQuestArc* arc = journalQuest ? journalQuest->Arc(2) : nullptr) arc->Active(true);
}

void Quests::BankirAnsYes() { StartRoutine(bayyyyy()); }

void Quests::BankirAnsYes(float Delay) {
    // The token guards the delayed call: once this component is gone, the shop is not closed any
    // more.
    auto life = lifeToken();
    engine::Tweens::Sequence()
        .Wait(Delay)
        .Call([this, life] {
            if (!life.expired()) BankirAnsYes();
        })
        .TieTo(this);
}

void Quests::SetVase(bool a) {
    Show(Vase, a);
    SaveStore::SetInt("Vase", a ? 1 : 0);
}

void Quests::SetBuket(bool a) {
    Show(Buket, a);
    SaveStore::SetInt("Buket", a ? 1 : 0);
}

// Accepts exactly one space with a key before it and a whole int after it. "Vase 1" gives Vase and
// 1, and "Vase -3" works too; "Vase", " 1", "Vase 1 " and "Vase +1" are refused. key and value are
// written only on success.
bool Quests::ParsePPint(const std::string& PP_int, std::string& key, int& value) {
    const std::size_t space = PP_int.find(' ');
    if (space == std::string::npos || space == 0 || PP_int.find(' ', space + 1) != std::string::npos) return false;
    const char* first = PP_int.data() + space + 1;
    const char* last = PP_int.data() + PP_int.size();
    if (first == last) return false;
    int parsed = 0;
    auto [end, ec] = std::from_chars(first, last, parsed);
    // The parser stops at the first character that is no digit, so the end check refuses "1x"; the
    // error code catches an empty match and a number too large for int.
    if (ec != std::errc() || end != last) return false;
    key = PP_int.substr(0, space);
    value = parsed;
    return true;
}

void Quests::SetPPint(const std::string& PP_int) {
    std::string key;
    int value = 0;
    // A malformed string is logged and leaves the store untouched.
    if (!ParsePPint(PP_int, key, value)) {
        engine::LogError("Quests.SetPPint: expected \"key int\", got \"" + PP_int + "\"");
        return;
    }
    SaveStore::SetInt(key, value);
}

// Both setters change the store alone; the HotSauce object follows at the next Start.
void Quests::ActiveHotSauce() { SaveStore::SetInt("HotSauce", 1); }
void Quests::DeActiveHotSauce() { SaveStore::SetInt("HotSauce", 0); }

void Quests::CongratulateNewPaint() {
    if (DayLogic) DayLogic->PurchaseTextAnimation(LocalisedText::Pick(NewPaintRu, NewPaintEn), true);
    // Recorded even when there is no DayLogic to show the message.
    SaveStore::SetInt("Paint10", 1);
}

// ---- the shop closes ----

engine::Routine Quests::bayyyyy() {
    // The steps fall at 1, 5 and 6 seconds: ClosedShop appears at 1, the second BlackScreen(false)
    // comes at 5, and the menu opens at 6.
    if (DayLogic) DayLogic->BlackScreen(false);
    co_await engine::WaitSeconds{1};
    Show(ClosedShop, true);
    if (DayLogic) {
        DayLogic->BlackScreen(true);
        if (DayLogic->MainCam)
            if (auto* audio = DayLogic->MainCam->GetComponent<engine::AudioSource>()) audio->pitch = -0.54f;
    }
    co_await engine::WaitSeconds{4};
    if (DayLogic) DayLogic->BlackScreen(false);
    co_await engine::WaitSeconds{1};
    if (MS) MS->MenuButton();
}

// ---- the police and the suspect ----

void Quests::PressMentButton() {
    if (!DayLogic || !DayLogic->Suspect || !DayLogic->ThatRandom) return;
    Customer* suspect = DayLogic->Suspect;
    // Only the suspect standing at the counter can be taken away.
    if (!suspect->gameObject().activeInHierarchy() || DayLogic->CurrentCustomer() != suspect) return;
    // Stays raised through the whole arrest; mdq clears it at the end.
    DayLogic->isTutor = true;
    DayLogic->ThatRandom->SetActive(false);
    ShowConfirm(false);
    Show(suspect->Bubble, false);
    // A trigger does not block bodies, so the suspect can drop through whatever held it up.
    if (auto* box = suspect->gameObject().GetComponent<engine::BoxCollider2D>()) box->isTrigger(true);
    SetGravity(&suspect->gameObject(), Speed());
    StartRoutine(IEMentButton());
}

engine::Routine Quests::IEMentButton() {
    co_await engine::WaitSeconds{0.5f};
    // The suspect had half a second to drop out of view. The pointers are tested again because
    // they may have changed during the wait.
    if (DayLogic && DayLogic->Suspect) DayLogic->Suspect->gameObject().SetActive(false);
    if (!SuspectArest) co_return;
    Show(SuspectArest->NPC, true);
    // The negated scale brings the character in from the opposite direction, and its bubble waits
    // half a second for the arrival.
    SetGravity(SuspectArest->NPC, -Speed());
    co_await engine::WaitSeconds{0.5f};
    if (SuspectArest->Buble) SuspectArest->Buble->gameObject().SetActive(true);
    SuspectArest->NextPhrase();
}

void Quests::MentDoneQuest() {
    Show(MentButton, false);
    Show(DogButton, true);
    // Saved as well as shown, so Start brings the button back in later scenes until DogKillBandit
    // clears the key.
    SaveStore::SetInt("DogButton", 1);
    StartRoutine(mdq());
}

engine::Routine Quests::mdq() {
    if (SuspectArest) {
        if (SuspectArest->isTyping) co_await engine::WaitWhile{[this] { return SuspectArest->isTyping; }};
        co_await engine::WaitSeconds{2};
        if (SuspectArest->Buble) SuspectArest->Buble->gameObject().SetActive(false);
        SetGravity(SuspectArest->NPC, Speed());
        co_await engine::WaitSeconds{0.7f};
        Show(SuspectArest->NPC, false);
    } else {
        // Matches the 2 + 0.7 seconds of the branch above, so trade resumes after the same pause
        // with or without the character, apart from the typing.
        co_await engine::WaitSeconds{2.7f};
    }
    co_await engine::WaitSeconds{1};
    if (!DayLogic) co_return;
    ShowConfirm(true);
    DayLogic->HasClient = false;
    NextAfterStory(engine::Random::Range(DayLogic->MinSpawnTime, DayLogic->MaxSpawnTime));
    // Cleared last, after the next visitor is arranged or the day has ended.
    DayLogic->isTutor = false;
}

// The day ends, or the next customer (or a bandit in turn) comes.
void Quests::NextAfterStory(float spawnTime) {
    // DayLogic must be set here; mdq checks it before the call. With no time left nobody else is
    // summoned.
    if (DayLogic->Daytimeleft <= 0) {
        DayLogic->EndDay();
        return;
    }
    BanditsController* bandits = DayLogic->banditsController;
    const int n = SaveStore::Add(SaveStore::GetInt("TotalClients"), DayLogic->AmountClients);
    // The test for a frequency above 0 stands first because the remainder by 0 is undefined. With
    // 17 earlier clients, 3 today and a frequency of 5, n is 20 and a bandit is due, provided it
    // is day 3 or later and one is available.
    const bool banditTurn = DayLogic->FrequencyBandits > 0 && n % DayLogic->FrequencyBandits == 0 && Days() > 2 && bandits &&
                            !bandits->AvaliableBandits.empty();
    if (banditTurn) bandits->SummonBandit(spawnTime);
    else DayLogic->SpawnNextCustomer(spawnTime);
}

// ---- the spy candy and the bandits ----

void Quests::TrySpy() {
    // Used on day 5, this stores 6 in note 8 and makes the first story character come on day 6.
    // The cleared SpyCandie key hides the candy at the next Start, unless that Start is on day 5
    // again.
    NotesHub::SetNote(8, SaveStore::Add(Days(), 1));
    SaveStore::SetInt("SpyCandie", 0);
    if (DayLogic && !DayLogic->Npcquest.empty() && DayLogic->Npcquest[0]) DayLogic->Npcquest[0]->DayToCome(SaveStore::Add(Days(), 1));
    if (OneQuestArc* arc = journalQuest ? journalQuest->Arc(0) : nullptr) arc->DoneQuest(0);
}

// Shared end of a bandit: who picks the character in BanditsDie and note the entry that gets
// tomorrow's day. The pairs in use are 0 and 2 for the hot sauce, 1 and 1 for the dog, 2 and 0 for
// KillBush. Hiding the confirm button is left to the callers.
void Quests::BeatBandit(int who, int note) {
    if (DayLogic) {
        if (DayLogic->banditsController)
            if (auto* bandit = DayLogic->banditsController->Current()) bandit->gameObject().SetActive(false);
        // Remains set until ieResumeAfterBandit clears it.
        DayLogic->isTutor = true;
    }
    // A list that is too short or an empty slot only skips the talk; the note is still written.
    NPCGiveQuest* character = who < static_cast<int>(BanditsDie.size()) ? BanditsDie[who] : nullptr;
    if (character) {
        Show(character->NPC, true);
        character->NextPhrase();
    }
    NotesHub::SetNote(note, SaveStore::Add(Days(), 1));
}

// Like the other two beaters it hides the confirm button: a confirm pressed for the hidden bandit
// while the character talks would bring a second customer beside the one the resumption brings.
void Quests::AddHotSauce() {
    SaveStore::SetInt("HotSauce", 0);
    ShowConfirm(false);
    BeatBandit(0, 2);
}

void Quests::DogKillBandit() {
    if (!DayLogic || !DayLogic->BanditCustomer || !DayLogic->banditsController) return;
    auto* bandit = DayLogic->banditsController->Current();
    // The checks come before the store is written, so a press against another bandit does not use
    // up the button.
    if (!bandit || bandit->BanditName != ::BanditName::Wolf) return;
    // Rex has done his job: like the used hot sauce, his button goes for good.
    SaveStore::SetInt("DogButton", 0);
    Show(DogButton, false);
    ShowConfirm(false);
    BeatBandit(1, 1);
}

void Quests::KillBush() {
    ShowConfirm(false);
    BeatBandit(2, 0);
}

void Quests::ResumeAfterBandit(NPCGiveQuest* c) { StartRoutine(ieResumeAfterBandit(c)); }

engine::Routine Quests::ieResumeAfterBandit(NPCGiveQuest* c) {
    // A null character skips the typing wait, and trade still resumes after the pause.
    if (c && c->isTyping) co_await engine::WaitWhile{[c] { return c->isTyping; }};
    co_await engine::WaitSeconds{1.5f};
    if (!DayLogic) co_return;
    DayLogic->BanditCustomer = false;
    Show(DayLogic->ThatRandom, false);
    ShowConfirm(true);
    DayLogic->HasClient = false;
    const float r = engine::Random::Range(DayLogic->MinSpawnTime, DayLogic->MaxSpawnTime);
    // Unlike NextAfterStory this has no bandit turn: after a beaten bandit an ordinary customer is
    // requested, or the day ends.
    if (DayLogic->Daytimeleft <= 0) DayLogic->EndDay();
    else DayLogic->SpawnNextCustomer(r);
    DayLogic->isTutor = false;
}

// ---- the bouquet ----

void Quests::GiftBuket() {
    if (DayLogic) {
        DayLogic->isTutor = true;
        // The customer is hidden, not dismissed: HasClient is untouched and nobody new is called,
        // so ieBackToShoping can show the current customer again.
        if (Customer* c = DayLogic->CurrentCustomer()) c->gameObject().SetActive(false);
    }
    ShowConfirm(false);
    if (MaybeBaby) {
        Show(MaybeBaby->NPC, true);
        MaybeBaby->NextPhrase();
    }
}

void Quests::BakToShoping(NPCGiveQuest* c) { StartRoutine(ieBackToShoping(c)); }

engine::Routine Quests::ieBackToShoping(NPCGiveQuest* c) {
    if (c && c->isTyping) co_await engine::WaitWhile{[c] { return c->isTyping; }};
    co_await engine::WaitSeconds{2};
    if (DayLogic) {
        DayLogic->isTutor = false;
        if (Customer* customer = DayLogic->CurrentCustomer()) customer->gameObject().SetActive(true);
    }
    ShowConfirm(true);
    // Hides MaybeBaby whichever character was passed in; the parameter serves only for the typing
    // wait.
    if (MaybeBaby) Show(MaybeBaby->NPC, false);
}

// ---- sending speakers away ----

void Quests::GoDownBandit(engine::GameObject* g) { StartRoutine(gd(g)); }

engine::Routine Quests::gd(engine::GameObject* g) {
    co_await engine::WaitUntil{[this] {
        // Looked up anew at each check, so a bandit that is replaced or gone during the wait is
        // handled; no bandit counts as finished talking.
        Customer* bandit = DayLogic && DayLogic->banditsController ? DayLogic->banditsController->Current() : nullptr;
        return !bandit || bandit->TypingDone();
    }};
    co_await engine::WaitSeconds{0.5f};
    SetGravity(g, Speed());
}

void Quests::GoDownNPC(NPCGiveQuest* n) { StartRoutine(gdnpc(n)); }

engine::Routine Quests::gdnpc(NPCGiveQuest* n) {
    if (!n) co_return;
    if (n->isTyping) co_await engine::WaitWhile{[n] { return n->isTyping; }};
    co_await engine::WaitSeconds{1};
    if (n->Buble) n->Buble->gameObject().SetActive(false);
    // The character is only set moving here and is not switched off.
    SetGravity(n->NPC, Speed());
}

// ---- scene data ----

void Quests::Bind(engine::ClassBinder<Quests>& b) {
    b.field("MS", &Quests::MS);
    b.field("DayLogic", &Quests::DayLogic);
    b.field("journalQuest", &Quests::journalQuest);
    b.field("SuspectWeight", &Quests::SuspectWeight);
    b.field("Buket", &Quests::Buket);
    b.field("MaybeBaby", &Quests::MaybeBaby);
    b.field("Vase", &Quests::Vase);
    b.field("SpyCandie", &Quests::SpyCandie);
    b.field("HotSauce", &Quests::HotSauce);
    b.field("DogButton", &Quests::DogButton);
    b.field("MentButton", &Quests::MentButton);
    b.field("BanditsDie", &Quests::BanditsDie);
    b.field("SuspectArest", &Quests::SuspectArest);
    b.field("SuspectFrequacy", &Quests::SuspectFrequacy);
    b.field("ClosedShop", &Quests::ClosedShop);
    b.field("NewPaintRu", &Quests::NewPaintRu);
    b.field("NewPaintEn", &Quests::NewPaintEn);

    b.method("StartWar", &Quests::StartWar);
    // One bound method per name: the banker reaches the immediate answer by its plain name.
    b.method("BankirAnsYes", static_cast<void (Quests::*)()>(&Quests::BankirAnsYes));
    b.method("BankirAnsYesAfter", static_cast<void (Quests::*)(float)>(&Quests::BankirAnsYes));
    b.method("SetVase", &Quests::SetVase);
    b.method("SetBuket", &Quests::SetBuket);
    b.method("SetPPint", &Quests::SetPPint);
    b.method("PressMentButton", &Quests::PressMentButton);
    b.method("MentDoneQuest", &Quests::MentDoneQuest);
    b.method("TrySpy", &Quests::TrySpy);
    b.method("ActiveHotSauce", &Quests::ActiveHotSauce);
    b.method("DeActiveHotSauce", &Quests::DeActiveHotSauce);
    b.method("AddHotSauce", &Quests::AddHotSauce);
    b.method("KillBush", &Quests::KillBush);
    b.method("DogKillBandit", &Quests::DogKillBandit);
    b.method("GiftBuket", &Quests::GiftBuket);
    b.method("BakToShoping", &Quests::BakToShoping);
    b.method("GoDownBandit", &Quests::GoDownBandit);
    b.method("GoDownNPC", &Quests::GoDownNPC);
    b.method("CongratulateNewPaint", &Quests::CongratulateNewPaint);
    b.method("ResumeAfterBandit", &Quests::ResumeAfterBandit);

    b.validate([](const Quests& q, engine::ValidationReport& r) {
        // BeatBandit is called with the indices 0, 1 and 2, so a shorter list would leave one of
        // the three without a character.
        if (q.BanditsDie.size() < 3) r.Add("BanditsDie", "needs three characters (hot sauce, dog, vase)");
        if (q.SuspectFrequacy <= 0) r.Add("SuspectFrequacy", "must be above 0");
    });
}
ENGINE_REGISTER_COMPONENT(Quests);
