/*
 * Keeps typed values in a memory map backed by one SQLite table. Opening checks the file, loads
 * every readable row into the map and, for a file on disk, switches to WAL; getters then read the
 * map alone, while setters and deletes change the table first and the map after success. Batches
 * pair a transaction or savepoint with a copy of the map, so both can be rolled back together. A
 * background thread with its own connection copies the WAL into the main file when commits ask for
 * it. It shares only the checkpoint flags with the store, so calls on the store itself need one
 * thread at a time.
 */
#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <new>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Shared by all stores in the process, so a number drawn by one is not drawn again by another. A
// changed revision tells a reader that its cached values may be stale.
std::atomic<std::uint64_t> gRevisions{0};

// Type codes in the table's "type" column.
constexpr int kInt = 1;
// These codes are written into files, so renumbering them would make existing rows unreadable or
// misread.
constexpr int kFloat = 2;
constexpr int kString = 3;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT"
    ") WITHOUT ROWID";
// An existing key gets all its value columns replaced, so a key that changes from string to int
// keeps no old text.
constexpr const char* kUpsert =
    "INSERT INTO kv(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET "
    "type = excluded.type, ival = excluded.ival, fval = excluded.fval, sval = excluded.sval";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM kv";
constexpr const char* kSelectAll = "SELECT key, type, ival, fval, sval FROM kv";

// Only a file that SQLite itself calls corrupt or not a database is damage. A busy lock, a full
// disk, missing memory, an I/O error, a file that cannot be opened or a table of another shape may
// all sit on good data, which moving the file aside would throw away.
bool IsDamage(int code) {
    // The low byte is the primary result code; extended codes add detail above it.
    // SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return true;
        default:
            return false;
    }
}

// Keeps messages one short line even for huge or odd keys.
std::string Shown(const std::string& key) {
    constexpr size_t kMax = 64;
    std::string out;
    for (unsigned char c : key.substr(0, kMax)) out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
    if (key.size() > kMax) out += "...";
    return out;
}

std::string OneLine(const std::string& text) {
    std::string out = text.substr(0, 200);
    for (char& c : out)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return out;
}

// The blob call comes first and the length second, so the length fits the bytes just fetched. Zero
// bytes inside the value survive, and a null pointer, which SQLite returns for an empty value,
// gives an empty string.
std::string BytesOf(sqlite3_stmt* s, int col) {
    const void* p = sqlite3_column_blob(s, col);
    const int n = sqlite3_column_bytes(s, col);
    return (p && n > 0) ? std::string(static_cast<const char*>(p), size_t(n)) : std::string();
}

