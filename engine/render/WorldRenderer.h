#pragma once
#include <vector>

struct SDL_Renderer;

namespace engine {

class Camera;
class Engine;
class SpriteRenderer;
class TextureCache;

// Draws the world as a camera sees it: every active, enabled SpriteRenderer with a sprite in the
// engine's scene and persistent root, by sorting order, then z (higher z further back), then scene
// order. Renderers that interact with sprite masks are composited on the CPU.
class WorldRenderer {
public:
    // Draws onto the SDL renderer's current target of w x h pixels. Returns the sprites drawn.
    static int Draw(SDL_Renderer* renderer, TextureCache& cache, const Camera& camera, int w, int h, Engine& engine);
    // The renderers in draw order.
    static std::vector<SpriteRenderer*> DrawOrder(Engine& engine);
};

}  // namespace engine
