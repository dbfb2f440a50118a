/*
 * Draws a scene's sprites back to front and slots extra layers between them by sorting order.
 * Collect gathers the sprites and masks. With a matching RGBA32 surface each sprite is prepared as
 * a CpuSprite and blended into the surface's memory, or comes from a kept picture or the still
 * layer. Otherwise sprites go through SDL textures and only masked ones are composed on the CPU.
 * Direct writes need the surface locked and SDL's queue flushed, so both are handled around each
 * layer drawn in between.
 */
#include "engine/render/WorldRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StillLayer.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Clamped first, since a colour above 1 would wrap round in the cast; 0.5 gives 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Order and z are copied while collecting, so sorting does not work out world positions again for
// each comparison.
struct Item {
    SpriteRenderer* r;
    int order;
    float z;
};

// Walks the scene's roots and then the persistent ones. An inactive object hides its whole
// subtree. Either list may be null when the caller does not need it. The pointers are borrowed
// from the components, so they must not outlive them.
void Collect(Engine& engine, std::vector<Item>* sprites, std::vector<SpriteMask*>* masks) {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            if (c->state().destroyed || !c->enabled()) continue;
            if (sprites)
                if (auto* r = dynamic_cast<SpriteRenderer*>(c.get()); r && r->sprite)
                    sprites->push_back({r, r->sortingOrder, o.transform().position().z});
            if (masks)
                if (auto* m = dynamic_cast<SpriteMask*>(c.get()); m && m->sprite && m->sprite->image) masks->push_back(m);
        }
        for (auto& ch : o.children()) walk(*ch);
    };
    for (auto& r : engine.scene().roots()) walk(*r);
    for (auto& r : engine.persistentRoot().roots()) walk(*r);
    // Lower orders come first; within an order, larger z comes first and so ends up underneath.
    // The stable sort keeps walk order for full ties, so equal sprites do not swap between frames.
    if (sprites)
        std::stable_sort(sprites->begin(), sprites->end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            return a.z > b.z;
        });
}

// Maps screen pixel centres to a sprite's image pixels (x right, y down from the top row).
struct Affine {
    float ox, oy, xx, xy, yx, yy;  // p = o + sx * (xx, xy) + sy * (yx, yy)
    void Apply(float sx, float sy, float& u, float& v) const {
        u = ox + sx * xx + sy * yx;
        v = oy + sx * xy + sy * yy;
    }
};

Affine ScreenToSpritePixels(const Camera& cam, int w, int h, const Transform& t, const Sprite& s, bool flipX, bool flipY) {
    // Runs the drawing chain backwards: screen to world to local, undo the flip, then to pixels
    // with y turned to point down. At 100 pixels per unit, in a 200 x 100 picture with a centred
    // pivot, local (0.5, 0.2) becomes pixel (150, 30).
    auto f = [&](float sx, float sy) {
        Vec2 local = t.InverseTransformPoint(cam.ScreenToWorldPoint({sx, sy}, w, h));
        if (flipX) local.x = -local.x;
        if (flipY) local.y = -local.y;
        float px = local.x * s.pixelsPerUnit + s.pivot.x * s.width();
        float py = s.height() - (local.y * s.pixelsPerUnit + s.pivot.y * s.height());
        return Vec2{px, py};
    };
    // The chain is affine, so its value at the origin and the change for one step in x and in y
    // describe it completely.
    Vec2 o = f(0, 0), ex = f(1, 0) - o, ey = f(0, 1) - o;
    return {o.x, o.y, ex.x, ex.y, ey.x, ey.y};
}

// The four corners of a sprite on the screen.
void ScreenCorners(const Camera& cam, int w, int h, const Transform& t, const Sprite& s, Vec2 out[4]) {
    // Works in local units around the pivot: a 200-pixel picture at 100 per unit with pivot 0.25
    // spans -0.5 to 1.5. The caller must make sure pixelsPerUnit is above 0.
    float ppu = s.pixelsPerUnit;
    float x0 = -s.pivot.x * s.width() / ppu, x1 = (1 - s.pivot.x) * s.width() / ppu;
    float y0 = -s.pivot.y * s.height() / ppu, y1 = (1 - s.pivot.y) * s.height() / ppu;
    Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) out[i] = cam.WorldToScreenPoint(t.TransformPoint(local[i]), w, h);
}

