// The daily gifts of the menu, started again and again on a test device whose clock the tests
// move: the first gift, the 24- and 48-hour rules, the timer, the row's end, alternate rewards,
// the reminder and the clock going wrong.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/ReminderService.h"
#include "engine/platform/Reminders.h"
#include "engine/ui/Text.h"
#include "game/progress/SaveStore.h"
#include "game/rewards/DailyGiftPresenter.h"
#include "game/rewards/DailyGifts.h"
#include "tests/support/CaseName.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::LocalDateTime;

constexpr long long kHour = 3600;
const LocalDateTime kFirstStart{2026, 3, 1, 9, 0, 0};
const std::string kWindow = "Canvas/DailyGiftsWindow";

class DailyGiftsTest : public cwtest::SceneFixture {
protected:
    // Starts the game again (a new engine on the same save) at `when` and lets the menu run
    // `seconds`: long enough for a due gift to be collected.
    void StartAt(const LocalDateTime& when, double seconds = 1.0) {
        RestartEngine();
        device->SetNow(when);
        auto game = std::make_unique<engine::RecordingAnalytics>();
        analytics = game.get();
        engine->SetAnalytics(std::move(game), std::make_unique<engine::RecordingAnalytics>());
        LoadContentScene("emptymenu");
        StepSeconds(seconds);
    }
    // The very first start, then the first start with a gift (day 0) a minute later.
    LocalDateTime CollectFirstGift() {
        StartAt(kFirstStart);
        const LocalDateTime t = kFirstStart.AddSeconds(60);
        StartAt(t);
        EXPECT_EQ(SaveStore::GetInt("GiftDay0"), 1);
        return t;
    }
    bool Shown(const std::string& path) const {
        engine::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    std::vector<int> Collected() const {
        std::vector<int> days;
        for (int i = 0; i < 7; ++i)
            if (SaveStore::GetInt(DailyGifts::DayKey(i)) == 1) days.push_back(i);
        return days;
    }
    DailyGiftPresenter* Presenter(int day) const {
        return Get<DailyGiftPresenter>(kWindow + "/Row/Day" + std::to_string(day));
    }
    static std::string Stamp(const LocalDateTime& t) { return engine::FormatGeneral(t); }
    engine::ReminderBoard& Board() const { return *engine::ReminderService::Current(); }

    engine::RecordingAnalytics* analytics = nullptr;
};

TEST_F(DailyGiftsTest, TheFirstStartGivesNothingAndTheNextOneGivesDayOneAfterThreeQuarters) {
    StartAt(kFirstStart, 2.0);
    EXPECT_FALSE(Shown(kWindow));
    EXPECT_TRUE(Collected().empty());
    EXPECT_FALSE(SaveStore::HasKey("LastGiftTime"));
    EXPECT_FALSE(SaveStore::HasKey("NotificationID"));

    const LocalDateTime later = kFirstStart.AddSeconds(600);
    StartAt(later, 0.5);
    EXPECT_TRUE(Shown(kWindow));
    EXPECT_TRUE(Collected().empty()) << "collected before 0.75 s";
    EXPECT_TRUE(Shown(kWindow + "/Row/Day0/Mask"));

    StepSeconds(0.35);
    EXPECT_EQ(Collected(), std::vector<int>{0});
    EXPECT_EQ(SaveStore::GetString("LastGiftTime"), Stamp(later));
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 30.0f);
    EXPECT_FALSE(Shown(kWindow + "/Row/Day0/Mask"));
    EXPECT_TRUE(Shown(kWindow + "/Row/Day1/Mask"));
    EXPECT_TRUE(Presenter(0)->unlocked());
    EXPECT_FALSE(Presenter(1)->unlocked());

    // The player thanks and plays on.
    ClickOn(kWindow + "/CloseButton");
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(kWindow));
    EXPECT_EQ(Collected(), std::vector<int>{0});
}

