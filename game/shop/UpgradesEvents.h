#pragma once
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class UpgradeItem;

// The shop's hub of callbacks: every card and every cosmetic display redraws when something is
// bought or selected. One per scene that has a shop.
class UpgradesEvents : public engine::Component {
public:
    // The hub of the current scene; null when the scene has none.
    static UpgradesEvents* Instance;

    engine::Event<> OnBuyOrSelect;
    engine::Event<UpgradeItem*> OnInfoWindowOpen;

    // Raises OnBuyOrSelect.
    void CheckAll();
    // Drops every listener of both events.
    void UnfollowAll();

    static void Bind(engine::ClassBinder<UpgradesEvents>& b);

protected:
    void Awake() override;
    void OnDestroy() override;
};
