#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A plain callback list for code-to-code notification. Raising while a handler adds or removes
// listeners is safe: listeners added during a raise run from the next raise on, removed ones stop
// at once.
template <class... Args>
class Event {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(Args...)>;

    Token operator+=(Handler h) {
        auto slot = std::make_shared<Slot>(Slot{++_next, std::move(h), false});
        _slots.push_back(slot);
        return slot->id;
    }
    void operator-=(Token t) {
        for (auto it = _slots.begin(); it != _slots.end(); ++it) {
            if ((*it)->id == t) {
                (*it)->removed = true;
                _slots.erase(it);
                return;
            }
        }
    }
    void Invoke(Args... args) const {
        if (_slots.empty()) return;
        auto snapshot = _slots;
        for (auto& s : snapshot)
            if (!s->removed) s->fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    void Clear() {
        for (auto& s : _slots) s->removed = true;
        _slots.clear();
    }
    std::size_t size() const { return _slots.size(); }
    bool empty() const { return _slots.empty(); }

private:
    struct Slot {
        Token id;
        Handler fn;
        bool removed;
    };
    std::vector<std::shared_ptr<Slot>> _slots;
    Token _next = 0;
};

}  // namespace engine
