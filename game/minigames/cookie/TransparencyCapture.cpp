/*
 * Turns a camera's view into a PNG with transparency. SaveCookieSprite starts a routine that waits
 * for the end of the frame and calls the file-writing captureScreenshot, which reaches capture and
 * its two captureView renders through the full-screen overload. Failures come back as an empty
 * bitmap or as false, and end up in the two flags the caller polls.
 */
#include "game/minigames/cookie/TransparencyCapture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "engine/render/PngWriter.h"

namespace {
engine::Bitmap Crop(const engine::Bitmap& full, CaptureRect r) {
    engine::Bitmap out(r.width, r.height);
    // Pixels of the rectangle that lie outside the frame are not copied, so the result keeps the
    // requested size even when the rectangle overhangs.
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (full.Contains(r.x + x, r.y + y)) std::copy_n(full.at(r.x + x, r.y + y), 4, out.at(x, y));
    return out;
}
// The clamp comes first because a quotient slightly above 1 would not fit a byte; 0.5 gives 127.5,
// which rounds to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

engine::Bitmap zzTransparencyCapture::captureView(CaptureRect rect, engine::Camera& cam) {
    engine::Bitmap frame = engine::RenderCameraToImage(cam, engine::Screen::width(), engine::Screen::height(), false);
    if (frame.width == 0) return {};
    return Crop(frame, rect);
}

engine::Bitmap zzTransparencyCapture::capture(CaptureRect rect, engine::Camera& cam) {
    const engine::Color keep = cam.backgroundColor;
    cam.backgroundColor = {0, 0, 0, 1};
    engine::Bitmap a = captureView(rect, cam);
    cam.backgroundColor = {1, 1, 1, 1};
    engine::Bitmap b = captureView(rect, cam);
    // Restored before the size check, so the early return leaves the camera as it was too.
    cam.backgroundColor = keep;
    // Sizes differ when just one of the renders came back empty; the loop below indexes both
    // pictures with the same coordinates and needs them equal.
    if (a.width != b.width || a.height != b.height) return {};
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const uint8_t* pa = a.at(x, y);
            uint8_t* pb = b.at(x, y);
            if (pa[0] == 0 && pa[1] == 0 && pa[2] == 0 && pa[3] == 0) continue;
            const float ar = pa[0] / 255.0f, br = pb[0] / 255.0f;
            // An opaque pixel looks the same in both renders, so alpha is 1; an empty one goes
            // from 0 to 1 and gives 0. Half-covering red reads 128 over black and 255 over white:
            // 128/255 + 1 - 1 is about 0.5.
            const float alpha = std::clamp(ar + 1 - br, 0.0f, 1.0f);
            if (alpha <= 0) {
                pb[0] = pb[1] = pb[2] = pb[3] = 0;  // nothing there: fully transparent
                continue;
            }
            // The render over black holds colour already multiplied by alpha, so dividing restores
            // it: 128/255 divided by 128/255 gives 255. The zero case has been handled above.
            pb[0] = Byte(ar / alpha);
            pb[1] = Byte(pa[1] / 255.0f / alpha);
            pb[2] = Byte(pa[2] / 255.0f / alpha);
            pb[3] = Byte(alpha);
        }
    return b;
}

engine::Bitmap zzTransparencyCapture::captureScreenshot(engine::Camera& cam) {
    return capture({0, 0, engine::Screen::width(), engine::Screen::height()}, cam);
}

bool zzTransparencyCapture::captureScreenshot(const std::string& fileName, engine::Camera& cam) {
    engine::Engine* e = engine::Engine::Current();
    if (!e || e->options().dataDir.empty()) {
        engine::LogWarning("cookie capture: no data folder to write " + fileName + " to");
        return false;
    }
    engine::Bitmap picture = captureScreenshot(cam);
    std::vector<uint8_t> png = engine::WritePngFast(picture);
    if (png.empty()) {
        engine::LogError("cookie capture: nothing to write to " + fileName);
        return false;
    }
    // Written beside the old picture and moved over it, so a full disk keeps the old cookie.
    const std::filesystem::path target = e->options().dataDir / fileName;
    // In the same folder as the target, for example "capture.png.part", so the rename stays within
    // one file system.
    const std::filesystem::path temp = target.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Pushes buffered bytes out now, so that a failed write shows in the stream state tested
        // next.
        out.flush();
        if (!out) {
            engine::LogError("cookie capture: cannot write " + temp.string());
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        engine::LogError("cookie capture: cannot replace " + target.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

void TransparencyCaptureToFile::SaveCookieSprite() {
    // Cleared before the routine starts, so a caller polling captureDone does not take the
    // previous result for this one.
    _done = false;
    _ok = false;
    StartRoutine(Capture());
}

engine::Routine TransparencyCaptureToFile::Capture() {
    co_await engine::EndOfFrame{};
    _ok = Cam && zzTransparencyCapture::captureScreenshot("capture.png", *Cam);
    // Set on failure and without a camera as well, so a caller waiting for captureDone is released
    // either way.
    _done = true;
}

void TransparencyCaptureToFile::Bind(engine::ClassBinder<TransparencyCaptureToFile>& b) {
    b.field("Cam", &TransparencyCaptureToFile::Cam).method("SaveCookieSprite", &TransparencyCaptureToFile::SaveCookieSprite);
}
ENGINE_REGISTER_COMPONENT(TransparencyCaptureToFile);
