#pragma once

namespace engine {

// The size of the drawing surface in pixels (the window, or the headless surface). The shell sets
// it; headless runs default to 1280x720.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int w, int h);
    static bool fullScreen();
    static void fullScreen(bool value);
};

}  // namespace engine
