// Runs every benchmark with repetitions and prints one table: name, median, unit, target, verdict.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/Targets.h"

namespace {

class MedianCollector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medianMs;  // real time of the median aggregate, in ms
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs) {
            if (r.aggregate_name == "median" || (r.run_type == Run::RT_Iteration && !medianMs.count(r.run_name.str()))) {
                double t = r.GetAdjustedRealTime();
                double ms = t * (r.time_unit == benchmark::kNanosecond ? 1e-6 : r.time_unit == benchmark::kMicrosecond ? 1e-3
                                                                              : r.time_unit == benchmark::kMillisecond ? 1.0 : 1e3);
                medianMs[r.run_name.str()] = ms;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::map<std::string, double> byBase;
    // Benchmarks that set their own repetitions carry "/repeats:N" in their names.
    for (auto& [n, ms] : reporter.medianMs) byBase[n.substr(0, n.find("/repeats:"))] = ms;

    std::printf("\n%-52s %12s %5s %22s %s\n", "benchmark", "median", "unit", "target", "result");
    int shortfalls = 0;
    for (auto& [name, ms] : byBase) {
        std::string target = "-", verdict = "";
        for (auto& t : cwbench::Targets()) {
            if (t.name != name) continue;
            if (t.baseline.empty()) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "<= %.3f ms", t.limit);
                target = buf;
                verdict = ms <= t.limit ? "pass" : "falls short";
            } else if (byBase.count(t.baseline)) {
                double ratio = ms / byBase[t.baseline];
                char buf[96];
                std::snprintf(buf, sizeof buf, "<= %.2fx %s (%.2fx)", t.limit, t.baseline.c_str(), ratio);
                target = buf;
                verdict = ratio <= t.limit ? "pass" : "falls short";
            }
            shortfalls += verdict == "falls short";
        }
        double shown = ms >= 1 ? ms : ms >= 1e-3 ? ms * 1e3 : ms * 1e6;
        const char* unit = ms >= 1 ? "ms" : ms >= 1e-3 ? "us" : "ns";
        std::printf("%-52s %12.3f %5s %22s %s\n", name.c_str(), shown, unit, target.c_str(), verdict.c_str());
    }
    benchmark::Shutdown();
    return shortfalls == 0 ? 0 : 1;
}