// Answers whether one mask covers a screen point. The image is borrowed, so the sampler is only
// good while the mask's sprite keeps it.
struct MaskSampler {
    const SpriteMask* mask;
    Affine map;
    const Bitmap* img;
    int cutoff;
    bool Covers(float sx, float sy) const {
        float u, v;
        map.Apply(sx, sy, u, v);
        // floor and not a plain cast: -0.3 must become -1 and be refused, where a cast would give
        // column 0.
        int x = static_cast<int>(std::floor(u)), y = static_cast<int>(std::floor(v));
        if (x < 0 || y < 0 || x >= img->width || y >= img->height) return false;
        return img->at(x, y)[3] >= cutoff;
    }
};

// A sprite ready for drawing on the CPU: its sprite, the screen-to-image map, the tint (0..256) and
// the screen box it may touch. The image is asked for (LoadPixels) only when texels are read, so
// a sprite drawn from a kept picture or the still layer leaves its pixels free to go.
struct CpuSprite {
    const Sprite* sprite = nullptr;
    const Bitmap* img = nullptr;
    const OpaqueRows* rows = nullptr;  // when known: each row's visible texels
    Affine map;
    int tint[4];
    int x0, y0, x1, y1;
};

// Works out where and how a sprite lands without touching its pixels. Returns false when the box
// has no pixel on the screen. The box is clamped to w x h, and ForEachTexel relies on that to stay
// inside the target.
bool PrepareCpu(const Camera& cam, int w, int h, const SpriteRenderer& r, CpuSprite& out) {
    const Sprite& s = *r.sprite;
    Vec2 corners[4];
    ScreenCorners(cam, w, h, r.transform(), s, corners);
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (auto& c : corners) {
        minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
    }
    // Rounded outwards: corners from 10.3 to 20.2 give columns 10 to 20, with x1 at 21.
    out.x0 = std::max(0, static_cast<int>(std::floor(minX)));
    out.y0 = std::max(0, static_cast<int>(std::floor(minY)));
    out.x1 = std::min(w, static_cast<int>(std::ceil(maxX)));
    out.y1 = std::min(h, static_cast<int>(std::ceil(maxY)));
    if (out.x1 <= out.x0 || out.y1 <= out.y0) return false;
    out.sprite = &s;
    out.img = nullptr;
    out.map = ScreenToSpritePixels(cam, w, h, r.transform(), s, r.flipX, r.flipY);
    const float t[4] = {r.color.r, r.color.g, r.color.b, r.color.a};
    // 256 stands for 1, so multiplying and shifting right by 8 leaves an untinted value unchanged;
    // 0.5 gives 128 and turns 200 into 100.
    for (int i = 0; i < 4; ++i) out.tint[i] = static_cast<int>(std::lround(std::clamp(t[i], 0.0f, 1.0f) * 256.0f));
    return true;
}

// The columns [lo, hi) of a row where a + x * k lies in [0, size).
void Span(float a, float k, int size, int& lo, int& hi) {
    // The coordinate hardly changes along the row, so either the whole range stays or none of it
    // does. The empty 0, 0 also stays empty through a second call.
    if (std::fabs(k) < 1e-7f) {
        if (a < 0 || a >= size) lo = hi = 0;
        return;
    }
    // Solves for the columns where the coordinate reaches 0 and size. With a = 5, k = 0.5 and size
    // = 100 these are -10 and 190; a negative k delivers them swapped.
    float e0 = (0 - a) / k, e1 = (size - a) / k;
    if (e0 > e1) std::swap(e0, e1);
    // Only narrows the range it is given, and leaves slack at the ends so float rounding cannot
    // lose a column. The caller's own bounds test drops the extra ones.
    lo = std::max(lo, static_cast<int>(std::floor(e0)));
    hi = std::min(hi, static_cast<int>(std::ceil(e1)) + 1);
}

