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
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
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

// A pie of the rectangle from 12 o'clock clockwise over fill * 360 degrees.
void DrawRadial(SDL_Renderer* renderer, SDL_Texture* tex, const SDL_FRect& d, float u0, float v0, float u1, float v1,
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
        v.position = {x, y};
        v.color = color;
        float fx = d.w > 0 ? (x - d.x) / d.w : 0, fy = d.h > 0 ? (y - d.y) / d.h : 0;
        v.tex_coord = {u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy};
        return v;
    };
    std::vector<SDL_Vertex> verts{vertex(cx, cy)};
    for (float a : angles) {
        float dx = std::sin(a), dy = -std::cos(a);
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        verts.push_back(vertex(cx + dx * t, cy + dy * t));
    }
    std::vector<int> idx;
    for (std::size_t i = 1; i + 1 < verts.size(); ++i) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

void DrawImage(SDL_Renderer* renderer, TextureCache& textures, const Image& img, SDL_FRect d) {
    Color c = img.EffectiveColor();
    if (c.a <= 0 || d.w <= 0 || d.h <= 0) return;
    SDL_Texture* tex = img.sprite ? textures.Get(*img.sprite) : nullptr;
    if (img.sprite && !tex) return;  // a sprite without pixels draws nothing
    float tw = tex ? static_cast<float>(img.sprite->width()) : 1, th = tex ? static_cast<float>(img.sprite->height()) : 1;
    if (tex && img.preserveAspect) {
        float s = std::min(d.w / tw, d.h / th);
        float nw = tw * s, nh = th * s;
        d = {d.x + (d.w - nw) * 0.5f, d.y + (d.h - nh) * 0.5f, nw, nh};
    }
    // Texture coordinates (0..1) of the part drawn.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    SDL_Color col{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    if (img.type == ImageType::Filled) {
        float fill = Clamp01(img.fillAmount);
        if (fill <= 0) return;
        if (img.fillMethod == FillMethod::Horizontal) {
            d.w *= fill;
            u1 = fill;
        } else if (img.fillMethod == FillMethod::Vertical) {
            d.y += d.h * (1 - fill);
            d.h *= fill;
            v0 = 1 - fill;
        } else if (fill < 1) {
            if (tex) SDL_SetTextureColorMod(tex, 255, 255, 255), SDL_SetTextureAlphaMod(tex, 255);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            DrawRadial(renderer, tex, d, u0, v0, u1, v1, fill, col);
            return;
        }
    }
    if (!tex) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(renderer, &d);
        return;
    }
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
    src.w = std::max(1, static_cast<int>(std::lround(u1 * tw)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(v1 * th)) - src.y);
    SDL_RenderCopyF(renderer, tex, &src, &d);
}

SDL_FRect ToSdl(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

Rect CanvasRenderer::ToScreen(const Rect& r, int w, int h) {
    float s = Canvas::ScaleFor(w, h);
    float ox = (w - RectTransform::kCanvasWidth * s) * 0.5f;
    float top = RectTransform::kCanvasHeight * s;  // the canvas's top edge in screen pixels from the bottom
    return {ox + r.x * s, top - (r.y + r.h) * s + (h - top), r.w * s, r.h * s};
}

int CanvasRenderer::Draw(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text, int w, int h, Engine& engine) {
    struct Entry {
        Canvas* canvas;
        int order;
    };
    std::vector<Entry> canvases;
    std::function<void(GameObject&)> find = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* c = o.GetComponent<Canvas>(); c && c->enabled()) canvases.push_back({c, c->sortingOrder});
        for (auto& ch : o.children()) find(*ch);
    };
    for (auto& r : engine.scene().roots()) find(*r);
    for (auto& r : engine.persistentRoot().roots()) find(*r);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });

    const float scale = Canvas::ScaleFor(w, h);
    int drawn = 0;
    std::function<void(GameObject&, bool)> walk = [&](GameObject& o, bool root) {
        if (!o.activeInHierarchy()) return;
        if (!root)
            if (auto* c = o.GetComponent<Canvas>(); c && c->enabled()) return;  // drawn as its own canvas
        if (RectTransform* rt = o.rectTransform()) {
            for (auto& comp : o.components()) {
                if (comp->state().destroyed || !comp->enabled()) continue;
                if (auto* img = dynamic_cast<Image*>(comp.get())) {
                    DrawImage(renderer, textures, *img, ToSdl(ToScreen(rt->WorldRect(), w, h)));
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
                    Rect sr = ToScreen(rt->WorldRect(), w, h);
                    text.Draw(t->text(), sr.x, sr.y, sr.w, sr.h, st);
                    ++drawn;
                }
            }
        }
        for (auto& ch : o.children()) walk(*ch, false);
    };
    for (auto& e : canvases) walk(e.canvas->gameObject(), true);
    return drawn;
}

}  // namespace engine
