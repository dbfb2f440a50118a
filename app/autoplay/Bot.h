#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay/ChapterFourBot.h"
#include "app/autoplay/ChapterTwoBot.h"
#include "app/autoplay/ChapterThreeBot.h"
#include "app/autoplay/CookieBot.h"
#include "app/autoplay/AdBot.h"
#include "app/autoplay/KitchenBot.h"
#include "app/autoplay/LanguageBot.h"
#include "app/autoplay/Hand.h"
#include "app/autoplay/MenuBot.h"
#include "app/autoplay/MiniGameBot.h"
#include "app/autoplay/Observer.h"
#include "app/autoplay/SceneList.h"
#include "app/autoplay/ShopBot.h"
#include "app/autoplay/StoryBot.h"
#include "app/autoplay/WeightPlanner.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
class DayLogic;
class Scales;
class NPCGiveQuest;
class SlideShow;

namespace app::autoplay {

struct BotOptions {
    std::uint32_t seed = 1;
    double mistakes = 0;  // 0..1: the chance per order of a deliberate error
    int cookieDay = 0;    // after this day the bot paints and buys a cookie (0: never)
    bool plainDays = false;  // only the shop days: no shopping, no videos (money moves by the settlements alone)
    int switchLanguageDay = 0;  // on this day the bot switches the language once (0: never)
};

// What the bot did, counted as the game took it.
struct BotStats {
    int orders = 0;        // customers' orders taken at the counter
    int confirms = 0;      // confirm presses the scales booked (customers and the day-3 hand-over)
    int exact = 0;         // of those, planned to balance exactly
    int shortWeights = 0;  // deliberate: counter-weights above the order by more than the accuracy
    int overWeights = 0;   // deliberate: counter-weights below the order by more than the accuracy
    int timeouts = 0;      // customers who ran out of patience (deliberate, or the bot was too slow)
    int bandits = 0;       // bandits sent away without the sweet
    int handovers = 0;     // the day-3 bandits' scripted hand-over
    int tutorChecks = 0;   // presses of the tutorial's check button
    int taps = 0;          // every tap on a button or bubble
    int drags = 0;
    int bankerNo = 0;
    int slips = 0;         // story props dropped on a bandit's sweet (spy candy, hot sauce)
    int beaten = 0;        // bandits beaten by a story prop (they leave with no weighing)
    // The revenue the rules give for the weighings booked: the reading times the price when
    // within the accuracy, nothing for a short weight, minus the extra goods for an over-weight,
    // minus the sweet a bandit takes from a pan.
    double expectedRevenue = 0;

    // Weighings the game reports: each booked confirmation, lost patience, bandit and check.
    int weighings() const { return confirms + timeouts + bandits + handovers + tutorChecks; }
};

// Plays the game through pointer events only. Each frame, before the engine's tick, it looks at
// the scene through the Observer and either goes on with the gesture under way or picks the next
// one: a state machine per scene (menu, slide show, day, end-of-day screen, anything else).
class Bot {
public:
    Bot(engine::Engine& engine, BotOptions options);

    // Called once before every Engine::Tick.
    void Frame();

    // False while the end-of-day screen should stay (the run is over).
    void SetLeaveEndOfDay(bool leave) { _leaveEndOfDay = leave; }

