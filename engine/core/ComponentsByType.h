#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class Scene;
struct TypeInfo;

// The components that exist under an engine, kept per registered type from the moment they are
// added to an object until they are freed. A search by type visits only the types that cast to
// it, so a search for a type the scene does not hold costs a few instructions.
class ComponentsByType {
public:
    ComponentsByType();
    ~ComponentsByType();  // components still listed forget this index
    ComponentsByType(const ComponentsByType&) = delete;
    ComponentsByType& operator=(const ComponentsByType&) = delete;

    void Add(Component& c);
    void Remove(Component& c);

    // Calls fn(T&) for every listed component that casts to T and is not destroyed, in no
    // particular order. fn must not add or free components.
    template <class T, class Fn> void ForEach(Fn&& fn) const {
        Matches<T>& m = MatchesFor<T>();
        for (std::uint32_t b : m.buckets)
            for (Component* c : _buckets[b])
                if (!c->state().destroyed) fn(*Cast<T>(c));
        // Components of unregistered types are cast one by one.
        for (Component* c : _buckets[0])
            if (!c->state().destroyed)
                if (T* t = dynamic_cast<T*>(c)) fn(*t);
    }

    // The first T at or below an active root of the scene, in hierarchy order (an object's own
    // components before its children's): what scanning the roots with GetComponentInChildren<T>
    // returns.
    template <class T> T* First(const Scene& scene) const {
        T* best = nullptr;
        ForEach<T>([&](T& t) {
            const GameObject& o = static_cast<Component&>(t).gameObject();
            if (!o.activeInHierarchy() || o.scene() != &scene) return;
            if (!best || Before(t, *best)) best = &t;
        });
        return best;
    }

    // Whether a comes before b in a depth-first walk of their scene's roots.
    static bool Before(const Component& a, const Component& b);

    std::size_t size() const;

private:
    template <class T> struct Matches {
        std::uint64_t serial = 0;       // the index these answers are of
        std::size_t seen = 1;           // buckets looked at so far (bucket 0 is never matched)
        std::vector<std::uint32_t> buckets;  // the buckets whose type casts to T
        std::vector<std::uint32_t> pending;  // empty when looked at: asked again once filled
    };

    // A component of a matched bucket is a T: a plain downcast where T is a component type.
    template <class T> static T* Cast(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
        else return dynamic_cast<T*>(c);
    }

    template <class T> Matches<T>& MatchesFor() const {
        static Matches<T> m;
        if (m.serial != _serial) {
            m = Matches<T>{};
            m.serial = _serial;
        }
        for (; m.seen < _buckets.size(); ++m.seen) m.pending.push_back(static_cast<std::uint32_t>(m.seen));
        for (std::size_t i = 0; i < m.pending.size();) {
            const auto& list = _buckets[m.pending[i]];
            if (list.empty()) {
                ++i;
                continue;
            }
            // Every component of a bucket has the same dynamic type: one cast answers for all.
            if (dynamic_cast<T*>(list.front())) m.buckets.push_back(m.pending[i]);
            m.pending[i] = m.pending.back();
            m.pending.pop_back();
        }
        return m;
    }

    std::uint64_t _serial;
    std::vector<std::vector<Component*>> _buckets;  // [0]: components without a registered type
    std::unordered_map<const TypeInfo*, std::uint32_t> _bucketOf;
};

}  // namespace engine