// Calls fn(x, y, texel) for the screen pixels whose centres fall on the sprite's image, stepping
// through the image in 16.16 fixed point along each row.
template <class Fn>
void ForEachTexel(const CpuSprite& s, Fn&& fn) {
    const Bitmap& img = *s.img;
    const uint8_t* pixels = img.pixels.data();
    const unsigned iw = static_cast<unsigned>(img.width), ih = static_cast<unsigned>(img.height);
    // Image distance per screen column in 16.16: half a texel is 32768. Adding integers along the
    // row avoids a float conversion for each pixel.
    const auto du = static_cast<std::int64_t>(std::llround(s.map.xx * 65536.0)), dv = static_cast<std::int64_t>(std::llround(s.map.xy * 65536.0));
    // Unrotated: each screen row reads one image row.
    if (s.map.xy == 0 && s.map.yx == 0) {
        for (int y = s.y0; y < s.y1; ++y) {
            const float sy = y + 0.5f;
            // Image position at the centre of screen column 0, hence the half pixel.
            const float u0 = s.map.ox + 0.5f * s.map.xx, v0 = s.map.oy + sy * s.map.yy;
            int lo = s.x0, hi = s.x1;
            Span(u0, s.map.xx, img.width, lo, hi);
            Span(v0, s.map.xy, img.height, lo, hi);
            if (lo >= hi) continue;
            const std::int64_t v = std::llround(v0 * 65536.0);
            const auto py = static_cast<unsigned>(v >> 16);
            // The sign is tested on v itself, before the unsigned row number is trusted as an
            // index.
            if (v < 0 || py >= ih) continue;
            const uint8_t* row = pixels + static_cast<std::size_t>(py) * iw * 4;
            std::int64_t u = std::llround((u0 + lo * s.map.xx) * 65536.0);
            if (s.rows) {
                // Only the columns that can reach the row's visible texels [a, b); one column of
                // slack on each side, the texel tests below stay exact.
                const int a = s.rows->first[py], b = s.rows->last[py];
                if (a >= b) continue;
                if (du != 0) {
                    const double ua = static_cast<double>(a) * 65536.0, ub = static_cast<double>(b) * 65536.0;
                    // Turns texel bounds into columns by dividing the distance from u by the step.
                    // With u at 0, a step of half a texel and a = 10, the first visible texel lies
                    // 20 columns after lo. A mirrored sprite has a negative step, hence the swap.
                    double xa = lo + (ua - static_cast<double>(u)) / static_cast<double>(du), xb = lo + (ub - static_cast<double>(u)) / static_cast<double>(du);
                    if (xa > xb) std::swap(xa, xb);
                    const int from = std::max(lo, static_cast<int>(std::floor(xa)) - 1), to = std::min(hi, static_cast<int>(std::ceil(xb)) + 1);
                    if (from >= to) continue;
                    // u moves by whole steps, so the shortened loop picks exactly the texels the
                    // full one would.
                    u += static_cast<std::int64_t>(from - lo) * du;
                    lo = from, hi = to;
                }
            }
            for (int x = lo; x < hi; ++x, u += du) {
                const auto px = static_cast<unsigned>(u >> 16);
                if (u < 0 || px >= iw) continue;
                const uint8_t* t = row + static_cast<std::size_t>(px) * 4;
                // Fully transparent texels never reach fn, so callers see only those with alpha
                // above 0.
                if (t[3] != 0) fn(x, y, t);
            }
        }
        return;
    }
    for (int y = s.y0; y < s.y1; ++y) {
        const float sy = y + 0.5f;
        // With rotation or skew both image coordinates change along the row, so u and v are
        // stepped together and the row bounds are not used.
        const float u0 = s.map.ox + sy * s.map.yx + 0.5f * s.map.xx, v0 = s.map.oy + sy * s.map.yy + 0.5f * s.map.xy;
        int lo = s.x0, hi = s.x1;
        Span(u0, s.map.xx, img.width, lo, hi);
        Span(v0, s.map.xy, img.height, lo, hi);
        if (lo >= hi) continue;
        std::int64_t u = std::llround((u0 + lo * s.map.xx) * 65536.0), v = std::llround((v0 + lo * s.map.xy) * 65536.0);
        for (int x = lo; x < hi; ++x, u += du, v += dv) {
            // Negative coordinates turn into huge unsigned ones and fail the bounds test.
            const auto px = static_cast<unsigned>(u >> 16), py = static_cast<unsigned>(v >> 16);
            if (u < 0 || v < 0 || px >= iw || py >= ih) continue;
            const uint8_t* t = pixels + (static_cast<std::size_t>(py) * iw + px) * 4;
            if (t[3] != 0) fn(x, y, t);
        }
    }
}

