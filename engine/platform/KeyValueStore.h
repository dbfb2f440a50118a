// Persistent typed key-value store (settings, progress) backed by one SQLite table in WAL mode.
// Not thread-safe: use one store from one thread. Commits do not wait for the disk; the WAL is
// copied into the database file (with its fsync) by a checkpoint on a thread of the store's own
// once it holds kCheckpointPages pages, so no game frame waits for it. Only when writes outrun
// that thread and the WAL reaches kCheckpointLimit pages does a commit checkpoint in place.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    static constexpr int kCheckpointPages = 25;
    static constexpr int kCheckpointLimit = 4 * kCheckpointPages;
    // After a checkpoint the WAL file is cut back to this size, so it never holds on to the disk.
    static constexpr int kWalKeepBytes = 128 * 1024;

    // Opens (creating) the database file. A file that SQLite reports as corrupt or not a database
    // is renamed aside to "<path>.damaged-<YYYYmmdd-HHMMSS>[-N]", a one-line message goes to the
    // log and to recoveryMessage(), and a fresh empty store is started. Any other failure (a full
    // disk, a read-only folder, an unopenable WAL, a table of another shape) leaves the file as it
    // is: the store keeps values in memory only (persistent() == false) and openError() says why.
    // Never throws.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path);
    // Opens an existing file read-only, for looking at it: nothing is created, checked out of the
    // WAL or moved aside. A damaged or unreadable file gives an empty store and openError().
    static std::unique_ptr<KeyValueStore> Inspect(const std::string& path);
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Outside a batch each write is committed before it returns. A failed write logs an error
    // and leaves the previous value in place.
    void SetInt(const std::string& key, int32_t v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);

    // Missing key, or a value of another type -> fallback.
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;

    bool HasKey(const std::string& key) const;
    enum class Type { None, Int, Float, String };
    Type TypeOf(const std::string& key) const;

    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::vector<std::string> Keys() const;  // byte-wise sorted

    // Changes whenever a value may have changed (a write, a delete, an undone batch, a reload).
    // Never repeats, not even across stores: a reader may keep what it read with the store's
    // address and this number and trust it while both match.
    std::uint64_t revision() const { return _revision; }

    // Batches group writes so they reach the file together or not at all. The outermost
    // BeginBatch starts a transaction; a nested one joins it under a savepoint. EndBatch(true)
    // keeps the batch's writes (the outermost commits them), EndBatch(false) undoes only the
    // writes since the matching BeginBatch, in the file and in the values read back; what was
    // committed before is never touched. A process killed inside a batch leaves the file as
    // it was before the outermost BeginBatch. EndBatch returns false when the writes were not
    // kept (asked to, or the commit failed, with an error in the log).
    void BeginBatch();
    bool EndBatch(bool keep);
    int batchDepth() const { return static_cast<int>(_batches.size()); }

    const std::string& path() const { return _path; }
    const std::string& recoveryMessage() const { return _recoveryMessage; }
    // Why the file could not be used (empty when it is in use, or no file was asked for).
    const std::string& openError() const { return _openError; }
    bool persistent() const { return _persistent; }

private:
    using Value = std::variant<int32_t, float, std::string>;

    explicit KeyValueStore(std::string path);
    // On failure returns the SQLite result code and a reason; the caller disconnects.
    enum class Mode { Memory, Disk, ReadOnly };
    int Connect(const char* file, Mode mode, std::string& why);
    int LoadAll(std::string& why);
    void Disconnect();
    void Write(const std::string& key, Value value);
    bool Step(sqlite3_stmt* stmt, const char* action, const std::string* key);
    std::string ShownPath() const;
    const Value* Find(const std::string& key) const;

    std::string _path;
    std::string _recoveryMessage;
    std::string _openError;
    bool _persistent = false;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    bool Exec(const std::string& sql);
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
    // The checkpoint thread starts at the first checkpoint and keeps its connection; each
    // request is one passive checkpoint. WaitCheckpoint waits until none runs or is asked for.
    void RequestCheckpoint();
    void WaitCheckpoint();
    void StopCheckpoint();
    void CheckpointLoop();

    std::map<std::string, Value> _values;  // mirrors what the table holds
    std::uint64_t _revision;
    void Changed();
    struct OpenBatch {
        std::map<std::string, Value> before;  // _values when the batch began
        bool inTransaction;                   // its BEGIN or SAVEPOINT ran
    };
    std::vector<OpenBatch> _batches;
    std::thread _checkpointer;
    std::mutex _checkpointMutex;
    std::condition_variable _checkpointWake, _checkpointIdle;
    bool _checkpointAsked = false;  // under _checkpointMutex
    bool _checkpointStop = false;   // under _checkpointMutex
    std::atomic<bool> _checkpointing{false};  // asked for or running
};

}  // namespace engine
