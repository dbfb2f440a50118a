/*
 * Plays a scene's small physics games by working out pointer paths for objects looked up once per
 * scene. SceneChanged has to run for each new scene, since the raw pointers it caches are used
 * until its next call. DayFrame picks one action, a tap or a carry begun by StartCarry. Holding,
 * called every frame, ends the carry and runs down the _wait pause that keeps DayFrame from acting
 * again. Try counters limit the tower, nail, dumbbell and casket per scene, while the stats run on
 * across scenes.
 */
#include "app/autoplay/MiniGameBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/day/DayLogic.h"
#include "game/minigames/small/Casket.h"
#include "game/minigames/small/Coconut.h"
#include "game/minigames/small/Dumbbell.h"
#include "game/minigames/small/NailTrigger.h"
#include "game/minigames/small/WoodWithNails.h"
#include "game/minigames/tower/BuildingTowerQuest.h"
#include "game/minigames/tower/Tower.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Drag.h"

namespace app::autoplay {

using engine::GameObject;
using engine::Vec2;
using BuildingTower::Section::Element;

namespace {

constexpr float kStep = 0.12f;      // world units per pointer move (a held block follows at 10 a second)
constexpr float kCaught = 0.03f;    // a carried body this close to the finger's point is let go
constexpr int kHoldFrames = 90;     // or after this long
constexpr int kTowerTries = 60;     // carries per scene before the tower is left alone
constexpr int kNailTries = 300;
constexpr int kLiftTries = 40;
constexpr int kCasketTries = 20;

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The body lies still and (nearly) square to the floor.
bool Upright(const GameObject* o) {
    // Folds the angle to its distance from the nearest quarter turn: 88 degrees gives 2 and
    // passes, 50 gives 40 and fails.
    float r = std::fmod(std::fabs(o->transform().rotation()), 90.0f);
    if (r > 45) r = 90 - r;
    return r < 6;
}

bool Resting(const GameObject* o) {
    auto* rb = o->GetComponent<engine::Rigidbody2D>();
    // An object without a rigid body has no velocity to wait for, so it counts as resting.
    if (!rb) return true;
    const Vec2 v = rb->velocity();
    return std::hypot(v.x, v.y) < 0.05f;
}

// The first body with a Drag among the object's parent's descendants.
GameObject* DraggableBeside(const GameObject* o) {
    const engine::Transform* parent = o ? o->transform().parent() : nullptr;
    if (!parent) return nullptr;
    for (Drag* d : parent->gameObject().GetComponentsInChildren<Drag>(true))
        if (&d->gameObject() != o) return &d->gameObject();
    return nullptr;
}

engine::Rect BoundsOf(const GameObject* o) {
    auto* c = o ? o->GetComponent<engine::Collider2D>() : nullptr;
    return c ? c->bounds() : engine::Rect{};
}

}  // namespace

void MiniGameBot::SceneChanged() {
    _carry = Carry{};
    _wait = 0;
    _towerTries = _nailTries = _liftTries = _casketTries = 0;
    // -1 makes the first reading a baseline, so builds and nails already in the store are not
    // credited to the bot.
    _countedTowers = _countedNails = -1;
    // The argument is a typed null pointer that only carries the component type to look up; it is
    // never dereferenced.
    auto first = [this](auto* tag) -> decltype(tag) {
        auto all = _see.FindAll<std::remove_pointer_t<decltype(tag)>>(true);
        return all.empty() ? nullptr : all.front();
    };
    _tower = first(static_cast<BuildingTower::Tower*>(nullptr));
    _towerQuest = first(static_cast<BuildingTowerQuest*>(nullptr));
    _wood = first(static_cast<WoodWithNails*>(nullptr));
    _nail = _wood && _wood->Nail ? &_wood->Nail->gameObject() : nullptr;
    NailTrigger* trigger = first(static_cast<NailTrigger*>(nullptr));
    _trigger = trigger ? &trigger->gameObject() : nullptr;
    _iron = DraggableBeside(_trigger);
    _dumbbell = first(static_cast<Dumbbell*>(nullptr));
    _coconut = first(static_cast<Coconut*>(nullptr));
    _casket = first(static_cast<Casket*>(nullptr));
    _float = _casket ? DraggableBeside(&_casket->gameObject()) : nullptr;
}

bool MiniGameBot::Tap(const GameObject* o, int wait) {
    auto p = _see.GripPoint(o);
    if (!p) return false;
    _hand.Click(*p);
    _wait = wait;
    return true;
}

// The whole path is turned into screen points before the press, so a point that cannot be mapped
// returns false with the hand untouched and no carry begun.
bool MiniGameBot::StartCarry(GameObject* body, const std::vector<Vec2>& path, int settle) {
    engine::Camera* cam = engine::Camera::main();
    auto grip = _see.GripPoint(body);
    if (!cam || !grip || path.empty()) return false;
    const Vec2 centre = Observer::WorldOf(body);
    const Vec2 at = cam->ScreenToWorldPoint(*grip);
    // The grip may lie off the body's centre. Adding this offset to each point makes the centre,
    // not the finger, follow the path.
    const Vec2 finger{at.x - centre.x, at.y - centre.y};
    std::vector<Vec2> screen;
    Vec2 from = centre;
    for (Vec2 p : path) {
        // Points 0.3 apart give ceil(0.3 / 0.12) = 3 moves of 0.1. The minimum of 1 keeps a
        // zero-length leg from dividing by zero.
        const int moves = std::max(1, static_cast<int>(std::ceil(Distance(from, p) / kStep)));
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            auto s = _see.ScreenOf({from.x + (p.x - from.x) * t + finger.x, from.y + (p.y - from.y) * t + finger.y});
            if (!s) return false;
            screen.push_back(*s);
        }
        from = p;
    }
    _hand.Press(*grip);
    for (Vec2 s : screen) _hand.MoveTo(s);
    // The life token lets Holding notice that the body was destroyed before it touches the
    // pointer.
    _carry = Carry{body, body->lifeToken(), path.back(), finger, 0, settle, true};
    return true;
}

