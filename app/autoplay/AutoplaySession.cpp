/*
 * Plays the game with the bot and turns each settled day into a report row. Each Frame lets the
 * bot act, times one engine tick, works out whether the scene changed, books the day through
 * Settle, and then checks whether the run is over or stuck. Scene changes are told by comparing
 * life tokens, because the same scene name can come up again. Begin has to succeed before the
 * first Frame if rows are to reach the report; the plot is drawn at the end, by Finish or
 * RunHeadless.
 */
#include "app/autoplay/AutoplaySession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "game/day/DayData.h"
#include "game/progress/SaveStore.h"

namespace app::autoplay {

// _bot is built from _options, not from the moved-from parameter; this relies on _options being
// declared before _bot. The progress line needs stderr to be a terminal and CW_QUIET to be unset.
AutoplaySession::AutoplaySession(engine::Engine& engine, AutoplayOptions options)
    : _engine(engine), _options(std::move(options)), _bot(engine, BotOptions{_options.seed, _options.mistakes, _options.cookieDay, _options.plainDays, _options.switchLanguageDay}),
      _progress(isatty(STDERR_FILENO) == 1 && !std::getenv("CW_QUIET")) {}

AutoplaySession::~AutoplaySession() = default;

void AutoplaySession::ShowProgress(const DayRow& r) {
    if (!_progress) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count();
    const int chapter = SaveStore::HasKey("Chapter") ? SaveStore::GetInt("Chapter") : 1;
    // The carriage return and the erase code redraw the same line, so a shorter text leaves no
    // remains. The pace counts wall time since the session was made: 30 rows after 12 s show as
    // 2.5 days/s.
    std::fprintf(stderr, "\r\x1b[Kday %d, chapter %d, money %.1f, %.1f days/s", r.day, chapter, r.money,
                 seconds > 0 ? static_cast<double>(_rows.size()) / seconds : 0.0);
    std::fflush(stderr);
}

bool AutoplaySession::Begin(std::string* error) {
    if (_options.reportDir.empty()) return true;
    return _report.Open(_options.reportDir, error);
}

long AutoplaySession::ResidentKb() {
    // One read of the status file: a stream's line-by-line read cost more than the day's bookkeeping.
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[8192];
    std::size_t used = 0;
    // A read may return only part of the file, so it repeats until the end, an error or a full
    // buffer; one byte is kept for the terminator.
    for (ssize_t n; used < sizeof buf - 1 && (n = read(fd, buf + used, sizeof buf - 1 - used)) > 0;) used += static_cast<std::size_t>(n);
    close(fd);
    buf[used] = '\0';
    // The newline in the pattern ties the match to the start of a line, and 7 is the pattern's
    // length. atol skips the blanks and stops at the unit, so a line with 51200 kB gives 51200.
    const char* line = std::strstr(buf, "\nVmRSS:");
    return line ? std::atol(line + 7) : 0;
}

// The first root's token stands for the scene. It is weak, so holding it does not keep the object
// alive; a scene without roots gives an empty token.
std::weak_ptr<void> AutoplaySession::SceneLife() const {
    return _engine.scene().roots().empty() ? std::weak_ptr<void>{} : _engine.scene().roots().front()->lifeToken();
}

void AutoplaySession::Frame(double seconds) {
    if (_done) return;
    // Taken before the tick, so a day settled in this frame counts from the next call on. Without
    // a day limit it stays false.
    const bool target = _options.days && static_cast<int>(_rows.size()) >= *_options.days;
    _bot.SetLeaveEndOfDay(!target);
    _bot.Frame();

    const bool inDay = _engine.scene().name() == "Day";
    bool firstDayFrame = false;
    if (inDay) {
        auto life = SceneLife();
        // When neither token orders before the other they have the same owner; this works even
        // once the object is gone. A new Day scene starts afresh: nothing booked, no slowest frame
        // yet.
        if (_dayScene.expired() || _dayScene.owner_before(life) || life.owner_before(_dayScene)) {
            _dayScene = life;
            _settledHere = false;
            _dayMaxMs = 0;
            firstDayFrame = true;
        }
    }
    const auto before = SceneLife();
    const auto t0 = std::chrono::steady_clock::now();
    _engine.Tick(seconds);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // A frame that loads a scene, or the Day scene's first (it starts every component), is a
    // scene-load frame: reported apart from the day's own frames.
    const auto loaded = SceneLife();
    const bool sceneLoaded = before.owner_before(loaded) || loaded.owner_before(before);
    if (firstDayFrame || sceneLoaded) _loadMaxMs = std::max(_loadMaxMs, ms);
    if (sceneLoaded || _scenes.empty()) _scenes.push_back(_engine.scene().name());
    if (sceneLoaded && _rowPending) {
        const std::string& name = _engine.scene().name();
        if (name != "Day" && name != "EndDayScreen") {
            std::string& into = _rows.back().scenes;
            // Names are joined with a plus, which keeps the join from adding a comma to the CSV
            // cell: scenes A and B give "A+B".
            into += (into.empty() ? "" : "+") + name;
            _report.Write(_rows);
        }
    }
    ++_frames;
    _gameSeconds += seconds;
    _tickMs += ms;
    if (inDay) {
        // The day's own frames: not the first one (it starts every component of the scene) nor the
        // one that ends by loading the next scene.
        auto after = SceneLife();
        // inDay was taken before the tick, which may have left this scene or loaded another Day.
        // The name and the token together keep such a frame out of the day's maximum.
        const bool sameScene = _engine.scene().name() == "Day" && !(_dayScene.owner_before(after) || after.owner_before(_dayScene));
        if (!firstDayFrame && sameScene) _dayMaxMs = std::max(_dayMaxMs, ms);
        // The settlement writes the day record and raises the after-day flag; the end-of-day
        // screen that clears it starts at the next frame.
        if (!_settledHere && DayData::AfterDay()) Settle();
    }
    ++_framesSinceSettle;

    // The run ends once the last day has been counted too (the end-of-day screen clears the
    // after-day flag); a scene that never counts it (a slide show) gets a minute of frames.
    if (target && _engine.scene().name() != "Day" && (!DayData::AfterDay() || _framesSinceSettle > 3600)) _done = true;
    // The story's end: the closing slide show has led back to the menu.
    if (_engine.scene().name() == "emptymenu" && std::find(_scenes.begin(), _scenes.end(), "FinalSlideShow") != _scenes.end()) _done = true;
    // Measured in game time since the last settlement: the default 1200 s is 72000 frames of 1/60
    // s.
    if (!_done && _gameSeconds - _lastProgress > _options.stallSeconds) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", _options.stallSeconds);
        _problem = std::string("no day was settled in ") + buf + " s of game time; stuck in scene '" + _engine.scene().name() + "' while " +
                   _bot.activity();
        _done = true;
    }
    if (_done) _rowPending = false;
    if (_done && _progress) {
        if (!_rows.empty()) std::fputc('\n', stderr);  // what follows starts on a line of its own
        _progress = false;
    }
}

