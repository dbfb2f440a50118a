#pragma once
#include <atomic>
#include <cstdint>

namespace engine {

// Counts edits that can change what a walk of the object tree finds: objects created, freed,
// reparented, reordered or (de)activated, components added, freed or (dis)abled. Whatever was
// worked out from the tree stays good while the count holds still. Field edits (a Graphic's
// raycastTarget, a CanvasGroup's blocksRaycasts, a Canvas's sortingOrder) are not counted.
struct HierarchyRevision {
    static std::uint64_t Now() { return s_count.load(std::memory_order_relaxed); }
    static void Bump() { s_count.fetch_add(1, std::memory_order_relaxed); }

private:
    inline static std::atomic<std::uint64_t> s_count{0};
};

}  // namespace engine
