// SaveStore::Batch over the engine's store file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <stdexcept>

#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

namespace {

// A second SQLite connection sees only committed data, so DaysOnDisk can tell writes held in an
// open batch from writes that have reached the file, which GetInt on the running store cannot.
class SaveStoreBatchTest : public cwtest::SceneFixture {
protected:
    // "Days" as another connection reads it from the file (-1: no such row).
    int DaysOnDisk() {
        sqlite3* db = nullptr;
        int days = -1;
        const std::string file = (data->path() / "save.db").string();
        // Read-only mode never creates a missing file, so a failed open leaves days at -1. SQLite
        // can hand back a handle even then, which is why the close stands outside this block.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT ival FROM kv WHERE key = 'Days'", -1, &s, nullptr) == SQLITE_OK &&
                sqlite3_step(s) == SQLITE_ROW)
                days = sqlite3_column_int(s, 0);
            // Finalizing a null statement is a no-op, so a failed prepare needs no branch of its
            // own.
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return days;
    }
};

}  // namespace

TEST_F(SaveStoreBatchTest, ScopeEndDecidesWhatIsKept) {
    struct Case {
        const char* name;
        std::function<void()> run;
        int days;   // read back after a restart
        int money;  // "MoneyCents"
    };
    const Case cases[] = {
        {"scope ends normally", [] {
             SaveStore::Batch b;
             SaveStore::SetInt("Days", 2);
             SaveStore::SetInt("MoneyCents", 150);
         }, 2, 150},
        {"cancelled", [] {
             SaveStore::Batch b;
             SaveStore::SetInt("Days", 2);
             SaveStore::SetInt("MoneyCents", 150);
             b.Cancel();
             // Cancel takes effect at once: the old value is back while b is still in scope.
             EXPECT_EQ(SaveStore::GetInt("Days"), 1);
         }, 1, 100},
        {"left by an exception", [] {
             try {
                 // Unwinding destroys b before the handler runs, so Days is back at 1 although
                 // nothing called Cancel.
                 SaveStore::Batch b;
                 SaveStore::SetInt("Days", 2);
                 throw std::runtime_error("settlement failed");
             } catch (const std::runtime_error&) {
             }
         }, 1, 100},
        {"nested batch joins the outer one", [this] {
             SaveStore::Batch outer;
             {
                 SaveStore::Batch inner;
                 SaveStore::SetInt("Days", 2);
             }
             EXPECT_EQ(DaysOnDisk(), 1);  // not yet: the outer batch is still open
             SaveStore::SetInt("MoneyCents", 150);
         }, 2, 150},
        {"cancelled inner batch, outer kept", [] {
             SaveStore::Batch outer;
             SaveStore::SetInt("MoneyCents", 150);
             // Declared after outer, so destroyed first. Its Cancel drops only Days = 2; the 150
             // written before it began stays with outer.
             SaveStore::Batch inner;
             SaveStore::SetInt("Days", 2);
             inner.Cancel();
         }, 1, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveStore::DeleteAll();
        SaveStore::SetInt("Days", 1);
        SaveStore::SetInt("MoneyCents", 100);
        c.run();
        // Checked before the restart, so a value saved only at shutdown would not pass.
        EXPECT_EQ(DaysOnDisk(), c.days);
        RestartEngine();
        EXPECT_EQ(SaveStore::GetInt("Days"), c.days);
        EXPECT_EQ(SaveStore::GetInt("MoneyCents"), c.money);
    }
}
