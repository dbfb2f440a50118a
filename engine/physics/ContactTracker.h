#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
struct Collision2D;

// Overlapping collider pairs and the callbacks they give. Box2D reports contacts per shape
// pair; a collider pair enters when its first shape contact begins and exits when its last one
// ends. Events are queued while Box2D runs and delivered by Flush, never from inside Box2D.
class ContactTracker {
public:
    // A solid contact as Box2D reported it: normal from a to b, velocity of b relative to a.
    struct Touch {
        Vec2 points[2];
        float separations[2] = {0, 0};
        int pointCount = 0;
        Vec2 normal;
        Vec2 relativeVelocity;
    };

    void Begin(Collider2D* a, Collider2D* b, bool trigger, const Touch* touch);
    void End(Collider2D* a, Collider2D* b, bool trigger);

    // While a collider is held, its pairs that stop touching are kept (no exit) until the next
    // step shows whether the collider's new shapes touch again.
    void Hold(Collider2D* c) {
        _held.push_back(c);
        ++_changes;
    }
    void Release(Collider2D* c);
    // After a step: held pairs that did not come back give their exits.
    void ResolveHeld();
    // The collider left the world for good: exits for its held pairs, and no entry keeps it.
    void Forget(Collider2D* c);

    // Drops what is queued (a collider freed outside the engine's destroy path).
    void DiscardQueued() { _events.clear(); }
    // Delivers the queued enters, exits and collision enters in the order they happened. Called
    // from inside a delivery (a callback disabled a collider) it leaves the new events to the
    // delivery under way, which gives them after the events it is giving.
    void Flush();
    // OnTriggerStay2D for every trigger pair overlapping now.
    void DeliverStays();

    // During a scene change nothing is delivered; a delivery under way stops.
    void BeginSceneChange();
    void EndSceneChange() { _suppress = false; }

    bool Overlapping(const Collider2D* a, const Collider2D* b) const;
    std::size_t pairCount() const { return _pairs.size(); }

private:
    enum class Kind : std::uint8_t { Enter, Exit, Stay, Collision };
    struct Pair {
        Collider2D* a;
        Collider2D* b;
        std::uint32_t serialA = 0, serialB = 0;  // a pair ends before either collider's life does
        int trig = 0, solid = 0;
        bool trigHeld = false, solidHeld = false;
        // Which sides (1: a, 2: b) have a stay callback, as of hooksAt (HooksStamp()).
        std::uint8_t stayListeners = 0;
        std::uint64_t hooksAt = ~std::uint64_t{0};
    };
    struct Stay {
        Collider2D* a;
        Collider2D* b;
        std::uint32_t serialA, serialB;
        std::uint8_t listeners;
    };
    struct Event {
        Kind kind;
        Collider2D* a;
        Collider2D* b;
        std::uint32_t serialA, serialB;
        Touch touch;
    };
    struct KeyHash {
        std::size_t operator()(const std::pair<const void*, const void*>& k) const {
            auto x = reinterpret_cast<std::uintptr_t>(k.first), y = reinterpret_cast<std::uintptr_t>(k.second);
            return std::hash<std::uintptr_t>()(x * 0x9E3779B97F4A7C15ull ^ (y + (x >> 7)));
        }
    };
    static std::pair<const void*, const void*> Key(const Collider2D* a, const Collider2D* b) {
        return a < b ? std::pair<const void*, const void*>{a, b} : std::pair<const void*, const void*>{b, a};
    }
    Pair& Find(Collider2D* a, Collider2D* b);
    Pair* Lookup(const Collider2D* a, const Collider2D* b);
    void Erase(std::size_t index);
    bool IsHeld(const Collider2D* c) const;
    void Queue(Kind k, Collider2D* a, Collider2D* b, const Touch* touch = nullptr);
    bool Valid(const Event& e) const;
    static unsigned HookOf(Kind k);
    // Changes whenever a component is added or a collider enters the world or moves to a body.
    static std::uint64_t HooksStamp();
    static std::uint8_t StayListeners(const Collider2D& a, const Collider2D& b);
    void Deliver(Kind k, Collider2D& self, Collider2D& other, Collision2D* collision);
    void DeliverTo(GameObject& obj, Kind k, Collider2D& other, Collision2D* collision);
    void Collide(const Event& e);
    void Drain();

    std::vector<Pair> _pairs;
    std::unordered_map<std::pair<const void*, const void*>, std::size_t, KeyHash> _index;
    std::vector<Collider2D*> _held;
    int _heldPairs = 0;
    std::vector<Event> _events;
    std::vector<Event> _batch;
    std::vector<Stay> _stays;
    std::uint64_t _changes = 0;  // counts every change to the pairs and the held colliders
    int _depth = 0;
    bool _suppress = false;
    std::uint64_t _epoch = 0;
};

}  // namespace engine
