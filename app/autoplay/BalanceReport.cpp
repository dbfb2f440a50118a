/*
 * Writes the settled days as a CSV table and draws them as a plot. Open starts the table and must
 * succeed before Write has an effect; Write then replaces the whole file with all rows each time.
 * The plot needs no open report: PlotScene lays out the rows as a JSON scene of plain boxes and
 * labels, and WritePlot loads it into an engine of its own, ticks once and saves a screenshot.
 * Values that are not finite leave empty cells in the table and gaps in the plot.
 */
#include "app/autoplay/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Capture.h"
#include "engine/render/Renderer.h"

namespace app::autoplay {
namespace {

using nlohmann::json;

// Plot area on the 1920x1080 canvas (y up).
constexpr float kLeft = 230, kRight = 1780, kBottom = 170, kTop = 830;

// The member pointer lets one loop read a different DayRow field for each line.
struct Series {
    const char* name;
    const char* colour;
    float DayRow::*value;
};
const Series kSeries[] = {{"money", "#2E7D32", &DayRow::money}, {"revenue", "#1565C0", &DayRow::revenue}, {"tips", "#E67E22", &DayRow::tips}};

// The shop's spending: a bar per day on the money axis.
constexpr const char* kShopColour = "#8E44AD";
// Background tints of the chapters' days, chapter 1 first (a later chapter reuses the last).
const char* const kChapterTints[] = {"#E3EEF9", "#FBE3CC", "#DDEFDD", "#EEDDF3"};
// Chapters outside the table are clamped: 0 takes the first tint and 6 the fourth.
const char* ChapterTint(int chapter) {
    const int n = static_cast<int>(sizeof kChapterTints / sizeof kChapterTints[0]);
    return kChapterTints[std::clamp(chapter, 1, n) - 1];
}

// x and y give the lower left corner, or the middle when `centred`, which suits dots and markers.
// json::array is spelled out so that a list of one component stays a list.
json Box(const std::string& name, float x, float y, float w, float h, const std::string& colour, bool centred = false) {
    return {{"name", name},
            {"rect", {{"anchor", {0, 0}}, {"pivot", {centred ? 0.5 : 0, centred ? 0.5 : 0}}, {"anchoredPosition", {x, y}}, {"size", {w, h}}}},
            {"components", json::array({{{"type", "Image"}, {"color", colour}, {"raycastTarget", false}}})}};
}

json Label(const std::string& name, const std::string& text, float x, float y, float w, float h, int size, const std::string& align,
           const std::string& colour = "#3B3B3B") {
    return {{"name", name},
            {"rect", {{"anchor", {0, 0}}, {"pivot", {0, 0}}, {"anchoredPosition", {x, y}}, {"size", {w, h}}}},
            {"components", json::array({{{"type", "Text"}, {"text", text}, {"fontSize", size}, {"alignment", align}, {"color", colour}}})}};
}

// One decimal is enough below 1: PlotScene spreads a span of at least 1 over 5 intervals, so its
// step is not under 0.2.
std::string Money(double v, double step) {
    char buf[32];
    std::snprintf(buf, sizeof buf, step >= 1 ? "%.0f" : "%.1f", v);
    return buf;
}

// A step of 1, 2 or 5 times a power of ten giving about `ticks` intervals over span.
double NiceStep(double span, int ticks) {
    // Needs a positive span. For 730 and 5 ticks raw is 146 and p is 100; 100 is too small, so 200
    // is returned. The last return covers rounding that leaves 10 * p just under raw.
    double raw = span / ticks;
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw) return m * p;
    return 10 * p;
}

}  // namespace

bool BalanceReport::Open(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A folder that could not be made is noticed here, since the file in it does not open either.
    // An earlier table is emptied.
    std::ofstream csv(dir / kCsvName, std::ios::out | std::ios::trunc);
    csv << kHeader << "\n";
    csv.flush();
    if (!csv) {
        if (error) *error = "cannot write " + (dir / kCsvName).string();
        return false;
    }
    _dir = dir;
    return true;
}

// The rows go to a side file that is renamed over the old table, so a reader does not meet a
// half-written one. The inner block closes the stream before the rename.
void BalanceReport::Write(const std::vector<DayRow>& rows) {
    if (_dir.empty()) return;
    const auto part = _dir / (std::string(kCsvName) + ".part");
    {
        std::ofstream csv(part, std::ios::out | std::ios::trunc);
        csv << kHeader << "\n";
        for (const DayRow& r : rows) csv << CsvLine(r) << "\n";
        csv.flush();
        if (!csv) return;  // the last whole file stays
    }
    std::error_code ec;
    std::filesystem::rename(part, _dir / kCsvName, ec);
}

