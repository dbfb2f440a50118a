/*
 * Runs four quests that share one pattern: a progress count kept in the save store, a setter that
 * writes it, and a journal note that shows what is left. Subscribe, or the matching method of the
 * two scales quests, hooks a quest to the day. From then on a button press or a scales event reads
 * the count, adds one and hands it to the setter. The setter finishes the quest only when the
 * value equals the target, so counting past it does not finish it twice. The note is first filled
 * from the store, so earlier progress shows at once.
 */
#include "game/story/sidequests/CountingQuests.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/minigames/cookie/CookieMachine.h"
#include "game/presentation/NotesHub.h"
#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Scales.h"
#include "game/settings/SwitchLanguge.h"
#include "game/story/dialogue/LocalisedText.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/OneQuestArc.h"
#include "game/story/quests/QuestPresenter.h"

namespace {

engine::GameObject* FirstNote(OneQuestArc* arc) { return arc && !arc->Notes.empty() ? arc->Notes.front() : nullptr; }

// Returns a reference, so the empty case needs a static string that outlives the call. The index
// depends on Range leaving out its upper bound: a list of three has to give 0, 1 or 2.
const std::string& RandomOf(const std::vector<std::string>& list) {
    static const std::string empty;
    if (list.empty()) return empty;
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

void Say(::DayLogic* day, const std::vector<std::string>& ru, const std::vector<std::string>& en) {
    Customer* c = day ? day->CurrentCustomer() : nullptr;
    if (c) c->SayPhrase(RandomOf(LocalisedText::Pick(ru, en)));
}

// The customer waiting at the counter, or none.
Customer* AtCounter(::DayLogic* day) {
    // While BanditCustomer is set the counter counts as empty, so neither gifts nor leaflets can
    // be handed out then.
    if (!day || !day->HasClient || day->BanditCustomer) return nullptr;
    Customer* c = day->CurrentCustomer();
    return c && c->gameObject().activeInHierarchy() ? c : nullptr;
}

void LogChange(int v) { engine::LogInfo("Значние было изменено на " + std::to_string(v)); }

// Completion shared by the counting quests: the giver's quest ends, the next one comes tomorrow
// and the arc's first line is ticked.
void Complete(NPCGiveQuest* giver, NPCGiveQuest* next, OneQuestArc* arc) {
    // Each of the three links may be left unset; the others still take effect.
    if (giver) giver->FinishQuest();
    if (next) next->NextDayComing(1);
    if (arc) arc->DoneQuest(0);
}

// Calls `counted` on every ideal / wrong / purchase event of the scales in use.
template <class Pick>
void OnScales(::DayLogic* day, engine::Component& self, Pick pick, std::function<void()> counted) {
    if (!day) return;
    // These handlers are not removed again. The token is what keeps `counted`, which captures the
    // quest's own pointer, from running after the quest is destroyed.
    auto life = self.lifeToken();
    for (::Scales* s : day->Scales) {
        if (!s) continue;
        pick(*s) += [day, s, life, counted] {
            // All the day's scales get a handler, but the one in use is looked up when the event
            // fires, so changing scales during the day needs no new subscription.
            if (!life.expired() && day->CurrentScales() == s) counted();
        };
    }
}

}  // namespace

namespace CounterLabel {

void Initialize(OneQuestArc* arc, int value) {
    engine::GameObject* note = FirstNote(arc);
    auto* lang = note ? note->GetComponent<SwitchLanguge>() : nullptr;
    if (!lang) return;
    // Each version is rebuilt from its own text, so both languages carry the number whichever one
    // is on show. Check comes last because it has to work from the new texts.
    lang->RussianVer = QuestPresenter::GetAmountString(lang->RussianVer, value);
    lang->EnglishVer = QuestPresenter::GetAmountString(lang->EnglishVer, value);
    lang->Check();
}

void Change(OneQuestArc* arc, int value) {
    // Through the note's language versions too, so a journal opened later shows the same number.
    engine::GameObject* note = FirstNote(arc);
    if (!note) return;
    // Writing to the Text alone would leave the old number in the language versions, so the plain
    // text is changed directly only when the note has no SwitchLanguge.
    if (note->GetComponent<SwitchLanguge>()) return Initialize(arc, value);
    if (auto* text = note->GetComponent<engine::Text>()) text->text(QuestPresenter::GetAmountString(text->text(), value));
}

}  // namespace CounterLabel

// ---- gifts ----

int GiftsQuest::GiftsAmount() { return SaveStore::GetInt("GiftsAmount"); }

// The value is stored whatever it is, but only exactly 20 ends the quest; anything higher is
// stored and logged while the label stays as it was. With NeededAmount at 20, a value of 7 shows
// 13 and a value of 20 shows 0.
void GiftsQuest::GiftsAmount(int v) {
    SaveStore::SetInt("GiftsAmount", v);
    if (v == kTarget) {
        Complete(Kandidat0, Kandidat1, Gifts);
        // Note 18 is passed the stored day plus one: with "Days" at 4 it gets 5.
        NotesHub::SetNote(18, SaveStore::Add(SaveStore::GetInt("Days"), 1));
        CounterLabel::Change(Gifts, NeededAmount - kTarget);
    } else if (v < kTarget) {
        CounterLabel::Change(Gifts, NeededAmount - v);
    }
    LogChange(v);
}

// The clamp keeps the note between 0 and 20: a stored 7 shows 13, while a stored 23 would give -3
// and shows 0.
void GiftsQuest::Start() { CounterLabel::Initialize(Gifts, std::clamp(NeededAmount - GiftsAmount(), 0, kTarget)); }

void GiftsQuest::SetButtons(bool interactable) {
    for (engine::Button* b : {RedGiftButton, GreenGiftButton})
        if (b) b->interactable(interactable);
}

void GiftsQuest::Subscribe() {
    for (engine::Button* b : {RedGiftButton, GreenGiftButton})
        if (b) b->gameObject().SetActive(true);
    // The buttons are shown on every call, but the handler is added once; the flag also tells
    // OnDestroy whether _arrived holds a token to remove.
    if (_subscribed || !DayLogic) return;
    _subscribed = true;
    // Someone may already be waiting whose arrival event has passed, so the first state is read
    // from the counter. Later arrivals unlock the buttons through the handler.
    SetButtons(AtCounter(DayLogic) != nullptr);
    auto life = lifeToken();
    _arrived = DayLogic->CustomerArrived += [this, life] {
        if (!life.expired()) SetButtons(true);
    };
}

void GiftsQuest::OnDestroy() {
    if (_subscribed && DayLogic) DayLogic->CustomerArrived -= _arrived;
}

void GiftsQuest::OnGiftbuttonClick(bool isRed) {
    Customer* c = AtCounter(DayLogic);
    // Asking the red button is enough, because SetButtons switches both together.
    if (!c || (RedGiftButton && !RedGiftButton->interactable())) return;
    // A woman with a red gift gives true == true, and any other gender with a green one gives
    // false == false, so both are right. The two mixed pairs compare unequal and are wrong.
    const bool right = (c->Genders == Customer::Gender::Female) == isRed;
    // Locked before the result is acted on, so a wrong gift uses up this customer's turn just as a
    // right one does. The next arrival unlocks the buttons.
    SetButtons(false);
    if (right) {
        Say(DayLogic, RightPhrasesRU, RightPhrasesEN);
        GiftsAmount(SaveStore::Add(GiftsAmount(), 1));
    } else {
        Say(DayLogic, WrongPhrasesRU, WrongPhrasesEN);
    }
}

void GiftsQuest::Bind(engine::ClassBinder<GiftsQuest>& b) {
    b.field("Kandidat0", &GiftsQuest::Kandidat0).field("Kandidat1", &GiftsQuest::Kandidat1);
    b.field("DayLogic", &GiftsQuest::DayLogic).field("Gifts", &GiftsQuest::Gifts);
    b.field("RedGiftButton", &GiftsQuest::RedGiftButton).field("GreenGiftButton", &GiftsQuest::GreenGiftButton);
    b.field("RightPhrasesRU", &GiftsQuest::RightPhrasesRU).field("WrongPhrasesRU", &GiftsQuest::WrongPhrasesRU);
    b.field("RightPhrasesEN", &GiftsQuest::RightPhrasesEN).field("WrongPhrasesEN", &GiftsQuest::WrongPhrasesEN);
    b.field("NeededAmount", &GiftsQuest::NeededAmount);
    b.method("Subscribe", &GiftsQuest::Subscribe);
    b.method("OnGiftbuttonClick", &GiftsQuest::OnGiftbuttonClick);
    b.validate([](const GiftsQuest& q, engine::ValidationReport& r) {
        if (!q.DayLogic) r.Add("DayLogic", "is not set");
        if (!q.RedGiftButton || !q.GreenGiftButton) r.Add("RedGiftButton", "both gift buttons are needed");
        if (q.RightPhrasesRU.size() != q.RightPhrasesEN.size() || q.WrongPhrasesRU.size() != q.WrongPhrasesEN.size())
            r.Add("RightPhrasesRU", "phrase lists differ in length between the languages");
    });
}
ENGINE_REGISTER_COMPONENT(GiftsQuest);

// ---- leaflets ----

int Leaflets::LeafletsAmount() { return SaveStore::GetInt("LeafletsAmount"); }

// As with the gifts, only an exact 20 finishes the quest, and higher values are stored without
// touching the label.
void Leaflets::LeafletsAmount(int v) {
    SaveStore::SetInt("LeafletsAmount", v);
    if (v == kTarget) {
        Complete(Kandidat0, Kandidat1, LeafletsQuest);
        CounterLabel::Change(LeafletsQuest, NeededAmount - kTarget);
    } else if (v < kTarget) {
        CounterLabel::Change(LeafletsQuest, NeededAmount - v);
    }
}

void Leaflets::Start() { CounterLabel::Initialize(LeafletsQuest, std::clamp(NeededAmount - LeafletsAmount(), 0, kTarget)); }

void Leaflets::Subscribe() {
    if (LeafletsButton) LeafletsButton->gameObject().SetActive(true);
    if (_subscribed || !DayLogic) return;
    _subscribed = true;
    // isWork does the job that the interactable state does for the gift buttons: true means the
    // present customer has not had a leaflet yet. The button itself stays enabled, and a press
    // without isWork is ignored.
    isWork = AtCounter(DayLogic) != nullptr;
    auto life = lifeToken();
    _arrived = DayLogic->CustomerArrived += [this, life] {
        if (!life.expired()) isWork = true;
    };
}

void Leaflets::OnDestroy() {
    if (_subscribed && DayLogic) DayLogic->CustomerArrived -= _arrived;
}

void Leaflets::OnLeafletsButtonClick() {
    Customer* c = AtCounter(DayLogic);
    if (!isWork || !c) return;
    // Used up before the phrase and the count, so a second press for the same customer stops at
    // the check above.
    isWork = false;
    switch (c->Groups) {
        case Customer::Group::Woman: Say(DayLogic, WomanPhrasesRU, WomanPhrasesEN); break;
        case Customer::Group::Child: Say(DayLogic, ChildPhrasesRU, ChildPhrasesEN); break;
        case Customer::Group::Old: Say(DayLogic, OldPhrasesRU, OldPhrasesEN); break;
        // Any group without a case of its own gets the man's phrases.
        default: Say(DayLogic, ManPhrasesRU, ManPhrasesEN); break;
    }
    LeafletsAmount(SaveStore::Add(LeafletsAmount(), 1));
}

void Leaflets::Bind(engine::ClassBinder<Leaflets>& b) {
    b.field("Kandidat0", &Leaflets::Kandidat0).field("Kandidat1", &Leaflets::Kandidat1);
    b.field("DayLogic", &Leaflets::DayLogic).field("LeafletsQuest", &Leaflets::LeafletsQuest);
    b.field("LeafletsButton", &Leaflets::LeafletsButton);
    b.field("ManPhrasesRU", &Leaflets::ManPhrasesRU).field("WomanPhrasesRU", &Leaflets::WomanPhrasesRU);
    b.field("OldPhrasesRU", &Leaflets::OldPhrasesRU).field("ChildPhrasesRU", &Leaflets::ChildPhrasesRU);
    b.field("ManPhrasesEN", &Leaflets::ManPhrasesEN).field("WomanPhrasesEN", &Leaflets::WomanPhrasesEN);
    b.field("OldPhrasesEN", &Leaflets::OldPhrasesEN).field("ChildPhrasesEN", &Leaflets::ChildPhrasesEN);
    b.field("isWork", &Leaflets::isWork).field("NeededAmount", &Leaflets::NeededAmount);
    b.method("Subscribe", &Leaflets::Subscribe);
    b.method("OnLeafletsButtonClick", &Leaflets::OnLeafletsButtonClick);
    b.validate([](const Leaflets& q, engine::ValidationReport& r) {
        if (!q.DayLogic) r.Add("DayLogic", "is not set");
        if (!q.LeafletsButton) r.Add("LeafletsButton", "is not set");
        if (q.ManPhrasesRU.size() != q.ManPhrasesEN.size() || q.WomanPhrasesRU.size() != q.WomanPhrasesEN.size() ||
            q.OldPhrasesRU.size() != q.OldPhrasesEN.size() || q.ChildPhrasesRU.size() != q.ChildPhrasesEN.size())
            r.Add("ManPhrasesRU", "phrase lists differ in length between the languages");
    });
}
ENGINE_REGISTER_COMPONENT(Leaflets);

// ---- the branded cookie ----

int BrandedCookiesQuest::PurchaseAmount() { return SaveStore::GetInt("PurchaseAmount"); }

void BrandedCookiesQuest::PurchaseAmount(int v) {
    SaveStore::SetInt("PurchaseAmount", v);
    if (v == kTarget) {
        Complete(Kandidat0, Kandidat1, BrandedCookies);
        CounterLabel::Change(BrandedCookies, NeededAmount - kTarget);
    } else if (v > kTarget) {
        // The scales handlers stay in place after the finish, so purchases go on counting. The
        // label is held at 0, where a count of 23 would otherwise give -3.
        CounterLabel::Change(BrandedCookies, 0);
    } else {
        CounterLabel::Change(BrandedCookies, NeededAmount - v);
    }
    LogChange(v);
}

void BrandedCookiesQuest::Start() {
    // A quest begun earlier has to be hooked up again, since the handlers belong to this component
    // and not to the save. RegisterPurchase ignores repeated calls, so the scene may call it as
    // well.
    if (Kandidat0 && Kandidat0->isQuestStarted()) RegisterPurchase();
    CounterLabel::Initialize(BrandedCookies, std::max(0, NeededAmount - PurchaseAmount()));
}

void BrandedCookiesQuest::RegisterPurchase() {
    if (_subscribed) return;
    _subscribed = true;
    OnScales(DayLogic, *this, [](::Scales& s) -> engine::Event<>& { return s.Purchased; }, [this] {
        // Asked at the moment of purchase, so what was on offer when the quest began does not
        // matter.
        if (CookieMachine::IsCandidateCookie()) PurchaseAmount(SaveStore::Add(PurchaseAmount(), 1));
    });
}

void BrandedCookiesQuest::GiveStickers() {
    // The flag is stored even when no day is set; only the floating text depends on DayLogic.
    SaveStore::SetInt("CandidateStickers", 1);
    if (DayLogic) DayLogic->PurchaseTextAnimation(LocalisedText::Pick(GiveStickersRu, GiveStickersEn), true);
}

void BrandedCookiesQuest::Bind(engine::ClassBinder<BrandedCookiesQuest>& b) {
    b.field("Kandidat0", &BrandedCookiesQuest::Kandidat0).field("Kandidat1", &BrandedCookiesQuest::Kandidat1);
    b.field("DayLogic", &BrandedCookiesQuest::DayLogic).field("BrandedCookies", &BrandedCookiesQuest::BrandedCookies);
    b.field("GiveStickersEn", &BrandedCookiesQuest::GiveStickersEn).field("GiveStickersRu", &BrandedCookiesQuest::GiveStickersRu);
    b.field("NeededAmount", &BrandedCookiesQuest::NeededAmount);
    b.method("RegisterPurchase", &BrandedCookiesQuest::RegisterPurchase);
    b.method("GiveStickers", &BrandedCookiesQuest::GiveStickers);
    b.validate([](const BrandedCookiesQuest& q, engine::ValidationReport& r) {
        if (!q.DayLogic) r.Add("DayLogic", "is not set");
        if (q.GiveStickersEn.empty() || q.GiveStickersRu.empty()) r.Add("GiveStickersEn", "needs both languages");
    });
}
ENGINE_REGISTER_COMPONENT(BrandedCookiesQuest);

// ---- ideal weighings ----

int IdealWeightingQuest::IdealWightingAmount() { return SaveStore::GetInt("IdealWightingAmount"); }

// The inner max keeps the upper bound from dropping below 0, because std::clamp is undefined when
// its bounds are reversed. With 10 needed, 12 becomes 10 and -2 becomes 0.
int IdealWeightingQuest::Clamped(int value) const { return std::clamp(value, 0, std::max(0, _neededAmount)); }

void IdealWeightingQuest::IdealWightingAmount(int v) {
    SaveStore::SetInt("IdealWightingAmount", v);
    // The target here is the bound _neededAmount, not a constant as in the other quests. The label
    // is refreshed in every case, and its clamp makes counts beyond the target read 0.
    if (v == _neededAmount) Complete(_questGiver, _nextNpc, _idealWeighting);
    ChangeNeededAmountLabel(_neededAmount - v);
}

void IdealWeightingQuest::Awake() { CounterLabel::Initialize(_idealWeighting, Clamped(_neededAmount - IdealWightingAmount())); }

void IdealWeightingQuest::StartTrackingIdealWeightingAmount() {
    if (_subscribed) return;
    _subscribed = true;
    OnScales(_dayLogic, *this, [](::Scales& s) -> engine::Event<>& { return s.OnIdealConfirm; },
             [this] { IdealWightingAmount(SaveStore::Add(IdealWightingAmount(), 1)); });
}

// The argument is the count already reached, not the number still needed: with 10 needed, passing
// 4 makes the note show 6, and passing 10 finishes the quest.
void IdealWeightingQuest::SetCurrentNeededAmound(int amount) { IdealWightingAmount(amount); }

std::string IdealWeightingQuest::GetAmountString(const std::string& source, int value) const {
    return QuestPresenter::GetAmountString(source, Clamped(value));
}

// Takes what is left rather than what is done, and changes only the note; the stored count is not
// touched.
void IdealWeightingQuest::ChangeNeededAmountLabel(int value) { CounterLabel::Change(_idealWeighting, Clamped(value)); }

void IdealWeightingQuest::Bind(engine::ClassBinder<IdealWeightingQuest>& b) {
    b.field("_questGiver", &IdealWeightingQuest::_questGiver).field("_nextNpc", &IdealWeightingQuest::_nextNpc);
    b.field("_dayLogic", &IdealWeightingQuest::_dayLogic).field("_idealWeighting", &IdealWeightingQuest::_idealWeighting);
    b.field("_neededAmount", &IdealWeightingQuest::_neededAmount);
    b.method("StartTrackingIdealWeightingAmount", &IdealWeightingQuest::StartTrackingIdealWeightingAmount);
    b.method("SetCurrentNeededAmound", &IdealWeightingQuest::SetCurrentNeededAmound);
    b.method("ChangeNeededAmountLabel", &IdealWeightingQuest::ChangeNeededAmountLabel);
    b.validate([](const IdealWeightingQuest& q, engine::ValidationReport& r) {
        if (!q._dayLogic) r.Add("_dayLogic", "is not set");
        // One is added before the comparison, so a target of 0 would be stepped over: from a
        // stored 0 the first ideal weighing already gives 1.
        if (q._neededAmount <= 0) r.Add("_neededAmount", "must be above 0");
    });
}
ENGINE_REGISTER_COMPONENT(IdealWeightingQuest);