// A float row keeps the value as REAL (readable by tools) and its 32-bit pattern in ival, because
// SQLite stores NaN as NULL and folds -0.0 into 0. The bits win while they agree with the REAL.
bool DecodeFloat(sqlite3_stmt* s, int bitsType, int realType, float& out) {
    const bool haveReal = realType != SQLITE_NULL;
    const double real = haveReal ? sqlite3_column_double(s, 3) : 0.0;
    if (bitsType == SQLITE_INTEGER) {
        const sqlite3_int64 raw = sqlite3_column_int64(s, 2);
        if (raw >= 0 && raw <= sqlite3_int64(std::numeric_limits<uint32_t>::max())) {
            const float f = std::bit_cast<float>(uint32_t(raw));
            if ((!haveReal && std::isnan(f)) || (haveReal && float(real) == f)) {
                out = f;
                return true;
            }
        }
    }
    if (!haveReal) return false;
    out = float(real);
    return true;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// symlink_status does not follow links, so a dangling link also counts as a taken name.
bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames the file and its rollback journal / WAL (so they are not replayed into the fresh store)
// to "<path>.damaged-<time>[-N]". Returns the new name, or empty with ec set.
std::string MoveAside(const std::string& path, std::error_code& ec) {
    const std::string base = path + ".damaged-" + Timestamp();
    std::string aside = base;
    // The suffix grows until the name is free for the database and both side files, so an earlier
    // rescue is not overwritten.
    for (int n = 1; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-journal"); ++n)
        aside = base + "-" + std::to_string(n);
    // The main file goes first: if this rename fails, nothing has been touched yet.
    fs::rename(path, aside, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-journal"}) {
        if (!Exists(path + suffix)) continue;
        std::error_code sideEc;
        fs::rename(path + suffix, aside + suffix, sideEc);
        // A side file that cannot be renamed is deleted instead, because it must not stay beside a
        // new database of the same name. A successful remove clears sideEc, so the next test sees
        // only the case where both attempts failed.
        if (sideEc) fs::remove(path + suffix, sideEc);
        if (sideEc) {
            ec = sideEc;
            return {};
        }
    }
    std::error_code shmEc;
    fs::remove(path + "-shm", shmEc);  // only an index of the WAL; rebuilt on open
    return aside;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : _path(std::move(path)), _revision(++gRevisions) {}

void KeyValueStore::Changed() { _revision = ++gRevisions; }

KeyValueStore::~KeyValueStore() { Disconnect(); }

// Tries the file, then one fresh file after moving a damaged one aside, then memory. The result is
// not null even when all of them fail: such a store answers with fallbacks and logs each attempted
// write. _recoveryMessage and _openError record which path was taken.
std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(path));
    std::string why;
    int code = store->Connect(path.c_str(), Mode::Disk, why);
    if (code == SQLITE_OK) return store;
    // Closes the handle before the file is renamed; an open connection would go on using the old
    // file under its new name.
    store->Disconnect();

    std::error_code ec;
    // Directories and devices are not renamed, whatever SQLite says about them.
    if (IsDamage(code) && fs::is_regular_file(path, ec)) {
        const std::string aside = MoveAside(path, ec);
        if (!aside.empty()) {
            store->_recoveryMessage = "KeyValueStore: '" + path + "' was unreadable (" + why +
                                      "); moved it to '" + aside + "' and started an empty store";
            LogWarning(store->_recoveryMessage);
            code = store->Connect(path.c_str(), Mode::Disk, why);
            if (code == SQLITE_OK) return store;
            store->Disconnect();
        } else {
            why += "; could not move it aside: " + ec.message();
        }
    }
    store->_openError = "cannot use '" + path + "' (" + why + "); it was left as it is";
    LogError("KeyValueStore: " + store->_openError + "; values are kept in memory only");
    if (store->Connect(":memory:", Mode::Memory, why) != SQLITE_OK) {
        store->Disconnect();
        LogError("KeyValueStore: no in-memory store either (" + why + ")");
    }
    return store;
}

// Unlike Open, this neither moves a damaged file nor falls back to memory. On failure the store is
// empty and _openError begins with "damaged" or "unreadable"; a missing file is "unreadable",
// since read-only mode does not create it.
std::unique_ptr<KeyValueStore> KeyValueStore::Inspect(const std::string& path) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(path));
    std::string why;
    const int code = store->Connect(path.c_str(), Mode::ReadOnly, why);
    if (code == SQLITE_OK) return store;
    store->Disconnect();
    store->_openError = std::string(IsDamage(code) ? "damaged" : "unreadable") + ": '" + path + "' (" + why + ")";
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(""));
    std::string why;
    if (store->Connect(":memory:", Mode::Memory, why) != SQLITE_OK) {
        store->Disconnect();
        LogError("KeyValueStore: cannot create an in-memory store (" + why + ")");
    }
    return store;
}

