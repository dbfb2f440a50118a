// The autoplay bot playing the shipped game in-process on a temporary save: what the store, the
// analytics file and the report hold afterwards; the weight planner's choices; the shell's
// autoplay command line as the soak and crash scripts call it.
#include <gtest/gtest.h>

#include "app/autoplay/AdBot.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/AutoplaySession.h"
#include "app/autoplay/BalanceReport.h"
#include "app/autoplay/Hand.h"
#include "app/autoplay/Observer.h"
#include "app/autoplay/WeightPlanner.h"
#include "engine/core/Registry.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Png.h"
#include "engine/core/Screen.h"
#include "game/day/DayData.h"
#include "game/progress/SaveStore.h"
#include "tests/support/Process.h"
#include "tests/support/HitCounter.h"
#include "tests/support/SceneFixture.h"

namespace {

using app::autoplay::AutoplayOptions;
using app::autoplay::AutoplaySession;
using app::autoplay::DayRow;
using app::autoplay::WeightPlan;
using app::autoplay::WeightPlanner;
using Place = WeightPlan::Place;

const std::filesystem::path kContent = std::filesystem::path(CW_SOURCE_DIR) / "content";
const std::vector<int> kShopSet = {1000, 500, 250, 200, 100, 50};

// ---- the planner ----

int Sum(const std::vector<int>& w, const WeightPlan& p, Place where) {
    int s = 0;
    for (std::size_t i = 0; i < w.size(); ++i) s += p.places[i] == where ? w[i] : 0;
    return s;
}

TEST(AutoplayPlannerTest, ChoosesTheReadingTheRulesPrefer) {
    struct Case {
        const char* what;
        std::vector<int> weights;
        int order, accuracy;
        WeightPlanner::Aim aim;
        bool found;
        int shown;
        bool exact;
        int beside;  // grams on the goods pan
    };
    using A = WeightPlanner::Aim;
    const Case cases[] = {
        {"exact opposite the goods", kShopSet, 350, 100, A::Balance, true, 350, true, 0},
        {"exact over the whole set", kShopSet, 2100, 100, A::Balance, true, 2100, true, 0},
        {"exact only with a weight beside the goods", {200, 50}, 150, 100, A::Balance, true, 150, true, 50},
        {"not exact: the closest reading not below the order", {100, 50}, 130, 100, A::Balance, true, 150, false, 0},
        {"not exact and nothing within the accuracy: the closest reading", {100, 50}, 120, 10, A::Balance, true, 100, false, 0},
        {"a reading on the accuracy's edge is not taken for inside it", {200}, 300, 100, A::Balance, true, 200, false, 0},
        {"short weight: the smallest reading beyond the accuracy", kShopSet, 250, 100, A::Short, true, 400, false, 0},
        {"over-weight: the largest reading below the accuracy", kShopSet, 250, 100, A::Over, true, 100, false, 0},
        {"over-weight of a small order needs a weight beside the goods", {100}, 50, 100, A::Over, true, -100, false, 100},
        {"no short weight without weights", {}, 500, 100, A::Short, false, 0, false, 0},
        {"no weights at all: nothing on the scales", {}, 500, 100, A::Balance, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeightPlan p = WeightPlanner::Plan(c.weights, c.order, c.accuracy, c.aim);
        ASSERT_EQ(p.found, c.found);
        ASSERT_EQ(p.places.size(), c.weights.size());
        if (!c.found) continue;
        EXPECT_EQ(p.shownGrams, c.shown);
        EXPECT_EQ(p.exact, c.exact);
        EXPECT_EQ(Sum(c.weights, p, Place::GoodsPan), c.beside);
        EXPECT_EQ(Sum(c.weights, p, Place::Other) - Sum(c.weights, p, Place::GoodsPan), p.shownGrams);
    }
}

TEST(AutoplayPlannerTest, EveryOrderOfTheShopIsBalancedExactlyWithFewWeights) {
    // The order masses of the first days and of later days (50 g steps from 200 g to 1.5 kg).
    std::vector<int> orders = {100, 250, 500, 1000, 150, 350, 400, 600, 900, 1100, 750, 1250};
    for (int g = 200; g <= 1500; g += 50) orders.push_back(g);
    for (int order : orders) {
        WeightPlan p = WeightPlanner::Plan(kShopSet, order, 100);
        EXPECT_TRUE(p.exact) << order;
        EXPECT_EQ(Sum(kShopSet, p, Place::GoodsPan), 0) << order;
    }
    // 1.25 kg, the tutorial's big sweet: 1000 g and 250 g.
    WeightPlan big = WeightPlanner::Plan(kShopSet, 1250, 100);
    EXPECT_EQ(big.places, (std::vector<Place>{Place::Other, Place::Tray, Place::Other, Place::Tray, Place::Tray, Place::Tray}));
}

// ---- seeing and touching ----

class AutoplayObserverTest : public cwtest::SceneFixture {};

const char* const kButtons = R"({"objects":[
  {"name":"Main Camera","transform":{"position":[0,0,-10]},"components":[{"type":"Camera","orthographicSize":5}]},
  {"name":"Counter","components":[{"type":"HitCounter"}]},
  {"name":"Floor","transform":{"position":[0,-3]},"components":[{"type":"BoxCollider2D","size":[30,1]}]},
  {"name":"Sweet","tag":"Weight","transform":{"position":[-4,-2]},"components":[
     {"type":"Rigidbody2D","mass":0.5},{"type":"BoxCollider2D","size":[1,1]},{"type":"Drag"}]},
  {"name":"Covered","tag":"Weight","components":[
     {"type":"Rigidbody2D","mass":0.1,"gravityScale":0},{"type":"BoxCollider2D","size":[0.5,0.5]},{"type":"Drag"}]},
  {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
    {"name":"Free","rect":{"anchor":[0,1],"pivot":[0,1],"anchoredPosition":[20,-20],"size":[200,100]},
     "components":[{"type":"Image"},{"type":"Button","onClick":[{"target":"Counter#HitCounter","method":"Hit"}]}]},
    {"name":"Locked","rect":{"anchor":[1,1],"pivot":[1,1],"anchoredPosition":[-20,-20],"size":[200,100]},
     "components":[{"type":"Image"},{"type":"Button","interactable":false}]},
    {"name":"Hidden","active":false,"rect":{"anchor":[0.5,1],"pivot":[0.5,1],"size":[200,100]},
     "components":[{"type":"Image"},{"type":"Button"}]},
    {"name":"Under","rect":{"anchor":[0.5,0.5],"size":[300,100]},
     "components":[{"type":"Image"},{"type":"Button","onClick":[{"target":"Counter#HitCounter","method":"Hit"}]}],
     "children":[{"name":"Label","rect":{"stretch":true},"components":[{"type":"Text","text":"under"}]}]},
    {"name":"Over","rect":{"anchor":[0.5,0.5],"size":[120,120]},"components":[{"type":"Image"},{"type":"Button"}]}]}]})";

