/*
 * Prepares a shop day in Start and opens it to customers in StartDay. The stored "Days" number
 * picks the opening event, the newcomer patience and the rating request. Until StartDay runs,
 * isTutor stays true, which holds the customers' mood still. Much of Start depends on order: props
 * are hidden before the story step shows its own, and the cookie check comes before the goods are
 * loaded.
 */
#include "game/day/DayLogic.h"

#include <utility>

#include "engine/core/Registry.h"
#include "game/scales/SoundMusic.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/day/CustomersHub.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Scales.h"
#include "game/presentation/NotesHub.h"
#include "game/story/firstdays/Bandit.h"
#include "game/story/firstdays/BanditsController.h"
#include "game/story/firstdays/BanditsThirdDay.h"
#include "game/story/quests/JournalQuest.h"
#include "game/story/firstdays/BankirStartDay.h"
#include "game/story/dialogue/LocalisedText.h"
#include "game/story/firstdays/Tutor.h"
#include "game/story/quests/NPCGiveQuest.h"
#include "game/story/quests/Quests.h"

namespace {
// Customers() returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<Customer*> kNoCustomers;
}  // namespace

// ---- properties ----

const std::vector<Customer*>& DayLogic::Customers() const { return _customerHub ? _customerHub->Customers() : kNoCustomers; }

Customer* DayLogic::CurrentCustomer() const {
    // A customer set directly wins over the one at CurrentCustomerID. With neither, the result is
    // null and callers must check it.
    if (_currentCustomer) return _currentCustomer;
    const auto& list = Customers();
    if (CurrentCustomerID < 0 || CurrentCustomerID >= static_cast<int>(list.size())) return nullptr;
    return list[CurrentCustomerID];
}

int DayLogic::NumberCustomer() { return SaveStore::GetInt("NumberCustomer"); }
void DayLogic::NumberCustomer(int value) { SaveStore::SetInt("NumberCustomer", value); }
float DayLogic::StoredMoney() { return SaveStore::GetFloat("Money"); }
void DayLogic::StoredMoney(float value) { SaveStore::SetFloat("Money", value); }

// ---- day start ----

void DayLogic::Start() {
    BankerGuard();

    NumberCustomer(static_cast<int>(Customers().size()));
    // CurrentCustomerID is a position in this list, so shuffling later in the day would change
    // whom it means.
    if (_customerHub) _customerHub->Shuffle();

    FillMassPool();

    // Must come before StoryStep, which would otherwise have its character or tutorial hidden
    // again.
    StoryPropsOff();
    isTutor = true;
    HasClient = false;  // nobody waits until the first customer reaches the counter
    // With NewcomerDays at 3 this covers days 2, 3 and 4. Day 1 and days from 5 on keep the
    // coefficient from the scene, and 0 newcomer days turns the rule off.
    if (const int days = SaveStore::GetInt("Days"); days >= 2 && days < 2 + NewcomerDays) CustomerWaitingCoef = NewcomerWaitingCoef;
    DuringDayMoney = 0;

    StoryStep();

    // The store key tested here has a Cyrillic letter after "is", so copy it rather than retype
    // it; a Latin C would name another key.
    if (!_isCandiesDisabled && KandidateCookie && KandidateCookie->isQuestStarted() &&
        SaveStore::GetInt("isСandidateCookie") == 1)
        _isCandiesDisabled = true;
    LoadGoods();

    _reversDayTime = 0;
    tmpDayTime = Daytimeleft;
    // The time scale is global and PauseForRating sets it to 0, so each day puts it back.
    engine::Time::timeScale(1);
    // Linear over the whole day, so the mask shows the share of time gone: with 120 seconds it is
    // halfway at 60.
    if (SunMask) SunMaskTween = engine::Tweens::AnchorX(SunMask, MaskEndX, Daytimeleft).Ease(engine::Ease::Linear);
    // Narrow screens need no shifts: the camera's fitAspect keeps the whole counter in view.

    if (SaveStore::GetInt("Days") >= 3 && SaveStore::GetInt("Rated") != 1 && RateOurGame) {
        // Asked again at every day start from day 3 until "Rated" is 1.
        RateOurGame->SetActive(true);
        StartRoutine(PauseForRating());
    }

    if (!Scales.empty()) {
        int index = SaveStore::GetInt("SelectedScales");
        // A stored choice outside the list or on an empty slot falls back to the first model; the
        // stored number itself is left as it is.
        if (index < 0 || index >= static_cast<int>(Scales.size()) || !Scales[index]) {
            engine::LogError("DayLogic: no scales model " + std::to_string(index) + "; the first one is used");
            index = 0;
        }
        ChangeCurrentScales(Scales[index]);
    }

    BlackScreen(true);

    if (Quests && Quests->MentButton) mentbtn = Quests->MentButton->GetComponent<engine::Button>();
}

