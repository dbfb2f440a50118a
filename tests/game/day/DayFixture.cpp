/*
 * Builds a small shop day as scene JSON, loads it and offers the steps that day tests share.
 * Objects refer to each other by path, such as "Canvas/BubbleC0/Text", so a name changed in one
 * helper must be changed wherever the path is put together. The setup decides how many goods,
 * customers and bandits exist and whether the story part is added. LoadDay must run before the
 * accessors and click helpers, and goods can be put on the scales only once the day has chosen an
 * order.
 */
#include "tests/game/day/DayFixture.h"

#include <nlohmann/json.hpp>

#include "engine/physics/Rigidbody2D.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"

using nlohmann::json;

namespace daytest {

namespace {

// One phrase per language leaves nothing to chance, so tests can compare what is said with an
// exact string.
json Pool(const std::string& en, const std::string& ru) {
    return {{"_localizatedReplicas", json::array({{{"_languageName", "En"}, {"_replicas", json::array({en})}},
                                                  {{"_languageName", "Ru"}, {"_replicas", json::array({ru})}}})}};
}

// Phrases begin with the customer's name, so a test can tell who spoke and for which reason: C0
// says "C0 hello", "C0 waiting" and so on. The bubble paths must match the names given by
// BubbleObject. The customer component has to stay first in the list, because the bandits are made
// by rewriting entry 0.
json CustomerObject(const std::string& name, bool news) {
    json hub = {{"type", "NPC::Dialogue::ReplicasHub"},
                {"_start", Pool(name + " hello", name + " привет")},
                {"_waiting", Pool(name + " waiting", name + " жду")},
                {"_success", Pool(name + " thanks", name + " спасибо")},
                {"_failTime", Pool(name + " too slow", name + " долго")},
                {"_failWeight", Pool(name + " short", name + " недовес")},
                {"_news", Pool(name + " news", name + " новость")}};
    json customer = {{"type", "Customer"}, {"DayLogic", "Day"}, {"PPID", name}, {"_hasNews", news},
                     {"text", "Canvas/Bubble" + name + "/Text"}, {"Bubble", "Canvas/Bubble" + name}};
    return {{"name", name}, {"active", false}, {"components", json::array({customer, hub})}};
}

// Starts hidden, like its customer. The Typewriter sits on the same object as the Text, and
// #202020 is the colour that the news test expects for ordinary phrases.
json BubbleObject(const std::string& name) {
    return {{"name", "Bubble" + name}, {"active", false}, {"rect", {{"anchor", {0.3, 0.7}}, {"size", {500, 200}}}},
            {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})},
            {"children", json::array({{{"name", "Text"}, {"rect", {{"stretch", true}}},
                                       {"components", json::array({{{"type", "Text"}, {"color", "#202020"}},
                                                                   {{"type", "Typewriter"}, {"speed", 60}}})}}})}};
}

// A square around the object's origin, given by half its side: 0.4 makes it 0.8 wide. It starts
// disabled; the goods carry three of them, from small to large.
json Collider(float half) {
    return {{"type", "PolygonCollider2D"}, {"enabled", false},
            {"points", json::array({{-half, -half}, {half, -half}, {half, half}, {-half, half}})}};
}

}  // namespace

