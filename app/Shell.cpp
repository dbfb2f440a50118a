/*
 * Runs the desktop program from parsed options to an exit code. Run tries the commands first, then
 * reads build.json, then enters RunSession, which starts SDL, the engine, the drawing surface and
 * the frame loop in that order, since the engine needs display_ and the window needs the engine's
 * renderer. Start-up errors travel up in a failure string that Run prints after SDL is released;
 * later errors are printed at once and return 1. The full-screen wish lives in engine::Screen, and
 * RunFrames applies it to the window.
 */
#include "app/Shell.h"

#include <iostream>

#include "app/tools/Tools.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/SdlInput.h"
#include "app/ShellServices.h"
#include "app/autoplay/AutoplaySession.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Capture.h"
#include "engine/render/Renderer.h"

namespace app {
namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 720;
// Headless frames advance the game by this fixed step, so their timing does not depend on how fast
// the machine runs them.
constexpr double kHeadlessStep = 1.0 / 60.0;

// A signal handler may portably write little more than a volatile sig_atomic_t. RunFrames tests it
// before each frame, so a signal ends the loop and the normal teardown still follows.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Fail(const std::string& message) {
    // Returns 1 so that a caller can report and set its exit code in one expression.
    std::fprintf(stderr, "counterweight: %s\n", message.c_str());
    return 1;
}

// The player sees the message in a box over the window as well; headless runs have stderr only.
int Tell(const std::string& message, SDL_Window* window) {
    Fail(message);
    if (window) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Counterweight", message.c_str(), window);
    return 1;
}

// A variable set to an empty string counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// A window needs a display server and a real video driver.
bool OpenDisplay() {
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    // SDL can start with a driver that shows nothing. Video is closed again then, and StartSdl
    // goes on as a headless run.
    if (name.empty() || name == "dummy" || name == "offscreen") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

// Full screen and back. Without a window manager, X11 ignores the full-screen request while SDL
// believes the window took the display's size (a cropped, zoomed frame that stays after leaving
// full screen too); there, and only there, full screen is a borderless window over the display.
void SetFullScreen(SDL_Window* window, bool on, SDL_Rect& windowed) {
    int top = 0, left = 0, bottom = 0, right = 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    // On X11, borders that cannot be read, or that are all zero, are taken as the sign that no
    // window manager runs.
    const bool noWindowManager = driver && std::string(driver) == "x11" &&
                                 (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0);
    // A window that is already borderless stays on the manual path, so leaving full screen undoes
    // the same steps that entering took.
    if (!noWindowManager && !(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS)) {
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    if (on) {
        // The place and size are saved before anything changes, because the leaving branch
        // restores them from the caller's rectangle.
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        // Stays in force if the display bounds cannot be read: the window then keeps its size and
        // moves to 0,0. A negative display index, SDL's error result, is treated as display 0.
        SDL_Rect display{0, 0, windowed.w, windowed.h};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
    } else {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
}

// Hands the window's events to the input; false once the window is closed.
bool PumpEvents(SDL_Window* window, engine::RenderModule& renderer, SdlInput& input, bool botPlays) {
    // A close request does not end the loop: the queue is still drained, and the result stays
    // false whatever follows.
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            running = false;
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            renderer.Resize(e.window.data1, e.window.data2);
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            // Only the wish is flipped here; RunFrames sees the difference and calls
            // SetFullScreen. Key repeats are skipped, or holding F11 would keep switching. The key
            // is still forwarded to the game below.
            engine::Screen::fullScreen(!engine::Screen::fullScreen());
        }
        int ww = 1, wh = 1;
        // Read again for each event, after a possible Resize, so that a pointer event behind a
        // size change is scaled with the new sizes. A drawing 2560 wide in a window 1280 wide
        // gives a factor of 2.
        SDL_GetWindowSize(window, &ww, &wh);
        int dw = renderer.width(), dh = renderer.height();
        // While the bot plays, the mouse and fingers are its own; keys still work.
        const bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                             e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION;
        if (!botPlays || !pointer)
            input.Forward(e, static_cast<float>(dw) / std::max(1, ww), static_cast<float>(dh) / std::max(1, wh), dw, dh);
    }
    return running;
}

}  // namespace

