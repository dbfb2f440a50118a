/*
 * Writes values through the key-value store and expects the same types and bytes back, from
 * memory, from the open file and after reopening it. The file tests share a fixture that gives
 * each one a folder of its own; they mostly close one store before opening the next, so that the
 * second reads only what reached the file. Some change the file in between, through SQLite or byte
 * by byte, and check whether the store skips rows, moves the file aside or falls back to memory.
 * Kills and failing writes run in forked children that report through a pipe.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using Type = KeyValueStore::Type;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content and creates the file if needed, but not its folder.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Runs SQL on a database file directly, the way an outside tool would.
void RawSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied because SQLite's buffer is freed next. The check on rc waits until
    // after the close, so a failing statement does not leave the connection open.
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

class KeyValueStoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The counter separates tests within one process, the process id and random number
        // separate runs.
        dir_ = fs::temp_directory_path() /
               ("cw-kv-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        file_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Opens one more store on the same file and does not close an earlier one; a test that wants a
    // true reopen must end the first store itself.
    std::unique_ptr<KeyValueStore> Reopen() { return KeyValueStore::Open(file_); }
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> out;
        // Names containing "-wal" are left out, so a damaged database moved aside together with
        // its WAL counts as one.
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".damaged-") != std::string::npos &&
                e.path().filename().string().find("-wal") == std::string::npos)
                out.push_back(e.path());
        // Directory iteration has no fixed order, so sorting keeps the indexes used by the tests
        // stable.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
    std::string file_;
};

// ---- Typed values, missing reads, has-key -------------------------------------------------

struct TypedCase {
    const char* name;
    std::function<void(KeyValueStore&)> write;  // writes key "k"
    // None stands for a key that is not there.
    Type type;
    int32_t asInt;  // expected reads with fallbacks -7 / -7.5f / "fb"
    float asFloat;
    std::string asString;
};

// Getters do not convert: a value read through another type's getter gives the fallback, so the
// string "12" reads as -7 through GetInt. No case stores a value equal to its getter's fallback,
// so a fallback cannot pass for a stored value.
const TypedCase kTypedCases[] = {
    {"Missing", [](KeyValueStore&) {}, Type::None, -7, -7.5f, "fb"},
    {"IntZero", [](KeyValueStore& s) { s.SetInt("k", 0); }, Type::Int, 0, -7.5f, "fb"},
    {"IntPositive", [](KeyValueStore& s) { s.SetInt("k", 42); }, Type::Int, 42, -7.5f, "fb"},
    {"IntMin", [](KeyValueStore& s) { s.SetInt("k", INT32_MIN); }, Type::Int, INT32_MIN, -7.5f, "fb"},
    {"IntMax", [](KeyValueStore& s) { s.SetInt("k", INT32_MAX); }, Type::Int, INT32_MAX, -7.5f, "fb"},
    {"Float", [](KeyValueStore& s) { s.SetFloat("k", 2.5f); }, Type::Float, -7, 2.5f, "fb"},
    {"FloatZero", [](KeyValueStore& s) { s.SetFloat("k", 0.0f); }, Type::Float, -7, 0.0f, "fb"},
    {"String", [](KeyValueStore& s) { s.SetString("k", "hello"); }, Type::String, -7, -7.5f, "hello"},
    {"EmptyString", [](KeyValueStore& s) { s.SetString("k", ""); }, Type::String, -7, -7.5f, ""},
    {"NumericString", [](KeyValueStore& s) { s.SetString("k", "12"); }, Type::String, -7, -7.5f, "12"},
};

// Reads "k" through every typed getter and compares with the case. Comparing the complete key list
// also proves that no other key slipped in.
void ExpectReads(const KeyValueStore& s, const TypedCase& c) {
    EXPECT_EQ(s.TypeOf("k"), c.type);
    EXPECT_EQ(s.HasKey("k"), c.type != Type::None);
    EXPECT_EQ(s.GetInt("k", -7), c.asInt);
    EXPECT_EQ(s.GetFloat("k", -7.5f), c.asFloat);
    EXPECT_EQ(s.GetString("k", "fb"), c.asString);
    // Only the lower-case key was written, so this fails if keys are matched without regard to
    // case.
    EXPECT_FALSE(s.HasKey("K"));
    EXPECT_EQ(s.Keys(), c.type == Type::None ? std::vector<std::string>{} : std::vector<std::string>{"k"});
}

TEST_F(KeyValueStoreFileTest, TypedValuesReadBackInMemoryOnDiskAndAfterReopen) {
    for (const TypedCase& c : kTypedCases) {
        SCOPED_TRACE(c.name);
        auto mem = KeyValueStore::OpenInMemory();
        c.write(*mem);
        ExpectReads(*mem, c);

        std::error_code ec;
        // All cases share one file. Without the removal, "k" from the case before would still be
        // there, and "Missing" would only pass by being first.
        fs::remove(file_, ec);
        {
            // The inner scope closes the store, so the reads after it come from the file.
            auto disk = Reopen();
            ASSERT_TRUE(disk->persistent());
            c.write(*disk);
            ExpectReads(*disk, c);
        }
        auto reopened = Reopen();
        EXPECT_TRUE(reopened->recoveryMessage().empty());
        ExpectReads(*reopened, c);
    }
}

TEST(KeyValueStoreBasics, DefaultFallbacksAndInMemoryIdentity) {
    auto s = KeyValueStore::OpenInMemory();
    // With no fallback given, a missing key reads as 0, 0.0f or an empty string.
    EXPECT_EQ(s->GetInt("none"), 0);
    EXPECT_EQ(s->GetFloat("none"), 0.0f);
    EXPECT_EQ(s->GetString("none"), "");
    EXPECT_TRUE(s->path().empty());
    EXPECT_FALSE(s->persistent());
    EXPECT_TRUE(s->recoveryMessage().empty());
}

// ---- Type replacement ----------------------------------------------------------------------

TEST_F(KeyValueStoreFileTest, WriteOfAnotherTypeReplacesValueAndType) {
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> first, second;
        Type type;
        int32_t asInt;
        float asFloat;
        std::string asString;
    };
    // Both writes go to the same key, and the old type's value must not show through: after
    // IntToString, GetInt gives its fallback -7, not the earlier 5.
    const Case cases[] = {
        {"IntToString", [](auto& s) { s.SetInt("k", 5); }, [](auto& s) { s.SetString("k", "five"); },
         Type::String, -7, -7.5f, "five"},
        {"StringToFloat", [](auto& s) { s.SetString("k", "x"); }, [](auto& s) { s.SetFloat("k", 1.25f); },
         Type::Float, -7, 1.25f, "fb"},
        {"FloatToInt", [](auto& s) { s.SetFloat("k", 3.5f); }, [](auto& s) { s.SetInt("k", 3); },
         Type::Int, 3, -7.5f, "fb"},
        {"IntToFloat", [](auto& s) { s.SetInt("k", 9); }, [](auto& s) { s.SetFloat("k", 9.0f); },
         Type::Float, -7, 9.0f, "fb"},
        {"SameTypeOverwrite", [](auto& s) { s.SetInt("k", 1); }, [](auto& s) { s.SetInt("k", 2); },
         Type::Int, 2, -7.5f, "fb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove(file_, ec);
        // The writer is left empty because ExpectReads never calls it; only the expected values
        // are used.
        const TypedCase expect{c.name, nullptr, c.type, c.asInt, c.asFloat, c.asString};
        {
            auto s = Reopen();
            c.first(*s);
            c.second(*s);
            ExpectReads(*s, expect);
        }
        // The temporary store lives until the whole statement ends, so it stays open during the
        // reads.
        ExpectReads(*Reopen(), expect);
    }
}

// ---- Delete --------------------------------------------------------------------------------

TEST_F(KeyValueStoreFileTest, DeleteOneAndDeleteAllPersist) {
    {
        auto s = Reopen();
        s->SetInt("a", 1);
        s->SetFloat("b", 2.0f);
        s->SetString("c", "3");
        s->DeleteKey("b");
        // Deleting a key that does not exist must leave the others alone.
        s->DeleteKey("missing");
        EXPECT_FALSE(s->HasKey("b"));
        EXPECT_EQ(s->TypeOf("b"), Type::None);
        EXPECT_EQ(s->GetFloat("b", -1.0f), -1.0f);
        EXPECT_EQ(s->Keys(), (std::vector<std::string>{"a", "c"}));
    }
    {
        // The new store shows that the single delete reached the file; the next one shows the same
        // for DeleteAll.
        auto s = Reopen();
        EXPECT_EQ(s->Keys(), (std::vector<std::string>{"a", "c"}));
        EXPECT_EQ(s->GetInt("a"), 1);
        s->DeleteAll();
        EXPECT_TRUE(s->Keys().empty());
        EXPECT_FALSE(s->HasKey("a"));
    }
    auto s = Reopen();
    EXPECT_TRUE(s->Keys().empty());
    s->SetInt("after", 4);
    // The first store is still open here, so the value has to be in the file when SetInt returns,
    // not only after a close.
    EXPECT_EQ(Reopen()->GetInt("after"), 4);
}

TEST(KeyValueStoreBasics, KeysAreSortedByteWise) {
    auto s = KeyValueStore::OpenInMemory();
    // The keys go in out of order. Bytes count as unsigned: "A" (0x41) comes before "a" (0x61), a
    // prefix before the longer key, and 0xC3 after all ASCII. Compared as signed characters, the
    // last key would land before "A".
    for (const char* k : {"b", "a", "\xC3\xA9", "A", "ab", ""}) s->SetInt(k, 1);
    EXPECT_EQ(s->Keys(), (std::vector<std::string>{"", "A", "a", "ab", "b", "\xC3\xA9"}));
}

// ---- Keys are exact bytes ------------------------------------------------------------------

TEST_F(KeyValueStoreFileTest, CyrillicLookalikeAndCaseAreDistinctKeys) {
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // the "a" of "andidate" would become part of \xA1.
    const std::string cyrillic = "is\xD0\xA1" "andidateCookie";  // U+0421 CYRILLIC CAPITAL ES
    const std::string latin = "isCandidateCookie";
    {
        auto s = Reopen();
        s->SetInt(cyrillic, 1);
        EXPECT_FALSE(s->HasKey(latin));
        s->SetInt(latin, 2);
        s->SetString("Key", "upper");
        s->SetString("key", "lower");
    }
    auto s = Reopen();
    EXPECT_EQ(s->GetInt(cyrillic), 1);
    EXPECT_EQ(s->GetInt(latin), 2);
    EXPECT_EQ(s->GetString("Key"), "upper");
    EXPECT_EQ(s->GetString("key"), "lower");
    EXPECT_EQ(s->Keys().size(), 4u);
}

// ---- Floats --------------------------------------------------------------------------------

TEST_F(KeyValueStoreFileTest, FloatsRoundTripBitExactThroughTheFile) {
    // Bit patterns are compared, not floats: == would call -0 and +0 equal and would reject a NaN
    // that came back unchanged.
    const uint32_t bits[] = {
        std::bit_cast<uint32_t>(0.1f), std::bit_cast<uint32_t>(1.0f / 3.0f),
        std::bit_cast<uint32_t>(123456.789f), std::bit_cast<uint32_t>(-2.75e-20f),
        0x00000000u,  // +0
        0x80000000u,  // -0, which SQLite folds into 0 in a REAL column
        0x00000001u,  // smallest denormal
        0x00800000u,  // FLT_MIN
        0x7f7fffffu,  // FLT_MAX
        0x7f800000u, 0xff800000u,  // +-inf
        0x7fc00000u, 0xffc00000u,  // quiet NaNs, which SQLite stores as NULL
        0x7fc12345u,               // NaN with payload
        0x7f800001u,               // signalling NaN
    };
    {
        auto s = Reopen();
        // The key is the pattern in decimal, so each value gets a name of its own: 0x80000000 is
        // stored as "2147483648".
        for (uint32_t b : bits) s->SetFloat(std::to_string(b), std::bit_cast<float>(b));
    }
    auto s = Reopen();
    for (uint32_t b : bits) {
        SCOPED_TRACE(b);
        ASSERT_EQ(s->TypeOf(std::to_string(b)), Type::Float);
        // The fallback 99.0f is not among the patterns, so a lost value cannot pass.
        EXPECT_EQ(std::bit_cast<uint32_t>(s->GetFloat(std::to_string(b), 99.0f)), b);
    }
}

TEST_F(KeyValueStoreFileTest, FileKeepsFloatAsRealAndAToolEditOfTheRealWins) {
    {
        // The block closes the store before the file is read and changed directly.
        auto s = Reopen();
        s->SetFloat("speed", 0.1f);
        s->SetFloat("edited", 1.5f);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT typeof(fval), fval FROM kv WHERE key='speed'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "real");
    // The stored double is the float 0.1f widened exactly, which differs from the double literal
    // 0.1.
    EXPECT_EQ(sqlite3_column_double(st, 1), double(0.1f));
    sqlite3_finalize(st);
    sqlite3_close(db);

    // Only fval changes, so the store has to follow this column over anything it kept about 1.5. A
    // float holds 2.25 exactly, which allows a plain comparison.
    RawSql(file_, "UPDATE kv SET fval = 2.25 WHERE key = 'edited'");
    EXPECT_EQ(Reopen()->GetFloat("edited"), 2.25f);
}

// ---- Strings are bytes ---------------------------------------------------------------------

TEST_F(KeyValueStoreFileTest, StringsAndKeysKeepArbitraryBytes) {
    // Strings with a NUL need an explicit length, since the plain constructor stops at the first
    // one: "key\0with-nul" is 3 + 1 + 8 = 12 bytes. The huge value is 16 MiB plus 3 bytes, and its
    // ending would reveal a cut.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"nul", std::string("a\0b\0", 4)},
        {"invalid-utf8", "\xFF\xFE\xC3(\x80"},
        {"huge", std::string(16u << 20, 'z') + "end"},
        {std::string("key\0with-nul", 12), "v"},
        {"\xFF-key", "w"},
    };
    {
        auto s = Reopen();
        for (const auto& [k, v] : cases) s->SetString(k, v);
    }
    auto s = Reopen();
    ASSERT_EQ(s->Keys().size(), cases.size());
    for (const auto& [k, v] : cases) {
        // Only the start of the key goes into the trace.
        SCOPED_TRACE(k.substr(0, 12));
        EXPECT_EQ(s->GetString(k, "fb"), v);
    }
    EXPECT_FALSE(s->HasKey("key"));  // the key with a NUL is not cut short
}

TEST_F(KeyValueStoreFileTest, OddRowsWrittenByAToolAreSkippedNotFatal) {
    { Reopen()->SetInt("good", 7); }
    // Type numbers 1, 2 and 3 are read as int, float and string. The first five rows cannot be
    // read: an unknown type, text in the int column, 4294967296, which does not fit 32 bits, and
    // two rows with no value. The sixth holds its string as a blob and must load.
    RawSql(file_,
           "INSERT INTO kv VALUES('unknown-type', 9, 1, NULL, NULL);"
           "INSERT INTO kv VALUES('int-as-text', 1, 'abc', NULL, NULL);"
           "INSERT INTO kv VALUES('int-too-big', 1, 4294967296, NULL, NULL);"
           "INSERT INTO kv VALUES('float-no-value', 2, NULL, NULL, NULL);"
           "INSERT INTO kv VALUES('string-null', 3, NULL, NULL, NULL);"
           "INSERT INTO kv VALUES('blob-string', 3, NULL, NULL, X'00FF41');");
    testing::internal::CaptureStderr();
    auto s = Reopen();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s->recoveryMessage().empty());
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_NE(err.find("ignored 5 unreadable entries"), std::string::npos) << err;
    EXPECT_EQ(s->Keys(), (std::vector<std::string>{"blob-string", "good"}));
    // The literal is split so that "A" is not read as part of the hex escape; the three bytes are
    // 00 FF 41, as inserted above.
    EXPECT_EQ(s->GetString("blob-string"), std::string("\0\xFF" "A", 3));
    EXPECT_EQ(s->GetInt("good"), 7);
    EXPECT_FALSE(s->HasKey("int-too-big"));
    s->SetInt("int-too-big", 3);  // a skipped row is simply overwritten
    EXPECT_EQ(Reopen()->GetInt("int-too-big"), 3);
}

// ---- Damaged files -------------------------------------------------------------------------

// Fills a store with enough rows to span many pages, closes it (checkpointing the WAL).
void MakeFullDatabase(const std::string& file) {
    auto s = KeyValueStore::Open(file);
    // The values alone take 300 * 200 = 60,000 bytes, more than fourteen pages of 4096, so cutting
    // the file or overwriting its third page hits real content.
    for (int i = 0; i < 300; ++i) s->SetString("key" + std::to_string(i), std::string(200, 'x'));
}

TEST_F(KeyValueStoreFileTest, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"RandomBytes",
         [](const std::string& f) {
             // The fixed seed gives the same bytes on every run, so a failure can be repeated.
             std::mt19937 rng(1234);
             std::string bytes(4096, '\0');
             for (char& c : bytes) c = char(rng());
             WriteFile(f, bytes);
         }},
        {"TruncatedDatabase",
         [](const std::string& f) {
             MakeFullDatabase(f);
             // A clean close removes the WAL. If one were left, its pages could stand in for the
             // part cut off next.
             ASSERT_FALSE(fs::exists(f + "-wal"));
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"TruncatedInsideHeader",
         [](const std::string& f) {
             MakeFullDatabase(f);
             // An SQLite header takes 100 bytes, so 50 leave it incomplete.
             fs::resize_file(f, 50);
         }},
        {"ClobberedPage",
         [](const std::string& f) {
             MakeFullDatabase(f);
             std::string bytes = ReadFile(f);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites the third page, bytes 8192 to 12287. The header on the first page stays
             // intact, so the damage shows only when the store reads further into the file.
             for (size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = char(0xA5);
             WriteFile(f, bytes);
         }},
        // A kv table of another shape is not damage: KeyValueStoreDiskTest keeps it in place.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole folder, not just the database: a copy moved aside by the case before
        // would break the count of one below.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file_);
        // Taken before the store opens the file, to compare with the copy moved aside.
        const std::string original = ReadFile(file_);

        testing::internal::CaptureStderr();
        auto s = Reopen();
        const std::string err = testing::internal::GetCapturedStderr();

        const auto aside = AsideFiles();
        // Must stop the test on failure, because aside[0] is used below.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadFile(aside[0]) == original);  // kept untouched
        // The path is escaped first so that its special characters match literally, such as the
        // dot in "prefs.db". The added part then asks for ".damaged-", eight digits, six digits
        // and, optionally, a further number.
        const std::regex name(std::regex_replace(file_, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                              R"(\.damaged-\d{8}-\d{6}(-\d+)?)");
        EXPECT_TRUE(std::regex_match(aside[0].string(), name)) << aside[0];

        // The reference may point into the store, so it is used only before s.reset().
        const std::string& msg = s->recoveryMessage();
        EXPECT_NE(msg.find(file_), std::string::npos) << msg;
        EXPECT_NE(msg.find(aside[0].string()), std::string::npos) << msg;
        EXPECT_EQ(msg.find('\n'), std::string::npos);
        // The same text must also appear on stderr, ending its line.
        EXPECT_NE(err.find(msg + "\n"), std::string::npos) << err;

        EXPECT_TRUE(s->persistent());
        EXPECT_TRUE(s->Keys().empty());
        s->SetInt("fresh", 11);
        s.reset();
        auto again = Reopen();
        // The replacement is a healthy database: a second open reports nothing and moves nothing
        // aside.
        EXPECT_TRUE(again->recoveryMessage().empty());
        EXPECT_EQ(again->GetInt("fresh"), 11);
        EXPECT_EQ(AsideFiles().size(), 1u);
    }
}

TEST_F(KeyValueStoreFileTest, SecondDamagedFileGetsItsOwnAsideName) {
    WriteFile(file_, std::string(1000, 'A'));
    auto first = Reopen();
    // Closes the fresh store that replaced the first damaged file, so that its file can be
    // overwritten with new damage.
    first.reset();
    WriteFile(file_, std::string(1000, 'B'));
    auto second = Reopen();
    ASSERT_FALSE(second->recoveryMessage().empty());
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    // Both opens can fall within the same second, when a timestamp alone would give one name
    // twice. Finding both contents proves that the second move did not overwrite the first.
    std::set<std::string> contents{ReadFile(aside[0]), ReadFile(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{std::string(1000, 'A'), std::string(1000, 'B')}));
}

TEST_F(KeyValueStoreFileTest, EmptyFileIsAnEmptyStoreNotDamage) {
    // SQLite takes a zero-length file for an empty database, so nothing is reported and nothing is
    // moved.
    WriteFile(file_, "");
    auto s = Reopen();
    EXPECT_TRUE(s->recoveryMessage().empty());
    EXPECT_TRUE(AsideFiles().empty());
    s->SetInt("x", 1);
    EXPECT_EQ(Reopen()->GetInt("x"), 1);
}

TEST_F(KeyValueStoreFileTest, UnusablePathFallsBackToMemoryWithoutMovingAnything) {
    // One path lies in a folder that does not exist, the other is itself a folder. Neither is a
    // damaged save, so the reason goes to openError() and recoveryMessage() stays empty.
    const std::string cases[] = {(dir_ / "no-such-dir" / "prefs.db").string(), dir_.string()};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        auto s = KeyValueStore::Open(path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(s->persistent());
        EXPECT_TRUE(s->recoveryMessage().empty());
        EXPECT_NE(s->openError().find(path), std::string::npos) << s->openError();
        EXPECT_NE(err.find("kept in memory only"), std::string::npos) << err;
        s->SetString("still", "works");
        EXPECT_EQ(s->GetString("still"), "works");
        EXPECT_TRUE(AsideFiles().empty());
    }
    // The store must neither move the folder it was given as a file nor create the missing one.
    EXPECT_TRUE(fs::is_directory(dir_));
    EXPECT_FALSE(fs::exists(dir_ / "no-such-dir"));
}

// ---- Durability and failing writes ---------------------------------------------------------

TEST_F(KeyValueStoreFileTest, WriteSurvivesSigkillRightAfterItReturns) {
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFd[0]);
        auto s = KeyValueStore::Open(file_);
        // No batch is open, so each of these writes has to be committed by the time it returns.
        for (int i = 1; i <= 200; ++i) s->SetInt("counter", i);
        s->SetString("last", "written");
        const char ready = 'w';
        if (write(pipeFd[1], &ready, 1) != 1) _exit(2);
        // The child never reaches the store's destructor, so nothing can be saved by a clean
        // close.
        for (;;) pause();
    }
    close(pipeFd[1]);
    char got = 0;
    ASSERT_EQ(read(pipeFd[0], &got, 1), 1);
    close(pipeFd[0]);
    // A kill loses what the process held itself, not what it had already handed to the kernel;
    // this checks the commit, not a power cut.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto s = Reopen();
    EXPECT_TRUE(s->recoveryMessage().empty());
    EXPECT_EQ(s->GetInt("counter"), 200);
    EXPECT_EQ(s->GetString("last"), "written");
}

// A child limited to small files gets write errors from the kernel, like a full disk.
TEST_F(KeyValueStoreFileTest, FailedWriteIsReportedAndNotClaimed) {
    int errPipe[2];
    ASSERT_EQ(pipe(errPipe), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(errPipe[0]);
        // Sends the store's messages down the pipe, where the parent can check their text.
        dup2(errPipe[1], STDERR_FILENO);
        auto s = KeyValueStore::Open(file_);
        // Stored before the limit is set, so there is an earlier value that the failed overwrite
        // must leave in place.
        s->SetString("name", "old");
        // Going over the size limit raises this signal, which would end the child. Ignored, it
        // lets the write fail with an error the store can report.
        signal(SIGXFSZ, SIG_IGN);
        // The limit is 256 KiB and each big value 4 MiB, so neither can fit into the database or
        // its WAL.
        const rlimit limit{256 * 1024, 256 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        const std::string big(4u << 20, 'x');
        s->SetString("name", big);
        s->SetString("big", big);
        // Each failed check sets its own bit and the sum becomes the exit status: 5 would mean
        // that "name" changed and the key list is wrong.
        int failures = 0;
        if (s->GetString("name") != "old") failures |= 1;
        if (s->HasKey("big")) failures |= 2;
        if (s->Keys() != std::vector<std::string>{"name"}) failures |= 4;
        _exit(failures);
    }
    // The loop below reads until the pipe ends, which cannot happen while the parent holds a write
    // end.
    close(errPipe[1]);
    std::string err;
    char buf[512];
    // Reading everything before waitpid keeps the child from blocking on a full pipe while the
    // parent waits for it.
    for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;) err.append(buf, size_t(n));
    close(errPipe[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_NE(err.find("could not store 'name' in '" + file_ + "'"), std::string::npos) << err;
    EXPECT_NE(err.find("could not store 'big'"), std::string::npos) << err;

    // The size limit applied to the child alone, so this open works normally and shows what really
    // reached the file.
    auto s = Reopen();
    EXPECT_TRUE(s->recoveryMessage().empty());
    EXPECT_EQ(s->GetString("name"), "old");
    EXPECT_FALSE(s->HasKey("big"));
}

}  // namespace
