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
    std::unordered_set<std::string> names;
};

std::mutex gMutex;
std::map<std::string, Listing, std::less<>> gListings;
std::atomic<long> gMade{0};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A change within the same tick of the file system's clock leaves the time as it was.
bool Settled(const timespec& mtime) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - mtime.tv_sec > 1;
}

bool List(const std::string& dir, std::unordered_set<std::string>& names) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    while (const dirent* e = ::readdir(d)) names.emplace(e->d_name);
    ::closedir(d);
    ++gMade;
    return true;
}

}  // namespace

std::optional<bool> FolderListing::Has(const std::filesystem::path& dir, const std::string& name, bool acceptRecent) {
    const std::string& key = dir.native();
    struct stat st {};
    if (::stat(key.c_str(), &st) != 0) {
        std::lock_guard lock(gMutex);
        gListings.erase(key);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) return false;
    std::lock_guard lock(gMutex);
    auto it = gListings.find(key);
    if (it != gListings.end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
        SameTime(it->second.mtime, st.st_mtim))
        return it->second.names.count(name) > 0;
    Listing fresh;
    if (!List(key, fresh.names)) return std::nullopt;
    const bool found = fresh.names.count(name) > 0;
    if (acceptRecent || Settled(st.st_mtim)) {
        fresh.dev = st.st_dev;
        fresh.ino = st.st_ino;
        fresh.mtime = st.st_mtim;
        gListings[key] = std::move(fresh);
    } else if (it != gListings.end()) {
        gListings.erase(it);
    }
    return found;
}

void FolderListing::Added(const std::filesystem::path& dir, const std::string& name) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return;
    std::lock_guard lock(gMutex);
    auto it = gListings.find(dir.native());
    if (it == gListings.end()) return;
    it->second.names.insert(name);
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