// Division by 255 without a divide, rounded down, for v up to 255 * 255: 254 gives 0, 255 gives 1
// and 65025 gives 255.
inline unsigned Div255(unsigned v) { return (v + 1 + (v >> 8)) >> 8; }

// Straight-alpha "over" onto an RGBA32 pixel.
inline void BlendOver(Uint8* d, const CpuSprite& s, const uint8_t* t) {
    // Shortcut for an opaque texel without tint; it gives the same bytes as the steps below.
    if (t[3] == 255 && s.tint[3] == 256 && s.tint[0] == 256 && s.tint[1] == 256 && s.tint[2] == 256) {
        std::memcpy(d, t, 4);
        return;
    }
    // A faint texel can drop to 0 through the tint, in which case the pixel is left alone.
    unsigned a = (t[3] * s.tint[3]) >> 8;
    if (a == 0) return;
    unsigned r = (t[0] * s.tint[0]) >> 8, g = (t[1] * s.tint[1]) >> 8, b = (t[2] * s.tint[2]) >> 8;
    if (a >= 255) {
        d[0] = static_cast<Uint8>(r), d[1] = static_cast<Uint8>(g), d[2] = static_cast<Uint8>(b), d[3] = 255;
        return;
    }
    // The weights a and inv add up to 255, which keeps each sum within Div255's range. White at
    // alpha 128 over opaque black gives 128 per colour, and alpha 128 + 127 = 255, so an opaque
    // surface stays opaque.
    unsigned inv = 255 - a;
    d[0] = static_cast<Uint8>(Div255(r * a + d[0] * inv));
    d[1] = static_cast<Uint8>(Div255(g * a + d[1] * inv));
    d[2] = static_cast<Uint8>(Div255(b * a + d[2] * inv));
    d[3] = static_cast<Uint8>(a + Div255(d[3] * inv));
}

// Picks the masks whose order range, both ends included, holds this sprite, and builds their maps
// once per sprite rather than per pixel.
std::vector<MaskSampler> MasksFor(const Camera& cam, int w, int h, const SpriteRenderer& r, const std::vector<SpriteMask*>& masks) {
    std::vector<MaskSampler> samplers;
    for (SpriteMask* m : masks) {
        if (r.sortingOrder < m->orderMin || r.sortingOrder > m->orderMax) continue;
        // At least 1, so a cutoff of 0 still does not let fully transparent texels cover anything;
        // 0.5 gives 128.
        int cutoff = std::max(1, static_cast<int>(std::ceil(std::clamp(m->alphaCutoff, 0.0f, 1.0f) * 255.0f)));
        samplers.push_back({m, ScreenToSpritePixels(cam, w, h, m->transform(), *m->sprite, false, false), m->sprite->image.get(), cutoff});
    }
    return samplers;
}

// True when the mask interaction lets the pixel through.
bool MaskPasses(const std::vector<MaskSampler>& samplers, bool inside, int x, int y) {
    // One covering mask is enough. With no mask in range nothing is covered: a sprite shown inside
    // masks disappears, and one shown outside them is drawn whole.
    bool covered = false;
    for (auto& m : samplers)
        if (m.Covers(x + 0.5f, y + 0.5f)) {
            covered = true;
            break;
        }
    return covered == inside;
}

// Asks for the sprite's pixels and their visible rows; false when it has none to read.
bool LoadPixels(OpaqueRowsCache& rows, CpuSprite& s) {
    if (s.img) return true;
    const Bitmap* img = s.sprite->image.get();
    // Checks the buffer against the stated size, because ForEachTexel reads through raw pointers.
    if (!img || img->width <= 0 || img->height <= 0 || img->pixels.size() < static_cast<std::size_t>(img->width) * img->height * 4) return false;
    s.img = img;
    s.rows = rows.Get(*s.sprite);
    // Bounds for another height would be indexed past their end, so the sprite is then drawn
    // without them.
    if (s.rows && s.rows->first.size() != static_cast<std::size_t>(img->height)) s.rows = nullptr;
    return true;
}

