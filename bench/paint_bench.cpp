// Painting with the pointer into a 512x512 sprite: a brush of radius 10 moving about 40 picture
// pixels a frame along a circle, joined to its last position.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/Targets.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/render/PaintSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpritePainter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"

namespace {

struct PaintScene {
    std::unique_ptr<engine::Engine> engine;
    engine::RenderModule* render = nullptr;
    engine::SpritePainter* painter = nullptr;
    float angle = 0;
    bool flip = false;

    PaintScene() {
        engine::EngineOptions o;
        o.contentDir = std::filesystem::temp_directory_path();
        o.analytics = false;
        engine = std::make_unique<engine::Engine>(o);
        std::vector<std::string> errors;
        // The camera shows 7.2 units of height on 720 px: 100 screen px per unit, so screen and
        // picture pixels match. The glaze starts inactive so it gets its picture before Awake.
        if (!engine->LoadFromText("Paint", R"({"objects":[
                {"name":"Cam","transform":{"position":[0,0,-10]},"components":[{"type":"Camera","orthographicSize":3.6}]},
                {"name":"Glaze","active":false,"components":[{"type":"SpriteRenderer"},
                    {"type":"SpritePainter","radius":10,"color":"#C03040"}]}]})",
                                  &errors)) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::abort();
        }
        auto white = std::make_shared<engine::Bitmap>(512, 512);
        white->Fill({1, 1, 1, 1});
        auto* glaze = engine->scene().FindByPath("Glaze");
        glaze->GetComponent<engine::SpriteRenderer>()->sprite = engine->assets().Adopt(engine::Sprite::FromImage(white));
        glaze->SetActive(true);
        painter = glaze->GetComponent<engine::SpritePainter>();
        render = engine->GetModule<engine::RenderModule>();
        std::string error;
        if (!render->AttachSoftware(1280, 720, error)) std::abort();
        render->SetDirectSurfaceDrawing(false);  // textures, as in a window
        engine::Input::Queue({engine::InputEvent::Type::PointerDown, Next()});
        engine->Tick(1.0 / 60);
    }

    // The next pointer position: 40 px further along a circle of radius 200 about the centre. The
    // colour alternates, so every stroke changes pixels, also where it crosses earlier laps.
    engine::Vec2 Next() {
        angle += 0.2f;
        flip = !flip;
        if (painter) painter->color = flip ? engine::Color{0.75f, 0.2f, 0.25f, 1} : engine::Color{0.2f, 0.4f, 0.8f, 1};
        return {640 + 200 * std::cos(angle), 360 + 200 * std::sin(angle)};
    }
};

// One frame's painting work: the pointer event, the stroke and the texture upload of what changed
// (the frame itself is not drawn; BM_PaintMovingBrush512Drawn includes drawing).
void BM_PaintMovingBrush512(benchmark::State& state) {
    PaintScene s;
    s.render->SetDrawing(false);
    engine::Sprite* sprite = s.painter->surface()->sprite();
    for (auto _ : state) {
        engine::Input::Queue({engine::InputEvent::Type::PointerMove, s.Next()});
        s.engine->Tick(1.0 / 60);
        benchmark::DoNotOptimize(s.render->textures()->Get(*sprite));
        s.render->textures()->EndFrame();
    }
    state.counters["changedPixels"] = static_cast<double>(s.painter->changedPixels());
    state.counters["uploadedPerFrame"] = static_cast<double>(s.render->textures()->uploadedPixels()) / state.iterations();
}
BENCHMARK(BM_PaintMovingBrush512)->Unit(benchmark::kMillisecond);
CW_BENCH_TARGET_MS("BM_PaintMovingBrush512", 2.0);

// The same with the whole 1280x720 frame drawn through textures.
void BM_PaintMovingBrush512Drawn(benchmark::State& state) {
    PaintScene s;
    for (auto _ : state) {
        engine::Input::Queue({engine::InputEvent::Type::PointerMove, s.Next()});
        s.engine->Tick(1.0 / 60);
    }
    state.counters["changedPixels"] = static_cast<double>(s.painter->changedPixels());
}
BENCHMARK(BM_PaintMovingBrush512Drawn)->Unit(benchmark::kMillisecond);

}  // namespace
