#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Affine2.h"
#include "engine/render/Color.h"
#include "engine/ui/Text.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct TextStyle {
    int pixelSize = 36;          // screen pixels
    bool bold = false;
    bool rich = true;
    bool autoSize = false;       // shrink until the text fits the rectangle
    TextAlignment alignment = TextAlignment::Center;
    int maxVisibleCharacters = -1;
    Color color{1, 1, 1, 1};     // the colour of text outside <color> tags
    float alpha = 1;             // multiplies every colour (canvas groups)
};

// Draws UTF-8 text with DejaVu Sans (regular and bold) through SDL2_ttf: rich-text tags, word
// wrap inside a rectangle, alignment and a visible-character limit. Glyph textures are cached per
// font size and style, layouts per text and rectangle.
class TextRenderer {
public:
    // One letter after rich-text parsing. tinted: inside a <color> tag (color is used instead of
    // the style's colour).
    struct Run {
        char32_t cp = 0;
        bool bold = false;
        bool tinted = false;
        Color color{1, 1, 1, 1};
    };
    // <b>...</b>, <color=#RRGGBB>...</color>, <color=#RRGGBBAA>...</color>, nested; anything else
    // (unknown or broken tags, bad UTF-8 as U+FFFD) is kept as letters.
    static std::vector<Run> Parse(const std::string& text, bool rich, bool bold);
    static std::u32string DecodeUtf8(const std::string& text);

    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Opens the fonts on first use; false (with error()) when they cannot be opened.
    bool ready();
    const std::string& error() const { return _error; }

    // Draws inside the rectangle (screen pixels, y down). Returns the number of glyphs drawn.
    int Draw(const std::string& text, float x, float y, float w, float h, const TextStyle& style);
    // Lays the text out in a w x h box (pixels, y down from its top left) and draws it through a
    // map from the box to the screen (scaled, rotated or mirrored with its element).
    int DrawMapped(const std::string& text, float w, float h, const TextStyle& style, const Affine2& boxToScreen);
    // The size of the laid-out text block and the font size used (after autoSize).
    struct Metrics {
        float width = 0, height = 0;
        int pixelSize = 0;
        int lines = 0;
    };
    Metrics Measure(const std::string& text, float w, float h, const TextStyle& style);

    void EndFrame();
    std::size_t glyphCount() const { return _glyphs.size(); }
    // Font sizes open now; a size not used for kKeepFontFrames frames is closed (opened again when
    // a new layout or letter needs it).
    std::size_t fontCount() const { return _fonts.size(); }
    static constexpr std::uint64_t kKeepFontFrames = 600;
    std::size_t layoutCount() const { return _layouts.size(); }

private:
    struct Glyph {
        SDL_Texture* texture = nullptr;
        int offsetX = 0, offsetY = 0;  // from the pen position and the line top
        int w = 0, h = 0;
        int advance = 0;
    };
    struct Placed {
        const Glyph* glyph;
        float x, y;
        int index;  // letter index in the text without tags
        bool tinted;
        Color color;
    };
    struct Layout {
        std::vector<Placed> glyphs;
        Metrics metrics;
        std::uint64_t lastUse = 0;
    };

    TTF_Font* Font(int pixelSize, bool bold);
    const Glyph* GetGlyph(int pixelSize, bool bold, char32_t cp);
    const Layout& GetLayout(const std::string& text, float w, float h, const TextStyle& style);
    Layout Build(const std::vector<Run>& runs, int pixelSize, float w, float h, TextAlignment align, bool& fits);
    void ClearCaches();

    SDL_Renderer* _renderer;
    std::string _fontPath[2];
    bool _triedInit = false;
    bool _ready = false;
    std::string _error;
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::uint64_t lastUse = 0;
    };
    std::map<int, OpenFont> _fonts;  // key: size * 2 + bold
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    std::unordered_map<std::string, Layout> _layouts;
    std::uint64_t _frame = 0;
};

}  // namespace engine
