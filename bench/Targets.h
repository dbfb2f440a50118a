#pragma once
// Targets that the benchmark table checks: an absolute median time, a ratio of two medians, or
// the median of a counter a benchmark reports (in the counter's own unit).
#include <string>
#include <vector>

namespace cwbench {

struct Target {
    std::string name;
    std::string baseline;  // empty: an absolute target in `limit` milliseconds
    double limit;
    std::string counter;  // set: `limit` holds this counter's median, not the time
};

inline std::vector<Target>& Targets() {
    static std::vector<Target> t;
    return t;
}

inline bool AddTarget(std::string name, double limitMs) {
    Targets().push_back({std::move(name), "", limitMs});
    return true;
}
inline bool AddCounterLimit(std::string name, std::string counter, double limit) {
    Targets().push_back({std::move(name), "", limit, std::move(counter)});
    return true;
}
inline bool AddRatio(std::string name, std::string baseline, double ratio) {
    Targets().push_back({std::move(name), std::move(baseline), ratio});
    return true;
}

}  // namespace cwbench

#define CW_CAT_INNER(a, b) a##b
#define CW_CAT(a, b) CW_CAT_INNER(a, b)
#define CW_BENCH_TARGET_MS(name, ms) static const bool CW_CAT(kTarget, __LINE__) = ::cwbench::AddTarget(name, ms)
#define CW_BENCH_COUNTER_MAX(name, counter, limit) static const bool CW_CAT(kCounter, __LINE__) = ::cwbench::AddCounterLimit(name, counter, limit)
#define CW_BENCH_RATIO(name, baseline, ratio) static const bool CW_CAT(kRatio, __LINE__) = ::cwbench::AddRatio(name, baseline, ratio)
