#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Reminders.h"

namespace engine {
class Engine;
}

namespace app {

// Shows the reminders that came due while the game was closed: one line each on stdout
// ("reminder: <title>: <text>") and a banner at the top of the window for the latest, which
// a click or eight seconds take away. Returns how many were due.
int ShowDueReminders(engine::Engine& eng);
// The same in two steps: the due reminders are taken off the board before the first scene
// starts (the menu may move the reminder), and shown once it has loaded.
std::vector<engine::Reminder> TakeDueReminders(engine::Engine& eng);
int ShowReminders(engine::Engine& eng, const std::vector<engine::Reminder>& due);

// --show-test-ad: starts the ad network with the build's key, fetches a video for the build's
// unit, shows it and either watches it to the reward or closes it after a second; both end by
// a click on the screen's close button through the input queue. Every event is a line on
// stdout ("test ad: ...").
class TestAdRun {
public:
    TestAdRun(engine::Engine& eng, bool watch);
    ~TestAdRun();
    TestAdRun(const TestAdRun&) = delete;
    TestAdRun& operator=(const TestAdRun&) = delete;

    // Before each frame: the clicks of the viewer.
    void Frame(double realSeconds);
    bool done() const { return _done; }

private:
    struct Listeners;
    engine::Engine& _eng;
    bool _watch;
    bool _done = false;
    bool _open = false, _rewarded = false, _presented = false;
    double _openFor = 0;
    int _clickStep = 0;  // 0 none, 1 pressed, 2 released
    std::unique_ptr<Listeners> _listeners;
};

}  // namespace app
