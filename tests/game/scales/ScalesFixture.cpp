/*
 * Turns a ShopSetup into a JSON scene, loads it and gives tests the handles and gestures to play
 * it. Objects refer to one another by scene path, so renaming one means changing the strings that
 * point at it too. LoadShop has to run first, because it creates the input driver and sets up the
 * analytics that the gestures and Reported use. From then on DayLogic is the way in: it leads to
 * the scales in use, and those to their two pots.
 */
#include "tests/game/scales/ScalesFixture.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"
#include "engine/input/WorldPicking.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"

using nlohmann::json;

namespace scalestest {

namespace {

// `half` is half the side: 0.35 gives a square 0.7 wide, centred on the object. The collider
// starts disabled, so it has no effect until something switches it on.
json Square(float half) {
    return {{"type", "PolygonCollider2D"}, {"enabled", false},
            {"points", json::array({{-half, -half}, {half, -half}, {half, half}, {-half, half}})}};
}

json Button(const std::string& name, json anchor, json onClick) {
    return {{"name", name}, {"rect", {{"anchor", anchor}, {"size", {200, 120}}}},
            {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}, {"onClick", onClick}}})}};
}

}  // namespace

json ScalesFixture::ShopJson(const ShopSetup& s) {
    const json sprite = "scales/plate";
    // Pools of one entry and equal spawn limits take the chance out of the day: one kind of goods,
    // one price, a spawn time of 0.9. At the default price an order of 0.5 kg costs 12.5 × 0.5 =
    // 6.25.
    json day = {{"type", "DayLogic"},
                {"_customerHub", "Day"},
                {"Scales", json::array({"Shop/Scales/Model0", "Shop/Scales/Model1", "Shop/Scales/Model2", "Shop/Scales/Model3"})},
                {"ConfirmButton", "Canvas/Confirm"},
                {"Money", "Canvas/TopBar/MoneyPanel/Money"},
                {"Purchase", "Canvas/Payment"},
                {"PurchaseText1", "Canvas/Payment/Text"},
                {"PurchaseText2", "Canvas/Payment/Shadow"},
                {"ItemsPool", json::array({"Goods/G00"})},
                {"SmallMediumBig", json::array({sprite, sprite, sprite})},
                {"Prices", json::array({s.price})},
                {"TipsCoef", s.tipsCoef},
                {"CustomerWaitingCoef", s.waitingCoef},
                {"Daytimeleft", 600},
                {"MinSpawnTime", 0.9},
                {"MaxSpawnTime", 0.9}};
    json customers = json::array(), hub = json::array();
    // The object and its hub path are made from the same name in one pass, so the two cannot drift
    // apart.
    for (int i = 0; i < 3; ++i) {
        std::string name = "C" + std::to_string(i);
        customers.push_back({{"name", name}, {"active", false},
                             {"components", json::array({{{"type", "Customer"}, {"DayLogic", "Day"}, {"PPID", name}}})}});
        hub.push_back("Customers/" + name);
    }
    // The object that ItemsPool points at, inactive at load. freezeRotation keeps the body upright
    // when it lands off centre.
    json goods = {{"name", "G00"}, {"active", false}, {"tag", "Weight"}, {"layer", "Goods"},
                  {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", sprite}, {"sortingOrder", 12}},
                                              {{"type", "Rigidbody2D"}, {"freezeRotation", true}},
                                              Square(0.35f), Square(0.5f), Square(0.7f), {{"type", "Drag"}}})}};
    json payment = {{"name", "Payment"}, {"rect", {{"anchor", {0.5, 0.6}}, {"size", {300, 80}}}},
                    {"components", json::array({{{"type", "Animator"}, {"states", json::array({{{"name", "Idle"}}, {{"name", "Kachin"}}})}}})},
                    {"children", json::array({{{"name", "Shadow"}, {"rect", {{"stretch", true}}}, {"components", json::array({{{"type", "Text"}}})}},
                                              {{"name", "Text"}, {"rect", {{"stretch", true}}}, {"components", json::array({{{"type", "Text"}}})}}})}};
    // Start hides its own button as well as calling StartDay, so ClickStart, and with it
    // ServeOrder, works once per loaded shop.
    json canvas = json::array({Button("Start", {0.5, 0.9}, json::array({{{"target", "Day#DayLogic"}, {"method", "StartDay"}},
                                                                          {{"target", "Canvas/Start"}, {"method", "SetActive"}, {"arg", false}}})),
                               Button("Confirm", {0.9, 0.15}, json::array({{{"target", "Day#DayLogic"}, {"method", "Confirm"}}})),
                               {{"name", "TopBar"}, {"rect", {{"stretch", true}}},
                                {"children", json::array({{{"name", "MoneyPanel"}, {"rect", {{"anchor", {0.2, 0.95}}, {"size", {300, 80}}}},
                                                           {"children", json::array({{{"name", "Money"}, {"rect", {{"stretch", true}}},
                                                                                      {"components", json::array({{{"type", "Text"}}})}}})}}})}},
                               payment,
                               {{"name", "SettingsPanel"}, {"rect", {{"stretch", true}}},
                                {"children", json::array({{{"name", "Panel"}, {"rect", {{"anchor", {0.5, 0.5}}, {"size", {900, 560}}}},
                                                           {"children", json::array({{{"include", "scenes/Day/sound_switches.json"}}})}}})}}});
    json objects = json::array();
    objects.push_back({{"name", "Main Camera"}, {"transform", {{"position", {0, 0, -10}}}},
                       {"components", json::array({{{"type", "Camera"}, {"orthographicSize", 5.4}}})}});
    objects.push_back({{"name", "Day"}, {"components", json::array({day, {{"type", "CustomersHub"}, {"_customers", hub}}})}});
    // The counter of the day scene, and the scales' place on it.
    json counterTop = {{"name", "Top"}, {"layer", "Counter"}, {"transform", {{"position", {0, -1.97, 0}}}},
                       {"components", json::array({{{"type", "BoxCollider2D"}, {"size", {19.2, 0.2}}}})}};
    // The counter's surface is at -1.97 + 0.2 / 2 = -1.87, which puts the scales' origin 0.47
    // above it.
    json scales = {{"name", "Scales"}, {"transform", {{"position", {1.2, -1.4, 0}}}},
                   {"children", json::array({{{"include", "scenes/Day/scales.json"}}})}};
    objects.push_back({{"name", "Shop"}, {"children", json::array({counterTop, scales})}});
    objects.push_back({{"name", "Goods"}, {"children", json::array({goods})}});
    objects.push_back({{"name", "Customers"}, {"children", customers}});
    objects.push_back({{"name", "Canvas"}, {"rect", {{"stretch", true}}}, {"components", json::array({{{"type", "Canvas"}}})}, {"children", canvas}});
    return {{"objects", objects}};
}

