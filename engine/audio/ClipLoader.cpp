/*
 * Turns sound files, recipes and raw samples into clips, and resamples chunks for pitched
 * playback. Load picks a file by id, LoadFile reads it, and FromBytes chooses the route by
 * extension. With the mixer open, the sound is decoded into a chunk held by the clip's backend.
 * Without it a WAV or Ogg clip carries little more than a length, taken from headers where
 * possible so that samples needn't be decoded. Recipes keep their samples in both cases, from a
 * baked clip when one fits and from synthesis otherwise. Failures come back as a null clip with a
 * message in error.
 */
#include "engine/audio/ClipLoader.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/audio/ClipBake.h"
#include "engine/audio/MixerDevice.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/core/FileBytes.h"
#include "engine/core/FolderListing.h"

namespace engine {
namespace {

// Tags the backend pointer so a chunk is only taken from clips this loader made.
struct ChunkHolder {
    std::shared_ptr<Mix_Chunk> chunk;
};

// The chunk is given back through Mix_FreeChunk when its last owner lets go.
std::shared_ptr<Mix_Chunk> OwnChunk(Mix_Chunk* c) { return std::shared_ptr<Mix_Chunk>(c, [](Mix_Chunk* p) { Mix_FreeChunk(p); }); }

bool ReadAll(const std::filesystem::path& file, std::string& out, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot read (" + ec.message() + ")";
        return false;
    }
    // Tested before reading, so an oversized file is never brought into memory.
    if (size > ClipLoader::kMaxFileBytes) {
        error = file.string() + ": too large for a sound (" + std::to_string(size) + " bytes)";
        return false;
    }
    if (!ReadFileBytes(file.string(), out)) {
        error = file.string() + ": cannot read";
        return false;
    }
    return true;
}

// Reads a little-endian number from its highest byte down: the bytes 44 AC (hex) give 0xAC44,
// which is 44100. The caller must have checked that the bytes exist.
std::uint64_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// A RIFF file whose chunks claim more bytes than it holds would make the decoder allocate the
// claimed size (up to 4 GB) before it finds the file short: such files are refused first.
bool RiffChunksFit(const std::string& b, std::string& why) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return true;  // the decoder says what it is
    // Starts after the 12 bytes of "RIFF", size and "WAVE". Fewer than 8 bytes at the end can't
    // hold a chunk header and are ignored.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint64_t size = Le(b, at + 4, 4);
        const std::size_t left = b.size() - at - 8;
        if (size > left) {
            why = "its '" + b.substr(at, 4) + "' chunk claims " + std::to_string(size) + " bytes, the file has " + std::to_string(left) + " left";
            return false;
        }
        // Chunks are padded to an even length: one of 5 bytes takes up 8 + 5 + 1 = 14.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return true;
}

// Reads n bytes at `at` of a sound's file or buffer; false when they are not all there.
using ReadAt = std::function<bool(std::uint64_t at, std::size_t n, char* out)>;

