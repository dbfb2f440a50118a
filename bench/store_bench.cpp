// KeyValueStore writes against the bare SQLite upsert they are built on, both on disk.
#include "engine/platform/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace {

namespace fs = std::filesystem;

// A fresh directory under the system temp dir, removed with its files afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "cw-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_StoreSetInt(benchmark::State& state) {
    TempDir dir;
    auto store = engine::KeyValueStore::Open((dir.path / "store.db").string());
    if (!store->persistent()) {
        state.SkipWithError("store is not on disk");
        return;
    }
    const std::string key = "bench.counter";
    int32_t v = 0;
    for (auto _ : state) {
        store->SetInt(key, v);
        v ^= 1;
    }
    if (store->GetInt(key, -1) != (v ^ 1)) state.SkipWithError("last write not stored");
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreGetInt(benchmark::State& state) {
    TempDir dir;
    auto store = engine::KeyValueStore::Open((dir.path / "store.db").string());
    const std::string key = "bench.counter";
    store->SetInt(key, 1234);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(key));
}
BENCHMARK(BM_StoreGetInt);

// A second connection on a thread of its own that runs a passive checkpoint when asked, as the
// store's: asked once the WAL holds kCheckpointPages pages, and waited for (then a checkpoint in
// place) at kCheckpointLimit pages.
class ThreadedCheckpoint {
public:
    explicit ThreadedCheckpoint(std::string path) : _path(std::move(path)) {}
    ~ThreadedCheckpoint() {
        if (!_thread.joinable()) return;
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_one();
        _thread.join();
    }
    static int OnCommit(void* self, sqlite3* db, const char*, int pages) {
        auto* c = static_cast<ThreadedCheckpoint*>(self);
        if (pages >= engine::KeyValueStore::kCheckpointLimit) {
            c->Wait();
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            return SQLITE_OK;
        }
        if (pages < engine::KeyValueStore::kCheckpointPages || c->_busy.load(std::memory_order_acquire)) return SQLITE_OK;
        c->_busy.store(true, std::memory_order_release);
        {
            std::lock_guard lock(c->_mutex);
            c->_asked = true;
        }
        if (!c->_thread.joinable())
            c->_thread = std::thread([c] { c->Loop(); });
        else
            c->_wake.notify_one();
        return SQLITE_OK;
    }

private:
    void Loop() {
        sqlite3* db = nullptr;
        sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 2000);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _asked || _stop; });
            if (_asked) {
                lock.unlock();
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
                lock.lock();
                _asked = false;
                _busy.store(false, std::memory_order_release);
                _idle.notify_all();
            }
            if (_stop) break;
        }
        lock.unlock();
        sqlite3_close(db);
    }
    void Wait() {
        if (!_thread.joinable()) return;
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return !_asked; });
    }
    std::string _path;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    bool _asked = false, _stop = false;
    std::atomic<bool> _busy{false};
};

// The store's table, pragmas and upsert (all five columns bound, as SetInt binds them), one
// autocommitted write of one row. Checkpoints at the store's thresholds: SQLite's automatic
// checkpoint inside the write that crosses kCheckpointPages, or with threaded set on a thread
// as the store's.
void BareSqliteUpsert(benchmark::State& state, bool threaded) {
    TempDir dir;
    const std::string path = (dir.path / "bare.db").string();
    const std::string pragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=" +
                                std::to_string(engine::KeyValueStore::kWalKeepBytes) + ";";
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER,"
                     " fval REAL, sval TEXT) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 2000);  // as the store: a write may meet the checkpoint's lock
    auto checkpoint = std::make_unique<ThreadedCheckpoint>(path);
    if (threaded)
        sqlite3_wal_hook(db, &ThreadedCheckpoint::OnCommit, checkpoint.get());
    else
        sqlite3_wal_autocheckpoint(db, engine::KeyValueStore::kCheckpointPages);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(db,
                       "INSERT INTO kv(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5) "
                       "ON CONFLICT(key) DO UPDATE SET "
                       "type = excluded.type, ival = excluded.ival, fval = excluded.fval, sval = excluded.sval",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    const std::string key = "bench.counter";
    int32_t v = 0;
    for (auto _ : state) {
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert, 2, 1);
        sqlite3_bind_int64(upsert, 3, v);
        sqlite3_bind_null(upsert, 4);
        sqlite3_bind_null(upsert, 5);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(upsert);
        v ^= 1;
    }
    sqlite3_finalize(upsert);
    checkpoint.reset();
    sqlite3_close(db);
}
void BM_BareSqliteUpsert(benchmark::State& state) { BareSqliteUpsert(state, false); }
void BM_BareSqliteUpsertThreaded(benchmark::State& state) { BareSqliteUpsert(state, true); }
BENCHMARK(BM_BareSqliteUpsert);
BENCHMARK(BM_BareSqliteUpsertThreaded);

}  // namespace


#include "bench/Targets.h"
// Like with like: the store checkpoints on a thread, so does the bare upsert it is held to.
CW_BENCH_RATIO("BM_StoreSetInt", "BM_BareSqliteUpsertThreaded", 1.25);
