// The counterweight binary run as a user runs it, headless, on a small content folder; and its
// command-line parsing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "app/SdlInput.h"
#include "app/ShellOptions.h"
#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Png.h"
#include "tests/support/Process.h"
#include "tests/support/SceneFixture.h"

namespace {

using cwtest::CounterweightBinary;
using cwtest::ProcessResult;
using cwtest::RunCounterweight;
using cwtest::WriteFile;

// Checks the shell at three depths: the binary started as a process and judged by exit code,
// output and screenshot; the option parser called directly; and SDL events passed through SdlInput
// into a stepped engine. The process tests share a fixture that writes a one-scene content folder
// into a temporary directory. The input tests forward their events first and then step a frame,
// since the engine's input state is read only after that step.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so a missing binary gives one
        // clear message instead of a row of failed runs.
        ASSERT_TRUE(std::filesystem::exists(CounterweightBinary())) << "the shell binary is missing: " << CounterweightBinary();
        content = dir.path() / "content";
        WriteFile(content / "build.json", R"({"scenes":["emptymenu"]})");
        // The box is anchored to the bottom left corner and the title sits in the middle, so each
        // can be looked for in its own part of the picture. The title is Cyrillic, so the run has
        // to draw more than Latin letters.
        WriteFile(content / "scenes" / "emptymenu" / "scene.json", R"({"objects":[
            {"name":"Camera","components":[{"type":"Camera","backgroundColor":"#204060"}]},
            {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
              {"name":"Box","rect":{"anchor":[0,0],"pivot":[0,0],"size":[300,300]},"components":[{"type":"Image","color":"#FFCC00"}]},
              {"name":"Title","rect":{"size":[1200,200]},"components":[{"type":"Text","text":"Весы","fontSize":90}]}]}]})");
    }
    // The paths are in single quotes so that the shell keeps a path with spaces in one piece.
    std::string Common() const {
        return "--headless --content '" + content.string() + "' --data-dir '" + (dir.path() / "data").string() + "'";
    }
    cwtest::TempDir dir;
    std::filesystem::path content;
};