// Returns a SQLite code and fills why on failure. A failed call may leave a handle and some
// prepared statements behind, so the caller must run Disconnect before connecting again.
int KeyValueStore::Connect(const char* file, Mode mode, std::string& why) {
    const bool onDisk = mode != Mode::Memory;
    const bool readOnly = mode == Mode::ReadOnly;
    int rc = sqlite3_open_v2(file, &_db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        return rc;
    }
    sqlite3_extended_result_codes(_db, 1);
    // Another process holding the lock is waited for up to two seconds before SQLITE_BUSY comes
    // back.
    sqlite3_busy_timeout(_db, 2000);
    auto failed = [&](int code) {
        why = sqlite3_errmsg(_db);
        return code;
    };

    if (onDisk) {
        // Check before anything writes, so a damaged file is moved aside untouched.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check);
        // The first row is enough: it reads "ok" for an intact file and otherwise describes a
        // problem. The text is copied because finalize frees the column's memory.
        if (rc == SQLITE_ROW) {
            const unsigned char* verdict = sqlite3_column_text(check, 0);
            const std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
            if (text != "ok") {
                sqlite3_finalize(check);
                why = "integrity check: " + OneLine(text);
                return SQLITE_CORRUPT;
            }
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            // The message is fetched before finalize, a further call on the connection that could
            // replace it.
            why = sqlite3_errmsg(_db);
            sqlite3_finalize(check);
            return rc;
        }
        sqlite3_finalize(check);
    }
    // Only a store without the table is written to before the WAL switch below, so a file with
    // a foreign kv table is still untouched when it is moved aside.
    if (readOnly) {
        // A file without the table is an empty store; nothing is created in it.
        sqlite3_stmt* table = nullptr;
        rc = sqlite3_prepare_v2(_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kv'", -1, &table, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(table);
        sqlite3_finalize(table);
        // Returns before any statement is prepared, so the map stays empty and later writes are
        // reported as "store is not open".
        if (rc == SQLITE_DONE) return SQLITE_OK;
        if (rc != SQLITE_ROW) return failed(rc);
    } else {
        // IF NOT EXISTS accepts an existing kv table of any shape; missing columns show up when
        // the statements below are prepared. A read-only error is let through because a file that
        // already has the table can still be read. One without it fails at the prepare.
        rc = sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) return failed(rc);
    }

    const unsigned flags = SQLITE_PREPARE_PERSISTENT;
    // Stops at the first failure; statements prepared before it are finalized by Disconnect.
    if ((rc = sqlite3_prepare_v3(_db, kUpsert, -1, flags, &_upsert, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(_db, kDelete, -1, flags, &_delete, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v3(_db, kDeleteAll, -1, flags, &_deleteAll, nullptr)) != SQLITE_OK)
        return failed(rc);
    rc = LoadAll(why);
    if (rc != SQLITE_OK) return rc;

    if (readOnly) return SQLITE_OK;  // persistent() stays false: nothing is written back
    if (onDisk) {
        // A read-only file still serves its values; writes then fail one by one with a message.
        const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kWalKeepBytes);
        // With WAL, NORMAL skips the sync on each commit: a power cut may lose the latest commits
        // but leaves the database consistent.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", limit.c_str()}) {
            rc = sqlite3_exec(_db, pragma, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) return failed(rc);
        }
    }
    _persistent = onDisk;
    // Installed after loading, and from then on called on the writing thread after each commit.
    if (onDisk) sqlite3_wal_hook(_db, OnWalCommit, this);  // replaces the automatic checkpoint
    return SQLITE_OK;
}

// Chooses by WAL length in pages: below kCheckpointPages nothing happens, from there the thread is
// asked, and from kCheckpointLimit the writer does the work itself. The code returned here would
// become the result of the write that committed, so a failed checkpoint is not passed on.
int KeyValueStore::OnWalCommit(void* self, sqlite3* db, const char*, int pages) {
    auto* store = static_cast<KeyValueStore*>(self);
    if (pages >= kCheckpointLimit) {
        // Writes come faster than the thread copies them: wait for it, then copy the rest here.
        store->WaitCheckpoint();
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }
    if (pages < kCheckpointPages) return SQLITE_OK;
    store->RequestCheckpoint();
    return SQLITE_OK;
}

