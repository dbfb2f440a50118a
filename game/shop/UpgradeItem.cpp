/*
 * Draws a shop card from the store and carries out its purchase, selection and putting aside. No
 * state is cached: State and IsSelected read SaveStore on each call, and CheckItemStatus turns the
 * result into price text and buttons. A press goes through TryBuyOrSelect, which writes the store,
 * redraws this card and then has the hub tell the other listeners. Derived cards replace the
 * virtual methods and reuse Buy, so the store has to be written before CheckAll is raised.
 */
#include "game/shop/UpgradeItem.h"
#include "game/story/dialogue/LocalisedText.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/SaveStore.h"
#include "game/shop/InfoWindow.h"
#include "game/shop/UpgradesEvents.h"

namespace {

// InLanguage returns a reference, so its empty answer needs a string that outlives the call.
const std::string kEmpty;

engine::Button* ButtonOf(engine::GameObject* o) { return o ? o->GetComponent<engine::Button>() : nullptr; }

}  // namespace

const std::string& UpgradeItem::InLanguage(const std::vector<std::string>& texts) {
    const std::size_t l = LocalisedText::IsRussian() ? 1 : 0;
    return l < texts.size() ? texts[l] : kEmpty;
}

float UpgradeItem::StoredMoney() { return SaveStore::GetFloat("Money"); }

// Logs an error on each failure, so the user's actions call it, while redrawing relies on State,
// which is silent.
bool UpgradeItem::HasKey() const {
    if (!PPID.empty()) return true;
    engine::LogError("UpgradeItem: the card '" + gameObject().path() + "' has no PPID; it is left out");
    return false;
}

// A card without a PPID counts as out of stock: it draws as locked and cannot be bought.
int UpgradeItem::State() const { return PPID.empty() ? kOutOfStock : SaveStore::GetInt(PPID); }

bool UpgradeItem::IsSelected() const { return SaveStore::GetInt("Selected" + SlotPPName) == SlotPPID; }

void UpgradeItem::Awake() {
    if (Names.empty()) Names = {"", ""};
    // This call is virtual, so a derived card's own check already runs here.
    CheckItemStatus();
    if (UpgradesEvents* hub = UpgradesEvents::Instance) {
        _refresh = hub->OnBuyOrSelect += [this] { CheckItemStatus(); };
        _subscribed = true;
    }
}

void UpgradeItem::OnDestroy() {
    if (_subscribed && UpgradesEvents::Instance) UpgradesEvents::Instance->OnBuyOrSelect -= _refresh;
    _subscribed = false;
    // The window would otherwise keep a pointer to a destroyed card.
    if (InfoWindow::Instance && InfoWindow::Instance->CurrentItem == this) InfoWindow::Instance->CurrentItem = nullptr;
}

bool UpgradeItem::Buy() {
    // Money equal to Cost is enough. With 50.3 stored and a Cost of 20, about 30.2999992 is left;
    // times ten it rounds to 303, so 30.3 is saved.
    const float money = StoredMoney();
    if (money < static_cast<float>(Cost)) return false;
    // Kept to one decimal, as all stored money is.
    const double left = std::nearbyint((static_cast<double>(money) - Cost) * 10.0) / 10.0;
    SaveStore::Batch purchase;
    SaveStore::SetFloat("Money", static_cast<float>(left));
    SaveStore::SetInt(PPID, kOwned);
    return true;
}

void UpgradeItem::SelectInSlot() { SaveStore::SetInt("Selected" + SlotPPName, SlotPPID); }

void UpgradeItem::ReportUnlock() const {
    engine::Engine* e = engine::Engine::Current();
    engine::Analytics* analytics = e ? e->analytics() : nullptr;
    if (analytics) analytics->LogEvent("skin_unlock", {{"skin_name", PPID}, {"unlock_type", std::string("shop_buy")}});
}

