/*
 * Covers the text forms and calendar arithmetic of LocalDateTime, then the device layer: system
 * language, web address checks, opening an address and the clock. Much of it is driven by tables
 * of cases. The language tests change the process environment, which their fixture saves before
 * each test and restores after it. Opening is tried headless, where an accepted address is just
 * logged, and for real, where a small script records what it was given; that test reads /proc,
 * which ties it to Linux. The last test drives TestDevice through its setters and reads it back
 * through the Device interface.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"

namespace fs = std::filesystem;
using engine::DesktopDevice;
using engine::LocalDateTime;
using engine::SystemLanguage;

// ---- DateTime ----

TEST(DateTimeFormat, WritesInvariantGeneralText) {
    // Month comes first, fields are padded with zeros and the clock has 24 hours. The year is
    // padded to four digits, so year 1 is written 0001.
    const struct {
        LocalDateTime value;
        const char* text;
    } cases[] = {
        {{2026, 12, 22, 23, 5, 9}, "12/22/2026 23:05:09"},
        {{1, 1, 1, 0, 0, 0}, "01/01/0001 00:00:00"},
        {{2024, 2, 29, 7, 8, 9}, "02/29/2024 07:08:09"},
        {{9999, 12, 31, 23, 59, 59}, "12/31/9999 23:59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::FormatGeneral(c.value), c.text);
    // The form with a T is for output: ParseGeneral refuses this same text in RefusesBadText.
    EXPECT_EQ(engine::FormatIso({2026, 12, 22, 23, 5, 9}), "2026-12-22T23:05:09");
}

TEST(DateTimeParse, RoundTripsToTheSecond) {
    // Includes both ends of the year range and two leap days. 2000 is divisible by 400, so it has
    // a 29 February, unlike 1900.
    const LocalDateTime cases[] = {
        {2026, 12, 22, 23, 5, 9}, {2024, 2, 29, 0, 0, 0},      {2000, 2, 29, 12, 30, 45},
        {1, 1, 1, 0, 0, 0},       {9999, 12, 31, 23, 59, 59}, {1970, 1, 1, 0, 0, 1},
    };
    for (const LocalDateTime& v : cases) {
        const std::string text = engine::FormatGeneral(v);
        const auto back = engine::ParseGeneral(text);
        // ASSERT and not EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, v) << text;
    }
}

TEST(DateTimeParse, AcceptsShortAndIsoForms) {
    // With slashes, month, day and hour may have one digit, and 1/2/2026 is 2 January. The dashed
    // form puts the year first and needs two digits in the other fields, so 2026-1-2 is refused
    // below.
    const struct {
        const char* text;
        LocalDateTime value;
    } cases[] = {
        {"1/2/2026 3:04:05", {2026, 1, 2, 3, 4, 5}},
        {"01/02/2026 03:04:05", {2026, 1, 2, 3, 4, 5}},
        {"12/2/2026 13:04:05", {2026, 12, 2, 13, 4, 5}},
        {"2026-12-22 23:05:09", {2026, 12, 22, 23, 5, 9}},
        {"2024-02-29 00:00:00", {2024, 2, 29, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto v = engine::ParseGeneral(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
}

TEST(DateTimeParse, RefusesBadText) {
    // The whole text has to match: a space at either end, a newline or a fraction of a second
    // spoils it. Values out of range are refused and not carried over, so 24:00:00 does not become
    // the next day. Minutes need two digits even where the hour may have one.
    const char* cases[] = {
        "",
        "abc",
        "13/01/2026 00:00:00",   // month 13
        "00/10/2026 00:00:00",   // month 0
        "02/30/2026 00:00:00",   // Feb 30
        "02/29/2025 00:00:00",   // not a leap year
        "02/29/1900 00:00:00",   // century, not a leap year
        "04/31/2026 00:00:00",   // April has 30 days
        "01/00/2026 00:00:00",   // day 0
        "12/22/0000 00:00:00",   // year 0
        "12/22/2026 24:00:00",
        "12/22/2026 23:60:00",
        "12/22/2026 23:00:60",
        "12/22/26 23:05:09",     // two-digit year
        "12/22/20266 23:05:09",  // five-digit year
        "123/22/2026 23:05:09",
        "12/22/2026",
        "12/22/2026 23:05",
        "12/22/2026 23:5:09",
        "12/22/2026 23:05:09.5",
        " 12/22/2026 23:05:09",
        "12/22/2026 23:05:09 ",
        "12/22/2026  23:05:09",
        "12/22/2026 23:05:09\n",
        "12-22-2026 23:05:09",
        "-1/22/2026 23:05:09",
        "2026-12-22T23:05:09",
        "2026-1-2 03:04:05",
        "2026-12-22 3:04:05",
        "2026/12/22 23:05:09",
    };
    for (const char* text : cases) EXPECT_FALSE(engine::ParseGeneral(text).has_value()) << '"' << text << '"';
}

TEST(DateTimeArithmetic, AddDaysCrossesMonthsYearsAndLeapDays) {
    // 2024 has 366 days, so 1 January plus 365 lands on 31 December and not on the next New Year.
    const struct {
        LocalDateTime from;
        long long days;
        LocalDateTime to;
    } cases[] = {
        {{2024, 2, 28, 10, 0, 0}, 1, {2024, 2, 29, 10, 0, 0}},
        {{2024, 2, 28, 10, 0, 0}, 2, {2024, 3, 1, 10, 0, 0}},
        {{2025, 2, 28, 10, 0, 0}, 1, {2025, 3, 1, 10, 0, 0}},
        {{2026, 12, 31, 23, 5, 9}, 1, {2027, 1, 1, 23, 5, 9}},
        {{2026, 3, 1, 0, 0, 0}, -1, {2026, 2, 28, 0, 0, 0}},
        {{2024, 1, 1, 0, 0, 0}, 365, {2024, 12, 31, 0, 0, 0}},
        {{2000, 1, 1, 0, 0, 0}, 0, {2000, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.from.AddDays(c.days), c.to) << engine::FormatGeneral(c.from) << " + " << c.days;
        // Both ends have the same time of day, so the difference is a whole number of days and has
        // to give back the count that was added.
        EXPECT_EQ(engine::WholeDaysBetween(c.from, c.to), c.days);
    }
    // One second carries through day, month and year in both directions. The extra parentheses
    // keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((LocalDateTime{2026, 12, 31, 23, 59, 59}.AddSeconds(1)), (LocalDateTime{2027, 1, 1, 0, 0, 0}));
    EXPECT_EQ((LocalDateTime{2026, 1, 1, 0, 0, 0}.AddSeconds(-1)), (LocalDateTime{2025, 12, 31, 23, 59, 59}));
}

TEST(DateTimeArithmetic, DifferencesInSecondsAndWholeDays) {
    // Whole days are elapsed spans of 24 hours cut toward zero, not midnights passed. From 23:00
    // to 01:00 is 7200 seconds and 0 days; minus 36 hours is -1, where rounding down would give
    // -2; one second short of two days is 1.
    const struct {
        LocalDateTime from, to;
        long long seconds, days;
    } cases[] = {
        {{2026, 5, 1, 23, 0, 0}, {2026, 5, 2, 1, 0, 0}, 7200, 0},
        {{2026, 5, 2, 1, 0, 0}, {2026, 5, 1, 23, 0, 0}, -7200, 0},
        {{2026, 1, 1, 0, 0, 0}, {2026, 12, 22, 0, 0, 0}, 355LL * 86400, 355},
        {{2026, 1, 3, 0, 0, 0}, {2026, 1, 1, 12, 0, 0}, -36 * 3600, -1},
        {{2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 11, 59, 59}, 2 * 86400 - 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::SecondsBetween(c.from, c.to), c.seconds) << engine::FormatGeneral(c.from);
        EXPECT_EQ(engine::WholeDaysBetween(c.from, c.to), c.days) << engine::FormatGeneral(c.from);
    }
    // To count changes of date, cut both times to the start of their day first. The same two-hour
    // gap then gives 1 and not 0.
    const LocalDateTime late{2026, 5, 1, 23, 0, 0};
    EXPECT_EQ(engine::WholeDaysBetween(late.StartOfDay(), LocalDateTime{2026, 5, 2, 1, 0, 0}.StartOfDay()), 1);
}

TEST(DateTimeArithmetic, DayOfWeekAndOrdering) {
    // Sunday is 0. Going back four days from Thursday 1 January 1970 gives 4 - 4 = 0 for 28
    // December 1969. The last case checks year 1, where a day count from 1970 is far below zero.
    EXPECT_EQ((LocalDateTime{2026, 12, 22, 0, 0, 0}.DayOfWeek()), 2);  // Tuesday
    EXPECT_EQ((LocalDateTime{1970, 1, 1, 0, 0, 0}.DayOfWeek()), 4);   // Thursday
    EXPECT_EQ((LocalDateTime{2000, 2, 29, 0, 0, 0}.DayOfWeek()), 2);  // Tuesday
    EXPECT_EQ((LocalDateTime{1969, 12, 28, 0, 0, 0}.DayOfWeek()), 0); // Sunday
    EXPECT_EQ((LocalDateTime{1, 1, 1, 0, 0, 0}.DayOfWeek()), 1);      // Monday

    const LocalDateTime a{2026, 5, 1, 10, 0, 0};
    EXPECT_LT(a, (LocalDateTime{2026, 5, 1, 10, 0, 1}));
    // Larger units decide first: 1 June at midnight is later than 1 May at 10:00, although its
    // hour is smaller.
    EXPECT_LT(a, (LocalDateTime{2026, 6, 1, 0, 0, 0}));
    EXPECT_GT(a, (LocalDateTime{2025, 12, 31, 23, 59, 59}));
    EXPECT_EQ(a, (LocalDateTime{2026, 5, 1, 10, 0, 0}));
    EXPECT_NE(a, (LocalDateTime{2026, 5, 1, 10, 1, 0}));
}

// ---- Device: language ----

class DeviceLanguageTest : public ::testing::Test {
protected:
    // SetUp stores the values in this order and TearDown finds them again by the same index.
    static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (const char* name : kVars) {
            const char* v = std::getenv(name);
            // The value is copied because later changes to the environment can invalidate the
            // pointer from getenv. An empty optional records that the variable was not set, which
            // is different from set to an empty string.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    // Runs after a failed assertion too, so a failing case does not leave its locale behind for
    // later tests.
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) Set(kVars[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    // Null removes the variable, while an empty string sets it to nothing; the table below uses
    // both.
    static void Set(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DeviceLanguageTest, ReadsLocaleVariablesInOrder) {
    // The first variable that is set and not empty decides, even if a later one names another
    // language: C in LC_ALL gives English although LANG says ru_RU. With nothing set, the answer
    // is English, but a real locale outside the known languages, such as de_DE, gives Other.
    const struct {
        const char *lcAll, *lcMessages, *lang;
        SystemLanguage expected;
    } cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", SystemLanguage::Russian},
        {nullptr, nullptr, "uk_UA", SystemLanguage::Ukrainian},
        {nullptr, nullptr, "be_BY.UTF-8", SystemLanguage::Belarusian},
        {nullptr, nullptr, "en_GB.UTF-8", SystemLanguage::English},
        {nullptr, nullptr, "C", SystemLanguage::English},
        {nullptr, nullptr, "C.UTF-8", SystemLanguage::English},
        {nullptr, nullptr, "POSIX", SystemLanguage::English},
        {nullptr, nullptr, "de_DE.UTF-8", SystemLanguage::Other},
        {nullptr, nullptr, "sr_RS@latin", SystemLanguage::Other},
        {nullptr, nullptr, nullptr, SystemLanguage::English},
        {"", "", "", SystemLanguage::English},
        {"ru_RU.UTF-8", "en_US.UTF-8", "uk_UA", SystemLanguage::Russian},
        {nullptr, "be_BY", "ru_RU", SystemLanguage::Belarusian},
        {"", "uk_UA.UTF-8", "ru_RU", SystemLanguage::Ukrainian},
        {"", "", "ru", SystemLanguage::Russian},
        {"C", "", "ru_RU.UTF-8", SystemLanguage::English},
    };
    // One device serves all the cases, so Language() has to look at the environment on each call
    // and not remember its first answer.
    const DesktopDevice device(true);
    for (const auto& c : cases) {
        Set("LC_ALL", c.lcAll);
        Set("LC_MESSAGES", c.lcMessages);
        Set("LANG", c.lang);
        EXPECT_EQ(device.Language(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMessages ? c.lcMessages : "-") << " / "
            << (c.lang ? c.lang : "-");
    }
}

TEST_F(DeviceLanguageTest, OverrideWinsUntilCleared) {
    Set("LC_ALL", nullptr);
    Set("LC_MESSAGES", nullptr);
    Set("LANG", "ru_RU.UTF-8");
    DesktopDevice device(true);
    EXPECT_EQ(device.Language(), SystemLanguage::Russian);
    device.SetLanguageOverride(SystemLanguage::English);
    EXPECT_EQ(device.Language(), SystemLanguage::English);
    // Other is an override like the rest and does not mean "none". An empty optional is what
    // brings the locale back.
    device.SetLanguageOverride(SystemLanguage::Other);
    EXPECT_EQ(device.Language(), SystemLanguage::Other);
    device.SetLanguageOverride(std::nullopt);
    EXPECT_EQ(device.Language(), SystemLanguage::Russian);
}

TEST(DeviceLanguage, ParsesLanguageCodes) {
    // Takes bare two-letter codes in either letter case. Regions, three-letter codes and leading
    // spaces are refused, and Ukrainian is "uk", not "ua".
    const struct {
        const char* code;
        std::optional<SystemLanguage> expected;
    } cases[] = {
        {"en", SystemLanguage::English},   {"ru", SystemLanguage::Russian}, {"RU", SystemLanguage::Russian},
        {"uk", SystemLanguage::Ukrainian}, {"be", SystemLanguage::Belarusian}, {"Be", SystemLanguage::Belarusian},
        {"", std::nullopt},                {"ua", std::nullopt},            {"rus", std::nullopt},
        {"ru_RU", std::nullopt},           {"de", std::nullopt},            {" ru", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopDevice::ParseLanguageCode(c.code), c.expected) << c.code;
}

// ---- Device: web addresses ----

TEST(DeviceWebAddress, AcceptsPlainWebAddresses) {
    // The prefix has 20 characters, so this address is exactly 2048 long and still accepted. The
    // refusing test subtracts 19 and so goes one over.
    const std::string longest = "https://example.com/" + std::string(2048 - 20, 'a');
    const std::string cases[] = {
        "https://example.com/page?a=1",
        "http://example.com",
        "HTTPS://Example.COM/Path",
        "HtTp://example.com/",
        "https://example.com:8080/x",
        "https://sub-domain.example.co.uk/a/b?c=d&e=f#top",
        "https://example.com/search?q=a%20b%D0%B9",
        "https://example.com/price$5",
        "https://[::1]:8080/",
        "http://127.0.0.1/",
        "https://example.com?x=1",
        "https://example.com#frag",
        "https://play.google.com/store/apps/details?id=com.example.game",
        longest,
    };
    for (const std::string& url : cases) EXPECT_TRUE(engine::IsSafeWebAddress(url)) << url;
}

TEST(DeviceWebAddress, RefusesEverythingElse) {
    const std::string tooLong = "https://example.com/" + std::string(2048 - 19, 'a');
    // Several cases are a small step from accepted ones: a single & passes but && does not,
    // price$5 passes but $(id) does not, and %20 passes but %4 lacks its second hex digit. The
    // host may not be empty, hold an underscore or follow a user name, and port 99999 is above the
    // largest possible, 65535.
    const std::string cases[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "ftp://example.com/",
        "httpx://example.com/",
        "https:/example.com",
        "example.com",
        "`id`",
        "http://x; rm -rf ~",
        "https://a.b/$(id)",
        "https://a.b/`id`",
        "https://a.b/x;y",
        "https://a.b/x|y",
        "https://a.b/?a=1&&b=2",
        "https://a.b/<script>",
        "https://a.b/>out",
        "https://a.b/\"q\"",
        "https://a.b/'q'",
        "https://a.b/\\x",
        "https://a.b/ x",
        "https://a.b/\tx",
        "https://a.b/\nx",
        "https://a.b/x\r",
        std::string("https://a.b/\0x", 14),
        "https://a.b/\x7f",
        "https://пример.рф/",
        "https://a.b/caf\xc3\xa9",
        "http://",
        "https://",
        "https:///path",
        "https://:80/",
        "https://.../",
        "https://user@example.com/",
        "https://example.com@evil.com/",
        "https://a_b.example.com/",
        "https://example.com:/",
        "https://example.com:99999/",
        "https://example.com:8a/",
        "https://[zz]/",
        "https://[::1/",
        "https://a.b/%zz",
        "https://a.b/%4",
        tooLong,
    };
    // The case with a zero byte gives its length, 12 + 1 + 1 = 14. Built from the bare literal,
    // the string would end at the slash and no longer test that byte.
    for (const std::string& url : cases) EXPECT_FALSE(engine::IsSafeWebAddress(url)) << url;
}

// ---- Device: opening addresses ----

TEST(DeviceOpenURL, HeadlessLogsInsteadOfStarting) {
    DesktopDevice device(true);
    device.SetOpener("cw-no-such-opener");  // starting anything would fail and return false
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(device.OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(device.OpenURL("https://example.com/page?a=1"));
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The exact match also shows that the refused file address wrote nothing to the log.
    EXPECT_EQ(log, "[info] open url: https://example.com/page?a=1\n");
}

TEST(DeviceOpenURL, FailsWhenOpenerCannotStart) {
    // Not headless, so the opener really is started. No such program exists, and the failure has
    // to reach the caller as false and the log with the program's name.
    DesktopDevice device(false);
    device.SetOpener("cw-no-such-opener");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(device.OpenURL("https://example.com/"));
    EXPECT_FALSE(device.OpenURL("javascript:alert(1)"));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("cannot start cw-no-such-opener"), std::string::npos) << log;
}

namespace {

// Children of this process whose command name is `comm`, in any state (zombies included).
int ChildrenNamed(const std::string& comm) {
    int count = 0;
    DIR* proc = opendir("/proc");
    // Minus one does not equal the zero the caller waits for, so an unreadable /proc fails the
    // test instead of passing it.
    if (!proc) return -1;
    while (dirent* entry = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        // A process can end between the listing and the read, and entries that are not process ids
        // need not have a readable stat file. Both are skipped.
        if (!stat || !std::getline(stat, line)) continue;
        // The command name stands in parentheses and may itself contain spaces or parentheses, so
        // its end is the last closing one. For "42 (cw_opener) Z 7" the rest of the line gives
        // state Z and parent 7.
        const size_t open = line.find('(');
        const size_t close = line.rfind(')');
        // The "." entry leads to /proc/stat, whose first line has no parentheses, so it is dropped
        // here.
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == getpid() && line.substr(open + 1, close - open - 1) == comm) ++count;
    }
    closedir(proc);
    return count;
}

// Polls every 10 ms up to 500 times, so it gives up after about five seconds but returns as soon
// as the condition holds. The last call catches a change during the final sleep.
template <class Pred>
bool WaitFor(Pred pred) {
    for (int i = 0; i < 500; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pred();
}

}  // namespace

TEST(DeviceOpenURL, PassesAddressAsOneArgumentAndLeavesNoZombie) {
    const fs::path dir = fs::temp_directory_path() / ("cw_device_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Linux reports a script under its own file name, cut to 15 characters. cw_opener has 9, so
    // ChildrenNamed can match it in full.
    const fs::path script = dir / "cw_opener";
    {
        // The inner scope closes the file before it is run. Otherwise the text might still be in
        // the buffer, and Linux can refuse to run a file that is open for writing.
        std::ofstream out(script);
        // Records the number of arguments and the first one as "count|address". The text goes to a
        // .tmp file that is then renamed, so once the .out file exists it is complete.
        out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    }
    // A newly written file has no execute permission, and without it the opener could not start.
    fs::permissions(script, fs::perms::owner_all);

    DesktopDevice device(false);
    device.SetOpener(script.string());
    // A shell would split at '&' and expand $HOME.
    const std::string url = "https://example.com/a?x=1&y=$HOME#z";
    ASSERT_TRUE(device.OpenURL(url));

    const fs::path result = dir / "cw_opener.out";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(result); })) << "opener did not run";
    std::ifstream in(result);
    std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The leading 1 shows that the address came as a single argument, with & and $HOME left as
    // they were.
    EXPECT_EQ(seen, "1|" + url);
    // Polled because the script may still be finishing just after the rename. A child that ended
    // but was not waited for would stay listed as a zombie, and the wait would time out.
    EXPECT_TRUE(WaitFor([] { return ChildrenNamed("cw_opener") == 0; })) << "opener left unreaped";
    fs::remove_all(dir);
}

TEST(DeviceDesktop, ClockGivesValidLocalTime) {
    const DesktopDevice device(true);
    const LocalDateTime now = device.Now();
    EXPECT_TRUE(now.IsValid()) << engine::FormatGeneral(now);
    // A lower bound for a plausible clock: one stuck at 1970 fails. There is no upper bound, so
    // the test does not expire.
    EXPECT_GE(now.year, 2024);
}

// ---- TestDevice ----

TEST(DeviceTestDouble, ScriptsClockLanguageReachabilityAndRecordsURLs) {
    engine::TestDevice device;
    // The test sets values through TestDevice and reads them through the base class, as code that
    // knows only Device would.
    engine::Device& base = device;
    EXPECT_EQ(base.Language(), SystemLanguage::English);
    EXPECT_TRUE(base.InternetReachable());

    device.SetLanguage(SystemLanguage::Belarusian);
    device.SetInternetReachable(false);
    device.SetNow({2026, 12, 31, 23, 0, 0});
    // Takes seconds: two hours from 23:00 on 31 December lead to 01:00 on 1 January. The negative
    // step below moves the clock back a whole day, over the same year boundary.
    device.Advance(2 * 3600);
    EXPECT_EQ(base.Language(), SystemLanguage::Belarusian);
    EXPECT_FALSE(base.InternetReachable());
    EXPECT_EQ(base.Now(), (LocalDateTime{2027, 1, 1, 1, 0, 0}));
    device.Advance(-86400);
    EXPECT_EQ(base.Now(), (LocalDateTime{2026, 12, 31, 1, 0, 0}));

    EXPECT_TRUE(base.OpenURL("https://example.com/a"));
    EXPECT_FALSE(base.OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(base.OpenURL("http://example.com/b"));
    // Accepted addresses are kept in call order. The refused one leaves no entry, so the test
    // device applies an address check too.
    EXPECT_EQ(device.OpenedURLs(), (std::vector<std::string>{"https://example.com/a", "http://example.com/b"}));
}
