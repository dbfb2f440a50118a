#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

class Customer;
class DayLogic;
class Pot;
class Scales;

namespace daytest {

// What a small day scene holds.
struct DaySetup {
    int customers = 3;
    int goods = 3;                 // templates 0..goods-1, all owned
    float dayLength = 120;
    float minSpawn = 0.9f, maxSpawn = 0.9f;
    int bandits = 0;               // ordinary customers serving as bandits, with a controller
    bool newsCustomer = false;     // customer C0 can tell news
    bool journalist = false;       // Npcquest holds story characters: 0 "Journalist", 1 "Candidate",
                                   // 4 "Police"; a Quests controller and a suspect customer come too
};

// A small shop day: the controller with its hub, one scales model with two pans and a spawn
// point, goods templates with three size colliders, customers whose bubbles type on a canvas,
// the confirm and start buttons, the clock and money texts, the sun mask and the black fade.
class DayFixture : public cwtest::SceneFixture {
protected:
    void LoadDay(const DaySetup& setup = {});
    static nlohmann::json SceneJson(const DaySetup& setup);

    DayLogic& Day() const;
    Scales& TheScales() const;
    Pot& Left() const;
    Pot& Right() const;
    ::Customer* CustomerAt(int i) const;
    // The customer the day serves now (shown or not).
    ::Customer* AtCounter() const;

    // Through the buttons, as a player does.
    void ClickStart();
    void ClickConfirm();
    // Puts the current goods item on the left pan and `counterWeight` kg on the right one.
    void PutGoodsOnPan(float counterWeight);
    // Steps until `count` customers have reached the counter today.
    bool WaitForArrival(int count, double seconds = 10);

    std::unique_ptr<cwtest::InputDriver> input;
};

}  // namespace daytest
