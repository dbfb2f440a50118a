// Loading scene data: a 500-object scene file through the strict loader.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/Targets.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace {

class BenchPart : public engine::Component {
public:
    int index = 0;
    float weight = 0;
    std::string label;
    engine::GameObject* next = nullptr;
    engine::BoundEvent onPick;
    void Pick() {}
    static void Bind(engine::ClassBinder<BenchPart>& b) {
        b.field("index", &BenchPart::index).field("weight", &BenchPart::weight).field("label", &BenchPart::label)
            .field("next", &BenchPart::next).field("onPick", &BenchPart::onPick).method("Pick", &BenchPart::Pick);
    }
};
ENGINE_REGISTER_COMPONENT(BenchPart);

std::string Scene500() {
    std::string s = R"({"objects": [)";
    for (int g = 0; g < 50; ++g) {
        s += (g ? "," : "") + std::string(R"({"name": "Group)") + std::to_string(g) + R"(", "transform": {"position": [1, 2]}, "children": [)";
        for (int i = 0; i < 9; ++i) {
            std::string next = "Group" + std::to_string((g + 1) % 50);
            s += (i ? "," : "") + std::string(R"({"name": "Item)") + std::to_string(i) + R"(", "transform": {"position": [0.5, 1, 0], "scale": 1.5},
              "components": [{"type": "BenchPart", "index": )" + std::to_string(i) + R"(, "weight": 0.25, "label": "Конфета",
              "next": ")" + next + R"(", "onPick": [{"target": ")" + next + R"(", "method": "SetActive", "arg": true}]}]})";
        }
        s += "]}";
    }
    return s + "]}";
}

void BM_LoadScene500Objects(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "cw-scene-bench";
    std::filesystem::create_directories(dir / "scenes" / "Big");
    std::ofstream(dir / "build.json") << R"({"scenes": ["Big"]})";
    std::ofstream(dir / "scenes" / "Big" / "scene.json") << Scene500();
    engine::EngineOptions o;
    o.contentDir = dir;
    engine::Engine e(o);
    for (auto _ : state) {
        if (!e.LoadNow("Big")) state.SkipWithError("the scene did not load");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene500Objects)->Unit(benchmark::kMillisecond);
CW_BENCH_TARGET_MS("BM_LoadScene500Objects", 10.0);

}  // namespace
