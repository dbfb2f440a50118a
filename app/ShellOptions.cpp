/*
 * Turns the command line into a ShellOptions value and supplies the help text and the default save
 * folder. Parse walks the words once, left to right: each option checks its own value and stops at
 * the first error with a message. A tool's name switches the rest of the walk over to collecting
 * that tool's arguments. One rule that spans several options is checked after the loop, so the
 * order of options does not matter to it.
 */
#include "app/ShellOptions.h"

#include <cstdlib>

#include "engine/platform/DateTime.h"

namespace app {
namespace {

// The limit of ten digits keeps std::stoull from overflowing and throwing: the largest text
// accepted is 9999999999. Callers must test this before they convert, and then apply their own
// range. Signs, spaces and the empty string are refused.
bool AllDigits(const std::string& s) {
    if (s.empty() || s.size() > 10) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// Parse also accepts --draw and --print-first-frame, which are left out of this text on purpose to
// match their hidden status in ShellOptions.h.
std::string ShellOptions::Usage() {
    return "usage: counterweight [options]\n"
           "       counterweight validate | save ... | tour DIR\n"
           "options:\n"
           "  --headless          no window; a software surface, 1/60 s per frame\n"
           "  --data-dir DIR      the save folder (default $XDG_DATA_HOME/counterweight)\n"
           "  --content DIR       the game data folder (default: the one built in)\n"
           "  --seed N            the random seed\n"
           "  --lang ru|en        the language instead of the system's\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   write the last frame as a PNG\n"
           "  --autoplay [DAYS]   let the game play itself for DAYS days (default: until stopped)\n"
           "  --mistakes P        with --autoplay: err on an order with probability P (0..1)\n"
           "  --report DIR        with --autoplay: write DIR/days.csv and DIR/balance.png\n"
           "  --cookie DAY        with --autoplay: after DAY the bot paints and buys a cookie in the machine\n"
           "  --plain-days        with --autoplay: the bot neither shops nor watches videos\n"
           "  --switch-language DAY  with --autoplay: on DAY the bot switches the language in the day's settings\n"
           "  --show-test-ad watch|close  show a rewarded test video at the start and watch it to the\n"
           "                      end or close it early (the close button is clicked like a player would)\n"
           "  --now \"yyyy-MM-dd HH:mm:ss\"  the game's clock starts at this local time and runs on from there\n"
           "  --help              this text\n";
}

std::filesystem::path ShellOptions::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as if it were not set, so the save folder does not move
    // with the current directory.
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "counterweight";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "counterweight";
    return std::filesystem::path("counterweight-data");
}

bool ShellOptions::Parse(const std::vector<std::string>& args, ShellOptions& out, std::string& error) {
    // Starts from the defaults, so nothing left in out by the caller survives. After a failure it
    // holds the options read up to the error.
    out = ShellOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // After a tool's name every word is the tool's, except the folders the tools work on.
        if (!out.command.empty() && arg.rfind("--data-dir", 0) != 0 && arg.rfind("--content", 0) != 0) {
            // With "save --seed 5" both later words land here, and a --help after a tool's name is
            // the tool's as well. The folder options fall through to the branches below and may
            // stand on either side of the tool's name.
            out.commandArgs.push_back(arg);
            continue;
        }
        // Splits "--seed=5" into "--seed" and "5" at the first equals sign, so a value may itself
        // contain one. Words without the two leading dashes are left whole.
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        // An inline value wins; otherwise the next word is consumed by moving i, even if it looks
        // like an option: "--lang --headless" takes "--headless" as the language, which is then
        // refused. An empty value counts as missing in both forms.
        auto value = [&](std::string& v) {
            if (inlineValue) {
                v = *inlineValue;
            } else if (i + 1 < args.size()) {
                v = args[++i];
            } else {
                error = arg + " needs a value";
                return false;
            }
            if (v.empty()) {
                error = arg + " needs a value";
                return false;
            }
            return true;
        };
        // Refuses a form such as "--headless=1" instead of dropping the value unnoticed.
        auto noValue = [&] {
            if (!inlineValue) return true;
            error = arg + " takes no value";
            return false;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            if (!noValue()) return false;
            out.help = true;
        } else if (arg == "--headless") {
            if (!noValue()) return false;
            out.headless = true;
        } else if (arg == "--draw") {
            if (!noValue()) return false;
            out.draw = true;
        } else if (arg == "--print-first-frame") {
            if (!noValue()) return false;
            out.printFirstFrame = true;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            out.dataDir = v;
        } else if (arg == "--content") {
            if (!value(v)) return false;
            out.contentDir = v;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            // The range is tested before the cast to 32 bits, so 4294967296 is refused and does
            // not wrap round to 0.
            if (!AllDigits(v) || std::stoull(v) > 0xFFFFFFFFull) {
                error = "--seed needs a whole number 0..4294967295, not '" + v + "'";
                return false;
            }
            out.seed = static_cast<std::uint32_t>(std::stoull(v));
        } else if (arg == "--lang") {
            if (!value(v)) return false;
            if (v != "ru" && v != "en") {
                error = "--lang is ru or en, not '" + v + "'";
                return false;
            }
            out.lang = v;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            // The upper bound of one thousand million also keeps the number within an int.
            if (!AllDigits(v) || std::stoull(v) < 1 || std::stoull(v) > 1000000000ull) {
                error = "--frames needs a positive whole number, not '" + v + "'";
                return false;
            }
            out.frames = static_cast<int>(std::stoull(v));
        } else if (arg == "--show-test-ad") {
            if (!value(v)) return false;
            if (v != "watch" && v != "close") {
                error = "--show-test-ad is watch or close, not '" + v + "'";
                return false;
            }
            out.testAd = v;
        } else if (arg == "--now") {
            if (!value(v)) return false;
            // The result is used only as a check; the text is stored, and StartEngine parses it
            // again.
            if (!engine::ParseGeneral(v)) {
                error = "--now needs a local time like \"2026-03-01 10:00:00\", not '" + v + "'";
                return false;
            }
            out.now = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            out.screenshot = v;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
            std::string days;
            // The number of days is optional, so the next word is taken only if it is all digits:
            // "--autoplay --headless" leaves the days unset, while "--autoplay 0" takes the 0 and
            // is refused below. After an equals sign a value is required, so "--autoplay=" is an
            // error.
            if (inlineValue) days = *inlineValue;
            else if (i + 1 < args.size() && AllDigits(args[i + 1])) days = args[++i];
            if (inlineValue || !days.empty()) {
                if (!AllDigits(days) || std::stoull(days) < 1 || std::stoull(days) > 100000) {
                    error = "--autoplay takes a number of days (1..100000), not '" + days + "'";
                    return false;
                }
                out.autoplayDays = static_cast<int>(std::stoull(days));
            }
        } else if (arg == "--mistakes") {
            if (!value(v)) return false;
            char* end = nullptr;
            const double p = std::strtod(v.c_str(), &end);
            // The end pointer must reach the end of the text, so "0.5x" is refused. The range is
            // written as a negated test because NaN fails each comparison and is refused that way
            // too.
            if (!end || *end != '\0' || !(p >= 0 && p <= 1)) {
                error = "--mistakes needs a probability 0..1, not '" + v + "'";
                return false;
            }
            out.mistakes = p;
        } else if (arg == "--cookie") {
            if (!value(v)) return false;
            char* end = nullptr;
            const long d = std::strtol(v.c_str(), &end, 10);
            // On overflow strtol returns the largest or smallest long, which the range test
            // refuses, so errno need not be read.
            if (!end || *end != '\0' || d < 1 || d > 100000) {
                error = "--cookie needs a day number (1..100000), not '" + v + "'";
                return false;
            }
            out.cookieDay = static_cast<int>(d);
        } else if (arg == "--plain-days") {
            out.plainDays = true;
        } else if (arg == "--switch-language") {
            if (!value(v)) return false;
            char* end = nullptr;
            const long d = std::strtol(v.c_str(), &end, 10);
            // The same checks as for --cookie; a day of 0 is refused because 0 is the default that
            // stands for no such day.
            if (!end || *end != '\0' || d < 1 || d > 100000) {
                error = "--switch-language needs a day number (1..100000), not '" + v + "'";
                return false;
            }
            out.switchLanguageDay = static_cast<int>(d);
        } else if (arg == "--report") {
            if (!value(v)) return false;
            out.reportDir = v;
        } else if (out.command.empty() && (arg == "validate" || arg == "save" || arg == "tour")) {
            // From the next word on, the test at the top of the loop collects the tool's
            // arguments. Options before the name were still read as the shell's own.
            out.command = arg;
        } else {
            // Shows the word as it was typed, since arg may have lost its "=value" part.
            error = "unknown " + std::string(arg.rfind("-", 0) == 0 ? "option" : "argument") + " '" + args[i] + "'";
            return false;
        }
    }
    // Checked after the loop so that --autoplay may come after the options that need it.
    // "--mistakes 0" passes without it, as it equals the default. When both options are present
    // the message names --report, and with a tool the rule is not applied.
    if (!out.autoplay && (out.mistakes > 0 || !out.reportDir.empty()) && out.command.empty()) {
        error = std::string(out.reportDir.empty() ? "--mistakes" : "--report") + " needs --autoplay";
        return false;
    }
    return true;
}

}  // namespace app
