#include "engine/render/WorldRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct Item {
    SpriteRenderer* r;
    int order;
    float z;
};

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
    auto f = [&](float sx, float sy) {
        Vec2 local = t.InverseTransformPoint(cam.ScreenToWorldPoint({sx, sy}, w, h));
        if (flipX) local.x = -local.x;
        if (flipY) local.y = -local.y;
        float px = local.x * s.pixelsPerUnit + s.pivot.x * s.width();
        float py = s.height() - (local.y * s.pixelsPerUnit + s.pivot.y * s.height());
        return Vec2{px, py};
    };
    Vec2 o = f(0, 0), ex = f(1, 0) - o, ey = f(0, 1) - o;
    return {o.x, o.y, ex.x, ex.y, ey.x, ey.y};
}

// The four corners of a sprite on the screen.
void ScreenCorners(const Camera& cam, int w, int h, const Transform& t, const Sprite& s, Vec2 out[4]) {
    float ppu = s.pixelsPerUnit;
    float x0 = -s.pivot.x * s.width() / ppu, x1 = (1 - s.pivot.x) * s.width() / ppu;
    float y0 = -s.pivot.y * s.height() / ppu, y1 = (1 - s.pivot.y) * s.height() / ppu;
    Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) out[i] = cam.WorldToScreenPoint(t.TransformPoint(local[i]), w, h);
}

struct MaskSampler {
    const SpriteMask* mask;
    Affine map;
    const Image* img;
    int cutoff;
    bool Covers(float sx, float sy) const {
        float u, v;
        map.Apply(sx, sy, u, v);
        int x = static_cast<int>(std::floor(u)), y = static_cast<int>(std::floor(v));
        if (x < 0 || y < 0 || x >= img->width || y >= img->height) return false;
        return img->at(x, y)[3] >= cutoff;
    }
};

void DrawMasked(SDL_Renderer* renderer, TextureCache& cache, const Camera& cam, int w, int h, SpriteRenderer& r,
                const std::vector<SpriteMask*>& masks) {
    const Sprite& s = *r.sprite;
    const Image* img = s.image.get();
    Vec2 corners[4];
    ScreenCorners(cam, w, h, r.transform(), s, corners);
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (auto& c : corners) {
        minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
    }
    int x0 = std::max(0, static_cast<int>(std::floor(minX))), y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int x1 = std::min(w, static_cast<int>(std::ceil(maxX))), y1 = std::min(h, static_cast<int>(std::ceil(maxY)));
    if (x1 <= x0 || y1 <= y0) return;
    int bw = x1 - x0, bh = y1 - y0;

    std::vector<MaskSampler> samplers;
    for (SpriteMask* m : masks) {
        if (r.sortingOrder < m->orderMin || r.sortingOrder > m->orderMax) continue;
        int cutoff = std::max(1, static_cast<int>(std::ceil(std::clamp(m->alphaCutoff, 0.0f, 1.0f) * 255.0f)));
        samplers.push_back({m, ScreenToSpritePixels(cam, w, h, m->transform(), *m->sprite, false, false), m->sprite->image.get(), cutoff});
    }
    Affine map = ScreenToSpritePixels(cam, w, h, r.transform(), s, r.flipX, r.flipY);
    const bool inside = r.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    const float tr = std::clamp(r.color.r, 0.0f, 1.0f), tg = std::clamp(r.color.g, 0.0f, 1.0f),
                tb = std::clamp(r.color.b, 0.0f, 1.0f), ta = std::clamp(r.color.a, 0.0f, 1.0f);
    std::vector<Uint8> buf(static_cast<std::size_t>(bw) * bh * 4, 0);
    for (int y = 0; y < bh; ++y) {
        for (int x = 0; x < bw; ++x) {
            float sx = x0 + x + 0.5f, sy = y0 + y + 0.5f, u, v;
            map.Apply(sx, sy, u, v);
            int px = static_cast<int>(std::floor(u)), py = static_cast<int>(std::floor(v));
            if (px < 0 || py < 0 || px >= img->width || py >= img->height) continue;
            const uint8_t* p = img->at(px, py);
            if (p[3] == 0) continue;
            bool covered = false;
            for (auto& m : samplers)
                if (m.Covers(sx, sy)) {
                    covered = true;
                    break;
                }
            if (covered != inside) continue;
            Uint8* d = &buf[(static_cast<std::size_t>(y) * bw + x) * 4];
            d[0] = static_cast<Uint8>(std::lround(p[0] * tr));
            d[1] = static_cast<Uint8>(std::lround(p[1] * tg));
            d[2] = static_cast<Uint8>(std::lround(p[2] * tb));
            d[3] = static_cast<Uint8>(std::lround(p[3] * ta));
        }
    }
    SDL_Texture* scratch = cache.Scratch(bw, bh);
    if (!scratch) return;
    SDL_Rect area{0, 0, bw, bh};
    SDL_UpdateTexture(scratch, &area, buf.data(), bw * 4);
    SDL_SetTextureColorMod(scratch, 255, 255, 255);
    SDL_SetTextureAlphaMod(scratch, 255);
    SDL_Rect dst{x0, y0, bw, bh};
    SDL_RenderCopy(renderer, scratch, &area, &dst);
}

}  // namespace

