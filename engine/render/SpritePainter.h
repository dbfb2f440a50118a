#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class PaintSurface;
class Sprite;
class SpriteRenderer;

// Lets the pointer paint into the sprite of its object's SpriteRenderer. On Awake the renderer's
// sprite is swapped for a paintable copy (the content sprite stays untouched; OnDestroy puts it
// back). A press on the picture starts a stroke; while held, each frame joins the pointer's new
// position to the last one, so a fast drag leaves no gaps. A press on an interface element or
// off the picture paints nothing until the next press. It paints only while enabled.
class SpritePainter : public Component {
public:
    float radius = 3;              // picture pixels
    Color color{1, 0, 0, 1};
    Sprite* mask = nullptr;        // paint lands only where its alpha reaches maskCutoff
    float maskCutoff = 0.5f;
    bool joinPositions = true;     // false: each new pointer position stamps one disc

    // Back to the picture it started with; the count of changed pixels returns to 0.
    void ResetPicture();
    void SetMask(Sprite* newMask);
    std::int64_t changedPixels() const;
    PaintSurface* surface() const { return _surface.get(); }
    // A screen point (pixels, y down) in picture pixels; false without a camera or a picture.
    bool ScreenToPicture(Vec2 screen, Vec2& picture) const;

    SpritePainter();
    ~SpritePainter() override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Bind(ClassBinder<SpritePainter>& b);

private:
    std::unique_ptr<PaintSurface> _surface;
    SpriteRenderer* _renderer = nullptr;
    std::weak_ptr<void> _rendererLife;
    Sprite* _original = nullptr;
    bool _stroking = false;
    Vec2 _lastScreen{}, _lastPicture{};
};

}  // namespace engine