// Draws straight onto a software surface.
void DrawOnSurface(SDL_Surface* target, OpaqueRowsCache& rows, CpuSprite& s, const Camera& cam, const SpriteRenderer& r,
                   const std::vector<SpriteMask*>& masks) {
    // The target must be RGBA32, locked where SDL requires it, and of the size the sprite was
    // prepared for, since pixels are addressed directly by pitch and column.
    if (!LoadPixels(rows, s)) return;
    Uint8* base = static_cast<Uint8*>(target->pixels);
    const int pitch = target->pitch;
    if (r.maskInteraction == SpriteMaskInteraction::None) {
        ForEachTexel(s, [&](int x, int y, const uint8_t* t) { BlendOver(base + y * pitch + x * 4, s, t); });
        return;
    }
    auto samplers = MasksFor(cam, target->w, target->h, r, masks);
    const bool inside = r.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    ForEachTexel(s, [&](int x, int y, const uint8_t* t) {
        if (MaskPasses(samplers, inside, x, y)) BlendOver(base + y * pitch + x * 4, s, t);
    });
}

// An unmasked sprite that holds still is sampled once at its screen size and copied from there.
void DrawHeldOrDirect(SDL_Surface* target, TextureCache& cache, CpuSprite& s, const Camera& cam, const SpriteRenderer& r,
                      const std::vector<SpriteMask*>& masks) {
    ScreenPictureCache& pictures = cache.pictures();
    const int bw = s.x1 - s.x0, bh = s.y1 - s.y0;
    // The key below knows nothing of masks, so a masked sprite could show a stale picture; small
    // boxes are drawn directly as well.
    if (r.maskInteraction != SpriteMaskInteraction::None || static_cast<long long>(bw) * bh < ScreenPictureCache::kMinArea) {
        DrawOnSurface(target, cache.rows(), s, cam, r, masks);
        return;
    }
    // Holds what decides the resulting pixels: image id, version, map, tint and screen box. A
    // change in one of them means another picture.
    ScreenPictureCache::Key key;
    key.pixels = r.sprite->image.pixelsId();
    key.version = r.sprite->version;
    const float f[6] = {s.map.ox, s.map.oy, s.map.xx, s.map.xy, s.map.yx, s.map.yy};
    std::copy(f, f + 6, key.f);
    const int ints[8] = {s.tint[0], s.tint[1], s.tint[2], s.tint[3], s.x0, s.y0, s.x1, s.y1};
    std::copy(ints, ints + 8, key.i);
    bool make = false;
    static const std::shared_ptr<Bitmap> kNamedById;
    // Without a fitting picture, make tells whether one should be built now; otherwise the sprite
    // is drawn directly below.
    const ScreenPicture* pic = pictures.Find(&r, key, kNamedById, make, r.sprite->image.deferred());
    if (!pic && make && LoadPixels(cache.rows(), s)) {
        ScreenPicture& p = pictures.Make(&r);
        std::size_t marked = 0;
        // A first pass only counts, as Reset wants the number of marked pixels beforehand. Its
        // test has to agree with the second pass, which marks a pixel exactly when the tinted
        // alpha is not 0.
        ForEachTexel(s, [&](int, int, const uint8_t* t) { marked += ((t[3] * s.tint[3]) >> 8) != 0; });
        p.Reset(s.x0, s.y0, bw, bh, ScreenBlend::Sprite, marked);
        const bool untinted = s.tint[0] == 256 && s.tint[1] == 256 && s.tint[2] == 256 && s.tint[3] == 256;
        ForEachTexel(s, [&](int x, int y, const uint8_t* t) {
            uint8_t* d = p.Pixel(x - s.x0, y - s.y0);
            if (untinted && t[3] == 255) {
                std::memcpy(d, t, 4);
                p.Mark(x - s.x0, y - s.y0, 1);
                return;
            }
            // Stored already tinted but not blended, so the picture can be laid over whatever is
            // on the surface. Mark gets 1 for an opaque pixel and 2 for one that needs blending.
            const unsigned a = (t[3] * s.tint[3]) >> 8;
            if (a == 0) return;
            d[0] = static_cast<Uint8>((t[0] * s.tint[0]) >> 8), d[1] = static_cast<Uint8>((t[1] * s.tint[1]) >> 8);
            d[2] = static_cast<Uint8>((t[2] * s.tint[2]) >> 8), d[3] = static_cast<Uint8>(a >= 255 ? 255 : a);
            p.Mark(x - s.x0, y - s.y0, a >= 255 ? 1 : 2);
        });
        p.Finish();
        pic = &p;
        // Comes after both passes have read the texels; from here on the drawing uses the picture,
        // not the sprite's image.
        pictures.LetGo(*r.sprite);
    }
    if (pic) pic->DrawOn(target);
    else DrawOnSurface(target, cache.rows(), s, cam, r, masks);
}

