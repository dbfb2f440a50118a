// The user-interface pass: images, texts and canvas groups over the world.
#include "engine/render/CanvasRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/CanvasMapping.h"
#include "engine/render/Bitmap.h"
#include "engine/render/QuadDraw.h"
#include "engine/render/SurfaceCopy.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

float GroupAlpha(const GameObject& obj) {
    float a = 1;
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
    return a;
}

constexpr float kPi = 3.14159265358979f;

// The same test TextureCache::Get makes before it makes a texture.
bool HasPixels(const Bitmap* b) {
    return b && b->width > 0 && b->height > 0 && b->pixels.size() >= static_cast<std::size_t>(b->width) * b->height * 4;
}

// A pie of the element's rectangle (own space, y up) from 12 o'clock clockwise over fill * 360
// degrees, mapped to the screen.
void DrawRadial(SDL_Renderer* renderer, SDL_Texture* tex, const Affine2& toScreen, const Rect& d, const UvRect& uv,
                float fill, SDL_Color color) {
    float hw = d.w * 0.5f, hh = d.h * 0.5f, cx = d.x + hw, cy = d.y + hh;
    float end = fill * 2 * kPi;
    float k = std::atan2(hw, hh);
    std::vector<float> angles{0};
    for (float a : {k, kPi - k, kPi + k, 2 * kPi - k})
        if (a > 0 && a < end) angles.push_back(a);
    angles.push_back(end);
    auto vertex = [&](float x, float y) {
        SDL_Vertex v;
        Vec2 s = toScreen.Apply({x, y});
        v.position = {s.x, s.y};
        v.color = color;
        float fx = d.w > 0 ? (x - d.x) / d.w : 0, fy = d.h > 0 ? 1 - (y - d.y) / d.h : 0;
        v.tex_coord = {uv.u0 + (uv.u1 - uv.u0) * fx, uv.v0 + (uv.v1 - uv.v0) * fy};
        return v;
    };
    std::vector<SDL_Vertex> verts{vertex(cx, cy)};
    for (float a : angles) {
        float dx = std::sin(a), dy = std::cos(a);
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        verts.push_back(vertex(cx + dx * t, cy + dy * t));
    }
    std::vector<int> idx;
    for (std::size_t i = 1; i + 1 < verts.size(); ++i) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

// d: the element's rectangle in its own space (canvas units, y up); toScreen: that space to pixels.
// surface: the software target when plain picture copies may be drawn straight into it.
void DrawImage(SDL_Renderer* renderer, SDL_Surface* surface, TextureCache& textures, const Image& img, const Affine2& toScreen, Rect d) {
    Color c = img.EffectiveColor();
    if (c.a <= 0 || d.w <= 0 || d.h <= 0) return;
    Sprite* sprite = img.sprite;
    if (sprite && (sprite->width() <= 0 || sprite->height() <= 0)) return;  // a sprite without pixels draws nothing
    // The pixels are asked for only when read: a picture kept at its screen size is drawn without
    // them, so they can be freed meanwhile.
    const Bitmap* pixels = nullptr;
    bool asked = false;
    auto pixelsOf = [&]() -> const Bitmap* {
        if (!asked) {
            asked = true;
            const Bitmap* b = sprite->image.get();
            pixels = HasPixels(b) ? b : nullptr;
        }
        return pixels;
    };
    // The texture is made only when SDL draws the picture: on the CPU surface most copies read the
    // sprite's own pixels, and a texture there would be a second copy of them.
    SDL_Texture* tex = nullptr;
    auto texture = [&] { return tex ? tex : (tex = textures.Get(*sprite)); };
    // False (draw nothing) when the sprite has no pixels or no texture can be made.
    auto sdlReady = [&] { return !sprite || (pixelsOf() && texture()); };
    int tw = sprite ? sprite->width() : 1, th = sprite ? sprite->height() : 1;
    if (sprite && img.preserveAspect) {
        // Fitted on the screen, so a scaled element keeps the picture's shape as well.
        float sx = std::hypot(toScreen.a, toScreen.b), sy = std::hypot(toScreen.c, toScreen.d);
        float sw = d.w * sx, sh = d.h * sy;
        float s = std::min(sw / tw, sh / th);
        float nw = sx > 0 ? tw * s / sx : 0, nh = sy > 0 ? th * s / sy : 0;
        d = {d.x + (d.w - nw) * 0.5f, d.y + (d.h - nh) * 0.5f, nw, nh};
    }
    UvRect uv;
    SDL_Color col{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (img.type == ImageType::Filled) {
        float fill = Clamp01(img.fillAmount);
        if (fill <= 0) return;
        if (img.fillMethod == FillMethod::Horizontal) {
            d.w *= fill;
            uv.u1 = fill;
        } else if (img.fillMethod == FillMethod::Vertical) {
            d.h *= fill;
            uv.v0 = 1 - fill;
        } else if (fill < 1) {
            if (!sdlReady()) return;
            if (tex) SDL_SetTextureColorMod(tex, 255, 255, 255), SDL_SetTextureAlphaMod(tex, 255);
            DrawRadial(renderer, tex, toScreen, d, uv, fill, col);
            return;
        }
    }
    if (sprite && surface) {
        const HeldPicture held{&textures.pictures(), &img, sprite->version, sprite->image.pixelsId(), sprite->image.deferred()};
        const SurfaceSource source{tw, th, pixelsOf, [&] { return textures.rows().Get(*sprite); },
                                   [&] { textures.pictures().LetGo(*sprite); }};
        if (DrawMappedQuadOnSurface(renderer, surface, source, toScreen, d, true, uv, col, &held)) return;
    }
    if (!sdlReady()) return;
    DrawMappedQuad(renderer, tex, tw, th, toScreen, d, true, uv, col);
}

// Canvas units to screen pixels.
Affine2 CanvasToScreenMatrix(int w, int h) {
    float s = CanvasMapping::Scale(w, h);
    return {s, 0, 0, -s, CanvasMapping::OffsetX(w, h), static_cast<float>(h) - CanvasMapping::OffsetY(w, h)};
}

struct Walker {
    SDL_Renderer* renderer;
    SDL_Surface* surface;
    TextureCache& textures;
    TextRenderer& text;
    int w, h;
    float scale;
    Affine2 canvasToScreen;
    int drawn = 0;

    void SetClip(const PixelBox* clip) {
        if (!clip) {
            SDL_RenderSetClipRect(renderer, nullptr);
            return;
        }
        SDL_Rect r{clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0};
        SDL_RenderSetClipRect(renderer, &r);
    }

    void DrawElement(GameObject& o, RectTransform& rt, const PixelBox* clip) {
        Affine2 toScreen = canvasToScreen * rt.CanvasMatrix();
        Rect local = rt.PivotRect();
        if (clip) {
            // Wholly clipped away: nothing to draw.
            Rect b = MappedBounds(toScreen, local);
            if (b.x >= clip->x1 || b.y >= clip->y1 || b.x + b.w <= clip->x0 || b.y + b.h <= clip->y0) return;
        }
        for (auto& comp : o.components()) {
            if (comp->state().destroyed || !comp->enabled()) continue;
            if (auto* img = dynamic_cast<Image*>(comp.get())) {
                DrawImage(renderer, surface, textures, *img, toScreen, local);
                ++drawn;
            } else if (auto* t = dynamic_cast<Text*>(comp.get())) {
                if (t->text().empty()) continue;
                TextStyle st;
                st.pixelSize = std::max(1, static_cast<int>(std::lround(t->fontSize * scale)));
                st.bold = t->bold;
                st.rich = t->richText;
                st.autoSize = t->autoSize;
                st.alignment = t->alignment;
                st.maxVisibleCharacters = t->maxVisibleCharacters;
                st.color = t->color;
                st.alpha = GroupAlpha(o);
                // Laid out in a box of the unscaled size (pixels, y down from its top left), then
                // carried through the element's scale and rotation.
                const float inv = 1 / scale;
                Affine2 boxToLocal{inv, 0, 0, -inv, local.x, local.y + local.h};
                text.DrawMapped(t->text(), local.w * scale, local.h * scale, st, toScreen * boxToLocal);
                ++drawn;
            }
        }
    }

    void Walk(GameObject& o, bool root, const PixelBox* clip) {
        if (!o.activeInHierarchy()) return;
        if (!root)
            if (auto* c = o.GetComponent<Canvas>(); c && c->enabled()) return;  // drawn as its own canvas
        RectTransform* rt = o.rectTransform();
        const PixelBox* outer = clip;
        PixelBox own;
        if (rt && ClipsSubtree(o)) {
            own = ClipBoxOf(*rt, w, h);
            if (clip) own = own.Intersect(*clip);
            if (own.empty()) return;
            clip = &own;
            SetClip(clip);
        }
        if (rt) DrawElement(o, *rt, clip);
        for (auto& ch : o.children()) Walk(*ch, false, clip);
        if (clip != outer) SetClip(outer);  // the enclosing clip applies again
    }
};

}  // namespace

std::vector<Canvas*> CanvasRenderer::Canvases(Engine& engine, bool inWorld) {
    std::vector<Canvas*> canvases;
    std::function<void(GameObject&)> find = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* c = o.GetComponent<Canvas>(); c && c->enabled() && (c->placement == CanvasPlacement::InWorld) == inWorld)
            canvases.push_back(c);
        for (auto& ch : o.children()) find(*ch);
    };
    for (auto& r : engine.scene().roots()) find(*r);
    for (auto& r : engine.persistentRoot().roots()) find(*r);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