// Runs once per Day scene, while the day's values still stand. The scenes that follow are not
// known yet; Frame adds their names to this row later, as long as _rowPending is set.
void AutoplaySession::Settle() {
    _settledHere = true;
    DayRow r;
    r.day = SaveStore::GetInt("Days");
    r.revenue = DayData::Revenue();
    r.tips = DayData::Tips();
    r.rent = DayData::Rent();
    r.clients = DayData::AmountClients();
    r.mistakes = DayData::Mistakes();
    r.streak = DayData::WinStreak();
    r.money = SaveStore::GetFloat("Money");
    r.maxFrameMs = _dayMaxMs;
    r.maxLoadMs = _loadMaxMs;
    _loadMaxMs = 0;
    r.rssKb = ResidentKb();
    r.chapter = SaveStore::HasKey("Chapter") ? SaveStore::GetInt("Chapter") : 1;
    // spent() is a running total, so the row takes the growth since the last settlement: 120
    // before and 150 now give 30.
    r.shopSpent = _bot.shop().spent() - _shopSpentBefore;
    _shopSpentBefore = _bot.shop().spent();
    _rows.push_back(r);
    _rowPending = true;
    // On file at once: the scenes that follow it rewrite the file as they come.
    _report.Write(_rows);
    ShowProgress(r);
    _lastProgress = _gameSeconds;
    _framesSinceSettle = 0;
}