std::uint64_t Le(const char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// A plain PCM file's frames and rate from its chunk headers alone, without decoding: 8 or 16 bits,
// the block the format implies, whole frames of data, every chunk within the file. Anything else
// is left to the full read and the decoder, which say what is wrong with it.
bool PcmWavShape(std::uint64_t fileSize, const ReadAt& read, std::uint64_t& frames, std::uint32_t& rate) {
    char head[12];
    if (fileSize < 12 || !read(0, 12, head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return false;
    // The size field leaves out the first 8 bytes. In a 1000 byte file with 492 there, the RIFF
    // part ends at 500, and a format or data chunk reaching past that is refused.
    const std::uint64_t riffEnd = std::min<std::uint64_t>(fileSize, 8 + Le(head + 4, 4));  // only its chunks count
    bool haveFormat = false, haveData = false;
    std::uint32_t block = 0;
    int chunks = 0;
    for (std::uint64_t at = 12; at + 8 <= fileSize; ++chunks) {
        char c[24];
        // The cap on chunks bounds the number of small reads that a file made of tiny chunks could
        // cause.
        if (chunks == 64 || !read(at, 8, c)) return false;
        const std::uint64_t size = Le(c + 4, 4);
        // The loop condition guarantees at + 8 <= fileSize, so this subtraction can't wrap around.
        if (size > fileSize - at - 8) return false;
        const bool inside = at + 8 + size <= riffEnd;
        if (std::memcmp(c, "fmt ", 4) == 0 && !haveData) {
            // The body is placed right behind the 8 byte chunk header, so format field offsets
            // below count from c + 8. A second format chunk is refused as ambiguous.
            if (haveFormat || !inside || size < 16 || !read(at + 8, 16, c + 8)) return false;
            const auto tag = Le(c + 8, 2), channels = Le(c + 10, 2), bits = Le(c + 22, 2);
            rate = static_cast<std::uint32_t>(Le(c + 12, 4));
            block = static_cast<std::uint32_t>(Le(c + 20, 2));
            // The fields must agree with each other: 16-bit stereo at 44100 Hz needs a block of 4
            // bytes and 176400 bytes per second.
            if (tag != 1 || channels < 1 || channels > 8 || rate == 0 || (bits != 8 && bits != 16) ||
                block != channels * bits / 8 || Le(c + 16, 4) != static_cast<std::uint64_t>(rate) * block)
                return false;
            haveFormat = true;
        } else if (std::memcmp(c, "data", 4) == 0 && !haveData) {
            // Data before its format can't be measured. Once a format has been accepted the block
            // is at least 1, so the division is defined.
            if (!haveFormat || !inside || size % block != 0) return false;
            frames = size / block;
            haveData = true;
        }
        // The walk goes on after the data chunk, so a later chunk that claims too much still sends
        // the file to the full read.
        at += 8 + size + (size & 1);
    }
    return haveData;
}

bool PcmWavShape(const std::string& b, std::uint64_t& frames, std::uint32_t& rate) {
    return PcmWavShape(b.size(), [&](std::uint64_t at, std::size_t n, char* out) {
        if (at + n > b.size()) return false;
        std::memcpy(out, b.data() + at, n);
        return true;
    }, frames, rate);
}

std::shared_ptr<AudioClip> LengthOnly(std::uint64_t frames, std::uint32_t rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = static_cast<int>(rate);
    // Divides as double and narrows at the end, so large frame counts keep their precision: 22050
    // frames at 44100 Hz give 0.5 seconds.
    clip->length = static_cast<float>(static_cast<double>(frames) / rate);
    return clip;
}

// Without the mixer a plain PCM file's clip is its length: read from its chunk headers, not its
// samples. nullptr where the whole file has to be read.
std::shared_ptr<AudioClip> WavFromHeaders(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    std::uint64_t frames = 0;
    std::uint32_t rate = 0;
    // A short pread counts as failure, and failing any of these tests only means that the caller
    // reads the whole file instead.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) <= ClipLoader::kMaxFileBytes &&
                    PcmWavShape(std::uint64_t(st.st_size), [fd](std::uint64_t at, std::size_t n, char* out) {
                        return ::pread(fd, out, n, static_cast<off_t>(at)) == static_cast<ssize_t>(n);
                    }, frames, rate);
    ::close(fd);
    return ok ? LengthOnly(frames, rate) : nullptr;
}

// Decodes a whole file with the open mixer.
std::shared_ptr<AudioClip> MixerClip(const std::string& bytes, const std::string& label, std::string& error) {
    // The stream points into bytes without copying, so bytes must outlive the decoding. The 1 in
    // the next call makes the mixer close the stream, even on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!c) {
        error = label + ": not a sound the mixer can read (" + Mix_GetError() + ")";
        return nullptr;
    }
    auto outputFormat = MixerDevice::outputFormat();
    auto clip = std::make_shared<AudioClip>();
    // The decoder has converted the sound to the device's format, so rate and length are in device
    // terms. For 16-bit stereo at 44100 Hz, 352800 bytes are 2 seconds.
    clip->sampleRate = outputFormat.frequency;
    const int frame = outputFormat.bytesPerFrame();
    clip->length = frame > 0 && outputFormat.frequency > 0 ? static_cast<float>(static_cast<double>(c->alen) / frame / outputFormat.frequency) : 0;
    clip->backend = std::make_shared<ChunkHolder>(ChunkHolder{OwnChunk(c)});
    return clip;
}

}  // namespace

// Builds a mono 16-bit WAV in memory so that generated samples can go through the same decoder as
// files. put writes the lowest byte first, as the format requires.
std::string ClipLoader::WavBytes(const std::vector<float>& samples, int sampleRate) {
    std::string out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // 36 is what follows the size field besides the samples: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data header. With 100 samples this is 236 and the whole file is 244 bytes.
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);                             // PCM
    put(1, 2);                             // mono
    put(static_cast<std::uint32_t>(sampleRate), 4);
    put(static_cast<std::uint32_t>(sampleRate) * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(dataBytes, 4);
    for (float s : samples) {
        // Clamped before scaling, because a value above 1 would pass 32767 and wrap to a negative
        // sample.
        float c = s < -1 ? -1 : (s > 1 ? 1 : s);
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767))), 2);
    }
    return out;
}

