/*
 * Checks the fast PNG writer by round trip: small bitmaps are painted, encoded with WritePngFast,
 * read back with DecodePng and compared byte for byte. The painted cases aim at places where a
 * deflate encoder can go wrong, such as long runs, matches near the window's edge and extreme
 * shapes. Separate tests bound the size of a flat frame and check that malformed bitmaps give an
 * empty result.
 */
#include "engine/render/PngWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/render/Png.h"

namespace {

engine::Bitmap Make(int w, int h, const std::function<void(int, int, uint8_t*)>& paint) {
    // Channels that paint leaves alone keep what the constructor put there; the long row case sets
    // only p[0] and p[3].
    engine::Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) paint(x, y, img.at(x, y));
    return img;
}

// Noise rows that repeat every `period` rows: with 64 px (257 filtered bytes a row) a period
// of 127 rows lies inside deflate's 32 KB window and 128 rows just outside it.
engine::Bitmap RepeatingNoise(int period) {
    std::mt19937 rng(5);
    std::vector<uint8_t> rows(size_t(period) * 64 * 4);
    for (auto& b : rows) b = uint8_t(rng());
    // Three periods are painted so the last two can match the rows one period above. That distance
    // is 127 * 257 = 32639 bytes or 128 * 257 = 32896, on either side of 32768.
    return Make(64, 3 * period, [&](int x, int y, uint8_t* p) {
        std::copy_n(rows.data() + (size_t(y % period) * 64 + x) * 4, 4, p);
    });
}

}  // namespace

TEST(PngWriterTest, DecodesBackToTheSamePixels) {
    std::mt19937 rng(11);
    struct Case {
        const char* name;
        engine::Bitmap image;
    };
    const Case cases[] = {
        {"one clear pixel", engine::Bitmap(1, 1)},
        {"a few distinct pixels", Make(3, 2, [](int x, int y, uint8_t* p) {
             p[0] = uint8_t(80 * x), p[1] = uint8_t(120 * y), p[2] = 7, p[3] = uint8_t(255 - 60 * x);
         })},
        {"colour kept under zero alpha", Make(40, 30, [](int x, int y, uint8_t* p) {
             p[0] = 200, p[1] = uint8_t(x), p[2] = uint8_t(y), p[3] = x < 20 ? 0 : 128;
         })},
        {"noise", Make(257, 31, [&](int, int, uint8_t* p) {
             for (int k = 0; k < 4; ++k) p[k] = uint8_t(rng());
         })},
        {"flat runs longer than the longest match", Make(1280, 4, [](int x, int, uint8_t* p) {
             // The runs are 700 * 4 = 2800 and 580 * 4 = 2320 bytes, while one deflate match
             // covers at most 258, so each run needs several.
             p[0] = 10, p[1] = 20, p[2] = 30, p[3] = x < 700 ? 255 : 0;
         })},
        {"vertical stripes (rows like the one above)", Make(50, 60, [](int x, int, uint8_t* p) {
             p[0] = p[1] = p[2] = uint8_t(x * 5), p[3] = 255;
         })},
        {"gradient (small differences to the left)", Make(300, 20, [](int x, int y, uint8_t* p) {
             p[0] = uint8_t(x), p[1] = uint8_t(x + y), p[2] = uint8_t(2 * y), p[3] = uint8_t(255 - y);
         })},
        {"one long row", Make(16000, 1, [](int x, int, uint8_t* p) { p[0] = uint8_t(x / 100), p[3] = 255; })},
        {"one tall column", Make(1, 5000, [](int, int y, uint8_t* p) { p[1] = uint8_t(y % 7), p[3] = uint8_t(y); })},
        {"repeats inside the window", RepeatingNoise(127)},
        {"repeats just beyond the window", RepeatingNoise(128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> png = engine::WritePngFast(c.image);
        ASSERT_FALSE(png.empty());
        std::string error;
        const auto back = engine::DecodePng(png.data(), png.size(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->width, c.image.width);
        EXPECT_EQ(back->height, c.image.height);
        EXPECT_EQ(back->pixels, c.image.pixels);
    }
}

TEST(PngWriterTest, FlatFramesCompress) {
    const auto frame = Make(1280, 720, [](int x, int y, uint8_t* p) {
        const bool panel = x > 300 && x < 900 && y > 200 && y < 500;
        p[0] = panel ? 250 : 32, p[1] = panel ? 200 : 64, p[2] = 96, p[3] = 255;
    });
    const auto png = engine::WritePngFast(frame);
    // The raw frame is 1280 * 720 * 4 = 3686400 bytes, so the file must stay under 73728.
    EXPECT_LT(png.size(), frame.pixels.size() / 50);
    std::string error;
    const auto back = engine::DecodePng(png.data(), png.size(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pixels, frame.pixels);
}

TEST(PngWriterTest, RefusesInconsistentImages) {
    engine::Bitmap bad(4, 4);
    // A 4 by 4 image needs 64 bytes; this leaves 63, so the size no longer agrees with the pixels.
    bad.pixels.pop_back();
    EXPECT_TRUE(engine::WritePngFast(bad).empty());
    EXPECT_TRUE(engine::WritePngFast(engine::Bitmap()).empty());
    EXPECT_TRUE(engine::EncodePng(bad).empty());
}
