// SaveStore reads answered from earlier reads: every change to the store shows at the next read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

namespace {

class SaveStoreReadTest : public cwtest::SceneFixture {
protected:
    // Writes an int row into the save file behind the running store's back.
    void WriteOnDisk(const std::string& key, int value) {
        sqlite3* db = nullptr;
        const std::string file = (data->path() / "save.db").string();
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE kv SET ival = " + std::to_string(value) + " WHERE key = '" + key + "'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
};

}  // namespace

TEST_F(SaveStoreReadTest, ReadAfterEachChangeSeesIt) {
    struct Case {
        const char* name;
        std::function<void()> change;
        int days;     // GetInt("Days", -1) after the change
        float money;  // GetFloat("Money", -1) after the change
    };
    const Case cases[] = {
        {"int written", [] { SaveStore::SetInt("Days", 4); }, 4, 12.5f},
        {"float written", [] { SaveStore::SetFloat("Money", 3.25f); }, 3, 3.25f},
        {"int key written as a float", [] { SaveStore::SetFloat("Days", 2.0f); }, -1, 12.5f},
        {"float key written as an int", [] { SaveStore::SetInt("Money", 7); }, 3, -1.0f},
        {"key deleted", [] { SaveStore::DeleteKey("Days"); }, -1, 12.5f},
        {"all deleted", [] { SaveStore::DeleteAll(); }, -1, -1.0f},
        {"counter added to", [] { SaveStore::AddInt("Days", 2); }, 5, 12.5f},
        {"batch cancelled", [] {
             SaveStore::Batch b;
             SaveStore::SetInt("Days", 9);
             EXPECT_EQ(SaveStore::GetInt("Days"), 9);
             b.Cancel();
         }, 3, 12.5f},
        {"inner batch cancelled", [] {
             SaveStore::Batch outer;
             SaveStore::SetFloat("Money", 1.5f);
             SaveStore::Batch inner;
             SaveStore::SetInt("Days", 9);
             EXPECT_EQ(SaveStore::GetInt("Days"), 9);
             inner.Cancel();
         }, 3, 1.5f},
        {"store reopened on a changed file", [this] {
             WriteOnDisk("Days", 6);
             RestartEngine();
         }, 6, 12.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveStore::DeleteAll();
        SaveStore::SetInt("Days", 3);
        SaveStore::SetFloat("Money", 12.5f);
        // Read first, so that the reads after the change could be answered from these.
        ASSERT_EQ(SaveStore::GetInt("Days", -1), 3);
        ASSERT_EQ(SaveStore::GetFloat("Money", -1), 12.5f);
        c.change();
        EXPECT_EQ(SaveStore::GetInt("Days", -1), c.days);
        EXPECT_EQ(SaveStore::GetFloat("Money", -1), c.money);
        // A missing or differently typed key reads the default the caller gives, not the last one.
        if (c.days == -1) {
            EXPECT_EQ(SaveStore::GetInt("Days", 8), 8);
        }
    }
}

TEST_F(SaveStoreReadTest, ManyKeysAndLookAlikeKeysKeepTheirOwnValues) {
    // More keys than a few slots, and pairs that differ only in the middle (same length, same
    // first and last eight characters).
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("Key" + std::to_string(i));
    for (char c = 'a'; c <= 'z'; ++c) keys.push_back(std::string("Sidequest") + c + "Progress");
    for (std::size_t i = 0; i < keys.size(); ++i) SaveStore::SetInt(keys[i], static_cast<int>(i) * 3);
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(SaveStore::GetInt(keys[i]), static_cast<int>(i) * 3) << keys[i];
    SaveStore::SetInt("SidequestmProgress", -1);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(SaveStore::GetInt(keys[i]), keys[i] == "SidequestmProgress" ? -1 : static_cast<int>(i) * 3) << keys[i];
}
