/*
 * Keeps components in one list per registered type and orders them by hierarchy. Each component
 * stores its bucket and slot in its own state, so Add and Remove need no search; the lists are
 * therefore unordered, and Before works out the hierarchy order from the objects when it is asked
 * for.
 */
#include "engine/core/ComponentsByType.h"

#include <atomic>

#include "engine/core/Scene.h"

namespace engine {

namespace {
// Starts at 1, since a serial of 0 marks a match table that belongs to no index yet.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

// Position of o among its siblings (or among its scene's roots).
std::size_t IndexAmongSiblings(const GameObject& o) {
    if (const GameObject* p = o.parent()) {
        const auto& ch = p->children();
        for (std::size_t i = 0; i < ch.size(); ++i)
            if (ch[i].get() == &o) return i;
        return ch.size();
    }
    if (const Scene* s = o.scene()) {
        const auto& roots = s->roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == &o) return i;
        return roots.size();
    }
    return 0;
}

std::size_t IndexOnObject(const Component& c) {
    const auto& list = c.gameObject().components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) return i;
    return list.size();
}

int Depth(const GameObject* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}
}  // namespace

ComponentsByType::ComponentsByType() : _serial(NextSerial()), _buckets(1) {}

ComponentsByType::~ComponentsByType() {
    // Components may outlive the index; with the pointer cleared, their destructor does not call
    // Remove on it.
    for (auto& list : _buckets)
        for (Component* c : list) c->_state.index = nullptr;
}

void ComponentsByType::Add(Component& c) {
    if (c._state.index) return;
    std::uint32_t b = 0;
    if (const TypeInfo* t = c.state().type) {
        auto [it, fresh] = _bucketOf.try_emplace(t, static_cast<std::uint32_t>(_buckets.size()));
        // Buckets are never erased, even when emptied, so the bucket numbers remembered per
        // searched type stay valid.
        if (fresh) _buckets.emplace_back();
        b = it->second;
    }
    auto& list = _buckets[b];
    c._state.index = this;
    c._state.indexBucket = b;
    c._state.indexSlot = static_cast<std::uint32_t>(list.size());
    list.push_back(&c);
}

void ComponentsByType::Remove(Component& c) {
    if (c._state.index != this) return;
    auto& list = _buckets[c._state.indexBucket];
    const std::uint32_t slot = c._state.indexSlot;
    // The last entry fills the gap and learns its new slot: removing A from [A, B, C] leaves [C,
    // B] with C at slot 0. If c is itself last, both writes change nothing.
    list[slot] = list.back();
    list[slot]->_state.indexSlot = slot;
    list.pop_back();
    c._state.index = nullptr;
}

std::size_t ComponentsByType::size() const {
    std::size_t n = 0;
    for (auto& list : _buckets) n += list.size();
    return n;
}

bool ComponentsByType::Before(const Component& a, const Component& b) {
    const GameObject* oa = &a.gameObject();
    const GameObject* ob = &b.gameObject();
    if (oa == ob) return IndexOnObject(a) < IndexOnObject(b);
    // Climb to the same depth: an ancestor comes before its descendants.
    int da = Depth(oa), db = Depth(ob);
    const GameObject* ua = oa;
    const GameObject* ub = ob;
    while (da > db) ua = ua->parent(), --da;
    while (db > da) ub = ub->parent(), --db;
    // One object is above the other. If a's side did not climb, a is the ancestor and comes first.
    if (ua == ub) return ua == oa;
    while (ua->parent() != ub->parent()) ua = ua->parent(), ub = ub->parent();
    // Here the two differ but share a parent, or are both roots, so their sibling positions
    // decide.
    return IndexAmongSiblings(*ua) < IndexAmongSiblings(*ub);
}

}  // namespace engine
