// scripts/crash_safety.sh against stand-in games that leave known store states behind: the
// check passes sound states and names each broken one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/SceneFixture.h"

namespace {

namespace fs = std::filesystem;

// A stand-in for `counterweight --headless --autoplay --data-dir D --seed S --report R` (and for
// the `save set` that prepares the store, which it takes and ignores): its first
// start books days 1..3 into R/days.csv (money 100, 250, 420; "paid-twice" books them on every
// start, as a game that replays settled days would), writes the store as MODE says, then waits to
// be killed. "days-down" lowers Days on every start after the first. "settled" also appends an
// event and a cut one to analytics.jsonl on each start; "events-broken" and "events-lost" damage it.
const char* kFakeGame = R"sh(#!/usr/bin/env bash
[ "$1" = save ] && exit 0
while [ $# -gt 0 ]; do case "$1" in --data-dir) data="$2"; shift;; --report) report="$2"; shift;; esac; shift; done
mkdir -p "$data" "$report"
printf 'day,revenue,tips,rent,clients,mistakes,streak,money,max_frame_ms,rss_kb\n' > "$report/days.csv"
db="$data/save.db"
if [ ! -f "$db" ] || [ "$MODE" = paid-twice ]; then
printf '1,100.0,10.0,-10.0,5,0,5,100.0,1.00,1000\n2,150.0,10.0,-10.0,5,0,10,250.0,1.00,1000\n3,170.0,10.0,-10.0,5,0,15,420.0,1.00,1000\n' >> "$report/days.csv"
fi
put() { sqlite3 "$db" "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID;
  INSERT OR REPLACE INTO kv VALUES('Days', 1, $1, NULL, NULL), ('isAfterDay', 1, $2, NULL, NULL), ('Money', 2, 0, $3, NULL),
  ('Revenue', 2, 0, 200.0, NULL), ('Tips', 2, 0, 12.5, NULL), ('Rent', 2, 0, -10.0, NULL);"; }
case "$MODE" in
  settled|paid-twice|events-broken|events-lost) put 4 0 420.0 ;;
  after-day) put 3 1 420.0 ;;
  unreported) put 4 1 622.5 ;;
  money-off) put 4 0 421.0 ;;
  unreported-off) put 4 1 430.0 ;;
  report-behind) put 6 0 700.0 ;;
  days-down) if [ -f "$db" ]; then put 2 0 420.0; else put 4 0 420.0; fi ;;
  damaged) put 4 0 420.0; head -c 3000 /dev/urandom | dd of="$db" bs=1 seek=1000 conv=notrunc 2>/dev/null ;;
  quits) exit 3 ;;
esac
events="$data/analytics.jsonl"
# like the game's sink: a line cut by the previous kill is ended before new events go in
if [ -s "$events" ] && [ -n "$(tail -c1 "$events")" ]; then echo >> "$events"; fi
case "$MODE" in
  settled) printf '{"event":"Day4","params":{}}\n{"event":"Da' >> "$events" ;;
  events-broken) printf 'not an event\n{"event":"Day4"}\n' >> "$events" ;;
  events-lost) if [ -f "$events" ]; then : > "$events"; else printf '{"event":"Day4"}\n' > "$events"; fi ;;
esac
exec sleep 60
)sh";

cwtest::ProcessResult RunScript(const fs::path& fake, const std::string& mode) {
    return cwtest::RunCommand("MODE=" + mode + " KILLS=2 MAX_WAIT=1 SEED=5 bash '" + std::string(CW_SOURCE_DIR) +
                              "/scripts/crash_safety.sh' '" + fake.string() + "'");
}

}  // namespace

TEST(CrashSafetyScriptTest, PassesSoundStoresAndNamesBrokenOnes) {
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "the sqlite3 tool is missing (make setup)";
    cwtest::TempDir dir;
    const fs::path fake = dir.path() / "fake-game";
    std::ofstream(fake) << kFakeGame;
    fs::permissions(fake, fs::perms::owner_all);
    struct Case {
        const char* mode;
        bool passes;
        const char* message;
    };
    const Case cases[] = {
        {"settled", true, "2 of 2 kills survived"},
        {"after-day", true, "2 of 2 kills survived"},
        {"unreported", true, "1 settled between a commit and its report row"},
        {"money-off", false, "Money 421.0 but the last settled day 3 ended with 420.0"},
        {"unreported-off", false, "day 4 ended with 430.0, but 420.0 + its record 202.5 = 622.50"},
        {"report-behind", false, "day 5 was settled after day 3"},
        {"paid-twice", false, "day 1 was settled again after day 3 (paid twice)"},
        {"days-down", false, "Days went down from 4 to 2"},
        {"damaged", false, "integrity check"},
        {"quits", false, "the run ended by itself (exit 3)"},
        {"events-broken", false, "analytics.jsonl: line 1 is not an event: 'not an event'"},
        {"events-lost", false, "analytics.jsonl: 0 events, 1 after the kill before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const cwtest::ProcessResult r = RunScript(fake, c.mode);
        EXPECT_EQ(r.code == 0, c.passes) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}