void DayLogic::BankerGuard() {
    const int a = SaveStore::GetInt("Bankir_pt2_1dtc");
    const int days = SaveStore::GetInt("Days");
    // With 5 stored for the second part, day 7 changes nothing, but on day 8 (5 + 2 < 8) an unset
    // third part gets day 9. A stored 0 in the second part skips the rule. The sum is done in long
    // long so a huge stored day cannot overflow.
    if (static_cast<long long>(a) + 2 < days && a != 0 && SaveStore::GetInt("Bankir_3_0dtc") == 0)
        SaveStore::SetInt("Bankir_3_0dtc", SaveStore::Add(days, 1));
}

// Every story prop of the first days starts off; the story step shows the one the day needs.
void DayLogic::StoryPropsOff() {
    // This is the ordinary counter: Confirm and Weights on, Fake and TutorBtn off. OpenWithTutor
    // flips all four, so change both places together.
    if (tutor) {
        if (tutor->Confirm) tutor->Confirm->SetActive(true);
        if (tutor->Weights) tutor->Weights->SetActive(true);
        if (tutor->Fake) tutor->Fake->SetActive(false);
        if (tutor->TutorBtn) tutor->TutorBtn->SetActive(false);
        tutor->gameObject().SetActive(false);
    }
    if (banditsThirdDay) banditsThirdDay->gameObject().SetActive(false);
}

// The opening event of the day: the tutorial, the banker or the bandits on the first four days,
// then the story character due today, or a free day.
void DayLogic::StoryStep() {
    const int days = SaveStore::GetInt("Days");
    switch (days) {
        case 1:
            OpenWithTutor();
            NotesHub::SetNote(5, 2);
            break;
        case 2:
        case 4: {
            // Days 2 and 4 differ only in the banker and the note: day 2 calls SetNote(4, 3), day
            // 4 SetNote(7, 5). The note is set even when the scene has no banker.
            BankirStartDay* banker = days == 2 ? bankirSecondDay : bankirFourDay;
            if (banker) {
                banker->gameObject().SetActive(true);
                banker->NextPhrase();
            }
            NotesHub::SetNote(days == 2 ? 4 : 7, days + 1);
            break;
        }
        case 3:
            if (banditsThirdDay) {
                banditsThirdDay->gameObject().SetActive(true);
                banditsThirdDay->NextPhrase();
            }
            NotesHub::SetNote(6, 4);
            break;
        // Any other number lands here, 0 included. Characters due on days 1 to 4 are therefore not
        // looked at on those days.
        default: OpenWithCharacters(days); break;
    }
    engine::LogInfo("Cейчас день номер:" + std::to_string(days));
}

void DayLogic::OpenWithTutor() {
    if (!tutor) return;
    tutor->gameObject().SetActive(true);
    if (tutor->Weights) tutor->Weights->SetActive(false);
    if (tutor->Fake) tutor->Fake->SetActive(true);
    if (tutor->Confirm) tutor->Confirm->SetActive(false);
    if (tutor->TutorBtn) tutor->TutorBtn->SetActive(true);
    // The first phrase is put on the label here; with an empty list the label keeps its text.
    const auto& phrases = LocalisedText::Pick(tutor->TextRU, tutor->TextEN);
    engine::Text* label = Tutor::LabelOf(tutor->buble1);
    if (label && !phrases.empty()) label->text(phrases[0]);
}