void ScalesFixture::LoadShop(const ShopSetup& setup) {
    auto recorder = std::make_unique<engine::RecordingAnalytics>();
    // The raw pointer is taken before the next line moves the recorder into the engine. With
    // analytics off it is null and Reported gives an empty list.
    analytics = setup.analytics ? recorder.get() : nullptr;
    engine->SetAnalytics(setup.analytics ? std::move(recorder) : nullptr, nullptr);
    SaveStore::SetInt("Candy0", 1);
    LoadScene(ShopJson(setup).dump());
    // The world takes presses through its colliders, as in the shell (set here so that no other
    // test's picker is in the way).
    engine->GetModule<engine::InputModule>()->SetWorldPicker(&engine::PickCollider);
    input = std::make_unique<cwtest::InputDriver>(*engine);
    StepFrames(2);
}

DayLogic& ScalesFixture::Day() const { return *Get<DayLogic>("Day"); }
// Asked of DayLogic on each call and not kept, so the pots below belong to the scales in use. The
// pointers are not checked: call these only after LoadShop.
Scales& ScalesFixture::TheScales() const { return *Day().CurrentScales(); }
Pot& ScalesFixture::LeftPot() const { return *TheScales().LeftPot; }
Pot& ScalesFixture::RightPot() const { return *TheScales().RightPot; }
engine::GameObject* ScalesFixture::Weight(int grams) const {
    // A weight on a pan is a child of the pot; look it up through the set's own list first.
    for (auto* w : {Find("Shop/Scales/Weights/W" + std::to_string(grams))})
        if (w) return w;
    for (Pot* p : {&LeftPot(), &RightPot()})
        for (auto* o : p->objects)
            if (o->name == "W" + std::to_string(grams)) return o;
    // Null means no such weight was found. DragTo reads the body's position unchecked, so pass it
    // only weights the set contains.
    return nullptr;
}

engine::GameObject* ScalesFixture::ServeOrder(float mass) {
    // A pool of one mass fixes the first order, provided it is set before the day starts. Null
    // comes back if no customer has arrived within 10 s; the further 0.7 s lets the order come to
    // rest.
    Day().MassPool = {mass};
    ClickStart();
    if (!StepUntil([this] { return Day().AmountClients >= 1; }, 10)) return nullptr;
    Settle(0.7);
    return Day().ThatRandom;
}

engine::Vec2 ScalesFixture::ScreenOf(engine::Vec2 world) const { return engine::Camera::main()->WorldToScreenPoint(world); }
engine::Vec2 ScalesFixture::ScreenOf(const engine::GameObject* o) const { return ScreenOf(o->transform().position().xy()); }

engine::Vec2 ScalesFixture::AbovePan(const Pot& pot, float dx) const {
    // Letting go 1.3 above the pot makes the body fall onto the pan; dx moves the drop sideways,
    // past bodies already lying there.
    const engine::Vec3 p = pot.transform().position();
    return {p.x + dx, p.y + 1.3f};
}

void ScalesFixture::DragTo(engine::GameObject* body, engine::Vec2 world, int steps) {
    input->Drag(ScreenOf(body), ScreenOf(world), steps);
}

void ScalesFixture::PutOnPan(const std::vector<engine::GameObject*>& bodies, const Pot& pot) {
    // The pan shifts with its load, so AbovePan is computed afresh for each body. Two bodies take
    // at least 2 × 0.6 + 1 = 2.2 s of game time, during which the customer keeps waiting.
    for (auto* b : bodies) {
        DragTo(b, AbovePan(pot));
        Settle(0.6);
    }
    Settle(1);
}

void ScalesFixture::Settle(double seconds) { StepSeconds(seconds); }

void ScalesFixture::ClickConfirm() { ClickOn("Canvas/Confirm"); }
void ScalesFixture::ClickStart() { ClickOn("Canvas/Start"); }

std::vector<engine::AnalyticsParams> ScalesFixture::Reported(const std::string& name) const {
    // Holds copies in the order reported, so a list fetched earlier does not grow; call again
    // after the next weighing.
    std::vector<engine::AnalyticsParams> out;
    if (!analytics) return out;
    for (auto& [n, p] : analytics->events)
        if (n == name) out.push_back(p);
    return out;
}

// Gives the first match, or null when the key is absent. The pointer leads into `p`, so the
// parameters must outlive it.
const engine::AnalyticsValue* Param(const engine::AnalyticsParams& p, const std::string& key) {
    for (auto& [k, v] : p)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace scalestest
