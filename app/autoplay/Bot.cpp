/*
 * Plays one frame of the game at a time by choosing at most one gesture from what the Observer
 * sees. Frame first notices a scene change, then lets a running gesture finish, then offers the
 * frame to the helper bots, and last hands it to the routine for the current scene. In the day
 * scene, bookkeeping about orders and bandits comes before any new action, and the weighing steps
 * share one Order record that survives between frames. Taps set a cooldown, drags mark a body as
 * moving, and the next step is chosen only once these have run out.
 */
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
#include "game/presentation/SlideShow.h"
#include "game/progress/SaveStore.h"
#include "game/story/quests/SpyCandie.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/story/quests/NPCGiveQuest.h"

namespace app::autoplay {

using Pan = Observer::Pan;
using engine::GameObject;

namespace {

// The landing, tray, settle and retry counts advance only in frames that reach the weighing code,
// so time spent in a gesture or a cooldown is not part of them.
constexpr int kLandFrames = 45;     // how long a dropped body may take to be counted on its pan
constexpr int kTrayFrames = 20;     // a body put back on the tray is left to fall this long
constexpr int kSettleFrames = 8;    // everything in place this long before the confirm press
constexpr int kMaxTries = 5;        // drags of one body per order before it is left where it is
constexpr int kRetryConfirm = 90;   // frames after a confirm press that had no effect
constexpr int kCoveredFrames = 60;  // frames a wanted button may stay under another one

}  // namespace

Bot::Bot(engine::Engine& engine, BotOptions options)
    : _engine(engine), _options(options), _see(engine), _shop(_see, [this](const GameObject* o, int frames) { return Tap(o, frames); }),
      _rng(options.seed), _cookie(engine, options.cookieDay, options.seed) {
    _ads.SetPlain(options.plainDays);
}

// Everything held by raw pointer or keyed by address belongs to the old scene, so it is dropped or
// looked up again here before any other code of the frame can touch it.
void Bot::SceneChanged() {
    _hand = Hand{};
    _order = Order{};
    _home.clear();
    _banditSent = false;
    _banditBefore = false;
    _shownFrames = 0;
    _cooldown = 10;  // the new scene starts and its windows open
    _scene = _see.SceneName();
    // The token of the first root object stands for this load of the scene. With no roots yet the
    // pointer is empty and counts as expired, so the next frame runs this whole reset again until
    // a root exists.
    _sceneLife = _engine.scene().roots().empty() ? std::weak_ptr<void>{} : _engine.scene().roots().front()->lifeToken();
    _day = _see.Find<DayLogic>();
    _characters = _see.FindAll<NPCGiveQuest>(true);
    _props.clear();
    _shop.SceneChanged();
    _story.SceneChanged();
    _chapterTwo.SceneChanged();
    _chapterThree.SceneChanged();
    _miniGames.SceneChanged();
    _chapterFour.SceneChanged();
    _ads.SceneChanged();
    _slideShows.Fill(_engine);
    for (SpyCandie* p : _see.FindAll<SpyCandie>(true)) _props.push_back({p, p->lifeToken()});
}

void Bot::Frame() {
    // The name alone would miss a scene loaded again under the same name, such as one day
    // following another; the expired token of the old root catches that.
    const bool changed = _scene != _see.SceneName() || _sceneLife.expired();
    if (changed) SceneChanged();
    // A gesture under way owns the frame. Nothing below runs until it ends, so no second click can
    // cut into a drag.
    if (_hand.Frame()) return;
    const int days = SaveStore::GetInt("Days");  // read once: nothing below writes it before the tick
    if (_ads.Frame(_scene, days)) {
        _activity = _ads.activity();
        return;
    }
    if (_cookie.Frame(_scene, _hand, _see)) return;
    if (_kitchen.Frame(_scene, _hand, _see)) return;
    if (_scene == "Day" && _miniGames.Holding()) return;
    if (_cooldown > 0) {
        // After Tap(o, 12) in the day scene the count falls to 0 on the twelfth waiting frame and
        // the bot may act in that same frame. Other scenes return even then and act one frame
        // later.
        --_cooldown;
        // The day's bookkeeping goes on while the bot waits.
        if (_scene != "Day") return;
    }
    // A language switch has to wait until no dragged body is in flight and the hand is free. The
    // tap passed in here gives up at once on a covered button, unlike Tap, which in time presses
    // the cover.
    if (_cooldown == 0 && _language.Frame(_scene, days, !_order.moving && !_hand.busy(), _see, [this](const GameObject* o, int frames) {
            auto p = _see.TapPoint(o);
            if (!p) return false;
            _hand.Click(*p);
            ++_stats.taps;
            Wait(frames);
            return true;
        })) {
        _activity = _language.activity();
        return;
    }
    if (_scene == "emptymenu") MenuFrame();
    else if (_scene == "SlideShow" || Observer::ContinueOf(_slideShows.First())) SlidesFrame();
    else if (_scene == "Day") DayFrame();
    else if (_scene == "EndDayScreen") EndOfDayFrame();
    else if (_scene == "UpgradesScreen") _shop.ShopFrame(), _activity = _shop.activity();
    else AnyFrame();
}

// True means that something was pressed, which may be the covering button and not the element
// asked for. A caller that needs the element's effect has to look for it in later frames.
bool Bot::Tap(const GameObject* element, int cooldownFrames) {
    auto p = _see.TapPoint(element);
    if (!p) {
        // Another button lies over it: after a while the bot taps that one, as a player would.
        const GameObject* cover = _see.CoverOf(element);
        // The count is shared by all elements and returns to zero on a successful tap. With a
        // limit of 60, the first 59 covered calls give up and the sixtieth goes for the cover.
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
    // The terms come before the gift and the gift before play, so the bot presses play only when
    // neither of the others is showing.
    const Observer::MenuView m = _see.ReadMenu();
    if (!m.found) return AnyFrame();
    if (m.termsAccept) {
        _activity = "accepting the terms of use";
        Tap(m.termsAccept);
        return;
    }
    if (m.giftClose) {
        _activity = "taking the daily gift";
        if (const GameObject* thanks = _menu.GiftFrame(_see, m)) Tap(thanks);
        return;
    }
    _activity = "pressing play in the menu";
    Tap(m.play, 60);
}

void Bot::SlidesFrame() {
    if (const GameObject* next = Observer::ContinueOf(_slideShows.First())) {
        _activity = "going through the slide show";
        Tap(next, 20);
        return;
    }
    AnyFrame();
}

void Bot::EndOfDayFrame() {
    _activity = "on the end-of-day screen";
    // When the run is over _leaveEndOfDay is false and neither the shop nor the next button is
    // used, so the screen stays up.
    if (_leaveEndOfDay && !_options.plainDays && _shop.EndOfDayFrame()) return;
    if (_leaveEndOfDay) Tap(_see.EndOfDayNext(), 30);
}

void Bot::AnyFrame() {
    _activity = "looking for a button in " + _scene;
    for (engine::Button* b : _see.FindAll<engine::Button>())
        if (Tap(&b->gameObject(), 30)) return;
}

// ---- the day ----

void Bot::CloseOrder(int doneId) {
    // Only customers are counted here: bandits and hand-overs are counted when they leave the
    // counter, and tutorial checks when the button is pressed. Whatever the kind, the order is
    // cleared so that the next goods start with a fresh plan and fresh tries.
    if (_order.kind == Kind::Customer) {
        if (doneId == 2) {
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
    // A prop that did its work is gone from the scene.
    std::vector<SpyCandie*> props;
    // The life token is tested before the pointer is passed on, since a prop can be destroyed in
    // the middle of a scene while its raw pointer stays in the list.
    for (const auto& [p, life] : _props)
        if (!life.expired()) props.push_back(p);
    const Observer::DayView v = _see.ReadDay(_day, _characters, props);
    if (!v.day) return AnyFrame();

    // Bookkeeping: a bandit who left the counter, an order whose goods are gone.
    if (_banditBefore && !v.banditAtCounter) {
        if (v.banditsGroup) ++_stats.handovers;
        else if (!_banditSent) ++_stats.beaten;  // the hot sauce or the vase saw him off
        else ++_stats.bandits;
        // The loss was noted when the confirm was pressed, but it is taken off only now that the
        // bandit has left, and then zeroed so that it cannot count for the next one.
        _stats.expectedRevenue -= _banditLoss;
        _banditLoss = 0;
        _banditSent = false;
        _slipTried = false;
    }
    _banditBefore = v.banditAtCounter;
    // This has to run before the cooldown check, while doneId still tells how the order ended.
    // Checking the token as well as the visibility also keeps a destroyed sweet from being
    // dereferenced or mistaken for a new one at the same address.
    if (_order.goods && (_order.goodsLife.expired() || !Observer::Shown(_order.goods))) CloseOrder(v.doneId);
    if (_cooldown > 0 || _hand.busy()) return;

    // The rating prompt pauses the game a moment after it shows; "later" resumes it.
    if (v.ratingLater) {
        _activity = "dismissing the rating prompt";
        if (++_shownFrames > 15) Tap(v.ratingLater);
        return;
    }
    _shownFrames = 0;

    // The day's opening: the tutorial, the banker, the bandits, a story character.
    if (v.tutor && TutorFrame(v, *v.tutor)) return;
    // From here on the order of the calls is the priority: a handler that returns true has used
    // the frame, and one that returns false lets the next one try.
    for (const Observer::BankerView& b : v.bankers)
        if (BankerFrame(b)) return;
    if (v.banditsGroup && BanditsFrame(v)) return;
    if (_story.DayFrame(v, [this](const GameObject* o) { return Tap(o); }, _activity)) return;
    if (_chapterTwo.DayFrame(v, [this](const GameObject* o) { return Tap(o); }, [this](const GameObject* o, engine::Vec2 at) {
            auto grip = _see.GripPoint(o);
            auto to = _see.ScreenOf(at);
            if (!grip || !to) return false;
            _hand.Drag(*grip, *to, 12);
            _hand.Pause(20);
            return true;
        }, _activity)) return;
    if (_chapterThree.DayFrame(v, [this](const GameObject* o) { return Tap(o); }, _activity)) return;
    if (_chapterFour.DayFrame(v, _activity)) return;
    if (CharacterFrame(v)) return;

    if (!v.started && !v.opening()) _activity = "waiting for the shop to open";
    if (!v.scales || !v.started) return;
    if (_miniGames.DayFrame(v, _activity)) return;

    // A bandit at the counter gets nothing: confirm with the sweet off the pans (it may have
    // landed on one by itself).
    if (v.banditAtCounter && !v.banditsGroup) {
        _activity = "sending a bandit away";
        // One confirm is enough for each bandit; the flag is cleared by the bookkeeping above once
        // he has left the counter.
        if (_banditSent) return;
        if (v.goods && _order.goods != v.goods) {
            _order = Order{};
            _order.goods = v.goods;
            _order.goodsLife = v.goods->lifeToken();
            _order.kind = Kind::Bandit;
        }
        if (Settling(*v.scales)) return;
        // A story prop on the counter goes onto his sweet first, as the story asks.
        if (v.slipProp && !_slipTried) {
            // Set before the grip is known to work, so there is one attempt per bandit and a prop
            // that cannot be gripped does not hold up the confirm.
            _slipTried = true;
            auto grip = _see.GripPoint(v.slipProp);
            const engine::Vec2 at = Observer::WorldOf(v.goods);
            auto to = _see.ScreenOf({at.x, at.y + 0.3f});
            if (grip && to) {
                _activity = "slipping a prop onto the bandit's sweet";
                _hand.Drag(*grip, *to, 12);
                _hand.Pause(20);
                ++_stats.slips;
                return;
            }
        }
        const bool onPan = v.goods && Observer::PanOf(*v.scales, v.goods) != Pan::None;
        if (onPan) {
            // Place drops a body for Pan::None at its recorded home. Without this entry it would
            // fall back to the sweet's present position, which is on the pan.
            _home[v.goods] = _see.OffPanPoint(*v.scales);
            if (Place(*v.scales, v.goods, Pan::None)) return;
        }
        if (Tap(v.confirm)) {
            _banditSent = true;
            // The sweet is still on a pan here only if Place gave up on it. The bandit then takes
            // it: 250 g at a price of 4 gives a loss of 1.
            _banditLoss = onPan ? Observer::Grams(v.goods) / 1000.0 * v.price : 0;
        }
        return;
    }
    if (v.goods && !v.banditAtCounter) {
        _activity = "weighing an order";
        Weigh(v, v.goods, v.confirm, Kind::Customer, {});
    }
}

bool Bot::TutorFrame(const Observer::DayView& v, const Observer::TutorView& t) {
    if (!v.scales) return false;
    // First exercise: the test sweet onto the left pan, then the single 500 g weight onto the right.
    if ((t.phrase == 8 || t.phrase == 9) && t.testSweet && !t.testSweetOnLeft) {
        _activity = "tutorial: the test sweet onto the left pan";
        // The test sweet and the 500 g weight each get an Order of their own, so tries used on one
        // do not count against the other.
        if (_order.goods != t.testSweet) {
            _order = Order{};
            _order.goods = t.testSweet;
            _order.goodsLife = t.testSweet->lifeToken();
            _order.kind = Kind::Tutor;
        }
        if (!Settling(*v.scales)) Place(*v.scales, t.testSweet, Pan::Left);
        return true;
    }
    if (t.phrase == 9 && t.gr500 && !t.gr500OnRight) {
        _activity = "tutorial: the 500 g weight onto the right pan";
        if (_order.goods != t.gr500) {
            _order = Order{};
            _order.goods = t.gr500;
            _order.goodsLife = t.gr500->lifeToken();
            _order.kind = Kind::Tutor;
        }
        if (!Settling(*v.scales)) Place(*v.scales, t.gr500, Pan::Right);
        return true;
    }
    // The tutors go on by themselves once the weight is in.
    if (t.phrase == 9 && t.gr500OnRight) return true;
    // Second exercise: the big test sweet against the real weights, then the check button.
    if (t.phrase >= 13 && t.testSweet && Observer::Shown(t.check)) {
        _activity = "tutorial: weighing the test sweet";
        Weigh(v, t.testSweet, t.check, Kind::Tutor, t.notWeights);
        return true;
    }
    _activity = "tutorial: listening";
    for (const GameObject* bubble : t.bubbles)
        if (Tap(bubble)) return true;
    return false;
}

bool Bot::BankerFrame(const Observer::BankerView& b) {
    if (b.no) {
        _activity = "answering the banker no";
        // Once the "no" button is there the frame is used up even if the tap fails, and the answer
        // is counted only when a tap went out.
        if (Tap(b.no)) ++_stats.bankerNo;
        return true;
    }
    _activity = "listening to the banker";
    return Tap(b.bubble);
}

bool Bot::BanditsFrame(const Observer::DayView& v) {
    if (v.scales && v.banditAtCounter && v.goods) {
        _activity = "handing the bandits their sweet";
        Weigh(v, v.goods, v.confirm, Kind::Handover, {});
        return true;
    }
    _activity = "listening to the bandits";
    for (const GameObject* bubble : v.banditBubbles)
        if (Tap(bubble)) return true;
    return false;
}

bool Bot::CharacterFrame(const Observer::DayView& v) {
    _activity = "listening to a story character";
    for (const GameObject* bubble : v.characterBubbles)
        if (Tap(bubble)) return true;
    return false;
}

// ---- weighing ----

void Bot::PlanOrder(const Observer::DayView& v, const std::vector<const GameObject*>& exclude) {
    _order.planned = true;
    _order.weights = _order.kind == Kind::Handover ? std::vector<GameObject*>{} : _see.CounterWeights(*v.day, exclude);
    // Only the first position seen is kept. An order can be planned again while weights lie on the
    // pans, and overwriting the entry then would lose their place on the tray.
    for (GameObject* w : _order.weights)
        if (!_home.count(w)) _home[w] = Observer::WorldOf(w);

    std::vector<int> grams;
    // The grams, the weights and the planned places share one index, which Weigh relies on when it
    // reads places[i] for weights[i].
    for (GameObject* w : _order.weights) grams.push_back(Observer::Grams(w));
    const int order = Observer::Grams(_order.goods);
    const int accuracy = v.accuracyGrams;

    _order.mistake = Mistake::None;
    if (_order.kind == Kind::Customer && _options.mistakes > 0 &&
        std::uniform_real_distribution<double>(0, 1)(_rng) < _options.mistakes) {
        static const Mistake kKinds[] = {Mistake::Short, Mistake::Over, Mistake::Timeout};
        // The three errors are equally likely, so a mistakes value of 0.3 gives each a chance of
        // 0.1 per plan. Planning the same order again draws anew.
        _order.mistake = kKinds[std::uniform_int_distribution<int>(0, 2)(_rng)];
    }
    WeightPlanner::Aim aim = WeightPlanner::Aim::Balance;
    if (_order.mistake == Mistake::Short) aim = WeightPlanner::Aim::Short;
    if (_order.mistake == Mistake::Over) aim = WeightPlanner::Aim::Over;
    WeightPlan plan = WeightPlanner::Plan(grams, order, accuracy, aim);
    if (!plan.found && aim == WeightPlanner::Aim::Over) {
        // Not every set of weights allows every error. Over falls back to Short, and Short to an
        // honest balance, with the recorded mistake changed along the way so that the statistics
        // match what is really weighed.
        _order.mistake = Mistake::Short;
        plan = WeightPlanner::Plan(grams, order, accuracy, WeightPlanner::Aim::Short);
    }
    if (!plan.found) {
        _order.mistake = Mistake::None;
        plan = WeightPlanner::Plan(grams, order, accuracy);
    }
    _order.places = plan.places;
    _order.exact = plan.exact && _order.mistake == Mistake::None;
    // With an order of 500 g, an accuracy of 10 g and a price of 4, a reading of 495 g is due
    // 1.98, a reading of 450 g is due -0.20 for the 50 g given away, and a reading of 560 g is due
    // nothing.
    const int diff = plan.shownGrams - order;
    if (std::abs(diff) <= accuracy) _order.due = plan.shownGrams / 1000.0 * v.price;
    else if (diff < 0) _order.due = diff / 1000.0 * v.price;
    else _order.due = 0;
}

bool Bot::Settling(const Scales& scales) {
    if (!_order.moving) return false;
    ++_order.movingFrames;
    const bool gone = _order.movingLife.expired() || !Observer::Shown(_order.moving);
    const bool landed = _order.movingTo == Pan::None ? _order.movingFrames >= kTrayFrames
                                                     : _order.movingFrames >= 4 && Observer::PanOf(scales, _order.moving) == _order.movingTo;
    // Running out of frames also ends the wait. The caller then finds the body still off its pan
    // and drags it again, as long as Place has tries left.
    if (gone || landed || _order.movingFrames >= kLandFrames) {
        _order.moving = nullptr;
        return false;
    }
    return true;
}

bool Bot::Place(const Scales& scales, GameObject* body, Pan pan) {
    int& tries = _order.tries[body];
    if (tries >= kMaxTries) return false;
    // Counted before the grip is looked up, so a body that can never be gripped also runs out of
    // tries, and the caller moves on after five calls.
    ++tries;
    auto grip = _see.GripPoint(body);
    if (!grip) return false;
    engine::Vec2 drop;
    if (pan != Pan::None) {
        if (!Observer::PotOf(scales, pan)) return false;
        drop = _see.DropPoint(scales, pan);
    } else {
        auto home = _home.find(body);
        drop = home != _home.end() ? home->second : Observer::WorldOf(body);
        // The drop point is raised a little so that the body falls onto its place from above.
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
    // Any new drag restarts the quiet period that must pass before the confirm press.
    _order.settled = 0;
    return true;
}

// Called every frame with the same goods, it starts at most one drag or press per call and works
// out what is left from where the bodies lie now. A body knocked off its pan is therefore put back
// without extra bookkeeping.
void Bot::Weigh(const Observer::DayView& v, GameObject* goods, const GameObject* confirm, Kind kind,
                const std::vector<const GameObject*>& exclude) {
    const Scales& scales = *v.scales;
    if (_order.goods != goods) {
        _order = Order{};
        _order.goods = goods;
        _order.goodsLife = goods->lifeToken();
        _order.kind = kind;
        _stats.orders += kind == Kind::Customer;
    }
    if (!_order.planned) PlanOrder(v, exclude);
    // Doing nothing is the whole error: the order stays open until its goods disappear, and
    // CloseOrder then books it from the doneId.
    if (_order.mistake == Mistake::Timeout) {
        _activity = "letting the customer wait";
        return;
    }
    if (Settling(scales)) return;

    // When Place gives up it returns false and the work goes on with the next body, so one stuck
    // body cannot block the order for good.
    if (Observer::PanOf(scales, goods) != Pan::Left && Place(scales, goods, Pan::Left)) return;
    for (std::size_t i = 0; i < _order.weights.size(); ++i) {
        GameObject* w = _order.weights[i];
        if (!Observer::Shown(w)) continue;
        // Weights may join the goods on the left: 300 g of goods with a 200 g weight beside them
        // balance a 500 g weight on the right.
        const Pan want = _order.places[i] == WeightPlan::Place::Other      ? Pan::Right
                         : _order.places[i] == WeightPlan::Place::GoodsPan ? Pan::Left
                                                                          : Pan::None;
        if (Observer::PanOf(scales, w) != want && Place(scales, w, want)) return;
    }
    if (++_order.settled < kSettleFrames) return;
    if (_order.confirmSent) {
        // A press that changed nothing (a failed check, a button not yet enabled): set up again.
        if (++_order.sinceConfirm > kRetryConfirm) {
            _order.confirmSent = false;
            // A new plan is made from the weights now available, and with the tries cleared even
            // bodies given up on before can be dragged again.
            _order.planned = false;
            _order.tries.clear();
            _order.settled = 0;
        }
        return;
    }
    if (Tap(confirm)) {
        _order.confirmSent = true;
        _order.sinceConfirm = 0;
        // Each press counts, so a check that fails and is pressed again after the retry wait adds
        // another.
        _stats.tutorChecks += kind == Kind::Tutor;
        // The bandits of day 3 take the sweet: its value leaves the day's revenue.
        if (kind == Kind::Handover) _banditLoss = Observer::Grams(goods) / 1000.0 * v.price;
    }
}

}  // namespace app::autoplay
