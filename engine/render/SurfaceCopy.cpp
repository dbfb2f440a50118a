/*
 * Draws scaled or tinted axis-aligned copies straight into a surface's memory, returning false
 * with nothing drawn for a copy it declines. DrawMappedQuadOnSurface works out the rectangles,
 * then replays a held ScreenPicture, captures a new one, or blends through BlendCopyOnSurface.
 * Capturing and blending share Sample, so both choose the same texels and tints. OpaqueRows lets
 * Sample skip the transparent ends of rows, and OpaqueRowsCache keeps those bounds per sprite
 * until EndFrame finds them unused for too long.
 */
#include "engine/render/SurfaceCopy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Assets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ScreenPicture.h"

namespace engine {

// Finds the half-open range [first, last) of texels with alpha above 0 in each row. Alphas 0, 255,
// 0, 0 give [1, 2); a wholly transparent row gives first = last = width. The bounds are 16 bits
// wide, so the width must not exceed 65535.
OpaqueRows OpaqueRows::Of(const Bitmap& image) {
    OpaqueRows r;
    r.first.assign(static_cast<std::size_t>(std::max(0, image.height)), 0);
    r.last.assign(r.first.size(), 0);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.at(0, y);
        int a = 0, b = image.width;
        while (a < b && row[a * 4 + 3] == 0) ++a;
        while (b > a && row[(b - 1) * 4 + 3] == 0) --b;
        r.first[y] = static_cast<std::uint16_t>(a);
        r.last[y] = static_cast<std::uint16_t>(b);
    }
    return r;
}

// Returns the sprite's row bounds, computing them again when its image or version has changed.
// Null means the image is absent, too wide or short of pixels; no entry is made for it, and
// sampling then simply runs without bounds.
const OpaqueRows* OpaqueRowsCache::Get(const Sprite& sprite) {
    const Bitmap* img = sprite.image.get();
    if (!img || img->width <= 0 || img->height <= 0 || img->width > 65535 ||
        img->pixels.size() < static_cast<std::size_t>(img->width) * img->height * 4)
        return nullptr;
    Entry& e = _entries[&sprite];
    e.lastUse = _frame;
    // A freed sprite's address may be reused: the image pointer and its liveness are checked too.
    if (e.imageRaw == img && !e.image.expired() && e.version == sprite.version && !e.rows.first.empty()) return &e.rows;
    e.rows = OpaqueRows::Of(*img);
    e.image = sprite.image.ptr();
    e.imageRaw = img;
    e.version = sprite.version;
    return &e.rows;
}

void OpaqueRowsCache::EndFrame() {
    ++_frame;
    // erase returns the next iterator, which keeps the loop valid while entries are removed.
    for (auto it = _entries.begin(); it != _entries.end();)
        it = _frame - it->second.lastUse > kKeepFrames ? _entries.erase(it) : std::next(it);
}

