/*
 * Draws a local rectangle through an affine map, using the simplest SDL call that can show it.
 * DrawMappedQuad tries an axis-aligned fill or copy first, then one rotated copy for a texture
 * whose axes stay at right angles, and last two triangles, which also serve sheared maps and
 * turned rectangles without a texture. Copies take the colour through the texture's colour and
 * alpha mods, triangles through their vertices.
 */
#include "engine/render/QuadDraw.h"

#include <algorithm>
#include <cmath>

namespace engine {

// All four corners are mapped because a rotation can make any of them the outermost. Width and
// height come out non-negative even when the map mirrors: x from 0 to 10 under x -> -x gives x =
// -10, w = 10.
Rect MappedBounds(const Affine2& m, const Rect& r) {
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}), m.Apply({r.x, r.y + r.h})};
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (auto& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawMappedQuad(SDL_Renderer* renderer, SDL_Texture* tex, int tw, int th, const Affine2& m, const Rect& r, bool yUp,
                    const UvRect& uv, SDL_Color col) {
    if (r.w <= 0 || r.h <= 0 || std::fabs(m.Determinant()) < 1e-12f) return;
    if (m.AxisAligned()) {
        Rect b = MappedBounds(m, r);
        SDL_FRect dst{b.x, b.y, b.w, b.h};
        if (!tex) {
            SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
            // An opaque fill replaces what is below: the plain fill is several times faster in software.
            if (col.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer, &dst);
            // Blending is switched back on because later draws count on it.
            if (col.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            return;
        }
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        // Both edges are rounded and the size is their difference, so neighbouring parts meet
        // without a gap: u from 0.25 to 0.5 of 64 texels gives x = 16, w = 16. A part thinner than
        // a texel still takes one.
        SDL_Rect src{static_cast<int>(std::lround(uv.u0 * tw)), static_cast<int>(std::lround(uv.v0 * th)), 0, 0};
        src.w = std::max(1, static_cast<int>(std::lround(uv.u1 * tw)) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(uv.v1 * th)) - src.y);
        // Screen y points down: a y-up space drawn upright has d < 0.
        bool flipX = m.a < 0, flipY = yUp ? m.d > 0 : m.d < 0;
        // The bounds carry no sign, so mirroring has to be passed on as flip flags.
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) SDL_RenderCopyF(renderer, tex, &src, &dst);
        else SDL_RenderCopyExF(renderer, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    if (tex) {
        // A rotation without shear: one turned, flipped copy. The box's x runs along the texture's
        // columns, its y down the rows.
        Vec2 ex = m.ApplyVector({1, 0}), ey = m.ApplyVector({0, yUp ? -1.0f : 1.0f});
        float sx = std::hypot(ex.x, ex.y), sy = std::hypot(ey.x, ey.y);
        // The dot product is compared relative to both lengths, so the test does not depend on
        // scale; it passes when the axes are within about 0.006 degrees of a right angle.
        if (sx > 0 && sy > 0 && std::fabs(ex.x * ey.x + ex.y * ey.y) < 1e-4f * sx * sy) {
            bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
            // SDL flips first and turns afterwards, so a mirrored map measures its angle from the
            // reversed x axis. With ex = (-1, 0) and ey = (0, 1) this gives a horizontal flip and
            // no turn.
            float angle = std::atan2(mirrored ? -ex.y : ex.y, mirrored ? -ex.x : ex.x) * 57.2957795f;
            Vec2 centre = m.Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
            // The box before turning, centred on the mapped centre; with a null pivot SDL turns it
            // about that point.
            SDL_FRect dst{centre.x - sx * r.w * 0.5f, centre.y - sy * r.h * 0.5f, sx * r.w, sy * r.h};
            SDL_Rect src{static_cast<int>(std::lround(uv.u0 * tw)), static_cast<int>(std::lround(uv.v0 * th)), 0, 0};
            src.w = std::max(1, static_cast<int>(std::lround(uv.u1 * tw)) - src.x);
            src.h = std::max(1, static_cast<int>(std::lround(uv.v1 * th)) - src.y);
            SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(tex, col.a);
            SDL_RenderCopyExF(renderer, tex, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            return;
        }
    }
    // The corners with the texture's top-left first, clockwise as seen upright.
    float top = yUp ? r.y + r.h : r.y, bottom = yUp ? r.y : r.y + r.h;
    Vec2 p[4] = {{r.x, top}, {r.x + r.w, top}, {r.x + r.w, bottom}, {r.x, bottom}};
    float u[4] = {uv.u0, uv.u1, uv.u1, uv.u0}, v[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    SDL_Vertex verts[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 s = m.Apply(p[i]);
        verts[i].position = {s.x, s.y};
        verts[i].color = col;
        verts[i].tex_coord = {u[i], v[i]};
    }
    // The vertices carry the colour here, so the mods go back to neutral rather than keep the tint
    // of an earlier copy.
    if (tex) SDL_SetTextureColorMod(tex, 255, 255, 255), SDL_SetTextureAlphaMod(tex, 255);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, tex, verts, 4, idx, 6);
}

}  // namespace engine