// _checkpointing is set here and cleared by the loop once no request is left. The request flag is
// set under the mutex; otherwise it could change between the loop's test and its sleep, and the
// wake-up would be lost.
void KeyValueStore::RequestCheckpoint() {
    if (_checkpointing.load(std::memory_order_acquire)) {
        // One is running: ask for another after it, or the pages committed meanwhile stay in the
        // WAL until the next burst of writes (and pile up towards the in-place limit).
        {
            std::lock_guard lock(_checkpointMutex);
            _checkpointAsked = true;
        }
        _checkpointWake.notify_one();  // it may have finished and gone to wait meanwhile
        return;
    }
    _checkpointing.store(true, std::memory_order_release);
    {
        std::lock_guard lock(_checkpointMutex);
        _checkpointAsked = true;
    }
    if (!_checkpointer.joinable()) {
        // Started on the first request, so a store with few writes has no thread. The flag is
        // already set, so the loop finds its work without a notify.
        _checkpointer = std::thread([this] { CheckpointLoop(); });
        return;
    }
    _checkpointWake.notify_one();
}

// A passive checkpoint on a connection of its own: it never blocks the store's writes.
void KeyValueStore::CheckpointLoop() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        // A first read opens the file and finds it in WAL mode; before that there is nothing to do.
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    } else {
        // sqlite3_open_v2 can hand out a handle even on failure, and it must be closed. With db
        // null the loop still runs and clears the flags, so WaitCheckpoint does not hang.
        sqlite3_close(db);
        db = nullptr;
    }
    std::unique_lock lock(_checkpointMutex);
    for (;;) {
        _checkpointWake.wait(lock, [this] { return _checkpointAsked || _checkpointStop; });
        if (_checkpointAsked) {
            _checkpointAsked = false;
            // The mutex is free during the copy, so a writer can leave a new request without
            // waiting for it.
            lock.unlock();
            if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
            if (_checkpointAsked) continue;  // commits came while it ran
            _checkpointing.store(false, std::memory_order_release);
            _checkpointIdle.notify_all();
        }
        // Tested after the request, so work asked for before the stop is done first.
        if (_checkpointStop) break;
    }
    lock.unlock();
    sqlite3_close(db);
}

void KeyValueStore::WaitCheckpoint() {
    if (!_checkpointer.joinable()) return;
    std::unique_lock lock(_checkpointMutex);
    // Both flags are needed: a request may be set just after the loop cleared _checkpointing, and
    // a running pass has already cleared _checkpointAsked.
    _checkpointIdle.wait(lock, [this] { return !_checkpointAsked && !_checkpointing.load(std::memory_order_acquire); });
}

void KeyValueStore::StopCheckpoint() {
    if (!_checkpointer.joinable()) return;
    {
        std::lock_guard lock(_checkpointMutex);
        _checkpointStop = true;
    }
    _checkpointWake.notify_one();
    _checkpointer.join();
    // The thread has ended, so no lock is needed. A stop flag left set would end the next thread
    // after its first pass.
    _checkpointStop = false;
    _checkpointAsked = false;
    _checkpointing = false;
}

// Rebuilds the map from the table. Rows with an unknown type code, a mismatched column or an
// integer outside 32 bits, such as 2147483648, are counted and skipped; they stay in the file but
// look absent to the getters.
int KeyValueStore::LoadAll(std::string& why) {
    Changed();
    _values.clear();
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(_db, kSelectAll, -1, &s, nullptr);
    size_t skipped = 0;
    try {
        while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            // Read the storage classes first: a conversion makes sqlite3_column_type undefined.
            int types[5];
            for (int col = 0; col < 5; ++col) types[col] = sqlite3_column_type(s, col);
            const sqlite3_int64 type = sqlite3_column_int64(s, 1);
            float f = 0.0f;
            if (types[0] == SQLITE_NULL) {
                ++skipped;
            } else if (type == kInt && types[2] == SQLITE_INTEGER) {
                const sqlite3_int64 i = sqlite3_column_int64(s, 2);
                if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                    _values.emplace(BytesOf(s, 0), Value(std::in_place_type<int32_t>, int32_t(i)));
                else
                    ++skipped;
            } else if (type == kFloat && DecodeFloat(s, types[2], types[3], f)) {
                _values.emplace(BytesOf(s, 0), Value(std::in_place_type<float>, f));
            } else if (type == kString && types[4] != SQLITE_NULL) {
                _values.emplace(BytesOf(s, 0), Value(std::in_place_type<std::string>, BytesOf(s, 4)));
            } else {
                ++skipped;
            }
        }
    } catch (const std::bad_alloc&) {
        // Reported as a SQLite code that IsDamage does not match, so lack of memory cannot get the
        // file moved aside.
        rc = SQLITE_NOMEM;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) why = rc == SQLITE_NOMEM ? "out of memory loading values" : sqlite3_errmsg(_db);
    sqlite3_finalize(s);
    if (rc == SQLITE_OK && skipped > 0)
        LogWarning("KeyValueStore: ignored " + std::to_string(skipped) + " unreadable entries in '" + _path + "'");
    return rc;
}