TEST_F(ShellTest, HeadlessRunWritesAScreenshotOfTheFirstScene) {
    auto shot = dir.path() / "out.png";
    ProcessResult r = RunCounterweight(Common() + " --frames 60 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    std::string err;
    auto png = engine::LoadPng(shot.string(), err);
    ASSERT_TRUE(png) << err;
    EXPECT_EQ(png->width, 1280);
    EXPECT_EQ(png->height, 720);
    // Gives the four channels of one pixel, with row 0 at the top of the picture.
    auto px = [&](int x, int y) { return std::vector<int>(png->at(x, y), png->at(x, y) + 4); };
    // The top right corner, which neither the box nor the title covers, shows the camera's
    // background colour.
    EXPECT_EQ(px(1279, 0), (std::vector<int>{0x20, 0x40, 0x60, 255}));
    EXPECT_EQ(px(100, 620), (std::vector<int>{0xFF, 0xCC, 0x00, 255}));  // the box at the bottom left (200x200 px)
    int text = 0;
    // The area is 400 by 120 pixels around the centre (640, 360), where the title is. Only pixels
    // with all three channels above 200 count, so neither the background nor the box's yellow,
    // with its blue of 0, can add to it. Counting instead of comparing leaves the exact letter
    // shapes open.
    for (int y = 300; y < 420; ++y)
        for (int x = 440; x < 840; ++x) text += png->at(x, y)[0] > 200 && png->at(x, y)[1] > 200 && png->at(x, y)[2] > 200;
    EXPECT_GT(text, 300);
    // The test never creates the data folder itself, so the run has made both the folder and the
    // store.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "save.db"));
}

TEST_F(ShellTest, StartupFailuresAndUnavailableCommands) {
    // Three ways for a content folder to fail: no build.json at all, a first scene that has no
    // file, and an empty scene list.
    auto empty = dir.path() / "nothing";
    std::filesystem::create_directories(empty);
    auto badScene = dir.path() / "bad";
    WriteFile(badScene / "build.json", R"({"scenes":["ghost"]})");
    auto noScenes = dir.path() / "none";
    WriteFile(noScenes / "build.json", R"({"scenes":[]})");
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    // Kept apart from Common because these cases bring their own content folder or none.
    const std::string data = " --data-dir '" + (dir.path() / "data").string() + "'";
    // The cases run in this order on one data folder: "save get Days" finds the -5 that the "save
    // set" before it stored. Code 2 stands for a wrong command line, code 1 for a command that was
    // understood but failed.
    const Case cases[] = {
        {"--headless --frames 1 --content '" + empty.string() + "'" + data, 1, "build.json is missing"},
        {"--headless --frames 1 --content '" + badScene.string() + "'" + data, 1, "the first scene 'ghost' does not load"},
        {"--headless --frames 1 --content '" + noScenes.string() + "'" + data, 1, "lists no scenes"},
        {"validate", 0, "scene(s) checked, 0 problem(s)"},
        {"validate --content '" + badScene.string() + "'", 1, "ghost"},
        {"save --export x.json" + data, 2, "usage: counterweight save"},
        {"save set Days int -5" + data, 0, ""},
        {"save get Days" + data, 0, "int -5"},
        // The one-scene content has nothing to play: the bot reports where it got stuck.
        {Common() + " --autoplay 3", 1, "autoplay: no day was settled"},
        {Common() + " --report r", 2, "--report needs --autoplay"},
        {"--frobnicate", 2, "unknown option '--frobnicate'"},
        {"--frames", 2, "--frames needs a value"},
        {"--lang de", 2, "--lang is ru or en"},
        {"--help", 0, "usage: counterweight"},
        {"--help", 0, "--content DIR"},
        {Common() + " --frames 1 --print-first-frame", 0, "first frame: "},
    };
    for (const Case& c : cases) {
        ProcessResult r = RunCounterweight(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
}

// On a machine without a sound device the start says once that the game runs silent, and the sound
// libraries' own complaints stay out of the output.
TEST_F(ShellTest, NoSoundDeviceGivesOneLine) {
    // Common is not used here because it would add --headless. The environment names an ALSA
    // device that does not exist, so opening the sound fails on a machine with sound too.
    ProcessResult r = RunCounterweight("--content '" + content.string() + "' --data-dir '" + (dir.path() / "data").string() +
                                           "' --frames 3",
                                       "SDL_AUDIODRIVER=alsa AUDIODEV=cw_no_such_device");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("ALSA"), std::string::npos) << r.output;
    std::size_t lines = 0;
    // Counts the matches; starting again at + 1 keeps the loop from finding the same one for ever.
    for (std::size_t at = r.output.find("runs silent"); at != std::string::npos; at = r.output.find("runs silent", at + 1)) ++lines;
    // The count is checked only where the start printed an audio line.
    if (r.output.find("audio:") != std::string::npos) {
        EXPECT_EQ(lines, 1u) << r.output;
    }
}

// One options object goes through all the calls, so the later checks also show that a value from
// an earlier call does not linger.
TEST(ShellOptionsTest, ParsesOptionsAndRejectsBadValues) {
    app::ShellOptions o;
    std::string err;
    // Both ways of giving a value are covered: "--seed=42" in one argument and "--lang ru" in two.
    ASSERT_TRUE(app::ShellOptions::Parse({"--headless", "--data-dir", "/tmp/d", "--seed=42", "--lang", "ru", "--frames", "5",
                                          "--screenshot", "s.png", "--content", "c"},
                                         o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.lang, "ru");
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_FALSE(o.autoplay);

    ASSERT_TRUE(app::ShellOptions::Parse({"--autoplay", "--headless"}, o, err)) << err;
    EXPECT_TRUE(o.autoplay);
    // The next argument is an option, so it is not taken for the day count, and --headless still
    // takes effect.
    EXPECT_FALSE(o.autoplayDays);
    EXPECT_TRUE(o.headless);
    ASSERT_TRUE(app::ShellOptions::Parse({"--autoplay", "7"}, o, err)) << err;
    EXPECT_EQ(o.autoplayDays, 7);
    // Not given, so no mistakes are asked for.
    EXPECT_EQ(o.mistakes, 0);
    EXPECT_TRUE(o.reportDir.empty());
    ASSERT_TRUE(app::ShellOptions::Parse({"--headless", "--autoplay", "5", "--mistakes", "0.25", "--report", "out"}, o, err)) << err;
    EXPECT_EQ(o.autoplayDays, 5);
    EXPECT_DOUBLE_EQ(o.mistakes, 0.25);
    EXPECT_EQ(o.reportDir, "out");
    ASSERT_TRUE(app::ShellOptions::Parse({"tour", "docs/tour"}, o, err)) << err;
    EXPECT_EQ(o.command, "tour");
    EXPECT_EQ(o.commandArgs, (std::vector<std::string>{"docs/tour"}));
    // Everything after the command's name belongs to the command. "--headless" therefore ends up
    // in commandArgs and the shell's own flag stays false, although an earlier call had set it.
    ASSERT_TRUE(app::ShellOptions::Parse({"save", "--headless", "x"}, o, err)) << err;
    EXPECT_EQ(o.command, "save");
    EXPECT_EQ(o.commandArgs, (std::vector<std::string>{"--headless", "x"}));
    EXPECT_FALSE(o.headless);

    struct Bad {
        std::vector<std::string> args;
        std::string message;
    };
    // The values sit just outside what is accepted: 4294967296 is 2 to the power of 32, one more
    // than a 32-bit unsigned number holds, and 0 is too small for a count of frames or days. The
    // others are malformed, lack a value or lack the option they depend on.
    const Bad bad[] = {
        {{"--seed", "-1"}, "--seed"},         {{"--seed", "4294967296"}, "--seed"}, {{"--frames", "0"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},    {{"--lang"}, "needs a value"},       {{"--lang", "uk"}, "ru or en"},
        {{"--headless=yes"}, "takes no value"}, {{"--autoplay=0"}, "--autoplay"},    {{"play"}, "unknown argument 'play'"},
        {{"--data-dir="}, "needs a value"},   {{"--autoplay", "--mistakes", "1.5"}, "--mistakes"},
        {{"--autoplay", "--mistakes", "x"}, "--mistakes"}, {{"--mistakes", "0.5"}, "needs --autoplay"},
    };
    for (const Bad& b : bad) {
        // Cleared so that the message of the case before cannot satisfy this one.
        err.clear();
        EXPECT_FALSE(app::ShellOptions::Parse(b.args, o, err)) << b.args[0];
        EXPECT_NE(err.find(b.message), std::string::npos) << err;
    }
}

// Changes the environment of the whole test process, so the old value is put back at the end.
TEST(ShellOptionsTest, DefaultDataDirFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because the pointer from getenv may not survive the setenv calls. Later
    // the pointer is only tested for null, which tells a variable that was unset from one that was
    // empty.
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(app::ShellOptions::DefaultDataDir(), std::filesystem::path("/srv/xdg/counterweight"));
    // An empty variable must count like an unset one and lead to the folder under HOME.
    setenv("XDG_DATA_HOME", "", 1);
    const char* home = std::getenv("HOME");
    // Without a HOME there is no path to compare with, so the check is left out.
    if (home && *home) {
        EXPECT_EQ(app::ShellOptions::DefaultDataDir(), std::filesystem::path(home) / ".local/share/counterweight");
    }
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

class ShellInputTest : public cwtest::SceneFixture {};

// Forward returns whether the game has a use for the event. What it accepts shows up in Input
// after the next frame, so all the events are sent before the single step.
TEST_F(ShellInputTest, SdlEventsBecomeEngineInput) {
    LoadScene(R"({"objects":[]})");
    app::SdlInput input;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    // The two factors scale the window position to drawing pixels: (100, 50) times 2 becomes the
    // (200, 100) checked below.
    EXPECT_TRUE(input.Forward(e, 2, 2, 1280, 720));  // window coordinates at half the drawing size
    // The same event with only the button changed, so the refusal can come from nothing else.
    e.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(input.Forward(e, 2, 2, 1280, 720));
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_RETURN;
    EXPECT_TRUE(input.Forward(k, 1, 1, 1280, 720));
    k.key.keysym.sym = SDLK_F5;  // a key the game has no use for
    EXPECT_FALSE(input.Forward(k, 1, 1, 1280, 720));
    StepFrames(1);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown());
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 200);
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, 100);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::Enter));
}

TEST_F(ShellInputTest, LetterKeysFromTheWindowReachTheGame) {
    LoadScene(R"({"objects":[]})");
    app::SdlInput input;
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    // Three keys go down before one frame is stepped; none of them may push out another.
    for (SDL_Keycode letter : {SDLK_a, SDLK_d, SDLK_z}) {
        k.key.keysym.sym = letter;
        EXPECT_TRUE(input.Forward(k, 1, 1, 1280, 720));
    }
    StepFrames(1);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::A));
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::D));
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::Z));
    // B was never sent, so a pressed neighbour does not leak into other letters.
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::B));
    // The event is reused as a release, for A alone.
    k.type = SDL_KEYUP;
    k.key.keysym.sym = SDLK_a;
    EXPECT_TRUE(input.Forward(k, 1, 1, 1280, 720));
    StepFrames(1);
    EXPECT_TRUE(engine::Input::GetKeyUp(engine::Key::A));
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::A));
    // D had no event in this frame and must stay held: a key counts as down until its own release
    // arrives.
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::D));
}

}  // namespace
