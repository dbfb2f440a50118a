#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace app::autoplay {

// Finds what GetComponentInChildren<T> finds (the first live T at or below an active object, in
// the same order) without a dynamic_cast per component: whether a registered component type
// casts to T is asked once per type and remembered. The bot looks for a few types every frame
// across the whole scene, and the casts were most of its time.
template <class T>
class TypeFinder {
public:
    static T* Below(const engine::GameObject& o) {
        if (!o.activeInHierarchy()) return nullptr;
        for (auto& c : o.components())
            if (!c->state().destroyed && CastsToT(*c)) return dynamic_cast<T*>(c.get());
        for (auto& ch : o.children())
            if (T* t = Below(*ch)) return t;
        return nullptr;
    }

private:
    static bool CastsToT(engine::Component& c) {
        const engine::TypeInfo* type = c.state().type;
        if (!type) return dynamic_cast<T*>(&c) != nullptr;
        // A small direct-mapped table: a slot holds one type's answer and is asked again when
        // another type lands on it.
        Slot& slot = _known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
        if (slot.type != type) slot = {type, dynamic_cast<T*>(&c) != nullptr};
        return slot.casts;
    }

    struct Slot {
        const engine::TypeInfo* type = nullptr;
        bool casts = false;
    };
    static constexpr std::size_t kSlots = 512;
    static inline Slot _known[kSlots];
};

}  // namespace app::autoplay
