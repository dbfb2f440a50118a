/*
 * Draws a text label into a bitmap by letting SDL_ttf render it in white and using only the alpha
 * as coverage for the paint's colours. RasterLabel starts the library, takes a font from the
 * process-wide cache, renders an optional outline and the body, then blends the outline first and
 * the fill over it. A failed step returns false.
 */
#include "engine/render/ShapeRaster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/Fonts.h"

namespace engine::recipe {
namespace {

// Labels hold their own SDL_ttf reference and keep their opened fonts (by size and weight) for
// the rest of the process, so the fonts stay valid when other users quit theirs. Recipes are
// drawn on one thread.
class LabelFonts {
public:
    // Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last.
    ~LabelFonts() {
        for (auto& [key, font] : _fonts)
            if (font) TTF_CloseFont(font);
        if (_started) TTF_Quit();
    }
    bool Start(std::string& error) {
        if (_started) return true;
        if (TTF_Init() != 0) {
            error = std::string("SDL_ttf failed to start: ") + TTF_GetError();
            return false;
        }
        _started = true;
        return true;
    }
    // The path is not part of the key, so it must be the same for each size and weight; once a
    // font is open, a different path is ignored. A failed open leaves null and is tried again on
    // the next call.
    TTF_Font* Open(const std::string& path, int size, bool bold) {
        TTF_Font*& font = _fonts[{size, bold}];
        if (!font) font = TTF_OpenFont(path.c_str(), size);
        return font;
    }

private:
    bool _started = false;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
};

LabelFonts& Fonts() {
    static LabelFonts fonts;
    return fonts;
}

// Draws a text surface's alpha as coverage of `color` with its top-left at (left, top).
bool BlitCoverage(Bitmap& img, SDL_Surface* text, int left, int top, Color color) {
    // RGBA32 fixes the byte order in memory on any platform, so alpha is at offset 3 of each
    // pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    SDL_LockSurface(rgba);
    const auto* base = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = base + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3]) img.BlendPixel(left + x, top + y, color, row[x * 4 + 3] / 255.0f);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

bool RasterLabel(Bitmap& img, const std::string& text, double x, double y, bool centred, int fontSize, bool bold,
                 const Paint& paint, std::string& error) {
    if (!Fonts().Start(error)) return false;
    const std::string path = DefaultFontPath(bold, error);
    if (path.empty()) return false;
    TTF_Font* font = Fonts().Open(path, fontSize, bold);
    if (!font) {
        error = "cannot open font " + path + ": " + TTF_GetError();
        return false;
    }
    // The font is shared between labels and keeps its settings, so alignment is set on every call.
    TTF_SetFontWrappedAlign(font, centred ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    const int ring = paint.hasOutline ? std::max(1, static_cast<int>(std::lround(paint.outlineWidth))) : 0;
    SDL_Surface* stroke = nullptr;
    if (ring > 0) {
        TTF_SetFontOutline(font, ring);
        stroke = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
        // Without this reset the body below, and later labels using this font, would be rendered
        // with the outline too.
        TTF_SetFontOutline(font, 0);
    }
    SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    bool ok = body && (ring == 0 || stroke);
    if (!ok) {
        error = std::string("cannot render text: ") + TTF_GetError();
    } else {
        // The body alone sets the position, and the stroke starts ring pixels further out to line
        // up with it. Centred at x 60, a body 41 wide gives 39.5, so left is 40 and a ring of 2
        // starts at 38.
        const int left = static_cast<int>(std::lround(centred ? x - body->w / 2.0 : x));
        const int top = static_cast<int>(std::lround(centred ? y - body->h / 2.0 : y));
        if (stroke) ok = BlitCoverage(img, stroke, left - ring, top - ring, paint.outline);
        if (ok && paint.hasFill) ok = BlitCoverage(img, body, left, top, paint.fill);
        if (!ok) error = std::string("cannot read rendered text: ") + SDL_GetError();
    }
    // Either surface may be null here, which SDL_FreeSurface accepts, so success and failure share
    // this exit.
    SDL_FreeSurface(stroke);
    SDL_FreeSurface(body);
    return ok;
}

}  // namespace engine::recipe
