/*
 * Reads and parses a scene's include files ahead of the loader, following includes within
 * includes. A file has one slot, which moves from Queued through Running and Done to Taken under
 * _mutex; the mutex is released while the file is read and parsed. Work runs on a worker through
 * Run, or on the caller's thread through Take when no worker has begun the file. _changed wakes
 * both idle workers and a waiting Take.
 */
#include "engine/core/IncludePrefetch.h"

#include <algorithm>
#include <atomic>

#include <nlohmann/json.hpp>

#include "engine/core/FileBytes.h"
#include "engine/core/QuickJson.h"
#include "engine/core/SceneDataCache.h"

namespace engine {
namespace {

std::atomic<long> gParsedAhead{0};
std::atomic<int> gWorkers{-1};

// The loader's own test of an include's name.
bool SafeRelative(const std::string& p) { return !p.empty() && p.front() != '/' && p.find("..") == std::string::npos; }

// The include names of an object list, in the order the loader meets them.
void Includes(const nlohmann::json& list, std::vector<std::string>& out) {
    if (!list.is_array()) return;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        // An entry with an include key is not searched for children, even if the include is not a
        // string.
        if (auto it = entry.find("include"); it != entry.end()) {
            if (it->is_string()) out.push_back(it->get<std::string>());
        } else if (auto kids = entry.find("children"); kids != entry.end()) {
            Includes(*kids, out);
        }
    }
}

}  // namespace

IncludePrefetch::IncludePrefetch(const nlohmann::json& scene, std::filesystem::path folder, std::map<std::string, Known> known,
                                 int workers)
    : _folder(std::move(folder)), _known(std::move(known)) {
    {
        std::lock_guard lock(_mutex);
        Queue(scene);
    }
    if (_queue.empty()) return;
    for (int i = 0; i < workers; ++i) _workers.emplace_back([this] { Run(); });
}

IncludePrefetch::~IncludePrefetch() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex, so a worker about to wait cannot miss the wakeup.
        _stopping = true;
    }
    _changed.notify_all();
    for (auto& t : _workers) t.join();
}

void IncludePrefetch::Queue(const nlohmann::json& doc) {
    std::vector<std::string> names;
    if (doc.is_array()) {
        Includes(doc, names);
    } else if (doc.is_object()) {
        if (auto it = doc.find("objects"); it != doc.end()) Includes(*it, names);
    }
    for (const std::string& rel : names) {
        if (!SafeRelative(rel)) continue;
        std::string file = (_folder / rel).string();
        // A file gets a slot once, so files that include each other do not queue forever.
        if (_slots.try_emplace(file).second) _queue.push_back(std::move(file));
    }
}

// Entered and left with the lock held, but released in between. The slot reference stays good
// because map nodes do not move when others are added.
void IncludePrefetch::Work(const std::string& file, Slot& slot, std::unique_lock<std::mutex>& lock) {
    slot.state = State::Running;
    const Known* known = nullptr;
    if (auto it = _known.find(file); it != _known.end()) known = &it->second;
    lock.unlock();
    Result r;
    bool readable = ReadFileBytes(file, r.text);
    const nlohmann::json* parsed = nullptr;
    if (readable) {
        r.hash = SceneDataCache::HashOf(r.text);
        if (known && known->size == r.text.size() && known->hash == r.hash) {
            // r.doc stays null to tell the caller to use its own copy, yet that copy's includes
            // are still queued below.
            parsed = known->doc.get();
        } else {
            try {
                if (nlohmann::json quick; QuickParseJson(r.text, quick)) r.doc = ShareJson(std::move(quick));
            } catch (const std::exception&) {
                r.doc.reset();  // out of memory: the loader parses it and says so
            }
            parsed = r.doc.get();
        }
    }
    lock.lock();
    slot.readable = readable;
    slot.result = std::move(r);
    slot.state = State::Done;
    // parsed is still valid after the move: the document belongs to the slot or to _known, and the
    // lock keeps Take out.
    if (parsed) Queue(*parsed);
    _changed.notify_all();
}

void IncludePrefetch::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_stopping) return;
        const std::string file = std::move(_queue.front());
        _queue.pop_front();
        Slot& slot = _slots[file];
        // Take may have claimed the file while its name was still in the queue.
        if (slot.state != State::Queued) continue;
        Work(file, slot, lock);
        // Read before the lock is released, since Take moves the result away.
        if (slot.result.doc) ++gParsedAhead;
    }
}

std::optional<IncludePrefetch::Result> IncludePrefetch::Take(const std::string& file) {
    std::unique_lock lock(_mutex);
    auto it = _slots.find(file);
    if (it == _slots.end() || it->second.state == State::Taken) return std::nullopt;
    Slot& slot = it->second;
    if (slot.state == State::Queued) Work(file, slot, lock);
    _changed.wait(lock, [&] { return slot.state == State::Done; });
    slot.state = State::Taken;
    if (!slot.readable) return std::nullopt;
    return std::move(slot.result);
}

int IncludePrefetch::DefaultWorkers() {
    if (const int set = gWorkers.load(); set >= 0) return set;
    const unsigned cores = std::thread::hardware_concurrency();
    // One core is left for the loader, up to 3 workers: 2 cores give 1, 8 give 3, and an unknown
    // count (0) gives none.
    return cores <= 1 ? 0 : static_cast<int>(std::min(3u, cores - 1));
}

void IncludePrefetch::SetWorkers(int workers) { gWorkers = workers; }

long IncludePrefetch::filesParsedAhead() { return gParsedAhead.load(); }

}  // namespace engine
