/*
 * Checks colour parsing from JSON, the fill and blend arithmetic of the pixel buffer, and PNG
 * coding in memory and through files. Pattern builds images whose bytes depend on position, and
 * the round-trip tests compare the whole pixel vector, so swapped channels or lost colour show up
 * as a mismatch. Failure tests look for a false or empty result and for a known fragment of the
 * error text, not for an exact message. File tests get their paths from TempPath, which also
 * creates the directory they need.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/render/Color.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Png.h"

using engine::Color;
using engine::Bitmap;

namespace {

// The process id in the directory name keeps test processes that run at the same time from
// overwriting each other's files. Creating a directory that already exists is not an error, so
// each test can call this freely.
std::filesystem::path TempPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("cw_image_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Every channel varies independently, including colour under zero alpha.
Bitmap Pattern(int w, int h) {
    Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            // The cast keeps the low eight bits, so values wrap: x = 7, y = 0 gives 259, stored as
            // 3.
            p[0] = static_cast<uint8_t>(x * 37 + y);
            p[1] = static_cast<uint8_t>(y * 53 + 7);
            p[2] = static_cast<uint8_t>(x ^ (y * 3));
            p[3] = static_cast<uint8_t>((x * 11 + y * 29) % 256);
        }
    // Pins both alpha extremes whatever the formula gave. Pixel (0, 0) keeps green 7 under zero
    // alpha, which a codec that premultiplies would lose. An image one pixel wide has no second
    // column, hence the check on w.
    img.at(0, 0)[3] = 0;
    if (w > 1) img.at(1, 0)[3] = 255;
    return img;
}

}  // namespace

TEST(ColorParseTest, AcceptsHexAndArrays) {
    struct Case {
        const char* json;
        Color expected;
    };
    // Hex channels are divided by 255, so 80 becomes 128/255 and not 0.5. Letter case makes no
    // difference, and alpha is 1 when it is left out.
    const Case cases[] = {
        {R"("#FF8000")", {1, 128 / 255.f, 0, 1}},
        {R"("#ff800040")", {1, 128 / 255.f, 0, 64 / 255.f}},
        {R"([0.25, 0.5, 0.75])", {0.25f, 0.5f, 0.75f, 1}},
        {R"([0, 0, 0, 0])", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Nine lies outside 0..1, so a channel the parser failed to write cannot match by chance.
        Color out{9, 9, 9, 9};
        std::string error;
        ASSERT_TRUE(engine::ParseColor(nlohmann::json::parse(c.json), out, error)) << error;
        EXPECT_FLOAT_EQ(out.r, c.expected.r);
        EXPECT_FLOAT_EQ(out.g, c.expected.g);
        EXPECT_FLOAT_EQ(out.b, c.expected.b);
        EXPECT_FLOAT_EQ(out.a, c.expected.a);
    }
}

TEST(ColorParseTest, RejectsMalformedColours) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Entry numbers in the messages count from zero: in [1, "0", 0] the string is entry 1. The
    // last case is JSON that is neither a string nor an array.
    const Case cases[] = {
        {R"("#FF80")", "must be #RRGGBB or #RRGGBBAA"},
        {R"("FF8000")", "must be #RRGGBB or #RRGGBBAA"},
        {R"("#GG8000")", "non-hex digit"},
        {R"([1, 0])", "3 or 4 numbers"},
        {R"([1, 0, 0, 0, 1])", "3 or 4 numbers"},
        {R"([1, "0", 0])", "entry 1 is not a number"},
        {R"([1, 0, 1.5])", "entry 2 must be within 0..1"},
        {R"(12)", "must be a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Color out{0.1f, 0.2f, 0.3f, 0.4f};
        std::string error;
        EXPECT_FALSE(engine::ParseColor(nlohmann::json::parse(c.json), out, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FLOAT_EQ(out.r, 0.1f);  // untouched on failure
    }
}

TEST(ImageTest, NewImageIsTransparentAndFillSetsEveryPixel) {
    Bitmap img(3, 2);
    // Four bytes per pixel and no row padding: 3 x 2 x 4 = 24.
    ASSERT_EQ(img.pixels.size(), 3u * 2 * 4);
    for (uint8_t v : img.pixels) EXPECT_EQ(v, 0);
    img.Fill({1, 0.5f, 0, 1});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const uint8_t* p = img.at(x, y);
            EXPECT_EQ(p[0], 255);
            // 0.5 x 255 is 127.5, so truncating to 127 instead of rounding would fail here.
            EXPECT_EQ(p[1], 128);
            EXPECT_EQ(p[2], 0);
            EXPECT_EQ(p[3], 255);
        }
    // A negative side gives an empty buffer; turned unchecked into an unsigned size it would ask
    // for an enormous one.
    EXPECT_EQ(Bitmap(-4, 5).pixels.size(), 0u);
}

TEST(ImageTest, BlendPixelCompositesOverInStraightAlpha) {
    struct Case {
        const char* name;
        Color dst;  // as filled before blending
        Color src;
        float coverage;
        uint8_t expected[4];
    };
    // Worked through for "half over half": alpha is 0.5 + 0.5 x 0.5 = 0.75, or 191. Straight alpha
    // divides the colour by that again, so red is 0.5 / 0.75, or 170, and blue is 0.25 / 0.75, or
    // 85.
    const Case cases[] = {
        {"opaque over anything", {0, 0, 1, 1}, {1, 0, 0, 1}, 1, {255, 0, 0, 255}},
        {"half white over black", {0, 0, 0, 1}, {1, 1, 1, 1}, 0.5f, {128, 128, 128, 255}},
        {"half alpha on clear keeps colour", {0, 0, 0, 0}, {1, 0, 0, 0.5f}, 1, {255, 0, 0, 128}},
        {"coverage scales alpha", {0, 0, 0, 0}, {0, 1, 0, 1}, 0.25f, {0, 255, 0, 64}},
        {"half over half", {0, 0, 1, 0.5f}, {1, 0, 0, 0.5f}, 1, {170, 0, 85, 191}},
        {"zero coverage is a no-op", {0, 1, 0, 1}, {1, 0, 0, 1}, 0, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap img(2, 2);
        img.Fill(c.dst);
        img.BlendPixel(1, 1, c.src, c.coverage);
        // The destination is stored in bytes, so half alpha is already 128/255 before the blend; a
        // tolerance of one absorbs that rounding.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(img.at(1, 1)[i], c.expected[i], 1) << "channel " << i;
        // The neighbour is untouched.
        Bitmap ref(2, 2);
        ref.Fill(c.dst);
        EXPECT_TRUE(std::equal(ref.at(0, 1), ref.at(0, 1) + 4, img.at(0, 1)));
    }
}

TEST(ImageTest, BlendPixelOutsideIsIgnored) {
    Bitmap img(2, 2);
    const auto before = img.pixels;
    // Valid indices are 0 and 1, so the three calls step just past the left, right and bottom
    // edges.
    img.BlendPixel(-1, 0, {1, 1, 1, 1}, 1);
    img.BlendPixel(2, 1, {1, 1, 1, 1}, 1);
    img.BlendPixel(0, 2, {1, 1, 1, 1}, 1);
    EXPECT_EQ(img.pixels, before);
}

TEST(PngTest, EncodeDecodeRoundTripsExactPixels) {
    // Naming std::pair on the first element settles the element type, since the bare braces after
    // it have no type of their own.
    for (auto [w, h] : {std::pair{1, 1}, {7, 5}, {64, 3}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Bitmap src = Pattern(w, h);
        const std::vector<uint8_t> bytes = engine::EncodePng(src);
        ASSERT_FALSE(bytes.empty());
        std::string error;
        const auto back = engine::DecodePng(bytes.data(), bytes.size(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->width, w);
        EXPECT_EQ(back->height, h);
        EXPECT_EQ(back->pixels, src.pixels);
    }
}

TEST(PngTest, SaveThenLoadRoundTripsThroughAFile) {
    const Bitmap src = Pattern(13, 9);
    const std::string path = TempPath("roundtrip.png").string();
    std::string error;
    ASSERT_TRUE(engine::SavePng(src, path, error)) << error;
    const auto back = engine::LoadPng(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 13);
    EXPECT_EQ(back->height, 9);
    EXPECT_EQ(back->pixels, src.pixels);
    // A failed ASSERT above returns before this line and leaves the file in the temp directory.
    std::filesystem::remove(path);
}

TEST(PngTest, BadBytesGiveNulloptAndAMessage) {
    const std::vector<uint8_t> good = engine::EncodePng(Pattern(16, 16));
    // The edits below reach index 54, so a shorter file would be written past its end.
    ASSERT_GT(good.size(), 60u);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> corrupt = good;
    for (size_t i = 45; i < 55; ++i) corrupt[i] ^= 0x5A;  // inside the image data
    std::vector<uint8_t> huge = good;                     // IHDR claims 100000 x 100000
    // Big-endian 100000: 65536 + 0x86 x 256 + 0xA0. Width sits at offset 16 and height at 20. The
    // chunk's checksum is left as it was, so the size message has to win over a complaint about
    // damage.
    const uint8_t side[4] = {0x00, 0x01, 0x86, 0xA0};
    std::copy(side, side + 4, huge.begin() + 16);
    std::copy(side, side + 4, huge.begin() + 20);
    const std::string text = "definitely not an image";
    const std::vector<uint8_t> garbage(text.begin(), text.end());
    const std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 8);

    struct Case {
        const char* name;
        // A reference, so the vectors above have to outlive the table.
        const std::vector<uint8_t>& bytes;
        const char* message;
    };
    const Case cases[] = {
        {"garbage", garbage, "not a PNG"},
        {"signature only", headerOnly, "truncated"},
        {"truncated", truncated, "damaged PNG"},
        {"corrupt data", corrupt, "damaged PNG"},
        {"forged size", huge, "outside 1..16384"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(engine::DecodePng(c.bytes.data(), c.bytes.size(), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(engine::DecodePng(nullptr, 0, error));
    EXPECT_FALSE(error.empty());
}

TEST(PngTest, MissingAndGarbageFilesGiveNulloptAndAMessage) {
    std::string error;
    const std::string missing = TempPath("no_such_file.png").string();
    EXPECT_FALSE(engine::LoadPng(missing, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    const std::string junk = TempPath("junk.png").string();
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // LoadPng opens it.
    std::ofstream(junk, std::ios::binary) << "GIF89a and then some";
    error.clear();
    EXPECT_FALSE(engine::LoadPng(junk, error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
    EXPECT_NE(error.find(junk), std::string::npos) << error;
    std::filesystem::remove(junk);
}

TEST(PngTest, EmptyImageIsNotEncoded) {
    EXPECT_TRUE(engine::EncodePng(Bitmap()).empty());
    Bitmap broken(4, 4);
    // Width and height still say 4 x 4, which needs 64 bytes; the encoder has to notice the
    // mismatch instead of reading past the end.
    broken.pixels.resize(10);
    EXPECT_TRUE(engine::EncodePng(broken).empty());
    std::string error;
    EXPECT_FALSE(engine::SavePng(Bitmap(), TempPath("empty.png").string(), error));
    EXPECT_NE(error.find("empty image"), std::string::npos) << error;
    // TempPath creates the base directory but not no_dir/x, so a valid image fails at opening the
    // file.
    const std::string badDir = TempPath("no_dir/x/out.png").string();
    EXPECT_FALSE(engine::SavePng(Pattern(2, 2), badDir, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}
