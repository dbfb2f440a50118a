#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Bitmap.h"

namespace engine {
class Camera;
}

struct CaptureRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Captures what a camera sees with transparency: rendered once over black and once over white,
// the difference of the red channels gives each pixel's alpha.
class zzTransparencyCapture {
public:
    static engine::Bitmap capture(CaptureRect rect, engine::Camera& cam);
    // Over the whole screen.
    static engine::Bitmap captureScreenshot(engine::Camera& cam);
    // Captures and writes "<data folder>/fileName"; false with the reason logged when it cannot.
    static bool captureScreenshot(const std::string& fileName, engine::Camera& cam);
    // The rectangle of the camera's current frame as a new RGBA image.
    static engine::Bitmap captureView(CaptureRect rect, engine::Camera& cam);
};

// Writes the machine's cookie to "capture.png" once the current frame has been drawn.
class TransparencyCaptureToFile : public engine::Component {
public:
    engine::Camera* Cam = nullptr;

    void SaveCookieSprite();
    // Set once the last requested capture has been written (or has failed).
    bool captureDone() const { return _done; }
    bool captureOk() const { return _ok; }

    static void Bind(engine::ClassBinder<TransparencyCaptureToFile>& b);

private:
    engine::Routine Capture();
    bool _done = false, _ok = false;
};
