/*
 * Exercises the engine's audio from file bytes to played sound. Small writers build WAV, Ogg and
 * recipe files byte by byte in a temporary folder, the loader turns an id into a clip with a
 * length and rate, and a source plays that clip against stepped frames. Most source tests run
 * without a device, so playing there is pure timekeeping; the last group opens SDL's file-writing
 * driver and looks for real samples in its output. The driver choice travels through the
 * process-wide environment, so it has to be set before an engine or device is created and put back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLoader.h"
#include "engine/audio/MixerDevice.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/core/Time.h"
#include "tests/support/SceneFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;
using engine::ClipLoader;

// The parent folder is created first because ofstream doesn't make directories. The stream is a
// temporary, so the file is flushed and closed before the function returns and can be read at
// once.
void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A PCM WAV image written here (not by the loader) of `frames` frames of a quiet square wave.
std::string Wav(int channels, int rate, int bits, int frames) {
    std::string out;
    // Appends the low `bytes` bytes of v, least significant first, as RIFF wants: put(22050, 4)
    // gives 22 56 00 00 in hex.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // Bytes in one frame across all channels; 16 bit stereo gives 2 * 16 / 8 = 4.
    const int block = channels * bits / 8;
    const std::uint32_t data = static_cast<std::uint32_t>(frames * block);
    out += "RIFF";
    // The RIFF size counts what follows the size field: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data chunk's header make 36, plus the samples.
    put(36 + data, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * block, 4);
    put(block, 2);
    put(bits, 2);
    out += "data";
    put(data, 4);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            // Twenty frames high, then twenty low, so a period is 40 frames whatever the rate.
            const bool high = (f / 20) % 2 == 0;
            // 8 bit WAV samples are unsigned around 128, so 160 and 96 lie 32 above and below
            // silence. 16 bit samples are signed; -4000 passes through uint16_t as 61536 and is
            // written as 60 F0.
            if (bits == 8) put(high ? 160 : 96, 1);
            else put(static_cast<std::uint16_t>(high ? 4000 : -4000), 2);
        }
    return out;
}

// One Ogg page carrying a single packet.
std::string OggPage(std::int64_t granule, const std::string& packet, int sequence) {
    std::string p = "OggS";
    p.push_back(0);
    // Flag 2 marks the page that begins a stream, so it is set on sequence 0 alone.
    p.push_back(sequence == 0 ? 2 : 0);
    for (int i = 0; i < 8; ++i) p.push_back(static_cast<char>((static_cast<std::uint64_t>(granule) >> (8 * i)) & 0xFF));
    // The stream's serial number; it is the same in each page so that they all belong to one
    // logical stream.
    p += std::string("\x01\x02\x03\x04", 4);
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<char>((sequence >> (8 * i)) & 0xFF));
    // The checksum field is filled with zeros, not computed from the page.
    p += std::string(4, '\0');
    // One segment, whose length is the single byte that follows. A packet must therefore stay
    // under 255 bytes: 255 would mean that it continues in another segment.
    p.push_back(1);
    p.push_back(static_cast<char>(packet.size()));
    return p + packet;
}

// Builds a Vorbis identification packet: type byte and name, a zero version, two channels, then
// the rate, least significant byte first. The fields after the rate are zeros, so the packet tells
// a reader the rate but can't set up real decoding.
std::string VorbisId(std::uint32_t rate) {
    std::string id = "\x01vorbis";
    id += std::string(4, '\0');
    id.push_back(2);
    for (int i = 0; i < 4; ++i) id.push_back(static_cast<char>((rate >> (8 * i)) & 0xFF));
    return id + std::string(15, '\0');
}

// A clip with an id and a length but no samples, which is enough where playing is just counted
// time. Tests pass its raw pointer to a source, so they keep the shared_ptr in a local while
// frames are stepped.
std::shared_ptr<AudioClip> MakeClip(float length) {
    auto c = std::make_shared<AudioClip>();
    c->id = "made";
    c->length = length;
    return c;
}

// ---- sources on the silent backend (tests run headless) ----

class AudioSourceTest : public cwtest::SceneFixture {
protected:
    // The recipe file and contentDir come before the base SetUp, so whatever that sets up from
    // contentDir already finds beep.json.
    void SetUp() override {
        content = std::make_unique<cwtest::TempDir>();
        WriteFile(content->path() / "audio" / "beep.json", R"({"synth":"tone","duration":0.25,"frequency":660})");
        contentDir = content->path();
        SceneFixture::SetUp();
    }
    // `extra` is pasted as raw JSON after the last field, so it has to begin with a comma, as in
    // `,"volume":0.5`. playOnAwake is off so that the clock starts at the test's own Play call.
    AudioSource* Source(const std::string& extra = "") {
        LoadScene(R"({"objects":[{"name":"Speaker","components":[{"type":"AudioSource","playOnAwake":false)" + extra + "}]}]}");
        return Get<AudioSource>("Speaker");
    }
    std::unique_ptr<cwtest::TempDir> content;
};

// Guards what the other source tests rest on: if a real device were used here, their results would
// no longer depend on stepped frames alone.
TEST_F(AudioSourceTest, TestsRunOnTheSilentBackend) {
    auto* m = engine->GetModule<engine::AudioModule>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->silent());
    EXPECT_FALSE(m->silentReason().empty());
}

// A clip lasts length / pitch seconds: 0.5 s is 10 frames of 0.05 s at pitch 1, 5 frames at pitch
// 2 and 20 at pitch 0.5. The cases sit on both sides of that edge, and reaching the length exactly
// counts as ended. The looping case runs 2 s, four times the length.
TEST_F(AudioSourceTest, IsPlayingForTheClipLengthScaledByPitch) {
    auto clip = MakeClip(0.5f);
    const struct {
        float pitch;
        bool loop;
        int frames;  // of 0.05 s
        bool playing;
    } cases[] = {
        {1, false, 0, true}, {1, false, 5, true}, {1, false, 9, true}, {1, false, 10, false}, {1, false, 20, false},
        {2, false, 4, true}, {2, false, 5, false},
        {0.5f, false, 19, true}, {0.5f, false, 20, false},
        {1, true, 40, true},
    };
    auto* s = Source();
    for (auto& c : cases) {
        // One source serves all the cases, so playback left from the case before is ended before
        // the settings change.
        s->Stop();
        s->clip = clip.get();
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->Play();
        StepFrames(c.frames, 0.05);
        EXPECT_EQ(s->isPlaying(), c.playing) << "pitch " << c.pitch << " loop " << c.loop << " after " << c.frames << " frames";
    }
}

TEST_F(AudioSourceTest, PlaysOnTheUnscaledClock) {
    auto clip = MakeClip(0.3f);
    auto* s = Source();
    s->clip = clip.get();
    // Scaled time stands still from here, yet four frames must still move the source to 0.2 s.
    // After six it has reached the 0.3 s length, stops, and reports time 0 again.
    engine::Time::timeScale(0);
    s->Play();
    StepFrames(4, 0.05);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    StepFrames(2, 0.05);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    auto clip = MakeClip(0.5f);
    auto* s = Source();
    s->clip = clip.get();
    s->Play();
    StepFrames(4, 0.05);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // A full second passes, twice the clip's length, so a clock that kept running while paused
    // would show up in the time below.
    StepFrames(20, 0.05);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // From the held 0.2 s, five frames lead to 0.45 s, still inside the clip; the one after
    // reaches 0.5 s and ends it.
    StepFrames(5, 0.05);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.45f, 1e-4);
    StepFrames(1, 0.05);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingTimeWrapsAround) {
    auto clip = MakeClip(0.4f);
    auto* s = Source();
    s->clip = clip.get();
    s->loop = true;
    s->Play();
    StepFrames(10, 0.05);  // 0.5 s
    EXPECT_TRUE(s->isPlaying());
    // 0.5 s played of a 0.4 s loop leaves 0.1 s into the second round.
    EXPECT_NEAR(s->time(), 0.1f, 1e-4);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOneShotPlaysAlongsideAndStopEndsIt) {
    auto shortClip = MakeClip(0.2f), longClip = MakeClip(0.6f);
    auto* s = Source();
    // No clip is set on the source itself, so isPlaying() has to take one-shots into account.
    s->PlayOneShot(shortClip.get(), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    s->PlayOneShot(longClip.get());
    EXPECT_EQ(s->oneShotsPlaying(), 2);
    // At 0.25 s the 0.2 s sound is over and the 0.6 s one still runs. Eight more frames make 0.65
    // s, past both.
    StepFrames(5, 0.05);
    EXPECT_EQ(s->oneShotsPlaying(), 1);
    EXPECT_TRUE(s->isPlaying());
    StepFrames(8, 0.05);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotsPlaying(), 0);

    s->PlayOneShot(longClip.get());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // A null clip is ignored: it neither crashes nor counts as playing.
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeLoadsTheRecipeClipAndDisablingStops) {
    LoadScene(R"({"objects":[{"name":"Speaker","components":[{"type":"AudioSource","clip":"beep","playOnAwake":true}]}]})");
    auto* s = Get<AudioSource>("Speaker");
    ASSERT_NE(s->clip, nullptr);
    EXPECT_NEAR(s->clip->length, 0.25f, 1e-6);
    EXPECT_TRUE(s->isPlaying());
    // The recipe's 0.25 s is five frames, so after four it is still playing and the disabling
    // below interrupts a live sound.
    StepFrames(4, 0.05);
    EXPECT_TRUE(s->isPlaying());
    s->enabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->enabled(true);  // plays again from the start
    // Four frames followed by one tell a restart from a resume: had the source gone on from 0.2 s,
    // it would have ended after the first of these frames.
    StepFrames(4, 0.05);
    EXPECT_TRUE(s->isPlaying());
    StepFrames(1, 0.05);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, MissingClipFailsTheLoadWithItsName) {
    auto errors = LoadSceneErrors(R"({"objects":[{"name":"S","components":[{"type":"AudioSource","clip":"nothing_here"}]}]})");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("sound 'nothing_here' not found"), std::string::npos) << errors[0];
}

TEST_F(AudioSourceTest, BadSettingsFailTheLoad) {
    // Volume is tried above its range. A pitch of 0 has to be refused because length / pitch has
    // no value there.
    for (const char* extra : {R"(,"volume":1.5)", R"(,"pitch":0)"}) {
        auto errors = LoadSceneErrors(std::string(R"({"objects":[{"name":"S","components":[{"type":"AudioSource")") + extra + "}]}]}");
        EXPECT_FALSE(errors.empty()) << extra;
    }
}

// ---- clip files ----

class AudioClipLoading : public ::testing::Test {
protected:
    // The id carries no extension; the loader looks for it in the "audio" folder, which is where
    // Put writes.
    std::shared_ptr<AudioClip> Load(const std::string& id, std::string& error) { return ClipLoader::Load(dir.path(), id, error); }
    void Put(const std::string& name, const std::string& bytes) { WriteFile(dir.path() / "audio" / name, bytes); }
    cwtest::TempDir dir;
};

// The length is frames / rate, 11025 / 22050 = 0.5 s, and channels and bit depth must not change
// it. Each case overwrites the same w.wav, so a result remembered by id would give a wrong length
// from the second case on.
TEST_F(AudioClipLoading, WavLengthFromItsFormat) {
    const struct {
        int channels, rate, bits, frames;
        float length;
    } cases[] = {
        {1, 22050, 16, 11025, 0.5f},
        {2, 44100, 16, 44100, 1.0f},
        {1, 8000, 8, 2000, 0.25f},
        {2, 48000, 16, 12000, 0.25f},
        {2, 44100, 16, 132300, 3.0f},  // the size of the shop's music
    };
    for (auto& c : cases) {
        Put("w.wav", Wav(c.channels, c.rate, c.bits, c.frames));
        std::string error;
        auto clip = Load("w", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_NEAR(clip->length, c.length, 1e-5) << c.channels << "ch " << c.rate << " Hz " << c.bits << " bit";
        EXPECT_EQ(clip->sampleRate, c.rate);
    }
}

// SDL's decoder's length and rate of a WAV image, or nullopt where it refuses it.
std::optional<std::pair<float, int>> DecodedShape(const std::string& bytes) {
    SDL_AudioSpec decoded;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands rw over to SDL, which closes it on success and on failure alike, so neither path
    // has to.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &decoded, &buffer, &length)) return std::nullopt;
    SDL_FreeWAV(buffer);
    // SDL reports the length in bytes, so it is divided by the bytes of a frame and then by the
    // rate. The division is done in double and rounded to float once, because the test compares
    // the result for exact equality.
    const int frame = (SDL_AUDIO_BITSIZE(decoded.format) / 8) * decoded.channels;
    return std::make_pair(static_cast<float>(static_cast<double>(length) / frame / decoded.freq), decoded.freq);
}

// The size field holds the body's own size, while an odd body is followed by a zero byte to keep
// the next chunk on an even offset. "INFOabc" is stored with size 7 but takes 8 bytes.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id;
    for (int i = 0; i < 4; ++i) c.push_back(static_cast<char>((body.size() >> (8 * i)) & 0xFF));
    return c + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// Headless, a WAV's length is read from its header where it can be, else from the decoder: either
// way it is what the decoder says, and what the decoder refuses stays refused.
TEST_F(AudioClipLoading, HeadlessWavLengthIsTheDecodersLength) {
    // Wraps finished chunks in a RIFF header; the extra 4 in the size is the "WAVE" tag.
    auto riff = [](const std::string& chunks) {
        std::string size;
        for (int i = 0; i < 4; ++i) size.push_back(static_cast<char>(((chunks.size() + 4) >> (8 * i)) & 0xFF));
        return "RIFF" + size + "WAVE" + chunks;
    };
    const std::string plain = Wav(2, 44100, 16, 4410);
    // Cuts the image at its fixed offsets: 12 bytes of RIFF header, 24 of format chunk, then the
    // data chunk from 36 to the end.
    const std::string fmt = plain.substr(12, 24), data = plain.substr(36);
    // Overwrites one 16 bit field of the format chunk. `at` counts from the chunk's start, with
    // its 8 byte header included, so 8 is the format tag and 20 the block size.
    auto withFormat = [&](int at, std::uint16_t v) {
        std::string f = fmt;
        f[at] = static_cast<char>(v & 0xFF);
        f[at + 1] = static_cast<char>(v >> 8);
        return f;
    };
    // No expected result is listed, since SDL's decoder gives it for each case, refusals included.
    // Some sizes are chosen with care: 4410 * 4 - 2 bytes are 4409 whole frames and half of
    // another, and the RIFF size of 32 covers "WAVE", the format chunk and just the first 4 bytes
    // of the data chunk's header.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"mono 16 bit", Wav(1, 22050, 16, 11025)},
        {"stereo 16 bit", plain},
        {"mono 8 bit", Wav(1, 8000, 8, 2001)},
        {"a list chunk of odd size before the data", riff(fmt + Chunk("LIST", "INFOabc") + data)},
        {"a chunk after the data", riff(fmt + data + Chunk("cue ", std::string(24, '\0')))},
        {"a longer format chunk", riff(Chunk("fmt ", fmt.substr(8) + std::string(2, '\0')) + data)},
        {"half a frame of data", riff(fmt + Chunk("data", data.substr(8, 4410 * 4 - 2)))},
        {"24 bit", riff(Chunk("fmt ", std::string("\x01\0\x01\0\x22\x56\0\0\x66\x02\x01\0\x03\0\x18\0", 16)) +
                        Chunk("data", std::string(3 * 2205, '\x10')))},
        {"a block size the format does not imply", riff(withFormat(20, 6) + data)},
        {"float samples", riff(withFormat(8, 3) + data)},
        {"data before the format", riff(data + fmt)},
        {"no data chunk", riff(fmt)},
        {"no format chunk", riff(data)},
        {"a RIFF size that ends before the data", plain.substr(0, 4) + std::string("\x20\0\0\0", 4) + plain.substr(8)},
    };
    std::string many = fmt;
    // Each junk chunk takes 10 bytes, so the 70 of them push the data chunk to offset 12 + 24 +
    // 700 = 736.
    for (int i = 0; i < 70; ++i) many += Chunk("junk", "ab");
    const std::string longList[] = {riff(many + data)};
    for (auto& c : cases) {
        // An id can match any of three extensions, so all of them are cleared and the file written
        // next is the sole candidate. Removing a file that isn't there is no error.
        for (const char* ext : {".wav", ".ogg", ".json"}) fs::remove(dir.path() / "audio" / (std::string("w") + ext));
        Put("w.wav", c.bytes);
        const auto decoded = DecodedShape(c.bytes);
        std::string fileError, bytesError;
        auto fromFile = Load("w", fileError);
        // The same bytes go in directly as well, so that reading from a file and reading from
        // memory are held to the same answer.
        auto fromBytes = ClipLoader::FromBytes(c.bytes, ".wav", "w.wav", bytesError);
        for (auto* clip : {&fromFile, &fromBytes}) {
            const std::string& error = clip == &fromFile ? fileError : bytesError;
            // Checks both directions: a clip exists exactly when the decoder accepted the bytes.
            ASSERT_EQ(*clip != nullptr, decoded.has_value()) << c.what << ": " << error;
            if (!*clip) {
                EXPECT_NE(error.find("not a readable WAV sound"), std::string::npos) << c.what << ": " << error;
                continue;
            }
            // Exact on purpose: a length worked out from the header must round to the same float
            // as one from the decoder.
            EXPECT_EQ((*clip)->length, decoded->first) << c.what;
            EXPECT_EQ((*clip)->sampleRate, decoded->second) << c.what;
        }
    }
    // Many chunks before the data: read whole, with the same result.
    Put("w.wav", longList[0]);
    std::string error;
    auto clip = Load("w", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->length, DecodedShape(longList[0])->first);
    // A chunk past the data that claims more than the file holds is still refused by name.
    Put("w.wav", riff(fmt + data) + "junk" + std::string("\xe8\x03\0\0", 4));
    // The bytes e8 03 00 00 are 1000, least significant first. The chunk stands after the end
    // given by the RIFF size and has no body at all, and it is still checked against the file's
    // real size.
    EXPECT_FALSE(Load("w", error));
    EXPECT_NE(error.find("'junk' chunk claims 1000 bytes"), std::string::npos) << error;
}

TEST_F(AudioClipLoading, GarbageFilesGiveAClearError) {
    // Cutting the WAV at 30 bytes ends it inside the format chunk, which runs from 12 to 36.
    // Offset 40 is the data chunk's size field; 90 ff ff ff there reads as 0xFFFFFF90, the
    // 4294967184 in the message.
    const struct {
        const char* file;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"bad.wav", "this is not a sound at all, just text", "not a readable WAV sound"},
        {"bad.wav", "", "not a readable WAV sound"},
        {"bad.wav", Wav(1, 22050, 16, 100).substr(0, 30), "not a readable WAV sound"},
        // a data chunk claiming ~4 GB in a small file is refused before anything is allocated
        {"bad.wav", Wav(1, 22050, 16, 100).replace(40, 4, "\x90\xff\xff\xff"), "'data' chunk claims 4294967184 bytes"},
        {"bad.ogg", "OggX definitely not ogg", "not a readable Ogg sound"},
        {"bad.ogg", OggPage(0, "\x01theora" + std::string(20, '\0'), 0), "neither Vorbis nor Opus"},
        {"bad.json", "{\"synth\": ", "not valid JSON"},
        {"bad.json", R"({"synth":"trumpet"})", "unknown synth 'trumpet'"},
    };
    for (auto& c : cases) {
        // The cases switch between extensions under one id, so a bad.wav left behind could be
        // loaded in place of the bad.ogg being tested.
        for (const char* ext : {".wav", ".ogg", ".json"}) fs::remove(dir.path() / "audio" / (std::string("bad") + ext));
        Put(c.file, c.bytes);
        std::string error;
        auto clip = Load("bad", error);
        EXPECT_FALSE(clip) << c.file;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.file << ": " << error;
        EXPECT_NE(error.find(c.file), std::string::npos) << "names the file: " << error;
    }
}

TEST_F(AudioClipLoading, MissingSoundNamesTheFilesTried) {
    std::string error;
    // Nothing has been written, so even the "audio" folder is absent; that has to give the same
    // plain message, not an exception.
    EXPECT_FALSE(Load("ghost", error));
    EXPECT_NE(error.find("sound 'ghost' not found"), std::string::npos) << error;
    EXPECT_NE(error.find(".wav, .ogg or .json"), std::string::npos) << error;
}

TEST_F(AudioClipLoading, OggLengthFromTheLastPage) {
    std::string error;
    // A Vorbis page's granule position counts samples, so the last page gives 66150 / 44100 = 1.5
    // s. The page before it has position 0, which taken alone would mean no length.
    const std::string vorbis = OggPage(0, VorbisId(44100), 0) + OggPage(0, std::string(40, 'x'), 1) + OggPage(66150, std::string(60, 'y'), 2);
    EXPECT_NEAR(ClipLoader::OggLength(vorbis, error), 1.5, 1e-9) << error;

    std::string opusHead = "OpusHead";
    opusHead += std::string("\x01\x01\x38\x01", 4);  // version, channels, pre-skip 312
    // The four bytes 80 BB 00 00 are 48000, the input rate.
    opusHead += std::string("\x80\xBB\x00\x00\x00\x00\x00", 7);
    // Opus positions run at 48 kHz and include the pre-skip, which has to be taken off: (48312 -
    // 312) / 48000 = 1.0 s.
    const std::string opus = OggPage(0, opusHead, 0) + OggPage(48000 + 312, std::string(30, 'z'), 1);
    EXPECT_NEAR(ClipLoader::OggLength(opus, error), 1.0, 1e-9) << error;

    Put("v.ogg", vorbis);
    // The packets are filler and not decodable audio, so the headless load succeeds by page
    // arithmetic alone.
    auto clip = Load("v", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_NEAR(clip->length, 1.5f, 1e-6);

    // Twenty bytes end inside the first page's 27 byte fixed header; failure is reported as a
    // negative length.
    EXPECT_LT(ClipLoader::OggLength(vorbis.substr(0, 20), error), 0);
}

// ---- synthesis ----

TEST(AudioSynth, RecipeLengthsAndSampleCounts) {
    // The sample count is duration * sampleRate: 0.4 * 44100 = 17640. The tone and click recipes
    // leave out both fields and so pin the defaults: 0.3 s and 0.03 s at 44100 Hz give 13230 and
    // 1323.
    const struct {
        const char* recipe;
        float length;
        std::size_t samples;
    } cases[] = {
        {R"({"synth":"bell","duration":0.4,"frequency":880,"volume":0.5})", 0.4f, 17640},
        {R"({"synth":"tone"})", 0.3f, 13230},
        {R"({"synth":"click"})", 0.03f, 1323},
        {R"({"synth":"coins","sampleRate":22050,"duration":0.5})", 0.5f, 11025},
        {R"({"synth":"noise","duration":1,"sampleRate":8000,"seed":7})", 1.0f, 8000},
    };
    for (auto& c : cases) {
        engine::SynthRecipe r;
        std::string error;
        ASSERT_TRUE(engine::SynthRecipe::Parse(nlohmann::json::parse(c.recipe), r, error)) << c.recipe << ": " << error;
        auto samples = r.Render();
        EXPECT_EQ(samples.size(), c.samples) << c.recipe;
        auto clip = ClipLoader::FromSamples(samples, r.sampleRate, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_NEAR(clip->length, c.length, 1e-6) << c.recipe;
    }
}

TEST(AudioSynth, SoundsStartAndEndSilentAndStayWithinTheVolume) {
    for (const char* kind : {"bell", "coins", "click", "tone", "noise"}) {
        engine::SynthRecipe r;
        std::string error;
        ASSERT_TRUE(engine::SynthRecipe::Parse({{"synth", kind}, {"volume", 0.4}}, r, error)) << error;
        auto s = r.Render();
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, 0.4f + 1e-6f) << kind;
        EXPECT_GT(peak, 0.1f) << kind << " is audible";
        // A sound that began or ended away from zero would jump there and be heard as a click.
        EXPECT_NEAR(s.front(), 0, 1e-6) << kind;
        EXPECT_NEAR(s.back(), 0, 1e-6) << kind;
        // Rendering twice from one recipe must match sample for sample, noise included, so Render
        // can't carry random state from one call to the next.
        EXPECT_EQ(s, r.Render()) << kind << " renders the same twice";
    }
}

TEST(AudioSynth, BellRingsOut) {
    engine::SynthRecipe r;
    std::string error;
    ASSERT_TRUE(engine::SynthRecipe::Parse({{"synth", "bell"}, {"duration", 1.0}}, r, error)) << error;
    auto s = r.Render();
    // Root mean square level of the samples in [from, to); the range must not be empty, as its
    // size is the divisor.
    auto rms = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
        return std::sqrt(sum / (to - from));
    };
    const std::size_t q = s.size() / 4;
    // The first quarter has to be over four times as loud as the last, which a tone of steady
    // level would fail.
    EXPECT_GT(rms(0, q), 4 * rms(3 * q, 4 * q));
}

TEST(AudioSynth, ToneHasItsFrequency) {
    engine::SynthRecipe r;
    std::string error;
    ASSERT_TRUE(engine::SynthRecipe::Parse({{"synth", "tone"}, {"frequency", 500}, {"duration", 1.0}, {"sampleRate", 8000}}, r, error)) << error;
    auto s = r.Render();
    // Counts sign changes, with zero taken as positive. 500 Hz over 1 s gives about 1000, and the
    // margin of 4 absorbs the sound's two ends.
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    EXPECT_NEAR(crossings, 1000, 4);  // two a period
}

TEST(AudioSynth, BadRecipesNameTheField) {
    // Each recipe is well-formed JSON, so it is the recipe check that refuses it and not the JSON
    // parser. The misspelt "lenght" is deliberate: an unknown field has to be reported, not passed
    // over in favour of the default.
    const struct {
        const char* recipe;
        const char* message;
    } cases[] = {
        {R"({"duration":1})", "needs \"synth\""},
        {R"({"synth":"bell","duration":-1})", "'duration' must be between"},
        {R"({"synth":"bell","duration":60})", "'duration' must be between"},
        {R"({"synth":"tone","volume":2})", "'volume' must be between"},
        {R"({"synth":"tone","frequency":"high"})", "'frequency' must be a number"},
        {R"({"synth":"tone","wave":"organ"})", "'wave' must be"},
        {R"({"synth":"tone","sampleRate":100})", "'sampleRate' must be"},
        {R"({"synth":"noise","seed":-3})", "'seed' must be"},
        {R"({"synth":"tone","lenght":1})", "unknown field 'lenght'"},
        {R"([1,2])", "a JSON object"},
    };
    for (auto& c : cases) {
        engine::SynthRecipe r;
        std::string error;
        EXPECT_FALSE(engine::SynthRecipe::Parse(nlohmann::json::parse(c.recipe), r, error)) << c.recipe;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.recipe << ": " << error;
    }
}

// ---- backend choice ----

class ScopedEnv {
public:
    // A null value means that the variable is to be unset for the scope.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string, because the pointer from getenv may stop being
        // valid once setenv runs.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty _old means the variable wasn't set before, so it is removed again and not left
        // as an empty string.
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    // Kept as a bare pointer and used again in the destructor, so the name must outlive the
    // object; string literals do.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(AudioModuleChoice, SilenceWhenHeadlessOrDummyDriver) {
    // Headless is silent whatever the driver says; with a window, "dummy" asks for silence while
    // another driver or none does not.
    const struct {
        bool headless;
        const char* driver;
        bool silent;
    } cases[] = {
        {true, nullptr, true}, {true, "pulseaudio", true}, {false, "dummy", true}, {false, "pulseaudio", false}, {false, nullptr, false},
    };
    for (auto& c : cases) {
        ScopedEnv env("SDL_AUDIODRIVER", c.driver);
        EXPECT_EQ(engine::AudioModule::SilenceRequested(c.headless), c.silent) << c.headless << " " << (c.driver ? c.driver : "unset");
    }
}

TEST(AudioModuleChoice, WindowedEngineWithDummyDriverIsSilent) {
    // Declared before the engine, so the driver is in place when the engine is built and is
    // restored after the engine is gone.
    ScopedEnv env("SDL_AUDIODRIVER", "dummy");
    cwtest::TempDir content;
    engine::EngineOptions o;
    o.contentDir = content.path();
    o.headless = false;
    engine::Engine e(o);
    auto* m = e.GetModule<engine::AudioModule>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->silent());
    // Silence here means that the device was never opened, not that it plays at no volume.
    EXPECT_FALSE(engine::MixerDevice::isOpen());
}

// ---- the mixer backend, on SDL's file-writing driver ----

class AudioMixer : public ::testing::Test {
protected:
    void SetUp() override {
        driver.emplace("SDL_AUDIODRIVER", "disk");
        // The driver writes in real time (its default pace), about 176 kB a second.
        outFile.emplace("SDL_DISKAUDIOFILE", (dir.path() / "out.raw").c_str());
    }
    // Declared ahead of the variables, so they are restored before the folder they point into is
    // removed.
    cwtest::TempDir dir;
    std::optional<ScopedEnv> driver, outFile;
};

TEST_F(AudioMixer, OpensAndDecodesIntoChunks) {
    std::string error;
    if (!engine::MixerDevice::Acquire(error)) GTEST_SKIP() << "no disk audio driver in this SDL: " << error;
    auto outputFormat = engine::MixerDevice::outputFormat();
    EXPECT_GT(outputFormat.frequency, 0);
    EXPECT_GT(outputFormat.bytesPerFrame(), 0);

    WriteFile(dir.path() / "audio" / "w.wav", Wav(1, 22050, 16, 11025));
    auto wav = ClipLoader::Load(dir.path(), "w", error);
    ASSERT_TRUE(wav) << error;
    // The margin is wider than in the headless tests because converting to the device's format can
    // change the number of frames slightly.
    EXPECT_NEAR(wav->length, 0.5f, 0.002f);
    Mix_Chunk* chunk = ClipLoader::ChunkOf(*wav);
    ASSERT_NE(chunk, nullptr);

    auto pitched = ClipLoader::Pitched(*chunk, 2);
    ASSERT_TRUE(pitched);
    // At pitch 2 the sound takes half the bytes. The original chunk is still read here, so Pitched
    // must leave it as it was.
    EXPECT_NEAR(static_cast<double>(pitched->alen) / chunk->alen, 0.5, 0.01);

    WriteFile(dir.path() / "audio" / "s.json", R"({"synth":"coins","duration":0.35})");
    auto synth = ClipLoader::Load(dir.path(), "s", error);
    ASSERT_TRUE(synth) << error;
    EXPECT_NE(ClipLoader::ChunkOf(*synth), nullptr);
    EXPECT_NEAR(synth->length, 0.35f, 1e-6);

    WriteFile(dir.path() / "audio" / "bad.wav", "garbage garbage garbage");
    EXPECT_FALSE(ClipLoader::Load(dir.path(), "bad", error));
    // With a device open the mixer does the decoding, hence a different message from the headless
    // one for the same sort of garbage.
    EXPECT_NE(error.find("not a sound the mixer can read"), std::string::npos) << error;

    wav.reset();
    synth.reset();
    // Pairs with the Acquire above, the test's one direct hold on the device, so the device must
    // be closed afterwards.
    engine::MixerDevice::Release();
    EXPECT_FALSE(engine::MixerDevice::isOpen());
}

TEST_F(AudioMixer, WindowedEnginePlaysThroughTheDevice) {
    cwtest::TempDir content;
    WriteFile(content.path() / "audio" / "tone.json", R"({"synth":"tone","duration":0.5,"volume":0.8})");
    engine::EngineOptions o;
    o.contentDir = content.path();
    o.headless = false;
    // Held by pointer so that the engine can be destroyed before the last check.
    auto e = std::make_unique<engine::Engine>(o);
    auto* m = e->GetModule<engine::AudioModule>();
    if (m->silent()) GTEST_SKIP() << "no disk audio driver in this SDL: " << m->silentReason();
    std::vector<std::string> errors;
    ASSERT_TRUE(e->LoadFromText("T", R"({"objects":[{"name":"S","components":[{"type":"AudioSource","clip":"tone"}]}]})", &errors));
    auto* s = e->scene().FindByPath("S")->GetComponent<AudioSource>();
    // The scene says nothing about playOnAwake, so this also shows that a source plays on load by
    // default.
    ASSERT_TRUE(s->isPlaying());

    // The driver writes the mixed output to the file; wait (at most 3 s) for a loud stretch in
    // its first second.
    const fs::path out = dir.path() / "out.raw";
    bool heard = false;
    for (int i = 0; i < 150 && !heard; ++i) {
        // Real time has to pass because the driver writes at playing speed; 150 rounds of 20 ms
        // make the 3 s limit.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        e->Tick(0.02);
        // Reopened each round because the file is still growing. The buffer holds 44100 * 4 bytes,
        // a second of 16 bit stereo at 44100 Hz, and gcount trims it to what was there, possibly
        // nothing.
        std::ifstream in(out, std::ios::binary);
        std::string bytes(44100 * 4, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        // Testing k + 1 skips an odd last byte from a half-written sample and copes with an empty
        // buffer, where size() - 1 would wrap around.
        for (std::size_t k = 0; k + 1 < bytes.size() && !heard; k += 2) {
            // Joins two bytes, low one first. The unsigned casts stop a low byte of 0x80 or more
            // from being sign-extended over the high byte.
            const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[k]) | (static_cast<unsigned char>(bytes[k + 1]) << 8));
            heard = std::abs(static_cast<int>(v)) > 8000;
        }
    }
    EXPECT_TRUE(heard) << "no loud samples in " << out;
    // Destroying the engine has to give up its hold on the device, which the next line checks.
    e.reset();
    EXPECT_FALSE(engine::MixerDevice::isOpen());
}

}  // namespace