// The first character due today comes; the others due today are put off to tomorrow.
void DayLogic::OpenWithCharacters(int days) {
    NPCGiveQuest* first = nullptr;
    for (NPCGiveQuest* npc : Npcquest) {
        // The day must match exactly, so a character whose day has already passed is not picked.
        if (!npc || npc->DayToCome() != days) continue;
        // List order decides: if entries 0 and 3 are both due, 0 keeps the day and 3 is moved on
        // by one.
        if (!first) first = npc;
        else npc->NextDayComing(1);
    }
    // The chosen character is not started here; finding one only keeps the free-day event from
    // firing.
    if (!first) OnFreeDayStart.Invoke();
}

engine::Routine DayLogic::PauseForRating() {
    // The short wait leaves time running for the first moments of the day before it freezes.
    co_await engine::WaitSeconds{0.05f};
    engine::Time::timeScale(0);
}

void DayLogic::StartDay() {
    // Further calls on a day already under way do nothing.
    if (DayStarted) return;
    if (BeforeStart) {
        // Taken out and cleared before the call, so it runs once and may itself set a new guest or
        // call StartDay. If it returns true the day stays closed, and a later StartDay goes on
        // from here.
        auto guest = std::move(BeforeStart);
        BeforeStart = nullptr;
        if (guest()) return;
    }
    // From now on the customers' mood falls as they wait.
    isTutor = false;
    DayStarted = true;
    // Listeners hear of the start before the first customer is sent for.
    OnDayStarted.Invoke();
    StartCustomerSequence();
}

// ---- scene data ----

