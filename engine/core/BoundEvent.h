#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// One call bound in the scene data: a target object/component, a method and an optional argument.
template <class... Args>
struct BoundCall {
    std::string description;  // "Path/To/Obj#Type.Method(arg)" for messages and tools
    std::function<void(Args...)> call;
};

// An event whose listeners are partly bound in the scene data and partly added at run time.
// Bound calls run first, then run-time listeners in the order added. RemoveAllListeners removes
// only the run-time ones.
template <class... Args>
class BoundEventT {
public:
    using Token = typename Event<Args...>::Token;

    Token AddListener(std::function<void(Args...)> fn) { return _listeners += std::move(fn); }
    void RemoveListener(Token t) { _listeners -= t; }
    void RemoveAllListeners() { _listeners.Clear(); }

    void Invoke(Args... args) const {
        auto calls = _bound;  // a bound call may rebind the event
        for (auto& c : calls)
            if (c.call) c.call(args...);
        _listeners.Invoke(args...);
    }

    int GetPersistentEventCount() const { return static_cast<int>(_bound.size()); }
    int listenerCount() const { return static_cast<int>(_listeners.size()); }
    const std::vector<BoundCall<Args...>>& boundCalls() const { return _bound; }
    std::vector<BoundCall<Args...>>& boundCalls() { return _bound; }

private:
    std::vector<BoundCall<Args...>> _bound;
    Event<Args...> _listeners;
};

using BoundEvent = BoundEventT<>;

}  // namespace engine
