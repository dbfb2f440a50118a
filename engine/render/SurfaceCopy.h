#pragma once
// Copies of RGBA32 pictures drawn on the CPU straight into the software renderer's RGBA32
// surface, giving the same pixels as SDL's nearest-texel, alpha-blended software copy: the
// texel picked per pixel, the colour and alpha modulation and the "over" blend are SDL's own
// integer steps, so a frame drawn either way is identical.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Affine2.h"
#include "engine/core/Math.h"
#include "engine/render/QuadDraw.h"

namespace engine {

struct Bitmap;
class Sprite;

// Per-row bounds of the texels that are not fully transparent, made once per picture version.
struct OpaqueRows {
    // For row y: [first[y], last[y]) holds every texel whose alpha is above 0 (empty when equal).
    std::vector<std::uint16_t> first, last;
    static OpaqueRows Of(const Bitmap& image);
};

// OpaqueRows per sprite, remade when the sprite's version or image changes and dropped after
// kKeepFrames frames unused.
class OpaqueRowsCache {
public:
    // nullptr when the sprite has no pixels.
    const OpaqueRows* Get(const Sprite& sprite);
    void EndFrame();
    std::size_t size() const { return _entries.size(); }
    static constexpr std::uint64_t kKeepFrames = 600;

private:
    struct Entry {
        OpaqueRows rows;
        std::weak_ptr<Bitmap> image;
        const Bitmap* imageRaw = nullptr;
        unsigned version = 0;
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<const Sprite*, Entry> _entries;
    std::uint64_t _frame = 0;
};

// Blends src's rectangle over dst's rectangle of the surface, scaled by nearest texel, the texels
// modulated by col. Returns false (drawing nothing) where this would differ from SDL's copy: a
// rectangle that does not lie inside the surface, the clip and the picture, or an unscaled copy
// without modulation (SDL blends that one with other rounding). rows may be null.
bool BlendCopyOnSurface(SDL_Surface* dst, const SDL_Rect* clip, const Bitmap& src, const OpaqueRows* rows, const SDL_Rect& srcRect,
                        const SDL_Rect& dstRect, SDL_Color col);

class ScreenPictureCache;

// A picture to copy: its size, and its pixels and row bounds asked for only when they are read
// (a kept screen-size picture is drawn without them). pixels may return null (nothing drawn).
struct SurfaceSource {
    int width = 0, height = 0;
    std::function<const Bitmap*()> pixels;
    std::function<const OpaqueRows*()> rows;  // may be empty
    std::function<void()> kept;               // called once a screen-size copy is made (may be empty)
};

// A picture that may be kept at its screen size while it holds still: the cache, the drawing thing
// it belongs to, the sprite's version and the id of the pixels it shows (SpriteImage::pixelsId);
// unread when those pixels are still to be read from their source.
struct HeldPicture {
    ScreenPictureCache* cache = nullptr;
    const void* owner = nullptr;
    unsigned version = 0;
    std::uint64_t pixels = 0;
    bool unread = false;
};

// The canvas's axis-aligned, unmirrored picture copy of DrawMappedQuad, drawn with
// BlendCopyOnSurface after the renderer's queued drawing is flushed. False when that copy is not
// such a one, the source has no pixels of its size or BlendCopyOnSurface declines it; the caller
// then draws through SDL.
bool DrawMappedQuadOnSurface(SDL_Renderer* renderer, SDL_Surface* surface, const SurfaceSource& src, const Affine2& toScreen,
                             const Rect& local, bool localYUp, const UvRect& uv, SDL_Color color, const HeldPicture* held = nullptr);

}  // namespace engine