void UpgradeItem::TryBuyOrSelect() {
    if (!HasKey()) return;
    const int state = State();
    if (state == kOwned) {
        SelectInSlot();
    } else if (state == kDeselected && CanDeselect) {
        SaveStore::Batch select;
        SelectInSlot();
        // Going back from 2 to 1 lets the next press take the plain owned branch and lets
        // Deselect, which wants kOwned, work again.
        SaveStore::SetInt(PPID, kOwned);
    } else if (state == kForSale) {
        // An item not offered or out of stock is never sold, whoever asks.
        if (!Buy()) return;
        // A bought item goes into its slot at once, without a second press.
        SelectInSlot();
        ReportUnlock();
    } else {
        return;
    }
    // Redraws this card even in a scene without a hub.
    CheckItemStatus();
    if (UpgradesEvents::Instance) UpgradesEvents::Instance->CheckAll();
}

void UpgradeItem::OpenInfo() {
    if (InfoWindow::Instance) InfoWindow::Instance->OpenWindow(this);
}

void UpgradeItem::Deselect() {
    if (!CanDeselect || !HasKey() || State() != kOwned) return;
    {
        // The inner block ends the Batch before the listeners are told.
        SaveStore::Batch deselect;
        SaveStore::SetInt(PPID, kDeselected);
        SaveStore::SetInt("Selected" + SlotPPName, 0);
    }
    if (UpgradesEvents::Instance) UpgradesEvents::Instance->CheckAll();
}

void UpgradeItem::CheckItemStatus() {
    const int state = State();
    if (Price_text) {
        // A Cost of 150 shows as 150 in states -1 and 0 but as the locked word in state -2; a Cost
        // of 0 gives that word in any state.
        const bool locked = Cost <= 0 || state == kOutOfStock;
        Price_text->text(locked ? LocalisedText::Pick(std::string("Закрыто"), std::string("Locked")) : std::to_string(Cost));
    }
    engine::Button* buy = ButtonOf(Buy_Btn);
    if (state == kOwned || state == kDeselected) {
        if (Buy_Btn) Buy_Btn->SetActive(false);
        const bool sel = IsSelected();
        if (Select) Select->SetActive(!sel);
        if (Selected) Selected->SetActive(sel);
    } else if (state == kForSale || state == kUnavailable || state == kOutOfStock) {
        if (buy) {
            Buy_Btn->SetActive(true);
            // The button stays visible in all three states but can be pressed only when the item
            // is for sale.
            buy->interactable(state == kForSale);
        }
        if (Select) Select->SetActive(false);
        if (Selected) Selected->SetActive(false);
    }
}

void UpgradeItem::Bind(engine::ClassBinder<UpgradeItem>& b) {
    b.field("Names", &UpgradeItem::Names)
        .field("Descriptions", &UpgradeItem::Descriptions)
        .field("UnavaliableStrings", &UpgradeItem::UnavaliableStrings)
        .field("PPID", &UpgradeItem::PPID)
        .field("SlotPPName", &UpgradeItem::SlotPPName)
        .field("SlotPPID", &UpgradeItem::SlotPPID)
        .field("Cost", &UpgradeItem::Cost)
        .field("CanDeselect", &UpgradeItem::CanDeselect)
        .field("isCloset", &UpgradeItem::isCloset)
        .field("Icon", &UpgradeItem::Icon)
        .field("Select", &UpgradeItem::Select)
        .field("Selected", &UpgradeItem::Selected)
        .field("Buy_Btn", &UpgradeItem::Buy_Btn)
        .field("Price_text", &UpgradeItem::Price_text)
        .method("TryBuyOrSelect", &UpgradeItem::TryBuyOrSelect)
        .method("CheckItemStatus", &UpgradeItem::CheckItemStatus)
        .method("OpenInfo", &UpgradeItem::OpenInfo)
        .method("Deselect", &UpgradeItem::Deselect);
    // Each gap is reported separately, so one card can give three entries. Two texts are wanted
    // because InLanguage picks index 0 or 1.
    b.validate([](const UpgradeItem& i, engine::ValidationReport& r) {
        if (i.PPID.empty()) r.Add("PPID", "is empty");
        if (i.Names.size() < 2) r.Add("Names", "needs an English and a Russian name");
        if (i.Descriptions.size() < 2) r.Add("Descriptions", "needs an English and a Russian text");
    });
}
ENGINE_REGISTER_COMPONENT(UpgradeItem);
