// The quick scene-data reader gives nlohmann's document or declines; it never accepts text that
// nlohmann rejects, and never gives a different document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/QuickJson.h"

namespace fs = std::filesystem;
using engine::Json;
using engine::QuickParseJson;

namespace {

// Equal values of equal types all the way down (json's == takes 1 and 1.0 as equal).
bool Same(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Json::value_t::object: {
            if (a.size() != b.size()) return false;
            for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
                if (ia.key() != ib.key() || !Same(ia.value(), ib.value())) return false;
            return true;
        }
        case Json::value_t::array:
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!Same(a[i], b[i])) return false;
            return true;
        case Json::value_t::number_float: {
            const double x = a.get<double>(), y = b.get<double>();
            return std::memcmp(&x, &y, sizeof x) == 0;  // bit for bit: -0.0 and 0.0 differ
        }
        default: return a == b;
    }
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What nlohmann makes of text, as the scene loader asks it (comments allowed).
Json Nlohmann(const std::string& text) { return Json::parse(text, nullptr, false, true); }

std::vector<fs::path> ShippedJson() {
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(fs::path(CW_SOURCE_DIR) / "content"))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(QuickJsonTest, ReadsEveryShippedFileAsNlohmannDoes) {
    const auto files = ShippedJson();
    ASSERT_GT(files.size(), 100u);
    for (const auto& f : files) {
        const std::string text = Read(f);
        const Json expected = Nlohmann(text);
        Json quick;
        // Shipped data must take the quick path, or the loads lose what it gains.
        ASSERT_TRUE(QuickParseJson(text, quick)) << f;
        EXPECT_TRUE(Same(quick, expected)) << f;
    }
}

TEST(QuickJsonTest, TakesValidTextTheSameWay) {
    const char* cases[] = {
        R"({"a": 1, "b": -2, "c": 0, "d": -0, "e": 1.5, "f": -0.0, "g": 1e5, "h": 2E-3, "i": 123456789012345678})",
        R"([true, false, null, "", [], {}, [[]], {"x": {}}])",
        R"({"s": "tab\there \"quoted\" back\\slash \/ \b\f\n\r", "ru": "Конфета", "emoji": "🍬", "cjk": "糖"})",
        "// a comment line\n{ /* inline */ \"a\" : /* between */ [1 , 2] // trailing\r\n}",
        R"({"k": 1, "k": 2})",  // the last value stays
        "  \t\r\n 42 \n",
        R"("just a string")",
        R"({"z": 1, "a": 2, "m": [0.1, 0.2, 0.30000000000000004, 1.7976931348623157e308, 5e-324]})",
        // Arrays inside arrays, of sizes around the growth steps, before and after each other.
        R"([[1, [2, 3], 4], [], [[5]], 6, [7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17], [[], [[]], [1, [2, [3]]]]])",
        R"({"a": [1, 2], "b": [[3], {"c": [4, 5, 6], "d": []}, "e"], "f": [{"g": [7]}, {"h": [8, 9, 10]}]})",
    };
    for (const char* text : cases) {
        const Json expected = Nlohmann(text);
        ASSERT_FALSE(expected.is_discarded()) << text;
        Json quick;
        ASSERT_TRUE(QuickParseJson(text, quick)) << text;
        EXPECT_TRUE(Same(quick, expected)) << text << "\nquick: " << quick.dump() << "\nnlohmann: " << expected.dump();
    }
}