struct GapCase {
    const char* name;
    long long seconds;  // from the last collection to the start
    bool window;
    std::vector<int> collected;
    const char* timer;  // "" when no timer is shown
    bool rowRestarted;
};

std::ostream& operator<<(std::ostream& os, const GapCase& c) { return os << c.name; }

class GapTest : public DailyGiftsTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(GapTest, TheTimeSinceTheLastGiftDecides) {
    const GapCase& c = GetParam();
    // Two days collected, the second at `last`.
    const LocalDateTime first = CollectFirstGift();
    const LocalDateTime last = first.AddSeconds(25 * kHour);
    StartAt(last);
    ASSERT_EQ(Collected(), (std::vector<int>{0, 1}));

    const LocalDateTime now = last.AddSeconds(c.seconds);
    StartAt(now);
    EXPECT_EQ(Shown(kWindow), c.window);
    EXPECT_EQ(Collected(), c.collected);
    EXPECT_EQ(Shown("Canvas/GiftTimer"), *c.timer != '\0');
    if (*c.timer) {
        EXPECT_EQ(Get<engine::Text>("Canvas/GiftTimer/Time")->text(), c.timer);
    }
    EXPECT_EQ(SaveStore::GetString("LastGiftTime"), Stamp(c.window ? now : last));
    // Day 1 keeps its gotten look only while the row goes on.
    EXPECT_EQ(Presenter(1)->unlocked(), !c.rowRestarted);
    if (c.window) {
        EXPECT_EQ(Shown(kWindow + "/Row/Day1/Mask"), c.rowRestarted);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, GapTest,
    ::testing::Values(GapCase{"OneMinuteLater", 60, false, {0, 1}, "23:59", false},
                      GapCase{"FiveHoursSevenMinutesLeft", 18 * kHour + 53 * 60, false, {0, 1}, "5:7", false},
                      GapCase{"OneMinuteShortOfADay", 24 * kHour - 60, false, {0, 1}, "0:1", false},
                      GapCase{"ExactlyADay", 24 * kHour, true, {0, 1, 2}, "", false},
                      GapCase{"FortySevenHours", 47 * kHour, true, {0, 1, 2}, "", false},
                      GapCase{"OneSecondShortOfTwoDays", 48 * kHour - 1, true, {0, 1, 2}, "", false},
                      GapCase{"ExactlyTwoDays", 48 * kHour, true, {0}, "", true},
                      GapCase{"AMonthAway", 30 * 24 * kHour, true, {0}, "", true}),
    cwtest::CaseName{});

TEST_F(DailyGiftsTest, TheTimerCountsDownAndTheGiftComesWithinThirtySecondsOfItsTime) {
    const LocalDateTime first = CollectFirstGift();
    StartAt(first.AddSeconds(24 * kHour - 60));
    EXPECT_EQ(Get<engine::Text>("Canvas/GiftTimer/Time")->text(), "0:1");

    device->Advance(30);
    StepSeconds(30);
    EXPECT_EQ(Get<engine::Text>("Canvas/GiftTimer/Time")->text(), "0:0");
    EXPECT_FALSE(Shown(kWindow));
    EXPECT_EQ(Collected(), std::vector<int>{0});

    // The 24-hour mark passes while the menu stays open.
    device->Advance(30);
    StepSeconds(31);
    EXPECT_TRUE(Shown(kWindow));
    EXPECT_FALSE(Shown("Canvas/GiftTimer"));
    EXPECT_EQ(Collected(), (std::vector<int>{0, 1}));
    EXPECT_EQ(SaveStore::GetString("LastGiftTime"), Stamp(first.AddSeconds(24 * kHour)));

    // No second gift from the same open menu.
    StepSeconds(65);
    EXPECT_EQ(Collected(), (std::vector<int>{0, 1}));
}

TEST_F(DailyGiftsTest, SevenDaysInARowGiveEveryGiftAndTheEighthDayGivesNothing) {
    LocalDateTime t = CollectFirstGift();
    for (int day = 1; day < 7; ++day) {
        t = t.AddSeconds(24 * kHour + 5 * 60);
        StartAt(t);
        ASSERT_EQ(static_cast<int>(Collected().size()), day + 1) << "day " << day;
    }
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 30.0f + 60 + 90 + 200);
    for (const char* item : {"TipsBoxes2", "Lamp2", "TipsBoxes3", "Paint12"}) EXPECT_EQ(SaveStore::GetInt(item), 1) << item;
    // The seventh start's recorder holds the last item, reported as a daily gift.
    std::vector<std::string> unlocked;
    for (auto& e : analytics->events)
        if (e.first == "skin_unlock") {
            ASSERT_EQ(e.second.size(), 2u);
            EXPECT_EQ(e.second[0].first, "skin_name");
            EXPECT_EQ(e.second[1], (std::pair<std::string, engine::AnalyticsValue>{"unlock_type", std::string("daily_gifts")}));
            unlocked.push_back(std::get<std::string>(e.second[0].second));
        }
    EXPECT_EQ(unlocked, std::vector<std::string>{"Paint12"});

