#pragma once
#include <SDL2/SDL.h>

#include "engine/core/Affine2.h"
#include "engine/core/Math.h"

namespace engine {

// Texture coordinates (0..1, v down from the top row) of the part of a texture drawn.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Draws a rectangle of some local space onto the renderer through a map from that space to
// screen pixels: a plain or flipped copy when the map keeps the axes, textured triangles when it
// rotates or shears. localYUp: the local space's y points up (the canvas), else down (text
// boxes). Without a texture the rectangle is filled with the colour. Draws nothing when the map
// squeezes the rectangle to nothing.
void DrawMappedQuad(SDL_Renderer* renderer, SDL_Texture* texture, int texWidth, int texHeight, const Affine2& toScreen,
                    const Rect& local, bool localYUp, const UvRect& uv, SDL_Color color);

// The screen-pixel bounding box of a local rectangle under a map.
Rect MappedBounds(const Affine2& toScreen, const Rect& local);

}  // namespace engine