// SDL_Quit for a started SDL and the window's destruction, on every way out of the session.
// Declared before the engine, so the engine (and its renderer) goes first.
struct Shell::SdlSession {
    SdlSession() = default;
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession() {
        // The window must go before SDL_Quit shuts SDL down. If SDL_Init failed, both fields still
        // hold their defaults and nothing is done.
        if (window) SDL_DestroyWindow(window);
        if (started) SDL_Quit();
    }

    bool started = false;
    SDL_Window* window = nullptr;
};

// opt_ is a reference, so the options passed in must outlive the Shell. An empty contentDir
// selects the content folder under CW_SOURCE_DIR, a path fixed when the program is built.
Shell::Shell(const ShellOptions& options, std::chrono::steady_clock::time_point started)
    : opt_(options),
      started_(started),
      content_(options.contentDir.empty() ? std::filesystem::path(CW_SOURCE_DIR) / "content" : options.contentDir) {}

// Defined here because testAd_ is a unique_ptr to a type that Shell.h only forward-declares, and
// deleting it needs the full definition.
Shell::~Shell() = default;

int Shell::Run(const ShellOptions& opt, std::chrono::steady_clock::time_point started) {
    Shell shell(opt, started);
    // Commands come before ReadBuild, so they do not depend on its check of build.json.
    if (const std::optional<int> code = shell.RunCommand()) return *code;
    std::string why;
    if (!shell.ReadBuild(why)) return Fail("cannot start: " + why);
    std::optional<std::string> failure;
    const int code = shell.RunSession(failure);
    // By now RunSession has destroyed its SdlSession, so the message appears after the window is
    // gone. A failure always gives 1, whatever code holds.
    return failure ? Fail(*failure) : code;
}