namespace {

bool Inside(const SDL_Rect& inner, int x0, int y0, int x1, int y1) {
    return inner.x >= x0 && inner.y >= y0 && inner.x + inner.w <= x1 && inner.y + inner.h <= y1;
}

// Calls put(x, y, r, g, b, a) for each pixel of d (box coordinates) whose texel is not wholly
// transparent after modulation, with SDL's texel choice and modulation.
template <bool kModColor, bool kModAlpha, class Put>
void Sample(const Bitmap& src, const OpaqueRows* rows, const SDL_Rect& s, const SDL_Rect& d, SDL_Color col, Put&& put) {
    // Steps are 16.16 fixed point and start half a step in. Two source rows on four target rows
    // give a step of 32768 and positions 16384, 49152, 81920 and 114688, so rows 0, 0, 1, 1.
    // Source sizes must stay below 65536 or the shift overflows 32 bits; target sizes must not be
    // 0.
    const unsigned incy = (static_cast<unsigned>(s.h) << 16) / static_cast<unsigned>(d.h);
    const unsigned incx = (static_cast<unsigned>(s.w) << 16) / static_cast<unsigned>(d.w);
    const unsigned mr = col.r, mg = col.g, mb = col.b, ma = col.a;
    unsigned posy = incy / 2;
    for (int y = 0; y < d.h; ++y, posy += incy) {
        const int sy = s.y + static_cast<int>(posy >> 16);
        const uint8_t* srow = src.at(0, sy);
        // Columns whose texel lies before the row's first visible texel or after its last are skipped.
        int x = 0, xEnd = d.w;
        if (rows) {
            // The bounds cover the whole image, so they are shifted to count from the left edge of
            // s.
            const int a = rows->first[sy] - s.x, b = rows->last[sy] - s.x;  // visible source columns [a, b)
            if (b <= 0 || a >= s.w || a >= b) continue;
            // posx(x) = incx / 2 + x * incx; column index posx >> 16.
            const unsigned long long half = incx / 2;
            // Rounding up finds the first target column that reaches texel a. With 4 texels on 8
            // columns, incx is 32768 and a = 2 gives x = 4: column 3 still samples texel 1.
            if (a > 0) {
                const unsigned long long need = static_cast<unsigned long long>(a) << 16;
                x = need <= half ? 0 : static_cast<int>((need - half + incx - 1) / incx);
            }
            // The same formula for b gives the first column past the visible texels, used as the
            // exclusive end.
            if (b < s.w) {
                const unsigned long long need = static_cast<unsigned long long>(b) << 16;
                xEnd = std::min(d.w, need <= half ? 0 : static_cast<int>((need - half + incx - 1) / incx));
            }
        }
        unsigned posx = incx / 2 + static_cast<unsigned>(x) * incx;
        for (; x < xEnd; ++x, posx += incx) {
            const uint8_t* t = srow + static_cast<std::size_t>(s.x + static_cast<int>(posx >> 16)) * 4;
            unsigned sa = t[3];
            if constexpr (kModAlpha) sa = sa * ma / 255;
            // Tested after modulation, since the truncating division can turn a faint alpha into
            // 0: 1 * 128 / 255 is 0.
            if (sa == 0) continue;
            unsigned sr = t[0], sg = t[1], sb = t[2];
            if constexpr (kModColor) sr = sr * mr / 255, sg = sg * mg / 255, sb = sb * mb / 255;
            put(x, y, sr, sg, sb, sa);
        }
    }
}

template <class Put>
void SampleAny(const Bitmap& src, const OpaqueRows* rows, const SDL_Rect& s, const SDL_Rect& d, SDL_Color col, Put&& put) {
    // The AND of the three channels is 255 only when each of them is 255. Choosing the template
    // here keeps these tests out of the pixel loop.
    const bool modColor = (col.r & col.g & col.b) != 255, modAlpha = col.a != 255;
    if (modColor && modAlpha) Sample<true, true>(src, rows, s, d, col, put);
    else if (modColor) Sample<true, false>(src, rows, s, d, col, put);
    else if (modAlpha) Sample<false, true>(src, rows, s, d, col, put);
    else Sample<false, false>(src, rows, s, d, col, put);
}

void Blend(SDL_Surface* dst, const Bitmap& src, const OpaqueRows* rows, const SDL_Rect& s, const SDL_Rect& d, SDL_Color col) {
    auto* base = static_cast<uint8_t*>(dst->pixels) + static_cast<std::size_t>(d.y) * dst->pitch + static_cast<std::size_t>(d.x) * 4;
    const int pitch = dst->pitch;
    SampleAny(src, rows, s, d, col, [&](int x, int y, unsigned sr, unsigned sg, unsigned sb, unsigned sa) {
        uint8_t* p = base + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * 4;
        if (sa == 255) {
            p[0] = static_cast<uint8_t>(sr), p[1] = static_cast<uint8_t>(sg), p[2] = static_cast<uint8_t>(sb), p[3] = 255;
            return;
        }
        // Source over target, truncating at each division: 200 at alpha 128 over 100 gives 100 +
        // 49 = 149. The terms are at most sa and 255 - sa, so the sum fits a byte.
        sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
        const unsigned inv = 255 - sa;
        p[0] = static_cast<uint8_t>(sr + inv * p[0] / 255);
        p[1] = static_cast<uint8_t>(sg + inv * p[1] / 255);
        p[2] = static_cast<uint8_t>(sb + inv * p[2] / 255);
        p[3] = static_cast<uint8_t>(sa + inv * p[3] / 255);
    });
}

// The same copy sampled into a screen picture, to be drawn by ScreenPicture::DrawOn.
void Capture(ScreenPicture& out, const Bitmap& src, const OpaqueRows* rows, const SDL_Rect& s, const SDL_Rect& d, SDL_Color col) {
    std::size_t marked = 0;
    // A first pass only counts the visible pixels, because Reset needs that number before any are
    // written.
    SampleAny(src, rows, s, d, col, [&](int, int, unsigned, unsigned, unsigned, unsigned) { ++marked; });
    out.Reset(d.x, d.y, d.w, d.h, ScreenBlend::Sdl, marked);
    SampleAny(src, rows, s, d, col, [&](int x, int y, unsigned sr, unsigned sg, unsigned sb, unsigned sa) {
        uint8_t* p = out.Pixel(x, y);
        if (sa == 255) {
            p[0] = static_cast<uint8_t>(sr), p[1] = static_cast<uint8_t>(sg), p[2] = static_cast<uint8_t>(sb), p[3] = 255;
            out.Mark(x, y, 1);
            return;
        }
        // Colours are stored already multiplied by alpha. Mark gets 2 for these translucent pixels
        // and 1 for opaque ones.
        p[0] = static_cast<uint8_t>(sr * sa / 255), p[1] = static_cast<uint8_t>(sg * sa / 255), p[2] = static_cast<uint8_t>(sb * sa / 255);
        p[3] = static_cast<uint8_t>(sa);
        out.Mark(x, y, 2);
    });
    out.Finish();
}

}  // namespace