TEST_F(AutoplayObserverTest, TapsReachOnlyWhatAPlayerCouldTap) {
    LoadScene(kButtons);
    StepFrames(2);
    app::autoplay::Observer see(*engine);
    struct Case {
        const char* path;
        bool tappable;
        const char* cover;  // the button on top, for a covered one
    };
    const Case cases[] = {
        {"Canvas/Free", true, nullptr},
        {"Canvas/Locked", false, nullptr},
        {"Canvas/Hidden", false, nullptr},
        {"Canvas/Under", false, "Canvas/Over"},
        {"Canvas/Over", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject* o = engine->scene().FindByPath(c.path);
        ASSERT_TRUE(o);
        EXPECT_EQ(see.TapPoint(o).has_value(), c.tappable);
        const engine::GameObject* cover = see.CoverOf(o);
        EXPECT_EQ(cover ? cover->path() : std::string(), c.cover ? std::string(c.cover) : std::string());
    }
    // A tap of the hand goes through the input path and clicks the button once.
    app::autoplay::Hand hand;
    hand.Click(*see.TapPoint(Find("Canvas/Free")));
    while (hand.Frame()) StepFrames(1);
    StepFrames(1);
    EXPECT_EQ(Get<HitCounter>("Counter")->hits, 1);
    EXPECT_EQ(hand.eventsSent(), 3);
}

TEST_F(AutoplayObserverTest, ADragCarriesTheBodyWhereTheHandLetsGo) {
    LoadScene(kButtons);
    StepFrames(30);  // the sweet comes to rest on the floor
    app::autoplay::Observer see(*engine);
    engine::GameObject* sweet = Find("Sweet");
    EXPECT_EQ(app::autoplay::Observer::Grams(sweet), 500);
    auto grip = see.GripPoint(sweet);
    ASSERT_TRUE(grip);
    // A body under an interface button cannot be gripped: the button would take the press.
    EXPECT_FALSE(see.GripPoint(Find("Covered")));
    auto to = see.ScreenOf({3, -1});
    ASSERT_TRUE(to);
    app::autoplay::Hand hand;
    hand.Drag(*grip, *to);
    while (hand.Frame()) StepFrames(1);
    StepFrames(60);
    EXPECT_NEAR(app::autoplay::Observer::WorldOf(sweet).x, 3, 0.1);
    EXPECT_LT(app::autoplay::Observer::WorldOf(sweet).y, -1.5);  // let go, it fell to the floor
}

// ---- whole runs ----

std::map<std::string, std::string> StoreDump(const std::filesystem::path& data) {
    auto store = engine::KeyValueStore::Open((data / "save.db").string());
    std::map<std::string, std::string> out;
    for (const std::string& k : store->Keys()) {
        switch (store->TypeOf(k)) {
            case engine::KeyValueStore::Type::Int: out[k] = "i" + std::to_string(store->GetInt(k)); break;
            case engine::KeyValueStore::Type::Float: out[k] = "f" + std::to_string(store->GetFloat(k)); break;
            default: out[k] = "s" + store->GetString(k); break;
        }
    }
    return out;
}

std::vector<nlohmann::json> Events(const std::filesystem::path& data, const std::string& name) {
    std::vector<nlohmann::json> out;
    std::ifstream in(data / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("event", "") == name) out.push_back(j);
    }
    return out;
}

