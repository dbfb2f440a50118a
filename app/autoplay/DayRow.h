#pragma once
#include <string>

namespace app::autoplay {

// One settled day of an autoplay run, as the store holds it right after the settlement.
struct DayRow {
    int day = 0;           // "Days" of the day played
    float revenue = 0;     // the day record's "Revenue"
    float tips = 0;        // "Tips" (after the streak bonus)
    float rent = 0;        // "Rent", stored negative
    int clients = 0;       // "AmountClients"
    int mistakes = 0;      // "Mistakes"
    int streak = 0;        // "WinStreak" at the end of the day
    float money = 0;       // "Money" after the settlement
    double maxFrameMs = 0; // the slowest Engine::Tick of the day scene, leaving out its first frame and the one that loads the next scene
    long rssKb = 0;        // VmRSS of the process at the settlement
    double maxLoadMs = 0;  // the slowest scene-load frame since the previous settled day (the loads and the day's first frame)
    double shopSpent = 0;  // money spent in the upgrades shop since the previous settled day
    std::string scenes;    // scenes entered after the settlement other than the day and the end-of-day screen, joined by '+'
    int chapter = 1;       // the store's "Chapter" at the settlement (1 when absent)
};

}  // namespace app::autoplay
