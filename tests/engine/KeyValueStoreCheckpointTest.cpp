// The store's WAL is checkpointed as it fills, by the store's own thread, while writes go on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <random>

#include "engine/platform/KeyValueStore.h"

namespace fs = std::filesystem;

TEST(KeyValueStoreCheckpointTest, WalStaysBoundedOverManyCommits) {
    const fs::path dir = fs::temp_directory_path() / ("cw-kv-ckpt-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string file = (dir / "save.db").string();
    {
        auto s = engine::KeyValueStore::Open(file);
        const int commits = 2 * engine::KeyValueStore::kCheckpointLimit;
        for (int i = 0; i < commits; ++i) s->SetInt("Key" + std::to_string(i % 50), i);
        // Each commit adds a page to the WAL; without checkpoints it would hold them all. A burst
        // like this one outruns the thread, so the WAL stops at about the in-place limit.
        const auto wal = fs::file_size(file + "-wal");
        EXPECT_LT(wal, uintmax_t(engine::KeyValueStore::kCheckpointLimit + 100) * (4096 + 24)) << wal;
        for (int i = 0; i < 50; ++i) EXPECT_EQ(s->GetInt("Key" + std::to_string(i)), commits - 50 + i);
    }
    auto again = engine::KeyValueStore::Open(file);
    EXPECT_EQ(again->GetInt("Key49"), 2 * engine::KeyValueStore::kCheckpointLimit - 1);
    fs::remove_all(dir);
}

// Writes that come in rounds, each crossing the checkpoint threshold with time to spare: the
// store's thread must serve every round, so the WAL starts over each time and never nears the
// in-place limit.
TEST(KeyValueStoreCheckpointTest, ThreadServesEveryRound) {
    const fs::path dir = fs::temp_directory_path() / ("cw-kv-rounds-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string file = (dir / "save.db").string();
    constexpr int kRounds = 5;
    const int perRound = engine::KeyValueStore::kCheckpointPages + 5;
    {
        auto s = engine::KeyValueStore::Open(file);
        ASSERT_TRUE(s->persistent());
        uintmax_t largest = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < perRound; ++i) s->SetInt("Round", round * perRound + i);
            largest = std::max(largest, fs::file_size(file + "-wal"));
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
        }
        // One round's pages at most, twice over for a round that found the checkpoint still busy.
        EXPECT_LT(largest, uintmax_t(3 * engine::KeyValueStore::kCheckpointPages) * (4096 + 24)) << largest;
        EXPECT_EQ(s->GetInt("Round"), kRounds * perRound - 1);
    }
    EXPECT_EQ(engine::KeyValueStore::Open(file)->GetInt("Round"), kRounds * perRound - 1);
    fs::remove_all(dir);
}
