// PNG writing of a 1280x720 frame on its own, and the target of the whole camera capture
// (BM_CameraCaptureToPng in render_bench.cpp: drawing the world into an image plus the PNG).
#include <benchmark/benchmark.h>

#include "bench/Targets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Png.h"

namespace {

// Flat panels with antialiased-looking edges, like a game frame.
engine::Bitmap Frame() {
    engine::Bitmap img(1280, 720);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            uint8_t* p = img.at(x, y);
            const bool panel = (x / 160 + y / 90) % 3 == 0;
            p[0] = panel ? 240 : uint8_t(40 + y / 8);
            p[1] = panel ? 200 : 60;
            p[2] = uint8_t(90 + (x % 160 == 0) * 100);
            p[3] = (x + y) % 97 == 0 ? 128 : 255;
        }
    return img;
}

void BM_EncodePng1280x720(benchmark::State& state) {
    const engine::Bitmap img = Frame();
    size_t bytes = 0;
    for (auto _ : state) {
        auto png = engine::EncodePng(img);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["pngBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodePng1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

CW_BENCH_TARGET_MS("BM_CameraCaptureToPng", 40.0);
