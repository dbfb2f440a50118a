// Every analytics report the game sends, raised through the scenes and the pointer (a player's
// taps, or the autoplay bot's) and checked against one table of event names, parameter names,
// types and fixed values.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/autoplay/AutoplaySession.h"
#include "engine/core/Screen.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "game/day/DayData.h"
#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

namespace {

enum class Type { Int, Float, Bool, Text };

struct ParamSpec {
    std::string key;
    Type type;
    std::optional<engine::AnalyticsValue> fixed;  // the value every report carries
};

// One kind of report: an event name (a prefix when `numbered`: "Day" + the day number), told
// apart from the other kinds of the same name by one parameter's value.
struct Report {
    std::string sink;  // "game": the analytics service; "engine": the engine's own
    std::string event;
    bool numbered = false;
    std::string variantKey, variantValue;
    std::vector<ParamSpec> params;
    // Why a player never sees this one (empty: the test must see it).
    std::string unreachable;
};

engine::AnalyticsValue S(const char* s) { return std::string(s); }

std::vector<ParamSpec> LevelParams(const char* dayKey, bool finish) {
    std::vector<ParamSpec> p = {{dayKey, Type::Int, {}},
                                {"level_name", Type::Text, {}},
                                {"level_count", Type::Int, {}},
                                {"level_diff", Type::Text, S("normal")},
                                {"level_loop", Type::Int, 1},
                                {"level_random", Type::Int, 0}};
    if (finish) {
        p.push_back({"result", Type::Text, S("win")});
        p.push_back({"time", Type::Int, 120});
        p.push_back({"progress", Type::Int, 100});
    }
    return p;
}

std::vector<ParamSpec> AdParams(const char* result) {
    return {{"ad_type", Type::Text, S("rewarded")}, {"placement", Type::Text, {}}, {"result", Type::Text, S(result)}, {"connection", Type::Bool, {}}};
}

std::vector<Report> Catalogue() {
    std::vector<Report> c = {
        {"game", "level_start", false, "", "", LevelParams("level_number", false), ""},
        {"game", "level_finish", false, "", "", LevelParams("level", true), ""},
        {"game", "weighing", false, "result", "win", {{"level", Type::Int, {}}, {"weight_number", Type::Int, {}}, {"result", Type::Text, S("win")}}, ""},
        {"game", "weighing", false, "result", "lose", {{"level", Type::Int, {}}, {"weight_number", Type::Int, {}}, {"result", Type::Text, S("lose")}}, ""},
        {"game", "quest_start", false, "", "", {{"day", Type::Int, {}}, {"quest_id", Type::Text, {}}}, ""},
        {"game", "quest_finish", false, "", "", {{"day", Type::Int, {}}, {"quest_id", Type::Text, {}}}, ""},
        {"game", "skin_unlock", false, "unlock_type", "shop_buy", {{"skin_name", Type::Text, {}}, {"unlock_type", Type::Text, S("shop_buy")}}, ""},
        {"game", "skin_unlock", false, "unlock_type", "daily_gifts", {{"skin_name", Type::Text, {}}, {"unlock_type", Type::Text, S("daily_gifts")}}, ""},
        {"game", "rate_us", false, "", "", {{"show_reason", Type::Text, S("new_player")}, {"rate_result", Type::Int, {}}}, ""},
        {"game", "video_ads_available", false, "result", "success", AdParams("success"), ""},
        {"game", "video_ads_available", false, "result", "not_available", AdParams("not_available"),
         "the doubling button and a producer's yes take a tap only once a video is ready"},
        {"game", "video_ads_started", false, "result", "start", AdParams("start"), ""},
        {"game", "video_ads_watch", false, "result", "clicked", AdParams("clicked"), ""},
        {"game", "video_ads_watch", false, "result", "canceled", AdParams("canceled"), ""},
        {"game", "video_ads_watch", false, "result", "watched", AdParams("watched"), ""},
        {"engine", "Day", true, "", "", {{"Money", Type::Float, {}}, {"Mistakes", Type::Int, {}}}, ""},
    };
    return c;
}

Type TypeOf(const engine::AnalyticsValue& v) {
    switch (v.index()) {
        case 0: return Type::Int;
        case 1: return Type::Float;
        case 2: return Type::Bool;
        default: return Type::Text;
    }
}

const engine::AnalyticsValue* Param(const engine::AnalyticsParams& p, const std::string& key) {
    for (const auto& [k, v] : p)
        if (k == key) return &v;
    return nullptr;
}

std::string Text(const engine::AnalyticsParams& p, const std::string& key) {
    const engine::AnalyticsValue* v = Param(p, key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
}

int Int(const engine::AnalyticsParams& p, const std::string& key) {
    const engine::AnalyticsValue* v = Param(p, key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : -1000;
}

bool NumberedName(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.rfind(prefix, 0) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

struct Seen {
    std::string sink, name;
    engine::AnalyticsParams params;
};

class AnalyticsCatalogueTest : public cwtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        auto game = std::make_unique<engine::RecordingAnalytics>();
        auto own = std::make_unique<engine::RecordingAnalytics>();
        gameEvents = game.get();
        engineEvents = own.get();
        engine->SetAnalytics(std::move(game), std::move(own));
    }
    std::vector<Seen> All() const {
        std::vector<Seen> out;
        for (const auto& [n, p] : gameEvents->events) out.push_back({"game", n, p});
        for (const auto& [n, p] : engineEvents->events) out.push_back({"engine", n, p});
        return out;
    }
    bool Shows(const std::string& path) const { return Find(path) && Find(path)->activeInHierarchy(); }
    engine::LocalAdNetwork* Net() const { return engine->GetModule<engine::LocalAdNetwork>(); }
    // The video on the screen: the offer tapped (or not), closed before or after its reward.
    void ThroughTheVideo(bool clickOffer, bool toTheEnd) {
        ASSERT_TRUE(StepUntil([&] { return Net()->showing(); }, 2));
        if (clickOffer) ClickOn(Net()->screen()->FindChild("Offer"));
        if (toTheEnd) ASSERT_TRUE(StepUntil([&] { return Net()->secondsLeft() <= 0; }, 8));
        else StepSeconds(1);
        ClickOn(Net()->screen()->FindChild("Close"));
        StepFrames(3);
        ASSERT_FALSE(Net()->showing());
    }

    engine::RecordingAnalytics* gameEvents = nullptr;
    engine::RecordingAnalytics* engineEvents = nullptr;
};

TEST_F(AnalyticsCatalogueTest, EveryReportOfThePlayedGameMatchesTheCatalogue) {
    using engine::LocalDateTime;
    const LocalDateTime now{2026, 3, 2, 10, 0, 0};
    device->SetNow(now);

    // A stored state on day 6: the first gift taken yesterday, the regulars all visited (the
    // producer comes), the rating not answered.
    SaveStore::SetInt("Days", 6);
    SaveStore::SetInt("Language", 0);
    SaveStore::SetInt("Candy0", 1);
    SaveStore::SetInt("GiftDay0", 1);
    SaveStore::SetString("LastGiftTime", engine::FormatGeneral(now.AddSeconds(-25 * 3600)));
    SaveStore::SetInt("RegularsVisits", 3);
    SaveStore::SetInt("NeighbourVisits", 4);
    SaveStore::SetInt("Rated", 1);
    SaveStore::SetFloat("Money", 100);

    // The menu hands out the second gift, an item.
    LoadContentScene("emptymenu");
    ASSERT_TRUE(StepUntil([] { return SaveStore::GetInt("GiftDay1") == 1; }, 5));

    // Day 6, first start: the producer's offer taken, the video watched to its reward.
    LoadContentScene("Day");
    StepFrames(3);
    const char* bubble = "ProducerCanvas/BubbleProducer1";
    ASSERT_TRUE(StepUntil([&] { return Shows(bubble); }, 5));
    StepSeconds(4);  // the phrase types out
    ClickOn(bubble);
    ASSERT_TRUE(StepUntil([&] { return Shows("ProducerCanvas/Answers") && Get<engine::Button>("ProducerCanvas/Answers/Yes")->interactable(); }, 5));
    ClickOn("ProducerCanvas/Answers/Yes");
    ThroughTheVideo(false, true);

    // Day 6 started again, asking for a rating: four stars sent.
    SaveStore::SetInt("Rated", 0);
    LoadContentScene("Day");
    StepFrames(3);
    ASSERT_TRUE(Shows("Canvas/RateOurGame"));
    ClickOn("Canvas/RateOurGame/Panel/Stars/Star3");
    ClickOn("Canvas/RateOurGame/Panel/Send");
    StepFrames(2);

    // The end of a day: the doubling video's offer tapped, then the video closed early.
    DayData::Revenue(30);
    DayData::Tips(2.5f);
    DayData::Rent(-20);
    DayData::AfterDay(true);
    SaveStore::SetInt("LastDoubledDay", 0);
    LoadContentScene("EndDayScreen");
    StepFrames(2);  // the button shows once the screen has counted the day
    ASSERT_TRUE(StepUntil([&] { return Get<engine::Button>("Canvas/DoubleUp/Button") && Get<engine::Button>("Canvas/DoubleUp/Button")->interactable(); }, 4));
    ClickOn("Canvas/DoubleUp/Button");
    ThroughTheVideo(true, false);
    const std::size_t scriptedGame = gameEvents->events.size();
    const std::size_t scriptedEngine = engineEvents->events.size();

    // From a fresh store the bot plays ten days: the lesson, the banker, the bandits, the first
    // story quests, the shop and the doubling videos.
    SaveStore::DeleteAll();
    ASSERT_TRUE(engine->LoadNow(engine->build().scenes[0], nullptr));
    {
        app::autoplay::AutoplayOptions o;
        o.days = 10;
        o.seed = 1;
        app::autoplay::AutoplaySession run(*engine, o);
        while (!run.done()) run.Frame(1.0 / 60.0);
        ASSERT_FALSE(run.stuck()) << run.problem();
        ASSERT_EQ(run.days().size(), 10u);
    }

    // Every report is one kind of the catalogue, with its parameters exactly.
    const std::vector<Report> catalogue = Catalogue();
    std::map<std::size_t, int> count;
    const std::vector<Seen> all = All();
    for (const Seen& s : all) {
        SCOPED_TRACE(s.sink + " " + s.name);
        const Report* kind = nullptr;
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            const Report& r = catalogue[i];
            if (r.sink != s.sink || !(r.numbered ? NumberedName(s.name, r.event) : s.name == r.event)) continue;
            if (!r.variantKey.empty() && Text(s.params, r.variantKey) != r.variantValue) continue;
            kind = &r;
            ++count[i];
            break;
        }
        ASSERT_NE(kind, nullptr) << "a report the catalogue does not have";
        ASSERT_EQ(s.params.size(), kind->params.size());
        std::set<std::string> keys;
        for (const auto& [k, v] : s.params) keys.insert(k);
        EXPECT_EQ(keys.size(), s.params.size()) << "a parameter given twice";
        for (const ParamSpec& p : kind->params) {
            const engine::AnalyticsValue* v = Param(s.params, p.key);
            ASSERT_NE(v, nullptr) << p.key;
            EXPECT_EQ(TypeOf(*v), p.type) << p.key;
            if (p.fixed) { EXPECT_EQ(*v, *p.fixed) << p.key; }
        }
    }
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const Report& r = catalogue[i];
        if (r.unreachable.empty()) EXPECT_GT(count[i], 0) << "never reported: " << r.event << " " << r.variantValue;
        else EXPECT_EQ(count[i], 0) << r.event << " " << r.variantValue << " reached, though " << r.unreachable;
    }