// Lists are filled first and placed into their parent objects afterwards. nlohmann's json copies a
// list when it is put into another value, so anything added to it after that would not reach the
// scene.
json DayFixture::SceneJson(const DaySetup& s) {
    json goods = json::array(), sprites = json::array(), items = json::array(), prices = json::array();
    // Fills three lists that must keep the same order: one path and one price per item, and three
    // pictures. Item 2 becomes "G02", takes pictures 6 to 8 (goods_02_s, _m, _b) and costs 10 * 3
    // = 30.
    for (int i = 0; i < s.goods; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "%02d", i);
        goods.push_back({{"name", std::string("G") + id}, {"active", false},
                         {"components", json::array({{{"type", "SpriteRenderer"}},
                                                     {{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                                                     Collider(0.4f), Collider(0.6f), Collider(0.8f),
                                                     {{"type", "Candie"}}})}});
        for (const char* size : {"s", "m", "b"}) sprites.push_back(std::string("day/goods_") + id + "_" + size);
        items.push_back(std::string("Goods/G") + id);
        prices.push_back(10.0 * (i + 1));
    }
    json customers = json::array(), hubList = json::array(), bubbles = json::array();
    for (int i = 0; i < s.customers; ++i) {
        std::string name = "C" + std::to_string(i);
        // News is given to C0 alone, however many customers there are.
        customers.push_back(CustomerObject(name, s.newsCustomer && i == 0));
        hubList.push_back("Customers/" + name);
        bubbles.push_back(BubbleObject(name));
    }
    json bandits = json::array();
    // `names` has three entries, so `s.bandits` must not exceed 3.
    for (int i = 0; i < s.bandits; ++i) {
        static const char* names[] = {"Peper", "Wolf", "Bush"};
        json bandit = CustomerObject(names[i], false);
        // Turns an ordinary customer into a bandit by changing the first component, which keeps
        // the bubble and the phrases. Both languages get the same extra lines, so the result does
        // not depend on the language. Bandits go under Customers but not into `hubList`, so the
        // hub does not list them as ordinary customers.
        bandit["components"][0]["type"] = "Bandit";
        bandit["components"][0]["BanditName"] = names[i];
        bandit["components"][0]["StealEN"] = json::array({std::string(names[i]) + " thanks"});
        bandit["components"][0]["StealRU"] = json::array({std::string(names[i]) + " thanks"});
        bandit["components"][0]["FailEN"] = json::array({std::string(names[i]) + " short"});
        bandit["components"][0]["FailRU"] = json::array({std::string(names[i]) + " short"});
        customers.push_back(bandit);
        bandits.push_back(std::string("Customers/") + names[i]);
        bubbles.push_back(BubbleObject(names[i]));
    }

    // The paths here name objects that are created further down; they are plain strings until the
    // scene is loaded. "Day" serves as the hub's path because CustomersHub sits on the same object
    // as DayLogic. The day length and the spawn times come from the setup, so a test can shorten
    // or stretch them.
    json day = {{"type", "DayLogic"},
                {"_customerHub", "Day"},
                {"Scales", json::array({"Shop/Scales"})},
                {"ConfirmButton", "Canvas/Confirm"},
                {"TimeText", "Canvas/Time"},
                {"Money", "Canvas/Money"},
                {"SunMask", "Canvas/Window/SunMask"},
                {"Black", "Canvas/Black"},
                {"Purchase", "Canvas/Payment"},
                {"PurchaseText1", "Canvas/Payment/Text"},
                {"PurchaseText2", "Canvas/Payment/Shadow"},
                {"MainCam", "Main Camera"},
                {"AllCustomers", "Customers"},
                {"RateOurGame", "Canvas/Rate"},
                {"ItemsPool", items},
                {"SmallMediumBig", sprites},
                {"Prices", prices},
                {"Cookie", "Goods/Cookie"},
                {"TipsCoef", 0.1},
                {"Bank", "Canvas/Jar"},
                {"_tipsJarsAnimator", "Canvas/Jar"},
                {"TipsSprites", json::array({"day/jar_0", "day/jar_1", "day/jar_2", "day/jar_3", "day/jar_4", "day/jar_5"})},
                {"Daytimeleft", s.dayLength},
                {"MinSpawnTime", s.minSpawn},
                {"MaxSpawnTime", s.maxSpawn}};
    // Set under the same condition that creates the Bandits object below; the two must stay in
    // step, or the path would lead nowhere.
    if (s.bandits > 0) day["banditsController"] = "Bandits";
    if (s.journalist) {
        // Position matters in this list: the journalist is entry 0, the candidate 1 and the police
        // 4, and the nulls hold the other places. The suspect gets a customer object and a bubble
        // but is left out of `hubList`, being reached through the Suspect path instead.
        day["Npcquest"] = json::array({"Story/Journalist", "Story/Candidate", nullptr, nullptr, "Story/Police", nullptr});
        day["KandidateCookie"] = "Story/Candidate";
        day["Quests"] = "Story";
        day["Suspect"] = "Customers/Suspect";
        customers.push_back(CustomerObject("Suspect", false));
        bubbles.push_back(BubbleObject("Suspect"));
    }

    json objects = json::array();
    objects.push_back({{"name", "Main Camera"}, {"transform", {{"position", {0, 0, -10}}}},
                       {"components", json::array({{{"type", "Camera"}, {"orthographicSize", 5.4}}})}});
    objects.push_back({{"name", "Day"},
                       {"components", json::array({day, {{"type", "CustomersHub"}, {"_customers", hubList}}, {{"type", "MainSystem"}}})}});
    // The scales refer to their two pans and the spawn point by full path, although these are
    // their own children.
    objects.push_back({{"name", "Shop"},
                       {"children", json::array({{{"name", "Scales"},
                                                  {"components", json::array({{{"type", "Scales"}, {"DayLogic", "Day"}, {"LeftPot", "Shop/Scales/Left"},
                                                                               {"RightPot", "Shop/Scales/Right"}, {"Spawn", "Shop/Scales/Spawn"}}})},
                                                  {"children", json::array({{{"name", "Left"}, {"components", json::array({{{"type", "Pot"}}})}},
                                                                            {{"name", "Right"}, {"components", json::array({{{"type", "Pot"}}})}},
                                                                            {{"name", "Spawn"}}})}}})}});
    // Added after the item lists are complete, so the cookie lies among the goods in the scene but
    // is not in ItemsPool, Prices or the pictures. DayLogic finds it through its separate Cookie
    // path.
    goods.push_back({{"name", "Cookie"}, {"active", false},
                     {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", "day/cookie_plain"}},
                                                 {{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                                                 Collider(0.4f), Collider(0.6f), Collider(0.8f), {{"type", "CandieCookie"}}})}});
    objects.push_back({{"name", "Goods"}, {"children", goods}});
    objects.push_back({{"name", "Customers"}, {"children", customers}});
    if (s.journalist) {
        json story = json::array();
        // Each id is used both as the object's name and as the quest giver's ID, and has to agree
        // with the paths in Npcquest.
        for (const char* id : {"Journalist", "Candidate", "Police"})
            story.push_back({{"name", id}, {"components", json::array({{{"type", "NPCGiveQuest"}, {"ID", id}}})}});
        story.push_back({{"name", "MentButton"}, {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})},
                         {"rect", {{"anchor", {0.8, 0.2}}, {"size", {100, 100}}}}});
        objects.push_back({{"name", "Story"}, {"components", json::array({{{"type", "Quests"}, {"SuspectFrequacy", 3}, {"SuspectWeight", 0.75},
                                                                          {"MentButton", "Story/MentButton"}}})},
                           {"children", story}});
    }
    if (s.bandits > 0)
        objects.push_back({{"name", "Bandits"}, {"components", json::array({{{"type", "BanditsController"}, {"Bandits", bandits}, {"DayLogic", "Day"}}})}});

    // Has no transitions, so no trigger leads from Idle to Kachin. The black screen's animator
    // below differs: its two triggers lead from any state to Out or In.
    json animator = {{"type", "Animator"},
                     {"states", json::array({{{"name", "Idle"}}, {{"name", "Kachin"}}})}};
    json black = {{"type", "Animator"},
                  {"states", json::array({{{"name", "Shown"}}, {{"name", "Out"}}, {{"name", "In"}}})},
                  {"transitions", json::array({{{"from", "Any"}, {"to", "Out"}, {"trigger", "Black_OUT"}},
                                               {{"from", "Any"}, {"to", "In"}, {"trigger", "Black_IN"}}})}};
    json jar = {{"type", "Animator"}, {"states", json::array({{{"name", "Idle"}}})}};
    json canvas = json::array();
    // A click does two things in order: it starts the day, then hides the button itself.
    // ClickStart therefore works once per loaded scene.
    canvas.push_back({{"name", "Start"}, {"rect", {{"anchor", {0.5, 0.5}}, {"size", {400, 120}}}},
                      {"components", json::array({{{"type", "Image"}},
                                                  {{"type", "Button"}, {"onClick", json::array({{{"target", "Day#DayLogic"}, {"method", "StartDay"}},
                                                                                                {{"target", "Canvas/Start"}, {"method", "SetActive"}, {"arg", false}}})}}})}});
    canvas.push_back({{"name", "Confirm"}, {"rect", {{"anchor", {0.9, 0.2}}, {"size", {200, 200}}}},
                      {"components", json::array({{{"type", "Image"}},
                                                  {{"type", "Button"}, {"onClick", json::array({{{"target", "Day#DayLogic"}, {"method", "Confirm"}}})}}})}});
    canvas.push_back({{"name", "Time"}, {"rect", {{"anchor", {0.1, 0.9}}, {"size", {200, 80}}}}, {"components", json::array({{{"type", "Text"}}})}});
    canvas.push_back({{"name", "Money"}, {"rect", {{"anchor", {0.3, 0.9}}, {"size", {200, 80}}}}, {"components", json::array({{{"type", "Text"}}})}});
    // The mask does not take clicks, and neither do the jar and the black screen further down.
    canvas.push_back({{"name", "Window"}, {"rect", {{"anchor", {0.5, 0.8}}, {"size", {600, 300}}}},
                      {"children", json::array({{{"name", "SunMask"}, {"rect", {{"anchoredPosition", {0, 0}}, {"size", {600, 300}}}},
                                                 {"components", json::array({{{"type", "Image"}, {"raycastTarget", false}}})}}})}});
    canvas.push_back({{"name", "Payment"}, {"rect", {{"anchor", {0.5, 0.5}}, {"size", {300, 80}}}},
                      {"components", json::array({animator})},
                      {"children", json::array({{{"name", "Shadow"}, {"rect", {{"stretch", true}}}, {"components", json::array({{{"type", "Text"}, {"color", "#000000"}}})}},
                                                {{"name", "Text"}, {"rect", {{"stretch", true}}}, {"components", json::array({{{"type", "Text"}}})}}})}});
    canvas.push_back({{"name", "Jar"}, {"rect", {{"anchor", {0.1, 0.3}}, {"size", {160, 210}}}},
                      {"components", json::array({{{"type", "Image"}, {"sprite", "day/jar_0"}, {"raycastTarget", false}}, jar})}});
    canvas.push_back({{"name", "Rate"}, {"active", false}, {"rect", {{"anchor", {0.5, 0.5}}, {"size", {100, 100}}}}});
    // Bubbles were collected along with their speakers, so ordinary customers, bandits and the
    // suspect all get theirs here.
    for (auto& b : bubbles) canvas.push_back(b);
    // Stretched over the whole canvas and fully transparent at first (alpha 00). With
    // raycastTarget on, it could catch the clicks meant for Start and Confirm beneath it.
    canvas.push_back({{"name", "Black"}, {"rect", {{"stretch", true}}},
                      {"components", json::array({{{"type", "Image"}, {"color", "#00000000"}, {"raycastTarget", false}}, black})}});
    objects.push_back({{"name", "Canvas"}, {"rect", {{"stretch", true}}}, {"components", json::array({{{"type", "Canvas"}}})}, {"children", canvas}});
    return {{"objects", objects}};
}

