/*
 * Turns contact reports for single shapes into callbacks for collider pairs. Begin and End keep a
 * trigger count and a solid count per pair, and queue an event when a count leaves zero or a
 * trigger count returns to it, unless the pair is held. Flush drains that queue in rounds, while
 * DeliverStays walks the overlapping trigger pairs directly. For a rebuild, Hold comes before the
 * old shapes end and ResolveHeld after the step that reports the new ones. A Flush from inside a
 * callback returns at once because of _depth; _epoch and _suppress stop a delivery that a scene
 * change interrupts.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// ---- pairs ------------------------------------------------------------------------------------

ContactTracker::Pair& ContactTracker::Find(Collider2D* a, Collider2D* b) {
    // The key ignores the order of the two colliders, but the pair keeps the order of the call
    // that made it, so its a and b may be swapped against the caller's.
    auto key = Key(a, b);
    auto it = _index.find(key);
    if (it != _index.end()) return _pairs[it->second];
    _index.emplace(key, _pairs.size());
    Pair p{a, b};
    p.serialA = a->serial();
    p.serialB = b->serial();
    _pairs.push_back(p);
    ++_changes;
    return _pairs.back();
}

ContactTracker::Pair* ContactTracker::Lookup(const Collider2D* a, const Collider2D* b) {
    auto it = _index.find(Key(a, b));
    return it == _index.end() ? nullptr : &_pairs[it->second];
}

bool ContactTracker::Overlapping(const Collider2D* a, const Collider2D* b) const {
    auto it = _index.find(Key(a, b));
    return it != _index.end() && (_pairs[it->second].trig > 0 || _pairs[it->second].solid > 0);
}

void ContactTracker::Erase(std::size_t i) {
    ++_changes;
    _index.erase(Key(_pairs[i].a, _pairs[i].b));
    // The last pair fills the gap, so its entry in _index must follow: erasing slot 1 of 4 moves
    // the pair from slot 3 to slot 1. Pointers into _pairs do not survive this.
    if (i + 1 != _pairs.size()) {
        _pairs[i] = _pairs.back();
        _index[Key(_pairs[i].a, _pairs[i].b)] = i;
    }
    _pairs.pop_back();
}

bool ContactTracker::IsHeld(const Collider2D* c) const {
    return std::find(_held.begin(), _held.end(), c) != _held.end();
}

void ContactTracker::Release(Collider2D* c) {
    ++_changes;
    // Takes out one entry, so a collider held twice stays held until its second release. Pairs
    // already marked as held keep their mark.
    auto it = std::find(_held.begin(), _held.end(), c);
    if (it != _held.end()) _held.erase(it);
}

void ContactTracker::Begin(Collider2D* a, Collider2D* b, bool trigger, const Touch* touch) {
    Pair& p = Find(a, b);
    if (trigger) {
        // Only the step from 0 to 1 is an enter: two shapes touching the same trigger take trig to
        // 2 but queue one Enter. If the pair was held, the contact has merely come back and
        // nothing is queued.
        if (++p.trig != 1) return;
        if (p.trigHeld) {
            p.trigHeld = false;
            --_heldPairs;
        } else {
            Queue(Kind::Enter, a, b);
        }
    } else {
        if (++p.solid != 1) return;
        if (p.solidHeld) {
            p.solidHeld = false;
            --_heldPairs;
        } else {
            Queue(Kind::Collision, a, b, touch);
        }
    }
}

void ContactTracker::End(Collider2D* a, Collider2D* b, bool trigger) {
    Pair* p = Lookup(a, b);
    if (!p) return;
    ++_changes;
    int& count = trigger ? p->trig : p->solid;
    if (count == 0) return;
    if (--count == 0) {
        bool& held = trigger ? p->trigHeld : p->solidHeld;
        // One held side is enough to keep the pair. Otherwise only a trigger pair reports its end,
        // since solid contacts have no exit kind.
        if (IsHeld(a) || IsHeld(b)) {
            if (!held) {
                held = true;
                ++_heldPairs;
            }
        } else if (trigger) {
            Queue(Kind::Exit, a, b);
        }
    }
    if (p->trig == 0 && p->solid == 0 && !p->trigHeld && !p->solidHeld) Erase(static_cast<std::size_t>(p - _pairs.data()));
}

void ContactTracker::ResolveHeld() {
    if (_heldPairs == 0) return;
    // Runs from the back because Erase moves the last pair into the freed slot, and that pair has
    // been handled by then.
    for (std::size_t i = _pairs.size(); i-- > 0;) {
        Pair& p = _pairs[i];
        if (p.trigHeld) {
            p.trigHeld = false;
            --_heldPairs;
            if (p.trig == 0) Queue(Kind::Exit, p.a, p.b);
        }
        if (p.solidHeld) {
            p.solidHeld = false;
            --_heldPairs;
        }
        if (p.trig == 0 && p.solid == 0) Erase(i);
    }
}

void ContactTracker::Forget(Collider2D* c) {
    ++_changes;
    for (std::size_t i = _pairs.size(); i-- > 0;) {
        Pair& p = _pairs[i];
        if (p.a != c && p.b != c) continue;
        // A pair gives one Exit however many shapes overlapped. The event has its own pointers and
        // serials, so it outlasts the pair; c must still be alive, as Queue reads its serial.
        if (p.trig > 0 || p.trigHeld) Queue(Kind::Exit, p.a, p.b);
        _heldPairs -= static_cast<int>(p.trigHeld) + static_cast<int>(p.solidHeld);
        Erase(i);
    }
}

// ---- delivery ---------------------------------------------------------------------------------

unsigned ContactTracker::HookOf(Kind k) {
    switch (k) {
        case Kind::Enter: return kHookTriggerEnter2D;
        case Kind::Stay: return kHookTriggerStay2D;
        case Kind::Exit: return kHookTriggerExit2D;
        case Kind::Collision: return kHookCollisionEnter2D;
    }
    return ~0u;
}

void ContactTracker::BeginSceneChange() {
    ++_changes;
    _suppress = true;
    // The new epoch is what a delivery on the stack notices when a scene change begins and ends
    // inside one callback, as _suppress is false again by then.
    ++_epoch;
    _events.clear();
}

void ContactTracker::Queue(Kind k, Collider2D* a, Collider2D* b, const Touch* touch) {
    if (_suppress) return;
    Event e{k, a, b, a->serial(), b->serial(), {}};
    if (touch) e.touch = *touch;
    _events.push_back(e);
}

bool ContactTracker::Valid(const Event& e) const {
    // An exit is always given (the pointers stay good until the end of the frame). Enters and
    // collisions are given while neither collider was re-enabled since (a new life); stays only
    // while both are in the world.
    if (e.kind == Kind::Exit) return true;
    if (e.a->serial() != e.serialA || e.b->serial() != e.serialB) return false;
    return e.kind != Kind::Stay || (e.a->built() && e.b->built());
}

void ContactTracker::DeliverTo(GameObject& obj, Kind k, Collider2D& other, Collision2D* collision) {
    const std::uint64_t epoch = _epoch;
    const unsigned hook = HookOf(k);
    const auto& comps = obj.components();
    const std::size_t n = comps.size();  // components added by a callback wait for the next event
    for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
        Component* c = comps[i].get();
        const auto& st = c->state();
        if (st.type && !(st.type->hooks & hook)) continue;  // the type has no such callback
        // Checked before each call, since an earlier callback may have destroyed or deactivated
        // the object. A component that is itself disabled is merely skipped.
        if (obj.destroyQueued() || !obj.activeInHierarchy()) return;
        if (!st.enabledCalled || st.destroyQueued || !c->isActiveAndEnabled()) continue;
        switch (k) {
            case Kind::Enter: c->OnTriggerEnter2D(other); break;
            case Kind::Stay: c->OnTriggerStay2D(other); break;
            case Kind::Exit: c->OnTriggerExit2D(other); break;
            case Kind::Collision: c->OnCollisionEnter2D(*collision); break;
        }
        if (_suppress || _epoch != epoch) return;  // a scene change freed everything
    }
}

void ContactTracker::Deliver(Kind k, Collider2D& self, Collider2D& other, Collision2D* collision) {
    if (!(self.contactHooks() & HookOf(k))) return;  // nobody there listens
    GameObject& obj = self.gameObject();
    DeliverTo(obj, k, other, collision);
    if (_suppress) return;
    Rigidbody2D* rb = self.attachedRigidbody();
    // The rigidbody's object hears of contacts on its attached colliders too. The comparison keeps
    // an object that holds both from being called twice.
    if (rb && &rb->gameObject() != &obj) DeliverTo(rb->gameObject(), k, other, collision);
}

void ContactTracker::Collide(const Event& e) {
    const Touch& t = e.touch;
    // The sign is 1 for a and -1 for b, so each sees the other's motion and a normal toward
    // itself. For a normal of (1, 0) and a relative velocity of (-3, 0), a receives (-1, 0) and
    // (-3, 0), while b receives (1, 0) and (3, 0).
    auto fill = [&](Collision2D& c, Collider2D* self, Collider2D* other, float sign) {
        c.collider = other;
        c.otherCollider = self;
        c.rigidbody = other->attachedRigidbody();
        c.otherRigidbody = self->attachedRigidbody();
        // Box2D's normal points from a to b; the receiver gets it pointing at itself.
        c.relativeVelocity = t.relativeVelocity * sign;
        c.contactCount = t.pointCount;
        for (int i = 0; i < t.pointCount && i < 2; ++i)
            c.contacts[i] = {t.points[i], t.normal * (-sign), t.separations[i]};
    };
    Collision2D ca;
    fill(ca, e.a, e.b, 1.0f);
    Deliver(Kind::Collision, *e.a, *e.b, &ca);
    if (_suppress || !Valid(e)) return;
    Collision2D cb;
    fill(cb, e.b, e.a, -1.0f);
    Deliver(Kind::Collision, *e.b, *e.a, &cb);
}

void ContactTracker::Flush() {
    if (_depth > 0) return;
    Drain();
}

void ContactTracker::Drain() {
    ++_depth;
    const std::uint64_t epoch = _epoch;
    while (!_events.empty() && !_suppress && _epoch == epoch) {
        _batch.clear();
        _batch.swap(_events);  // what the callbacks queue now comes in the next round
        for (std::size_t i = 0; i < _batch.size(); ++i) {
            if (_suppress || _epoch != epoch) break;
            const Event e = _batch[i];
            if (!Valid(e)) continue;
            if (e.kind == Kind::Collision) {
                Collide(e);
                continue;
            }
            Deliver(e.kind, *e.a, *e.b, nullptr);
            // The first callback may have re-enabled a collider, which makes an enter stale for
            // the second side. Disabling alone leaves the serial as it was, so the second side
            // still gets its Enter, and an Exit queued meanwhile follows in the next round.
            if (_suppress || _epoch != epoch || !Valid(e)) continue;
            Deliver(e.kind, *e.b, *e.a, nullptr);
        }
    }
    if (_suppress || _epoch != epoch) _events.clear();
    _batch.clear();
    --_depth;
}

std::uint64_t ContactTracker::HooksStamp() { return GameObject::componentsAdded() + Collider2D::buildsDone(); }

std::uint8_t ContactTracker::StayListeners(const Collider2D& a, const Collider2D& b) {
    return static_cast<std::uint8_t>(((a.contactHooks() & kHookTriggerStay2D) ? 1 : 0) |
                                     ((b.contactHooks() & kHookTriggerStay2D) ? 2 : 0));
}

void ContactTracker::DeliverStays() {
    if (_suppress || _depth > 0) return;
    ++_depth;
    // Which sides listen is kept with the pair while no component or collider came since, so
    // a side nobody listens on is not looked at.
    std::uint64_t stamp = HooksStamp();
    _stays.clear();
    for (Pair& p : _pairs) {
        if (p.trig <= 0) continue;
        if (p.hooksAt != stamp) {
            p.stayListeners = StayListeners(*p.a, *p.b);
            p.hooksAt = stamp;
        }
        // Copied because callbacks can add and erase pairs during the walk. A pair that is only
        // held has a zero trig and gets no stay.
        _stays.push_back(Stay{p.a, p.b, p.serialA, p.serialB, p.stayListeners});
    }
    const std::uint64_t epoch = _epoch;
    const std::uint64_t changes = _changes;
    // While the pairs are as listed, every listed collider is in the world in the same life.
    auto valid = [&](const Stay& s) {
        return _changes == changes ||
               (s.a->serial() == s.serialA && s.b->serial() == s.serialB && s.a->built() && s.b->built());
    };
    auto listeners = [&](const Stay& s) {
        if (HooksStamp() == stamp) return s.listeners;
        return StayListeners(*s.a, *s.b);  // a callback added components
    };
    for (std::size_t i = 0; i < _stays.size(); ++i) {
        if (_suppress || _epoch != epoch) break;
        const Stay s = _stays[i];
        if (!listeners(s) || !valid(s)) continue;
        if (listeners(s) & 1) Deliver(Kind::Stay, *s.a, *s.b, nullptr);
        if (!_suppress && _epoch == epoch && (listeners(s) & 2) && valid(s)) Deliver(Kind::Stay, *s.b, *s.a, nullptr);
        // Flush would return here because _depth is not zero, so Drain is called directly; the
        // exits then arrive before the next pair's stay.
        if (!_events.empty()) Drain();  // exits of colliders a stay callback disabled
    }
    --_depth;
}

}  // namespace engine
