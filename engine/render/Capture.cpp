/*
 * Draws the world into an image off screen and saves the engine's frame as a PNG.
 * RenderCameraToImage puts a temporary software renderer over its own surface, draws there, copies
 * the rows into a Bitmap and frees both. Screenshot works through the current RenderModule
 * instead, reading the attached target or attaching a software one just for that read.
 */
#include "engine/render/Capture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldRenderer.h"

namespace engine {
namespace {
constexpr int kMaxCaptureSide = 8192;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Bitmap RenderCameraToImage(Camera& camera, int width, int height, bool transparentBackground) {
    Engine* engine = Engine::Current();
    if (!engine || width <= 0 || height <= 0 || width > kMaxCaptureSide || height > kMaxCaptureSide) return {};
    // RGBA32 is the byte order R, G, B, A on every platform, the same as Bitmap's, so rows can be
    // copied without conversion.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        LogError(std::string("capture: cannot create a software renderer: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return {};
    }
    Bitmap out(width, height);
    {
        // The cache is built on this renderer, so its block closes before the renderer is
        // destroyed further down.
        TextureCache textures(renderer, false);
        textures.pictures().enabled = false;  // one frame: nothing would be drawn from a kept picture
        Color bg = transparentBackground ? Color{0, 0, 0, 0} : camera.backgroundColor;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        WorldRenderer::Draw(renderer, textures, camera, width, height, *engine, surface);
        // SDL may queue draw commands; the flush carries them out before the surface's memory is
        // read.
        SDL_RenderFlush(renderer);
        // Copied row by row because the surface's pitch may exceed width * 4, while Bitmap rows
        // are tightly packed.
        for (int y = 0; y < height; ++y)
            std::memcpy(out.at(0, y), static_cast<const Uint8*>(surface->pixels) + y * surface->pitch, static_cast<std::size_t>(width) * 4);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    if (transparentBackground) {
        // Blending over a zero background accumulates premultiplied colour: divide it back out.
        for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
            // Adding a / 2 rounds the division to nearest. A stored channel of 64 at alpha 128
            // becomes (64 * 255 + 64) / 128 = 128. The cap at 255 catches channels that rounding
            // left slightly above their alpha, such as 129 at alpha 128, which would give 257.
            unsigned a = out.pixels[i + 3];
            if (a == 0) {
                out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = 0;
            } else if (a < 255) {
                for (int k = 0; k < 3; ++k) out.pixels[i + k] = static_cast<uint8_t>(std::min(255u, (out.pixels[i + k] * 255u + a / 2) / a));
            }
        }
    }
    return out;
}

bool Screenshot(const std::string& path, std::string& error) {
    RenderModule* m = RenderModule::Current();
    if (!m) {
        error = "screenshot: no engine is running";
        return false;
    }
    Bitmap frame;
    bool ok;
    if (m->attached()) {
        ok = m->ReadFrame(frame);
    } else {
        std::string why;
        ok = m->AttachSoftware(Screen::width(), Screen::height(), why) && m->ReadFrame(frame);
        // Runs whether or not the attach and the read worked, so the module ends up without a
        // target, as it was found.
        m->Detach();
        if (!ok) {
            error = "screenshot: " + why;
            return false;
        }
    }
    if (!ok) {
        error = "screenshot: the frame cannot be read";
        return false;
    }
    std::string why;
    if (!SavePng(frame, path, why)) {
        error = "screenshot: " + why;
        return false;
    }
    return true;
}

}  // namespace engine