void StartOnDay(const std::filesystem::path& data, int day) {
    std::filesystem::create_directories(data);
    auto store = engine::KeyValueStore::Open((data / "save.db").string());
    store->SetInt("Days", day);
    // Today's gift was already taken, so the day's money is the day's alone.
    store->SetString("LastGiftTime", engine::FormatGeneral(engine::DesktopDevice().Now()));
}

TEST(AutoplayRunTest, FiveDaysFromAFreshStoreLeaveWhatTheRulesImply) {
    cwtest::TempDir dir;
    const auto data = dir.path() / "data", report = dir.path() / "report";
    AutoplayOptions o;
    o.days = 5;
    o.seed = 11;
    o.reportDir = report;
    auto run = AutoplaySession::RunHeadless(kContent, data, o);
    ASSERT_EQ(run.code, 0) << run.problem;
    ASSERT_EQ(run.days.size(), 5u);

    auto store = StoreDump(data);
    EXPECT_EQ(store["Days"], "i6");
    // The story of the first days: the lesson's check passed at the first press, the banker
    // answered no on days 2 and 4, the bandits' hand-over on day 3, bandits sent away later.
    EXPECT_EQ(run.stats.tutorChecks, 1);
    EXPECT_EQ(run.stats.bankerNo, 2);
    EXPECT_EQ(run.stats.handovers, 1);
    EXPECT_GT(run.stats.bandits, 0);
    // Day by day the money grows by the settled total: revenue and tips less the rent, plus the
    // tutorial's reward of 50 on the first day, less what the bot spent in the shop since the day before.
    const float tutorReward = 50.0f;
    float money = 0, revenue = 0, previousTotal = 0;
    int clients = 0;
    for (std::size_t i = 0; i < run.days.size(); ++i) {
        const DayRow& r = run.days[i];
        SCOPED_TRACE("day " + std::to_string(r.day));
        EXPECT_EQ(r.day, static_cast<int>(i) + 1);
        EXPECT_LT(r.rent, 0);
        EXPECT_GT(r.clients, 0);
        EXPECT_EQ(r.mistakes, 0);
        // The bot pays the previous day's total once more when it watched the doubling video.
        const float doubled = i > 0 && app::autoplay::AdBot::DoublesDay(o.seed, r.day) ? previousTotal : 0;
        const float expected = money + doubled + r.revenue + r.tips + r.rent + (i == 0 ? tutorReward : 0) - static_cast<float>(r.shopSpent);
        previousTotal = r.revenue + r.tips + r.rent;
        // The revenue is rounded at each sale, the money is not: a few hundredths per customer.
        EXPECT_NEAR(r.money, expected, 0.05 * r.clients + 0.01);
        money = r.money;
        revenue += r.revenue;
        clients += r.clients;
    }
    EXPECT_EQ(store["Money"], "f" + std::to_string(run.days.back().money));
    EXPECT_EQ(store["Revenue"], "f" + std::to_string(run.days.back().revenue));
    EXPECT_EQ(store["TotalClients"], "i" + std::to_string(clients));
    EXPECT_EQ(store["TotalMistakes"], "i0");
    // Every order balanced exactly and was paid at the price of its goods; the bandits of day 3
    // took theirs.
    EXPECT_EQ(run.stats.exact, run.stats.confirms);
    EXPECT_EQ(run.stats.shortWeights + run.stats.overWeights + run.stats.timeouts, 0);
    EXPECT_NEAR(revenue, run.stats.expectedRevenue, 0.05 * clients + 0.01);

    EXPECT_EQ(Events(data, "level_finish").size(), 5u);
    EXPECT_EQ(static_cast<int>(Events(data, "weighing").size()), run.stats.weighings());

    std::ifstream csv(report / "days.csv");
    std::string header, line;
    std::getline(csv, header);
    EXPECT_EQ(header, "day,revenue,tips,rent,clients,mistakes,streak,money,max_frame_ms,rss_kb,max_load_ms,shop_spent,scenes,chapter");
    int rows = 0;
    while (std::getline(csv, line)) EXPECT_EQ(line, app::autoplay::BalanceReport::CsvLine(run.days[rows++]));
    EXPECT_EQ(rows, 5);
    std::string why;
    auto png = engine::LoadPng((report / "balance.png").string(), why);
    ASSERT_TRUE(png) << why;
    EXPECT_EQ(png->width, 1280);
    EXPECT_EQ(png->height, 720);
}