bool MiniGameBot::Holding() {
    // The pause runs down here, not in DayFrame, so without calls to Holding the bot would stay
    // paused after its first tap or carry.
    if (_wait > 0) --_wait;
    if (!_carry.active) return false;
    const bool gone = _carry.life.expired() || !Observer::Shown(_carry.body);
    // A vanished body is not asked for its position; the target stands in for it and the carry
    // ends on this frame.
    const Vec2 p = gone ? _carry.to : Observer::WorldOf(_carry.body);
    if (gone || Distance(p, _carry.to) < kCaught || ++_carry.held > kHoldFrames) {
        // Held a moment over the point, then let go there.
        auto s = _see.ScreenOf({_carry.to.x + _carry.finger.x, _carry.to.y + _carry.finger.y});
        _hand.Pause(3);
        if (s) _hand.Release(*s);
        _carry.active = false;
        _wait = _carry.settle;
    }
    return true;
}

bool MiniGameBot::DayFrame(const Observer::DayView& v, std::string& activity) {
    if (_carry.active || _wait > 0 || _hand.busy()) return false;
    // A time scale of 0 stops scaled physics, so carried bodies would not follow the finger.
    if (!v.day || !v.started || v.day->isTutor || v.goods || v.banditAtCounter || _see.TimeScale() == 0) return false;
    // The order is the priority: the first game that acts ends the chain, and a later one gets its
    // turn only when those before it return false.
    return TowerFrame(activity) || NailsFrame(activity) || DumbbellFrame(activity) || CoconutFrame(activity) ||
           CasketFrame(activity);
}

