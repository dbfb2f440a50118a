// A scene's include files read and parsed on worker threads while the loader builds from the
// files before them. Workers only read and run the quick reader; a file they cannot read, or one
// the quick reader declines, is left to the loader, which reads and parses it on its own thread
// as it would without them, so documents and error messages are the same either way.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class IncludePrefetch {
public:
    using Doc = std::shared_ptr<const nlohmann::json>;
    // A document the loader already holds parsed: a file of this size and hash is not parsed again.
    struct Known {
        std::size_t size = 0;
        std::uint64_t hash = 0;
        Doc doc;
    };
    struct Result {
        std::string text;
        std::uint64_t hash = 0;
        Doc doc;  // null when the quick reader declined, or the file is among the known ones
    };

    // Starts on the includes of the scene document `scene` (and theirs, as they are parsed), named
    // relative to `folder` as the loader names them. No thread is started when there are none.
    IncludePrefetch(const nlohmann::json& scene, std::filesystem::path folder, std::map<std::string, Known> known, int workers);
    // Waits for the files in work and stops the workers; files not yet started are dropped.
    ~IncludePrefetch();
    IncludePrefetch(const IncludePrefetch&) = delete;
    IncludePrefetch& operator=(const IncludePrefetch&) = delete;

    // The file's bytes and document, waiting for a worker that has it, or read here when no worker
    // has started on it. nullopt: the file was not asked for, was taken already, or cannot be read.
    std::optional<Result> Take(const std::string& file);

    // Worker threads for a load on this machine (0: prefetching does not pay).
    static int DefaultWorkers();
    // Overrides that number for this process (-1: back to the machine's).
    static void SetWorkers(int workers);
    // Files the workers (not the loader) parsed, for tests and benchmarks.
    static long filesParsedAhead();

private:
    enum class State { Queued, Running, Done, Taken };
    struct Slot {
        State state = State::Queued;
        bool readable = false;
        Result result;
    };
    void Queue(const nlohmann::json& doc);  // called with _mutex held
    void Work(const std::string& file, Slot& slot, std::unique_lock<std::mutex>& lock);
    void Run();

    std::filesystem::path _folder;
    std::map<std::string, Known> _known;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::map<std::string, Slot> _slots;  // every file asked for in this load, once; nodes stay put
    std::deque<std::string> _queue;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace engine
