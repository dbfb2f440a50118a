#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ShellOptions.h"

struct SDL_Window;

namespace engine {
class Engine;
class RenderModule;
}  // namespace engine

namespace app {
namespace autoplay {
class AutoplaySession;
struct DayRow;
}  // namespace autoplay
class TestAdRun;

// The desktop shell: picks a window or the headless surface, starts the engine on the first
// scene of the build order, runs frames until the window closes (or --frames), then writes the
// screenshot. Returns the process exit code: 0 done, 1 cannot start, 2 a command not available.
class Shell {
public:
    static int Run(const ShellOptions& options, std::chrono::steady_clock::time_point started);
    ~Shell();

private:
    struct SdlSession;  // SDL and the window, released when it goes out of scope

    Shell(const ShellOptions& options, std::chrono::steady_clock::time_point started);

    // --help and the validate, save and tour commands; nullopt when the game itself runs.
    std::optional<int> RunCommand();
    // The first scene of build.json; false with a message when the game cannot start.
    bool ReadBuild(std::string& error);
    // SDL up to the engine's end; a start-up failure is reported once SDL is released.
    int RunSession(std::optional<std::string>& failure);
    // SDL itself, and whether a window can open (else the dummy video driver).
    bool StartSdl(SdlSession& sdl, std::optional<std::string>& failure);
    std::unique_ptr<engine::Engine> StartEngine();
    // The window, or the headless screen size and (when frames are looked at) the software surface.
    bool OpenSurface(engine::RenderModule& renderer, SdlSession& sdl, std::optional<std::string>& failure);
    // The first scene, the bot if asked for, the frames, then the screenshot and the bot's summary.
    int PlayFirstScene(engine::Engine& eng, engine::RenderModule& renderer, SDL_Window* window,
                       std::vector<autoplay::DayRow>& played);
    // False (reported) when the bot cannot begin; no bot without --autoplay.
    bool StartBot(engine::Engine& eng, std::unique_ptr<autoplay::AutoplaySession>& bot);
    // Frames until the window closes, a signal, --frames or the bot is done; none when !running.
    void RunFrames(engine::Engine& eng, engine::RenderModule& renderer, SDL_Window* window,
                   autoplay::AutoplaySession* bot, bool running);
    // The autoplay run's balance plot, when the run went well.
    int WriteReport(int code, const std::vector<autoplay::DayRow>& played);

    const ShellOptions& opt_;
    std::chrono::steady_clock::time_point started_;
    std::filesystem::path content_;
    std::string firstScene_;
    bool display_ = false;  // a window rather than the headless surface
    std::uint32_t seed_ = 0;
    std::unique_ptr<TestAdRun> testAd_;  // --show-test-ad, until its video has closed
};

}  // namespace app