// After each day the bot shops through the end-of-day screen: new sweets first (the truffles of
// the police officer's suspect among them), then a cosmetic, and the report counts the spending.
TEST(AutoplayRunTest, TwentyDaysOfShoppingPutTheTrufflesOnSale) {
    cwtest::TempDir dir;
    const auto data = dir.path() / "data";
    AutoplayOptions o;
    o.days = 20;
    o.seed = 1;
    auto run = AutoplaySession::RunHeadless(kContent, data, o);
    ASSERT_EQ(run.code, 0) << run.problem;
    ASSERT_EQ(run.days.size(), 20u);
    auto store = StoreDump(data);
    EXPECT_EQ(store["Candy10"], "i1");
    // the report names the shop among the scenes entered after each day but the last (after the
    // last one the run ends at the end-of-day screen, or in a scene the story opens there)
    for (std::size_t i = 0; i + 1 < run.days.size(); ++i) EXPECT_NE(run.days[i].scenes.find("UpgradesScreen"), std::string::npos) << i;
    EXPECT_EQ(run.days.back().scenes.find("UpgradesScreen"), std::string::npos) << "shopped after the last day";
    int sweets = 0, cosmetics = 0;
    for (const auto& e : Events(data, "skin_unlock")) {
        EXPECT_EQ(e["params"]["unlock_type"], "shop_buy");
        const std::string name = e["params"]["skin_name"];
        (name.rfind("Candy", 0) == 0 ? sweets : cosmetics) += 1;
        EXPECT_EQ(store[name], "i1") << name;
    }
    EXPECT_GE(sweets, 3);
    EXPECT_GE(cosmetics, 1);
    double spent = 0;
    for (const DayRow& r : run.days) {
        spent += r.shopSpent;
        // The reserve for the rent is never spent.
        EXPECT_GE(r.money, 0) << r.day;
    }
    EXPECT_GT(spent, 0);
}

