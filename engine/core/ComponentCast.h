#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// dynamic_cast<T*> of a component, answered from a small table per T: a component's registered
// type is its exact dynamic type, so whether it casts to T (and where the T sits inside it) is
// the same for every component of that type. A miss of a dynamic_cast walks the type's bases
// comparing names, and the engine's searches (GetComponent<T> over an object's components) miss
// far more often than they hit. Components of unregistered types are cast as before.
template <class T>
class ComponentCast {
public:
    static T* Of(Component* c) {
        const TypeInfo* type = c->state().type;
        if (!type) return dynamic_cast<T*>(c);
        const std::uint64_t key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) << 16;
        std::atomic<std::uint64_t>& slot = _slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
        std::uint64_t v = slot.load(std::memory_order_relaxed);
        if ((v & ~kLow) != key) {
            // One word holds the type and its answer, so a slot read never mixes two types.
            T* t = dynamic_cast<T*>(c);
            const std::uint64_t answer =
                t ? static_cast<std::uint64_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) + kBias) : 0;
            if (t && (answer == 0 || answer > kLow)) return t;  // an offset the table cannot hold
            slot.store(key | answer, std::memory_order_relaxed);
            return t;
        }
        const std::uint64_t answer = v & kLow;
        if (!answer) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + (static_cast<std::ptrdiff_t>(answer) - kBias));
    }

private:
    static constexpr std::uint64_t kLow = 0xffff;
    static constexpr std::ptrdiff_t kBias = 0x8000;  // answer 0 is "does not cast"
    static constexpr std::size_t kSlots = 64;
    static inline std::atomic<std::uint64_t> _slots[kSlots] = {};
};

}  // namespace engine