std::shared_ptr<AudioClip> ClipLoader::FromSamples(std::vector<float> samples, int sampleRate, std::string& error) {
    if (sampleRate <= 0) {
        error = "sample rate must be above 0";
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    if (MixerDevice::isOpen()) {
        clip = MixerClip(WavBytes(samples, sampleRate), "synthesised sound", error);
        if (!clip) return nullptr;
    } else {
        clip = std::make_shared<AudioClip>();
    }
    // Overwrites the device's rate and length with those of the samples, so a generated clip has
    // the same length with and without a mixer.
    clip->sampleRate = sampleRate;
    clip->length = static_cast<float>(static_cast<double>(samples.size()) / sampleRate);
    // Moved last, since the length above still needs the sample count.
    clip->samples = std::move(samples);
    return clip;
}

double ClipLoader::OggLength(const std::string& b, std::string& error) {
    // A page header is at least 27 bytes long, begins with "OggS" and has version 0.
    auto pageAt = [&](std::size_t at) { return at + 27 <= b.size() && b.compare(at, 4, "OggS") == 0 && b[at + 4] == 0; };
    if (!pageAt(0)) {
        error = "not an Ogg stream";
        return -1;
    }
    // The first packet of the first page names the codec and its rate.
    const std::size_t segments = static_cast<unsigned char>(b[26]);
    // The header's last fixed byte counts the entries of the segment table, one byte each, and the
    // first packet follows that table.
    const std::size_t packet = 27 + segments;
    double rate = 0, preSkip = 0;
    if (packet + 16 <= b.size() && b[packet] == 1 && b.compare(packet + 1, 6, "vorbis") == 0) {
        // The rate comes after the type byte, "vorbis", a 4 byte version and a channel count: 1 +
        // 6 + 4 + 1 = 12.
        rate = static_cast<double>(Le(b, packet + 12, 4));
    } else if (packet + 19 <= b.size() && b.compare(packet, 8, "OpusHead") == 0) {
        rate = 48000;  // Opus positions count 48 kHz samples whatever the input rate was
        preSkip = static_cast<double>(Le(b, packet + 10, 2));
    } else {
        error = "an Ogg stream that is neither Vorbis nor Opus";
        return -1;
    }
    if (rate <= 0) {
        error = "an Ogg stream with a sample rate of 0";
        return -1;
    }
    // The last page's granule position is the stream's length in samples.
    for (std::size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        if (pageAt(at)) {
            const auto granule = static_cast<std::int64_t>(Le(b, at + 6, 8));
            // A position of -1 marks a page on which no packet ends, so it gives no length.
            if (granule < 0) {
                error = "an Ogg stream whose last page has no position";
                return -1;
            }
            // Opus counts samples to be dropped at the start. A position of 96312 with 312 to skip
            // leaves 96000, or 2 seconds at 48 kHz.
            double samples = static_cast<double>(granule) - preSkip;
            return samples > 0 ? samples / rate : 0;
        }
        if (at == 0) break;
    }
    error = "an Ogg stream with no pages";
    return -1;
}

std::shared_ptr<AudioClip> ClipLoader::LoadFile(const std::filesystem::path& file, std::string& error) {
    // Only worthwhile without a mixer, which would need the samples. When the headers don't settle
    // it, the full read below follows and reports any error.
    if (!MixerDevice::isOpen() && file.extension() == ".wav")
        if (auto clip = WavFromHeaders(file)) return clip;
    std::string bytes;
    if (!ReadAll(file, bytes, error)) return nullptr;
    return FromBytes(bytes, file.extension().string(), file.string(), error);
}

std::shared_ptr<AudioClip> ClipLoader::FromBytes(const std::string& bytes, const std::string& ext, const std::string& label,
                                                 std::string& error) {
    if (ext == ".json") {
        auto j = nlohmann::json::parse(bytes, nullptr, false);
        if (j.is_discarded()) {
            error = label + ": not valid JSON";
            return nullptr;
        }
        SynthRecipe r;
        if (!SynthRecipe::Parse(j, r, error)) {
            error = label + ": " + error;
            return nullptr;
        }
        // Baked at build time from this exact text, else synthesised now.
        auto baked = BakedClips::Read(BakedClips::Directory(), BakedClips::KeyOf(bytes));
        // A baked clip whose rate differs from the recipe's is passed over and the recipe
        // rendered, so samples and rate belong together.
        const bool usable = baked && baked->sampleRate == r.sampleRate;
        auto clip = FromSamples(usable ? std::move(baked->samples) : r.Render(), r.sampleRate, error);
        if (!clip) error = label + ": " + error;
        return clip;
    }
    if (ext != ".wav" && ext != ".ogg") {
        error = label + ": sounds are .wav, .ogg or .json recipes";
        return nullptr;
    }
    // Comes before both decoders, the mixer's and SDL's, so neither sees a chunk larger than the
    // file.
    if (std::string why; ext == ".wav" && !RiffChunksFit(bytes, why)) {
        error = label + ": not a readable WAV sound (" + why + ")";
        return nullptr;
    }
    if (MixerDevice::isOpen()) return MixerClip(bytes, label, error);
    auto clip = std::make_shared<AudioClip>();
    if (ext == ".ogg") {
        std::string why;
        // A negative length signals failure; 0 is a valid, empty sound.
        double length = OggLength(bytes, why);
        if (length < 0) {
            error = label + ": not a readable Ogg sound (" + why + ")";
            return nullptr;
        }
        clip->length = static_cast<float>(length);
        return clip;
    }
    // Without the mixer only the length is kept: a plain PCM file's header gives it.
    std::uint64_t frames = 0;
    std::uint32_t rate = 0;
    if (PcmWavShape(bytes, frames, rate)) return LengthOnly(frames, rate);
    // Reached by WAV files that the header check doesn't accept, such as those in other sample
    // formats. SDL decodes them just to measure the result.
    SDL_AudioSpec outputFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &outputFormat, &buffer, &length)) {
        error = label + ": not a readable WAV sound (" + SDL_GetError() + ")";
        return nullptr;
    }
    const int frame = (SDL_AUDIO_BITSIZE(outputFormat.format) / 8) * outputFormat.channels;
    clip->sampleRate = outputFormat.freq;
    clip->length = frame > 0 && outputFormat.freq > 0 ? static_cast<float>(static_cast<double>(length) / frame / outputFormat.freq) : 0;
    // The decoded samples are dropped, as there is no mixer to play them.
    SDL_FreeWAV(buffer);
    return clip;
}

