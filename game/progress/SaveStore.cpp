#include "game/progress/SaveStore.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/platform/KeyValueStore.h"

namespace {
engine::KeyValueStore& Store() { return engine::Engine::Get().store(); }
}  // namespace

int SaveStore::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void SaveStore::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
float SaveStore::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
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
