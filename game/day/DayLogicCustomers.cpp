/*
 * Runs the traffic at the counter, from the answer to a weighing to the next arrival. A sequence
 * routine speaks the phrase, waits for it to be typed and read, and hands over to Leave, which
 * either ends the day, summons a bandit or calls SpawnNextCustomer. Confirm is the entry for a
 * button press: it passes a customer's weighing to the scales and settles a bandit's itself. The
 * stored client total plus today's count decides when bandits and the suspect are due.
 */
#include "game/day/DayLogic.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/day/Customer.h"
#include "game/day/CustomersHub.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Scales.h"
#include "game/scales/SoundMusic.h"
#include "game/services/EventSender.h"
#include "game/story/firstdays/Bandit.h"
#include "game/story/firstdays/BanditsController.h"
#include "game/story/firstdays/BanditsThirdDay.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/Quests.h"

// ---- customers ----

void DayLogic::StartCustomerSequence() { StartRoutine(CustomerSequence()); }

engine::Routine DayLogic::CustomerSequence() {
    Customer* c = CurrentCustomer();
    if (!c) co_return;
    // At the day's start nobody stands at the counter yet: nothing is said, the pause stays.
    if (c->gameObject().activeInHierarchy()) c->SetPhrase(_currentScales ? _currentScales->DoneID : 3);
    co_await engine::WaitUntil{[c] { return c->TypingDone(); }};
    co_await engine::WaitSeconds{BubbleDuration};
    co_await Leave(c, true);
}

// goodsOnPan is the state at the moment of the press, so goods moved during the wait cannot change
// the answer.
engine::Routine DayLogic::BanditSequence(bool goodsOnPan) {
    Customer* b = banditsController ? banditsController->Current() : nullptr;
    if (!b) co_return;
    b->SetPhrase(goodsOnPan ? 0 : 1);
    co_await engine::WaitUntil{[b] { return b->TypingDone(); }};
    co_await engine::WaitSeconds{BubbleDuration};
    co_await Leave(b, false);
}

// Walks the customer (or bandit) out, then the day ends or the next one comes.
engine::Routine DayLogic::Leave(Customer* c, bool ordinary) {
    if (c->Bubble) c->Bubble->SetActive(false);
    // The exit is done by physics: the gravity scale pulls the body away until the object is
    // switched off below.
    if (auto* body = c->gameObject().GetComponent<engine::Rigidbody2D>()) body->gravityScale(CustomerSpeed);
    // One random pause serves both halves of the change: with r = 3 the leaver gets 2 seconds, and
    // the next arrival is given the full 3.
    const float r = engine::Random::Range(MinSpawnTime, MaxSpawnTime);
    co_await engine::WaitSeconds{2 * r / 3};
    c->gameObject().SetActive(false);
    if (ordinary && _soundMusic && _soundMusic->DoorBell) _soundMusic->PlayMusic(_soundMusic->DoorBell);

    // Tested once the leaver is gone, so a customer still at the counter when time runs out gets
    // an answer first.
    if (Daytimeleft <= 0) {
        EndDay();
        co_return;
    }
    // After a bandit the turn test is skipped: with an unchanged client count it would pick a
    // bandit again.
    if (!ordinary) {
        SpawnNextCustomer(r);
        co_return;
    }
    // With 8 stored clients, 4 today and a frequency of 4, n is 12 and a bandit is due, provided
    // Days is at least 3 and one is available.
    const int n = SaveStore::Add(SaveStore::GetInt("TotalClients"), AmountClients);
    const bool banditTurn = FrequencyBandits > 0 && n % FrequencyBandits == 0 && SaveStore::GetInt("Days") >= 3 &&
                            banditsController && !banditsController->AvaliableBandits.empty();
    if (banditTurn) {
        SaveStore::SetInt("IsBandit", 1);
        banditsController->SummonBandit(r);
    } else {
        SaveStore::SetInt("IsBandit", 0);
        SpawnNextCustomer(r);
    }
}

// The suspect goes before a queued NextCustomer, who stays queued for the following call, and both
// go before the shuffled list. Neither of them moves CurrentCustomerID, so the list resumes where
// it stopped.
void DayLogic::SpawnNextCustomer(float RandomSpawnTime) {
    const int n = SaveStore::Add(SaveStore::GetInt("TotalClients"), AmountClients);
    const NPCGiveQuest* police = Npcquest.size() > 4 ? Npcquest[4] : nullptr;
    const bool suspectDue = Suspect && Quests && Quests->SuspectFrequacy > 0 && police && police->isQuestStarted() &&
                            SaveStore::GetInt("Candy10") == 1 && n % Quests->SuspectFrequacy == 0;
    Customer* next = nullptr;
    if (suspectDue) {
        next = Suspect;
    } else if (NextCustomer) {
        next = NextCustomer;
        NextCustomer = nullptr;
    } else {
        const auto& list = Customers();
        if (list.empty()) {
            engine::LogError("DayLogic: the customer list is empty");
            return;
        }
        CurrentCustomerID += 1;
        // With 10 customers, index 9 steps to 10, which reshuffles the list and starts again at 0.
        if (CurrentCustomerID >= static_cast<int>(list.size())) {
            _customerHub->Shuffle();
            CurrentCustomerID = 0;
        }
        next = Customers()[CurrentCustomerID];
    }
    if (!next) return;
    _currentCustomer = next;
    next->gameObject().SetActive(true);
    next->StartRoutine(next->IEComeToShop(RandomSpawnTime));
    CustomerArrived.Invoke();
}

void DayLogic::Confirm() {
    if (!SomeoneWaits()) return;  // a late press after the customer or bandit gave up
    if (!BanditCustomer) {
        if (_currentScales) _currentScales->Confirm();
        RefreshConfirm();
        return;
    }
    // Cleared first, so a second press is not taken for the same bandit again.
    BanditCustomer = false;
    const bool onPan = GoodsOnPan();
    if (!banditsThirdDay || !banditsThirdDay->gameObject().activeSelf()) StartRoutine(BanditSequence(onPan));
    // The loss is the mass on the pan times the price per kilogram: 0.5 kg at 55 costs 27.5, and
    // empty pans cost nothing.
    float loss = 0;
    if (onPan)
        if (auto* body = ThatRandom->GetComponent<engine::Rigidbody2D>()) loss = body->mass();
    const float price = _currentItemID >= 0 && _currentItemID < static_cast<int>(AvailablePrices.size()) ? AvailablePrices[_currentItemID] : 0;
    EventSender::SendWeighingEvent(onPan ? WeightResult::lose : WeightResult::win);
    if (_currentScales) _currentScales->LooseMoneyWeight(loss * price);
    RefreshConfirm();
}
