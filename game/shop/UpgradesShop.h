#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
class IShopPreview;

// One tab of the shop: its button, the row of its cards and whether it has a colour menu.
struct Tab {
    engine::RectTransform* TabButton = nullptr;
    engine::RectTransform* ItemsContainer = nullptr;
    bool CanSelectColor = false;

    static void Bind(engine::ClassBinder<Tab>& b);
};

// The upgrades screen: money, tabs with their card rows, the arrows, the colour menus, the
// preview and the way back to the scene it was opened from.
class UpgradesShop : public engine::Component {
public:
    static constexpr float ItemWidth = 280;
    static constexpr float TabTopPos = 310;
    static constexpr float TabBotPos = 265;
    static constexpr int kWallsTab = 2;
    static constexpr int kClosetsTab = 4;

    engine::Text* Money = nullptr;
    IShopPreview* CS = nullptr;  // the interior preview; absent until the cosmetics draw it
    engine::GameObject* SelectColorMenu = nullptr;
    engine::GameObject* SelecetClosetColorMenu = nullptr;
    engine::RectTransform* BotUI = nullptr;
    std::vector<Tab> Tabs;

    int SelectedTab() const { return _selectedTab; }

    void OpenPreviousScene();
    void LoadScene(std::string SceneName);
    void ShowHideBotUI(bool isHide);
    void Arrow(bool IsRight);
    void SelectTab(int id);
    void ChooseColor(int ColorID);

    // How many closet positions still show the default closet (0 to 3).
    static int DefaultClosetsAmount();
    // Where the back button goes when no previous scene was recorded.
    static constexpr const char* kFallbackScene = "emptymenu";

    static void Bind(engine::ClassBinder<UpgradesShop>& b);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    void WriteMoney();
    void Leave(const std::string& scene);

    int _selectedTab = 0;
    engine::Event<>::Token _refresh{};
    bool _subscribed = false;
    engine::Tween _scroll;
    engine::Tween _botTween;
};