void DayFixture::LoadDay(const DaySetup& setup) {
    // Marks the goods as owned before the scene loads, so the day finds them when it starts. These
    // keys carry the plain number, Candy0, while the objects use two digits, G00.
    for (int i = 0; i < setup.goods; ++i) SaveStore::SetInt("Candy" + std::to_string(i), 1);
    LoadScene(SceneJson(setup).dump());
    // Made after the scene is loaded, and replaced with each further LoadDay.
    input = std::make_unique<cwtest::InputDriver>(*engine);
    StepFrames(2);  // the scene start and a first physics step
}

// This and the next three dereference what they look up without a check, so they may be used only
// while a scene from LoadDay is loaded.
DayLogic& DayFixture::Day() const { return *Get<DayLogic>("Day"); }
Scales& DayFixture::TheScales() const { return *Get<Scales>("Shop/Scales"); }
Pot& DayFixture::Left() const { return *Get<Pot>("Shop/Scales/Left"); }
Pot& DayFixture::Right() const { return *Get<Pot>("Shop/Scales/Right"); }
::Customer* DayFixture::CustomerAt(int i) const { return Get<::Customer>("Customers/C" + std::to_string(i)); }
::Customer* DayFixture::AtCounter() const { return Day().CurrentCustomer(); }

void DayFixture::ClickStart() { ClickOn("Canvas/Start"); }
void DayFixture::ClickConfirm() { ClickOn("Canvas/Confirm"); }

// Sets the pans' contents and weights directly instead of dragging goods there, so the outcome
// does not depend on physics. The right pan gets a weight but no object: passing the goods' own
// mass balances the scales, a smaller number makes them uneven. A customer must have ordered
// first; otherwise the assertion ends this helper, though not the calling test.
void DayFixture::PutGoodsOnPan(float counterWeight) {
    engine::GameObject* goods = Day().ThatRandom;
    ASSERT_NE(goods, nullptr);
    // Replaces whatever the pan held, so repeated calls do not pile up goods.
    Left().objects.assign({goods});
    Right().objects.clear();
    Left().Weight = goods->GetComponent<engine::Rigidbody2D>()->mass();
    Right().Weight = counterWeight;
    StepFrames(2);  // the confirm button follows at the next physics step
}

// `count` is the day's running total and not the number of further arrivals: after the first
// customer, pass 2 to wait for the next. Returns at once if the total is already reached, and
// false if `seconds` run out first.
bool DayFixture::WaitForArrival(int count, double seconds) {
    return StepUntil([this, count] { return Day().AmountClients >= count; }, seconds);
}

}  // namespace daytest
