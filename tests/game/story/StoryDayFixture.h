#pragma once
#include <string>

#include "tests/game/scales/ScalesFixture.h"

namespace storytest {

// The shipped day scene on a given day, with analytics recorded and the world taking presses
// through its colliders, as in the shell.
class StoryDayFixture : public scalestest::ScalesFixture {
protected:
    void LoadShippedDay(int days, int language = 0);
    // Steps until the object's label has typed its whole text (or the seconds are up).
    bool TypedOut(const std::string& labelPath, double seconds = 10);
};

}  // namespace storytest
