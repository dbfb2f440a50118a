#pragma once

union SDL_Event;

namespace app {

// Turns SDL mouse (left button), touch (the first finger) and keyboard events into engine input
// events in drawing pixels (y down): pixelScale is drawing pixels per window coordinate, the
// drawing size maps touch positions. Returns true when an event was queued.
class SdlInput {
public:
    bool Forward(const SDL_Event& e, float pixelScaleX, float pixelScaleY, int drawWidth, int drawHeight);

private:
    long long _finger = -1;  // the touch followed, -1: none
};

}  // namespace app
