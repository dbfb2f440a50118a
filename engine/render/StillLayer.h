#pragma once
// The bottom of a software frame that held still: the clear and the first sprites in draw order,
// composed once and copied into later frames while those sprites stay exactly as they were.
#include <cstdint>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

class StillLayer {
public:
    // What decides one sprite's pixels: renderer, the pixels' id (SpriteImage::pixelsId) and version, the screen-to-picture map,
    // the tint and the screen box (drawn false: the sprite draws nothing).
    struct Key {
        const void* renderer = nullptr;
        std::uint64_t pixels = 0;
        unsigned version = 0;
        float map[6] = {};
        int tint[4] = {};
        int box[4] = {};
        bool drawn = false;
        bool operator==(const Key& o) const;
    };

    // The sprites composed into pixels (empty when nothing is).
    const std::vector<Key>& keys() const { return _keys; }
    // True when pixels hold the frame up to keys for this size and background.
    bool Matches(int w, int h, Color background, const std::vector<Key>& frameKeys, std::size_t eligible) const;
    void Store(int w, int h, Color background, std::vector<Key> keys, const std::uint8_t* pixels, int pitch);
    // Copies the composed pixels into a w x h RGBA32 frame.
    void CopyTo(std::uint8_t* pixels, int pitch) const;
    void Clear();

    // Last frame's keys of every sprite, to see which held still.
    std::vector<Key> lastFrame;
    // Times the layer was composed and copied into a frame.
    std::uint64_t builds = 0, uses = 0;

private:
    std::vector<Key> _keys;
    std::vector<std::uint8_t> _pixels;
    int _w = 0, _h = 0;
    Color _background{0, 0, 0, 0};
};

}  // namespace engine
