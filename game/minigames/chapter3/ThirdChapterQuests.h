#pragma once
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/story/dialogue/Replicas.h"
#include "game/story/quests/IQuestable.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
}  // namespace engine
class Customer;
class CustomersHub;
class DayLogic;
class NPCGiveQuest;
class OneQuestArc;
class QuestPresenter;
class Scales;

// A quest counter shows the amount still missing, in both language versions.
namespace QuestCounter {
void Show(QuestPresenter* presenter, int missing);
}

namespace ThirdChapterQuests {

// The apple tree in the yard: one watering per day scene, _neededAmount of them finish it.
class ApplesWatering : public engine::Component, public IQuestable {
public:
    engine::AudioClip* _wateringSound = nullptr;
    engine::AudioClip* _unavailableSound = nullptr;
    engine::AudioSource* _audioSource = nullptr;
    QuestPresenter* _questPresenter = nullptr;
    std::vector<engine::Sprite*> _states;
    engine::Image* _renderer = nullptr;
    ::DayLogic* _dayLogic = nullptr;
    NPCGiveQuest* _questGiver = nullptr;
    NPCGiveQuest* _nextNpc = nullptr;
    OneQuestArc* _applesWateringQuest = nullptr;
    engine::GameObject* _potButton = nullptr;
    int _neededAmount = 5;

    int WateringAmount() const;
    void WateringAmount(int value);
    bool IsWateringToday() const { return _isWateringToday; }

    void Activate() override;
    void OnPotClicked();
    void TryToWatering();
    void UpdateAppleTreeState();
    int GetValue() const;

    void Start() override;
    static void Bind(engine::ClassBinder<ApplesWatering>& b);

private:
    bool _isWateringToday = false;
};

// The banker owns the sweets factory: customers complain about its taste and look glum.
class BankirBoughtFactory : public engine::Component, public IQuestable {
public:
    ::DayLogic* _dayLogic = nullptr;
    NPC::Dialogue::Replicas _replicas;
    ::CustomersHub* _customersHub = nullptr;

    void Activate() override;
    void OnDestroy() override;
    static void Bind(engine::ClassBinder<BankirBoughtFactory>& b);

private:
    ::Scales* _subscribedTo = nullptr;
    std::weak_ptr<void> _scalesLife;
    engine::Event<>::Token _token = 0;
};

// The shop sells only its own cookie for a while; customers ask where the sweets went.
class TempCookieShop : public engine::Component, public IQuestable {
public:
    ::DayLogic* _dayLogic = nullptr;
    NPC::Dialogue::Replicas _replicas;
    ::CustomersHub* _customersHub = nullptr;

    void Activate() override;
    void SetStartReplicasToCustomers();
    static void Bind(engine::ClassBinder<TempCookieShop>& b);
};

// The scales from the crate: the day is weighed on them, and they open the old kitchen.
class StrangeScales : public engine::Component, public IQuestable {
public:
    ::DayLogic* _dayLogic = nullptr;
    ::Scales* _strangeScales = nullptr;

    void Activate() override;
    void OpenKitchen();
    static void Bind(engine::ClassBinder<StrangeScales>& b);
};

// Photos of the club members among the customers, for the police officer: three distinct ones.
class PolicemanPhotos : public engine::Component {
public:
    std::vector<Customer*> _adepts;
    ::DayLogic* _dayLogic = nullptr;
    int _frequency = 4;
    NPCGiveQuest* PolicemanFinish = nullptr;
    QuestPresenter* _presenter = nullptr;
    OneQuestArc* _oneQuestArc = nullptr;

    static constexpr int kNeeded = 3;
    static int Index();
    static void Index(int value);
    static int AmountPhotos();
    static void AmountPhotos(int value);

    void AddCultMembers();
    void TryMakePhoto();
    int GetNeededAmount() const;
    // The position of the customer at the counter among the adepts, or -1.
    int GetCurrentCultMemberId() const;
    bool IsCurrentCultMemberCaptured(int id) const;

    void Start() override;
    void OnDestroy() override;
    static void Bind(engine::ClassBinder<PolicemanPhotos>& b);

private:
    bool _subscribed = false;
    engine::Event<>::Token _arrived = 0;
};

}  // namespace ThirdChapterQuests

class OneQuestArc;

// Counts the sweets brought back by cooking; with a chapter-ending character set, the twelfth
// brings that character the next day.
class ShopRestored : public engine::Component {
public:
    OneQuestArc* _quest = nullptr;
    NPCGiveQuest* _npcFinishChapter = nullptr;
    int RestoredCandiesAmount = 0;
    QuestPresenter* _questPresenter = nullptr;

    static constexpr int kSweets = 12;
    void CheckAllCandiesRestored();
    int GetValue() const;

    void Start() override;
    static void Bind(engine::ClassBinder<ShopRestored>& b);
};
