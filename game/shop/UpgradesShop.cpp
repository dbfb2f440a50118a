/*
 * Runs the upgrades screen on top of the numbers in SaveStore. The bound methods move rows and
 * panels with tweens or write colours, and OnBuyOrSelect brings changes back through Refresh to
 * the preview and the money text. _selectedTab ties the parts together: Arrow scrolls that tab's
 * row, SelectTab swaps it, and ChooseColor decides by it which keys to write. Both ways out of the
 * scene pass through Leave, which empties the hub before loading.
 */
#include "game/shop/UpgradesShop.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"
#include "game/shop/ShopPreview.h"
#include "game/shop/UpgradesEvents.h"

namespace {

constexpr float kBotShownY = 0;
constexpr float kBotHiddenY = -400;
constexpr float kBotSeconds = 0.5f;
constexpr float kScrollSeconds = 0.25f;
constexpr float kTabSeconds = 0.3f;
constexpr float kRowSeconds = 0.15f;
// A tab's row is brought to y 540 when chosen and moved to 250 when another tab replaces it.
constexpr float kRowAwayY = 250;
constexpr float kRowShownY = 540;

}  // namespace

void Tab::Bind(engine::ClassBinder<Tab>& b) {
    b.field("TabButton", &Tab::TabButton);
    b.field("ItemsContainer", &Tab::ItemsContainer);
    b.field("CanSelectColor", &Tab::CanSelectColor);
}
ENGINE_REGISTER_TYPE(Tab);

int UpgradesShop::DefaultClosetsAmount() {
    int n = 0;
    // Each comparison adds 0 or 1: stored values 0, 2 and 0 give 2.
    for (const char* slot : {"Selectedfirst", "Selectedsecond", "Selectedthird"}) n += SaveStore::GetInt(slot) == 0;
    return n;
}

void UpgradesShop::Awake() {
    // Without a hub the preview is drawn only once, below, while the money text still follows
    // through Update.
    if (UpgradesEvents* hub = UpgradesEvents::Instance) {
        _refresh = hub->OnBuyOrSelect += [this] { Refresh(); };
        _subscribed = true;
    }
    WriteMoney();
    _selectedTab = 0;
    if (CS) CS->LoadVisuals();
}

void UpgradesShop::OnDestroy() {
    // Leave has already dropped the listeners and cleared _subscribed, so the token is given back
    // only when the screen goes another way.
    if (_subscribed && UpgradesEvents::Instance) UpgradesEvents::Instance->OnBuyOrSelect -= _refresh;
    _subscribed = false;
}

void UpgradesShop::Refresh() {
    if (CS) CS->LoadVisuals();
    WriteMoney();
}

void UpgradesShop::WriteMoney() {
    if (!Money) return;
    // The largest float has 39 digits before the point, so with sign, point, decimal and
    // terminator at most 43 characters are needed.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(SaveStore::GetFloat("Money")));
    Money->text(buf);
}

void UpgradesShop::Update() {
    // A developers' aid: A adds 100 to the money.
    engine::Engine* e = engine::Engine::Current();
    if (e && e->build().IsDeveloperBuild() && engine::Input::GetKeyDown(engine::Key::A)) {
        SaveStore::SetFloat("Money", SaveStore::GetFloat("Money") + 100);
        if (UpgradesEvents::Instance) UpgradesEvents::Instance->CheckAll();
    }
    // Rewritten each frame, so money changed without CheckAll shows as well.
    WriteMoney();
}

void UpgradesShop::Leave(const std::string& scene) {
    // Both events are emptied first, so raising one during the change of scene calls none of the
    // listeners registered so far.
    if (UpgradesEvents::Instance) UpgradesEvents::Instance->UnfollowAll();
    _subscribed = false;
    engine::SceneManager::LoadScene(scene);
}

void UpgradesShop::OpenPreviousScene() {
    const std::string& previous = SceneTransition::_PreviousSceneName;
    if (previous.empty()) engine::LogWarning("UpgradesShop: no previous scene recorded; back to the menu");
    Leave(previous.empty() ? std::string(kFallbackScene) : previous);
}

void UpgradesShop::LoadScene(std::string SceneName) { Leave(SceneName); }

