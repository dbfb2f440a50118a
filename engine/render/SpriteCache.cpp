/*
 * Keeps rasterised sprites on disk, one file per key, where the key hashes the recipe text
 * together with the format version and the label fonts. Load tries the user's folder and then the
 * baked one, checking header and pixels; Peek wants only dimensions, scale and pivot, so it asks
 * the baked folder's index first and opens picture files only after that. Files are written under
 * a temporary name and renamed into place. The folder overrides are guarded by gMutex and the
 * indexes held in memory by gIndexMutex.
 */
#include "engine/render/SpriteCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include <system_error>

#include "engine/core/FolderListing.h"
#include "engine/core/LaneHash.h"
#include "engine/render/Fonts.h"
#include "engine/render/ShapeRecipe.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// File layout, host byte order: magic, version, width, height, pixelsPerUnit, key, pivot x and y,
// checksum of the pixels, then width * height * 4 bytes of RGBA.
constexpr char kMagic[8] = {'C', 'W', 'S', 'P', 'R', 'I', 'T', 'E'};
// Bump when the rasteriser draws differently, so old entries stop matching.
constexpr std::uint32_t kVersion = 2;
// 8 for magic, 12 for version, width and height, 4 for ppu, 8 for key, 8 for the pivot and 8 for
// checksum make 48; the pixels start at this offset.
constexpr size_t kHeaderSize = 48;

// Copied to and from the file as raw bytes, so the field order is the format. The order puts key
// at offset 24 and checksum at 40, both multiples of 8, which leaves no padding.
struct Header {
    char magic[8];
    std::uint32_t version, width, height;
    float ppu;
    std::uint64_t key;
    float pivotX, pivotY;
    std::uint64_t checksum;
};
// Stops the build if a changed field or padding alters the layout that existing files have.
static_assert(sizeof(Header) == kHeaderSize);

// Xor, then multiply, byte by byte. Passing an earlier result as h continues that hash, so hashing
// A and then B from it equals hashing A and B joined; KeyOf relies on this.
std::uint64_t Fnv(std::string_view bytes, std::uint64_t h = 14695981039346656037ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Serves both the pixels and the index entries, so changing it makes the existing files of both
// kinds fail their check.
std::uint64_t Checksum(const std::uint8_t* data, size_t size) { return LaneHash(data, size, size); }

// The label fonts' identity, read once per process.
std::string FontStamp() {
    // Joins path, size and modification time of the regular and the bold font. It goes into every
    // key, so replacing a font file retires all pictures, even those without labels.
    static const std::string stamp = [] {
        std::string s;
        for (bool bold : {false, true}) {
            std::string missing;
            const std::string path = DefaultFontPath(bold, missing);
            std::error_code ec;
            // A font that was not found adds an empty path, size 0 and a default time instead of
            // failing.
            const auto size = path.empty() ? 0 : fs::file_size(path, ec);
            const auto time = path.empty() || ec ? fs::file_time_type{} : fs::last_write_time(path, ec);
            s += path + ":" + std::to_string(ec ? 0 : size) + ":" +
                 std::to_string(time.time_since_epoch().count()) + ";";
        }
        return s;
    }();
    return stamp;
}

// Guards the four variables below.
std::mutex gMutex;
// A separate flag, because an empty gDirectory is a valid override meaning no folder at all.
bool gOverridden = false;
fs::path gDirectory;
bool gBakedOverridden = false;
fs::path gBakedDirectory;

// A non-empty variable wins, and "off" gives the empty path, which disables the baked folder.
// Otherwise it is sprites-baked next to the running program, looked up once per process.
fs::path BakedFromEnvironment() {
    if (const char* v = std::getenv("CW_BAKED_SPRITES"); v && *v)
        return std::string(v) == "off" ? fs::path() : fs::path(v);
    static const fs::path besideProgram = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec || exe.empty() ? fs::path() : exe.parent_path() / "sprites-baked";
    }();
    return besideProgram;
}