    // 30 hours after the seventh: the window opens with the whole row gotten, and nothing more.
    const float money = SaveStore::GetFloat("Money");
    StartAt(t.AddSeconds(30 * kHour), 2.0);
    EXPECT_TRUE(Shown(kWindow));
    EXPECT_EQ(Collected().size(), 7u);
    EXPECT_EQ(SaveStore::GetString("LastGiftTime"), Stamp(t));
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), money);
    for (int d = 0; d < 7; ++d) EXPECT_TRUE(Presenter(d)->unlocked()) << d;

    // 48 hours after the seventh the row starts again.
    StartAt(t.AddSeconds(48 * kHour));
    EXPECT_EQ(Collected(), std::vector<int>{0});
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), money + 30);
}

TEST_F(DailyGiftsTest, AnItemAlreadyOwnedGivesTheAlternateRewardInstead) {
    const LocalDateTime first = CollectFirstGift();
    SaveStore::SetInt("TipsBoxes2", 1);  // bought in the shop
    StartAt(first.AddSeconds(24 * kHour));
    EXPECT_EQ(Collected(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(Shown(kWindow + "/Row/Day1/AlternateLook"));
    EXPECT_FALSE(Shown(kWindow + "/Row/Day1/DefaultLook"));
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 30.0f + 60);
    EXPECT_EQ(SaveStore::GetInt("TipsBoxes2"), 1);
    for (auto& e : analytics->events) EXPECT_NE(e.first, "skin_unlock");
}

TEST_F(DailyGiftsTest, AnItemNotOwnedIsGrantedWithItsOwnLook) {
    const LocalDateTime first = CollectFirstGift();
    ASSERT_EQ(SaveStore::GetInt("TipsBoxes2"), -1);  // locked in the shop
    StartAt(first.AddSeconds(24 * kHour));
    EXPECT_TRUE(Shown(kWindow + "/Row/Day1/DefaultLook"));
    EXPECT_FALSE(Shown(kWindow + "/Row/Day1/AlternateLook"));
    EXPECT_EQ(SaveStore::GetInt("TipsBoxes2"), 1);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 30.0f);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].first, "skin_unlock");
    EXPECT_EQ(std::get<std::string>(analytics->events[0].second[0].second), "TipsBoxes2");
}

