/*
 * Stores rendered sound recipes as checked binary files and reads them back. BakeClips renders the
 * recipes under a content folder, writes those whose samples differ from what is stored, and then
 * deletes clips no current recipe asks for. Names come from a hash of the recipe text, so the
 * baker and a loader that holds the same text arrive at the same file without an index. Read
 * treats any mismatch as a missing clip, while Write replaces a file in one step. The folder
 * setting is shared by the process and guarded by a mutex.
 */
#include "engine/audio/ClipBake.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/audio/SynthRecipe.h"
#include "engine/core/FileBytes.h"
#include "engine/core/LaneHash.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'C', 'W', 'C', 'L', 'I', 'P', '\0', '\0'};

// Written and read as raw memory, so the order and width of the fields are the file format: 8 + 2
// * 4 + 3 * 8 = 40 bytes, with no padding. Changing them calls for a new kVersion.
struct Header {
    char magic[8];
    std::uint32_t version, sampleRate;
    std::uint64_t key, count, checksum;
};
static_assert(sizeof(Header) == BakedClips::kHeaderSize);

// FNV-1a over bytes. Passing an earlier result as h continues that hash, as if both texts had been
// joined.
std::uint64_t Fnv(std::string_view bytes, std::uint64_t h = 14695981039346656037ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A word-wise hash: a byte-wise one was most of a clip's read.
std::uint64_t Checksum(const float* samples, std::size_t count) { return LaneHash(samples, count * sizeof(float), count); }

std::mutex gMutex;
bool gOverridden = false;
fs::path gDirectory;

fs::path FromEnvironment() {
    // An unset or empty variable falls through to the default folder, whereas "off" gives an empty
    // path, which FileIn turns into no file.
    if (const char* v = std::getenv("CW_BAKED_SOUNDS"); v && *v) return std::string(v) == "off" ? fs::path() : fs::path(v);
    // Worked out once per process. If the link can't be read the path is empty and nothing baked
    // is found.
    static const fs::path besideProgram = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec || exe.empty() ? fs::path() : exe.parent_path() / "sounds-baked";
    }();
    return besideProgram;
}

bool ReadText(const fs::path& p, std::string& out) { return ReadFileBytes(p.string(), out); }

}  // namespace

std::uint64_t BakedClips::KeyOf(std::string_view recipeText) {
    // With version 2 this hashes "clip v2", a newline, then the recipe, so raising the version
    // changes the names of all clips at once.
    return Fnv(recipeText, Fnv("clip v" + std::to_string(kVersion) + "\n"));
}

fs::path BakedClips::FileIn(const fs::path& dir, std::uint64_t key) {
    if (dir.empty()) return {};
    char name[32];
    // Zero-padded to 16 digits: key 255 becomes 00000000000000ff.clip. That is 21 characters and a
    // terminator, within the buffer.
    std::snprintf(name, sizeof name, "%016llx.clip", static_cast<unsigned long long>(key));
    return dir / name;
}

fs::path BakedClips::Directory() {
    std::lock_guard lock(gMutex);
    return gOverridden ? gDirectory : FromEnvironment();
}

void BakedClips::SetDirectory(const fs::path& dir) {
    std::lock_guard lock(gMutex);
    // The flag is separate from the path so that an empty override can mean "no baked clips"
    // rather than "use the default".
    gOverridden = true;
    gDirectory = dir;
}

void BakedClips::ResetDirectory() {
    std::lock_guard lock(gMutex);
    gOverridden = false;
    gDirectory.clear();
}