// --help wins over a command given with it.
std::optional<int> Shell::RunCommand() {
    if (opt_.help) {
        std::fputs(ShellOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (opt_.command == "validate") return cwtools::RunValidate(opt_.commandArgs, content_, std::cout, std::cerr);
    if (opt_.command == "save")
        return cwtools::RunSave(opt_.commandArgs, opt_.dataDir.empty() ? ShellOptions::DefaultDataDir() : opt_.dataDir, std::cout, std::cerr);
    if (opt_.command == "tour") return cwtools::RunTour(opt_.commandArgs, content_, std::cout, std::cerr);
    return std::nullopt;
}

bool Shell::ReadBuild(std::string& error) {
    std::filesystem::path buildFile = content_ / "build.json";
    std::error_code ec;
    // The error_code overload reports a file system error as false instead of throwing, so an
    // unreadable path ends in this message as well.
    if (!std::filesystem::exists(buildFile, ec)) {
        error = buildFile.string() + " is missing (the content folder needs build.json and scenes/)";
        return false;
    }
    engine::BuildSettings build;
    if (!engine::BuildSettings::Load(buildFile, build, error)) return false;
    if (build.scenes.empty()) {
        error = buildFile.string() + " lists no scenes";
        return false;
    }
    firstScene_ = build.scenes[0];
    return true;
}

int Shell::RunSession(std::optional<std::string>& failure) {
    SdlSession sdl;
    if (!StartSdl(sdl, failure)) return 1;
    int code = 0;
    std::vector<autoplay::DayRow> played;  // an autoplay run's days, for the plot
    {
        // The engine lives in this inner block, so it is destroyed before the report is written
        // and before sdl releases the window. The played days sit outside the block because
        // WriteReport needs them afterwards.
        std::unique_ptr<engine::Engine> eng = StartEngine();
        engine::RenderModule* renderer = eng->GetModule<engine::RenderModule>();
        if (!renderer) {
            failure = "the renderer is missing from this build";
            return 1;
        }
        if (!OpenSurface(*renderer, sdl, failure)) return 1;
        // A save that cannot be used (not a damaged one, which is moved aside) stops the game:
        // playing on without it would lose every day played.
        if (const std::string& why = eng->store().openError(); !why.empty())
            return Tell("The game cannot use its save and stops; the save was not changed.\n"
                        "Игра не может открыть сохранение и закрывается; сохранение не изменено.\n\n" +
                            why + "\n\nFree some disk space or make the data folder writable, then start again.",
                        sdl.window);
        code = PlayFirstScene(*eng, *renderer, sdl.window, played);
    }
    return WriteReport(code, played);
}

bool Shell::StartSdl(SdlSession& sdl, std::optional<std::string>& failure) {
    // Zero starts no subsystem; video is opened separately by OpenDisplay, and only when the run
    // is not headless.
    if (SDL_Init(0) != 0) {
        failure = std::string("SDL does not start: ") + SDL_GetError();
        return false;
    }
    sdl.started = true;
    display_ = !opt_.headless && OpenDisplay();
    // The last argument overwrites a value already in the environment, so a headless run gets the
    // dummy driver even if the user chose another.
    if (!display_) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    return true;
}

std::unique_ptr<engine::Engine> Shell::StartEngine() {
    engine::EngineOptions eo;
    eo.contentDir = content_;
    eo.dataDir = opt_.dataDir.empty() ? ShellOptions::DefaultDataDir() : opt_.dataDir;
    // Without --seed each run draws a new one. It is kept in seed_ because StartBot hands the same
    // number to the bot, so one --seed fixes both.
    eo.seed = opt_.seed ? *opt_.seed : std::random_device{}();
    eo.headless = !display_;
    seed_ = eo.seed;

    auto eng = std::make_unique<engine::Engine>(eo);
    // Only DesktopDevice offers these overrides; with another kind of device the cast gives null
    // and the option has no effect.
    if (!opt_.lang.empty())
        if (auto* d = dynamic_cast<engine::DesktopDevice*>(&eng->device()))
            d->SetLanguageOverride(engine::DesktopDevice::ParseLanguageCode(opt_.lang));
    // Parse has already refused a text that ParseGeneral cannot read, so the time is not checked
    // again.
    if (!opt_.now.empty())
        if (auto* d = dynamic_cast<engine::DesktopDevice*>(&eng->device())) d->SetClock(engine::ParseGeneral(opt_.now));
    return eng;
}

bool Shell::OpenSurface(engine::RenderModule& renderer, SdlSession& sdl, std::optional<std::string>& failure) {
    std::string why;
    if (display_) {
        sdl.window = SDL_CreateWindow("Counterweight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
                                      SDL_WINDOW_RESIZABLE);
        // When the window was not created, AttachWindow is not called and the reason comes from
        // SDL; otherwise the renderer's own message is passed on.
        if (!sdl.window || !renderer.AttachWindow(sdl.window, why)) {
            failure = sdl.window ? why : std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        // SDL sends SDL_TEXTINPUT events only while text input is on, and SdlInput turns those
        // into the engine's typed text.
        SDL_StartTextInput();
        return true;
    }
    // There is no window to take a size from, so the screen size is set directly, even when
    // nothing will be drawn.
    engine::Screen::SetSize(kWindowWidth, kWindowHeight);
    // Headless frames are drawn only when they will be looked at.
    if ((!opt_.screenshot.empty() || opt_.draw) && !renderer.AttachSoftware(kWindowWidth, kWindowHeight, why)) {
        failure = why;
        return false;
    }
    return true;
}

int Shell::PlayFirstScene(engine::Engine& eng, engine::RenderModule& renderer, SDL_Window* window,
                          std::vector<autoplay::DayRow>& played) {
    std::vector<std::string> errors;
    // Taken before the menu starts: a gift it gives moves the reminder on.
    std::vector<engine::Reminder> due = TakeDueReminders(eng);
    if (!eng.LoadNow(firstScene_, &errors)) {
        std::string all = "the first scene '" + firstScene_ + "' does not load:";
        for (auto& e : errors) all += "\n  " + e;
        return Tell(all, window);
    }
    ShowReminders(eng, due);
    if (!opt_.testAd.empty()) testAd_ = std::make_unique<TestAdRun>(eng, opt_.testAd == "watch");
    std::unique_ptr<autoplay::AutoplaySession> bot;
    // If the bot cannot begin, code becomes 1 and RunFrames gets false, so no frame runs. The
    // steps below still follow, with bot null.
    const bool botReady = StartBot(eng, bot);
    int code = botReady ? 0 : 1;
    RunFrames(eng, renderer, window, bot.get(), botReady);
    testAd_.reset();  // its listeners sit on the engine's ad network
    std::string why;
    // Taken after the loop, so it shows the last frame. A failure here, or a stuck bot below,
    // replaces a code of 0 with 1.
    if (!opt_.screenshot.empty() && !engine::Screenshot(opt_.screenshot, why)) code = Fail(why);
    if (bot) {
        std::printf("%s\n", bot->Summary().c_str());
        std::fflush(stdout);
        if (bot->stuck()) code = Fail("autoplay: " + bot->problem());
        played = bot->days();
    }
    return code;
}

// True with bot left null means that no bot was asked for; after a failed Begin the bot is
// released too, so callers can rely on a non-null bot having begun.
bool Shell::StartBot(engine::Engine& eng, std::unique_ptr<autoplay::AutoplaySession>& bot) {
    if (!opt_.autoplay) return true;
    autoplay::AutoplayOptions ao;
    ao.days = opt_.autoplayDays;
    ao.seed = seed_;
    ao.mistakes = opt_.mistakes;
    ao.cookieDay = opt_.cookieDay;
    ao.plainDays = opt_.plainDays;
    ao.switchLanguageDay = opt_.switchLanguageDay;
    ao.reportDir = opt_.reportDir;
    bot = std::make_unique<autoplay::AutoplaySession>(eng, ao);
    std::string why;
    if (bot->Begin(&why)) return true;
    Fail(why);
    bot.reset();
    return false;
}

void Shell::RunFrames(engine::Engine& eng, engine::RenderModule& renderer, SDL_Window* window,
                      autoplay::AutoplaySession* bot, bool running) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const bool reportFirst = opt_.printFirstFrame || EnvSet("CW_PRINT_FIRST_FRAME");
    SdlInput input;
    bool fullScreen = false;
    SDL_Rect windowed{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight};
    // The shared wish starts equal to the local fullScreen, so the comparison in the loop reacts
    // only to changes made from here on.
    engine::Screen::fullScreen(false);
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto paceStart = std::chrono::steady_clock::now();
    for (long long frame = 0; running && !g_stop;) {
        if (window) {
            running = PumpEvents(window, renderer, input, bot != nullptr);
            if (!running) break;
        }
        double dt = kHeadlessStep;
        if (window) {
            Uint64 now = SDL_GetPerformanceCounter();
            // Capped at a quarter of a second: after a stall of 3 s the game moves on by 0.25 s
            // rather than leaping ahead.
            dt = std::clamp((now - last) / freq, 0.0, 0.25);
            last = now;
        }
        // A test video plays out before the bot takes the pointer.
        if (testAd_ && !testAd_->done()) {
            // One of the three branches runs per frame. With the bot, dt goes to its Frame and
            // this loop makes no Tick call of its own.
            testAd_->Frame(dt);
            eng.Tick(dt);
        } else if (bot) {
            bot->Frame(dt);
        } else {
            eng.Tick(dt);
        }
        ++frame;
        // Measured from the time point handed to Run, so start-up and scene loading are included.
        if (frame == 1 && reportFirst) {
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
            std::printf("first frame: %.1f ms\n", ms);
            std::fflush(stdout);
        }
        // The game may ask for full screen too.
        if (window && engine::Screen::fullScreen() != fullScreen) {
            fullScreen = engine::Screen::fullScreen();
            SetFullScreen(window, fullScreen, windowed);
            renderer.Resize(0, 0);
        }
        // Checked after counting, so --frames 1 runs exactly one frame; the default of -1 sets no
        // limit.
        if (opt_.frames > 0 && frame >= opt_.frames) break;
        if (bot && bot->done()) break;
        // Each wake-up time is counted from paceStart, so frame 60 is due at 1 s and small delays
        // do not add up. Headless runs with --frames or a bot skip the wait and go as fast as they
        // can.
        if (!window && opt_.frames < 0 && !bot) {
            // An endless headless run keeps real time.
            std::this_thread::sleep_until(paceStart + std::chrono::microseconds(static_cast<long long>(frame * kHeadlessStep * 1e6)));
        }
    }
}

// The plot is tried only for an autoplay run with --report that ended with 0; a failed write turns
// that 0 into 1.
int Shell::WriteReport(int code, const std::vector<autoplay::DayRow>& played) {
    std::string why;
    if (opt_.autoplay && !opt_.reportDir.empty() && code == 0 &&
        !autoplay::BalanceReport::WritePlot(played, opt_.reportDir / autoplay::BalanceReport::kPlotName, &why))
        code = Fail(why);
    return code;
}

}  // namespace app
