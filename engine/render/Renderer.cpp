/*
 * Owns the SDL renderer for a window or a software surface and draws the engine's frames onto it.
 * Attaching frees the old target, makes the new renderer, then the texture and text caches tied to
 * it. At the render point DrawFrame clears the target, draws the world and the canvases, closes
 * the frame in both caches and releases sprite pixels no longer needed. ReadFrame copies a frame
 * into a Bitmap. Kept pictures and the still layer are dropped between scenes and when the target
 * goes.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Bitmap.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

constexpr int kMaxSurfaceSide = 16384;

// Clamps before scaling, so out-of-range colours do not wrap; 0.5 becomes 127.5 and rounds to 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Registers the module's factory while static objects are initialised; the comma expression only
// gives the constant a value to hold.
const bool kRegistered = (Engine::RegisterModuleFactory(RenderModule::kOrder, [](Engine& e) { return std::make_unique<RenderModule>(e); }), true);

}  // namespace

RenderModule::RenderModule(Engine& engine) : _engine(engine) {}

RenderModule::~RenderModule() { FreeTarget(); }

RenderModule* RenderModule::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<RenderModule>() : nullptr;
}

// The order matters: the caches were made with the renderer and go before it, and the renderer
// goes before the surface it draws on. The window is only forgotten, not destroyed. The drawing,
// direct and still-layer switches keep their values for the next target.
void RenderModule::FreeTarget() {
    _text.reset();
    _textures.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _surface = nullptr;
    _still.Clear();
    _window = nullptr;
    _accelerated = false;
    _frames = 0;
}

void RenderModule::Detach() { FreeTarget(); }

void RenderModule::MakeCaches() {
    _textures = std::make_unique<TextureCache>(_renderer, _accelerated);
    _text = std::make_unique<TextRenderer>(_renderer);
}

bool RenderModule::AttachWindow(SDL_Window* window, std::string& error) {
    FreeTarget();
    if (!window) {
        error = "no window";
        return false;
    }
    _renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Noted before the fallback, so a software renderer on a window does not count as accelerated
    // and the texture cache is told so.
    _accelerated = _renderer != nullptr;
    if (!_renderer) {
        LogWarning(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        _renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    _window = window;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    MakeCaches();
    // The size is asked from the renderer, not the window, because on high-density displays the
    // output can have more pixels than the window has units.
    Screen::SetSize(width(), height());
    return true;
}

bool RenderModule::AttachSoftware(int w, int h, std::string& error) {
    FreeTarget();
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) {
        error = "software surface size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range";
        return false;
    }
    _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // One test below covers both failures: FreeTarget left _renderer null, and it stays null when
    // the surface could not be made.
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        FreeTarget();
        return false;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    MakeCaches();
    Screen::SetSize(w, h);
    return true;
}

// A new size makes a new surface, renderer and caches and restarts the frame count, so pointers
// taken earlier from surface() or sdlRenderer() no longer hold. An unchanged size keeps
// everything.
void RenderModule::Resize(int w, int h) {
    if (_surface) {
        std::string error;
        if (w != _surface->w || h != _surface->h) AttachSoftware(w, h, error);
        return;
    }
    if (_renderer) Screen::SetSize(width(), height());
}

int RenderModule::width() const {
    if (_surface) return _surface->w;
    int w = 0, h = 0;
    // w stays 0 when there is no target.
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int RenderModule::height() const {
    if (_surface) return _surface->h;
    int w = 0, h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

void RenderModule::DrawFrame(bool present) {
    if (!_renderer) return;
    const int w = width(), h = height();
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    // Makes sure the clear and all that follows land on the frame itself and not on a texture left
    // as the target.
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // In-world canvases go among the sprites (under everything without a camera).
    std::vector<Canvas*> inWorld = CanvasRenderer::Canvases(_engine, true);
    _lastCanvasElements = 0;
    WorldRenderer::Between between;
    // orders[i] must belong to inWorld[i], since the draw callback gets only the index.
    for (Canvas* c : inWorld) between.orders.push_back(c->sortingOrder);
    // Null sends the drawing through SDL textures, as on a window; the surface is passed on only
    // when there is one and direct drawing is on.
    SDL_Surface* direct = _direct ? _surface : nullptr;
    _textures->pictures().enabled = _useStill;
    // Captures locals by reference, so it must not be kept beyond this call. It adds to the
    // element count, which is why that was set to 0 first.
    between.draw = [&](std::size_t i) { _lastCanvasElements += CanvasRenderer::DrawCanvas(_renderer, *_textures, *_text, w, h, *inWorld[i], direct); };
    if (cam) {
        _lastSprites = WorldRenderer::Draw(_renderer, *_textures, *cam, w, h, _engine, direct, between, _useStill ? &_still : nullptr);
    } else {
        _lastSprites = 0;
        // Without a camera no sprites are drawn, so the in-world canvases go first, in list order,
        // below the others.
        for (std::size_t i = 0; i < inWorld.size(); ++i) between.draw(i);
    }
    _lastCanvasElements += CanvasRenderer::Draw(_renderer, *_textures, *_text, w, h, _engine, false, direct);
    _textures->EndFrame();
    _text->EndFrame();
    // Pixels copied into kept screen-size pictures were freed as the pictures were made; those
    // drawn only from such pictures or the still layer (or not drawn) go after a while.
    _releasedBytes += _textures->pictures().TakeFreedBytes();
    // The clock moves on drawn frames only and is separate from _frames, which restarts with each
    // target. With kReleaseEvery at 30 the release runs at 30, 60, 90 and so on.
    if (++SpriteImage::frameClock % kReleaseEvery == 0)
        _releasedBytes += _engine.assets().ReleaseUnaskedSpritePixels(kUnaskedFrames);
    // A scene load follows this frame: what was kept for this scene goes before the next one is
    // read, not beside it.
    if (_engine.loadPending()) {
        _still.Clear();
        _textures->pictures().Clear();
    }
    if (present) SDL_RenderPresent(_renderer);
    else SDL_RenderFlush(_renderer);
    ++_frames;
}

bool RenderModule::ReadFrame(Bitmap& out) {
    if (!_renderer) return false;
    if (_surface) {
        // The surface keeps its last frame, so a new one is drawn only when there has been none
        // since attaching.
        if (_frames == 0) DrawFrame(false);
        SDL_RenderFlush(_renderer);
        out = Bitmap(_surface->w, _surface->h);
        if (SDL_MUSTLOCK(_surface)) SDL_LockSurface(_surface);
        // Copied row by row, since the pitch may be larger than the row's own bytes.
        for (int y = 0; y < _surface->h; ++y)
            std::memcpy(out.at(0, y), static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch, static_cast<std::size_t>(_surface->w) * 4);
        if (SDL_MUSTLOCK(_surface)) SDL_UnlockSurface(_surface);
        return true;
    }
    // A window's back buffer is undefined after presenting: draw again and read before showing.
    DrawFrame(false);
    out = Bitmap(width(), height());
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), out.width * 4) != 0) {
        LogError(std::string("cannot read the frame: ") + SDL_GetError());
        return false;
    }
    // The redrawn frame is shown after the read, because presenting first would leave the back
    // buffer undefined again.
    SDL_RenderPresent(_renderer);
    return true;
}

void RenderModule::OnSceneLoaded(Scene&) {
    // The caches exist only together with a renderer, so this test also guards the use of
    // _textures below.
    if (!_renderer) return;  // nothing drawn, so nothing of the drawing to free
    _still.Clear();
    _textures->pictures().Clear();
    _releasedBytes += _engine.assets().ReleaseIdleSpritePixels(kIdleScenes);
}

void RenderModule::OnFramePoint(FramePoint point) {
    if (point == FramePoint::Render && _renderer && _drawing) DrawFrame(true);
}

}  // namespace engine
