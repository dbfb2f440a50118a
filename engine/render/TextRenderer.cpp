/*
 * Turns UTF-8 strings into wrapped, aligned glyph positions and draws them as tinted SDL textures.
 * Measure and both draw calls pass through ready() and then GetLayout, which on a cache miss
 * parses the text into runs and lets Build place them. DrawGlyphs then replays the stored layout
 * with the current colour, alpha and letter limit. Stored layouts point into the glyph map, so
 * glyphs are freed only together with the layouts. The frame counter moved by EndFrame decides
 * when unused fonts and layouts are released.
 */
#include "engine/render/TextRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/QuadDraw.h"

namespace engine {
namespace {

// Requested sizes are clamped to this range before fonts are opened, and the autoSize loop stops
// shrinking at the lower bound.
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 512;
// Regular and bold count separately, so one pixel size takes two places.
constexpr std::size_t kMaxFonts = 48;
constexpr std::uint64_t kKeepLayoutFrames = 120;

// Gives -1 for a character that is not a hex digit, which makes ParseHexColor reject the whole
// tag.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(const std::string& s, Color& out) {
    // out is written only on success. "#FF8000" runs the loop three times and gives 1, 128/255 and
    // 0, with alpha left at its preset 1; the nine-character form also fills v[3].
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float v[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        v[i] = (hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Decides three things at once: such a letter gets no texture, a line may wrap after it, and it
// does not count towards a line's width when it trails.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x00A0; }

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Each invalid sequence costs one U+FFFD and one byte, so decoding picks up again at the very next
// byte. A text that ends in E2 82 therefore gives two U+FFFD: one for the cut-off lead byte, one
// for the stray continuation byte.
std::u32string TextRenderer::DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes, read from the lead byte's top bits. A continuation
        // byte in lead position, or a byte from F8 up, gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
        // extra bytes. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size()) { ok = false; break; }
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point each length may carry. C0 AF decodes to 0x2F, below 0x80, and is
        // refused as an overlong form, as are surrogates and values above 0x10FFFF.
        static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Makes one Run per code point that is not part of an accepted tag, newlines included. The
// position in this list is the letter index that layouts store and maxVisibleCharacters is
// compared with.
std::vector<TextRenderer::Run> TextRenderer::Parse(const std::string& text, bool rich, bool bold) {
    std::u32string cps = DecodeUtf8(text);
    std::vector<Run> out;
    out.reserve(cps.size());
    int boldDepth = 0;
    std::vector<Color> colors;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (rich && cps[i] == '<') {
            std::size_t close = cps.find(U'>', i);
            // With no '>' within 31 code points the '<' is an ordinary letter.
            if (close != std::u32string::npos && close - i < 32) {
                std::string tag;
                // Non-ASCII letters become '?', so they cannot be cut down to a byte that happens
                // to complete a known tag.
                for (std::size_t k = i + 1; k < close; ++k) tag += cps[k] < 0x80 ? static_cast<char>(cps[k]) : '?';
                bool handled = true;
                Color c;
                // A depth rather than a flag, so an inner </b> does not end an outer <b>. A
                // surplus closing tag is swallowed and the depth stays at 0.
                if (tag == "b") ++boldDepth;
                else if (tag == "/b") boldDepth = std::max(0, boldDepth - 1);
                else if (tag == "/color") { if (!colors.empty()) colors.pop_back(); }
                else if (tag.rfind("color=", 0) == 0 && ParseHexColor(tag.substr(6), c)) colors.push_back(c);
                else handled = false;
                if (handled) {
                    // The loop's own increment then steps past the '>'.
                    i = close;
                    continue;
                }
            }
        }
        Run r;
        r.cp = cps[i];
        r.bold = bold || boldDepth > 0;
        r.tinted = !colors.empty();
        if (r.tinted) r.color = colors.back();
        out.push_back(r);
    }
    return out;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer) : _renderer(renderer) {}

// Fonts must be closed before TTF_Quit, and the SDL renderer must still exist because its textures
// are destroyed here. When ready() failed there is nothing to quit: it has already undone its own
// TTF_Init.
TextRenderer::~TextRenderer() {
    ClearCaches();
    if (_triedInit && _ready) TTF_Quit();
}

// Layouts go along with the glyphs because each placed glyph holds a pointer into _glyphs. A
// layout reference obtained earlier is invalid after this.
void TextRenderer::ClearCaches() {
    for (auto& [k, g] : _glyphs)
        if (g.texture) SDL_DestroyTexture(g.texture);
    _glyphs.clear();
    _layouts.clear();
    for (auto& [k, f] : _fonts) TTF_CloseFont(f.font);
    _fonts.clear();
}

// Tries once and remembers the outcome, so a failure is logged a single time and later calls
// return false at once. Both faces must be found, since Build needs the regular and the bold one.
bool TextRenderer::ready() {
    if (_triedInit) return _ready;
    _triedInit = true;
    if (TTF_Init() != 0) {
        _error = std::string("SDL2_ttf does not start: ") + TTF_GetError();
        LogError(_error);
        return false;
    }
    for (int b = 0; b < 2; ++b) {
        std::string err;
        _fontPath[b] = DefaultFontPath(b == 1, err);
        if (_fontPath[b].empty()) {
            _error = err.empty() ? "the default font is missing" : err;
            LogError("text: " + _error);
            TTF_Quit();
            return false;
        }
    }
    _ready = true;
    return true;
}

// Regular and bold of one size are neighbouring keys: 36 gives 72 and 73. A hit also renews
// lastUse, which keeps the font open. A failed open is not stored, so the next call tries again.
TTF_Font* TextRenderer::Font(int pixelSize, bool bold) {
    int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        it->second.lastUse = _frame;
        return it->second.font;
    }
    TTF_Font* f = TTF_OpenFont(_fontPath[bold ? 1 : 0].c_str(), pixelSize);
    if (!f) {
        LogError("text: cannot open " + _fontPath[bold ? 1 : 0] + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    _fonts[key] = OpenFont{f, _frame};
    return f;
}

// The returned pointer stays valid until ClearCaches, because unordered_map does not move its
// elements when it grows. Null means the font could not be opened; a glyph without a texture is
// still a valid result whose advance counts.
const TextRenderer::Glyph* TextRenderer::GetGlyph(int pixelSize, bool bold, char32_t cp) {
    // The code point takes the low 21 bits, enough for 0x10FFFF, the bold flag sits at bit 44 and
    // the pixel size starts at bit 45, so no two combinations share a key.
    std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 24 | (bold ? 1u << 23 : 0u)) << 21 | cp;
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    Glyph g;
    Uint32 c = cp;
    // Falls back to U+FFFD and then '?'. The cache key keeps the requested code point, so the
    // choice is made once per letter.
    if (!TTF_GlyphIsProvided32(font, c)) c = TTF_GlyphIsProvided32(font, 0xFFFD) ? 0xFFFD : '?';
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    g.advance = advance;
    if (!IsSpace(cp)) {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
        // The crop reads alpha as the top byte of a 32-bit value, which holds for ARGB8888 only.
        if (s && s->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(s) == 0) {
            // Crop to the opaque box: fewer pixels to blend per draw.
            int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
            for (int y = 0; y < s->h; ++y) {
                auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x)
                    if (row[x] >> 24) {
                        x0 = std::min(x0, x); x1 = std::max(x1, x);
                        y0 = std::min(y0, y); y1 = std::max(y1, y);
                    }
            }
            SDL_UnlockSurface(s);
            // x1 is still -1 when no pixel was visible; such a glyph keeps its advance but gets no
            // texture.
            if (x1 >= x0) {
                SDL_Rect crop{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
                SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, crop.w, crop.h, 32, SDL_PIXELFORMAT_ARGB8888);
                if (part) {
                    // Without this the blit would blend onto the empty surface instead of copying
                    // colour and alpha as they are.
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                    SDL_BlitSurface(s, &crop, part, nullptr);
                    g.texture = SDL_CreateTextureFromSurface(_renderer, part);
                    SDL_FreeSurface(part);
                }
                if (g.texture) {
                    SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
                    // The rendered picture is taken to begin at min(0, minx) from the pen, and the
                    // crop moved its left edge by x0. With minx -2 and x0 0 the glyph starts 2
                    // pixels left of the pen.
                    g.offsetX = std::min(0, minx) + x0;
                    g.offsetY = y0;
                    g.w = crop.w;
                    g.h = crop.h;
                }
            }
        }
        if (s) SDL_FreeSurface(s);
    }
    // Spaces and glyphs that failed to render are stored too, so they are not tried again for each
    // layout.
    return &(_glyphs[key] = g);
}

// Places letters with a moving pen, wrapping as it goes, then measures the lines, then aligns the
// block in the box. If a font is missing the layout is empty and fits stays true, which also ends
// the autoSize loop.
TextRenderer::Layout TextRenderer::Build(const std::vector<Run>& runs, int px, float w, float h, TextAlignment align, bool& fits) {
    Layout L;
    L.metrics.pixelSize = px;
    fits = true;
    TTF_Font* fonts[2] = {Font(px, false), Font(px, true)};
    if (!fonts[0] || !fonts[1]) return L;
    const float lineSkip = static_cast<float>(std::max(TTF_FontLineSkip(fonts[0]), TTF_FontLineSkip(fonts[1])));
    const float lineHeight = static_cast<float>(std::max(TTF_FontHeight(fonts[0]), TTF_FontHeight(fonts[1])));

    struct Item {
        const Glyph* g;
        float x;
        int index;
    };
    struct Line {
        std::vector<Item> items;
        float width = 0;
    };
    std::vector<Line> lines(1);
    float pen = 0;
    int lastBreak = -1;  // index in the line's items of the first letter after the last space
    char32_t prev = 0;
    bool prevBold = false;
    auto newLine = [&] {
        lines.emplace_back();
        pen = 0;
        lastBreak = -1;
        prev = 0;
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        if (r.cp == '\n') {
            newLine();
            continue;
        }
        // Other control characters are dropped, yet they keep their place in the letter index.
        if (r.cp < 0x20 && r.cp != '\t') continue;
        const Glyph* g = GetGlyph(px, r.bold, r.cp == '\t' ? U' ' : r.cp);
        if (!g) continue;
        // Kerning comes from a single font, so it applies only between neighbours of the same
        // weight; newLine clears prev so that it does not reach across lines.
        if (prev && prevBold == r.bold)
            pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(fonts[r.bold ? 1 : 0], prev, r.cp));
        Line* line = &lines.back();
        bool space = IsSpace(r.cp);
        float right = pen + static_cast<float>(std::max(g->advance, g->offsetX + g->w));
        // Spaces may hang over the edge, and the first letter of a line is placed however narrow
        // the box is, so wrapping cannot loop without progress. Half a pixel of slack absorbs
        // rounding.
        if (!space && right > w + 0.5f && !line->items.empty()) {
            if (lastBreak > 0 && lastBreak < static_cast<int>(line->items.size())) {
                // Move the last word to a new line.
                std::vector<Item> word(line->items.begin() + lastBreak, line->items.end());
                line->items.resize(lastBreak);
                // If the word's letters stand at 40 and 50 and the pen is at 60, they move to 0
                // and 10 and the pen to 20, where the current letter follows.
                float shift = word.front().x;
                float carried = pen - shift;  // the moved word's width so far
                newLine();
                // newLine may have reallocated lines, so the old pointer must not be used.
                line = &lines.back();
                for (auto& it : word) {
                    it.x -= shift;
                    line->items.push_back(it);
                }
                pen = carried;
            } else {
                fits = false;  // a word wider than the rectangle: broken between letters
                newLine();
                line = &lines.back();
            }
        }
        line->items.push_back({g, pen, static_cast<int>(i)});
        pen += static_cast<float>(g->advance);
        if (space) lastBreak = static_cast<int>(line->items.size());
        prev = r.cp;
        prevBold = r.bold;
    }
    // Widths without trailing spaces.
    float blockW = 0;
    // Spaces between words still count, through the x of the letter after them.
    for (auto& line : lines) {
        float lw = 0;
        for (auto& it : line.items)
            if (!IsSpace(runs[it.index].cp) && runs[it.index].cp != '\t')
                lw = std::max(lw, it.x + static_cast<float>(std::max(it.g->advance, it.g->offsetX + it.g->w)));
        line.width = lw;
        blockW = std::max(blockW, lw);
    }
    // The last line counts with its full height: three lines with skip 40 and height 44 make 124.
    const float blockH = lineSkip * static_cast<float>(lines.size() - 1) + lineHeight;
    if (blockH > h + 0.5f) fits = false;
    // The enum value is read as a 3 x 3 grid, row by row: 5 gives column 2 and row 1,
    // right-aligned and vertically centred. A centred block taller than the box sticks out equally
    // at both ends.
    int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    float top = row == 0 ? 0 : row == 1 ? (h - blockH) * 0.5f : h - blockH;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float left = col == 0 ? 0 : col == 1 ? (w - line.width) * 0.5f : w - line.width;
        float y = top + lineSkip * static_cast<float>(li);
        for (auto& it : line.items) {
            // Glyphs without a texture were needed for spacing only.
            if (!it.g->texture) continue;
            const Run& r = runs[it.index];
            L.glyphs.push_back({it.g, std::round(left + it.x) + it.g->offsetX, std::round(y) + it.g->offsetY, it.index, r.tinted, r.color});
        }
    }
    L.metrics.width = blockW;
    L.metrics.height = blockH;
    L.metrics.lines = static_cast<int>(lines.size());
    return L;
}