// Blends src's rectangle s into d. Both must lie wholly inside their images, and d inside the
// clip, as nothing is clipped here. The caller locks a surface that needs locking.
bool BlendCopyOnSurface(SDL_Surface* dst, const SDL_Rect* clip, const Bitmap& src, const OpaqueRows* rows, const SDL_Rect& s,
                        const SDL_Rect& d, SDL_Color col) {
    // The blend writes bytes in r, g, b, a order, which RGBA32 guarantees on either endianness.
    if (!dst || dst->format->format != SDL_PIXELFORMAT_RGBA32 || !dst->pixels) return false;
    if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0 || s.w > 65535 || s.h > 65535) return false;
    if (!Inside(s, 0, 0, src.width, src.height) || !Inside(d, 0, 0, dst->w, dst->h)) return false;
    if (clip && !Inside(d, clip->x, clip->y, clip->x + clip->w, clip->y + clip->h)) return false;
    const bool modColor = (col.r & col.g & col.b) != 255, modAlpha = col.a != 255;
    if (s.w == d.w && s.h == d.h && !modColor && !modAlpha) return false;
    // Bounds from an image of another height could be indexed past their end; without them the
    // result is the same, only slower.
    if (rows && static_cast<int>(rows->first.size()) != src.height) rows = nullptr;
    Blend(dst, src, rows, s, d, col);
    return true;
}

