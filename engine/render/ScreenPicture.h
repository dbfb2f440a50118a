#pragma once
// Pictures sampled once at their size and place on the screen, for pictures that hold still
// between frames: each pixel holds the bytes its copy writes or blends, each row its runs of
// opaque and see-through pixels, so a frame copies opaque runs whole.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

struct Bitmap;
class Sprite;

// How see-through pixels are blended: as the world sprites' CPU loop does (straight colour and
// alpha, rounded division) or as SDL's copy does (colour premultiplied, truncated division).
enum class ScreenBlend { Sprite, Sdl };

struct ScreenPicture {
    int x = 0, y = 0, w = 0, h = 0;  // the box on the screen
    ScreenBlend blend = ScreenBlend::Sprite;
    // The bytes written (opaque) or blended, of the runs only, one run after the other.
    std::vector<std::uint8_t> pixels;
    struct Run {
        std::uint16_t from, to;  // columns [from, to) of the box
        bool opaque;
    };
    std::vector<Run> runs;
    std::vector<std::uint32_t> rowRuns;  // row y's runs: [rowRuns[y], rowRuns[y + 1])

    // Starts an empty (wholly transparent) picture of the box, to be given at most `marked` pixels.
    void Reset(int x, int y, int w, int h, ScreenBlend blend, std::size_t marked);
    // Until Finish, row by row from the top (a row once left is done): pixel (px, py) of the box,
    // and its mark: 1 written as is, 2 blended (0: left alone). Only one row is held unpacked.
    std::uint8_t* Pixel(int px, int py) {
        if (py != _row) ToRow(py);
        return _line.data() + static_cast<std::size_t>(px) * 4;
    }
    void Mark(int px, int py, std::uint8_t kind) {
        if (py != _row) ToRow(py);
        _kinds[static_cast<std::size_t>(px)] = kind;
    }
    // Turns the last rows' marks into runs and lets the row go.
    void Finish();
    // Draws it onto an RGBA32 surface that contains the box.
    void DrawOn(SDL_Surface* surface) const;
    std::size_t bytes() const { return pixels.capacity() + runs.capacity() * sizeof(Run) + rowRuns.capacity() * 4; }

private:
    void ToRow(int py);
    void PackRow();
    std::vector<std::uint8_t> _line, _kinds;  // the row being given
    int _row = 0;
};

// A picture per drawing thing (a sprite renderer, an image), made the second frame in a row it
// is drawn the same (its key: what decides its pixels) and dropped when it changes or goes
// unused. A thing first drawn while its pixels are still to be read is made at once, so those
// pixels can go as soon as it is sampled. Keeps to kMaxBytes.
class ScreenPictureCache {
public:
    struct Key {
        const void* image = nullptr;
        std::uint64_t pixels = 0;  // SpriteImage::pixelsId when it names the picture instead of image
        unsigned version = 0;
        float f[6] = {};
        int i[10] = {};
        bool operator==(const Key& o) const;
    };
    // The owner's picture for this key; nullptr with make set when it should be made now (then
    // Make), nullptr alone when it is to be drawn directly this frame.
    // image: the picture the key's image points at (a freed one is never taken for a new one);
    // unused when the key names the pixels by id. unread: drawing it now reads its pixels from
    // their source (SpriteImage::deferred).
    const ScreenPicture* Find(const void* owner, const Key& key, const std::shared_ptr<Bitmap>& image, bool& make, bool unread = false);
    ScreenPicture& Make(const void* owner);
    // Drops what was not drawn in this frame.
    void EndFrame();
    // Drops the owner's picture now (the still layer took over its pixels).
    void Drop(const void* owner);
    void Clear();
    std::size_t bytes() const { return _bytes; }
    std::size_t size() const { return _entries.size(); }
    // Pictures drawn from the cache so far.
    std::uint64_t uses() const { return _uses; }
    // Called once a sprite's pixels are copied into a new kept picture and no longer read: frees
    // them at once (content sprites only: unpainted, readable again, held by nothing else), so a
    // frame making many pictures does not hold their pixels and pictures together. Returns the bytes freed.
    std::size_t LetGo(Sprite& sprite);
    // Bytes freed by LetGo since the last call.
    std::size_t TakeFreedBytes();
    // Times each sprite's pixels were freed for a kept picture since Clear; a sprite whose pictures
    // keep changing stops being freed this way after kMaxKeptFrees (so it is not read again and again).
    std::unordered_map<const Sprite*, int> keptFrees;
    static constexpr int kMaxKeptFrees = 2;
    // Off, Find always asks for direct drawing.
    bool enabled = true;
    static constexpr std::size_t kMaxBytes = 12u << 20;
    static constexpr int kMinArea = 2048;  // smaller pictures are drawn directly

private:
    struct Entry {
        Key key;
        std::weak_ptr<Bitmap> image;
        bool made = false;
        ScreenPicture picture;
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<const void*, Entry> _entries;
    std::uint64_t _frame = 1;
    std::size_t _bytes = 0;
    std::uint64_t _uses = 0;
    std::size_t _freedBytes = 0;
};

}  // namespace engine
