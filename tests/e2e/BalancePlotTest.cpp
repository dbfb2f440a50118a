#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "app/autoplay/BalanceReport.h"
#include "engine/render/Png.h"
#include "tests/support/SceneFixture.h"

namespace {

using app::autoplay::BalanceReport;
using app::autoplay::DayRow;

struct Box {
    float x, y, w, h;
    std::string colour;
};

// The plot's boxes by name, in drawing order.
std::map<std::string, std::vector<Box>> Boxes(const std::string& scene) {
    std::map<std::string, std::vector<Box>> out;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        if (o.contains("rect") && o["rect"].contains("size") && o.contains("components")) {
            const auto& c = o["components"][0];
            if (c.value("type", "") == "Image") {
                const auto& r = o["rect"];
                out[o.value("name", "")].push_back(
                    {r["anchoredPosition"][0].get<float>(), r["anchoredPosition"][1].get<float>(), r["size"][0].get<float>(), r["size"][1].get<float>(), c.value("color", "")});
            }
        }
        for (const auto& ch : o.value("children", nlohmann::json::array())) walk(ch);
    };
    const nlohmann::json doc = nlohmann::json::parse(scene);
    for (const auto& o : doc["objects"]) walk(o);
    return out;
}

std::vector<std::string> Labels(const std::string& scene) {
    std::vector<std::string> out;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "Text") out.push_back(c.value("text", ""));
        for (const auto& ch : o.value("children", nlohmann::json::array())) walk(ch);
    };
    const nlohmann::json doc = nlohmann::json::parse(scene);
    for (const auto& o : doc["objects"]) walk(o);
    return out;
}

// Six days: chapter 1 for two, chapter 2 for three, chapter 3 for one; the shop visited on days 2 and 4.
std::vector<DayRow> SixDays() {
    std::vector<DayRow> rows(6);
    const int chapters[] = {1, 1, 2, 2, 2, 3};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].day = static_cast<int>(i) + 10;
        rows[i].chapter = chapters[i];
        rows[i].revenue = 200;
        rows[i].tips = 20;
        rows[i].money = 300.0f * (i + 1);
    }
    rows[1].shopSpent = 400;
    rows[3].shopSpent = 800;
    return rows;
}

TEST(BalancePlot, ChaptersAreBandsAndShopSpendingIsBars) {
    const std::string scene = BalanceReport::PlotScene(SixDays());
    auto boxes = Boxes(scene);

    // One band per run of days of a chapter, side by side, the middle one half again as wide.
    ASSERT_EQ(boxes["Chapter1"].size(), 1u);
    ASSERT_EQ(boxes["Chapter2"].size(), 1u);
    ASSERT_EQ(boxes["Chapter3"].size(), 1u);
    const Box c1 = boxes["Chapter1"][0], c2 = boxes["Chapter2"][0], c3 = boxes["Chapter3"][0];
    EXPECT_NEAR(c1.x + c1.w, c2.x, 0.5f);
    EXPECT_NEAR(c2.x + c2.w, c3.x, 0.5f);
    EXPECT_GT(c2.w, c1.w * 1.2f);
    EXPECT_NE(c1.colour, c2.colour);
    EXPECT_NE(c2.colour, c3.colour);

    // A bar on the days the shop was visited, standing on zero, twice as tall for twice the money.
    ASSERT_EQ(boxes["shop"].size(), 2u);
    const Box b2 = boxes["shop"][0], b4 = boxes["shop"][1];
    EXPECT_NEAR(b2.y, b4.y, 0.01f);
    EXPECT_NEAR(b4.h, 2 * b2.h, 0.5f);
    EXPECT_GT(b4.x, b2.x);
    EXPECT_GT(b2.x, c1.x);
    EXPECT_LT(b2.x + b2.w, c1.x + c1.w);  // day 11 is in chapter 1's band
    EXPECT_GT(b4.x, c2.x);                // day 13 in chapter 2's

    const auto labels = Labels(scene);
    for (const char* text : {"shop spending", "chapter (band)", "chapter 1", "chapter 2", "money", "revenue", "tips"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
}

TEST(BalancePlot, ThePictureShowsTheBandsAndTheBars) {
    // Lines kept low (at most 150) so that the upper part of the plot shows only bands and bars.
    auto rows = SixDays();
    for (DayRow& r : rows) {
        r.money = 100;
        r.revenue = 150;
        r.tips = 20;
    }
    const std::string scene = BalanceReport::PlotScene(rows);
    auto boxes = Boxes(scene);
    ASSERT_EQ(boxes["shop"].size(), 2u);
    ASSERT_EQ(boxes["Chapter3"].size(), 1u);
    cwtest::TempDir dir;
    std::string error;
    ASSERT_TRUE(BalanceReport::WritePlot(rows, dir.path() / "balance.png", &error, 1920, 1080)) << error;
    auto png = engine::LoadPng((dir.path() / "balance.png").string(), error);
    ASSERT_TRUE(png) << error;
    ASSERT_EQ(png->width, 1920);
    // Canvas units are pixels at 1920x1080, y up; the picture's rows go down.
    auto colourAt = [&](float x, float y) {
        const uint8_t* p = png->at(static_cast<int>(x), png->height - 1 - static_cast<int>(y));
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", p[0], p[1], p[2]);
        return std::string(buf);
    };
    // The height of a money value, from the bar of 800 standing on zero.
    const Box c3 = boxes["Chapter3"][0], bar = boxes["shop"][1];
    auto yOf = [&](float v) { return bar.y + v / 800 * bar.h; };
    // 700 and 500 lie midway between grid lines (0, 200, ... 800), far from the lines.
    EXPECT_EQ(colourAt(c3.x + c3.w / 2, yOf(700)), c3.colour);
    EXPECT_EQ(colourAt(bar.x + bar.w / 2, yOf(500)), bar.colour);
    // Beside the bar, in chapter 2's band: the band, not the bar.
    const Box c2 = boxes["Chapter2"][0];
    EXPECT_EQ(colourAt(bar.x + bar.w + 4, yOf(500)), c2.colour);
}

}  // namespace