namespace {
// A number for the CSV; NaN or infinity (a damaged store value) leaves the cell empty.
std::string Cell(double v, int decimals) {
    if (!std::isfinite(v)) return "";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
}  // namespace

// The fields have to keep the order of kHeader. `scenes` goes in unquoted, so it must not contain
// a comma.
std::string BalanceReport::CsvLine(const DayRow& r) {
    const std::string sep = ",";
    return std::to_string(r.day) + sep + Cell(r.revenue, 1) + sep + Cell(r.tips, 1) + sep + Cell(r.rent, 1) + sep +
           std::to_string(r.clients) + sep + std::to_string(r.mistakes) + sep + std::to_string(r.streak) + sep + Cell(r.money, 1) + sep +
           Cell(r.maxFrameMs, 2) + sep + std::to_string(r.rssKb) + sep + Cell(r.maxLoadMs, 2) + sep +
           Cell(r.shopSpent, 1) + sep + r.scenes + sep + std::to_string(r.chapter);
}

std::string BalanceReport::PlotScene(const std::vector<DayRow>& rows) {
    double lo = 0, hi = 0;
    for (const DayRow& r : rows)
        for (const Series& s : kSeries) {
            if (!std::isfinite(r.*s.value)) continue;  // a damaged value is left off the plot
            lo = std::min(lo, static_cast<double>(r.*s.value));
            hi = std::max(hi, static_cast<double>(r.*s.value));
        }
    for (const DayRow& r : rows)
        if (std::isfinite(r.shopSpent)) hi = std::max(hi, r.shopSpent);
    // Flat data would give a zero span and a division by zero in yOf, so the axis gets a height of
    // 1.
    if (hi - lo < 1) hi = lo + 1;
    const double step = NiceStep(hi - lo, 5);
    // The limits move out to whole steps: values from -30 to 700 give a step of 200 and an axis
    // from -200 to 800, where yOf puts 300 at 170 + 500 / 1000 * 660 = 500.
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;
    auto yOf = [&](double v) { return static_cast<float>(kBottom + (v - lo) / (hi - lo) * (kTop - kBottom)); };
    const std::size_t n = rows.size();
    // Days are spread evenly with 40 units free at both ends: 8 days stand 210 apart, from 270 to
    // 1740. A single day is centred, which also avoids dividing by n - 1 = 0.
    auto xOf = [&](std::size_t i) { return n <= 1 ? (kLeft + kRight) / 2 : static_cast<float>(kLeft + 40 + i * (kRight - kLeft - 80) / (n - 1)); };

    json children = json::array();
    children.push_back(Box("Backdrop", 0, 0, 1920, 1080, "#FBF6EC"));
    children.push_back(Label("Title", "Counterweight: money, revenue, tips and shop spending per day, by chapter", 0, 950, 1920, 90, 42,
                             "Center", "#5A2E1E"));
    // A band behind each run of days of one chapter, named at its top.
    const float half = n <= 1 ? (kRight - kLeft) / 2 : (kRight - kLeft - 80) / static_cast<float>(n - 1) / 2;
    // Neighbouring bands meet halfway between two days, and the outer ones are kept inside the
    // plot's edges. Chapters 1, 1, 2 give two bands; a chapter that came back later would get
    // another.
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j + 1 < n && rows[j + 1].chapter == rows[i].chapter) ++j;
        const float x0 = std::max(kLeft, xOf(i) - half), x1 = std::min(kRight, xOf(j) + half);
        const std::string ch = std::to_string(rows[i].chapter);
        children.push_back(Box("Chapter" + ch, x0, kBottom, x1 - x0, kTop - kBottom, ChapterTint(rows[i].chapter)));
        children.push_back(Label("ChapterName", x1 - x0 >= 170 ? "chapter " + ch : ch, x0, kTop - 46, x1 - x0, 40, 28, "Center", "#6D5A4A"));
        i = j + 1;
    }
    // Grid and value labels.
    for (double v = lo; v <= hi + step * 0.5; v += step) {
        // The half step of slack in the loop keeps the top line when repeated adding lands
        // slightly above hi. The zero line is found with a tolerance for the same reason.
        const float y = yOf(v);
        children.push_back(Box("Grid", kLeft, y - 1, kRight - kLeft, 2, std::fabs(v) < step * 1e-6 ? "#9E9E9E" : "#E3DACB"));
        children.push_back(Label("Value", Money(v, step), kLeft - 210, y - 20, 190, 40, 26, "Right"));
    }
    // Axes.
    children.push_back(Box("AxisY", kLeft - 2, kBottom, 4, kTop - kBottom, "#3B3B3B"));
    children.push_back(Box("AxisX", kLeft - 2, kBottom - 2, kRight - kLeft + 2, 4, "#3B3B3B"));
    // Day labels: at most about 25 of them.
    const std::size_t every = std::max<std::size_t>(1, (n + 24) / 25);
    // With 100 days every fourth is labelled (124 / 25 = 4), which gives 25 labels.
    for (std::size_t i = 0; i < n; i += every) {
        children.push_back(Box("Tick", xOf(i) - 1, kBottom - 14, 2, 12, "#3B3B3B"));
        children.push_back(Label("Day", std::to_string(rows[i].day), xOf(i) - 60, kBottom - 58, 120, 40, 26, "Center"));
    }
    children.push_back(Label("DayCaption", "day", (kLeft + kRight) / 2 - 100, 40, 200, 50, 30, "Center"));
    // The shop's spending, from the zero line up.
    const float barWidth = std::clamp(half, 4.0f, 22.0f);
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(rows[i].shopSpent) || rows[i].shopSpent <= 0) continue;
        // The zero line lies above kBottom when lo is negative, so the bars start at yOf(0).
        const float y0 = yOf(0), y1 = yOf(rows[i].shopSpent);
        children.push_back(Box("shop", xOf(i) - barWidth / 2, y0, barWidth, y1 - y0, kShopColour));
    }
    // The three lines: dots along each segment, a marker on each day.
    for (const Series& s : kSeries) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!std::isfinite(rows[i].*s.value)) continue;
            const float x = xOf(i), y = yOf(rows[i].*s.value);
            children.push_back(Box(s.name, x, y, 14, 14, s.colour, true));
            // A damaged day has no marker and breaks the line on both sides; the other days keep
            // their places, as i still counts it.
            if (i + 1 == n || !std::isfinite(rows[i + 1].*s.value)) continue;
            const float x2 = xOf(i + 1), y2 = yOf(rows[i + 1].*s.value);
            const float len = std::hypot(x2 - x, y2 - y);
            // About one dot per 3 units: a segment of 30 has 10 steps, so k runs from 1 to 9 and
            // the ends are left to the markers.
            const int dots = std::max(1, static_cast<int>(len / 3));
            for (int k = 1; k < dots; ++k) {
                const float t = static_cast<float>(k) / dots;
                children.push_back(Box(s.name, x + (x2 - x) * t, y + (y2 - y) * t, 6, 6, s.colour, true));
            }
        }
    }
    // Legend: one row between the title and the plot.
    float lx = kLeft;
    for (const Series& s : kSeries) {
        children.push_back(Box("Key", lx, 885, 50, 16, s.colour));
        children.push_back(Label("KeyName", s.name, lx + 65, 870, 220, 46, 32, "Left"));
        lx += 270;
    }
    children.push_back(Box("Key", lx + 17, 870, 16, 46, kShopColour));
    children.push_back(Label("KeyName", "shop spending", lx + 65, 870, 300, 46, 32, "Left"));
    lx += 370;
    for (int c = 1; c <= 4; ++c) children.push_back(Box("Key", lx + 14.0f * (c - 1), 870, 14, 46, ChapterTint(c)));
    children.push_back(Label("KeyName", "chapter (band)", lx + 65, 870, 300, 46, 32, "Left"));
    if (rows.empty()) children.push_back(Label("Empty", "no day was settled", 0, 500, 1920, 80, 40, "Center"));

    json scene = {{"objects",
                   json::array({{{"name", "Camera"}, {"components", json::array({{{"type", "Camera"}, {"backgroundColor", "#FBF6EC"}}})}},
                                {{"name", "Canvas"},
                                 {"rect", {{"stretch", true}}},
                                 {"components", json::array({{{"type", "Canvas"}}})},
                                 {"children", children}}})}};
    return scene.dump();
}

