#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Scene-wide buttons of the day: pause, settings, menu, next day, web links; and the
// fast-forward key (Space held runs the day 25 times faster).
class MainSystem : public engine::Component {
public:
    void StopTime();
    void ContinueTime();
    void SettingsButton(engine::GameObject* s);
    void MenuButton();
    void StartNewDay();
    void LoadScene(const std::string& SceneName);
    void OpenULR(const std::string& url);
    void NeverBtn();

    void Update() override;
    static void Bind(engine::ClassBinder<MainSystem>& b);
};