int CanvasRenderer::DrawCanvas(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text, int w, int h, Canvas& canvas,
                               SDL_Surface* surface) {
    if (surface && (surface->format->format != SDL_PIXELFORMAT_RGBA32 || surface->w != w || surface->h != h)) surface = nullptr;
    Walker walker{renderer, surface, textures, text, w, h, Canvas::ScaleFor(w, h), CanvasToScreenMatrix(w, h)};
    if (!(walker.scale > 0)) return 0;
    walker.Walk(canvas.gameObject(), true, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    return walker.drawn;
}

Rect CanvasRenderer::ToScreen(const Rect& r, int w, int h) {
    float s = CanvasMapping::Scale(w, h);
    float ox = CanvasMapping::OffsetX(w, h);
    float bottom = h - CanvasMapping::OffsetY(w, h);  // the canvas's bottom edge in screen pixels from the top
    return {ox + r.x * s, bottom - (r.y + r.h) * s, r.w * s, r.h * s};
}

int CanvasRenderer::Draw(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text, int w, int h, Engine& engine,
                         bool allPlacements, SDL_Surface* surface) {
    std::vector<Canvas*> canvases = Canvases(engine, false);
    if (allPlacements) {
        std::vector<Canvas*> inWorld = Canvases(engine, true);
        canvases.insert(canvases.begin(), inWorld.begin(), inWorld.end());
    }
    int drawn = 0;
    for (Canvas* c : canvases) drawn += DrawCanvas(renderer, textures, text, w, h, *c, surface);
    return drawn;
}

}  // namespace engine