TEST(AutoplayRunTest, TheSameSeedPlaysTheSameGame) {
    // Days 1 to 3 from a fresh store (the lesson, the banker, the bandits), with mistakes.
    cwtest::TempDir a, b, c;
    AutoplayOptions o;
    o.days = 3;
    o.seed = 5;
    o.mistakes = 0.3;
    auto first = AutoplaySession::RunHeadless(kContent, a.path(), o);
    auto second = AutoplaySession::RunHeadless(kContent, b.path(), o);
    ASSERT_EQ(first.code, 0) << first.problem;
    ASSERT_EQ(second.code, 0) << second.problem;
    EXPECT_EQ(StoreDump(a.path()), StoreDump(b.path()));
    auto played = [](const std::string& summary) { return summary.substr(0, summary.rfind(" in ")); };  // less the wall time
    EXPECT_EQ(played(first.summary), played(second.summary));
    EXPECT_GT(first.stats.shortWeights + first.stats.overWeights + first.stats.timeouts, 0);

    // Another seed plays another game.
    o.seed = 6;
    auto third = AutoplaySession::RunHeadless(kContent, c.path(), o);
    ASSERT_EQ(third.code, 0) << third.problem;
    EXPECT_NE(StoreDump(a.path()), StoreDump(c.path()));
}

TEST(AutoplayRunTest, MistakesAreBookedAndShortWeightsEarnNothing) {
    cwtest::TempDir dir;
    StartOnDay(dir.path(), 5);
    AutoplayOptions o;
    o.days = 1;
    o.seed = 3;
    o.mistakes = 1;
    auto run = AutoplaySession::RunHeadless(kContent, dir.path(), o);
    ASSERT_EQ(run.code, 0) << run.problem;
    ASSERT_EQ(run.days.size(), 1u);
    const DayRow& day = run.days[0];
    const auto& s = run.stats;
    EXPECT_GT(s.shortWeights, 0);
    EXPECT_GT(s.overWeights, 0);
    EXPECT_GT(s.timeouts, 0);
    EXPECT_EQ(s.exact, 0);
    // Short and over-weights are mistakes; a customer who waited too long is not.
    EXPECT_EQ(day.mistakes, s.shortWeights + s.overWeights);
    EXPECT_EQ(StoreDump(dir.path())["TotalMistakes"], "i" + std::to_string(day.mistakes));
    // Short weights and lost patience bring nothing; over-weights cost the extra goods.
    EXPECT_LT(day.revenue, 0);
    EXPECT_NEAR(day.revenue, s.expectedRevenue, 0.05 * day.clients + 0.01);
    EXPECT_EQ(day.tips, 0);
    EXPECT_EQ(day.streak, 0);
    EXPECT_NEAR(day.money, day.revenue + day.rent, 0.05 * day.clients + 0.01);
    // Every weighing is lost, except a bandit who leaves without the sweet.
    auto weighings = Events(dir.path(), "weighing");
    EXPECT_EQ(static_cast<int>(weighings.size()), s.weighings());
    int wins = 0;
    for (auto& w : weighings) wins += w["params"].value("result", "") == "win";
    EXPECT_EQ(wins, s.bandits);
}