// Passing true brings BotUI to y 0, and false sends it to -400.
void UpgradesShop::ShowHideBotUI(bool isHide) {
    if (!BotUI) return;
    // Stops a slide still running, so that two tweens do not pull the panel at once.
    _botTween.Kill();
    _botTween = engine::Tweens::AnchorY(BotUI, isHide ? kBotShownY : kBotHiddenY, kBotSeconds).RealTime().TieTo(this);
}

void UpgradesShop::Arrow(bool IsRight) {
    if (_selectedTab < 0 || _selectedTab >= static_cast<int>(Tabs.size())) return;
    engine::RectTransform* row = Tabs[_selectedTab].ItemsContainer;
    if (!row) return;
    // A press during the last scroll starts from where that one ends, so the row stays on its steps.
    _scroll.Kill(true);
    // From x 0 one press to the right ends at -280 and a second at -560: the row moves left to
    // bring in the next card.
    const float to = row->anchoredPosition.x + (IsRight ? -ItemWidth : ItemWidth);
    _scroll = engine::Tweens::AnchorX(row, to, kScrollSeconds).RealTime().TieTo(this);
}

void UpgradesShop::SelectTab(int id) {
    // A valid id means Tabs is not empty, and _selectedTab starts at 0 and takes only ids checked
    // here, so it can index Tabs below as long as the list is not shortened.
    if (id == _selectedTab || id < 0 || id >= static_cast<int>(Tabs.size())) return;
    const Tab& next = Tabs[id];
    const Tab& old = Tabs[_selectedTab];
    // Finishes the old row's scroll, so that row is left on a whole step before it moves away.
    _scroll.Kill(true);
    if (next.TabButton) engine::Tweens::AnchorY(next.TabButton, TabTopPos, kTabSeconds).RealTime().TieTo(this);
    if (old.TabButton) engine::Tweens::AnchorY(old.TabButton, TabBotPos, kTabSeconds).RealTime().TieTo(this);
    engine::Sequence rows = engine::Tweens::Sequence();
    if (old.ItemsContainer) rows.Add(engine::Tweens::AnchorY(old.ItemsContainer, kRowAwayY, kRowSeconds));
    if (next.ItemsContainer) rows.Add(engine::Tweens::AnchorY(next.ItemsContainer, kRowShownY, kRowSeconds));
    rows.RealTime().TieTo(this);
    _selectedTab = id;

    // The closets tab has a colour menu of its own, so the other menu is hidden in either case and
    // CanSelectColor decides about the one that belongs to the tab.
    if (id == kClosetsTab) {
        if (SelectColorMenu) SelectColorMenu->SetActive(false);
        if (SelecetClosetColorMenu) SelecetClosetColorMenu->SetActive(next.CanSelectColor);
    } else {
        if (SelecetClosetColorMenu) SelecetClosetColorMenu->SetActive(false);
        if (SelectColorMenu) SelectColorMenu->SetActive(next.CanSelectColor);
    }
}

void UpgradesShop::ChooseColor(int ColorID) {
    if (_selectedTab == kWallsTab) {
        SaveStore::SetInt("WallsColor", ColorID);
    } else if (_selectedTab == kClosetsTab) {
        // One colour goes to all three closet positions; the Batch spans the three writes and ends
        // before CheckAll.
        SaveStore::Batch closets;
        SaveStore::SetInt("firstColor", ColorID);
        SaveStore::SetInt("secondColor", ColorID);
        SaveStore::SetInt("thirdColor", ColorID);
    }
    if (UpgradesEvents::Instance) UpgradesEvents::Instance->CheckAll();
}

void UpgradesShop::Bind(engine::ClassBinder<UpgradesShop>& b) {
    b.field("Money", &UpgradesShop::Money)
        .field("CS", &UpgradesShop::CS)
        .field("SelectColorMenu", &UpgradesShop::SelectColorMenu)
        .field("SelecetClosetColorMenu", &UpgradesShop::SelecetClosetColorMenu)
        .field("BotUI", &UpgradesShop::BotUI)
        .field("Tabs", &UpgradesShop::Tabs)
        .method("OpenPreviousScene", &UpgradesShop::OpenPreviousScene)
        .method("LoadScene", &UpgradesShop::LoadScene)
        .method("ShowHideBotUI", &UpgradesShop::ShowHideBotUI)
        .method("Arrow", &UpgradesShop::Arrow)
        .method("SelectTab", &UpgradesShop::SelectTab)
        .method("ChooseColor", &UpgradesShop::ChooseColor);
}
ENGINE_REGISTER_COMPONENT(UpgradesShop);
