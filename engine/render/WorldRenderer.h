#pragma once
#include <functional>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Camera;
class Engine;
class SpriteRenderer;
class StillLayer;
class TextureCache;

// Draws the world as a camera sees it: every active, enabled SpriteRenderer with a sprite in the
// engine's scene and persistent root, by sorting order, then z (higher z further back), then scene
// order. Renderers that interact with sprite masks are composited on the CPU.
class WorldRenderer {
public:
    // Draws onto the SDL renderer's current target of w x h pixels. Returns the sprites drawn.
    // With the renderer's RGBA32 software surface given, sprites are drawn straight onto it on
    // the CPU (nearest texel, straight-alpha blending), which is several times faster than SDL's
    // scaled blits; otherwise through SDL textures.
    static int Draw(SDL_Renderer* renderer, TextureCache& cache, const Camera& camera, int w, int h, Engine& engine,
                    SDL_Surface* surface = nullptr);
    // Layers drawn among the sprites (in-world canvases): layer i, of sorting order orders[i]
    // (ascending), is drawn by draw(i) through the SDL renderer over the sprites of a lower or
    // equal order and under the higher ones.
    struct Between {
        std::vector<int> orders;
        std::function<void(std::size_t)> draw;
    };
    static int Draw(SDL_Renderer* renderer, TextureCache& cache, const Camera& camera, int w, int h, Engine& engine,
                    SDL_Surface* surface, const Between& between);
    // The same, on a software surface reusing still: the clear and the first sprites in draw order
    // that are exactly as in the last frames are copied from it instead of drawn, and it is
    // composed again when they change (only while they cover at least half the screen).
    static int Draw(SDL_Renderer* renderer, TextureCache& cache, const Camera& camera, int w, int h, Engine& engine,
                    SDL_Surface* surface, const Between& between, StillLayer* still);
    // The renderers in draw order.
    static std::vector<SpriteRenderer*> DrawOrder(Engine& engine);
};

}  // namespace engine
