#include "game/progress/SaveStore.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <exception>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/platform/KeyValueStore.h"

namespace {
engine::KeyValueStore& Store() { return engine::Engine::Get().store(); }

// A quick spread of a key over the slots: its length and its first and last eight bytes.
std::size_t SpreadOf(std::string_view key) {
    std::uint64_t head = 0, tail = 0;
    const std::size_t n = key.size();
    if (n >= 8) {
        std::memcpy(&head, key.data(), 8);
        std::memcpy(&tail, key.data() + n - 8, 8);
    } else {
        for (char c : key) head = head << 8 | static_cast<unsigned char>(c);
    }
    const std::uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ n) * 0xFF51AFD7ED558CCDull;
    return static_cast<std::size_t>(h ^ h >> 31);
}

// The last answers for a few keys of one type, each with the store and revision it was read at.
// A key may sit in either of two slots, so two keys read every frame rarely push each other out.
template <class T> class Recent {
public:
    // The stored value, or nothing when the key is missing or holds another type.
    const T* Get(const engine::KeyValueStore& store, std::string_view key) {
        const std::size_t h = SpreadOf(key);
        Slot& a = _slots[h % kSlots];
        Slot& b = _slots[(h / kSlots) % kSlots];
        const std::uint64_t now = ++_tick;
        for (Slot* s : {&a, &b})
            if (s->store == &store && s->revision == store.revision() && s->key == key) {
                s->used = now;
                return s->found ? &s->value : nullptr;
            }
        // A stale answer for the key is replaced in its place; else the slot used longer ago.
        Slot& s = a.key == key ? a : b.key == key ? b : a.used <= b.used ? a : b;
        s.store = &store;
        s.revision = store.revision();
        s.used = now;
        s.key.assign(key);
        s.found = store.TypeOf(s.key) == kType;
        if constexpr (kType == engine::KeyValueStore::Type::Int) s.value = store.GetInt(s.key);
        else s.value = store.GetFloat(s.key);
        return s.found ? &s.value : nullptr;
    }

private:
    static constexpr std::size_t kSlots = 32;
    static constexpr engine::KeyValueStore::Type kType =
        std::is_same_v<T, float> ? engine::KeyValueStore::Type::Float : engine::KeyValueStore::Type::Int;
    struct Slot {
        const engine::KeyValueStore* store = nullptr;
        std::uint64_t revision = 0;
        std::uint64_t used = 0;
        std::string key;
        bool found = false;
        T value{};
    };
    std::array<Slot, kSlots> _slots;
    std::uint64_t _tick = 0;
};

// The game reads the store from its one thread, as it reaches the engine through Engine::Get().
Recent<std::int32_t> gRecentInts;
Recent<float> gRecentFloats;
}  // namespace

int SaveStore::GetInt(std::string_view key, int defaultValue) {
    const std::int32_t* v = gRecentInts.Get(Store(), key);
    return v ? *v : defaultValue;
}
void SaveStore::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
float SaveStore::GetFloat(std::string_view key, float defaultValue) {
    const float* v = gRecentFloats.Get(Store(), key);
    return v ? *v : defaultValue;
}
void SaveStore::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
std::string SaveStore::GetString(const std::string& key, const std::string& defaultValue) { return Store().GetString(key, defaultValue); }
void SaveStore::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool SaveStore::HasKey(const std::string& key) { return Store().HasKey(key); }
void SaveStore::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void SaveStore::DeleteAll() { Store().DeleteAll(); }

int SaveStore::Add(int a, long long b) {
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // b is clamped first so that a + b cannot overflow a long long either.
    return static_cast<int>(std::clamp(static_cast<long long>(a) + std::clamp(b, lo - hi, hi - lo), lo, hi));
}

int SaveStore::AddInt(const std::string& key, long long by) {
    const int value = Add(GetInt(key), by);
    SetInt(key, value);
    return value;
}

SaveStore::Batch::Batch() : _store(&Store()), _exceptions(std::uncaught_exceptions()) { _store->BeginBatch(); }

SaveStore::Batch::~Batch() {
    if (_open) _store->EndBatch(std::uncaught_exceptions() <= _exceptions);
}

void SaveStore::Batch::Cancel() {
    if (!_open) return;
    _open = false;
    _store->EndBatch(false);
}