// Colour, alpha and the letter limit are not in the key, so fading or letter-by-letter text reuses
// one layout. Sizes are rounded to quarter pixels: widths 100 and 100.1 both give 400. The
// reference holds until the caches are next trimmed or cleared.
const TextRenderer::Layout& TextRenderer::GetLayout(const std::string& text, float w, float h, const TextStyle& st) {
    std::string key = text;
    key += '\x1f';
    key += std::to_string(st.pixelSize) + ',' + std::to_string(std::lround(w * 4)) + ',' + std::to_string(std::lround(h * 4)) + ',' +
           std::to_string(static_cast<int>(st.alignment)) + (st.bold ? "b" : "") + (st.rich ? "r" : "") + (st.autoSize ? "a" : "");
    auto it = _layouts.find(key);
    if (it == _layouts.end()) {
        // Must run before Build: clearing afterwards would destroy the glyphs the new layout
        // points to.
        if (_fonts.size() + 2 > kMaxFonts) ClearCaches();  // many sizes after resizes: start over
        std::vector<Run> runs = Parse(text, st.rich, st.bold);
        int px = std::clamp(st.pixelSize, kMinPixelSize, kMaxPixelSize);
        bool fits = true;
        Layout L = Build(runs, px, w, h, st.alignment, fits);
        // Shrinks by a tenth, at least one pixel: 36, 33, 30, 27, 25 and so on. At the minimum
        // size the layout is accepted even if it does not fit.
        while (st.autoSize && !fits && px > kMinPixelSize) {
            px = std::max(kMinPixelSize, px - std::max(1, px / 10));
            L = Build(runs, px, w, h, st.alignment, fits);
        }
        it = _layouts.emplace(std::move(key), std::move(L)).first;
    }
    it->second.lastUse = _frame;
    return it->second;
}

