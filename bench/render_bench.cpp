// Software-rendered frames of a busy scene (150 sprites, 40 texts) at 1280x720, whole engine
// frames with drawing on and off, and frame captures to PNG.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Times software drawing of one generated scene, whole engine ticks with drawing on and off, and
// two ways of turning a picture into PNG. Each benchmark builds its own BusyScene before its
// timing loop, so scene loading, sprite creation and the first draw stay out of the results. The
// constructor writes the scene as JSON text, loads it, gives the sprites generated ellipse images,
// attaches a 1280x720 software target and draws once. The loops then repeat the same work on an
// unchanging layout.
std::shared_ptr<engine::Bitmap> Blob(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    auto img = std::make_shared<engine::Bitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Offsets are taken at pixel centres and scaled by the image size, so one radius test
            // fits any proportions. At width 80, x = 0 gives dx = -0.49375: opaque at mid-height,
            // clear in the corner.
            float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            uint8_t* p = img->at(x, y);
            p[0] = r, p[1] = g, p[2] = b;
            p[3] = dx * dx + dy * dy < 0.25f ? 255 : 0;  // an ellipse: edges need blending
        }
    return img;
}

// An engine with a camera, 150 sprites (a quarter of them turned) and a canvas of 40 labels.
struct BusyScene {
    std::unique_ptr<engine::Engine> engine;
    engine::RenderModule* render = nullptr;

    BusyScene() {
        engine::EngineOptions o;
        // The scene comes from text built below, so no content folder has to be prepared.
        o.contentDir = std::filesystem::temp_directory_path();
        o.analytics = false;
        engine = std::make_unique<engine::Engine>(o);
        std::string objs = R"({"name":"Cam","transform":{"position":[0,0,-10]},"components":[{"type":"Camera","backgroundColor":"#1a1a20"}]})";
        for (int i = 0; i < 150; ++i) {
            // A grid of 15 columns by 10 rows around the origin: sprite 149 lands at x = 8.3, y =
            // 3.9.
            float x = -8.5f + (i % 15) * 1.2f, y = -4.2f + (i / 15) * 0.9f;
            // Every entry starts with a comma because the camera is already in the list. Rotation
            // goes to multiples of 4 only: i = 4 gives 60, while i = 28 gives 0.
            objs += R"(,{"name":"S)" + std::to_string(i) + R"(","transform":{"position":[)" + std::to_string(x) + "," + std::to_string(y) +
                    R"(,0],"rotation":)" + std::to_string(i % 4 == 0 ? 15 * (i % 7) : 0) + R"(},"components":[{"type":"SpriteRenderer","sortingOrder":)" +
                    std::to_string(i % 3) + "}]}";
        }
        objs += R"(,{"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[)";
        for (int i = 0; i < 40; ++i) {
            float x = 120 + (i % 5) * 380, y = 60 + (i / 5) * 130;
            // Only the first label goes without a leading comma, since it opens the children
            // array.
            objs += std::string(i ? "," : "") + R"({"name":"T)" + std::to_string(i) + R"(","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[)" +
                    std::to_string(x) + "," + std::to_string(y) + R"(],"size":[340,100]},"components":[{"type":"Text","fontSize":36,"text":"Весы <b>)" +
                    std::to_string(i) + R"(</b> <color=#FFCC00>sweets</color>"}]})";
        }
        objs += "]}";
        std::vector<std::string> errors;
        // A scene that fails to load ends the program, so no benchmark can time a partial one.
        if (!engine->LoadFromText("Bench", R"({"objects":[)" + objs + "]}", &errors)) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::abort();
        }
        engine::Sprite* sprites[3] = {
            engine->assets().Adopt(engine::Sprite::FromImage(Blob(80, 80, 230, 80, 80))),
            engine->assets().Adopt(engine::Sprite::FromImage(Blob(120, 90, 80, 200, 90))),
            engine->assets().Adopt(engine::Sprite::FromImage(Blob(64, 128, 90, 120, 230))),
        };
        // Three images serve 50 sprites each. The lookup is used unchecked, so these names must
        // match those written into the JSON. Image and sortingOrder both follow i % 3, so each
        // image keeps to one sorting order.
        for (int i = 0; i < 150; ++i)
            engine->scene().FindByPath("S" + std::to_string(i))->GetComponent<engine::SpriteRenderer>()->sprite = sprites[i % 3];
        render = engine->GetModule<engine::RenderModule>();
        std::string error;
        if (!render->AttachSoftware(1280, 720, error)) std::abort();
        render->SetStillLayer(false);  // nothing moves here: every sprite is drawn each frame
        render->DrawFrame(false);  // glyphs and textures made once
    }
};

void BM_SoftwareFrame150Sprites40Texts(benchmark::State& state) {
    BusyScene s;
    for (auto _ : state) s.render->DrawFrame(false);
    // Read after the loop, these describe the last frame drawn.
    state.counters["sprites"] = s.render->lastSpriteCount();
    state.counters["canvasElements"] = s.render->lastCanvasElementCount();
}
BENCHMARK(BM_SoftwareFrame150Sprites40Texts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame with only the sprites (0) or only the canvas (1), to see where the time goes.
void BM_SoftwareFramePart(benchmark::State& state) {
    BusyScene s;
    // Objects are switched off before the loop, so that cost is not timed.
    if (state.range(0) == 0) s.engine->scene().FindByPath("Canvas")->SetActive(false);
    else
        for (int i = 0; i < 150; ++i) s.engine->scene().FindByPath("S" + std::to_string(i))->SetActive(false);
    for (auto _ : state) s.render->DrawFrame(false);
    state.counters["sprites"] = s.render->lastSpriteCount();
    state.counters["canvasElements"] = s.render->lastCanvasElementCount();
}
BENCHMARK(BM_SoftwareFramePart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// A whole engine frame of the busy scene, drawn (1) or not (0).
void BM_EngineTickBusyScene(benchmark::State& state) {
    BusyScene s;
    s.render->SetDrawing(state.range(0) != 0);
    // A fixed step gives each tick the same simulated time, however fast the machine is.
    for (auto _ : state) s.engine->Tick(1.0 / 60.0);
}
BENCHMARK(BM_EngineTickBusyScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_CaptureFrameToPng(benchmark::State& state) {
    BusyScene s;
    std::size_t bytes = 0;
    for (auto _ : state) {
        engine::Bitmap frame;
        // Nothing is drawn in this loop: it reads back the frame the BusyScene constructor left,
        // so only the copy and the encoding are timed.
        s.render->ReadFrame(frame);
        auto png = engine::EncodePng(frame);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["pngBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CaptureFrameToPng)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_CameraCaptureToPng(benchmark::State& state) {
    BusyScene s;
    // Must follow BusyScene, whose load creates the camera; the pointer is used unchecked below.
    engine::Camera* cam = engine::Camera::main();
    for (auto _ : state) {
        // Here the picture is rendered anew in each iteration, so the time covers drawing as well
        // as encoding.
        engine::Bitmap img = engine::RenderCameraToImage(*cam, 1280, 720, true);
        auto png = engine::EncodePng(img);
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_CameraCaptureToPng)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

#include "bench/Targets.h"
// The string repeats the registered function name, so the two have to be renamed together.
CW_BENCH_TARGET_MS("BM_SoftwareFrame150Sprites40Texts", 4.0);