std::string NameOf(std::uint64_t key);

// An empty dir must stay empty: joining it with the name would give a file in the working
// directory.
fs::path NameIn(const fs::path& dir, std::uint64_t key) { return dir.empty() ? fs::path() : dir / NameOf(key); }

// 16 zero-padded hex digits and the extension, 21 characters in all: key 255 gives
// 00000000000000ff.rgba. WriteIndex parses names by this shape.
std::string NameOf(std::uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.rgba", static_cast<unsigned long long>(key));
    return name;
}

// Whether the user's folder may hold key: a missed name costs only a redraw.
bool MayHold(const fs::path& dir, std::uint64_t key) {
    // When the listing has no answer, true makes the caller try the file itself.
    return !dir.empty() && FolderListing::Has(dir, NameOf(key), true).value_or(true);
}

// The first variable that is set and not empty decides. With none of them the path is empty and
// the user's cache is off.
fs::path FromEnvironment() {
    if (const char* v = std::getenv("CW_SPRITE_CACHE"); v && *v)
        return std::string(v) == "off" ? fs::path() : fs::path(v);
    if (const char* v = std::getenv("XDG_CACHE_HOME"); v && *v) return fs::path(v) / "counterweight" / "sprites";
    if (const char* v = std::getenv("HOME"); v && *v) return fs::path(v) / ".cache" / "counterweight" / "sprites";
    return {};
}

// Closes on early exits only; the writers release the handle and call fclose themselves, because
// its result matters.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

fs::path SpriteCache::Directory() {
    std::lock_guard lock(gMutex);
    return gOverridden ? gDirectory : FromEnvironment();
}

// An empty dir switches the user's folder off: Load then goes straight to the baked one and Store
// does nothing.
void SpriteCache::SetDirectory(const fs::path& dir) {
    std::lock_guard lock(gMutex);
    gOverridden = true;
    gDirectory = dir;
}

void SpriteCache::ResetDirectory() {
    std::lock_guard lock(gMutex);
    gOverridden = false;
    gDirectory.clear();
}

// The version and fonts are hashed once, then continued with the recipe's raw bytes. The text is
// not parsed first, so even a change of white space gives a new key.
std::uint64_t SpriteCache::KeyOf(std::string_view recipeText) {
    static const std::uint64_t prefix = Fnv("v" + std::to_string(kVersion) + ";" + FontStamp() + "\n");
    return Fnv(recipeText, prefix);
}

fs::path SpriteCache::BakedDirectory() {
    std::lock_guard lock(gMutex);
    return gBakedOverridden ? gBakedDirectory : BakedFromEnvironment();
}

void SpriteCache::SetBakedDirectory(const fs::path& dir) {
    std::lock_guard lock(gMutex);
    gBakedOverridden = true;
    gBakedDirectory = dir;
}

void SpriteCache::ResetBakedDirectory() {
    {
        // The inner block releases gMutex before ForgetIndexes takes gIndexMutex, so the two are
        // not held together.
        std::lock_guard lock(gMutex);
        gBakedOverridden = false;
        gBakedDirectory.clear();
    }
    ForgetIndexes();
}

fs::path SpriteCache::FileFor(std::uint64_t key) { return NameIn(Directory(), key); }
fs::path SpriteCache::FileIn(const fs::path& dir, std::uint64_t key) { return NameIn(dir, key); }

// A user's file that is missing or fails its checks is no error; the baked folder is tried next.
std::optional<SpriteCache::Entry> SpriteCache::Load(std::uint64_t key) {
    if (const fs::path dir = Directory(); MayHold(dir, key))
        if (auto e = LoadFrom(dir, key)) return e;
    return LoadFrom(BakedDirectory(), key);
}

// Writes only to the user's folder; the baked one is filled through StoreIn.
void SpriteCache::Store(std::uint64_t key, const Entry& entry) { StoreIn(Directory(), key, entry); }

