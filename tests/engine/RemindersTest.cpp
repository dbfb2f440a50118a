// Local reminders: channels, scheduling by id, rescheduling, cancelling, the file in the data
// folder across runs, due reminders, and a damaged or unwritable file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Registry.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/ReminderService.h"
#include "engine/ui/Button.h"
#include "tests/support/SceneFixture.h"

namespace cw = ::engine;

namespace {

// A game-side user of the service: registers its channel when created; its button schedules a
// reminder a day and a quarter of an hour from now, or moves the one whose id it stored.
class RemindersTest_Scheduler : public cw::Component {
public:
    // Filled from the scene through Bind; when it stays null, only the channel is registered.
    cw::Button* button = nullptr;
    void Awake() override {
        // The result is kept in ok, which the tests read after the first frame.
        ok = cw::ReminderService::Current()->AddChannel({"shop", "Shop", "Come back", 4});
        if (button) button->onClick.AddListener([this] { Plan(); });
    }
    // The stored id decides the path: with one, the same reminder is moved; without one, a new
    // reminder is scheduled and its id stored. That keeps repeated clicks at a single reminder.
    void Plan() {
        // The delay to the first firing and the repeat interval are the same: 86400 + 900 = 87300
        // seconds.
        cw::Reminder r{"shop", "The gift is ready", "Come and take it", "icon_0",
                       cw::Engine::Get().device().Now().AddSeconds(24 * 3600 + 15 * 60), 24 * 3600 + 15 * 60};
        cw::ReminderBoard& board = *cw::ReminderService::Current();
        cw::KeyValueStore& store = cw::Engine::Get().store();
        if (store.HasKey("ReminderID")) {
            ok = board.Reschedule(store.GetInt("ReminderID"), r);
        } else if (auto id = board.Schedule(r)) {
            // Stored only on success, so after a failure the next click schedules afresh instead
            // of moving a reminder that does not exist.
            store.SetInt("ReminderID", *id);
        } else {
            ok = false;
        }
    }
    bool ok = false;
    static void Bind(cw::ClassBinder<RemindersTest_Scheduler>& b) { b.field("button", &RemindersTest_Scheduler::button); }
};
ENGINE_REGISTER_COMPONENT(RemindersTest_Scheduler);

const char* kScene = R"({"objects":[
  {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
    {"name":"Gift","rect":{"size":[300,120]},"components":[{"type":"Image"},{"type":"Button"}]}]},
  {"name":"Reminder","components":[{"type":"RemindersTest_Scheduler","button":"Canvas/Gift#Button"}]}
]})";

// The binary mode keeps line endings as they are, so contents compare byte for byte. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Reminders : public cwtest::SceneFixture {
protected:
    // Asked for anew at each use, because tests restart the engine or swap the board between
    // calls.
    cw::ReminderBoard& board() { return *cw::ReminderService::Current(); }
    std::filesystem::path file() const { return data->path() / cw::FileReminders::kFileName; }
};

TEST_F(Reminders, ScheduledMovedByItsIdKeptAcrossRunsAndCancelled) {
    // A fixed clock makes the expected times exact: 10:00 on March 10 plus 87300 seconds is 10:15
    // on March 11.
    device->SetNow({2026, 3, 10, 10, 0, 0});
    LoadScene(kScene);
    StepFrames(1);
    ASSERT_TRUE(Get<RemindersTest_Scheduler>("Reminder")->ok);
    ClickOn("Canvas/Gift");
    ASSERT_TRUE(engine->store().HasKey("ReminderID"));
    const int id = engine->store().GetInt("ReminderID");
    ASSERT_EQ(board().scheduled().size(), 1u);
    EXPECT_EQ(board().Find(id)->fireAt, (cw::LocalDateTime{2026, 3, 11, 10, 15, 0}));
    EXPECT_EQ(board().Find(id)->repeatSeconds, 87300);

    // A second gift an hour later moves the same reminder; no second one appears.
    device->Advance(3600);
    ClickOn("Canvas/Gift");
    ASSERT_EQ(board().scheduled().size(), 1u);
    EXPECT_EQ(engine->store().GetInt("ReminderID"), id);
    EXPECT_EQ(board().Find(id)->fireAt, (cw::LocalDateTime{2026, 3, 11, 11, 15, 0}));

    // The next run reads the same schedule and channel from the data folder.
    RestartEngine();
    ASSERT_EQ(board().scheduled().size(), 1u);
    EXPECT_EQ(board().Find(id)->title, "The gift is ready");
    EXPECT_EQ(board().Find(id)->fireAt, (cw::LocalDateTime{2026, 3, 11, 11, 15, 0}));
    EXPECT_EQ(board().channels().at("shop").importance, 4);
    // Scheduled after a restart, so the higher id shows that the id counter is saved along with
    // the reminders.
    auto second = board().Schedule({"shop", "Other", "", "", {2026, 4, 1, 9, 0, 0}, 0});
    ASSERT_TRUE(second);
    EXPECT_GT(*second, id) << "ids are never given twice";

    EXPECT_TRUE(board().Cancel(id));
    // The first call removed the reminder, so there is nothing left to cancel under this id.
    EXPECT_FALSE(board().Cancel(id));
    RestartEngine();
    EXPECT_EQ(board().Find(id), nullptr);
    EXPECT_NE(board().Find(*second), nullptr);
}