// Without a connection it fails silently; SQL errors are logged here, so callers need only the
// result.
bool KeyValueStore::Exec(const std::string& sql) {
    if (!_db) return false;
    char* message = nullptr;
    const int rc = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        LogError("KeyValueStore: '" + sql + "' failed in '" + ShownPath() + "': " + (message ? message : sqlite3_errstr(rc)));
    }
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// The outermost batch is a transaction and inner ones are savepoints named by depth: the second is
// "batch1", the third "batch2". Each level copies the whole map, so the cost grows with the store.
// If BEGIN fails the batch is still pushed, which keeps Begin and End calls paired.
void KeyValueStore::BeginBatch() {
    const size_t level = _batches.size();
    // IMMEDIATE takes the write lock now, so the commit cannot meet a busy upgrade later.
    const bool ok = Exec(level == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT batch" + std::to_string(level));
    _batches.push_back({_values, ok});
}

// Closes the innermost batch; true means its changes were kept. Undoing returns false, as does a
// call with no batch open. A failed COMMIT or RELEASE falls through to the rollback, so table and
// map go back to the state at BeginBatch.
bool KeyValueStore::EndBatch(bool keep) {
    if (_batches.empty()) return false;
    OpenBatch batch = std::move(_batches.back());
    _batches.pop_back();
    // Taken after the pop, so it equals the level BeginBatch used for the name.
    const size_t level = _batches.size();
    const std::string savepoint = "batch" + std::to_string(level);
    if (!batch.inTransaction) {
        // Its writes went out one by one; nothing is left to commit or undo in the file.
        if (!keep) LogError("KeyValueStore: a batch without a transaction cannot be undone in '" + ShownPath() + "'");
        return keep;
    }
    if (keep) {
        if (Exec(level == 0 ? "COMMIT" : "RELEASE " + savepoint)) return true;
    }
    if (level == 0) Exec("ROLLBACK");
    else if (Exec("ROLLBACK TO " + savepoint)) Exec("RELEASE " + savepoint);
    _values = std::move(batch.before);
    // A restored map is a change too: values read during the batch are out of date.
    Changed();
    return false;
}

// Also used on a store that connected halfway: null statements and a null handle are accepted by
// SQLite. Statements are finalized before the close, since sqlite3_close_v2 keeps the connection
// alive while any remain.
void KeyValueStore::Disconnect() {
    StopCheckpoint();  // a checkpoint asked for still runs
    _batches.clear();  // closing rolls an open transaction back
    for (sqlite3_stmt** s : {&_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close_v2(_db);
    _db = nullptr;
    _persistent = false;
    _values.clear();
    Changed();
}

// The prepared statements return no rows, so SQLITE_DONE is the one success. Outside a batch this
// step also commits. The reason is read before the reset, and the reset is needed on both paths
// because a statement must be reset before it can be bound again.
bool KeyValueStore::Step(sqlite3_stmt* stmt, const char* action, const std::string* key) {
    const int rc = stmt ? sqlite3_step(stmt) : SQLITE_MISUSE;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(stmt);
        return true;
    }
    const char* reason = stmt ? sqlite3_errmsg(_db) : "store is not open";
    const std::string what = key ? std::string(action) + " '" + Shown(*key) + "'" : action;
    LogError("KeyValueStore: could not " + what + " in '" + ShownPath() + "': " + reason);
    if (stmt) sqlite3_reset(stmt);
    return false;
}

// The table is written first and the map follows on success, so after a failed write getters still
// return the old value. Without a statement the binding is skipped and Step logs the failure.
void KeyValueStore::Write(const std::string& key, Value value) {
    sqlite3_stmt* s = _upsert;
    if (s) {
        // SQLITE_STATIC makes SQLite use the caller's bytes without a copy, so key and value must
        // stay unchanged until the step is done. That is why value is moved into the map only
        // afterwards.
        int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, kInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 3, *i);
            if (rc == SQLITE_OK) rc = sqlite3_bind_null(s, 4);
            // Bindings survive a reset, so unused columns are set to NULL; otherwise the previous
            // write's text would be stored again.
            if (rc == SQLITE_OK) rc = sqlite3_bind_null(s, 5);
        } else if (const auto* f = std::get_if<float>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, kFloat);
            // 1.5f is stored as bits 1069547520 beside the REAL 1.5; DecodeFloat compares the two
            // when loading.
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 3, std::bit_cast<uint32_t>(*f));
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(s, 4, double(*f));
            if (rc == SQLITE_OK) rc = sqlite3_bind_null(s, 5);
        } else {
            const std::string& str = std::get<std::string>(value);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, kString);
            if (rc == SQLITE_OK) rc = sqlite3_bind_null(s, 3);
            if (rc == SQLITE_OK) rc = sqlite3_bind_null(s, 4);
            if (rc == SQLITE_OK)
                rc = sqlite3_bind_text64(s, 5, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK) {
            LogError("KeyValueStore: could not store '" + Shown(key) + "' in '" + ShownPath() + "': " + sqlite3_errstr(rc));
            // Drops the pointers to key and value, which end with this call.
            sqlite3_clear_bindings(s);
            return;
        }
    }
    if (Step(s, "store", &key)) {
        _values.insert_or_assign(key, std::move(value));
        Changed();
    }
}

