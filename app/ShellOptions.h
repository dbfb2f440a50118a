#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The command line of the counterweight shell.
struct ShellOptions {
    bool help = false;
    bool headless = false;
    std::filesystem::path dataDir;       // empty: DefaultDataDir()
    std::filesystem::path contentDir;    // hidden --content; empty: the built-in content folder
    std::optional<std::uint32_t> seed;
    std::string lang;                    // "", "ru" or "en"
    int frames = -1;                     // stop after this many frames; -1: until closed
    std::string screenshot;              // written after the last frame
    bool autoplay = false;
    std::optional<int> autoplayDays;
    double mistakes = 0;                 // --mistakes P: the bot errs on an order with probability P
    int cookieDay = 0;                   // --cookie DAY: the bot paints and buys a cookie after that day
    bool plainDays = false;              // --plain-days: the bot neither shops nor watches videos
    int switchLanguageDay = 0;           // --switch-language DAY: the bot switches the language on that day
    std::filesystem::path reportDir;     // --report DIR: days.csv and balance.png of the autoplay run
    std::string now;                     // --now "yyyy-MM-dd HH:mm:ss": the device clock starts there
    std::string testAd;                  // --show-test-ad: "", "watch" or "close"
    std::string command;                 // "", "validate", "save" or "tour"
    std::vector<std::string> commandArgs;
    bool draw = false;                   // hidden --draw: draw headless frames without --screenshot
    bool printFirstFrame = false;        // hidden --print-first-frame (also CW_PRINT_FIRST_FRAME=1)

    // False with a message for an unknown option, a missing or bad value.
    static bool Parse(const std::vector<std::string>& args, ShellOptions& out, std::string& error);
    static std::string Usage();
    // $XDG_DATA_HOME/counterweight, else ~/.local/share/counterweight, else ./counterweight-data.
    static std::filesystem::path DefaultDataDir();
};

}  // namespace app