bool BalanceReport::WritePlot(const std::vector<DayRow>& rows, const std::filesystem::path& png, std::string* error, int width, int height) {
    // The screen size is shared beyond this call, so it is saved here and put back after the
    // plot's engine is gone.
    const int oldW = engine::Screen::width(), oldH = engine::Screen::height();
    engine::Screen::SetSize(width, height);
    bool ok = false;
    {
        engine::EngineOptions o;
        o.analytics = false;
        engine::Engine e(o);
        std::vector<std::string> errors;
        auto* renderer = e.GetModule<engine::RenderModule>();
        std::string why;
        // The first step that fails leaves its message in `why` and the rest are skipped.
        // AttachSoftware is handed `why` to fill, hence its empty branch.
        if (!renderer) {
            why = "the renderer is missing from this build";
        } else if (!e.LoadFromText("BalancePlot", PlotScene(rows), &errors)) {
            why = "the plot scene does not load: " + (errors.empty() ? std::string("?") : errors.front());
        } else if (!renderer->AttachSoftware(width, height, why)) {
        } else {
            e.Tick(1.0 / 60);
            ok = engine::Screenshot(png.string(), why);
        }
        if (!ok && error) *error = why;
    }
    engine::Screen::SetSize(oldW, oldH);
    return ok;
}

}  // namespace app::autoplay