// Strings are copied eight bytes at a time where they can be: every special byte at every
// place in and around such a word is still seen, and blanks of every kind and length end where
// they end.
TEST(QuickJsonTest, SpecialBytesAreSeenAtEveryOffset) {
    const std::string specials[] = {"\\\"", "\\\\", "\\n", "\\/", "\xD0\x9A", "\xE2\x82\xAC", "\xF0\x9F\x8D\xAC", " ", "~"};
    for (std::size_t at = 0; at < 18; ++at)
        for (const auto& special : specials)
            for (std::size_t tail : {0u, 1u, 7u, 8u, 9u}) {
                const std::string text = "[\"" + std::string(at, 'a') + special + std::string(tail, 'b') + "\"," +
                                         std::string(at, ' ') + "\n" + std::string(tail + at, ' ') + "1]";
                const Json expected = Nlohmann(text);
                ASSERT_FALSE(expected.is_discarded()) << text;
                Json quick;
                ASSERT_TRUE(QuickParseJson(text, quick)) << text;
                EXPECT_TRUE(Same(quick, expected)) << text;
            }
    // Runs of every blank, of every length, end at the first other byte; bytes next to the
    // blanks' values are not blanks.
    const char blanks[] = {' ', '\n', '\t', '\r'};
    for (std::size_t length = 0; length < 20; ++length)
        for (std::size_t first = 0; first < 4; ++first) {
            std::string run;
            for (std::size_t i = 0; i < length; ++i) run += blanks[(first + i * (i + 1) / 2) % 4];
            for (const std::string after : {"1", "\"s\"", "// c\n2", "/* c */3", "[]"}) {
                const std::string text = "[0," + run + after + run + "]";
                Json quick;
                ASSERT_TRUE(QuickParseJson(text, quick)) << length << " " << first << " " << after;
                EXPECT_TRUE(Same(quick, Nlohmann(text))) << text;
            }
            for (const char other : {'\x08', '\x0B', '\x0C', '\x1F', '\x21', '\xA0', '\x00'}) {
                const std::string text = "[0," + run + other + run + "1]";
                ASSERT_TRUE(Nlohmann(text).is_discarded()) << length;
                Json quick;
                EXPECT_FALSE(QuickParseJson(text, quick)) << length << " " << static_cast<int>(static_cast<unsigned char>(other));
            }
        }
    // Bytes a string may not hold, wherever they fall, are declined as nlohmann rejects them.
    const std::string forbidden[] = {std::string(1, '\x01'), "\t", "\n", "\x1F", "\x80", "\xC0\xAF", "\xFF"};
    for (std::size_t at = 0; at < 18; ++at)
        for (const auto& bad : forbidden) {
            const std::string text = "[\"" + std::string(at, 'a') + bad + "bbbbbbbbbb\"]";
            ASSERT_TRUE(Nlohmann(text).is_discarded()) << at;
            Json quick;
            EXPECT_FALSE(QuickParseJson(text, quick)) << at << " " << static_cast<int>(static_cast<unsigned char>(bad[0]));
        }
}

// Every array is allocated once, at the size it ends with.
TEST(QuickJsonTest, ArraysHoldNoSpareRoom) {
    const std::string text = R"({"a": [1, 2, 3, 4, 5], "b": [[1, 2, 3], [4, 5, 6, 7, 8, 9, 10, 11, 12]], "c": [1, 2, 3]})";
    Json quick;
    ASSERT_TRUE(QuickParseJson(text, quick));
    EXPECT_TRUE(Same(quick, Nlohmann(text)));
    std::function<void(const Json&)> check = [&](const Json& j) {
        if (j.is_array()) {
            const auto& a = j.get_ref<const Json::array_t&>();
            EXPECT_EQ(a.capacity(), a.size()) << j.dump();
        }
        if (j.is_structured())
            for (const auto& e : j) check(e);
    };
    check(quick);
}

// A shared document keeps its value; freeing it, at any depth (the deepest levels through
// nlohmann's own destructor), is checked by the sanitizer build.
TEST(QuickJsonTest, SharedDocumentsKeepTheirValueAndFreeAtAnyDepth) {
    struct Case {
        int depth;
        bool objects;
    };
    for (const Case c : {Case{1, false}, Case{199, false}, Case{201, true}, Case{250, false}, Case{2000, false},
                         Case{2000, true}}) {
        std::string text;
        for (int i = 0; i < c.depth; ++i) text += c.objects ? "{\"k\": [1, \"x\", " : "[1, {\"s\": \"long enough to sit on the heap\"}, ";
        text += "null";
        for (int i = 0; i < c.depth; ++i) text += c.objects ? "]}" : "]";
        const Json expected = Nlohmann(text);
        ASSERT_FALSE(expected.is_discarded()) << c.depth;
        Json doc = Nlohmann(text);
        auto shared = engine::ShareJson(std::move(doc));
        ASSERT_TRUE(shared);
        EXPECT_EQ(*shared, expected) << c.depth;
    }
}

// A document parsed in an arena (as the loader parses) is the one parsed on the heap; parts copied
// out of it after the parse live on the heap and outlive it; a parse that fails midway leaves
// nothing behind. Reads of freed memory and leaks are caught by the sanitizer build.
TEST(QuickJsonTest, DocumentsInAnArenaKeepTheirValueAndCopiesOutliveThem) {
    const std::string text = R"({"objects": [{"name": "a name long enough for the heap", "n": [1, 2.5, -3]},
        {"name": "b", "components": [{"type": "Sprite", "sprite": "a sprite id longer than fifteen"}]}]})";
    const Json expected = Nlohmann(text);
    ASSERT_FALSE(expected.is_discarded());
    for (const bool quickReader : {true, false}) {
        Json copy;
        std::size_t reserved = 0;
        {
            auto arena = std::make_unique<engine::DocArena>(text.size());
            engine::DocArena* a = arena.get();
            std::shared_ptr<const Json> shared;
            {
                engine::DocArena::Scope inArena(a);
                ASSERT_EQ(engine::DocArena::Current(), a);
                Json doc;
                if (quickReader) ASSERT_TRUE(QuickParseJson(text, doc));
                else doc = Nlohmann(text);
                Json broken;
                EXPECT_FALSE(QuickParseJson(R"({"objects": [{"name": "x", "n": [1, 2)", broken));
                shared = engine::ShareJson(std::move(doc), std::move(arena));
            }
            EXPECT_EQ(engine::DocArena::Current(), nullptr);
            reserved = a->reserved();
            EXPECT_TRUE(Same(*shared, expected)) << quickReader;
            copy = (*shared)["objects"][1];
        }
        EXPECT_GT(reserved, 0u) << "the parse took nothing from the arena";
        EXPECT_TRUE(Same(copy, expected["objects"][1])) << quickReader;
    }
}

