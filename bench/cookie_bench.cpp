// The cookie machine: a glaze frame with the brush moving over the cookie (pointer event, stamp,
// upload of the changed rectangle and the 1280x720 frame drawn through textures), and the capture
// of the cookie to capture.png.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/Targets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/minigames/cookie/CookieMachine.h"
#include "game/minigames/cookie/Drawable.h"
#include "game/minigames/cookie/Palette.h"
#include "game/minigames/cookie/TransparencyCapture.h"

namespace {

namespace fs = std::filesystem;

// Each benchmark here builds its own machine. The constructor loads the scene into a new engine,
// lets it run for a while, picks a colour and presses the pointer down, so painting can go on from
// the first measured frame. After that Next() supplies positions and colour changes, Event() wraps
// a position as input, and an engine tick consumes it. The struct owns the temporary data
// directory and removes it at the end.
struct MachineScene {
    std::unique_ptr<engine::Engine> engine;
    engine::RenderModule* render = nullptr;
    fs::path data;
    float angle = 0;
    int flip = 0;

    MachineScene() {
        engine::Screen::SetSize(1280, 720);
        data = fs::temp_directory_path() / ("cw-cookie-bench-" + std::to_string(std::rand()));
        fs::create_directories(data);
        engine::EngineOptions o;
        o.contentDir = fs::path(CW_SOURCE_DIR) / "content";
        o.dataDir = data;
        o.analytics = false;
        engine = std::make_unique<engine::Engine>(o);
        std::vector<std::string> errors;
        if (!engine->LoadNow("Cookietron", &errors)) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::abort();
        }
        render = engine->GetModule<engine::RenderModule>();
        std::string error;
        if (!render->AttachSoftware(1280, 720, error)) std::abort();
        render->SetDirectSurfaceDrawing(false);  // textures, as in a window
        for (int i = 0; i < 60; ++i) engine->Tick(1.0 / 60);  // the first cutter is down
        Swatch("red")->SelecColor();
        // No release is ever queued, so the later PointerMove events arrive with the pointer still
        // held. The tick below takes in the press before any measuring starts.
        engine::Input::Queue(Event(engine::InputEvent::Type::PointerDown, Next()));
        engine->Tick(1.0 / 60);
    }
    ~MachineScene() {
        // The engine goes first, while its data directory still exists. The error_code overload
        // then keeps a failed removal from throwing out of the destructor.
        engine.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    SelectDrawingColor* Swatch(const std::string& name) {
        return engine->scene().FindByPath("Canvas/Palette/Viewport/Content/Swatch_" + name)->GetComponent<SelectDrawingColor>();
    }
    static engine::InputEvent Event(engine::InputEvent::Type type, engine::Vec2 p) {
        engine::InputEvent e{};
        e.type = type;
        e.position = p;
        return e;
    }
    // About 30 screen px further along a circle over the cookie; the colour alternates so every
    // stamp changes pixels.
    engine::Vec2 Next() {
        angle += 0.25f;
        // Call 8 picks water, call 16 red, call 24 water again. A lap takes about 25 calls (2 pi /
        // 0.25), some three changes, so the brush mostly returns to a spot with the other colour.
        if (++flip % 8 == 0) Swatch(flip % 16 ? "water" : "red")->SelecColor();
        return engine::Camera::main()->WorldToScreenPoint({1.8f * std::cos(angle), 1.8f * std::sin(angle)});
    }
};

void BM_CookieGlazeFrameDrawn(benchmark::State& state) {
    MachineScene s;
    for (auto _ : state) {
        engine::Input::Queue(MachineScene::Event(engine::InputEvent::Type::PointerMove, s.Next()));
        s.engine->Tick(1.0 / 60);
    }
    state.counters["paintedPixels"] = CookieMachine::PaintedPixels();
}
BENCHMARK(BM_CookieGlazeFrameDrawn)->Unit(benchmark::kMillisecond);
// One frame at 60 a second lasts 1000 / 60 = 16.7 ms. The table looks targets up by exact text, so
// this string must follow any renaming of the function.
CW_BENCH_TARGET_MS("BM_CookieGlazeFrameDrawn", 16.7);

void BM_CookieCaptureToPng(benchmark::State& state) {
    MachineScene s;
    engine::Camera* cam = s.engine->scene().FindByPath("CaptureCamera")->GetComponent<engine::Camera>();
    for (auto _ : state) {
        if (!zzTransparencyCapture::captureScreenshot("capture.png", *cam)) state.SkipWithError("capture failed");
    }
    state.counters["pngBytes"] = static_cast<double>(fs::file_size(s.data / "capture.png"));
}
BENCHMARK(BM_CookieCaptureToPng)->Unit(benchmark::kMillisecond);
CW_BENCH_TARGET_MS("BM_CookieCaptureToPng", 100);

}  // namespace