// A window renderer cannot be drawn on directly: a masked sprite is composed on the CPU into a
// scratch texture and drawn from there.
void DrawMaskedThroughTexture(SDL_Renderer* renderer, TextureCache& cache, const Camera& cam, int w, int h, const SpriteRenderer& r,
                              const std::vector<SpriteMask*>& masks) {
    // Composes the sprite's screen box at screen size: texels that pass the masks are tinted into
    // a buffer, which SDL then copies unscaled to the box's place.
    CpuSprite s;
    if (!PrepareCpu(cam, w, h, r, s) || !LoadPixels(cache.rows(), s)) return;
    const int bw = s.x1 - s.x0, bh = s.y1 - s.y0;
    auto samplers = MasksFor(cam, w, h, r, masks);
    const bool inside = r.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    // Starts fully transparent, so pixels hidden by a mask or not reached by the sprite leave the
    // screen as it was.
    std::vector<Uint8> buf(static_cast<std::size_t>(bw) * bh * 4, 0);
    ForEachTexel(s, [&](int x, int y, const uint8_t* t) {
        if (!MaskPasses(samplers, inside, x, y)) return;
        Uint8* d = &buf[(static_cast<std::size_t>(y - s.y0) * bw + (x - s.x0)) * 4];
        for (int k = 0; k < 4; ++k) d[k] = static_cast<Uint8>((t[k] * s.tint[k]) >> 8);
    });
    SDL_Texture* scratch = cache.Scratch(bw, bh);
    if (!scratch) return;
    // The scratch texture may be larger than the box and hold older pixels beyond it, so upload
    // and copy both name this area.
    SDL_Rect area{0, 0, bw, bh};
    SDL_UpdateTexture(scratch, &area, buf.data(), bw * 4);
    // The tint is already in the buffer and must not be applied twice.
    SDL_SetTextureColorMod(scratch, 255, 255, 255);
    SDL_SetTextureAlphaMod(scratch, 255);
    SDL_Rect dst{s.x0, s.y0, bw, bh};
    SDL_RenderCopy(renderer, scratch, &area, &dst);
}

}  // namespace

// Uses the same collecting and sorting as Draw. The list may also hold sprites that Draw then
// skips, such as fully transparent ones.
std::vector<SpriteRenderer*> WorldRenderer::DrawOrder(Engine& engine) {
    std::vector<Item> items;
    Collect(engine, &items, nullptr);
    std::vector<SpriteRenderer*> out;
    for (auto& i : items) out.push_back(i.r);
    return out;
}

int WorldRenderer::Draw(SDL_Renderer* renderer, TextureCache& cache, const Camera& cam, int w, int h, Engine& engine,
                        SDL_Surface* surface) {
    return Draw(renderer, cache, cam, w, h, engine, surface, Between{});
}

int WorldRenderer::Draw(SDL_Renderer* renderer, TextureCache& cache, const Camera& cam, int w, int h, Engine& engine,
                        SDL_Surface* surface, const Between& between) {
    return Draw(renderer, cache, cam, w, h, engine, surface, between, nullptr);
}

