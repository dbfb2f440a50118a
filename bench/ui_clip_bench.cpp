// A drawn software frame of an interface with clipping on: three scroll lists of 30 rows (an
// image and a label each, most rows clipped away by their viewports), a clipped palette of turned
// and mirrored swatches, and a canvas placed in the world.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/Targets.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace {

// Keeps a loaded scene and its software target ready for drawing. The render pointer comes from
// engine, so it is used only while this struct keeps the engine alive.
struct ClippedUi {
    std::unique_ptr<engine::Engine> engine;
    engine::RenderModule* render = nullptr;

    // Builds the scene as JSON text, loads it, attaches a 1280 by 720 software target and draws
    // once. A failed load or attach aborts the process, so no timing is ever reported for a scene
    // that isn't there.
    ClippedUi() {
        engine::EngineOptions o;
        o.contentDir = std::filesystem::temp_directory_path();
        o.analytics = false;
        engine = std::make_unique<engine::Engine>(o);
        // objs collects the root objects without their enclosing brackets; each later root begins
        // with its own comma, and the brackets are added at the load call.
        std::string objs = R"({"name":"Cam","transform":{"position":[0,0,-10]},"components":[{"type":"Camera","backgroundColor":"#1a1a20"}]})";
        objs += R"(,{"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[)";
        // Lists start at x 80, 500 and 920: each is 380 wide, which leaves gaps of 40. The
        // ScrollRect finds its content by full path, so the names in that path must match the
        // objects created here.
        for (int list = 0; list < 3; ++list) {
            objs += std::string(list ? "," : "") + R"({"name":"View)" + std::to_string(list) + R"(","rect":{"anchor":[0,0],"pivot":[0,0],"anchoredPosition":[)" +
                    std::to_string(80 + list * 420) + R"(,140],"size":[380,800]},"components":[{"type":"Image","color":[0.2,0.2,0.25,1]},{"type":"ScrollRect","content":"Canvas/View)" +
                    std::to_string(list) + R"(/Content","horizontal":false}],"children":[{"name":"Content","rect":{"anchor":[0,1],"pivot":[0,1],"size":[380,3000]},"children":[)";
            // Rows are 90 high at a spacing of 100. Row 7 ends at 710 + 90 = 800, the viewport's
            // height, so rows 8 to 29 lie beyond it; row 29 ends at 2910 + 90 = 3000, the
            // content's height.
            for (int row = 0; row < 30; ++row)
                objs += std::string(row ? "," : "") + R"({"name":"R)" + std::to_string(row) + R"(","rect":{"anchor":[0,1],"pivot":[0,1],"anchoredPosition":[10,)" +
                        std::to_string(-10 - row * 100) + R"(],"size":[360,90]},"components":[{"type":"Image","color":[0.9,0.7,0.4,1]}],"children":[{"name":"L","rect":{"stretch":true},"components":[{"type":"Text","fontSize":34,"text":"Candy )" +
                        std::to_string(row) + R"( kg","color":"#202020"}]}]})";
            // Closes Content's children, Content, the view's children and the view.
            objs += "]}]}";
        }
        objs += R"(,{"name":"Palette","rect":{"anchor":[1,0],"pivot":[1,0],"anchoredPosition":[-60,140],"size":[480,400]},"components":[{"type":"ClipRect"}],"children":[)";
        // Six columns by four rows. Swatch 7 is at (130, 150), turned by 119 % 90 = 29 and
        // mirrored because it is odd. The last column is at x 490 in a palette 480 wide, so the
        // clip has something to cut.
        for (int i = 0; i < 24; ++i)
            objs += std::string(i ? "," : "") + R"({"name":"S)" + std::to_string(i) + R"(","rect":{"anchor":[0,0],"anchoredPosition":[)" + std::to_string(40 + (i % 6) * 90) +
                    "," + std::to_string(40 + (i / 6) * 110) + R"(],"size":[80,80],"rotation":)" + std::to_string((i * 17) % 90) + R"(,"scale":[)" + (i % 2 ? "-1" : "1") +
                    R"(,1]},"components":[{"type":"Image","color":[)" + std::to_string((i % 5) / 5.0) + R"(,0.5,0.8,1]}]})";
        // Closes the palette and then the screen canvas, so the board that follows is a root
        // object with a canvas of its own.
        objs += "]}]}";
        objs += R"(,{"name":"Board","rect":{"stretch":true},"components":[{"type":"Canvas","placement":"InWorld"}],"children":[{"name":"Dough","rect":{"size":[500,500]},"components":[{"type":"Image","color":[0.6,0.4,0.2,1]}]}]})";
        std::vector<std::string> errors;
        if (!engine->LoadFromText("Bench", R"({"objects":[)" + objs + "]}", &errors)) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::abort();
        }
        render = engine->GetModule<engine::RenderModule>();
        std::string error;
        if (!render->AttachSoftware(1280, 720, error)) std::abort();
        render->DrawFrame(false);  // glyphs made once
    }
};

// The scene is built before the timed loop, so only DrawFrame is measured. The element counter is
// read after the loop and describes the last frame drawn.
void BM_SoftwareFrameClippedUi(benchmark::State& state) {
    ClippedUi s;
    for (auto _ : state) s.render->DrawFrame(false);
    state.counters["canvasElements"] = s.render->lastCanvasElementCount();
}
BENCHMARK(BM_SoftwareFrameClippedUi)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// The string repeats the benchmark function's name; rename both together.
CW_BENCH_TARGET_MS("BM_SoftwareFrameClippedUi", 4.0);

}  // namespace
