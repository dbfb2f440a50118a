#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/StillLayer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

struct Bitmap;
class TextRenderer;
class TextureCache;

// Draws each frame at FramePoint::Render onto its target: the world through Camera::main() with
// in-world canvases among the sprites, then the other canvases. Targets: a window (accelerated with vsync, or SDL's software renderer when that
// fails) or an RGBA32 software surface for headless runs, tests and captures. Without a target,
// or with drawing off, frames are not drawn.
class RenderModule : public EngineModule {
public:
    static constexpr int kOrder = 100;

    explicit RenderModule(Engine& engine);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    // The engine's render module (nullptr when there is no current engine).
    static RenderModule* Current();

    bool AttachWindow(SDL_Window* window, std::string& error);
    bool AttachSoftware(int width, int height, std::string& error);
    void Detach();
    bool attached() const { return _renderer != nullptr; }
    bool accelerated() const { return _accelerated; }
    // The software surface takes the new size (the window's renderer follows the window).
    // Screen::SetSize is updated with the drawing size.
    void Resize(int width, int height);
    int width() const;
    int height() const;
    SDL_Renderer* sdlRenderer() const { return _renderer; }
    SDL_Surface* surface() const { return _surface; }  // the software target, else nullptr

    void SetDrawing(bool on) { _drawing = on; }
    bool drawing() const { return _drawing; }
    // On a software surface world sprites are drawn on the CPU straight into it (the default);
    // off, they go through SDL textures as on a window (tests use it to cover that path).
    void SetDirectSurfaceDrawing(bool on) { _direct = on; }
    // Draws a frame now; present shows it in the window.
    void DrawFrame(bool present = true);
    std::uint64_t framesDrawn() const { return _frames; }
    // The last drawn frame (one is drawn when none was yet); false without a target.
    bool ReadFrame(Bitmap& out);
    // Sprites and canvas elements of the last frame.
    int lastSpriteCount() const { return _lastSprites; }
    int lastCanvasElementCount() const { return _lastCanvasElements; }

    // What holds still on a software surface is kept between frames: the bottom of the frame (see
    // WorldRenderer::Draw) and pictures at their screen size (ScreenPictureCache). Off, every
    // sprite and picture is sampled each frame (what was kept is checked again when turned back on).
    void SetStillLayer(bool on) { _useStill = on; }
    const StillLayer& stillLayer() const { return _still; }

    TextRenderer* text() const { return _text.get(); }
    TextureCache* textures() const { return _textures.get(); }

    void OnFramePoint(FramePoint point) override;
    // Between scenes: the frame kept for the last scene is let go, and the pixels of content
    // sprites the scene just left did not use are freed (read again when next drawn).
    void OnSceneLoaded(Scene& scene) override;
    static constexpr int kIdleScenes = 1;
    // Every kReleaseEvery frames, the pixels of content sprites not asked for during the last
    // kUnaskedFrames drawn frames are freed too (SpriteImage::ReleaseIfUnasked).
    static constexpr std::uint64_t kReleaseEvery = 30, kUnaskedFrames = 120;
    std::size_t releasedSpriteBytes() const { return _releasedBytes; }

private:
    void MakeCaches();
    void FreeTarget();

    Engine& _engine;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _accelerated = false;
    bool _drawing = true;
    bool _direct = true;
    std::uint64_t _frames = 0;
    int _lastSprites = 0, _lastCanvasElements = 0;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<TextRenderer> _text;
    StillLayer _still;
    bool _useStill = true;
    std::size_t _releasedBytes = 0;
};

}  // namespace engine