    const BotStats& stats() const { return _stats; }
    const AdStats& adStats() const { return _ads.stats(); }
    const Observer& observer() const { return _see; }
    const ShopBot& shop() const { return _shop; }
    const CookieStats& cookieStats() const { return _cookie.stats(); }
    const KitchenStats& kitchenStats() const { return _kitchen.stats(); }
    const StoryBotStats& storyStats() const { return _story.stats(); }
    const ChapterTwoStats& chapterTwoStats() const { return _chapterTwo.stats(); }
    const ChapterThreeStats& chapterThreeStats() const { return _chapterThree.stats(); }
    const MiniGameStats& miniGameStats() const { return _miniGames.stats(); }
    const ChapterFourStats& chapterFourStats() const { return _chapterFour.stats(); }
    const LanguageSwitchStats& languageStats() const { return _language.stats(); }
    // What it is doing, for a stuck report.
    const std::string& activity() const { return _activity; }

private:
    enum class Mistake { None, Short, Over, Timeout };
    enum class Kind { Customer, Tutor, Handover, Bandit };
    struct Order {
        const engine::GameObject* goods = nullptr;
        std::weak_ptr<void> goodsLife;
        Kind kind = Kind::Customer;
        bool planned = false;
        Mistake mistake = Mistake::None;
        std::vector<engine::GameObject*> weights;
        std::vector<WeightPlan::Place> places;
        bool exact = false;
        double due = 0;  // what the booking should add to the day's revenue
        std::map<const engine::GameObject*, int> tries;
        const engine::GameObject* moving = nullptr;  // the body dragged last, until it lands
        std::weak_ptr<void> movingLife;
        Observer::Pan movingTo = Observer::Pan::None;
        int movingFrames = 0;
        int settled = 0;
        bool confirmSent = false;
        int sinceConfirm = 0;
    };

    void MenuFrame();
    void SlidesFrame();
    void DayFrame();
    void EndOfDayFrame();
    void AnyFrame();

    bool TutorFrame(const Observer::DayView& v, const Observer::TutorView& t);
    bool BankerFrame(const Observer::BankerView& b);
    bool BanditsFrame(const Observer::DayView& v);
    bool CharacterFrame(const Observer::DayView& v);

    // One step of weighing `goods` on `scales`: goods to the left pan, weights where the plan
    // puts them, then a press on `confirm`.
    void Weigh(const Observer::DayView& v, engine::GameObject* goods, const engine::GameObject* confirm, Kind kind,
               const std::vector<const engine::GameObject*>& exclude);
    void PlanOrder(const Observer::DayView& v, const std::vector<const engine::GameObject*>& exclude);
    // The order ended (its goods are gone): counts what the game booked.
    void CloseOrder(int doneId);
    // True while the body dragged last is still on its way.
    bool Settling(const Scales& scales);
    // Starts a drag of one body towards its place; false when it cannot be gripped or has been
    // tried too often.
    bool Place(const Scales& scales, engine::GameObject* body, Observer::Pan pan);

    bool Tap(const engine::GameObject* element, int cooldownFrames = 12);
    void Wait(int frames) { _cooldown = std::max(_cooldown, frames); }
    void SceneChanged();

    engine::Engine& _engine;
    BotOptions _options;
    Observer _see;
    Hand _hand;
    ShopBot _shop;
    MenuBot _menu;
    std::mt19937 _rng;
    BotStats _stats;
    std::string _scene;
    std::string _activity;
    int _cooldown = 0;
    int _coveredFrames = 0;
    long long _shownFrames = 0;  // frames the rating prompt has been up
    bool _leaveEndOfDay = true;
    Order _order;
    bool _banditSent = false;    // a confirm was pressed for the bandit at the counter
    bool _banditBefore = false;  // a bandit stood at the counter at the last frame
    bool _slipTried = false;     // a prop was dropped on the bandit's sweet
    double _banditLoss = 0;      // the value of the sweet on a pan when the bandit's confirm was pressed
    std::weak_ptr<void> _sceneLife;
    // Looked up once per scene: the day controller and the story characters.
    DayLogic* _day = nullptr;
    std::vector<::NPCGiveQuest*> _characters;
    std::vector<std::pair<::SpyCandie*, std::weak_ptr<void>>> _props;
    std::map<const engine::GameObject*, engine::Vec2> _home;  // where each weight first rested
    CookieBot _cookie;
    KitchenBot _kitchen;
    StoryBot _story{_see, _options.seed, _options.mistakes};
    AdBot _ads{_engine, _see, _hand, _options.seed};  // rewarded videos: the doubled day, the producer
    ChapterTwoBot _chapterTwo{_see};
    ChapterThreeBot _chapterThree{_see};
    MiniGameBot _miniGames{_see, _hand};
    ChapterFourBot _chapterFour{_see, _hand};
    LanguageBot _language{_options.switchLanguageDay};
    SceneList<SlideShow> _slideShows;  // the scene's slide shows, listed when it starts
};

}  // namespace app::autoplay