std::vector<SpriteRenderer*> WorldRenderer::DrawOrder(Engine& engine) {
    std::vector<Item> items;
    Collect(engine, &items, nullptr);
    std::vector<SpriteRenderer*> out;
    for (auto& i : items) out.push_back(i.r);
    return out;
}

int WorldRenderer::Draw(SDL_Renderer* renderer, TextureCache& cache, const Camera& cam, int w, int h, Engine& engine) {
    if (w <= 0 || h <= 0 || !(cam.orthographicSize > 0)) return 0;
    std::vector<Item> items;
    std::vector<SpriteMask*> masks;
    Collect(engine, &items, &masks);
    const float camPpu = cam.pixelsPerUnit(h);
    int drawn = 0;
    for (const Item& it : items) {
        SpriteRenderer& r = *it.r;
        const Sprite& s = *r.sprite;
        if (s.width() <= 0 || s.height() <= 0 || !(s.pixelsPerUnit > 0) || r.color.a <= 0) continue;
        if (r.maskInteraction != SpriteMaskInteraction::None) {
            DrawMasked(renderer, cache, cam, w, h, r, masks);
            ++drawn;
            continue;
        }
        const Transform& t = r.transform();
        Vec3 sc = t.lossyScale();
        float dw = s.width() / s.pixelsPerUnit * std::fabs(sc.x) * camPpu;
        float dh = s.height() / s.pixelsPerUnit * std::fabs(sc.y) * camPpu;
        if (dw <= 0 || dh <= 0) continue;
        Vec2 sp = cam.WorldToScreenPoint(t.position().xy(), w, h);
        float reach = dw + dh;  // the rotated sprite stays within this distance of its pivot
        if (sp.x + reach < 0 || sp.y + reach < 0 || sp.x - reach > w || sp.y - reach > h) continue;
        SDL_Texture* tex = cache.Get(s);
        if (!tex) continue;
        bool fx = r.flipX != (sc.x < 0), fy = r.flipY != (sc.y < 0);
        float pivotX = fx ? 1 - s.pivot.x : s.pivot.x;
        float pivotTop = fy ? s.pivot.y : 1 - s.pivot.y;
        SDL_FRect dst{sp.x - pivotX * dw, sp.y - pivotTop * dh, dw, dh};
        SDL_SetTextureColorMod(tex, ToByte(r.color.r), ToByte(r.color.g), ToByte(r.color.b));
        SDL_SetTextureAlphaMod(tex, ToByte(r.color.a));
        float angle = -std::fmod(t.rotation(), 360.0f);
        int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0 && std::fabs(angle) < 1e-3f) {
            SDL_RenderCopyF(renderer, tex, nullptr, &dst);
        } else {
            SDL_FPoint centre{pivotX * dw, pivotTop * dh};
            SDL_RenderCopyExF(renderer, tex, nullptr, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
        }
        ++drawn;
    }
    return drawn;
}

}  // namespace engine