std::string AutoplaySession::Summary() const {
    int mistakes = 0;
    for (const DayRow& r : _rows) mistakes += r.mistakes;
    const BotStats& s = _bot.stats();
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "autoplay: %zu days played, money %.1f, mistakes %d (orders %d, exact %d, short %d, over %d, waited too long %d, bandits "
                  "sent away %d, props slipped %d, bandits beaten %d), %lld frames, %.0f s of game time in %.1f s of ticks",
                  _rows.size(), _rows.empty() ? 0.0 : static_cast<double>(_rows.back().money), mistakes, s.orders, s.exact, s.shortWeights,
                  s.overWeights, s.timeouts, s.bandits, s.slips, s.beaten, _frames, _gameSeconds, _tickMs / 1000.0);
    std::string out = buf;
    // This part and the two below are added only if their counts show activity, so a run without
    // it keeps a short line. buf can be reused because its earlier text is already in `out`.
    if (const CookieStats& c = _bot.cookieStats(); c.opened > 0) {
        std::snprintf(buf, sizeof buf, "; cookie machine: %d visit(s), %d stroke(s), %d sprinkle(s), %d bought, %d painted cookie(s) on the scales",
                      c.opened, c.strokes, c.sprinkles, c.bought, c.onScales);
        out += buf;
    }
    if (const MiniGameStats& m = _bot.miniGameStats(); m.carries + m.ironDrops + m.nailTaps + m.lifts + m.coconutTaps + m.casketThrows > 0) {
        std::snprintf(buf, sizeof buf,
                      "; mini-games: %d block(s) stacked, %d tower(s) built, %d taken apart, %d iron drop(s), %d nail tap(s), %d nail(s) "
                      "in, %d dumbbell lift(s), %d coconut tap(s), %d casket throw(s)",
                      m.carries, m.towers, m.knockDowns, m.ironDrops, m.nailTaps, m.nails, m.lifts, m.coconutTaps, m.casketThrows);
        out += buf;
    }
    if (const LanguageSwitchStats& l = _bot.languageStats(); l.day > 0) {
        std::snprintf(buf, sizeof buf, "; language switched on day %d to %s", l.day, l.to == 1 ? "Russian" : "English");
        out += buf;
    }
    return out;
}

bool AutoplaySession::Finish(std::string* error) const {
    if (_options.reportDir.empty()) return true;
    return BalanceReport::WritePlot(_rows, _options.reportDir / BalanceReport::kPlotName, error);
}

AutoplaySession::HeadlessResult AutoplaySession::RunHeadless(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                                                             const AutoplayOptions& options) {
    // The code starts at 1, so the early returns below report a failure and only need to set the
    // message.
    HeadlessResult result;
    engine::Screen::SetSize(1280, 720);
    std::string why;
    {
        engine::EngineOptions eo;
        eo.contentDir = contentDir;
        eo.dataDir = dataDir;
        eo.seed = options.seed;
        eo.headless = true;
        engine::Engine e(eo);
        std::vector<std::string> errors;
        if (e.build().scenes.empty() || !e.LoadNow(e.build().scenes[0], &errors)) {
            result.problem = "the first scene does not load" + (errors.empty() ? std::string() : ": " + errors.front());
            return result;
        }
        // Declared after the engine and so destroyed before it, as the session holds a reference
        // to it.
        AutoplaySession session(e, options);
        if (!session.Begin(&why)) {
            result.problem = why;
            return result;
        }
        while (!session.done()) session.Frame(1.0 / 60.0);
        // Copied out here because the session and the engine end with this block.
        result.days = session.days();
        result.stats = session.bot().stats();
        result.miniGames = session.bot().miniGameStats();
        result.scenes = session.scenes();
        result.summary = session.Summary();
        result.problem = session.problem();
        result.code = session.stuck() ? 1 : 0;
    }
    // The plot is drawn by an engine of its own, once the game's is gone.
    if (!options.reportDir.empty() && !BalanceReport::WritePlot(result.days, options.reportDir / BalanceReport::kPlotName, &why)) {
        // A failed plot turns even a fully played run into code 1 and replaces the problem text.
        result.problem = why;
        result.code = 1;
    }
    return result;
}

}  // namespace app::autoplay
