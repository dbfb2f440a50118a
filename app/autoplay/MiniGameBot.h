#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/Hand.h"
#include "app/autoplay/Observer.h"

namespace engine {
class GameObject;
}
namespace BuildingTower {
class Tower;
}
class BuildingTowerQuest;
class Casket;
class Coconut;
class Dumbbell;
class WoodWithNails;

namespace app::autoplay {

struct MiniGameStats {
    int carries = 0;       // blocks carried onto a stack
    int knockDowns = 0;    // built towers taken apart for the next build
    int towers = 0;        // builds the quest counted
    int ironDrops = 0;     // the iron let fall onto the nail
    int nailTaps = 0;      // taps on the nail's head
    int nails = 0;         // nails the board counted
    int lifts = 0;         // dumbbell lifts made (up and down again)
    int coconutTaps = 0;
    int casketThrows = 0;
    int gaveUp = 0;        // games left alone after too many tries in one scene
};

// Plays the day's physical mini-games while no order waits at the counter: stacks the blocks
// into towers (and takes a built one apart when more are wanted), drops the iron onto the nail
// (taps its head when the iron cannot be gripped), lifts the dumbbell, taps the coconut and
// throws the float onto the casket. Pointer events only, through the bot's hand.
class MiniGameBot {
public:
    MiniGameBot(Observer& see, Hand& hand) : _see(see), _hand(hand) {}

    void SceneChanged();
    // Goes on with a held gesture (a carry waiting to catch up with the finger); true while one
    // is under way, so nothing else presses meanwhile.
    bool Holding();
    // One decision while the shop is open and the counter is free; true when it acted.
    bool DayFrame(const Observer::DayView& v, std::string& activity);

    const MiniGameStats& stats() const { return _stats; }

private:
    struct Carry {
        engine::GameObject* body = nullptr;
        std::weak_ptr<void> life;
        engine::Vec2 to{};      // where the body should be let go (world)
        engine::Vec2 finger{};  // the finger's offset from the body's centre
        int held = 0;
        int settle = 0;  // frames to wait after the release
        bool active = false;
    };

    // Presses the body, moves it over `path` (world points of its centre) and, once it has
    // caught up with the last point, lets it go.
    bool StartCarry(engine::GameObject* body, const std::vector<engine::Vec2>& path, int settle);
    bool Tap(const engine::GameObject* o, int wait);

    bool TowerFrame(std::string& activity);
    bool NailsFrame(std::string& activity);
    bool DumbbellFrame(std::string& activity);
    bool CoconutFrame(std::string& activity);
    bool CasketFrame(std::string& activity);

    Observer& _see;
    Hand& _hand;
    MiniGameStats _stats;
    Carry _carry;
    int _wait = 0;
    std::weak_ptr<void> _sceneLife;
    BuildingTower::Tower* _tower = nullptr;
    BuildingTowerQuest* _towerQuest = nullptr;
    WoodWithNails* _wood = nullptr;
    engine::GameObject* _nail = nullptr;
    engine::GameObject* _iron = nullptr;
    engine::GameObject* _trigger = nullptr;
    Dumbbell* _dumbbell = nullptr;
    Coconut* _coconut = nullptr;
    Casket* _casket = nullptr;
    engine::GameObject* _float = nullptr;
    int _towerTries = 0, _nailTries = 0, _liftTries = 0, _casketTries = 0;
    int _countedTowers = -1, _countedNails = -1;  // store counts last seen (-1: not read yet)
};

}  // namespace app::autoplay
