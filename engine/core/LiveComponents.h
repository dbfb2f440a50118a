#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The enabled components of one type that a module runs each frame, in the order they were
// enabled. A component joins in its OnEnable and leaves in its OnDisable (which also runs when
// its scene unloads); one freed without leaving drops out at the next pass.
template <class T>
class LiveComponents {
public:
    void Add(T* c) {
        for (auto& e : _entries)
            if (e.component == c && !e.life.expired()) return;
        _entries.push_back({c, c->lifeToken()});
    }

    void Remove(T* c) {
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [c](const Entry& e) { return e.component == c; }), _entries.end());
    }

    std::size_t size() const { return _entries.size(); }

    // Calls fn(T&) for every listed component that is alive, active and enabled. fn may switch
    // components on and off: one that left during the pass is skipped, one that joined waits for
    // the next pass.
    template <class Fn>
    void ForEach(Fn&& fn) {
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.life.expired(); }), _entries.end());
        const std::vector<Entry> snapshot = _entries;
        for (auto& e : snapshot) {
            if (e.life.expired()) continue;
            T* c = e.component;
            if (c->state().destroyed || !c->isActiveAndEnabled()) continue;
            if (!Listed(c)) continue;
            fn(*c);
        }
    }

private:
    struct Entry {
        T* component;
        std::weak_ptr<void> life;
    };

    bool Listed(T* c) const {
        return std::find_if(_entries.begin(), _entries.end(), [c](const Entry& e) { return e.component == c; }) != _entries.end();
    }

    std::vector<Entry> _entries;
};

}  // namespace engine