// Uses the same cache as drawing, so measuring a text and then drawing it with the same style and
// box builds it once.
TextRenderer::Metrics TextRenderer::Measure(const std::string& text, float w, float h, const TextStyle& style) {
    if (!ready()) return {};
    return GetLayout(text, w, h, style).metrics;
}

namespace {

// Hands each visible glyph of a layout to `draw` with its colour; returns how many were drawn.
template <class Layout, class Fn>
int DrawGlyphs(const Layout& layout, const TextStyle& st, Fn&& draw) {
    int drawn = 0;
    for (const auto& p : layout.glyphs) {
        // Glyphs are stored in rising letter order, so the first one past the limit ends the loop.
        // Spaces and newlines have no entry but do use up the limit.
        if (st.maxVisibleCharacters >= 0 && p.index >= st.maxVisibleCharacters) break;
        const Color& c = p.tinted ? p.color : st.color;
        const float a = c.a * st.alpha;
        if (a <= 0) continue;
        draw(p, SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(a)});
        ++drawn;
    }
    return drawn;
}

}  // namespace

int TextRenderer::Draw(const std::string& text, float x, float y, float w, float h, const TextStyle& st) {
    if (text.empty() || st.maxVisibleCharacters == 0 || !ready()) return 0;
    return DrawGlyphs(GetLayout(text, w, h, st), st, [&](const auto& p, SDL_Color col) {
        // Glyph textures are white and shared by all texts, so colour and alpha are set anew
        // before each copy.
        SDL_SetTextureColorMod(p.glyph->texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(p.glyph->texture, col.a);
        SDL_FRect dst{x + p.x, y + p.y, static_cast<float>(p.glyph->w), static_cast<float>(p.glyph->h)};
        SDL_RenderCopyF(_renderer, p.glyph->texture, nullptr, &dst);
    });
}

int TextRenderer::DrawMapped(const std::string& text, float w, float h, const TextStyle& st, const Affine2& m) {
    // A map that only shifts takes the plain path, which copies glyphs unscaled.
    const bool shiftOnly = m.AxisAligned() && std::fabs(m.a - 1) < 1e-4f && std::fabs(m.d - 1) < 1e-4f;
    if (shiftOnly) return Draw(text, m.tx, m.ty, w, h, st);
    // A determinant near zero means the box is squashed to a line or a point, with nothing to see.
    if (text.empty() || st.maxVisibleCharacters == 0 || !ready() || std::fabs(m.Determinant()) < 1e-12f) return 0;
    return DrawGlyphs(GetLayout(text, w, h, st), st, [&](const auto& p, SDL_Color col) {
        Rect box{p.x, p.y, static_cast<float>(p.glyph->w), static_cast<float>(p.glyph->h)};
        DrawMappedQuad(_renderer, p.glyph->texture, p.glyph->w, p.glyph->h, m, box, false, UvRect{}, col);
    });
}

// Fonts are checked every 60th frame, so an unused one closes 601 to 660 frames after its last
// use. Its glyph textures stay, since they no longer depend on the font.
void TextRenderer::EndFrame() {
    ++_frame;
    if (_frame % 60 == 0)
        for (auto it = _fonts.begin(); it != _fonts.end();) {
            if (_frame - it->second.lastUse <= kKeepFontFrames) {
                ++it;
                continue;
            }
            TTF_CloseFont(it->second.font);
            it = _fonts.erase(it);
        }
    // Below 256 layouts even old ones are kept.
    if (_layouts.size() < 256) return;
    for (auto it = _layouts.begin(); it != _layouts.end();)
        it = _frame - it->second.lastUse > kKeepLayoutFrames ? _layouts.erase(it) : std::next(it);
}

}  // namespace engine
