/*
 * Packs a picture into runs of equally marked pixels, draws those runs onto a surface, and keeps
 * packed pictures per owner. A picture is filled between Reset and Finish, top row first, and is
 * ready to draw only after Finish. In the cache, Find picks between the stored picture, a request
 * to make one and direct drawing; Make hands out the storage to fill, and EndFrame drops unused
 * entries and recounts the bytes Find checks against its limit.
 */
#include "engine/render/ScreenPicture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Assets.h"

namespace engine {

void ScreenPicture::Reset(int x0, int y0, int width, int height, ScreenBlend how, std::size_t marked) {
    x = x0, y = y0, w = width, h = height, blend = how;
    pixels.clear();
    pixels.reserve(marked * 4);
    _line.assign(static_cast<std::size_t>(w) * 4, 0);
    _kinds.assign(static_cast<std::size_t>(w), 0);
    _row = 0;
    runs.clear();
    rowRuns.assign(static_cast<std::size_t>(h) + 1, 0);
}

// Also packs skipped rows, so each gets its start in rowRuns. A py smaller than _row changes
// nothing, so a finished row cannot be reopened.
void ScreenPicture::ToRow(int py) {
    while (_row < py && _row < h) PackRow();
}

void ScreenPicture::PackRow() {
    rowRuns[_row] = static_cast<std::uint32_t>(runs.size());
    std::uint8_t* k = _kinds.data();
    for (int px = 0; px < w;) {
        if (k[px] == 0) {
            ++px;
            continue;
        }
        // Marks 0 1 1 2 give an opaque run [1, 3) and a blended run [3, 4), adding 12 bytes to
        // pixels.
        const std::uint8_t kind = k[px];
        int end = px + 1;
        while (end < w && k[end] == kind) ++end;
        runs.push_back({static_cast<std::uint16_t>(px), static_cast<std::uint16_t>(end), kind == 1});
        pixels.insert(pixels.end(), _line.data() + static_cast<std::size_t>(px) * 4, _line.data() + static_cast<std::size_t>(end) * 4);
        px = end;
    }
    // Only the marks are cleared: stale bytes in _line are not copied unless marked again, so a
    // marked pixel needs all four bytes written.
    std::fill(_kinds.begin(), _kinds.end(), std::uint8_t{0});
    ++_row;
}

void ScreenPicture::Finish() {
    ToRow(h);
    // DrawOn reads this as the end of the last row's runs; left at 0, that row would draw nothing.
    rowRuns[h] = static_cast<std::uint32_t>(runs.size());
    pixels.shrink_to_fit();
    _line.clear();
    _line.shrink_to_fit();
    _kinds.clear();
    _kinds.shrink_to_fit();
    runs.shrink_to_fit();
}

namespace {
// Whole quotient without a division, for v up to 255 * 255: 65025 gives 65280 >> 8 = 255, and 254
// gives 0.
inline unsigned Div255(unsigned v) { return (v + 1 + (v >> 8)) >> 8; }
}  // namespace

void ScreenPicture::DrawOn(SDL_Surface* surface) const {
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    const std::uint8_t* src = pixels.data();  // the runs' pixels, in order
    for (int py = 0; py < h; ++py) {
        std::uint8_t* row = base + static_cast<std::size_t>(y + py) * surface->pitch + static_cast<std::size_t>(x) * 4;
        for (std::uint32_t r = rowRuns[py]; r < rowRuns[py + 1]; ++r) {
            const Run& run = runs[r];
            const std::size_t n = static_cast<std::size_t>(run.to - run.from);
            if (run.opaque) {
                std::memcpy(row + run.from * 4, src, n * 4);
                // Runs store no offset into pixels, so each must move src on by its own length.
                src += n * 4;
                continue;
            }
            for (int px = run.from; px < run.to; ++px, src += 4) {
                const std::uint8_t* s = src;
                std::uint8_t* d = row + px * 4;
                const unsigned a = s[3], inv = 255 - a;
                if (blend == ScreenBlend::Sprite) {
                    d[0] = static_cast<std::uint8_t>(Div255(s[0] * a + d[0] * inv));
                    d[1] = static_cast<std::uint8_t>(Div255(s[1] * a + d[1] * inv));
                    d[2] = static_cast<std::uint8_t>(Div255(s[2] * a + d[2] * inv));
                    d[3] = static_cast<std::uint8_t>(a + Div255(d[3] * inv));
                } else {
                    // Only the surface's colour is scaled here: s 100, a 128 and d 200 give 100 +
                    // 25400 / 255 = 199. The sum fits a byte as long as s is at most a.
                    d[0] = static_cast<std::uint8_t>(s[0] + inv * d[0] / 255);
                    d[1] = static_cast<std::uint8_t>(s[1] + inv * d[1] / 255);
                    d[2] = static_cast<std::uint8_t>(s[2] + inv * d[2] / 255);
                    d[3] = static_cast<std::uint8_t>(a + inv * d[3] / 255);
                }
            }
        }
    }
}

bool ScreenPictureCache::Key::operator==(const Key& o) const {
    if (image != o.image || pixels != o.pixels || version != o.version) return false;
    for (int k = 0; k < 6; ++k)
        if (!(f[k] == o.f[k])) return false;
    return std::memcmp(i, o.i, sizeof i) == 0;
}

const ScreenPicture* ScreenPictureCache::Find(const void* owner, const Key& key, const std::shared_ptr<Bitmap>& image, bool& make, bool unread) {
    make = false;
    if (!enabled) return nullptr;
    auto [at, fresh] = _entries.try_emplace(owner);
    Entry& e = at->second;
    e.lastUse = _frame;
    // Without a pixel id the address is not enough, as a new bitmap can land where a freed one
    // was; the weak pointer tells them apart. A fresh entry cannot pass, having no id and an
    // expired image.
    if (e.key == key && (key.pixels != 0 || (!e.image.expired() && e.image.lock() == image))) {
        if (e.made) {
            ++_uses;
            return &e.picture;
        }
        make = _bytes < kMaxBytes;
        return nullptr;
    }
    // Changed (or new): drawn directly until it holds still.
    if (e.made) _bytes -= e.picture.bytes();
    e.key = key;
    e.image = image;
    e.made = false;
    e.picture = ScreenPicture();
    // Seen for the first time with its pixels still to be read: sampled now, so the frame that
    // shows a scene never holds all its pictures' pixels at once.
    make = fresh && unread && _bytes < kMaxBytes;
    return nullptr;
}

// Fill the result through Finish before the owner's next Find, which would return it as ready.
ScreenPicture& ScreenPictureCache::Make(const void* owner) {
    Entry& e = _entries[owner];
    e.made = true;
    return e.picture;
}

void ScreenPictureCache::EndFrame() {
    if (!enabled) return;  // a frame drawn without the cache leaves it as it was
    _bytes = 0;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.lastUse != _frame) {
            it = _entries.erase(it);
            continue;
        }
        if (it->second.made) _bytes += it->second.picture.bytes();
        ++it;
    }
    ++_frame;
}

void ScreenPictureCache::Drop(const void* owner) {
    auto it = _entries.find(owner);
    if (it == _entries.end()) return;
    // A picture made since the last EndFrame is not in _bytes yet, so the cap keeps the unsigned
    // count from wrapping.
    if (it->second.made) _bytes -= std::min(_bytes, it->second.picture.bytes());
    _entries.erase(it);
}

std::size_t ScreenPictureCache::LetGo(Sprite& sprite) {
    int& frees = keptFrees[&sprite];
    if (sprite.version != 0 || frees >= kMaxKeptFrees) return 0;
    const std::size_t bytes = sprite.image.ReleaseIfUnasked(0);
    if (bytes) ++frees, _freedBytes += bytes;
    return bytes;
}

std::size_t ScreenPictureCache::TakeFreedBytes() {
    const std::size_t bytes = _freedBytes;
    _freedBytes = 0;
    return bytes;
}

void ScreenPictureCache::Clear() {
    _entries.clear();
    keptFrees.clear();
    _bytes = 0;
}

}  // namespace engine
