// SHA-256 against published vectors, and the salted access-code check built on it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/BuildSettings.h"
#include "engine/platform/AccessHash.h"
#include "tests/support/SceneFixture.h"

namespace {

// The name becomes the end of the test's name, so it must be unique and made of letters and
// digits, as GoogleTest requires.
struct Vector {
    const char* name;
    std::string message;
    const char* digest;
};

class Sha256Vectors : public ::testing::TestWithParam<Vector> {};

// Padding adds one marker byte and an eight-byte length to fill blocks of 64. So 55 bytes still
// fit one block (55 + 1 + 8 = 64), 56 need a second, and 64 fill one block and leave the padding
// to the next. The comparison is by text, so the digest must be in lower-case hex.
TEST_P(Sha256Vectors, DigestMatchesThePublishedValue) { EXPECT_EQ(engine::Sha256Hex(GetParam().message), GetParam().digest); }

// FIPS 180-4 examples, the padding edges (55, 56 and 64 bytes) and a message of a million 'a'.
INSTANTIATE_TEST_SUITE_P(
    Known, Sha256Vectors,
    ::testing::Values(Vector{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
                      Vector{"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
                      Vector{"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                             "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
                      Vector{"FiftyFive", std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
                      Vector{"FiftySix", std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
                      Vector{"SixtyFour", std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
                      Vector{"Million", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
                      Vector{"Cyrillic", "весы", "6466b4caa2fc7c3ded67d2784f14ac3c1e72e15b801978ec04daaed31ef1a498"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccessCode, ComparesEqualOnlyForTheRightCode) {
    const std::string stored = engine::MakeAccessHash("9f2c1d", "caramelwindows");
    // The stored form starts with the salt in plain text and a colon, seven characters here,
    // because the check needs the salt to repeat the hash.
    EXPECT_EQ(stored.substr(0, 7), "9f2c1d:");
    EXPECT_EQ(stored.find("caramelwindows"), std::string::npos) << "the code itself is not in the stored form";
    EXPECT_TRUE(engine::AccessCodeMatches("caramelwindows", stored));
    // The match is exact: a change of case, a letter less or more, a leading space, an empty code
    // and the salt itself must all fail.
    for (const char* wrong : {"Caramelwindows", "CARAMELWINDOWS", "caramelwindow", "caramelwindowss", " caramelwindows", "", "9f2c1d"})
        EXPECT_FALSE(engine::AccessCodeMatches(wrong, stored)) << wrong;
}

TEST(AccessCode, TheSaltChangesTheStoredFormAndBrokenFormsMatchNothing) {
    const std::string a = engine::MakeAccessHash("aa", "caramelwindows");
    const std::string b = engine::MakeAccessHash("bb", "caramelwindows");
    // Skips the two salt letters and the colon, so that the digests alone are compared. They must
    // differ for the same code.
    EXPECT_NE(a.substr(3), b.substr(3));
    // The check hashes the code with the salt it finds in the stored form, so a digest made with
    // "aa" cannot match once "bb" stands before it.
    EXPECT_FALSE(engine::AccessCodeMatches("caramelwindows", "bb" + a.substr(2)));  // a digest under another salt
    // In turn: nothing at all, plain text with no colon, a digest without its salt, one digit too
    // many, one too few, and an extra part in front. Each must give a plain false.
    for (const std::string& broken : {std::string(""), std::string("caramelwindows"), a.substr(3), a + "0", a.substr(0, a.size() - 1),
                                      "x:" + a})
        EXPECT_FALSE(engine::AccessCodeMatches("caramelwindows", broken)) << broken;
}

TEST(AccessCode, TheShippedBuildHoldsAHashAndNoPlainCode) {
    engine::BuildSettings build;
    std::string error;
    ASSERT_TRUE(engine::BuildSettings::Load(std::filesystem::path(CW_SOURCE_DIR) / "content" / "build.json", build, error)) << error;
    const std::string stored = build.GetString("developerAccessHash");
    // A 256-bit digest takes 64 hex digits after the colon, so a six-letter salt would make 71
    // characters in total.
    ASSERT_EQ(stored.size(), stored.find(':') + 1 + 64) << stored;
    EXPECT_FALSE(engine::AccessCodeMatches("", stored));
    // The shipped settings must leave developer mode off, so switching it on in that file makes
    // this test fail.
    EXPECT_FALSE(build.IsDeveloperBuild());
    // Only the lengths of this value and the next are checked, so either can be replaced by
    // another of the same length.
    EXPECT_EQ(build.GetString("adUnitId").size(), 16u);
    EXPECT_EQ(build.GetString("adNetworkKey").size(), 86u);
}

TEST(BuildFlags, DeveloperBuildIsABooleanSetting) {
    cwtest::TempDir dir;
    struct Case {
        const char* settings;
        bool developer;
    };
    // Only a JSON true turns the flag on. A missing setting counts as false, and so does the
    // string "yes", which still loads without an error.
    for (Case c : {Case{R"({"developerBuild": true})", true}, Case{R"({"developerBuild": false})", false}, Case{"{}", false},
                   Case{R"({"developerBuild": "yes"})", false}}) {
        cwtest::WriteFile(dir.path() / "build.json", std::string(R"({"scenes":["A"],"settings":)") + c.settings + "}");
        // A new object for each case keeps a flag read in one round from carrying over to the
        // next.
        engine::BuildSettings build;
        std::string error;
        ASSERT_TRUE(engine::BuildSettings::Load(dir.path() / "build.json", build, error)) << error;
        EXPECT_EQ(build.IsDeveloperBuild(), c.developer) << c.settings;
    }
}

}  // namespace
