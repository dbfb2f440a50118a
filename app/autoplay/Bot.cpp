#include "app/autoplay/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/day/DayLogic.h"
#include "game/progress/Menu.h"
#include "game/scales/Drag.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/story/BanditsThirdDay.h"
#include "game/story/BankirStartDay.h"
#include "game/story/NPCGiveQuest.h"
#include "game/story/Tutor.h"

#if __has_include("game/presentation/SlideShow.h")
#include "game/presentation/SlideShow.h"
#define CW_AUTOPLAY_SLIDESHOW 1
#endif

namespace app::autoplay {

using Pan = Observer::Pan;
using engine::GameObject;

namespace {

constexpr int kLandFrames = 45;     // how long a dropped body may take to be counted on its pan
constexpr int kTrayFrames = 20;     // a body put back on the tray is left to fall this long
constexpr int kSettleFrames = 8;    // everything in place this long before the confirm press
constexpr int kMaxTries = 5;        // drags of one body per order before it is left where it is
constexpr int kRetryConfirm = 90;   // frames after a confirm press that had no effect
constexpr int kCoveredFrames = 60;  // frames a wanted button may stay under another one

bool HasBody(const GameObject* o);

}  // namespace

Bot::Bot(engine::Engine& engine, BotOptions options) : _engine(engine), _options(options), _see(engine), _rng(options.seed) {}

void Bot::SceneChanged() {
    _hand = Hand{};
    _order = Order{};
    _home.clear();
    _banditSent = false;
    _banditBefore = false;
    _shownFrames = 0;
    _sceneFrames = 0;
    _cooldown = 10;  // the new scene starts and its windows open
    _scene = _see.SceneName();
    _sceneLife = _engine.scene().roots().empty() ? std::weak_ptr<void>{} : _engine.scene().roots().front()->lifeToken();
    _day = _see.Find<DayLogic>();
    _characters = _see.FindAll<NPCGiveQuest>(true);
}

void Bot::Frame() {
    const bool changed = _scene != _see.SceneName() || _sceneLife.expired();
    if (changed) SceneChanged();
    ++_sceneFrames;
    if (_hand.Frame()) return;
    if (_cooldown > 0) {
        --_cooldown;
        // The day's bookkeeping runs on every frame so no booking is missed.
        if (_scene != "Day") return;
    }
    if (_scene == "emptymenu") MenuFrame();
    else if (_scene == "SlideShow") SlidesFrame();
    else if (_scene == "Day") DayFrame();
    else if (_scene == "EndDayScreen") EndOfDayFrame();
    else AnyFrame();
}

bool Bot::Tap(const GameObject* element, int cooldownFrames) {
    auto p = _see.TapPoint(element);
    if (!p) {
        // Another button lies over it: after a while the bot taps that one, as a player would.
        const GameObject* cover = _see.CoverOf(element);
        if (!cover || ++_coveredFrames < kCoveredFrames) return false;
        p = _see.TapPoint(cover);
        if (!p) return false;
    }
    _coveredFrames = 0;
    _hand.Click(*p);
    ++_stats.taps;
    Wait(cooldownFrames);
    return true;
}

// ---- menu, slide show, end of day, anything else ----

void Bot::MenuFrame() {
    ::Menu* m = _see.Find<::Menu>();
    if (!m) return AnyFrame();
    if (Observer::Shown(m->PrivacyPolicy)) {
        _activity = "accepting the terms of use";
        Tap(Observer::Descendant(m->PrivacyPolicy, "AcceptButton"));
        return;
    }
    if (Observer::Shown(m->DailyGiftsWindow)) {
        _activity = "closing the daily gift";
        if (++_shownFrames > 20) Tap(Observer::Descendant(m->DailyGiftsWindow, "CloseButton"));
        return;
    }
    _activity = "pressing play in the menu";
    Tap(_see.Object("PlayButton"), 60);
}

void Bot::SlidesFrame() {
#ifdef CW_AUTOPLAY_SLIDESHOW
    if (auto* show = _see.Find<SlideShow>(); show && show->_continueButton) {
        _activity = "going through the slide show";
        Tap(&show->_continueButton->gameObject(), 20);
        return;
    }
#endif
    AnyFrame();
}

void Bot::EndOfDayFrame() {
    _activity = "on the end-of-day screen";
    if (_leaveEndOfDay) Tap(_see.Object("NextDay"), 30);
}

void Bot::AnyFrame() {
    _activity = "looking for a button in " + _scene;
    for (engine::Button* b : _see.FindAll<engine::Button>())
        if (Tap(&b->gameObject(), 30)) return;
}

// ---- the day ----

void Bot::CloseOrder(const Scales* scales) {
    if (_order.kind == Kind::Customer) {
        if (scales && scales->DoneID == 2) {
            ++_stats.timeouts;
        } else {
            ++_stats.confirms;
            _stats.exact += _order.exact;
            _stats.shortWeights += _order.mistake == Mistake::Short;
            _stats.overWeights += _order.mistake == Mistake::Over;
            _stats.expectedRevenue += _order.due;
        }
    }
    _order = Order{};
}

void Bot::DayFrame() {
    DayLogic* day = _day;
    if (!day) return AnyFrame();
    Scales* scales = day->CurrentScales();
    BanditsThirdDay* group = day->banditsThirdDay && Observer::Shown(&day->banditsThirdDay->gameObject()) ? day->banditsThirdDay : nullptr;

    // Bookkeeping: a bandit who left the counter, an order whose goods are gone.
    if (_banditBefore && !day->BanditCustomer) {
        if (group) ++_stats.confirms;
        else ++_stats.bandits;
        _banditSent = false;
    }
    _banditBefore = day->BanditCustomer;
    if (_order.goods && (_order.goodsLife.expired() || !Observer::Shown(_order.goods))) CloseOrder(scales);
    if (_cooldown > 0 || _hand.busy()) return;

    // The rating prompt pauses the game a moment after it shows; "later" resumes it.
    if (Observer::Shown(day->RateOurGame)) {
        _activity = "dismissing the rating prompt";
        if (++_shownFrames > 15) Tap(Observer::Descendant(day->RateOurGame, "Later"));
        return;
    }
    _shownFrames = 0;

    // The day's opening: the tutorial, the banker, the bandits, a story character.
    bool opening = false;
    if (day->tutor && Observer::Shown(&day->tutor->gameObject())) {
        opening = true;
        if (TutorFrame(*day, *day->tutor)) return;
    }
    for (BankirStartDay* banker : {day->bankirSecondDay, day->bankirFourDay}) {
        if (!banker || !Observer::Shown(&banker->gameObject())) continue;
        opening = true;
        if (BankerFrame(*banker)) return;
    }
    if (group) {
        opening = true;
        if (BanditsFrame(*day, *group)) return;
    }
    if (CharacterFrame()) return;

    if (!day->DayStarted && !opening) {
        _activity = "opening the shop";
        if (Tap(_see.Object("StartDayButton"))) return;
    }
    if (!scales || !day->DayStarted) return;

    // A bandit at the counter gets nothing: confirm with the sweet left on the plate.
    if (day->BanditCustomer && !group) {
        _activity = "sending a bandit away";
        if (!_banditSent && day->ConfirmButton && Tap(&day->ConfirmButton->gameObject())) _banditSent = true;
        return;
    }
    GameObject* goods = day->ThatRandom;
    if (day->HasClient && !day->BanditCustomer && Observer::Shown(goods) && HasBody(goods)) {
        _activity = "weighing an order";
        Weigh(*day, *scales, goods, day->ConfirmButton ? &day->ConfirmButton->gameObject() : nullptr, Kind::Customer, {});
    }
}

bool Bot::TutorFrame(DayLogic& day, Tutor& t) {
    Scales* s = day.CurrentScales();
    // First exercise: the single 500 g weight onto the right pan.
    Drag* drag500 = t.gr500 ? t.gr500->GetComponent<Drag>() : nullptr;
    if (s && t.i >= 9 && t.i < 10 && Observer::Shown(t.gr500) && drag500 && Observer::PanOf(*s, t.gr500) != Pan::Right) {
        _activity = "tutorial: the 500 g weight onto the right pan";
        if (_order.goods != t.gr500) {
            _order = Order{};
            _order.goods = t.gr500;
            _order.goodsLife = t.gr500->lifeToken();
            _order.kind = Kind::Tutor;
        }
        if (!Settling(*s)) Place(*s, t.gr500, Pan::Right);
        return true;
    }
    // The tutors go on by themselves once the weight is in.
    if (t.i == 9 && s && t.gr500 && Observer::PanOf(*s, t.gr500) == Pan::Right) return true;
    // Second exercise: the big test sweet against the real weights, then the check button.
    if (s && t.i >= 13 && Observer::Shown(t.TutorBtn) && Observer::Shown(t.TestCandy) && HasBody(t.TestCandy)) {
        _activity = "tutorial: weighing the test sweet";
        Weigh(day, *s, t.TestCandy, t.TutorBtn, Kind::Tutor, {t.Fake, t.TestCandy, t.gr500});
        return true;
    }
    _activity = "tutorial: listening";
    for (GameObject* bubble : {t.buble1, t.buble2})
        if (Tap(bubble)) return true;
    return false;
}

bool Bot::BankerFrame(BankirStartDay& b) {
    if (Observer::Shown(b.Answers)) {
        _activity = "answering the banker no";
        if (b.Answers->children().size() < 2) return true;
        const GameObject* no = b.Answers->children()[1].get();
        engine::Button* button = Observer::ButtonIn(no);
        if (Tap(button ? &button->gameObject() : no)) ++_stats.bankerNo;
        return true;
    }
    _activity = "listening to the banker";
    return b.Buble && Tap(&b.Buble->gameObject());
}

bool Bot::BanditsFrame(DayLogic& day, BanditsThirdDay& g) {
    Scales* s = day.CurrentScales();
    GameObject* goods = day.ThatRandom;
    if (s && day.BanditCustomer && Observer::Shown(goods) && HasBody(goods)) {
        _activity = "handing the bandits their sweet";
        Weigh(day, *s, goods, day.ConfirmButton ? &day.ConfirmButton->gameObject() : nullptr, Kind::Handover, {});
        return true;
    }
    _activity = "listening to the bandits";
    for (engine::Button* bubble : {g.PepperBuble, g.WolfBuble, g.FlowerBuble})
        if (bubble && Tap(&bubble->gameObject())) return true;
    return false;
}

bool Bot::CharacterFrame() {
    for (NPCGiveQuest* npc : _characters) {
        if (!Observer::Shown(npc->NPC) || !npc->Buble) continue;
        _activity = "listening to " + npc->ID;
        if (Tap(&npc->Buble->gameObject())) return true;
    }
    return false;
}

// ---- weighing ----

void Bot::PlanOrder(DayLogic& day, Scales& scales, const std::vector<const GameObject*>& exclude) {
    _order.planned = true;
    _order.weights = _order.kind == Kind::Handover ? std::vector<GameObject*>{} : _see.CounterWeights(day, exclude);
    for (GameObject* w : _order.weights)
        if (!_home.count(w)) _home[w] = Observer::WorldOf(w);

    std::vector<int> grams;
    for (GameObject* w : _order.weights) grams.push_back(Observer::Grams(w));
    const int order = Observer::Grams(_order.goods);
    const int accuracy = static_cast<int>(std::lround(scales.Accurasy * 1000.0f));

    _order.mistake = Mistake::None;
    if (_order.kind == Kind::Customer && _options.mistakes > 0 &&
        std::uniform_real_distribution<double>(0, 1)(_rng) < _options.mistakes) {
        static const Mistake kKinds[] = {Mistake::Short, Mistake::Over, Mistake::Timeout};
        _order.mistake = kKinds[std::uniform_int_distribution<int>(0, 2)(_rng)];
    }
    WeightPlanner::Aim aim = WeightPlanner::Aim::Balance;
    if (_order.mistake == Mistake::Short) aim = WeightPlanner::Aim::Short;
    if (_order.mistake == Mistake::Over) aim = WeightPlanner::Aim::Over;
    WeightPlan plan = WeightPlanner::Plan(grams, order, accuracy, aim);
    if (!plan.found && aim == WeightPlanner::Aim::Over) {
        _order.mistake = Mistake::Short;
        plan = WeightPlanner::Plan(grams, order, accuracy, WeightPlanner::Aim::Short);
    }
    if (!plan.found) {
        _order.mistake = Mistake::None;
        plan = WeightPlanner::Plan(grams, order, accuracy);
    }
    _order.places = plan.places;
    _order.exact = plan.exact && _order.mistake == Mistake::None;
    const int item = day.CurrentItemID();
    const double price = item >= 0 && item < static_cast<int>(day.AvailablePrices.size()) ? day.AvailablePrices[item] : 0;
    const int diff = plan.shownGrams - order;
    if (std::abs(diff) <= accuracy) _order.due = plan.shownGrams / 1000.0 * price;
    else if (diff < 0) _order.due = diff / 1000.0 * price;
    else _order.due = 0;
}

bool Bot::Settling(const Scales& scales) {
    if (!_order.moving) return false;
    ++_order.movingFrames;
    const bool gone = _order.movingLife.expired() || !Observer::Shown(_order.moving);
    const bool landed = _order.movingTo == Pan::None ? _order.movingFrames >= kTrayFrames
                                                     : _order.movingFrames >= 4 && Observer::PanOf(scales, _order.moving) == _order.movingTo;
    if (gone || landed || _order.movingFrames >= kLandFrames) {
        _order.moving = nullptr;
        return false;
    }
    return true;
}

engine::Vec2 Bot::DropPoint(const Scales& scales, Pan pan) const {
    const Pot* pot = Observer::PotOf(scales, pan);
    const std::size_t n = pot->objects.size();
    const engine::Transform* slot = n == 0 ? pot->SoloPosition : n == 1 ? pot->Double[1] : n == 2 ? pot->Triple[2] : pot->SoloPosition;
    engine::Vec2 p = Observer::WorldOf(&pot->gameObject());
    if (slot) {
        const engine::Vec3 s = slot->position();
        p = {s.x, s.y};
    } else {
        p.y += 1.15f;
    }
    p.y += n >= 3 ? 1.2f : 0.35f;
    return p;
}

bool Bot::Place(const Scales& scales, GameObject* body, Pan pan) {
    int& tries = _order.tries[body];
    if (tries >= kMaxTries) return false;
    ++tries;
    auto grip = _see.GripPoint(body);
    if (!grip) return false;
    engine::Vec2 drop;
    if (pan != Pan::None) {
        if (!Observer::PotOf(scales, pan)) return false;
        drop = DropPoint(scales, pan);
    } else {
        auto home = _home.find(body);
        drop = home != _home.end() ? home->second : Observer::WorldOf(body);
        drop.y += 0.4f;
    }
    auto to = _see.ScreenOf(drop);
    if (!to) return false;
    _hand.Drag(*grip, *to);
    ++_stats.drags;
    _order.moving = body;
    _order.movingLife = body->lifeToken();
    _order.movingTo = pan;
    _order.movingFrames = 0;
    _order.settled = 0;
    return true;
}

bool Bot::Weigh(DayLogic& day, Scales& scales, GameObject* goods, const GameObject* confirm, Kind kind,
                const std::vector<const GameObject*>& exclude) {
    if (_order.goods != goods) {
        _order = Order{};
        _order.goods = goods;
        _order.goodsLife = goods->lifeToken();
        _order.kind = kind;
        _stats.orders += kind == Kind::Customer;
    }
    if (!_order.planned) PlanOrder(day, scales, exclude);
    if (_order.mistake == Mistake::Timeout) {
        _activity = "letting the customer wait";
        return true;
    }
    if (Settling(scales)) return true;

    if (Observer::PanOf(scales, goods) != Pan::Left && Place(scales, goods, Pan::Left)) return true;
    for (std::size_t i = 0; i < _order.weights.size(); ++i) {
        GameObject* w = _order.weights[i];
        if (!Observer::Shown(w)) continue;
        const Pan want = _order.places[i] == WeightPlan::Place::Other      ? Pan::Right
                         : _order.places[i] == WeightPlan::Place::GoodsPan ? Pan::Left
                                                                          : Pan::None;
        if (Observer::PanOf(scales, w) != want && Place(scales, w, want)) return true;
    }
    if (++_order.settled < kSettleFrames) return true;
    if (_order.confirmSent) {
        // A press that changed nothing (a failed check, a button not yet enabled): set up again.
        if (++_order.sinceConfirm > kRetryConfirm) {
            _order.confirmSent = false;
            _order.planned = false;
            _order.tries.clear();
            _order.settled = 0;
        }
        return true;
    }
    if (Tap(confirm)) {
        _order.confirmSent = true;
        _order.sinceConfirm = 0;
        _stats.tutorChecks += kind == Kind::Tutor;
    }
    return true;
}

namespace {

bool HasBody(const GameObject* o) { return o && Observer::Grams(o) > 0; }

}  // namespace

}  // namespace app::autoplay
