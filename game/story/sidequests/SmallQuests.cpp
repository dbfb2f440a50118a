/*
 * Holds four small additions to the shop day that work independently: a recurring visitor, a gift,
 * a swap of weights and a fine. The visitor and the fine subscribe once to day or scales events,
 * and a life token silences their handlers when the component is gone. The gift reacts to a
 * trigger, and the swap is called from the scene or redone at its start.
 */
#include "game/story/sidequests/SmallQuests.h"

#include "engine/core/Registry.h"
#include "game/day/MainSystem.h"
#include "engine/physics/Collider2D.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Scales.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/Quests.h"

// ---- the customer who comes now and then ----

void MaybeBaby::Activate() {
    // The handler divides by _frequency, so zero must be refused before subscribing. A second
    // activation is refused too, as it would add a second handler.
    if (_active || !_dayLogic || !_customer || _frequency <= 0) return;
    _active = true;
    auto life = lifeToken();
    _dayLogic->CustomerArrived += [this, life] {
        if (life.expired()) return;
        const int n = SaveStore::Add(_dayLogic->AmountClients, SaveStore::GetInt("TotalClients"));
        // With a frequency of 4, totals of 4, 8 and 12 name this customer as the next one, after
        // whoever has just arrived. The second test keeps the customer from being queued behind
        // themselves.
        if (n % _frequency == 0 && _dayLogic->CurrentCustomer() != _customer) _dayLogic->SetNextCustomer(_customer);
    };
}

void MaybeBaby::Bind(engine::ClassBinder<MaybeBaby>& b) {
    b.field("_customer", &MaybeBaby::_customer);
    b.field("_dayLogic", &MaybeBaby::_dayLogic);
    b.field("_frequency", &MaybeBaby::_frequency);
    b.method("Activate", &MaybeBaby::Activate);
    b.validate([](const MaybeBaby& m, engine::ValidationReport& r) {
        if (!m._customer) r.Add("_customer", "is not set");
        if (!m._dayLogic) r.Add("_dayLogic", "is not set");
        if (m._frequency <= 0) r.Add("_frequency", "must be above 0");
    });
}
ENGINE_REGISTER_COMPONENT(MaybeBaby);

// ---- the bouquet ----

bool Buket::CanGive() const {
    if (_given || !DayLogic || !DayLogic->HasClient) return false;
    const Customer* c = DayLogic->CurrentCustomer();
    return c && c->gameObject().activeInHierarchy() && c->PPID == "Baby" && SaveStore::GetInt("IsBandit") == 0;
}

void Buket::OnTriggerEnter2D(engine::Collider2D&) {
    if (!CanGive()) return;
    // Set first, so another collider entering while the calls below run cannot give the bouquet
    // again. It is not reset here, so each bouquet is given at most once.
    _given = true;
    ::Quests* quests = DayLogic->Quests;
    if (quests) quests->GiftBuket();
    Action.Invoke();
    // Putting the bouquet away comes last, after the gift and Action have run. Without Quests the
    // object simply switches itself off.
    if (quests) quests->SetBuket(false);
    else gameObject().SetActive(false);
}

void Buket::Bind(engine::ClassBinder<Buket>& b) {
    b.field("MS", &Buket::MS);
    b.field("DayLogic", &Buket::DayLogic);
    b.field("Action", &Buket::Action);
    b.validate([](const Buket& k, engine::ValidationReport& r) {
        if (!k.DayLogic) r.Add("DayLogic", "is not set");
    });
}
ENGINE_REGISTER_COMPONENT(Buket);

// ---- the stones ----

void StrangeGirlStones::Start() {
    auto* girl = gameObject().GetComponent<NPCGiveQuest>();
    // A quest already running when the scene starts needs its swap made again. The giver is looked
    // up on this same object, so the component has to sit beside its NPCGiveQuest.
    if (girl && girl->isQuestStarted()) ChangeStone();
}

void StrangeGirlStones::ChangeStone() {
    for (engine::GameObject* s : Stones)
        if (s) s->SetActive(true);
    for (engine::GameObject* w : Weights)
        if (w) w->SetActive(false);
}

void StrangeGirlStones::ReverseChangeStone() {
    for (engine::GameObject* s : Stones)
        if (s) s->SetActive(false);
    for (engine::GameObject* w : Weights)
        if (w) w->SetActive(true);
}

void StrangeGirlStones::OpenCookietron() { SaveStore::SetInt("CookietronButton", 1); }

void StrangeGirlStones::Bind(engine::ClassBinder<StrangeGirlStones>& b) {
    b.field("Stones", &StrangeGirlStones::Stones);
    b.field("Weights", &StrangeGirlStones::Weights);
    b.method("ChangeStone", &StrangeGirlStones::ChangeStone);
    b.method("ReverseChangeStone", &StrangeGirlStones::ReverseChangeStone);
    b.method("OpenCookietron", &StrangeGirlStones::OpenCookietron);
    b.validate([](const StrangeGirlStones& s, engine::ValidationReport& r) {
        if (s.Stones.empty()) r.Add("Stones", "is empty");
        if (s.Weights.empty()) r.Add("Weights", "is empty");
    });
}
ENGINE_REGISTER_COMPONENT(StrangeGirlStones);

// ---- fines ----

void WrongConfirmFines::IntroduceFines() {
    if (_subscribed || !DayLogic) return;
    _subscribed = true;
    auto life = lifeToken();
    ::DayLogic* day = DayLogic;
    for (::Scales* s : day->Scales) {
        if (!s) continue;
        s->OnWrongConfirm += [this, day, s, life] {
            // Every scales of the day is subscribed, so a confirmation counts only if it comes
            // from the one in use.
            if (life.expired() || day->CurrentScales() != s) return;
            // The amount is taken off as it stands: with the default 2.5, 10 becomes 7.5.
            day->DuringDayMoney -= FineAmount;
            day->PurchaseTextAnimation("-" + Format::F1(FineAmount), false);
        };
    }
}

void WrongConfirmFines::Bind(engine::ClassBinder<WrongConfirmFines>& b) {
    b.field("DayLogic", &WrongConfirmFines::DayLogic);
    b.field("FineAmount", &WrongConfirmFines::FineAmount);
    b.method("IntroduceFines", &WrongConfirmFines::IntroduceFines);
    b.validate([](const WrongConfirmFines& f, engine::ValidationReport& r) {
        if (!f.DayLogic) r.Add("DayLogic", "is not set");
        if (f.FineAmount < 0) r.Add("FineAmount", "must not be negative");
    });
}
ENGINE_REGISTER_COMPONENT(WrongConfirmFines);
