// Runs every benchmark with repetitions and prints one table: name, median, unit, target, verdict.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/Targets.h"

namespace {

// The library hands finished runs to the collector, which keeps one time and one set of counters
// per benchmark and still prints the usual console output. Once all have run, main() shortens the
// names, compares each result with the targets registered during static initialisation, and prints
// the table. The exit status tells a calling script whether a target was missed.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medianMs;  // real time of the median aggregate, in ms
    std::map<std::string, std::map<std::string, double>> counters;  // the same run's counters
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs) {
            // With repetitions, the first one fills the entry, the others are passed over and the
            // median aggregate overwrites it. Without repetitions there is no aggregate, so the
            // single run stands in for the median.
            if (r.aggregate_name == "median" || (r.run_type == Run::RT_Iteration && !medianMs.count(r.run_name.str()))) {
                double t = r.GetAdjustedRealTime();
                double ms = t * (r.time_unit == benchmark::kNanosecond ? 1e-6 : r.time_unit == benchmark::kMicrosecond ? 1e-3
                                                                              : r.time_unit == benchmark::kMillisecond ? 1.0 : 1e3);
                // Everything is stored in milliseconds whatever unit the benchmark reports in:
                // 2500 us becomes 2500 * 1e-3 = 2.5.
                medianMs[r.run_name.str()] = ms;
                auto& c = counters[r.run_name.str()];
                // Drops what an earlier repetition left, so no counter outlives the run it came
                // from.
                c.clear();
                for (auto& [key, counter] : r.counters) c[key] = counter.value;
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
    std::map<std::string, std::map<std::string, double>> countersByBase;
    // Benchmarks that set their own repetitions carry "/repeats:N" in their names, those timed by
    // hand "/manual_time".
    for (const auto& [run, ms] : reporter.medianMs) {
        // Without the marker find() gives npos and substr() keeps the whole name. Other suffixes
        // such as "/iterations:3" stay, and a target would have to include them.
        std::string n = run.substr(0, run.find("/repeats:"));
        if (auto at = n.find("/manual_time"); at != std::string::npos) n.erase(at, std::string("/manual_time").size());
        byBase[n] = ms;
        countersByBase[n] = reporter.counters[run];
    }

    std::printf("\n%-52s %12s %5s %22s %s\n", "benchmark", "median", "unit", "target", "result");
    int shortfalls = 0;
    for (auto& [name, ms] : byBase) {
        // One line per target; a row without one shows "-".
        std::vector<std::pair<std::string, std::string>> checks;
        for (auto& t : cwbench::Targets()) {
            if (t.name != name || !t.counter.empty()) continue;
            char buf[128];
            std::string verdict;
            if (t.baseline.empty()) {
                std::snprintf(buf, sizeof buf, "<= %.3f ms", t.limit);
                verdict = ms <= t.limit ? "pass" : "falls short";
            } else if (byBase.count(t.baseline)) {
                // The count() above guarantees the key, so this lookup does not insert into the
                // map being iterated. For example 45 ms over a 15 ms baseline is 3.00x, which
                // passes a limit of 4.
                double ratio = ms / byBase[t.baseline];
                std::snprintf(buf, sizeof buf, "<= %.2fx %s (%.2fx)", t.limit, t.baseline.c_str(), ratio);
                verdict = ratio <= t.limit ? "pass" : "falls short";
            } else {
                // The baseline did not run, for instance because a filter left it out: the target
                // is neither shown nor counted.
                continue;
            }
            checks.emplace_back(buf, verdict);
            shortfalls += verdict == "falls short";
        }
        if (checks.empty()) checks.emplace_back("-", "");
        // Only the display is scaled: 0.25 ms prints as 250.000 us, while the target column stays
        // in ms.
        double shown = ms >= 1 ? ms : ms >= 1e-3 ? ms * 1e3 : ms * 1e6;
        const char* unit = ms >= 1 ? "ms" : ms >= 1e-3 ? "us" : "ns";
        for (auto& [target, verdict] : checks)
            std::printf("%-52s %12.3f %5s %22s %s\n", name.c_str(), shown, unit, target.c_str(), verdict.c_str());
        // A counter held to a limit has a row of its own, in the counter's unit.
        for (auto& t : cwbench::Targets()) {
            if (t.name != name || t.counter.empty()) continue;
            const std::string row = name + " " + t.counter;
            char buf[64];
            std::snprintf(buf, sizeof buf, "<= %.3f", t.limit);
            const auto& have = countersByBase[name];
            auto it = have.find(t.counter);
            // Unlike an absent baseline, an absent counter counts as a shortfall, so a benchmark
            // that stops reporting it cannot pass unnoticed.
            if (it == have.end()) {
                std::printf("%-52s %12s %5s %22s %s\n", row.c_str(), "-", "", buf, "falls short (not reported)");
                ++shortfalls;
                continue;
            }
            const bool pass = it->second <= t.limit;
            shortfalls += !pass;
            std::printf("%-52s %12.3f %5s %22s %s\n", row.c_str(), it->second, "", buf, pass ? "pass" : "falls short");
        }
    }
    benchmark::Shutdown();
    return shortfalls == 0 ? 0 : 1;
}
