/*
 * Holds a copy of composed pixels with the keys that produced them. Store replaces both together;
 * CopyTo checks nothing, so Matches must have accepted the frame's size, background and keys
 * first.
 */
#include "engine/render/StillLayer.h"

#include <cstring>

namespace engine {

bool StillLayer::Key::operator==(const Key& o) const {
    if (renderer != o.renderer || pixels != o.pixels || version != o.version || drawn != o.drawn) return false;
    // Compared as floats, so a NaN in the map never matches.
    for (int i = 0; i < 6; ++i)
        if (!(map[i] == o.map[i])) return false;
    return std::memcmp(tint, o.tint, sizeof tint) == 0 && std::memcmp(box, o.box, sizeof box) == 0;
}

bool StillLayer::Matches(int w, int h, Color bg, const std::vector<Key>& frameKeys, std::size_t eligible) const {
    // The stored keys must be a prefix of the frame's: 3 stored keys can match a frame of 5 with 4
    // eligible, but not with 2.
    if (_keys.empty() || _w != w || _h != h || _keys.size() > eligible || _keys.size() > frameKeys.size()) return false;
    if (!(bg.r == _background.r && bg.g == _background.g && bg.b == _background.b && bg.a == _background.a)) return false;
    for (std::size_t i = 0; i < _keys.size(); ++i)
        if (!(_keys[i] == frameKeys[i])) return false;
    return true;
}

void StillLayer::Store(int w, int h, Color bg, std::vector<Key> keys, const std::uint8_t* pixels, int pitch) {
    _w = w, _h = h, _background = bg;
    _keys = std::move(keys);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    _pixels.resize(row * h);
    // Rows are packed without the source's padding, hence one copy per row.
    for (int y = 0; y < h; ++y) std::memcpy(_pixels.data() + row * y, pixels + static_cast<std::size_t>(pitch) * y, row);
    ++builds;
}

void StillLayer::CopyTo(std::uint8_t* pixels, int pitch) const {
    const std::size_t row = static_cast<std::size_t>(_w) * 4;
    if (static_cast<std::size_t>(pitch) == row) std::memcpy(pixels, _pixels.data(), _pixels.size());
    else
        for (int y = 0; y < _h; ++y) std::memcpy(pixels + static_cast<std::size_t>(pitch) * y, _pixels.data() + row * y, row);
}

void StillLayer::Clear() {
    _keys.clear();
    _pixels.clear();
    // clear() alone would keep the memory reserved.
    _pixels.shrink_to_fit();
    _w = _h = 0;
    lastFrame.clear();
}

}  // namespace engine
