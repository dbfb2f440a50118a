#pragma once
#include "engine/core/Math.h"

struct SDL_Renderer;

namespace engine {

class Engine;
class TextRenderer;
class TextureCache;

// Draws the user interface over the world: every active canvas by sorting order, each one's
// subtree in hierarchy order (images and texts). The 1920x1080 reference canvas is scaled to the
// screen height and centred horizontally; canvas y points up, screen y down.
class CanvasRenderer {
public:
    static int Draw(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text, int w, int h, Engine& engine);
    // A rectangle of canvas units (origin bottom left) in screen pixels (origin top left).
    static Rect ToScreen(const Rect& canvasRect, int w, int h);
};

}  // namespace engine