std::optional<BakedClips::Clip> BakedClips::Read(const fs::path& dir, std::uint64_t key) {
    const fs::path file = FileIn(dir, key);
    if (file.empty()) return std::nullopt;
    // Non-blocking, so a FIFO put in the folder cannot hold the load; only regular files are read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Bounds the size before mapping: the header must be there in full, and nothing above
    // kMaxSamples is mapped.
    const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(kHeaderSize) &&
                       static_cast<std::uint64_t>(st.st_size) <= kHeaderSize + kMaxSamples * sizeof(float);
    // The mapping stays valid after the descriptor is closed on the next line.
    void* map = sized ? ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (map == MAP_FAILED) return std::nullopt;
    const std::size_t size = std::size_t(st.st_size);
    const auto* bytes = static_cast<const unsigned char*>(map);
    Header h;
    std::memcpy(&h, bytes, sizeof h);
    std::optional<Clip> out;
    // The count is bounded before it is multiplied, so the product can't overflow. The size must
    // then match exactly: 1000 samples need 40 + 4000 = 4040 bytes, and a cut or extended file is
    // refused.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.version == kVersion && h.key == key && h.sampleRate > 0 &&
        h.count <= kMaxSamples && size == kHeaderSize + h.count * sizeof(float)) {
        Clip c;
        c.sampleRate = static_cast<int>(h.sampleRate);
        c.samples.resize(h.count);
        if (h.count) std::memcpy(c.samples.data(), bytes + kHeaderSize, h.count * sizeof(float));
        // Computed over the copy, so the samples checked are the very ones returned.
        if (Checksum(c.samples.data(), c.samples.size()) == h.checksum) out = std::move(c);
    }
    ::munmap(map, size);
    return out;
}

bool BakedClips::Write(const fs::path& dir, std::uint64_t key, const Clip& clip) {
    const fs::path file = FileIn(dir, key);
    if (file.empty() || clip.sampleRate <= 0 || clip.samples.size() > kMaxSamples) return false;
    std::error_code ec;
    // A failure here isn't reported by itself; opening the temporary file then fails and Write
    // returns false.
    fs::create_directories(dir, ec);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.sampleRate = static_cast<std::uint32_t>(clip.sampleRate);
    h.key = key;
    h.count = clip.samples.size();
    h.checksum = Checksum(clip.samples.data(), clip.samples.size());
    // The process id keeps two bakers from writing into the same temporary file. It sits beside
    // the final file because a rename can't cross file systems.
    const fs::path tmp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(&h), sizeof h);
        o.write(reinterpret_cast<const char*>(clip.samples.data()), static_cast<std::streamsize>(clip.samples.size() * sizeof(float)));
        if (!o) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    // Replaces an existing clip in one step, so a reader opens either the old file or the new one.
    fs::rename(tmp, file, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

ClipBakeResult BakeClips(const fs::path& contentDir, const fs::path& out) {
    ClipBakeResult r;
    std::set<fs::path> wanted;
    std::error_code ec;
    const fs::path audio = contentDir / "audio";
    if (fs::is_directory(audio, ec))
        for (auto it = fs::recursive_directory_iterator(audio, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
            std::string text, error;
            SynthRecipe recipe;
            // Parsing without exceptions yields a discarded value for bad JSON; an unreadable file
            // is given the same value so one test covers both.
            nlohmann::json j = ReadText(it->path(), text) ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
            if (j.is_discarded()) {
                r.skipped.push_back(it->path().string() + ": not readable JSON");
                continue;
            }
            if (!SynthRecipe::Parse(j, recipe, error)) {
                r.skipped.push_back(it->path().string() + ": " + error);
                continue;
            }
            const std::uint64_t key = BakedClips::KeyOf(text);
            // Noted before the write, so a failed write doesn't get an existing file of that name
            // removed below.
            wanted.insert(BakedClips::FileIn(out, key).filename());
            BakedClips::Clip clip{recipe.sampleRate, recipe.Render()};
            // Always compares against a fresh render, which catches changed synthesiser output
            // even when the version was not raised. Two recipes with the same text share one file,
            // and the second counts as kept once the first is written.
            if (auto old = BakedClips::Read(out, key); old && old->sampleRate == clip.sampleRate && old->samples.size() == clip.samples.size() &&
                                                      std::memcmp(old->samples.data(), clip.samples.data(), clip.samples.size() * sizeof(float)) == 0) {
                ++r.kept;
                continue;
            }
            if (BakedClips::Write(out, key, clip))
                ++r.baked;
            else
                r.skipped.push_back(it->path().string() + ": cannot write " + BakedClips::FileIn(out, key).string());
        }
    // With no audio folder the wanted set is empty, so all .clip files directly in the output
    // folder are up for removal. Other extensions are left alone.
    ec.clear();
    if (fs::is_directory(out, ec))
        for (const auto& e : fs::directory_iterator(out, ec))
            if (e.path().extension() == ".clip" && !wanted.count(e.path().filename()) && fs::remove(e.path(), ec)) ++r.removed;
    return r;
}

}  // namespace engine
