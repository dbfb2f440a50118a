// Batches of store writes: all of them reach the file at the outermost end, or none.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "engine/platform/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

// What another connection (another process, a tool) reads from the file right now.
std::map<std::string, std::string> Outside(const std::string& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file fails the expectation instead of becoming a new,
    // empty database.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // coalesce turns NULL into '', so neither text pointer is null and the two columns join into
    // the whole value: Days=5 gives "5" + "", Note gives "" + "settled". fval is not read, so the
    // batches compared here write ints and strings only. If the table cannot be read, the map
    // stays empty.
    if (sqlite3_prepare_v2(db, "SELECT key, coalesce(ival, ''), coalesce(sval, '') FROM kv", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))) +
                reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
    // Finalizing a null statement does nothing, so a failed prepare can take this path too. It
    // must come before the close, which SQLite refuses while a statement is open.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// Puts the store's own view into the same text form as Outside, so one expected map serves both.
// Everything that is not an int goes through GetString.
std::map<std::string, std::string> Inside(const KeyValueStore& s) {
    std::map<std::string, std::string> rows;
    for (const auto& k : s.Keys())
        rows[k] = s.TypeOf(k) == KeyValueStore::Type::Int ? std::to_string(s.GetInt(k)) : s.GetString(k);
    return rows;
}

