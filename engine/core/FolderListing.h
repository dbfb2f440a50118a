// The names in a folder, listed once and listed again only when the folder changes, so a scene
// load asks "is there a file X here" with one stat of the folder instead of one per file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace engine {

class FolderListing {
public:
    // Whether `dir` holds an entry named `name`: false when the folder is missing, nullopt when
    // it exists but cannot be listed (the caller checks the file itself). A listing is kept while
    // the folder's modification time, inode and device stay the same; a folder changed within the
    // last 100 ms (two seconds where the file system keeps whole seconds) is listed on every call,
    // since a change in the same clock tick would not show.
    // acceptRecent keeps a listing of a recently changed folder too, for folders where a
    // name missed costs only time (a cache).
    static std::optional<bool> Has(const std::string& dir, const std::string& name, bool acceptRecent = false);
    // Several names of one folder from one look at it.
    struct Names {
        bool known = false;  // false: the folder exists but cannot be listed
        std::shared_ptr<const std::unordered_set<std::string>> names;  // null: no folder
        bool Has(const std::string& name) const { return names && names->count(name) > 0; }
    };
    static Names Of(const std::string& dir, bool acceptRecent = false);
    // This process put `name` in dir: a kept listing takes it in without listing again.
    static void Added(const std::string& dir, const std::string& name);
    // Counts folder listings made (for tests and benchmarks).
    static long listingsMade();
    // Drops every kept listing.
    static void Forget();
};

}  // namespace engine
