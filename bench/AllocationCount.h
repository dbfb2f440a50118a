#pragma once
// Counts the benchmarks' C++ heap allocations (operator new, replaced in allocation_count.cpp).
#include <atomic>

namespace cwbench {

extern std::atomic<unsigned long> g_allocations;

inline unsigned long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace cwbench