TEST_F(Reminders, DueRemindersAreTakenOnceAndRepeatingOnesMoveOn) {
    ASSERT_TRUE(board().AddChannel({"shop", "Shop", "", 4}));
    const int once = *board().Schedule({"shop", "Once", "", "", {2026, 1, 2, 8, 0, 0}, 0});
    const int daily = *board().Schedule({"shop", "Daily", "", "", {2026, 1, 1, 20, 0, 0}, 86400});
    const int later = *board().Schedule({"shop", "Later", "", "", {2026, 2, 1, 8, 0, 0}, 0});
    // By January 3, 09:00 the daily reminder has missed two firings, January 1 and 2 at 20:00. It
    // is still returned once and moves to the first time still ahead, January 3 at 20:00.
    auto due = board().TakeDue({2026, 1, 3, 9, 0, 0});
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].title, "Daily");  // the oldest first
    EXPECT_EQ(due[1].title, "Once");
    EXPECT_EQ(board().Find(once), nullptr);
    EXPECT_EQ(board().Find(daily)->fireAt, (cw::LocalDateTime{2026, 1, 3, 20, 0, 0}));
    EXPECT_NE(board().Find(later), nullptr);
    EXPECT_TRUE(board().TakeDue({2026, 1, 3, 9, 0, 0}).empty());
    RestartEngine();
    // The moved time was written to the file, so a restart does not bring the reminder back as
    // due.
    EXPECT_EQ(board().Find(daily)->fireAt, (cw::LocalDateTime{2026, 1, 3, 20, 0, 0}));
}

TEST_F(Reminders, RefusedCallsChangeNothing) {
    ASSERT_TRUE(board().AddChannel({"shop", "Shop", "", 4}));
    // A channel needs an id, and an importance of 6 is refused where 4 is accepted.
    EXPECT_FALSE(board().AddChannel({"", "No id", "", 4}));
    EXPECT_FALSE(board().AddChannel({"loud", "Too loud", "", 6}));
    EXPECT_FALSE(board().Schedule({"nowhere", "t", "", "", {2026, 1, 2, 8, 0, 0}, 0})) << "unknown channel";
    EXPECT_FALSE(board().Schedule({"shop", "t", "", "", {2026, 2, 30, 8, 0, 0}, 0})) << "no such date";
    EXPECT_FALSE(board().Schedule({"shop", "t", "", "", {2026, 1, 2, 8, 0, 0}, -5})) << "negative repeat";
    // An id of 0 is refused, unlike an unknown positive id, which Reschedule accepts.
    EXPECT_FALSE(board().Reschedule(0, {"shop", "t", "", "", {2026, 1, 2, 8, 0, 0}, 0}));
    EXPECT_TRUE(board().scheduled().empty());
    EXPECT_EQ(board().channels().size(), 1u);
}

TEST_F(Reminders, AStoredIdWhoseReminderWasLostIsScheduledAgainUnderIt) {
    ASSERT_TRUE(board().AddChannel({"shop", "Shop", "", 4}));
    // No reminder has id 7 here, so Reschedule creates it under that id. The counter must move
    // past it as well, or a later Schedule could give 7 out again; the next id is therefore 8.
    ASSERT_TRUE(board().Reschedule(7, {"shop", "Back", "", "", {2026, 1, 2, 8, 0, 0}, 0}));
    EXPECT_EQ(board().Find(7)->title, "Back");
    EXPECT_EQ(*board().Schedule({"shop", "Next", "", "", {2026, 1, 2, 8, 0, 0}, 0}), 8);
}

