#pragma once
#include <string>

// Remembers the scene that a "back" button of the upgrades shop, the kitchen or the cookie machine
// returns to: "emptymenu" when they were opened from the menu, "EndDayScreen" after a day. Lives
// for the process only; it starts empty at each launch.
class SceneTransition {
public:
    static std::string _PreviousSceneName;

    // Back to the launch state (tests start every case from here).
    static void Reset();
};