TEST(AutoplayRunTest, TheStoryPropsBeatTheBanditsTheirWay) {
    // From day 5: the spy candy goes onto the first bandit's sweet, the journalist comes the
    // next day, the spice seller brings the hot sauce, and the hot sauce beats Pepper.
    cwtest::TempDir dir;
    StartOnDay(dir.path(), 5);
    AutoplayOptions o;
    o.days = 8;
    o.seed = 2;
    auto run = AutoplaySession::RunHeadless(kContent, dir.path(), o);
    ASSERT_EQ(run.code, 0) << run.problem;
    auto store = StoreDump(dir.path());
    EXPECT_EQ(store["SpyCandie"], "i0");
    EXPECT_EQ(store["Journalistdtc"], "i6");
    // The bot writes the customers' news down: five pieces bring her article, which closes her quest.
    EXPECT_GE(std::stoi(store["RecordedNews"].substr(1)), 5);
    EXPECT_EQ(store["Journalist"], "i2");
    EXPECT_EQ(store["HotSauce"], "i0");
    EXPECT_EQ(store["Peper"], "i1");
    EXPECT_GE(run.stats.slips, 2);
    EXPECT_GE(run.stats.beaten, 1);
    // A beaten bandit leaves without a weighing.
    EXPECT_EQ(static_cast<int>(Events(dir.path(), "weighing").size()), run.stats.weighings());
    // The journalist's news quest and, four days after her, the lieutenant's suspect quest.
    std::vector<std::string> quests;
    for (auto& e : Events(dir.path(), "quest_start")) quests.push_back(e["params"].value("quest_id", ""));
    EXPECT_EQ(quests, (std::vector<std::string>{"Journalist", "Police"}));
}

// ---- the command line the soak and crash scripts use ----

TEST(AutoplayReportTest, DamagedMoneyNeverReachesTheReportAsNaN) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<DayRow> rows(4);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].day = static_cast<int>(i) + 1;
        rows[i].revenue = 10.0f * (i + 1);
        rows[i].money = 5.0f * (i + 1);
    }
    rows[1].money = std::nanf("");
    rows[2].money = inf;
    rows[3].tips = -inf;

    const std::string line = app::autoplay::BalanceReport::CsvLine(rows[1]);
    EXPECT_EQ(line, "2,20.0,0.0,0.0,0,0,0,,0.00,0,0.00,0.0,,1");
    EXPECT_EQ(app::autoplay::BalanceReport::CsvLine(rows[2]), "3,30.0,0.0,0.0,0,0,0,,0.00,0,0.00,0.0,,1");
    EXPECT_EQ(app::autoplay::BalanceReport::CsvLine(rows[3]), "4,40.0,,0.0,0,0,0,20.0,0.00,0,0.00,0.0,,1");

    const nlohmann::json plot = nlohmann::json::parse(app::autoplay::BalanceReport::PlotScene(rows));
    int moneyMarkers = 0, tipsMarkers = 0;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        if (o.contains("rect") && o["rect"].contains("anchoredPosition"))
            for (const auto& v : o["rect"]["anchoredPosition"]) {
                ASSERT_TRUE(v.is_number()) << o.dump();
                EXPECT_TRUE(std::isfinite(v.get<double>())) << o.dump();
            }
        const bool marker = o.contains("rect") && o["rect"].contains("size") && o["rect"]["size"][0] == 14;
        if (marker && o.value("name", "") == "money") ++moneyMarkers;
        if (marker && o.value("name", "") == "tips") ++tipsMarkers;
        for (const auto& c : o.value("children", nlohmann::json::array())) walk(c);
    };
    for (const auto& o : plot["objects"]) walk(o);
    EXPECT_EQ(moneyMarkers, 2);  // days 1 and 4
    EXPECT_EQ(tipsMarkers, 3);

    cwtest::TempDir dir;
    std::string error;
    EXPECT_TRUE(app::autoplay::BalanceReport::WritePlot(rows, dir.path() / "balance.png", &error, 320, 180)) << error;
}

