// KeyValueStore writes against the bare SQLite upsert they are built on, both on disk.
#include "engine/platform/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

// A second connection that checkpoints the WAL on a thread once it holds 1000 pages, as the
// store does (a passive checkpoint, one at a time).
class ThreadedCheckpoint {
public:
    explicit ThreadedCheckpoint(std::string path) : _path(std::move(path)) {}
    ~ThreadedCheckpoint() { Join(); }
    static int OnCommit(void* self, sqlite3*, const char*, int pages) {
        auto* c = static_cast<ThreadedCheckpoint*>(self);
        if (pages < 1000 || c->_busy) return SQLITE_OK;
        c->Join();
        c->_busy = true;
        c->_thread = std::thread([c] {
            sqlite3* db = nullptr;
            if (sqlite3_open(c->_path.c_str(), &db) == SQLITE_OK)
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            sqlite3_close(db);
            c->_busy = false;
        });
        return SQLITE_OK;
    }

private:
    void Join() {
        if (_thread.joinable()) _thread.join();
    }
    std::string _path;
    std::thread _thread;
    std::atomic<bool> _busy{false};
};

// Same table, same pragmas, one prepared autocommitted upsert of one row. SQLite's automatic
// checkpoint runs inside the write that crosses 1000 WAL pages, or with threaded set a
// checkpoint on a thread as the store's.
void BareSqliteUpsert(benchmark::State& state, bool threaded) {
    TempDir dir;
    const std::string path = (dir.path / "bare.db").string();
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER,"
                     " fval REAL, sval TEXT) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    auto checkpoint = std::make_unique<ThreadedCheckpoint>(path);
    if (threaded) sqlite3_wal_hook(db, &ThreadedCheckpoint::OnCommit, checkpoint.get());
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(db,
                       "INSERT INTO kv(key, type, ival) VALUES(?1, 1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET ival = excluded.ival",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    const std::string key = "bench.counter";
    int32_t v = 0;
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, v);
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