TEST_F(Reminders, ADamagedFileIsALogLineAndAnEmptyScheduleAndIsKeptAside) {
    // The texts fail at different depths: JSON that is cut short, text that is no JSON, a reminder
    // without its fields, and a complete reminder whose date, February 30, does not exist.
    for (const char* damaged : {"{\"nextId\": 3, \"channels\": [", "not json at all", R"({"nextId":2,"channels":[],"reminders":[{"id":1}]})",
                                R"({"nextId":2,"channels":[],"reminders":[{"id":1,"channel":"c","title":"","text":"","icon":"","fireAt":"02/30/2026 10:00:00","repeatSeconds":0}]})"}) {
        SCOPED_TRACE(damaged);
        // Removes the copy left by the previous round, so the one compared below comes from this
        // round.
        std::filesystem::remove(file().string() + ".damaged");
        cwtest::WriteFile(file(), damaged);
        // The damaged file has to be in place before the restart, since the new run reads the
        // schedule from it.
        RestartEngine();
        EXPECT_TRUE(board().scheduled().empty());
        EXPECT_TRUE(board().channels().empty());
        EXPECT_EQ(ReadAll(file().string() + ".damaged"), damaged) << "the damaged file is kept";
        // The game goes on: a new schedule is written and read back.
        ASSERT_TRUE(board().AddChannel({"shop", "Shop", "", 4}));
        ASSERT_TRUE(board().Schedule({"shop", "Fresh", "", "", {2026, 1, 2, 8, 0, 0}, 0}));
        RestartEngine();
        EXPECT_EQ(board().scheduled().size(), 1u);
    }
}

TEST_F(Reminders, AFileThatCannotBeWrittenFailsTheCallAndKeepsTheOldSchedule) {
    cwtest::WriteFile(data->path() / "blocker", "a file where a folder should be");
    // The parent of this path is a plain file, so nothing can be created under it and every write
    // fails. The channel must then be missing from memory too.
    cw::FileReminders board(data->path() / "blocker" / "notifications.json");
    EXPECT_FALSE(board.AddChannel({"shop", "Shop", "", 4}));
    EXPECT_TRUE(board.channels().empty());

    cw::FileReminders good(file());
    ASSERT_TRUE(good.AddChannel({"shop", "Shop", "", 4}));
    const int id = *good.Schedule({"shop", "Kept", "", "", {2026, 1, 2, 8, 0, 0}, 0});
    const std::string before = ReadAll(file());
    cwtest::WriteFile(file().string() + ".tmp/inside", "");  // a folder where the temporary file goes
    // Both calls must undo their change in memory when saving fails: the lost reminder does not
    // appear, the cancelled one stays, and the file keeps its old bytes.
    EXPECT_FALSE(good.Schedule({"shop", "Lost", "", "", {2026, 1, 3, 8, 0, 0}, 0}));
    EXPECT_FALSE(good.Cancel(id));
    EXPECT_EQ(good.scheduled().size(), 1u);
    EXPECT_EQ(ReadAll(file()), before);
}

TEST_F(Reminders, TheTestDoubleFailsEveryCallWhenAsked) {
    auto fake = std::make_unique<cw::TestReminders>();
    // Ownership moves to the service below, so this plain pointer is good only while the service
    // holds the double.
    cw::TestReminders* t = fake.get();
    engine->GetModule<cw::ReminderService>()->SetBoard(std::move(fake));
    // Set before the scene is loaded, because the component registers its channel in Awake.
    t->failing = true;
    LoadScene(kScene);
    StepFrames(1);
    EXPECT_FALSE(Get<RemindersTest_Scheduler>("Reminder")->ok);
    // Switched off just long enough to add the channel, so the click below fails because of the
    // flag and not because the channel is unknown.
    t->failing = false;
    ASSERT_TRUE(t->AddChannel({"shop", "Shop", "", 4}));
    t->failing = true;
    ClickOn("Canvas/Gift");
    EXPECT_FALSE(engine->store().HasKey("ReminderID")) << "nothing is stored when scheduling fails";
    EXPECT_TRUE(t->scheduled().empty());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

}  // namespace