bool DrawMappedQuadOnSurface(SDL_Renderer* renderer, SDL_Surface* surface, const SurfaceSource& source, const Affine2& m,
                             const Rect& r, bool yUp, const UvRect& uv, SDL_Color col, const HeldPicture* held) {
    if (!surface || r.w <= 0 || r.h <= 0 || std::fabs(m.Determinant()) < 1e-12f || !m.AxisAligned()) return false;
    if (m.a < 0 || (yUp ? m.d > 0 : m.d < 0)) return false;  // mirrored copies go through SDL
    if (col.a == 0) return false;
    const int tw = source.width, th = source.height;
    if (tw <= 0 || th <= 0 || !source.pixels) return false;
    // The rectangles exactly as the SDL path hands them to its software renderer.
    Rect b = MappedBounds(m, r);
    SDL_Rect dst{static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.w), static_cast<int>(b.h)};
    SDL_Rect s{static_cast<int>(std::lround(uv.u0 * tw)), static_cast<int>(std::lround(uv.v0 * th)), 0, 0};
    // The size comes from the rounded edges, so neighbouring cells share their border: 10 texels
    // with u from 0.25 to 0.75 give edges 3 and 8, width 5. A sliver still gets one texel.
    s.w = std::max(1, static_cast<int>(std::lround(uv.u1 * tw)) - s.x);
    s.h = std::max(1, static_cast<int>(std::lround(uv.v1 * th)) - s.y);
    SDL_Rect clip;
    const bool clipped = SDL_RenderIsClipEnabled(renderer);
    if (clipped) SDL_RenderGetClipRect(renderer, &clip);
    // Checked before the flush so a declined copy keeps SDL's batching.
    if (!Inside(dst, 0, 0, surface->w, surface->h) || (clipped && !Inside(dst, clip.x, clip.y, clip.x + clip.w, clip.y + clip.h))) return false;
    const bool modColor = (col.r & col.g & col.b) != 255, modAlpha = col.a != 255;
    if (s.w == dst.w && s.h == dst.h && !modColor && !modAlpha) return false;
    // Draws still queued in SDL must reach the surface first, or they would later land on top of
    // this copy.
    SDL_RenderFlush(renderer);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    bool ok = false, make = false;
    const void* owner = nullptr;
    // The area is computed in 64 bits so large targets cannot overflow. The source rectangle is
    // checked here because the capture path does not go through BlendCopyOnSurface.
    if (held && held->cache && held->pixels != 0 && static_cast<long long>(dst.w) * dst.h >= ScreenPictureCache::kMinArea &&
        Inside(s, 0, 0, tw, th)) {
        ScreenPictureCache::Key key;
        key.pixels = held->pixels;
        key.version = held->version;
        // Target position and colour belong to the key along with the source, since the captured
        // pixels are already tinted and placed.
        const int ints[8] = {s.x, s.y, s.w, s.h, dst.x, dst.y, dst.w, dst.h};
        std::copy(ints, ints + 8, key.i);
        key.i[8] = (col.r << 24) | (col.g << 16) | (col.b << 8) | col.a;
        if (const ScreenPicture* pic = held->cache->Find(held->owner, key, nullptr, make, held->unread)) {
            pic->DrawOn(surface);
            ok = true;
        }
        owner = held->owner;
    }
    if (!ok) {
        // The pixels are asked for only when no held picture was drawn. Their size must equal the
        // announced one, because s was computed from it.
        const Bitmap* src = source.pixels();
        if (src && src->width == tw && src->height == th &&
            src->pixels.size() >= static_cast<std::size_t>(tw) * th * 4) {
            const OpaqueRows* rows = source.rows ? source.rows() : nullptr;
            if (rows && static_cast<int>(rows->first.size()) != th) rows = nullptr;
            if (make) {
                ScreenPicture& fresh = held->cache->Make(owner);
                // The new picture is drawn by the same DrawOn that later hits use.
                Capture(fresh, *src, rows, s, dst, col);
                fresh.DrawOn(surface);
                ok = true;
                if (source.kept) source.kept();
            } else {
                ok = BlendCopyOnSurface(surface, clipped ? &clip : nullptr, *src, rows, s, dst, col);
            }
        }
    }
    // Reached after a failed copy too, so the lock is released either way.
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return ok;
}

}  // namespace engine
