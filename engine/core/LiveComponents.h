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
            if (e.component == c && !e.left && !e.life.expired()) return;
        _entries.push_back({c, c->lifeToken(), false});
    }

    // During a pass the entry stays in place, marked, and goes once the pass ends.
    void Remove(T* c) {
        if (_passes == 0) {
            _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [c](const Entry& e) { return e.component == c; }), _entries.end());
            return;
        }
        for (auto& e : _entries)
            if (e.component == c && !e.left) {
                e.left = true;
                _anyLeft = true;
            }
    }

    std::size_t size() const {
        return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.left; }));
    }

    // Calls fn(T&) for every listed component that is alive, active and enabled. fn may switch
    // components on and off: one that left during the pass is skipped, one that joined waits for
    // the next pass.
    // The pass walks the entries in place up to the count it began with (those that joined
    // since sit after it); one that left and joined again during the pass keeps its turn.
    template <class Fn>
    void ForEach(Fn&& fn) {
        if (_passes == 0)
            _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.life.expired(); }), _entries.end());
        ++_passes;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& e = _entries[i];
            if (e.life.expired()) continue;
            T* c = e.component;
            if (e.left && !Listed(c)) continue;
            if (c->state().destroyed || !c->isActiveAndEnabled()) continue;
            fn(*c);
        }
        if (--_passes == 0 && _anyLeft) {
            _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.left; }), _entries.end());
            _anyLeft = false;
        }
    }

private:
    struct Entry {
        T* component;
        std::weak_ptr<void> life;
        bool left;  // removed during a pass
    };

    bool Listed(T* c) const {
        return std::find_if(_entries.begin(), _entries.end(), [c](const Entry& e) { return e.component == c && !e.left; }) != _entries.end();
    }

    std::vector<Entry> _entries;
    int _passes = 0;  // passes running (a pass inside a pass leaves the entries where they are)
    bool _anyLeft = false;
};

}  // namespace engine
