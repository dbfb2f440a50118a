// The game in a real window on a virtual X display with no window manager (skipped where Xvfb or
// xdotool is missing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/SceneFixture.h"

namespace {

bool Have(const char* tool) { return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

// F11 fills the display and a second F11 gives the window back its size: each step's window
// geometry, as X reports it, is printed by the script.
TEST(WindowTest, FullScreenAndBackWithoutAWindowManager) {
    if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
    cwtest::TempDir dir;
    // Xvfb picks a free display itself and writes its number: suites running side by side (or a
    // display already taken) never share one.
    const std::string displayFile = (dir.path() / "display").string();
    const std::string script = "displayfile='" + displayFile + R"sh('
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 & xvfb=$!
trap 'kill $game $xvfb 2>/dev/null' EXIT
for i in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$displayfile")"
for i in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
SDL_AUDIODRIVER=dummy ')sh" + cwtest::CounterweightBinary() + "' --data-dir '" + dir.path().string() + R"sh(' >"$displayfile.log" 2>&1 & game=$!
size() { xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p'; }
# up to 60 s: the whole suite may be starting beside it
for i in $(seq 600); do w=$(xdotool search --name '^Counterweight$' 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.1; done
if [ -z "$w" ]; then echo "no window; the game's output:"; cat "$displayfile.log"; kill -0 $game 2>/dev/null && echo "(still running)"; exit 1; fi
# waits (up to 10 s, the machine may be busy) for the window to change from the given size
changed() { for i in $(seq 100); do s=$(size); [ "$s" != "$1" ] && break; sleep 0.1; done; echo "$s"; }
sleep 1; was=$(size); echo "windowed $was"
xdotool key --window "$w" F11; now=$(changed "$was"); echo "full $now"
xdotool key --window "$w" F11; echo "back $(changed "$now")"
)sh";
    const cwtest::ProcessResult r = cwtest::RunCommand("bash -c '" + [&] {
        std::string quoted;
        for (char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted;
    }() + "'");
    EXPECT_NE(r.output.find("windowed 1280x720"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("full 1600x900"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("back 1280x720"), std::string::npos) << r.output;
}