class KeyValueStoreBatchTest : public ::testing::Test {
protected:
    // The process id and a random number keep runs side by side out of each other's folder.
    // Removing the folder also takes any side files SQLite left next to the database.
    fs::path dir = fs::temp_directory_path() / ("cw-kv-batch-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    std::string file;
    void SetUp() override {
        fs::create_directories(dir);
        file = (dir / "save.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(KeyValueStoreBatchTest, OtherConnectionsSeeNothingUntilTheCommit) {
    auto s = KeyValueStore::Open(file);
    // No batch is open yet, so this write commits by itself. That is why the outside connection
    // reads 4 while the batch already holds 5.
    s->SetInt("Days", 4);
    s->BeginBatch();
    s->SetInt("Days", 5);
    s->SetString("Note", "settled");
    // Deleting an absent key must not spoil the batch: EndBatch still has to return true.
    s->DeleteKey("Missing");
    EXPECT_EQ(s->GetInt("Days"), 5);  // the batch reads its own writes
    EXPECT_EQ(Outside(file), (std::map<std::string, std::string>{{"Days", "4"}}));
    EXPECT_TRUE(s->EndBatch(true));
    EXPECT_EQ(s->batchDepth(), 0);
    EXPECT_EQ(Outside(file), (std::map<std::string, std::string>{{"Days", "5"}, {"Note", "settled"}}));
    // The store is closed first, so the last check rests on what a newly opened one reads from the
    // file.
    s.reset();
    EXPECT_EQ(Inside(*KeyValueStore::Open(file)), (std::map<std::string, std::string>{{"Days", "5"}, {"Note", "settled"}}));
}

TEST_F(KeyValueStoreBatchTest, NestingAndUndoKeepWhatWasCommittedBefore) {
    using Rows = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> run;
        // Expected rows as text, in the form Inside and Outside produce.
        Rows want;
    };
    // Before each case the file holds A=1, B=2.
    const Case cases[] = {
        {"undone batch", [](KeyValueStore& s) {
             s.BeginBatch();
             s.SetInt("A", 10);
             s.DeleteKey("B");
             s.SetInt("C", 3);
             // The result says whether the writes were kept, so an undo returns false even though
             // it worked.
             EXPECT_FALSE(s.EndBatch(false));
         }, {{"A", "1"}, {"B", "2"}}},
        {"undone delete of everything", [](KeyValueStore& s) {
             s.BeginBatch();
             s.DeleteAll();
             s.EndBatch(false);
         }, {{"A", "1"}, {"B", "2"}}},
        {"inner kept, outer undone", [](KeyValueStore& s) {
             s.BeginBatch();
             s.SetInt("A", 10);
             s.BeginBatch();
             s.SetInt("C", 3);
             // The inner end succeeds but makes nothing final: the outer undo below still drops C
             // along with the change to A.
             EXPECT_TRUE(s.EndBatch(true));
             s.EndBatch(false);
         }, {{"A", "1"}, {"B", "2"}}},
        {"inner undone, outer kept", [](KeyValueStore& s) {
             s.BeginBatch();
             s.SetInt("A", 10);
             s.BeginBatch();
             s.SetInt("A", 20);
             s.SetInt("C", 3);
             // Goes back to the state at the inner BeginBatch: A returns from 20 to the outer
             // batch's 10, and C is gone.
             s.EndBatch(false);
             EXPECT_EQ(s.GetInt("A"), 10);
             EXPECT_FALSE(s.HasKey("C"));
             EXPECT_TRUE(s.EndBatch(true));
         }, {{"A", "10"}, {"B", "2"}}},
        {"three levels kept", [](KeyValueStore& s) {
             for (int i = 0; i < 3; ++i) {
                 s.BeginBatch();
                 s.SetInt("L" + std::to_string(i), i);
             }
             EXPECT_EQ(s.batchDepth(), 3);
             for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.EndBatch(true));
         }, {{"A", "1"}, {"B", "2"}, {"L0", "0"}, {"L1", "1"}, {"L2", "2"}}},
        {"end without a batch", [](KeyValueStore& s) { EXPECT_FALSE(s.EndBatch(true)); }, {{"A", "1"}, {"B", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's stores are closed by now, so no connection still holds the file. On
        // the first round there is nothing to remove, which is not an error.
        fs::remove(file);
        auto s = KeyValueStore::Open(file);
        s->SetInt("A", 1);
        s->SetInt("B", 2);
        c.run(*s);
        // Each result is checked three ways: in the running store, through a second connection,
        // and after reopening.
        EXPECT_EQ(Inside(*s), c.want);
        EXPECT_EQ(Outside(file), c.want);
        s.reset();
        EXPECT_EQ(Inside(*KeyValueStore::Open(file)), c.want);
    }
}

TEST_F(KeyValueStoreBatchTest, KillInsideABatchLeavesTheFileAsBefore) {
    {
        // The scope closes this store before fork, since an SQLite connection must not be carried
        // into a child process.
        auto s = KeyValueStore::Open(file);
        s->SetInt("Days", 7);
        s->SetString("Money", "120.5");
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Output still buffered here would otherwise be copied into the child and could be printed
    // twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto s = KeyValueStore::Open(file);
        s->BeginBatch();
        for (int i = 0; i < 2000; ++i) s->SetInt("Row" + std::to_string(i), i);  // spills pages to the WAL
        s->SetInt("Days", 8);
        s->SetString("Money", "999");
        // The byte tells the parent that all the writes were made. _exit leaves without running
        // the test framework's code a second time in the child.
        if (write(ready[1], "w", 1) != 1) _exit(2);
        for (;;) pause();
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking forever.
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The kill ran no destructor and no commit. SQLite ignores WAL pages without a commit, so the
    // old rows return, and this must not count as damage.
    auto s = KeyValueStore::Open(file);
    EXPECT_TRUE(s->recoveryMessage().empty()) << s->recoveryMessage();
    EXPECT_EQ(Inside(*s), (std::map<std::string, std::string>{{"Days", "7"}, {"Money", "120.5"}}));
}

TEST_F(KeyValueStoreBatchTest, InMemoryStoreUndoesToo) {
    auto s = KeyValueStore::OpenInMemory();
    s->SetInt("A", 1);
    s->BeginBatch();
    s->SetInt("A", 2);
    s->EndBatch(false);
    EXPECT_EQ(s->GetInt("A"), 1);
    // A second batch after an undone one shows that the undo left the store ready for new batches.
    s->BeginBatch();
    s->SetInt("A", 3);
    EXPECT_TRUE(s->EndBatch(true));
    EXPECT_EQ(s->GetInt("A"), 3);
}
