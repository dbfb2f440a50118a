#pragma once

// Tells whether a quest goal is reached. Components that implement it also derive from
// engine::Component; readers find it with dynamic_cast.
class IDoneable {
public:
    virtual ~IDoneable() = default;
    virtual bool IsDone() const = 0;
    virtual void IsDone(bool value) = 0;
};
