// The store on a disk that misbehaves: full, read-only, small, or with files it cannot open. A
// healthy save is never moved aside for any of these; the store says why it cannot use the file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool AnyAside(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

// Fills the file system holding dir until a write fails for lack of space.
void FillDisk(const fs::path& dir) {
    std::ofstream out(dir / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), std::streamsize(block.size())) && out.flush()) {}
}

class KeyValueStoreDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("cw-kv-disk-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        file_ = (dir_ / "save.db").string();
    }
    void TearDown() override {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A small tmpfs of its own under the test's folder; the test is skipped where none can be mounted.
    bool MountSmallDisk(const char* size) {
        const std::string options = std::string("size=") + size;
        if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            skipWhy_ = std::string("cannot mount a tmpfs here (") + std::strerror(errno) + "), needs root";
            return false;
        }
        mounted_ = true;
        return true;
    }
    bool RemountReadOnly() { return mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    void WriteSave() {
        auto s = KeyValueStore::Open(file_);
        ASSERT_TRUE(s->persistent());
        s->SetInt("Days", 5);
        s->SetFloat("Money", 235.5f);
    }

    fs::path dir_;
    std::string file_;
    bool mounted_ = false;
    std::string skipWhy_;
};

// Files SQLite opens but cannot use, none of them damage: the save stays where it is, untouched,
// and the store says why it works from memory.
TEST_F(KeyValueStoreDiskTest, ErrorsThatAreNotDamageLeaveTheSaveAsItIs) {
    struct Case {
        const char* name;
        void (*spoil)(const std::string& file);
    } cases[] = {
        {"WalIsAFolder", [](const std::string& f) { fs::create_directory(f + "-wal"); }},
        {"KvTableOfAnotherShape",
         [](const std::string& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "DROP TABLE kv; CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteSave();
        c.spoil(file_);
        const std::string before = ReadFile(file_);

        testing::internal::CaptureStderr();
        auto s = KeyValueStore::Open(file_);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(s->persistent());
        EXPECT_TRUE(s->recoveryMessage().empty());
        EXPECT_NE(s->openError().find(file_), std::string::npos) << s->openError();
        EXPECT_NE(err.find(s->openError()), std::string::npos) << err;
        s.reset();
        EXPECT_FALSE(AnyAside(dir_));
        EXPECT_EQ(ReadFile(file_), before);
    }
}

TEST_F(KeyValueStoreDiskTest, AFullDiskAtStartKeepsTheSave) {
    if (!MountSmallDisk("1m")) GTEST_SKIP() << skipWhy_;
    WriteSave();
    const std::string before = ReadFile(file_);
    FillDisk(dir_);
    {
        testing::internal::CaptureStderr();
        auto s = KeyValueStore::Open(file_);
        testing::internal::GetCapturedStderr();
        // Either the file opens and reads (writes then fail one by one), or the store says why not.
        if (s->persistent()) {
            EXPECT_EQ(s->GetInt("Days"), 5);
            EXPECT_TRUE(s->openError().empty());
        } else {
            EXPECT_FALSE(s->openError().empty());
        }
        EXPECT_TRUE(s->recoveryMessage().empty());
    }
    EXPECT_FALSE(AnyAside(dir_));
    fs::remove(dir_ / "filler");
    auto again = KeyValueStore::Open(file_);
    ASSERT_TRUE(again->persistent());
    EXPECT_EQ(again->GetInt("Days"), 5);
    EXPECT_FLOAT_EQ(again->GetFloat("Money"), 235.5f);
    (void)before;
}

TEST_F(KeyValueStoreDiskTest, AReadOnlyFolderKeepsTheSaveAndSaysSo) {
    if (!MountSmallDisk("1m")) GTEST_SKIP() << skipWhy_;
    WriteSave();
    const std::string before = ReadFile(file_);
    if (!RemountReadOnly()) GTEST_SKIP() << "cannot remount the tmpfs read-only";
    {
        testing::internal::CaptureStderr();
        auto s = KeyValueStore::Open(file_);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(s->recoveryMessage().empty());
        if (s->persistent()) {
            EXPECT_EQ(s->GetInt("Days"), 5);
        } else {
            EXPECT_NE(s->openError().find(file_), std::string::npos) << s->openError();
        }
    }
    EXPECT_FALSE(AnyAside(dir_));
    EXPECT_EQ(ReadFile(file_), before);
}

// Five autoplay days make a few thousand commits of a small save. With 1 MB of disk the WAL must
// stay small enough that every one of them lands, the last day's settlement included.
TEST_F(KeyValueStoreDiskTest, TheWalStaysSmallOnASmallDisk) {
    if (!MountSmallDisk("1m")) GTEST_SKIP() << skipWhy_;
    uintmax_t largest = 0;
    {
        auto s = KeyValueStore::Open(file_);
        ASSERT_TRUE(s->persistent());
        for (int day = 1; day <= 50; ++day) {
            for (int i = 0; i < 200; ++i) s->SetInt("Counter" + std::to_string(i % 40), day * 1000 + i);
            s->BeginBatch();
            s->SetInt("Days", day);
            s->SetFloat("Money", float(day) * 10);
            ASSERT_TRUE(s->EndBatch(true)) << "day " << day;
            std::error_code ec;
            largest = std::max(largest, fs::file_size(file_ + "-wal", ec));
        }
    }
    EXPECT_LE(largest, uintmax_t(KeyValueStore::kCheckpointLimit + 16) * (4096 + 24)) << largest;
    auto again = KeyValueStore::Open(file_);
    EXPECT_EQ(again->GetInt("Days"), 50);
    EXPECT_EQ(again->GetInt("Counter39"), 50 * 1000 + 199);
}

// Looking at a save never changes it: a damaged one is reported and stays where it is.
TEST_F(KeyValueStoreDiskTest, InspectReadsAndNeverChangesTheFile) {
    WriteSave();
    {
        auto look = KeyValueStore::Inspect(file_);
        EXPECT_TRUE(look->openError().empty()) << look->openError();
        EXPECT_EQ(look->GetInt("Days"), 5);
        EXPECT_FALSE(look->persistent());
    }
    const std::string damaged(5000, 'x');
    {
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out << damaged;
    }
    auto look = KeyValueStore::Inspect(file_);
    EXPECT_NE(look->openError().find("damaged"), std::string::npos) << look->openError();
    EXPECT_TRUE(look->Keys().empty());
    look.reset();
    EXPECT_EQ(ReadFile(file_), damaged);
    EXPECT_FALSE(AnyAside(dir_));
}

}  // namespace
