#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/platform/Analytics.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

class DayLogic;
class Pot;
class Scales;

namespace scalestest {

struct ShopSetup {
    float price = 12.5f;         // per kg of the one goods on sale
    float tipsCoef = 0.1f;
    float waitingCoef = 0.5f;    // patience lost per second
    bool analytics = true;
};

// A shop day built around the content's scales include (content/scenes/Day/scales.json): the
// day controller with two customers, one goods template, the confirm and start buttons and a
// camera like the day scene's. Everything a player does goes through pointer events.
class ScalesFixture : public cwtest::SceneFixture {
protected:
    void LoadShop(const ShopSetup& setup = {});
    static nlohmann::json ShopJson(const ShopSetup& setup);

    DayLogic& Day() const;
    Scales& TheScales() const;  // the scales in use
    Pot& LeftPot() const;
    Pot& RightPot() const;
    engine::GameObject* Weight(int grams) const;  // "Shop/Scales/Weights/W<grams>", or on a pan

    // Starts the day and waits for the first customer to put down an order of `mass` kg.
    engine::GameObject* ServeOrder(float mass);

    engine::Vec2 ScreenOf(engine::Vec2 world) const;
    engine::Vec2 ScreenOf(const engine::GameObject* o) const;
    // Where a body dropped on a pan lands: above the pan's middle.
    engine::Vec2 AbovePan(const Pot& pot, float dx = 0) const;
    // Presses on the body, drags it to the world point and lets go there.
    void DragTo(engine::GameObject* body, engine::Vec2 world, int steps = 8);
    // Drags the bodies one by one onto the pan and lets them settle.
    void PutOnPan(const std::vector<engine::GameObject*>& bodies, const Pot& pot);
    void Settle(double seconds = 1.5);
    void ClickConfirm();
    void ClickStart();

    // The events reported so far with the given name.
    std::vector<engine::AnalyticsParams> Reported(const std::string& name) const;

    std::unique_ptr<cwtest::InputDriver> input;
    engine::RecordingAnalytics* analytics = nullptr;
};

// A parameter of an analytics report, or a monostate-like empty value when absent.
const engine::AnalyticsValue* Param(const engine::AnalyticsParams& p, const std::string& key);

}  // namespace scalestest
