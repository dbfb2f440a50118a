#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// An upgrade's card in the shop. Its state lives in the store under PPID:
// -2 out of stock, -1 not yet offered, 0 for sale, 1 owned, 2 owned and put aside.
// "Selected" + SlotPPName holds the slot id of the item the slot shows.
class UpgradeItem : public engine::Component {
public:
    static constexpr int kOutOfStock = -2;
    static constexpr int kUnavailable = -1;
    static constexpr int kForSale = 0;
    static constexpr int kOwned = 1;
    static constexpr int kDeselected = 2;

    // Indexed by the language flag: 0 English, 1 Russian.
    std::vector<std::string> Names;
    std::vector<std::string> Descriptions;
    std::vector<std::string> UnavaliableStrings;
    std::string PPID;
    std::string SlotPPName;
    int SlotPPID = 0;
    int Cost = 0;
    bool CanDeselect = false;
    bool isCloset = false;

    engine::Image* Icon = nullptr;
    engine::GameObject* Select = nullptr;
    engine::GameObject* Selected = nullptr;
    engine::GameObject* Buy_Btn = nullptr;
    engine::Text* Price_text = nullptr;

    virtual void TryBuyOrSelect();
    virtual void CheckItemStatus();
    void OpenInfo();
    void Deselect();

    int State() const;
    bool IsSelected() const;
    // The text of the current language from one of the arrays (empty when it has none).
    static const std::string& InLanguage(const std::vector<std::string>& texts);
    // The stored money (the store float "Money").
    static float StoredMoney();

    static void Bind(engine::ClassBinder<UpgradeItem>& b);

protected:
    void Awake() override;
    void OnDestroy() override;

    // Takes the cost from the money and marks the item owned; false when the money is short.
    bool Buy();
    void SelectInSlot();
    void ReportUnlock() const;
    bool HasKey() const;

private:
    engine::Event<>::Token _refresh{};
    bool _subscribed = false;
};
