// KeyValueStore writes against the bare SQLite upsert they are built on, both on disk.
#include "engine/platform/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

// Same table, same pragmas, one prepared autocommitted upsert of one row.
void BM_BareSqliteUpsert(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    if (sqlite3_open((dir.path / "bare.db").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER,"
                     " fval REAL, sval TEXT) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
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
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteUpsert);

}  // namespace


#include "bench/Targets.h"
CW_BENCH_RATIO("BM_StoreSetInt", "BM_BareSqliteUpsert", 1.25);