void KeyValueStore::SetInt(const std::string& key, int32_t v) {
    Write(key, Value(std::in_place_type<int32_t>, v));
}

void KeyValueStore::SetFloat(const std::string& key, float v) {
    Write(key, Value(std::in_place_type<float>, v));
}

void KeyValueStore::SetString(const std::string& key, const std::string& v) {
    Write(key, Value(std::in_place_type<std::string>, v));
}

std::string KeyValueStore::ShownPath() const { return _path.empty() ? ":memory:" : _path; }

// The pointer leads into _values, so it must be used before the next write, delete or rollback.
const KeyValueStore::Value* KeyValueStore::Find(const std::string& key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

// Types are not converted: a key stored as the float 3.0 gives the fallback here, just as a
// missing key does.
int32_t KeyValueStore::GetInt(const std::string& key, int32_t fallback) const {
    const Value* v = Find(key);
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : fallback;
}

float KeyValueStore::GetFloat(const std::string& key, float fallback) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : fallback;
}

bool KeyValueStore::HasKey(const std::string& key) const { return Find(key) != nullptr; }

KeyValueStore::Type KeyValueStore::TypeOf(const std::string& key) const {
    const Value* v = Find(key);
    if (!v) return Type::None;
    if (std::holds_alternative<int32_t>(*v)) return Type::Int;
    if (std::holds_alternative<float>(*v)) return Type::Float;
    return Type::String;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    if (_delete && sqlite3_bind_text64(_delete, 1, key.data(), key.size(), SQLITE_STATIC,
                                       SQLITE_UTF8) != SQLITE_OK) {
        LogError("KeyValueStore: could not delete '" + Shown(key) + "' in '" + ShownPath() + "'");
        return;
    }
    // Deleting an absent key succeeds as well and still draws a new revision.
    if (Step(_delete, "delete", &key)) {
        _values.erase(key);
        Changed();
    }
}

// Inside a batch the keys come back if it is undone, from the copy BeginBatch took.
void KeyValueStore::DeleteAll() {
    if (Step(_deleteAll, "delete all keys", nullptr)) {
        _values.clear();
        Changed();
    }
}

// Returns copies, so a caller can delete keys while walking the list.
std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) keys.push_back(key);
    return keys;
}

}  // namespace engine
