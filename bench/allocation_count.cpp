// The benchmark binary's operator new counts each allocation; the rest is malloc and free.
#include <cstdlib>
#include <new>

#include "bench/AllocationCount.h"

namespace cwbench {
std::atomic<unsigned long> g_allocations{0};
}

void* operator new(std::size_t n) {
    cwbench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
