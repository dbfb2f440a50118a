#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/BalanceReport.h"
#include "app/autoplay/Bot.h"
#include "app/autoplay/DayRow.h"

namespace engine {
class Engine;
}

namespace app::autoplay {

struct AutoplayOptions {
    std::optional<int> days;              // days to play; none: until stopped
    std::uint32_t seed = 1;
    double mistakes = 0;                  // 0..1
    int cookieDay = 0;                    // --cookie DAY: paint and buy a cookie after that day
    bool plainDays = false;               // --plain-days: no shopping, no videos
    int switchLanguageDay = 0;            // --switch-language DAY: the bot switches the language on that day
    std::filesystem::path reportDir;      // empty: no report
    double stallSeconds = 1200;           // game seconds with no day settled before the run counts as stuck
};

// An autoplay run on a running engine: each Frame lets the bot act, runs Engine::Tick (timed
// with a steady clock) and books every settled day (the report's row). The shell drives it in
// its window or headless; tests, the benchmark and the tour drive it directly.
class AutoplaySession {
public:
    AutoplaySession(engine::Engine& engine, AutoplayOptions options);
    ~AutoplaySession();
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    // Opens the report folder when one is set; false with a message.
    bool Begin(std::string* error);
    void Frame(double seconds);

    bool done() const { return _done; }
    bool stuck() const { return !_problem.empty(); }
    const std::string& problem() const { return _problem; }
    const std::vector<DayRow>& days() const { return _rows; }
    const Bot& bot() const { return _bot; }
    long long frames() const { return _frames; }
    double gameSeconds() const { return _gameSeconds; }
    // Wall time spent inside Engine::Tick, ms.
    double tickMs() const { return _tickMs; }

    // "autoplay: N days played, money M, mistakes K, ..." (one line).
    std::string Summary() const;
    // Writes the plot into the report folder (call after the engine is gone); true without one.
    bool Finish(std::string* error) const;

    // The process's resident memory, kB (0 when unknown).
    static long ResidentKb();
    const std::vector<std::string>& scenes() const { return _scenes; }

    // A whole headless run: an engine on dataDir with the seed, the first scene of the build,
    // frames of 1/60 s as fast as they go until the days are played, then the report's plot.
    // Returns the process exit code (0 played, 1 stuck or cannot start) and writes the summary
    // to out and problems to err.
    struct HeadlessResult {
        int code = 1;
        std::vector<DayRow> days;
        BotStats stats;
        std::vector<std::string> scenes;  // every scene the run entered, in order
        std::string summary;
        std::string problem;
        MiniGameStats miniGames;
    };
    static HeadlessResult RunHeadless(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir, const AutoplayOptions& options);

private:
    void Settle();
    std::weak_ptr<void> SceneLife() const;

    engine::Engine& _engine;
    AutoplayOptions _options;
    Bot _bot;
    BalanceReport _report;
    std::vector<DayRow> _rows;
    // The last settled day's row still collects the scenes that follow it (until the next
    // settlement or the end of the run); the report is rewritten as it changes.
    bool _rowPending = false;
    std::vector<std::string> _scenes;
    bool _done = false;
    std::string _problem;
    long long _frames = 0;
    double _gameSeconds = 0;
    double _tickMs = 0;
    double _dayMaxMs = 0;
    double _loadMaxMs = 0;  // the slowest scene-load frame since the last settled day
    double _shopSpentBefore = 0;  // the shop spending counted in the rows so far
    // The progress line on a terminal: the day, the chapter, the money and the pace.
    bool _progress = false;
    std::chrono::steady_clock::time_point _started = std::chrono::steady_clock::now();
    void ShowProgress(const DayRow& r);
    double _lastProgress = 0;
    bool _settledHere = false;    // the day of the current day scene is booked
    std::weak_ptr<void> _dayScene;
    int _framesSinceSettle = 0;
};

}  // namespace app::autoplay
