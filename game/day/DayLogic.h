#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Button;
class RectTransform;
class Text;
}  // namespace engine
class BanditsController;
class BanditsThirdDay;
class BankirStartDay;
class JournalQuest;
class SoundMusic;
class Tutor;
class Customer;
class CustomersHub;
class NPCGiveQuest;
class Quests;
class Scales;

// The controller of the shop day: prepares the day, runs the clock and the sun, brings the
// customers to the counter one at a time (or a bandit in their place), hands confirmations to
// the scales in use, keeps the day's money apart from the stored money and settles it at the
// end of the day.
class DayLogic : public engine::Component {
public:
    // Story and quests.
    ::Tutor* tutor = nullptr;
    BankirStartDay* bankirSecondDay = nullptr;
    BankirStartDay* bankirFourDay = nullptr;
    ::BanditsThirdDay* banditsThirdDay = nullptr;
    ::BanditsController* banditsController = nullptr;
    JournalQuest* journalQuest = nullptr;
    // The day scene's sound switches: the door bell after a customer leaves.
    SoundMusic* _soundMusic = nullptr;
    ::Quests* Quests = nullptr;
    bool BanditCustomer = false;
    int FrequencyBandits = 4;
    engine::GameObject* Cookie = nullptr;
    NPCGiveQuest* KandidateCookie = nullptr;

    // Money of the day.
    int WinStreak = 0;
    float TipsCoef = 100;
    float Tips = 0;
    float Revenue = 0;
    int AmountClients = 0;
    int Mistakes = 0;
    bool HasClient = true;
    engine::Animator* _animator = nullptr;
    engine::Text* Money = nullptr;

    // Customers.
    float CustomerWaitingCoef = 5;
    // Patience lost per second on the first NewcomerDays days after the lesson (day 2 on), while
    // the player is still learning.
    float NewcomerWaitingCoef = 5;
    int NewcomerDays = 0;
    float MinSpawnTime = 1;
    float MaxSpawnTime = 3;
    float BubbleDuration = 2;
    float CustomerSpeed = 4.5f;
    engine::GameObject* AllCustomers = nullptr;
    CustomersHub* _customerHub = nullptr;
    Customer* Suspect = nullptr;
    engine::GameObject* MainCam = nullptr;

    // Feedback and screens.
    engine::Animator* Purchase = nullptr;
    engine::Text* PurchaseText1 = nullptr;
    engine::Text* PurchaseText2 = nullptr;
    engine::Color GoodKachin{0.2f, 0.7f, 0.3f, 1};
    engine::Color BadKachin{0.85f, 0.2f, 0.2f, 1};
    engine::Button* ConfirmButton = nullptr;
    engine::GameObject* RateOurGame = nullptr;
    std::vector<::Scales*> Scales;
    float DuringDayMoney = 0;
    engine::Animator* Black = nullptr;

    // Goods catalogue: three sprites per goods index (small, medium, big), a template and a
    // price per kilogram per index.
    std::vector<engine::Sprite*> SmallMediumBig;
    std::vector<engine::GameObject*> ItemsPool;
    std::vector<float> Prices;

    // Tips jar.
    engine::Animator* _tipsJarsAnimator = nullptr;
    std::vector<engine::Sprite*> TipsSprites;
    engine::GameObject* Bank = nullptr;
    int step = 2;

    // Clock.
    engine::RectTransform* SunMask = nullptr;
    engine::Text* TimeText = nullptr;
    float Daytimeleft = 120;
    std::vector<NPCGiveQuest*> Npcquest = std::vector<NPCGiveQuest*>(6, nullptr);
    float MaskEndX = -734.4f;

    // Run-time state.
    std::vector<float> MassPool;
    std::vector<engine::GameObject*> AvailablePool;
    std::vector<engine::Sprite*> AvailableSprites;
    std::vector<float> AvailablePrices;
    float Due = 0;
    engine::GameObject* ThatRandom = nullptr;
    bool isTutor = false;
    engine::Tween SunMaskTween;
    bool DayStarted = false;
    int CurrentCustomerID = 0;
    Customer* NextCustomer = nullptr;