    // The values that follow the game.
    std::vector<Seen> game(all.begin(), all.begin() + static_cast<long>(gameEvents->events.size()));
    // The scripted part: the gift's item, the producer's placement, day 6's two starts, the mark.
    {
        std::vector<std::string> placements, starts;
        for (std::size_t i = 0; i < scriptedGame; ++i) {
            const Seen& s = game[i];
            if (s.name == "skin_unlock") { EXPECT_EQ(Text(s.params, "skin_name"), "TipsBoxes2"); }
            if (s.name == "rate_us") { EXPECT_EQ(Int(s.params, "rate_result"), 4); }
            if (s.name.rfind("video_ads_", 0) == 0) placements.push_back(Text(s.params, "placement") + ":" + Text(s.params, "result"));
            if (s.name == "level_start") starts.push_back(std::to_string(Int(s.params, "level_number")) + "/" + std::to_string(Int(s.params, "level_count")) + "/" + Text(s.params, "level_name"));
        }
        const std::vector<std::string> wantPlacements = {"producer:success", "producer:start",   "producer:watched",
                                                         "get_money:success", "get_money:start", "get_money:clicked", "get_money:canceled"};
        EXPECT_EQ(placements, wantPlacements);
        // The second start of the day counts one try more.
        EXPECT_EQ(starts, (std::vector<std::string>{"6/6/День 6", "6/7/День 6"}));
        // The end-of-day screen sums up day 6 before counting it.
        ASSERT_EQ(scriptedEngine, 1u);
        EXPECT_EQ(engineEvents->events[0].first, "Day6");
        EXPECT_EQ(*Param(engineEvents->events[0].second, "Money"), engine::AnalyticsValue(30.0f));
    }
    // The bot's ten days: one start and one finish each, every weighing counted from 1, the
    // engine's day summaries in the same order, quests started before they finish.
    std::vector<int> started, finished, summaries;
    int weighings = 0;
    std::set<std::string> questsStarted;
    for (std::size_t i = scriptedGame; i < game.size(); ++i) {
        const Seen& s = game[i];
        if (s.name == "level_start") started.push_back(Int(s.params, "level_number"));
        if (s.name == "level_finish") {
            finished.push_back(Int(s.params, "level"));
            EXPECT_EQ(Text(s.params, "level_name"), "День " + std::to_string(Int(s.params, "level")));
            EXPECT_EQ(Int(s.params, "level_count"), Int(s.params, "level"));  // no day started twice
        }
        if (s.name == "weighing") { EXPECT_EQ(Int(s.params, "weight_number"), ++weighings); }
        if (s.name == "quest_start") questsStarted.insert(Text(s.params, "quest_id"));
        if (s.name == "quest_finish") { EXPECT_TRUE(questsStarted.count(Text(s.params, "quest_id"))) << Text(s.params, "quest_id"); }
    }
    for (std::size_t i = scriptedEngine; i < engineEvents->events.size(); ++i) summaries.push_back(std::stoi(engineEvents->events[i].first.substr(3)));
    const std::vector<int> tenDays = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(started, tenDays);
    EXPECT_EQ(finished, tenDays);
    EXPECT_EQ(summaries, tenDays);
    EXPECT_GT(weighings, 100);
}

}  // namespace
