/*
 * Caches the set of names in each folder, so repeated lookups cost one stat instead of a full
 * read. Of reuses a listing while the folder's device, inode and modification time match, and
 * reads it again otherwise. One mutex guards the map, and the name sets are shared and not changed
 * once stored, so a caller can keep one after the lock is released.
 */
#include "engine/core/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <map>
#include <mutex>
#include <unordered_set>

namespace engine {
namespace {

struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    std::shared_ptr<const std::unordered_set<std::string>> names;
};

std::mutex gMutex;
std::map<std::string, Listing, std::less<>> gListings;
std::atomic<long> gMade{0};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A change within the same tick of the file system's clock leaves the time as it was, so a
// listing is kept only once that tick is surely over: a tick of the kernel's coarse clock (a few
// milliseconds) where times carry nanoseconds, two seconds where they are whole seconds.
bool Settled(const timespec& mtime) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Age in nanoseconds. A folder changed 50 ms ago with nanosecond times is under the 100 ms
    // limit, so its listing is not settled.
    const long long ageNs = (static_cast<long long>(now.tv_sec) - mtime.tv_sec) * 1000000000LL + (now.tv_nsec - mtime.tv_nsec);
    return ageNs > (mtime.tv_nsec != 0 ? 100000000LL : 2000000000LL);
}

std::shared_ptr<const std::unordered_set<std::string>> List(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return nullptr;
    auto names = std::make_shared<std::unordered_set<std::string>>();
    while (const dirent* e = ::readdir(d)) names->emplace(e->d_name);
    ::closedir(d);
    ++gMade;
    return names;
}

}  // namespace

FolderListing::Names FolderListing::Of(const std::string& dir, bool acceptRecent) {
    const std::string& key = dir;
    struct stat st {};
    // A missing folder is a known answer without names; one that exists but cannot be opened is
    // reported as not known.
    if (::stat(key.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::lock_guard lock(gMutex);
        gListings.erase(key);
        return {true, nullptr};
    }
    std::lock_guard lock(gMutex);
    auto it = gListings.find(key);
    if (it != gListings.end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
        SameTime(it->second.mtime, st.st_mtim))
        return {true, it->second.names};
    // The stat was taken before this read, so a later change leaves an older time in the cache and
    // the next call lists again.
    auto names = List(key);
    if (!names) return {false, nullptr};
    // acceptRecent keeps a listing even if a change in the same clock tick could go unnoticed.
    if (acceptRecent || Settled(st.st_mtim))
        gListings[key] = Listing{st.st_dev, st.st_ino, st.st_mtim, names};
    else if (it != gListings.end())
        gListings.erase(it);
    return {true, names};
}

std::optional<bool> FolderListing::Has(const std::string& dir, const std::string& name, bool acceptRecent) {
    const Names n = Of(dir, acceptRecent);
    if (!n.known) return std::nullopt;
    return n.Has(name);
}

void FolderListing::Added(const std::string& dir, const std::string& name) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return;
    std::lock_guard lock(gMutex);
    auto it = gListings.find(dir);
    if (it == gListings.end()) return;
    if (!it->second.names->count(name)) {
        // Copied before adding, because callers may still hold the old set.
        auto more = std::make_shared<std::unordered_set<std::string>>(*it->second.names);
        more->insert(name);
        it->second.names = std::move(more);
    }
    // Takes over the folder's new time, so adding the file does not force a new listing.
    it->second.dev = st.st_dev;
    it->second.ino = st.st_ino;
    it->second.mtime = st.st_mtim;
}

long FolderListing::listingsMade() { return gMade.load(); }

void FolderListing::Forget() {
    std::lock_guard lock(gMutex);
    gListings.clear();
}

}  // namespace engine