void DayLogic::Bind(engine::ClassBinder<DayLogic>& b) {
    b.order(-50);  // prepares the day before the story characters look at it
    b.field("tutor", &DayLogic::tutor);
    b.field("bankirSecondDay", &DayLogic::bankirSecondDay);
    b.field("bankirFourDay", &DayLogic::bankirFourDay);
    b.field("banditsThirdDay", &DayLogic::banditsThirdDay);
    b.field("banditsController", &DayLogic::banditsController);
    b.field("journalQuest", &DayLogic::journalQuest);
    b.field("_soundMusic", &DayLogic::_soundMusic);
    b.field("Quests", &DayLogic::Quests);
    b.field("BanditCustomer", &DayLogic::BanditCustomer);
    b.field("FrequencyBandits", &DayLogic::FrequencyBandits);
    b.field("Cookie", &DayLogic::Cookie);
    b.field("KandidateCookie", &DayLogic::KandidateCookie);
    b.field("WinStreak", &DayLogic::WinStreak);
    b.field("TipsCoef", &DayLogic::TipsCoef);
    b.field("Tips", &DayLogic::Tips);
    b.field("Revenue", &DayLogic::Revenue);
    b.field("AmountClients", &DayLogic::AmountClients);
    b.field("Mistakes", &DayLogic::Mistakes);
    b.field("HasClient", &DayLogic::HasClient);
    b.field("_animator", &DayLogic::_animator);
    b.field("Money", &DayLogic::Money);
    b.field("CustomerWaitingCoef", &DayLogic::CustomerWaitingCoef);
    b.field("NewcomerWaitingCoef", &DayLogic::NewcomerWaitingCoef);
    b.field("NewcomerDays", &DayLogic::NewcomerDays);
    b.field("MinSpawnTime", &DayLogic::MinSpawnTime);
    b.field("MaxSpawnTime", &DayLogic::MaxSpawnTime);
    b.field("BubbleDuration", &DayLogic::BubbleDuration);
    b.field("CustomerSpeed", &DayLogic::CustomerSpeed);
    b.field("AllCustomers", &DayLogic::AllCustomers);
    b.field("_customerHub", &DayLogic::_customerHub);
    b.field("Suspect", &DayLogic::Suspect);
    b.field("MainCam", &DayLogic::MainCam);
    b.field("Purchase", &DayLogic::Purchase);
    b.field("PurchaseText1", &DayLogic::PurchaseText1);
    b.field("PurchaseText2", &DayLogic::PurchaseText2);
    b.field("GoodKachin", &DayLogic::GoodKachin);
    b.field("BadKachin", &DayLogic::BadKachin);
    b.field("ConfirmButton", &DayLogic::ConfirmButton);
    b.field("RateOurGame", &DayLogic::RateOurGame);
    b.field("Scales", &DayLogic::Scales);
    b.field("Black", &DayLogic::Black);
    b.field("SmallMediumBig", &DayLogic::SmallMediumBig);
    b.field("ItemsPool", &DayLogic::ItemsPool);
    b.field("Prices", &DayLogic::Prices);
    b.field("_tipsJarsAnimator", &DayLogic::_tipsJarsAnimator);
    b.field("TipsSprites", &DayLogic::TipsSprites);
    b.field("Bank", &DayLogic::Bank);
    b.field("step", &DayLogic::step);
    b.field("SunMask", &DayLogic::SunMask);
    b.field("TimeText", &DayLogic::TimeText);
    b.field("Daytimeleft", &DayLogic::Daytimeleft);
    b.field("Npcquest", &DayLogic::Npcquest);
    b.field("MaskEndX", &DayLogic::MaskEndX);

    b.method("StartDay", &DayLogic::StartDay);
    b.method("Confirm", &DayLogic::Confirm);
    b.method("SpawnNextCustomer", &DayLogic::SpawnNextCustomer);
    b.method("EndDay", &DayLogic::EndDay);
    // The cast picks the overload that takes a float.
    b.method("EndDayWait", static_cast<void (DayLogic::*)(float)>(&DayLogic::EndDayWait));
    b.method("BlackScreen", &DayLogic::BlackScreen);
    b.method("StopTime", &DayLogic::StopTime);
    b.method("ContinueTime", &DayLogic::ContinueTime);
    b.method("LoadGoods", &DayLogic::LoadGoods);
    b.method("DisableCandies", &DayLogic::DisableCandies);
    b.method("AddMoney", &DayLogic::AddMoney);
    b.method("AddPPMoney", &DayLogic::AddPPMoney);
    b.method("SaveMoney", &DayLogic::SaveMoney);
    b.method("UpdateTips", &DayLogic::UpdateTips);
    b.method("PlayMoneyAnimation", &DayLogic::PlayMoneyAnimation);

    b.checkOnLoad([](const DayLogic& d, engine::ValidationReport& r) {
        if (d.MinSpawnTime > d.MaxSpawnTime) r.Add("MinSpawnTime", "is above MaxSpawnTime");
    });
    b.validate([](const DayLogic& d, engine::ValidationReport& r) {
        // Four goods templates need at least 12 sprites here and 4 prices below.
        if (d.SmallMediumBig.size() < 3 * d.ItemsPool.size()) r.Add("SmallMediumBig", "needs three sprites per goods template");
        if (d.Prices.size() < d.ItemsPool.size()) r.Add("Prices", "needs a price per goods template");
        if (d.Npcquest.size() < 5) r.Add("Npcquest", "needs at least five entries");
        if (d.FrequencyBandits <= 0) r.Add("FrequencyBandits", "must be above 0");
        // A coefficient of 0 would keep mood from ever falling on newcomer days, so it is checked
        // only when there are such days.
        if (d.NewcomerDays > 0 && d.NewcomerWaitingCoef <= 0) r.Add("NewcomerWaitingCoef", "must be above 0");
    });
}
ENGINE_REGISTER_COMPONENT(DayLogic);