std::shared_ptr<AudioClip> ClipLoader::Load(const std::filesystem::path& contentDir, const std::string& id, std::string& error) {
    const auto base = contentDir / "audio";
    const auto stem = base / id;
    // One look at the folder answers for the three kinds; only a listed name is checked.
    const FolderListing::Names folder = FolderListing::Of(stem.parent_path());
    // The order is the precedence: a .wav hides an .ogg and a .json of the same id. The first
    // regular file found settles the outcome, even if it then fails to load.
    for (const char* ext : {".wav", ".ogg", ".json"}) {
        auto file = base / (id + ext);
        // If the folder couldn't be listed, each name is checked on disk instead.
        if (folder.known && !folder.Has(file.filename().string())) continue;
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return LoadFile(file, error);
    }
    error = "sound '" + id + "' not found (" + (base / id).string() + ".wav, .ogg or .json)";
    return nullptr;
}

// The pointer is borrowed and valid only while the clip keeps its backend. It is null for clips
// made without the mixer.
Mix_Chunk* ClipLoader::ChunkOf(const AudioClip& clip) {
    // Only this loader sets backends, always to a ChunkHolder.
    auto* h = static_cast<ChunkHolder*>(clip.backend.get());
    return h ? h->chunk.get() : nullptr;
}

std::shared_ptr<Mix_Chunk> ClipLoader::Pitched(const Mix_Chunk& chunk, float pitch) {
    const auto outputFormat = MixerDevice::outputFormat();
    // The interpolation works on 16-bit samples. For other output formats the null result makes
    // StartVoice play the chunk at its normal pitch.
    if (SDL_AUDIO_BITSIZE(outputFormat.format) != 16 || outputFormat.channels <= 0 || pitch <= 0) return nullptr;
    const int ch = outputFormat.channels;
    const std::size_t inFrames = chunk.alen / (2u * ch);
    if (inFrames < 2) return nullptr;
    // Pitch 2 turns 1000 frames into 500, pitch 0.5 into 2000. At least one frame is produced.
    const std::size_t outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(inFrames / pitch));
    // Must come from SDL's allocator, because the mixer frees it along with the chunk.
    auto* out = static_cast<Sint16*>(SDL_malloc(outFrames * ch * 2));
    if (!out) return nullptr;
    std::vector<Sint16> in(inFrames * ch);
    std::memcpy(in.data(), chunk.abuf, in.size() * 2);
    for (std::size_t f = 0; f < outFrames; ++f) {
        // Each output frame blends the two input frames around its position. At pitch 1.5, output
        // frame 3 falls at 4.5, halfway between frames 4 and 5.
        const double pos = f * static_cast<double>(pitch);
        // Stopping at the last but one frame keeps i + 1 in range. With 10 frames at pitch 0.5,
        // output frame 19 falls at 9.5: i is 8 and frac is capped at 1, which repeats frame 9.
        const std::size_t i = std::min(static_cast<std::size_t>(pos), inFrames - 2);
        const double frac = std::min(1.0, pos - i);
        for (int c = 0; c < ch; ++c)
            out[f * ch + c] = static_cast<Sint16>(in[i * ch + c] * (1 - frac) + in[(i + 1) * ch + c] * frac);
    }
    // The chunk refers to this buffer without copying it, so the buffer is freed by hand only if
    // no chunk was made.
    Mix_Chunk* c = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(outFrames * ch * 2));
    if (!c) {
        SDL_free(out);
        return nullptr;
    }
    c->allocated = 1;  // Mix_FreeChunk frees the samples too
    c->volume = chunk.volume;
    return OwnChunk(c);
}

// Runs during static initialisation, which makes Load the clip loader of Assets without a call
// from elsewhere.
static const bool kClipLoaderInstalled = (Assets::SetClipLoader(&ClipLoader::Load), true);

}  // namespace engine