    engine::Event<> OnFreeDayStart;
    engine::Event<> CustomerArrived;
    engine::Event<> OnDayStarted;
    // A guest who drops in after the day's character: the first StartDay hands the start to it
    // once; while it returns true the day waits for the next StartDay call.
    std::function<bool()> BeforeStart;

    static constexpr const char* BlackOut = "Black_OUT";
    static constexpr const char* BlackIn = "Black_IN";

    // Derived properties.
    const std::vector<Customer*>& Customers() const;
    ::Scales* CurrentScales() const { return _currentScales; }
    Customer* CurrentCustomer() const;
    int CurrentItemID() const { return _currentItemID; }
    void CurrentItemID(int value) { _currentItemID = value; }
    bool IsCandiesDisabled() const { return _isCandiesDisabled; }
    void IsCandiesDisabled(bool value) { _isCandiesDisabled = value; }
    float reversDayTime() const { return _reversDayTime; }
    static int NumberCustomer();
    static void NumberCustomer(int value);
    static float StoredMoney();
    static void StoredMoney(float value);

    // Day flow.
    void StartDay();
    void SpawnNextCustomer(float RandomSpawnTime);
    void SetNextCustomer(Customer* customer) { NextCustomer = customer; }
    void Confirm();
    // The customer at the counter answers the result and leaves; then the next one comes.
    // Started by the scales after each confirmation.
    void StartCustomerSequence();
    void EndDay();
    void EndDayWait(float Wait);
    void EndDayWait(const std::string& sceneName, float delay);
    void BlackScreen(bool a);
    void ChangeCurrentScales(::Scales* currentScales);
    void StopTime();
    void ContinueTime();
    // True when the goods item of the order lies on a pan of the scales in use.
    bool GoodsOnPan() const;
    // True while a customer or a bandit waits at the counter for a weighing; a confirmation
    // counts only then.
    bool SomeoneWaits() const;
    // The confirm buttons follow whether a confirmation would count now.
    void RefreshConfirm();

    // Goods and the mass pool.
    void LoadGoods();
    void LoadCandy(int index);
    void LoadCookie();
    void DisableCandies();
    void FillMassPool();
    void SimpleFillMassPool();
    void StrongerFillMassPool();
    void DefaultFillMassPool();
    void SpawnCandie();

    // Money.
    void AddMoney(float a);
    void AddPPMoney(float a);
    void SaveMoney();
    void SaveDayData();
    void UpdateTips();
    void PlayMoneyAnimation();
    void PurchaseTextAnimation(const std::string& text, bool good);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    static void Bind(engine::ClassBinder<DayLogic>& b);

private:
    engine::Routine CustomerSequence();
    engine::Routine BanditSequence(bool goodsOnPan);
    engine::Routine Leave(Customer* c, bool ordinary);
    engine::Routine EndDayAfter(float delay, std::string sceneName);
    engine::Routine PauseForRating();
    void BankerGuard();
    void StoryPropsOff();
    void StoryStep();
    void OpenWithTutor();
    void OpenWithCharacters(int days);
    void ShowClock();
    void ShowMoney();
    void EndDayNow(float delay, const std::string& sceneName);
    void AppendShuffled(std::vector<float> masses);
    void ReportLevelFinish();

    // The money figure last formatted for the label, and its text.
    double _moneyShown = -1;
    std::string _moneyText;
    ::Scales* _currentScales = nullptr;
    Customer* _currentCustomer = nullptr;
    engine::Button* mentbtn = nullptr;
    float _reversDayTime = 0;
    float tmpDayTime = 0;
    int _currentItemID = 0;
    bool _isCandiesDisabled = false;
    bool _ending = false;
};