namespace {

// Accepts a header only if it belongs to this key and the file has exactly the length it promises:
// a 2x3 picture needs 48 + 24 = 72 bytes. Pixels are not looked at, so LoadFrom adds the checksum.
bool HeaderFits(const Header& h, std::uint64_t key, size_t fileSize) {
    const size_t expected = size_t(h.width) * h.height * 4;
    return std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.version == kVersion && h.key == key &&
           h.width >= 1 && h.height >= 1 && h.width <= kMaxRecipeSide && h.height <= kMaxRecipeSide &&
           fileSize == kHeaderSize + expected && std::isfinite(h.ppu) && h.ppu > 0 &&
           std::isfinite(h.pivotX) && std::isfinite(h.pivotY);
}

// Reads just the 48 header bytes, so damaged pixels go unnoticed here and show up only in
// LoadFrom.
std::optional<SpriteCache::Shape> PeekIn(const fs::path& file, std::uint64_t key) {
    if (file.empty()) return std::nullopt;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    Header h;
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ::pread(fd, &h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
    ::close(fd);
    if (!read || !HeaderFits(h, key, size_t(st.st_size))) return std::nullopt;
    return SpriteCache::Shape{int(h.width), int(h.height), h.ppu, h.pivotX, h.pivotY};
}

}  // namespace

std::optional<SpriteCache::Shape> SpriteCache::Peek(std::uint64_t key) {
    // One key draws one picture, so the baked header is the user's file's too; Load still
    // prefers the user's pixels.
    const fs::path baked = BakedDirectory();
    if (auto s = FromIndex(baked, key)) return s;
    if (const fs::path dir = Directory(); MayHold(dir, key))
        if (auto s = PeekIn(NameIn(dir, key), key)) return s;
    // Reached when the baked folder's index is missing, rejected or lacks the key.
    return PeekIn(NameIn(baked, key), key);
}

namespace {

// Index layout, host byte order: magic, version, entry count, checksum of the entries, then the
// entries sorted by key.
constexpr char kIndexMagic[8] = {'C', 'W', 'S', 'P', 'I', 'D', 'X', '1'};
constexpr std::uint32_t kIndexVersion = 1;

// Raw file bytes like Header, so its layout and that of IndexEntry are part of the format.
struct IndexHeader {
    char magic[8];
    std::uint32_t version, count;
    std::uint64_t checksum;
};
static_assert(sizeof(IndexHeader) == 24);

struct IndexEntry {
    std::uint64_t key;
    std::uint32_t width, height;
    float ppu, pivotX, pivotY;
    std::uint32_t pictureVersion;  // the picture file's format version
    std::uint64_t checksum;        // of the pixels, as in the picture's header
};
static_assert(sizeof(IndexEntry) == 40);

// Limits what ReadIndex allocates on the word of a header: 1048576 entries of 40 bytes are 40 MiB.
constexpr std::size_t kMaxIndexEntries = 1u << 20;

std::uint64_t IndexChecksum(const std::vector<IndexEntry>& entries) {
    return Checksum(reinterpret_cast<const std::uint8_t*>(entries.data()), entries.size() * sizeof(IndexEntry));
}

// Reads dir's index; empty when it is missing, damaged or of another version.
std::vector<IndexEntry> ReadIndex(const fs::path& dir) {
    std::vector<IndexEntry> entries;
    const int fd = ::open((dir / SpriteCache::kIndexName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return entries;
    struct stat st {};
    IndexHeader h{};
    // Each test guards the next, and the count is trusted only when it matches the file length: 3
    // entries need 24 + 120 = 144 bytes.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::pread(fd, &h, sizeof h, 0) == static_cast<ssize_t>(sizeof h) &&
              std::memcmp(h.magic, kIndexMagic, sizeof kIndexMagic) == 0 && h.version == kIndexVersion &&
              h.count <= kMaxIndexEntries && std::uint64_t(st.st_size) == sizeof h + std::uint64_t(h.count) * sizeof(IndexEntry);
    if (ok) {
        entries.resize(h.count);
        const auto bytes = static_cast<ssize_t>(entries.size() * sizeof(IndexEntry));
        ok = ::pread(fd, entries.data(), size_t(bytes), sizeof h) == bytes && IndexChecksum(entries) == h.checksum;
        // Strictly rising keys are what the binary search in FromIndex needs, and they rule out
        // duplicates. One bad entry rejects the whole index, after which Peek falls back to the
        // picture files.
        for (size_t i = 0; ok && i < entries.size(); ++i) {
            const IndexEntry& e = entries[i];
            ok = (i == 0 || entries[i - 1].key < e.key) && e.pictureVersion == kVersion && e.width >= 1 && e.height >= 1 &&
                 e.width <= std::uint32_t(kMaxRecipeSide) && e.height <= std::uint32_t(kMaxRecipeSide) &&
                 std::isfinite(e.ppu) && e.ppu > 0 && std::isfinite(e.pivotX) && std::isfinite(e.pivotY);
        }
    }
    ::close(fd);
    if (!ok) entries.clear();
    return entries;
}

std::mutex gIndexMutex;
// Keeps empty results too, so a folder without an index is not reopened for every key;
// ForgetIndexes makes the next lookup read again.
std::map<fs::path, std::vector<IndexEntry>> gIndexes;

}  // namespace

// Builds the index from the picture headers alone. Files with other names or headers that do not
// fit are left out, and an empty folder gives a valid index of 0 entries.
bool SpriteCache::WriteIndex(const fs::path& dir) {
    std::vector<IndexEntry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (p.extension() != ".rgba" || name.size() != 21) continue;
        char* endp = nullptr;
        const std::uint64_t key = std::strtoull(name.c_str(), &endp, 16);
        // strtoull stops at the first character that is not hex, so ending anywhere but at 16
        // means the name is not a key.
        if (endp != name.c_str() + 16) continue;
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        Header h;
        const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                          ::pread(fd, &h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
        ::close(fd);
        if (read && HeaderFits(h, key, size_t(st.st_size)))
            entries.push_back({key, h.width, h.height, h.ppu, h.pivotX, h.pivotY, h.version, h.checksum});
    }
    // A broken-off walk would give an incomplete index, so nothing is written and an existing one
    // stays.
    if (ec) return false;
    std::sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) { return a.key < b.key; });
    IndexHeader h{};
    std::memcpy(h.magic, kIndexMagic, sizeof kIndexMagic);
    h.version = kIndexVersion;
    h.count = static_cast<std::uint32_t>(entries.size());
    h.checksum = IndexChecksum(entries);
    const fs::path file = dir / kIndexName;
    const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
    bool ok = false;
    if (File f{std::fopen(temp.c_str(), "wb")}) {
        ok = std::fwrite(&h, sizeof h, 1, f.get()) == 1 &&
             std::fwrite(entries.data(), sizeof(IndexEntry), entries.size(), f.get()) == entries.size();
        // fclose comes first in the expression so that it runs even after a failed write; its
        // result counts because buffered data may only be written then.
        ok = std::fclose(f.release()) == 0 && ok;
    }
    if (ok) fs::rename(temp, file, ec);
    if (!ok || ec) fs::remove(temp, ec);
    // An index already in memory may describe the old file.
    ForgetIndexes();
    return ok && !ec;
}

// The index is read on the first request for a folder, under the lock, so other threads wait
// instead of reading it twice.
std::optional<SpriteCache::Shape> SpriteCache::FromIndex(const fs::path& dir, std::uint64_t key) {
    if (dir.empty()) return std::nullopt;
    std::lock_guard lock(gIndexMutex);
    auto it = gIndexes.find(dir);
    if (it == gIndexes.end()) it = gIndexes.emplace(dir, ReadIndex(dir)).first;
    const auto& entries = it->second;
    const auto e = std::lower_bound(entries.begin(), entries.end(), key,
                                    [](const IndexEntry& a, std::uint64_t k) { return a.key < k; });
    // lower_bound gives the first key not below the wanted one, which may be a larger key.
    if (e == entries.end() || e->key != key) return std::nullopt;
    return Shape{int(e->width), int(e->height), e->ppu, e->pivotX, e->pivotY};
}

void SpriteCache::ForgetIndexes() {
    std::lock_guard lock(gIndexMutex);
    gIndexes.clear();
}

std::optional<SpriteCache::Entry> SpriteCache::LoadFrom(const fs::path& dir, std::uint64_t key) {
    const fs::path file = NameIn(dir, key);
    if (file.empty()) return std::nullopt;
    // Non-blocking, so a FIFO or a device put in the folder cannot hold the start; only regular
    // files are read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Bounds the mapping before anything is read: at least a header, at most 48 + 4096 * 4096 * 4
    // = 67108912 bytes.
    const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(kHeaderSize) &&
                       st.st_size <= static_cast<off_t>(kHeaderSize + size_t(kMaxRecipeSide) * kMaxRecipeSide * 4);
    // Mapped rather than read: the pixels are copied once, straight into the image.
    void* map = sized ? ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (map == MAP_FAILED) return std::nullopt;
    const size_t size = size_t(st.st_size);
    const auto* bytes = static_cast<const std::uint8_t*>(map);
    Header h;
    std::memcpy(&h, bytes, sizeof h);
    std::optional<Entry> out;
    const size_t expected = size_t(h.width) * h.height * 4;
    // The order matters: HeaderFits proves that expected is the file size less the header, so the
    // checksum stays inside the mapping.
    if (HeaderFits(h, key, size) && Checksum(bytes + kHeaderSize, expected) == h.checksum) {
        out.emplace();
        out->image.width = static_cast<int>(h.width);
        out->image.height = static_cast<int>(h.height);
        out->image.pixels.assign(bytes + kHeaderSize, bytes + size);
        out->pixelsPerUnit = h.ppu;
        out->pivotX = h.pivotX;
        out->pivotY = h.pivotY;
    }
    ::munmap(map, size);
    return out;
}

// Storing is best effort: an unusable entry or a failed write leaves no picture and reports
// nothing, and the sprite can be drawn again.
void SpriteCache::StoreIn(const fs::path& dir, std::uint64_t key, const Entry& entry) {
    const fs::path file = NameIn(dir, key);
    const Bitmap& img = entry.image;
    // The pixel count must match the dimensions, or HeaderFits would refuse the file on loading.
    if (file.empty() || img.width < 1 || img.height < 1 ||
        img.pixels.size() != static_cast<size_t>(img.width) * img.height * 4)
        return;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    static std::atomic<unsigned> counter{0};
    // The process id and the counter keep two processes or threads storing the same key from
    // writing into one temporary file.
    const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.width = static_cast<std::uint32_t>(img.width);
    h.height = static_cast<std::uint32_t>(img.height);
    h.key = key;
    h.ppu = entry.pixelsPerUnit;
    h.pivotX = entry.pivotX;
    h.pivotY = entry.pivotY;
    h.checksum = Checksum(img.pixels.data(), img.pixels.size());
    bool ok = false;
    if (File f{std::fopen(temp.c_str(), "wb")}) {
        ok = std::fwrite(&h, sizeof h, 1, f.get()) == 1 &&
             std::fwrite(img.pixels.data(), 1, img.pixels.size(), f.get()) == img.pixels.size();
        ok = std::fclose(f.release()) == 0 && ok;
    }
    // The rename stays within one folder and replaces the target in one step, so a reader finds
    // the old file or the complete new one. Only after it succeeds is the name added to the
    // listing that MayHold asks.
    if (ok) fs::rename(temp, file, ec);
    if (!ok || ec) fs::remove(temp, ec);
    else FolderListing::Added(dir, file.filename().string());
}

}  // namespace engine
