/*
 * Checks how logged events become lines of JSON in a file, and what happens to them when the file
 * cannot be written. LogEvent keeps an event in memory; Flush appends the waiting events to the
 * file, one line each, and lets go of them only when the write succeeds. The file tests therefore
 * log, flush and read the file back, comparing its text or parsing it. Each of them works in its
 * own temporary folder, so nothing carries over between tests. The end covers the engine, which
 * flushes its two sinks on every tick, and a sink that only records calls in memory.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Analytics.h"

namespace fs = std::filesystem;
using engine::AnalyticsParams;
using engine::JsonLinesAnalytics;
using engine::LocalDateTime;

namespace {

class AnalyticsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name make the folder unique, so test processes running
        // side by side do not share files. The removal that follows clears what an earlier process
        // with the same id may have left.
        dir_ = fs::temp_directory_path() / ("cw_analytics_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Opens the file anew on each call, so it sees whatever has been flushed so far. A missing
    // file gives an empty list, and a last line without a newline is still returned.
    static std::vector<std::string> Lines(const fs::path& file) {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // With a fixed time the whole line can be compared as text. The minute 5 and second 9 also
    // show the padding: they must come out as 05 and 09.
    static void UseFixedClock(JsonLinesAnalytics& a) {
        a.SetClock([] { return LocalDateTime{2026, 12, 22, 23, 5, 9}; });
    }

    fs::path dir_;
};

}  // namespace

TEST_F(AnalyticsFileTest, WritesOnlyOnFlush) {
    const fs::path file = dir_ / JsonLinesAnalytics::kGameFileName;
    JsonLinesAnalytics analytics(file.string());
    analytics.LogEvent("start");
    analytics.LogEvent("level_start", {{"level", 1}});
    // Not even an empty file may appear before the flush.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(analytics.PendingCount(), 2u);

    analytics.Flush();
    EXPECT_EQ(analytics.PendingCount(), 0u);
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "start");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "level_start");
}

TEST_F(AnalyticsFileTest, WritesTypedParametersInOrder) {
    const fs::path file = dir_ / "analytics.jsonl";
    {
        JsonLinesAnalytics analytics(file.string());
        UseFixedClock(analytics);
        analytics.LogEvent("level_finish", {{"level", 3}, {"money", 12.5f}, {"ok", true}, {"name", "x"}});
        analytics.LogEvent("start");
        analytics.Flush();
    }
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    // Compared as text because the order of the parameters matters here; a parsed nlohmann::json
    // object sorts its keys and would hide a wrong order.
    EXPECT_EQ(lines[0],
              R"({"event":"level_finish","time":"2026-12-22T23:05:09","params":)"
              R"({"level":3,"money":12.5,"ok":true,"name":"x"}})");
    // An event without parameters still gets an empty params object, so a reader can rely on the
    // key.
    EXPECT_EQ(lines[1], R"({"event":"start","time":"2026-12-22T23:05:09","params":{}})");

    const auto event = nlohmann::json::parse(lines[0]);
    const auto& params = event["params"];
    EXPECT_TRUE(params["level"].is_number_integer());
    EXPECT_TRUE(params["money"].is_number_float());
    EXPECT_TRUE(params["ok"].is_boolean());
    EXPECT_TRUE(params["name"].is_string());
}

TEST_F(AnalyticsFileTest, WritesEachValueKind) {
    const float inf = std::numeric_limits<float>::infinity();
    // 0.1f is about 0.100000001 as a double, so it has to be printed with float precision to give
    // 0.1. -3.0 keeps its fraction so that it reads back as a float, and NaN and the infinities
    // become null because JSON has no numbers for them.
    const struct {
        engine::AnalyticsValue value;
        const char* json;
    } cases[] = {
        {0, "0"},
        {-42, "-42"},
        {2147483647, "2147483647"},
        {0.1f, "0.1"},
        {-3.0f, "-3.0"},
        {1e-7f, "1e-07"},
        {std::nanf(""), "null"},
        {inf, "null"},
        {-inf, "null"},
        {false, "false"},
        {std::string(), R"("")"},
        {"say \"hi\"\\", R"("say \"hi\"\\")"},
        {"line\nbreak\ttab", R"("line\nbreak\ttab")"},
        {"\x01", R"("\u0001")"},
        {"Привет, «мир»", "\"Привет, «мир»\""},
    };
    for (const auto& c : cases) {
        // EventLine gets the time as an argument and needs no file or clock. It writes null for a
        // non-finite number, whereas LogEvent leaves such a parameter out before a line is ever
        // made.
        const std::string line = JsonLinesAnalytics::EventLine("e", {2026, 1, 2, 3, 4, 5}, {{"v", c.value}});
        EXPECT_EQ(line, std::string(R"({"event":"e","time":"2026-01-02T03:04:05","params":{"v":)") + c.json + "}}");
    }
}

TEST_F(AnalyticsFileTest, StringsSurviveTheRoundTrip) {
    const fs::path file = dir_ / "analytics.jsonl";
    const std::string text = "Сказал \"привет\"\\ і ўсё\nдалей";
    {
        JsonLinesAnalytics analytics(file.string());
        // The byte 0xff never occurs in valid UTF-8. The literal is split because b is a hex digit
        // and would otherwise be read as part of the escape.
        analytics.LogEvent("покупка \"торт\"", {{"name", text}, {"bad", std::string("a\xff" "b")}});
    }
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    const auto event = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(event["event"], "покупка \"торт\"");
    EXPECT_EQ(event["params"]["name"], text);
    EXPECT_EQ(event["params"]["bad"], "a\xef\xbf\xbd" "b");  // broken UTF-8 becomes U+FFFD
    // Character 10 is the T between date and time, as in 2026-12-22T23:05:09; with a space in its
    // place the text has the form ParseGeneral is given here.
    EXPECT_TRUE(engine::ParseGeneral(event["time"].get<std::string>().replace(10, 1, " ")).has_value());
}

TEST_F(AnalyticsFileTest, FlushesAppend) {
    const fs::path file = dir_ / "engine_analytics.jsonl";
    { std::ofstream(file) << R"({"event":"old","time":"2026-01-01T00:00:00","params":{}})" << '\n'; }
    JsonLinesAnalytics analytics(file.string());
    analytics.LogEvent("first", {{"n", 1}});
    analytics.Flush();
    analytics.Flush();  // nothing pending: no empty line
    analytics.LogEvent("second", {{"n", 2}});
    analytics.Flush();
    const auto lines = Lines(file);
    // One line was there before, the two flushes with an event add one each and the empty flush
    // adds none: 1 + 1 + 0 + 1 = 3.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "old");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["params"]["n"], 1);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["n"], 2);
}

TEST_F(AnalyticsFileTest, CreatesMissingFolder) {
    // Two folder levels are missing, data and nested, so creating only the last one would not be
    // enough.
    const fs::path file = dir_ / "data" / "nested" / "analytics.jsonl";
    {
        JsonLinesAnalytics analytics(file.string());
        for (int i = 0; i < 3; ++i) analytics.LogEvent("tick", {{"i", i}});
    }  // destructor flushes
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nlohmann::json::parse(lines[i])["params"]["i"], i);
}

TEST_F(AnalyticsFileTest, FailedWriteKeepsEventsForLater) {
    // A regular file with the folder's name makes the write fail for every user, even one whom
    // file permissions do not stop.
    const fs::path blocker = dir_ / "data";
    { std::ofstream(blocker) << "a file where the folder should be"; }
    const fs::path file = blocker / "analytics.jsonl";
    JsonLinesAnalytics analytics(file.string());
    analytics.LogEvent("a");
    analytics.LogEvent("b");

    ::testing::internal::CaptureStderr();
    analytics.Flush();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("analytics: cannot write " + file.string()), std::string::npos) << log;
    // The failed flush must keep both events, or they would be lost before the folder can be made.
    EXPECT_EQ(analytics.PendingCount(), 2u);

    // Once the blocker is gone, one flush creates the folder and writes the kept events ahead of
    // the new one: a, b, c.
    fs::remove(blocker);
    analytics.LogEvent("c");
    analytics.Flush();
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "a");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "c");
    EXPECT_EQ(analytics.PendingCount(), 0u);
}

TEST_F(AnalyticsFileTest, CutShortLineDoesNotSwallowTheNext) {
    const fs::path file = dir_ / "analytics.jsonl";
    { std::ofstream(file) << R"({"event":"cut","ti)"; }
    // The file ends in the middle of a line, as after a kill during a write. The writer has to
    // start a new line first, or the next event would be glued to the broken text and become
    // unreadable too.
    JsonLinesAnalytics analytics(file.string());
    analytics.LogEvent("next");
    analytics.Flush();
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "next");
}

TEST_F(AnalyticsFileTest, UnwritableFileKeepsOnlyTheNewestEvents) {
    const fs::path blocker = dir_ / "data";
    { std::ofstream(blocker) << "a file where the folder should be"; }
    const fs::path file = blocker / "analytics.jsonl";
    JsonLinesAnalytics analytics(file.string());
    // The waiting list holds at most kMaxPending events, so logging 50 more than that must push
    // out exactly the 50 oldest.
    const int extra = 50;
    const int total = static_cast<int>(JsonLinesAnalytics::kMaxPending) + extra;

    ::testing::internal::CaptureStderr();
    for (int i = 0; i < total; ++i) {
        analytics.LogEvent("tick", {{"i", i}});
        analytics.Flush();  // as the engine does every frame
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(analytics.PendingCount(), JsonLinesAnalytics::kMaxPending);
    EXPECT_EQ(analytics.DroppedCount(), static_cast<size_t>(extra));
    // Every flush in the loop fails, yet each message may appear only once, or a lasting fault
    // would fill the log on every frame.
    const auto count = [&log](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("dropping the oldest"), 1u) << log;
    EXPECT_EQ(count("analytics: cannot write"), 1u) << log;

    fs::remove(blocker);
    analytics.Flush();
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), JsonLinesAnalytics::kMaxPending);
    // Events 0 to 49 were dropped, so the first line in the file is number 50 and the last is
    // total - 1.
    EXPECT_EQ(nlohmann::json::parse(lines.front())["params"]["i"], extra);
    EXPECT_EQ(nlohmann::json::parse(lines.back())["params"]["i"], total - 1);
}

TEST_F(AnalyticsFileTest, NonFiniteParametersAreLeftOutWithALogLine) {
    const float inf = std::numeric_limits<float>::infinity();
    const fs::path file = dir_ / "analytics.jsonl";
    JsonLinesAnalytics analytics(file.string());
    UseFixedClock(analytics);
    const struct {
        const char* name;
        float value;
    } cases[] = {{"nan", std::nanf("")}, {"inf", inf}, {"minus_inf", -inf}};
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        // The capture surrounds LogEvent alone, which shows that the parameter is checked when the
        // event is logged and not at the flush. Only Money is dropped; the event and its other
        // parameters stay, in their order.
        analytics.LogEvent("Day3", {{"Money", c.value}, {"Mistakes", 2}, {"Tips", 1.5f}});
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("event Day3: parameter Money is not a finite number"), std::string::npos) << c.name << ": " << log;
    }
    analytics.Flush();
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (const std::string& line : lines)
        EXPECT_EQ(line, R"({"event":"Day3","time":"2026-12-22T23:05:09","params":{"Mistakes":2,"Tips":1.5}})");
}

TEST_F(AnalyticsFileTest, EveryFrameWritesBothSinks) {
    engine::EngineOptions o;
    o.dataDir = dir_ / "data";
    engine::Engine e(o);
    ASSERT_NE(e.analytics(), nullptr);
    ASSERT_NE(e.engineAnalytics(), nullptr);
    const fs::path game = o.dataDir / JsonLinesAnalytics::kGameFileName;
    const fs::path own = o.dataDir / JsonLinesAnalytics::kEngineFileName;

    e.analytics()->LogEvent("level_start", {{"level", 1}});
    e.engineAnalytics()->LogEvent("Day1", {{"Money", 12.5f}});
    EXPECT_FALSE(fs::exists(game));
    // A single tick has to flush both sinks, each into its own file in dataDir.
    e.Tick(1.0 / 60);
    // Still running: a kill now loses nothing logged before the frame ended.
    ASSERT_EQ(Lines(game).size(), 1u);
    ASSERT_EQ(Lines(own).size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(Lines(own)[0])["params"]["Money"], 12.5);

    e.engineAnalytics()->LogEvent("Day2", {{"Money", 20.0f}});
    e.Tick(1.0 / 60);
    const auto lines = Lines(own);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "Day2");
    // The game sink had nothing waiting in the second tick, so its file keeps its single line.
    EXPECT_EQ(Lines(game).size(), 1u);
}

TEST(AnalyticsRecording, KeepsEventsAndCountsFlushes) {
    engine::RecordingAnalytics recording;
    // Calls go through the base class, as in code that does not know which sink it has.
    engine::Analytics& analytics = recording;
    analytics.LogEvent("start");
    analytics.LogEvent("buy", {{"item", "cake"}, {"price", 2.5f}});
    analytics.Flush();
    analytics.Flush();

    ASSERT_EQ(recording.events.size(), 2u);
    EXPECT_EQ(recording.events[0].first, "start");
    EXPECT_TRUE(recording.events[0].second.empty());
    EXPECT_EQ(recording.events[1].first, "buy");
    // The literal "cake" must have been stored as a string. A char pointer also converts to bool,
    // and a value stored that way would not compare equal here.
    const AnalyticsParams expected{{"item", std::string("cake")}, {"price", 2.5f}};
    EXPECT_EQ(recording.events[1].second, expected);
    // The second flush counts although nothing was logged in between, and flushing does not remove
    // the recorded events.
    EXPECT_EQ(recording.flushes, 2);
}