// days.csv holds every day the store has settled at the end of each frame, so a kill can cost the
// report no more than a settlement inside the frame it struck; the scenes that follow a day (the
// shop, chapter 1's closing slides) still reach its row.
TEST(AutoplayReportTest, EverySettledDayIsOnFileByTheEndOfItsFrame) {
    cwtest::TempDir dir;
    const auto report = dir.path() / "report";
    engine::Screen::SetSize(1280, 720);
    engine::EngineOptions eo;
    eo.contentDir = kContent;
    eo.dataDir = dir.path() / "data";
    eo.seed = 3;
    eo.headless = true;
    engine::Engine e(eo);
    ASSERT_TRUE(e.LoadNow(e.build().scenes[0]));
    AutoplayOptions o;
    o.days = 12;
    o.seed = 3;
    o.reportDir = report;
    AutoplaySession session(e, o);
    std::string why;
    ASSERT_TRUE(session.Begin(&why)) << why;
    const auto fileRows = [&] {
        std::ifstream in(report / "days.csv");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (!lines.empty()) lines.erase(lines.begin());  // the header
        return lines;
    };
    int lastSettled = 0, checks = 0;
    for (long frame = 0; !session.done() && frame < 200000; ++frame) {
        session.Frame(1.0 / 60.0);
        if (!SaveStore::HasKey("Days")) continue;
        const int days = SaveStore::GetInt("Days");
        const int settled = DayData::AfterDay() ? days : days - 1;
        if (settled == lastSettled && frame % 120 != 0) continue;
        lastSettled = settled;
        ++checks;
        const auto rows = fileRows();
        ASSERT_EQ(static_cast<int>(rows.size()), std::max(settled, 0)) << "frame " << frame << ", scene " << e.scene().name();
    }
    ASSERT_TRUE(session.done());
    ASSERT_FALSE(session.stuck()) << session.problem();
    EXPECT_GT(checks, 12);
    const auto rows = fileRows();
    ASSERT_EQ(rows.size(), session.days().size());
    bool slides = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], app::autoplay::BalanceReport::CsvLine(session.days()[i]));
        slides = slides || session.days()[i].scenes.find("FirstChapterToSecond") != std::string::npos;
    }
    EXPECT_TRUE(slides) << "chapter 1 ends within these days";
    EXPECT_FALSE(std::filesystem::exists(report / "days.csv.part"));
}

TEST(AutoplayShellTest, HeadlessAutoplayWithAReport) {
    ASSERT_TRUE(std::filesystem::exists(cwtest::CounterweightBinary()));
    cwtest::TempDir dir;
    const auto data = dir.path() / "data", report = dir.path() / "report";
    StartOnDay(data, 5);
    const cwtest::ProcessResult run = cwtest::RunCounterweight("--headless --autoplay 1 --data-dir '" + data.string() +
                                                               "' --seed 9 --mistakes 0.5 --report '" + report.string() + "'");
    ASSERT_NE(run.code, -1) << run.output;
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay: 1 days played, money "), std::string::npos) << run.output;
    std::ifstream csv(report / "days.csv");
    std::string header, row, more;
    std::getline(csv, header);
    std::getline(csv, row);
    EXPECT_EQ(header, app::autoplay::BalanceReport::kHeader);
    EXPECT_EQ(row.rfind("5,", 0), 0u) << row;
    EXPECT_FALSE(std::getline(csv, more));
    EXPECT_TRUE(std::filesystem::exists(report / "balance.png"));
    EXPECT_EQ(StoreDump(data)["Days"], "i6");
}

}  // namespace
