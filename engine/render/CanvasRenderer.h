#pragma once
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Canvas;
class Engine;
class TextRenderer;
class TextureCache;

// Draws the user interface: every active canvas by sorting order, each one's subtree in hierarchy
// order (images and texts), each element through its rotation and scale (negative scales
// mirror), texts laid out at the element's unscaled size and then scaled with it. ClipRects and
// scroll-view viewports clip their subtrees. The 1920x1080 reference canvas is scaled to the
// screen height and centred horizontally; canvas y points up, screen y down.
class CanvasRenderer {
public:
    // Draws the over-world canvases (all of them with allPlacements). Returns the elements drawn.
    // With the renderer's RGBA32 software surface given, plain picture copies are drawn straight
    // onto it on the CPU (the same pixels as SDL's copy, see SurfaceCopy.h).
    static int Draw(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text, int w, int h, Engine& engine,
                    bool allPlacements = false, SDL_Surface* surface = nullptr);
    // Draws one canvas's subtree.
    static int DrawCanvas(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& text, int w, int h, Canvas& canvas,
                          SDL_Surface* surface = nullptr);
    // The active, enabled canvases of a placement by sorting order (equal orders in scene order).
    static std::vector<Canvas*> Canvases(Engine& engine, bool inWorld);
    // A rectangle of canvas units (origin bottom left) in screen pixels (origin top left).
    static Rect ToScreen(const Rect& canvasRect, int w, int h);
};

}  // namespace engine