int WorldRenderer::Draw(SDL_Renderer* renderer, TextureCache& cache, const Camera& cam, int w, int h, Engine& engine,
                        SDL_Surface* surface, const Between& between, StillLayer* still) {
    // Shared by all calls of layersBelow, so each layer is drawn once.
    std::size_t nextLayer = 0;
    // Draws the layers that go under sprites of the given order; the CPU surface is let go meanwhile.
    auto layersBelow = [&](long long order, SDL_Surface* locked) {
        // Expects the orders in rising sequence. A layer of order 5 goes over sprites of order 5
        // and under those of order 6.
        while (nextLayer < between.orders.size() && between.orders[nextLayer] < order) {
            if (locked && SDL_MUSTLOCK(locked)) SDL_UnlockSurface(locked);
            between.draw(nextLayer++);
            if (locked) {
                // SDL queues its drawing; without the flush the layer could land on top of sprites
                // written to the surface later.
                SDL_RenderFlush(renderer);
                if (SDL_MUSTLOCK(locked)) SDL_LockSurface(locked);
            }
        }
    };
    // Written with a negation so that a NaN size is caught too. The layers are still drawn, as
    // they do not depend on sprites; the limit lies above any int order.
    if (w <= 0 || h <= 0 || !(cam.orthographicSize > 0)) {
        layersBelow(1LL << 40, nullptr);
        return 0;
    }
    // The direct path writes four-byte RGBA pixels at w x h positions; any other surface falls
    // back to SDL textures.
    if (surface && (surface->format->format != SDL_PIXELFORMAT_RGBA32 || surface->w != w || surface->h != h)) surface = nullptr;
    if (surface) {
        SDL_RenderFlush(renderer);  // the clear and anything queued before lands first
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) surface = nullptr;
    }
    std::vector<Item> items;
    std::vector<SpriteMask*> masks;
    Collect(engine, &items, &masks);
    const float camPpu = cam.pixelsPerUnit(w, h);
    int drawn = 0;
    // Also guards the divisions by pixelsPerUnit in ScreenCorners and further down.
    auto drawable = [](const SpriteRenderer& r) {
        const Sprite& s = *r.sprite;
        return s.width() > 0 && s.height() > 0 && s.pixelsPerUnit > 0 && r.color.a > 0;
    };
    // On the CPU surface every sprite is prepared first, so the still bottom of the frame shows.
    std::vector<CpuSprite> prepared;
    std::vector<StillLayer::Key> keys;
    std::size_t start = 0, compose = 0;  // sprites [0, start) come from the still layer; compose it after sprite compose - 1
    if (surface) {
        // Kept parallel to items, skipped sprites included, so one index serves items, prepared,
        // ok and keys.
        prepared.resize(items.size());
        std::vector<bool> ok(items.size(), false);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (drawable(*items[i].r)) ok[i] = PrepareCpu(cam, surface->w, surface->h, *items[i].r, prepared[i]);
        if (still) {
            keys.resize(items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                StillLayer::Key& k = keys[i];
                k.renderer = items[i].r;
                k.drawn = ok[i];
                if (!ok[i]) continue;
                const CpuSprite& c = prepared[i];
                k.pixels = items[i].r->sprite->image.pixelsId();
                k.version = items[i].r->sprite->version;
                const float m[6] = {c.map.ox, c.map.oy, c.map.xx, c.map.xy, c.map.yx, c.map.yy};
                std::copy(m, m + 6, k.map);
                std::copy(c.tint, c.tint + 4, k.tint);
                k.box[0] = c.x0, k.box[1] = c.y0, k.box[2] = c.x1, k.box[3] = c.y1;
            }
            // Sprites that may join the layer: unmasked, with no in-world canvas under them.
            const long long firstLayer = between.orders.empty() ? (1LL << 40) : between.orders.front();
            std::size_t eligible = 0;
            // An equal order still qualifies, because the first layer is drawn over sprites of its
            // own order.
            while (eligible < items.size() && items[eligible].order <= firstLayer && items[eligible].r->maskInteraction == SpriteMaskInteraction::None)
                ++eligible;
            // The background colour takes part because the stored layer is a copy of the whole
            // surface, background included.
            if (still->Matches(w, h, cam.backgroundColor, keys, eligible)) {
                start = still->keys().size();
                // Counted with the same test as in the loop below, so the returned number does not
                // depend on whether the layer was used.
                for (std::size_t i = 0; i < start; ++i) drawn += drawable(*items[i].r) ? 1 : 0;
                still->CopyTo(static_cast<Uint8*>(surface->pixels), surface->pitch);
                ++still->uses;
            } else {
                // The prefix that held still since the last frame, composed when it covers enough.
                std::size_t same = 0;
                long long area = 0;
                // Stops at the first sprite that changed, since the layer can only stand for an
                // unbroken bottom part of the order.
                while (same < eligible && same < still->lastFrame.size() && keys[same] == still->lastFrame[same]) {
                    if (ok[same]) area += static_cast<long long>(prepared[same].x1 - prepared[same].x0) * (prepared[same].y1 - prepared[same].y0);
                    ++same;
                }
                // The boxes must add up to at least half the screen: 1,036,800 pixels at 1920 x
                // 1080. Overlapping boxes count more than once.
                if (same > 0 && area * 2 >= static_cast<long long>(w) * h) compose = same;
            }
            still->lastFrame = keys;
        }
        // A null sprite tells the drawing loop to skip this entry.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!ok[i]) prepared[i].sprite = nullptr;
    }
    for (std::size_t i = start; i < items.size(); ++i) {
        const Item& it = items[i];
        // Before each sprite, the layers of lower order are drawn, so they end up beneath it.
        layersBelow(it.order, surface);
        SpriteRenderer& r = *it.r;
        if (surface) {
            if (prepared[i].sprite) DrawHeldOrDirect(surface, cache, prepared[i], cam, r, masks);
            if (drawable(r)) ++drawn;
            // At this moment the surface holds the background and exactly the sprites [0,
            // compose): none of them lies above a layer, so no layer has been drawn yet.
            if (i + 1 == compose) {
                // The layer stands for these sprites from the next frame on: their kept pictures
                // go before it is copied, so the two are not held together.
                for (std::size_t k = 0; k < compose; ++k) cache.pictures().Drop(items[k].r);
                still->Store(w, h, cam.backgroundColor, std::vector<StillLayer::Key>(keys.begin(), keys.begin() + compose),
                             static_cast<const Uint8*>(surface->pixels), surface->pitch);
            }
            continue;
        }
        const Sprite& s = *r.sprite;
        if (!drawable(r)) continue;
        if (r.maskInteraction != SpriteMaskInteraction::None) {
            DrawMaskedThroughTexture(renderer, cache, cam, w, h, r, masks);
            ++drawn;
            continue;
        }
        const Transform& t = r.transform();
        Vec3 sc = t.lossyScale();
        // Size on the screen: 200 pixels at 100 per unit, scaled by 1.5, with 54 screen pixels per
        // unit give 162. The scale's sign is dropped here and returns as a flip.
        float dw = s.width() / s.pixelsPerUnit * std::fabs(sc.x) * camPpu;
        float dh = s.height() / s.pixelsPerUnit * std::fabs(sc.y) * camPpu;
        if (dw <= 0 || dh <= 0) continue;
        Vec2 sp = cam.WorldToScreenPoint(t.position().xy(), w, h);
        float reach = dw + dh;  // the rotated sprite stays within this distance of its pivot
        if (sp.x + reach < 0 || sp.y + reach < 0 || sp.x - reach > w || sp.y - reach > h) continue;
        SDL_Texture* tex = cache.Get(s);
        if (!tex) continue;
        // A flip and a negative scale on the same axis cancel out.
        bool fx = r.flipX != (sc.x < 0), fy = r.flipY != (sc.y < 0);
        // The pivot is measured from the left and top edges of the picture as shown, so mirroring
        // keeps it in place: 0.25 becomes 0.75. Sprite pivots count y from the bottom, hence the
        // reversed choice for pivotTop.
        float pivotX = fx ? 1 - s.pivot.x : s.pivot.x;
        float pivotTop = fy ? s.pivot.y : 1 - s.pivot.y;
        SDL_FRect dst{sp.x - pivotX * dw, sp.y - pivotTop * dh, dw, dh};
        SDL_SetTextureColorMod(tex, ToByte(r.color.r), ToByte(r.color.g), ToByte(r.color.b));
        SDL_SetTextureAlphaMod(tex, ToByte(r.color.a));
        // SDL turns clockwise for positive angles, so the sign is reversed.
        float angle = -std::fmod(t.rotation(), 360.0f);
        int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0 && std::fabs(angle) < 1e-3f) {
            SDL_RenderCopyF(renderer, tex, nullptr, &dst);
        } else {
            // SDL expects the turning point relative to the target rectangle's top left corner.
            SDL_FPoint centre{pivotX * dw, pivotTop * dh};
            SDL_RenderCopyExF(renderer, tex, nullptr, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
        }
        ++drawn;
    }
    // Unlocked before the remaining layers, which are drawn through SDL; that is why they get no
    // surface to release.
    if (surface && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    layersBelow(1LL << 40, nullptr);
    return drawn;
}

}  // namespace engine
