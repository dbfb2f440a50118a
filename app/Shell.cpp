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
#include "app/autoplay/AutoplaySession.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/Device.h"
#include "engine/render/Capture.h"
#include "engine/render/Renderer.h"

namespace app {
namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 720;
constexpr double kHeadlessStep = 1.0 / 60.0;

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Fail(const std::string& message) {
    std::fprintf(stderr, "counterweight: %s\n", message.c_str());
    return 1;
}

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
    if (name.empty() || name == "dummy" || name == "offscreen") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

}  // namespace

int Shell::Run(const ShellOptions& opt, std::chrono::steady_clock::time_point started) {
    if (opt.help) {
        std::fputs(ShellOptions::Usage().c_str(), stdout);
        return 0;
    }
    std::filesystem::path content = opt.contentDir.empty() ? std::filesystem::path(CW_SOURCE_DIR) / "content" : opt.contentDir;
    if (opt.command == "validate") return cwtools::RunValidate(opt.commandArgs, content, std::cout, std::cerr);
    if (opt.command == "save")
        return cwtools::RunSave(opt.commandArgs, opt.dataDir.empty() ? ShellOptions::DefaultDataDir() : opt.dataDir, std::cout, std::cerr);
    if (opt.command == "tour") return cwtools::RunTour(opt.commandArgs, content, std::cout, std::cerr);

    std::filesystem::path buildFile = content / "build.json";
    std::error_code ec;
    if (!std::filesystem::exists(buildFile, ec))
        return Fail("cannot start: " + buildFile.string() + " is missing (the content folder needs build.json and scenes/)");
    engine::BuildSettings build;
    std::string why;
    if (!engine::BuildSettings::Load(buildFile, build, why)) return Fail("cannot start: " + why);
    if (build.scenes.empty()) return Fail("cannot start: " + buildFile.string() + " lists no scenes");

    if (SDL_Init(0) != 0) return Fail(std::string("SDL does not start: ") + SDL_GetError());
    bool display = !opt.headless && OpenDisplay();
    if (!display) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);

    engine::EngineOptions eo;
    eo.contentDir = content;
    eo.dataDir = opt.dataDir.empty() ? ShellOptions::DefaultDataDir() : opt.dataDir;
    eo.seed = opt.seed ? *opt.seed : std::random_device{}();
    eo.headless = !display;

    SDL_Window* window = nullptr;
    int code = 0;
    std::vector<autoplay::DayRow> played;  // an autoplay run's days, for the plot
    {
        auto eng = std::make_unique<engine::Engine>(eo);
        if (!opt.lang.empty())
            if (auto* d = dynamic_cast<engine::DesktopDevice*>(&eng->device()))
                d->SetLanguageOverride(engine::DesktopDevice::ParseLanguageCode(opt.lang));
        engine::RenderModule* renderer = eng->GetModule<engine::RenderModule>();
        if (!renderer) {
            eng.reset();
            SDL_Quit();
            return Fail("the renderer is missing from this build");
        }
        if (display) {
            window = SDL_CreateWindow("Counterweight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
                                      SDL_WINDOW_RESIZABLE);
            if (!window || !renderer->AttachWindow(window, why)) {
                std::string msg = window ? why : std::string("cannot open a window: ") + SDL_GetError();
                eng.reset();
                if (window) SDL_DestroyWindow(window);
                SDL_Quit();
                return Fail(msg);
            }
            SDL_StartTextInput();
        } else {
            engine::Screen::SetSize(kWindowWidth, kWindowHeight);
            // Headless frames are drawn only when they will be looked at.
            if ((!opt.screenshot.empty() || opt.draw) && !renderer->AttachSoftware(kWindowWidth, kWindowHeight, why)) {
                eng.reset();
                SDL_Quit();
                return Fail(why);
            }
        }

        std::vector<std::string> errors;
        bool running = true;
        if (!eng->LoadNow(build.scenes[0], &errors)) {
            std::string all = "the first scene '" + build.scenes[0] + "' does not load:";
            for (auto& e : errors) all += "\n  " + e;
            code = Fail(all);
        } else {
            std::unique_ptr<autoplay::AutoplaySession> bot;
            if (opt.autoplay) {
                autoplay::AutoplayOptions ao;
                ao.days = opt.autoplayDays;
                ao.seed = eo.seed;
                ao.mistakes = opt.mistakes;
                ao.reportDir = opt.reportDir;
                bot = std::make_unique<autoplay::AutoplaySession>(*eng, ao);
                if (!bot->Begin(&why)) {
                    code = Fail(why);
                    bot.reset();
                    running = false;
                }
            }
            std::signal(SIGINT, OnSignal);
            std::signal(SIGTERM, OnSignal);
            const bool reportFirst = opt.printFirstFrame || EnvSet("CW_PRINT_FIRST_FRAME");
            SdlInput input;
            bool fullScreen = false;
            engine::Screen::fullScreen(false);
            Uint64 last = SDL_GetPerformanceCounter();
            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            auto paceStart = std::chrono::steady_clock::now();
            for (long long frame = 0; running && !g_stop;) {
                if (window) {
                    SDL_Event e;
                    while (SDL_PollEvent(&e)) {
                        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                            running = false;
                        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                            renderer->Resize(e.window.data1, e.window.data2);
                        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                            engine::Screen::fullScreen(!engine::Screen::fullScreen());
                        }
                        int ww = 1, wh = 1;
                        SDL_GetWindowSize(window, &ww, &wh);
                        int dw = renderer->width(), dh = renderer->height();
                        // While the bot plays, the mouse and fingers are its own; keys still work.
                        const bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                                             e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION;
                        if (!bot || !pointer)
                            input.Forward(e, static_cast<float>(dw) / std::max(1, ww), static_cast<float>(dh) / std::max(1, wh), dw, dh);
                    }
                    if (!running) break;
                }
                double dt = kHeadlessStep;
                if (window) {
                    Uint64 now = SDL_GetPerformanceCounter();
                    dt = std::clamp((now - last) / freq, 0.0, 0.25);
                    last = now;
                }
                if (bot) bot->Frame(dt);
                else eng->Tick(dt);
                ++frame;
                if (frame == 1 && reportFirst) {
                    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                    std::printf("first frame: %.1f ms\n", ms);
                    std::fflush(stdout);
                }
                // The game may ask for full screen too.
                if (window && engine::Screen::fullScreen() != fullScreen) {
                    fullScreen = engine::Screen::fullScreen();
                    SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    renderer->Resize(0, 0);
                }
                if (opt.frames > 0 && frame >= opt.frames) break;
                if (bot && bot->done()) break;
                if (!window && opt.frames < 0 && !bot) {
                    // An endless headless run keeps real time.
                    std::this_thread::sleep_until(paceStart + std::chrono::microseconds(static_cast<long long>(frame * kHeadlessStep * 1e6)));
                }
            }
            if (!opt.screenshot.empty() && !engine::Screenshot(opt.screenshot, why)) code = Fail(why);
            if (bot) {
                std::printf("%s\n", bot->Summary().c_str());
                std::fflush(stdout);
                if (bot->stuck()) code = Fail("autoplay: " + bot->problem());
                played = bot->days();
            }
        }
    }
    if (opt.autoplay && !opt.reportDir.empty() && code == 0 &&
        !autoplay::BalanceReport::WritePlot(played, opt.reportDir / autoplay::BalanceReport::kPlotName, &why))
        code = Fail(why);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace app
