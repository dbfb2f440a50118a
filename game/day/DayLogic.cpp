#include "game/day/DayLogic.h"

#include "engine/core/Registry.h"
#include "game/scales/SoundMusic.h"
#include "game/services/EventSender.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Analytics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/day/CustomersHub.h"
#include "game/day/DayData.h"
#include "game/day/IMG2Sprite.h"
#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/presentation/NotesHub.h"
#include "game/story/Bandit.h"
#include "game/story/BanditsController.h"
#include "game/story/BanditsThirdDay.h"
#include "game/story/JournalQuest.h"
#include "game/story/BankirStartDay.h"
#include "game/story/LocalisedText.h"
#include "game/story/Tutor.h"
#include "game/story/NPCGiveQuest.h"
#include "game/story/Quests.h"

namespace {
const std::vector<Customer*> kNoCustomers;
}  // namespace

// ---- properties ----

const std::vector<Customer*>& DayLogic::Customers() const { return _customerHub ? _customerHub->Customers() : kNoCustomers; }

Customer* DayLogic::CurrentCustomer() const {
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
    if (_customerHub) _customerHub->Shuffle();

    FillMassPool();

    StoryPropsOff();
    isTutor = true;
    DuringDayMoney = 0;

    StoryStep();

    if (!_isCandiesDisabled && KandidateCookie && KandidateCookie->isQuestStarted() &&
        SaveStore::GetInt("isСandidateCookie") == 1)
        _isCandiesDisabled = true;
    LoadGoods();

    _reversDayTime = 0;
    tmpDayTime = Daytimeleft;
    engine::Time::timeScale(1);
    if (SunMask) SunMaskTween = engine::Tweens::DOAnchorPosX(SunMask, MaskEndX, Daytimeleft).SetEase(engine::Ease::Linear);

    PlaceForNarrowScreen();

    if (SaveStore::GetInt("Days") >= 3 && SaveStore::GetInt("Rated") != 1 && RateOurGame) {
        RateOurGame->SetActive(true);
        StartRoutine(PauseForRating());
    }

    if (!Scales.empty()) {
        int index = SaveStore::GetInt("SelectedScales");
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
    if (a + 2 < days && a != 0 && SaveStore::GetInt("Bankir_3_0dtc") == 0) SaveStore::SetInt("Bankir_3_0dtc", days + 1);
}

// Every story prop of the first days starts off; the story step shows the one the day needs.
void DayLogic::StoryPropsOff() {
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
    const auto& phrases = LocalisedText::Pick(tutor->TextRU, tutor->TextEN);
    engine::Text* label = Tutor::LabelOf(tutor->buble1);
    if (label && !phrases.empty()) label->text(phrases[0]);
}

// The first character due today comes; the others due today are put off to tomorrow.
void DayLogic::OpenWithCharacters(int days) {
    NPCGiveQuest* first = nullptr;
    for (NPCGiveQuest* npc : Npcquest) {
        if (!npc || npc->DayToCome() != days) continue;
        if (!first) first = npc;
        else npc->NextDayComing(1);
    }
    if (!first) OnFreeDayStart.Invoke();
}

void DayLogic::PlaceForNarrowScreen() {
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    if (aspect + 0.001f >= 1.7777778f) return;
    auto moveX = [](engine::GameObject* o, float x) {
        if (!o) return;
        engine::Vec3 p = o->transform().position();
        o->transform().position({x, p.y, p.z});
    };
    moveX(MainCam, 1.2f);
    moveX(AllCustomers, -4);
    if (bankirSecondDay) {
        engine::Transform& t = bankirSecondDay->gameObject().transform();
        const engine::Vec3 p = t.position();
        t.position({p.x + 1, p.y, 90});
    }
}

engine::Routine DayLogic::PauseForRating() {
    co_await engine::WaitSeconds{0.05f};
    engine::Time::timeScale(0);
}

void DayLogic::StartDay() {
    if (DayStarted) return;
    isTutor = false;
    DayStarted = true;
    OnDayStarted.Invoke();
    StartCustomerSequence();
}

// ---- each physics step ----

bool DayLogic::GoodsOnPan() const {
    if (!_currentScales || !ThatRandom) return false;
    return (_currentScales->LeftPot && _currentScales->LeftPot->Holds(ThatRandom)) ||
           (_currentScales->RightPot && _currentScales->RightPot->Holds(ThatRandom));
}

void DayLogic::FixedUpdate() {
    const bool canConfirm = !_ending && (GoodsOnPan() || BanditCustomer);
    if (ConfirmButton) ConfirmButton->interactable(canConfirm);
    if (mentbtn) mentbtn->interactable(canConfirm);

    if (isTutor) {
        SunMaskTween.Pause();
    } else {
        SunMaskTween.Play();
        const float dt = engine::Time::deltaTime();
        Daytimeleft -= dt;
        if (_reversDayTime <= tmpDayTime) _reversDayTime += dt;
    }
    ShowClock();
    ShowMoney();
}

// 720 game minutes from 8:00 to 20:00 in the day's length. The hour and the minute come from the
// same rounded minute count, so the hour turns with the minute.
void DayLogic::ShowClock() {
    if (!TimeText || tmpDayTime <= 0) return;
    const long minutes = std::lrint(static_cast<double>(_reversDayTime) * 720.0 / tmpDayTime);
    const long hour = minutes / 60 + 8;
    const long minute = minutes % 60;
    static const char* const kQuarters[] = {":00", ":15", ":30", ":45"};
    if (minute % 15 != 0) return;
    std::string shown = std::to_string(hour) + kQuarters[minute / 15];
    if (TimeText->text() != shown) TimeText->text(shown);
}

void DayLogic::ShowMoney() {
    if (!Money) return;
    std::string shown = Format::F1(static_cast<double>(StoredMoney()) + DuringDayMoney);
    if (Money->text() != shown) Money->text(shown);
}

// ---- customers ----

void DayLogic::StartCustomerSequence() { StartRoutine(CustomerSequence()); }

engine::Routine DayLogic::CustomerSequence() {
    Customer* c = CurrentCustomer();
    if (!c) co_return;
    if (c->Bubble) c->Bubble->SetActive(true);
    c->SetPhrase(_currentScales ? _currentScales->DoneID : 3);
    co_await engine::WaitUntil{[c] { return c->TypingDone(); }};
    co_await engine::WaitSeconds{BubbleDuration};
    co_await Leave(c, true);
}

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
    if (auto* body = c->gameObject().GetComponent<engine::Rigidbody2D>()) body->gravityScale(CustomerSpeed);
    const float r = engine::Random::Range(MinSpawnTime, MaxSpawnTime);
    co_await engine::WaitSeconds{2 * r / 3};
    c->gameObject().SetActive(false);
    if (ordinary && _soundMusic && _soundMusic->DoorBell) _soundMusic->PlayMusic(_soundMusic->DoorBell);

    if (Daytimeleft <= 0) {
        EndDay();
        co_return;
    }
    if (!ordinary) {
        SpawnNextCustomer(r);
        co_return;
    }
    const int n = SaveStore::GetInt("TotalClients") + AmountClients;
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

void DayLogic::SpawnNextCustomer(float RandomSpawnTime) {
    const int n = SaveStore::GetInt("TotalClients") + AmountClients;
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
    if (!BanditCustomer) {
        if (_currentScales) _currentScales->Confirm();
        return;
    }
    BanditCustomer = false;
    const bool onPan = GoodsOnPan();
    if (!banditsThirdDay || !banditsThirdDay->gameObject().activeSelf()) StartRoutine(BanditSequence(onPan));
    float loss = 0;
    if (onPan)
        if (auto* body = ThatRandom->GetComponent<engine::Rigidbody2D>()) loss = body->mass();
    const float price = _currentItemID >= 0 && _currentItemID < static_cast<int>(AvailablePrices.size()) ? AvailablePrices[_currentItemID] : 0;
    EventSender::SendWeighingEvent(onPan ? WeightResult::lose : WeightResult::win);
    if (_currentScales) _currentScales->LooseMoneyWeight(loss * price);
}

// ---- the end of the day ----

void DayLogic::EndDay() { EndDayNow(2, "EndDayScreen"); }
void DayLogic::EndDayWait(float Wait) { EndDayNow(Wait, "EndDayScreen"); }
void DayLogic::EndDayWait(const std::string& sceneName, float delay) { EndDayNow(delay + 2, sceneName); }

// The day ends once: a second call while the screen fades would settle the money twice.
void DayLogic::EndDayNow(float delay, const std::string& sceneName) {
    if (_ending) return;
    _ending = true;
    const auto& list = Customers();
    if (CurrentCustomerID >= 0 && CurrentCustomerID < static_cast<int>(list.size()) && list[CurrentCustomerID])
        list[CurrentCustomerID]->gameObject().SetActive(false);
    if (ConfirmButton) ConfirmButton->interactable(false);
    if (Black) Black->SetTrigger(BlackIn);
    StartRoutine(EndDayAfter(delay, sceneName));
}

engine::Routine DayLogic::EndDayAfter(float delay, std::string sceneName) {
    co_await engine::WaitSeconds{delay};
    {
        SaveStore::Batch settlement;  // the day's record, the money and the after-day flag land together
        SaveDayData();
        DayData::AfterDay(true);
    }
    engine::SceneManager::LoadScene(sceneName);
}

void DayLogic::BlackScreen(bool a) {
    if (!Black) return;
    Black->ResetTrigger(a ? BlackIn : BlackOut);
    Black->SetTrigger(a ? BlackOut : BlackIn);
}

void DayLogic::ChangeCurrentScales(::Scales* currentScales) {
    if (_currentScales) _currentScales->gameObject().SetActive(false);
    _currentScales = currentScales;
    if (_currentScales) _currentScales->gameObject().SetActive(true);
}

void DayLogic::StopTime() { engine::Time::timeScale(0); }
void DayLogic::ContinueTime() { engine::Time::timeScale(1); }

// ---- goods and the mass pool ----

void DayLogic::LoadGoods() {
    AvailablePool.clear();
    AvailableSprites.clear();
    AvailablePrices.clear();
    if (_isCandiesDisabled) {
        LoadCookie();
        return;
    }
    for (int i = 0; i < static_cast<int>(ItemsPool.size()); ++i)
        if (SaveStore::GetInt("Candy" + std::to_string(i)) == 1) LoadCandy(i);
    if (SaveStore::GetInt("CandyCookie") == 1) LoadCookie();
}

void DayLogic::LoadCandy(int index) {
    if (index < 0 || index >= static_cast<int>(ItemsPool.size()) || 3 * index + 2 >= static_cast<int>(SmallMediumBig.size()) ||
        index >= static_cast<int>(Prices.size()) || !ItemsPool[index]) {
        engine::LogError("DayLogic: goods " + std::to_string(index) + " lacks a template, three sprites or a price");
        return;
    }
    AvailablePool.push_back(ItemsPool[index]);
    for (int s = 0; s < 3; ++s) AvailableSprites.push_back(SmallMediumBig[3 * index + s]);
    AvailablePrices.push_back(Prices[index]);
}

// The painted cookie; without a readable picture it keeps its template's own sprite.
void DayLogic::LoadCookie() {
    if (!Cookie) {
        engine::LogError("DayLogic: no painted-cookie template");
        return;
    }
    engine::Sprite* sprite = IMG2Sprite::LoadNewSprite(IMG2Sprite::CapturePath(), 100);
    if (!sprite)
        if (auto* r = Cookie->GetComponent<engine::SpriteRenderer>()) sprite = r->sprite;
    AvailablePool.push_back(Cookie);
    for (int s = 0; s < 3; ++s) AvailableSprites.push_back(sprite);
    AvailablePrices.push_back(55);
}

void DayLogic::DisableCandies() {
    _isCandiesDisabled = true;
    for (int i = 0; i <= 10; ++i) SaveStore::SetInt("Candy" + std::to_string(i), -2);
    SaveStore::SetInt("Candy15", -2);
}

void DayLogic::FillMassPool() {
    const int days = SaveStore::GetInt("Days");
    if (days <= 2) SimpleFillMassPool();
    else if (days <= 4) StrongerFillMassPool();
    else DefaultFillMassPool();
}

void DayLogic::AppendShuffled(std::vector<float> masses) {
    while (!masses.empty()) {
        const int j = engine::Random::Range(0, static_cast<int>(masses.size()));
        MassPool.push_back(masses[j]);
        masses.erase(masses.begin() + j);
    }
}

void DayLogic::SimpleFillMassPool() { AppendShuffled({0.1f, 0.25f, 0.5f, 1.0f}); }

void DayLogic::StrongerFillMassPool() {
    AppendShuffled({0.1f, 0.25f, 0.5f, 1.0f, 0.15f, 0.35f, 0.4f, 0.6f, 0.9f, 1.1f, 0.75f, 1.25f});
}

void DayLogic::DefaultFillMassPool() {
    const int k = SaveStore::GetInt("25gr") == 1 ? 2 : 1;
    const int unit = k == 2 ? 25 : 50;  // grams
    MassPool.push_back(static_cast<float>(unit * engine::Random::Range(4 * k, 10 * k)) / 1000.0f);
    MassPool.push_back(static_cast<float>(unit * engine::Random::Range(10 * k, 20 * k)) / 1000.0f);
    MassPool.push_back(static_cast<float>(unit * engine::Random::Range(20 * k, 30 * k + 1)) / 1000.0f);
}

void DayLogic::SpawnCandie() {
    if (AvailablePool.empty()) {
        engine::LogError("DayLogic: no goods on sale today");
        return;
    }
    float mass = 0;
    Customer* atCounter = CurrentCustomer();
    if (Suspect && atCounter == Suspect) {
        // The suspect asks for sweet 10; when it is not on sale, for any sweet that is.
        auto it = ItemsPool.size() > 10 ? std::find(AvailablePool.begin(), AvailablePool.end(), ItemsPool[10]) : AvailablePool.end();
        _currentItemID = it != AvailablePool.end() ? static_cast<int>(it - AvailablePool.begin())
                                                   : engine::Random::Range(0, static_cast<int>(AvailablePool.size()));
        mass = Quests ? Quests->SuspectWeight : 1.25f;
    } else {
        _currentItemID = engine::Random::Range(0, static_cast<int>(AvailablePool.size()));
        if (MassPool.empty()) FillMassPool();
        const int j = engine::Random::Range(0, static_cast<int>(MassPool.size()));
        mass = MassPool[j];
        MassPool.erase(MassPool.begin() + j);
        if (MassPool.empty()) FillMassPool();
    }

    engine::Transform* spawn = _currentScales ? _currentScales->Spawn : nullptr;
    engine::GameObject* item = engine::GameObject::Instantiate(AvailablePool[_currentItemID], spawn);
    item->SetActive(true);

    const int size = mass < 0.5f ? 0 : (mass < 1.0f ? 1 : 2);
    const std::size_t spriteIndex = static_cast<std::size_t>(3 * _currentItemID + size);
    if (auto* r = item->GetComponent<engine::SpriteRenderer>(); r && spriteIndex < AvailableSprites.size())
        r->sprite = AvailableSprites[spriteIndex];
    auto colliders = item->GetComponents<engine::PolygonCollider2D>();
    if (size < static_cast<int>(colliders.size())) colliders[size]->enabled(true);
    if (auto* body = item->GetComponent<engine::Rigidbody2D>()) body->mass(mass);

    ThatRandom = item;
    if (_currentScales) _currentScales->ThatRandom = item;
}

// ---- money ----

double DayLogic::RoundMoney(double value) { return std::nearbyint(value * 10.0) / 10.0; }

void DayLogic::AddMoney(float a) {
    DuringDayMoney += static_cast<float>(RoundMoney(a));
    ShowMoney();
}

void DayLogic::AddPPMoney(float a) {
    StoredMoney(StoredMoney() + a);
    AddMoney(0);
}

void DayLogic::SaveMoney() {
    StoredMoney(static_cast<float>(RoundMoney(static_cast<double>(StoredMoney()) + static_cast<double>(DuringDayMoney))));
    DuringDayMoney = 0;
}

void DayLogic::SaveDayData() {
    Tips = Tips * DayData::WinStreakToKoef(WinStreak);
    DayData::Tips(Tips);
    const float rent = _currentScales ? _currentScales->Rent : 0;
    DayData::Rent(-rent);
    DayData::Revenue(Revenue);
    DayData::AmountClients(AmountClients);
    DayData::Mistakes(Mistakes);
    DayData::WinStreak(WinStreak);
    DuringDayMoney = DuringDayMoney + Tips - rent;
    SaveMoney();
    SaveStore::SetInt("TotalMistakes", SaveStore::GetInt("TotalMistakes") + Mistakes);
    SaveStore::SetInt("TotalClients", SaveStore::GetInt("TotalClients") + AmountClients);
    SaveStore::SetInt("WinStreak", WinStreak);
    ReportLevelFinish();
}

void DayLogic::ReportLevelFinish() {
    engine::Analytics* analytics = engine::Engine::Get().analytics();
    if (!analytics) return;
    const int days = SaveStore::GetInt("Days");
    analytics->LogEvent("level_finish", {{"level", days},
                                         {"level_name", std::string("День ") + std::to_string(days)},
                                         {"level_count", days + SaveStore::GetInt("AmountOfTries")},
                                         {"level_diff", std::string("normal")},
                                         {"level_loop", 1},
                                         {"level_random", 0},
                                         {"result", std::string("win")},
                                         {"time", 120},
                                         {"progress", 100}});
    analytics->Flush();
}

void DayLogic::UpdateTips() {
    if (_tipsJarsAnimator) _tipsJarsAnimator->SetTrigger("Play");
    if (step <= 0 || TipsSprites.empty() || !Bank) return;
    int k = std::min(5, static_cast<int>(Tips) / step);
    k = std::clamp(k, 0, static_cast<int>(TipsSprites.size()) - 1);
    if (auto* image = Bank->GetComponent<engine::Image>()) image->sprite = TipsSprites[k];
    else if (auto* r = Bank->GetComponent<engine::SpriteRenderer>()) r->sprite = TipsSprites[k];
}

void DayLogic::PlayMoneyAnimation() {
    if (_animator) _animator->SetTrigger("Add");
}

void DayLogic::PurchaseTextAnimation(const std::string& text, bool good) {
    if (PurchaseText1) {
        PurchaseText1->color = good ? GoodKachin : BadKachin;
        PurchaseText1->text(text);
    }
    if (PurchaseText2) PurchaseText2->text(text);
    if (Purchase) Purchase->Play("Kachin");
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
        if (d.SmallMediumBig.size() < 3 * d.ItemsPool.size()) r.Add("SmallMediumBig", "needs three sprites per goods template");
        if (d.Prices.size() < d.ItemsPool.size()) r.Add("Prices", "needs a price per goods template");
        if (d.Npcquest.size() < 5) r.Add("Npcquest", "needs at least five entries");
        if (d.FrequencyBandits <= 0) r.Add("FrequencyBandits", "must be above 0");
    });
}
ENGINE_REGISTER_COMPONENT(DayLogic);