// Scopes nest: the arena current before one is current again after it.
TEST(QuickJsonTest, ArenaScopesRestoreTheOneBefore) {
    engine::DocArena outer, inner;
    {
        engine::DocArena::Scope a(&outer);
        {
            engine::DocArena::Scope b(&inner);
            EXPECT_EQ(engine::DocArena::Current(), &inner);
            const Json j = Json::array({1, 2, 3});
            EXPECT_GT(inner.reserved(), 0u);
            EXPECT_EQ(outer.reserved(), 0u);
        }
        EXPECT_EQ(engine::DocArena::Current(), &outer);
    }
    EXPECT_EQ(engine::DocArena::Current(), nullptr);
}

TEST(QuickJsonTest, DeclinesWhatItLeavesToNlohmann) {
    // Valid for nlohmann, declined here; the loader then parses with nlohmann.
    const char* valid[] = {
        R"({"u": "\u00e9"})",
        R"([1234567890123456789])",
        R"([-1234567890123456789])",
        "\xEF\xBB\xBF{}",
        R"([1e-400])",
    };
    for (const char* text : valid) {
        ASSERT_FALSE(Nlohmann(text).is_discarded()) << text;
        Json quick;
        EXPECT_FALSE(QuickParseJson(text, quick)) << text;
    }
    // Broken text: nlohmann rejects it, and so must the quick reader.
    const char* broken[] = {
        "", "   ", "{", "}", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a: 1}", "[01]", "[1.]", "[.5]", "[-]", "[1e]",
        "[1e+]", "[+1]", "[tru]", "[nulll]", "{} {}", "[1] x", "/x", "{} /", "/* open", "[\"a\nb\"]",
        "[\"cut", "[\"\\x\"]", "[\"\\", "[\"\xC0\xAF\"]", "[\"\xED\xA0\x80\"]", "[\"\xF5\x80\x80\x80\"]",
        "[\"\xE2\x82\"]", "[1e400]", "[-1e400]", "[\"\x7F\x80\"]",
    };
    for (const char* text : broken) {
        ASSERT_TRUE(Nlohmann(text).is_discarded()) << "nlohmann took: " << text;
        Json quick;
        EXPECT_FALSE(QuickParseJson(text, quick)) << text;
    }
    // A NUL byte ends a line comment for nlohmann, so what follows it is read as data.
    for (const std::string& text : {std::string("{} // a\0b c\n", 12), std::string("[1, // x\0\n 2]", 13)}) {
        Json quick;
        EXPECT_FALSE(QuickParseJson(text, quick)) << "text with a NUL byte in a comment";
    }
}

TEST(QuickJsonTest, DeepNestingIsDeclinedNotOverflowed) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    Json quick;
    EXPECT_FALSE(QuickParseJson(deep, quick));
    const std::string fine = std::string(200, '[') + std::string(200, ']');
    ASSERT_TRUE(QuickParseJson(fine, quick));
    EXPECT_TRUE(Same(quick, Nlohmann(fine)));
}

// Damaged copies of a shipped file: whatever the quick reader takes, nlohmann takes the same way.
TEST(QuickJsonTest, DamagedTextIsNeverReadDifferently) {
    const std::string original = Read(fs::path(CW_SOURCE_DIR) / "content" / "scenes" / "Day" / "bubbles.json");
    ASSERT_FALSE(original.empty());
    const std::string alphabet = "{}[]\",:/*\\ \n-.0123456789eEtfnu\x80\xD0\xFF";
    std::mt19937 rng(7);
    int taken = 0, rejected = 0;
    for (int round = 0; round < 600; ++round) {
        std::string text = original;
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < edits; ++k) {
            const std::size_t at = rng() % text.size();
            const char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 3) {
                case 0: text[at] = c; break;
                case 1: text.erase(at, 1); break;
                default: text.insert(text.begin() + static_cast<long>(at), c); break;
            }
        }
        const Json expected = Nlohmann(text);
        Json quick;
        const bool ok = QuickParseJson(text, quick);
        if (expected.is_discarded()) {
            EXPECT_FALSE(ok) << "taken, though broken:\n" << text;
            ++rejected;
        } else if (ok) {
            EXPECT_TRUE(Same(quick, expected)) << text;
            ++taken;
        }
    }
    // Both kinds of copy occur, so both checks ran.
    EXPECT_GT(taken, 20);
    EXPECT_GT(rejected, 100);
}

}  // namespace
