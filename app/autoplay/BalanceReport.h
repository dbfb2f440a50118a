#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/autoplay/DayRow.h"

namespace app::autoplay {

// The balance report of an autoplay run in a folder: days.csv, written whole (to a temporary file
// renamed over it) each time a settled day's row is added or changed, and balance.png, a plot of money, revenue and tips per day, the shop spending as
// bars and the chapters as background bands, drawn by the engine's software renderer.
class BalanceReport {
public:
    static constexpr const char* kHeader = "day,revenue,tips,rent,clients,mistakes,streak,money,max_frame_ms,rss_kb,max_load_ms,shop_spent,scenes,chapter";
    static constexpr const char* kCsvName = "days.csv";
    static constexpr const char* kPlotName = "balance.png";

    // Creates the folder and writes the header (an existing days.csv is replaced).
    bool Open(const std::filesystem::path& dir, std::string* error);
    bool open() const { return !_dir.empty(); }
    // Replaces days.csv with the header and these rows; a kill leaves the last whole file.
    void Write(const std::vector<DayRow>& rows);

    static std::string CsvLine(const DayRow& row);
    // The plot as scene data for a 1920x1080 canvas.
    static std::string PlotScene(const std::vector<DayRow>& rows);
    // Draws PlotScene at width x height in an engine of its own (none may be running) and
    // writes the PNG.
    static bool WritePlot(const std::vector<DayRow>& rows, const std::filesystem::path& png, std::string* error, int width = 1280,
                          int height = 720);

private:
    std::filesystem::path _dir;
};

}  // namespace app::autoplay