bool MiniGameBot::TowerFrame(std::string& activity) {
    if (!_tower) return false;
    // The count is read even once the props are gone: the last build hides them.
    const int count = BuildingTowerQuest::TowerBuildingCount();
    // With a baseline of 2, a reading of 3 adds one build. A drop, as when the count is reset,
    // adds nothing but still becomes the new baseline.
    if (_countedTowers >= 0 && count > _countedTowers) _stats.towers += count - _countedTowers;
    _countedTowers = count;
    if (!_tower->initialized() || !Observer::Shown(&_tower->gameObject())) return false;
    if (_towerQuest && count >= _towerQuest->_requiredAmount) return false;
    if (_towerTries >= kTowerTries) {
        // The increment steps past the limit, so the test matches once: at 60 the game is counted
        // as given up, at 61 and above it is not.
        if (_towerTries++ == kTowerTries) ++_stats.gaveUp;
        return false;
    }

    const Element* base = _tower->startElement();
    // A built tower: the middle block pulled out sideways brings it down for the next build.
    if (!_tower->canBuild()) {
        if (!base || !base->Upper()) return false;
        GameObject* middle = base->Upper()->presenter().gameObject();
        const Vec2 m = Observer::WorldOf(middle);
        const Vec2 b = Observer::WorldOf(base->presenter().gameObject());
        // Pulls away from the base on the side the middle block already leans to; a block exactly
        // above goes right.
        const float side = m.x >= b.x ? 1.0f : -1.0f;
        if (!StartCarry(middle, {{m.x + 0.3f * side, m.y + 0.05f}, {m.x + 1.4f * side, m.y + 0.05f}}, 90)) return false;
        activity = "taking the tower apart";
        ++_stats.knockDowns;
        ++_towerTries;
        return true;
    }

    std::vector<GameObject*> blocks;
    for (const Element& e : _tower->_towerElements)
        if (GameObject* o = e.presenter().gameObject(); Observer::Shown(o)) blocks.push_back(o);
    // Positions of moving blocks would make both the base choice and the target stale before the
    // carry ends.
    for (GameObject* o : blocks)
        if (!Resting(o)) return false;  // something is still falling

    // The base: the tower's own when it has one, else an upright block, the rightmost on the shelf.
    GameObject* baseObj = base ? base->presenter().gameObject() : nullptr;
    if (!baseObj) {
        float best = -1e9f;
        for (GameObject* o : blocks) {
            if (!Upright(o)) continue;
            const Vec2 p = Observer::WorldOf(o);
            // A block 0.1 higher gains 10 points, as much as one lying 10 units further right.
            const float score = p.x + p.y * 100;  // higher first (the shelf over the counter), then right
            if (score > best) best = score, baseObj = o;
        }
    }
    if (!baseObj) return false;
    // With nothing on the base yet, the base itself is the top and the next block goes straight
    // onto it.
    GameObject* top = base && base->Upper() ? base->Upper()->presenter().gameObject() : baseObj;

    // Used when the base is not among the tower's elements; otherwise the height is the element's
    // size times its world scale.
    float h = 0.45f;
    for (const Element& e : _tower->_towerElements)
        if (e.presenter().gameObject() == baseObj)
            h = e.presenter().Size().y * std::fabs(baseObj->transform().lossyScale().y);
    const Vec2 t = Observer::WorldOf(top);
    // Centres of equal blocks lie one block height apart, and 0.06 more leaves a small gap to drop
    // through. A top at y 1.0 with h 0.45 gives 1.51.
    const Vec2 target{t.x, t.y + h + 0.06f};

    // The nearest other block that can be gripped goes on top.
    GameObject* pick = nullptr;
    float nearest = 1e9f;
    for (GameObject* o : blocks) {
        if (o == baseObj || o == top || !_see.GripPoint(o)) continue;
        const float d = Distance(Observer::WorldOf(o), target);
        if (d < nearest) nearest = d, pick = o;
    }
    if (!pick) return false;
    const Vec2 s = Observer::WorldOf(pick);
    // Travel height above both ends, so the block goes up, across and then down without sweeping
    // into the stack. From y 0.2 to a target at 1.51 it is 2.31.
    const float high = std::max(s.y, target.y) + 0.8f;
    if (!StartCarry(pick, {{s.x, high}, {target.x, high}, target}, 70)) return false;
    activity = "stacking a block on the tower";
    ++_stats.carries;
    ++_towerTries;
    return true;
}

