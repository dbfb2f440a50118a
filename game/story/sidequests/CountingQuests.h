#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
}
class DayLogic;
class NPCGiveQuest;
class OneQuestArc;

// The label of a counting quest: the first note of its journal arc, "Text: N".
namespace CounterLabel {
// Both language versions of the arc's first note get the number.
void Initialize(OneQuestArc* arc, int value);
// The shown text of the arc's first note gets the number.
void Change(OneQuestArc* arc, int value);
}  // namespace CounterLabel

// Red gifts for women, green for men: one press per customer, twenty right gifts finish it.
class GiftsQuest : public engine::Component {
public:
    NPCGiveQuest* Kandidat0 = nullptr;
    NPCGiveQuest* Kandidat1 = nullptr;
    ::DayLogic* DayLogic = nullptr;
    OneQuestArc* Gifts = nullptr;
    engine::Button* RedGiftButton = nullptr;
    engine::Button* GreenGiftButton = nullptr;
    std::vector<std::string> RightPhrasesRU, WrongPhrasesRU, RightPhrasesEN, WrongPhrasesEN;
    int NeededAmount = 20;

    static constexpr int kTarget = 20;
    static int GiftsAmount();
    void GiftsAmount(int value);

    void Subscribe();
    void OnGiftbuttonClick(bool isRed);

    void Start() override;
    void OnDestroy() override;
    static void Bind(engine::ClassBinder<GiftsQuest>& b);

private:
    void SetButtons(bool interactable);
    bool _subscribed = false;
    engine::Event<>::Token _arrived = 0;
};

// Leaflets: one per customer, with a phrase of the customer's group; twenty finish it.
class Leaflets : public engine::Component {
public:
    NPCGiveQuest* Kandidat0 = nullptr;
    NPCGiveQuest* Kandidat1 = nullptr;
    ::DayLogic* DayLogic = nullptr;
    OneQuestArc* LeafletsQuest = nullptr;
    engine::Button* LeafletsButton = nullptr;
    std::vector<std::string> ManPhrasesRU, WomanPhrasesRU, OldPhrasesRU, ChildPhrasesRU;
    std::vector<std::string> ManPhrasesEN, WomanPhrasesEN, OldPhrasesEN, ChildPhrasesEN;
    bool isWork = false;
    int NeededAmount = 20;

    static constexpr int kTarget = 20;
    static int LeafletsAmount();
    void LeafletsAmount(int value);

    void Subscribe();
    void OnLeafletsButtonClick();

    void Start() override;
    void OnDestroy() override;
    static void Bind(engine::ClassBinder<Leaflets>& b);

private:
    bool _subscribed = false;
    engine::Event<>::Token _arrived = 0;
};

// The candidate's branded cookie: every purchase while it is on offer counts; twenty finish it.
class BrandedCookiesQuest : public engine::Component {
public:
    NPCGiveQuest* Kandidat0 = nullptr;
    NPCGiveQuest* Kandidat1 = nullptr;
    ::DayLogic* DayLogic = nullptr;
    OneQuestArc* BrandedCookies = nullptr;
    std::string GiveStickersEn, GiveStickersRu;
    int NeededAmount = 20;

    static constexpr int kTarget = 20;
    static int PurchaseAmount();
    void PurchaseAmount(int value);

    void RegisterPurchase();
    void GiveStickers();

    void Start() override;
    static void Bind(engine::ClassBinder<BrandedCookiesQuest>& b);

private:
    bool _subscribed = false;
};

// Ideal weighings in a row of days; _neededAmount of them finish it.
class IdealWeightingQuest : public engine::Component {
public:
    NPCGiveQuest* _questGiver = nullptr;
    NPCGiveQuest* _nextNpc = nullptr;
    ::DayLogic* _dayLogic = nullptr;
    OneQuestArc* _idealWeighting = nullptr;
    int _neededAmount = 10;

    static int IdealWightingAmount();
    void IdealWightingAmount(int value);

    void StartTrackingIdealWeightingAmount();
    void SetCurrentNeededAmound(int amount);
    void ChangeNeededAmountLabel(int value);
    std::string GetAmountString(const std::string& source, int value) const;

    void Awake() override;
    static void Bind(engine::ClassBinder<IdealWeightingQuest>& b);

private:
    int Clamped(int value) const;
    bool _subscribed = false;
};