TEST_F(DailyGiftsTest, EachGiftMovesTheOneReminderUnderTheSameId) {
    const LocalDateTime first = CollectFirstGift();
    ASSERT_TRUE(SaveStore::HasKey("NotificationID"));
    const int id = SaveStore::GetInt("NotificationID");
    ASSERT_EQ(Board().scheduled().size(), 1u);
    const engine::Reminder* r = Board().Find(id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->fireAt, first.AddSeconds(24 * kHour + 15 * 60));
    EXPECT_EQ(r->repeatSeconds, 24 * kHour + 15 * 60);
    EXPECT_EQ(r->channel, "channel_id");
    EXPECT_EQ(r->icon, "icon_0");
    EXPECT_EQ(r->title, "The shop is waiting!");
    ASSERT_EQ(Board().channels().count("channel_id"), 1u);
    EXPECT_EQ(Board().channels().at("channel_id").importance, 4);

    // A start with no gift leaves the reminder where it is.
    StartAt(first.AddSeconds(2 * kHour));
    ASSERT_EQ(Board().scheduled().size(), 1u);
    EXPECT_EQ(Board().Find(id)->fireAt, first.AddSeconds(24 * kHour + 15 * 60));

    // The next gift moves it, in the language of this start.
    SaveStore::SetInt("Language", 1);
    const LocalDateTime second = first.AddSeconds(26 * kHour);
    StartAt(second);
    EXPECT_EQ(SaveStore::GetInt("NotificationID"), id);
    ASSERT_EQ(Board().scheduled().size(), 1u);
    EXPECT_EQ(Board().Find(id)->fireAt, second.AddSeconds(24 * kHour + 15 * 60));
    EXPECT_EQ(Board().Find(id)->title, "Лавка ждёт!");
}

TEST_F(DailyGiftsTest, AFailingReminderServiceStillGivesTheGift) {
    StartAt(kFirstStart);
    RestartEngine();
    auto failing = std::make_unique<engine::TestReminders>();
    failing->failing = true;
    engine->GetModule<engine::ReminderService>()->SetBoard(std::move(failing));
    device->SetNow(kFirstStart.AddSeconds(60));
    LoadContentScene("emptymenu");
    StepSeconds(1.0);
    EXPECT_EQ(Collected(), std::vector<int>{0});
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 30.0f);
    EXPECT_FALSE(SaveStore::HasKey("NotificationID"));
}

struct BadTimeCase {
    const char* name;
    std::string stored;  // "" : the time of the last real collection, moved by `shift` seconds
    long long shift;
};

std::ostream& operator<<(std::ostream& os, const BadTimeCase& c) { return os << c.name; }

class BadTimeTest : public DailyGiftsTest, public ::testing::WithParamInterface<BadTimeCase> {};

// A time that cannot be read, or one in the future (the clock was set back), gives no gift and
// keeps the row; the wait starts again from now, so the next gift comes 24 hours later.
TEST_P(BadTimeTest, NoGiftNowTheRowKeptTheNextGiftADayLater) {
    const BadTimeCase& c = GetParam();
    const LocalDateTime first = CollectFirstGift();
    const LocalDateTime now = first.AddSeconds(3 * kHour);
    SaveStore::SetString("LastGiftTime", c.stored.empty() ? Stamp(now.AddSeconds(c.shift)) : c.stored);

    StartAt(now);
    EXPECT_FALSE(Shown(kWindow));
    EXPECT_EQ(Collected(), std::vector<int>{0});
    EXPECT_EQ(SaveStore::GetString("LastGiftTime"), Stamp(now));
    EXPECT_EQ(Get<engine::Text>("Canvas/GiftTimer/Time")->text(), "24:0");
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 30.0f);

    StartAt(now.AddSeconds(24 * kHour - 60));
    EXPECT_EQ(Collected(), std::vector<int>{0});
    StartAt(now.AddSeconds(24 * kHour));
    EXPECT_EQ(Collected(), (std::vector<int>{0, 1}));
}

INSTANTIATE_TEST_SUITE_P(BadTimes, BadTimeTest,
                         ::testing::Values(BadTimeCase{"Garbage", "not a time", 0}, BadTimeCase{"Empty", " ", 0},
                                           BadTimeCase{"MonthThirteen", "13/01/2026 10:00:00", 0},
                                           BadTimeCase{"AnHourAhead", "", kHour},
                                           BadTimeCase{"AYearAhead", "", 365 * 24 * kHour}),
                         cwtest::CaseName{});

}  // namespace