bool MiniGameBot::NailsFrame(std::string& activity) {
    if (!_wood || !_nail) return false;
    const int driven = WoodWithNails::CurrentAmount();
    if (_countedNails >= 0 && driven > _countedNails) _stats.nails += driven - _countedNails;
    _countedNails = driven;
    if (!Observer::Shown(&_wood->gameObject())) return false;
    if (driven >= _wood->NeededAmount || SaveStore::GetInt("WoodWithNailsCompleted") == 1) return false;
    if (_wood->NailIsIn()) return false;  // it comes back up in half a second
    if (_nailTries >= kNailTries) {
        if (_nailTries++ == kNailTries) ++_stats.gaveUp;
        return false;
    }
    // Counted before the attempt, so a drop or tap that cannot be made uses up a try as well.
    ++_nailTries;
    const Vec2 head = Observer::WorldOf(_nail);
    if (_iron && _trigger && Observer::Shown(_iron) && _see.GripPoint(_iron)) {
        // Lifted out above the trigger area and let fall through it onto the nail's head.
        const engine::Rect area = BoundsOf(_trigger);
        const engine::Rect iron = BoundsOf(_iron);
        const Vec2 at = Observer::WorldOf(_iron);
        // The trigger's top edge, plus the distance from the iron's lower edge to its centre, plus
        // a margin, so the whole iron clears the area. A top at 1.5 and a half height of 0.3 give
        // 2.05.
        const float above = area.y + area.h + (at.y - iron.y) + 0.25f;
        // The first leg goes straight up and is never below the iron's present height; the second
        // crosses at the clear height to a point over the nail. If the carry cannot start, the tap
        // below is tried instead.
        if (StartCarry(_iron, {{at.x, std::max(at.y, above)}, {head.x, above}}, 50)) {
            activity = "dropping the iron on the nail";
            ++_stats.ironDrops;
            return true;
        }
    }
    if (!Tap(_nail, 8)) return false;
    activity = "hammering the nail";
    ++_stats.nailTaps;
    return true;
}

bool MiniGameBot::DumbbellFrame(std::string& activity) {
    if (!_dumbbell || !Observer::Shown(&_dumbbell->gameObject())) return false;
    if (static_cast<float>(_dumbbell->liftsAmount()) >= _dumbbell->_needLiftsAmount || _liftTries >= kLiftTries) return false;
    GameObject* d = &_dumbbell->gameObject();
    if (!Resting(d)) return false;
    const Vec2 p = Observer::WorldOf(d);
    // Goes 0.3 past the needed height, so a body trailing the finger a little can still reach it.
    // The path then returns to the start point.
    const float lift = _dumbbell->_neededDelta + 0.3f;
    if (!StartCarry(d, {{p.x, p.y + lift}, {p.x, p.y}}, 20)) return false;
    activity = "lifting the dumbbell";
    ++_liftTries;
    ++_stats.lifts;
    return true;
}

bool MiniGameBot::CoconutFrame(std::string& activity) {
    if (!_coconut || !Observer::Shown(&_coconut->gameObject())) return false;
    // The coconut's own click count ends this game.
    if (_coconut->clicksAmount() >= _coconut->_needClicksAmount) return false;
    if (!Tap(&_coconut->gameObject(), 36)) return false;  // the shake is over before the next tap
    activity = "cracking the coconut";
    ++_stats.coconutTaps;
    return true;
}

bool MiniGameBot::CasketFrame(std::string& activity) {
    if (!_casket || !_float || _casket->isOpened() || !Observer::Shown(&_casket->gameObject())) return false;
    if (!Observer::Shown(_float) || _casketTries >= kCasketTries || !Resting(_float)) return false;
    const engine::Rect box = BoundsOf(&_casket->gameObject());
    const Vec2 f = Observer::WorldOf(_float);
    // Carried 0.8 above the casket's top edge and let go over its middle, so the fall makes the
    // hit. A box from y 0 to 1 gives 1.8.
    const float high = box.y + box.h + 0.8f;
    if (!StartCarry(_float, {{f.x, std::max(f.y, high)}, {box.x + box.w * 0.5f, high}}, 60)) return false;
    activity = "throwing the float onto the casket";
    ++_casketTries;
    ++_stats.casketThrows;
    return true;
}

}  // namespace app::autoplay
