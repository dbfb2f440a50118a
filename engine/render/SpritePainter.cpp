/*
 * Turns pointer input into stamps and strokes on a PaintSurface that takes the place of the
 * renderer's sprite. Awake builds the surface; until it succeeds, Update, ScreenToPicture and the
 * mask and reset calls leave the picture alone. Update maps the pointer to picture pixels and
 * starts, continues or ends a stroke, keeping the last point for the next frame. The renderer may
 * be destroyed first, so its life token is tested before the raw pointer is followed.
 */
#include "engine/render/SpritePainter.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/PaintSurface.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

SpritePainter::SpritePainter() = default;
SpritePainter::~SpritePainter() = default;

void SpritePainter::Awake() {
    _renderer = gameObject().GetComponent<SpriteRenderer>();
    if (!_renderer || !_renderer->sprite || _renderer->sprite->width() <= 0 || _renderer->sprite->height() <= 0) {
        LogWarning("SpritePainter on '" + gameObject().path() + "': no SpriteRenderer with a picture, nothing to paint");
        _renderer = nullptr;
        return;
    }
    _rendererLife = _renderer->lifeToken();
    _original = _renderer->sprite;
    _surface = std::make_unique<PaintSurface>(*_original);
    _renderer->sprite = _surface->sprite();
    // A mask set before Awake had no surface to go to, so it is handed over now.
    SetMask(mask);
}

void SpritePainter::OnDestroy() {
    // A sprite that other code gave the renderer since Awake is left in place.
    if (_renderer && !_rendererLife.expired() && _surface && _renderer->sprite == _surface->sprite()) _renderer->sprite = _original;
}

// Otherwise enabling again with the button still held would join a line from the old point.
void SpritePainter::OnDisable() { _stroking = false; }

void SpritePainter::SetMask(Sprite* newMask) {
    mask = newMask;
    if (!_surface) return;
    if (mask && mask->image) _surface->SetMask(*mask->image, maskCutoff);
    else _surface->ClearMask();
}

void SpritePainter::ResetPicture() {
    if (_surface) _surface->Reset();
}

std::int64_t SpritePainter::changedPixels() const { return _surface ? _surface->changedPixels() : 0; }

bool SpritePainter::ScreenToPicture(Vec2 screen, Vec2& picture) const {
    const Camera* cam = Camera::main();
    if (!cam || !_surface || !_renderer || _rendererLife.expired()) return false;
    const Sprite& s = *_surface->sprite();
    Vec2 local = transform().InverseTransformPoint(cam->ScreenToWorldPoint(screen));
    // Local coordinates start at the pivot, so a flip is undone by a sign change before the pivot
    // offset is added.
    if (_renderer->flipX) local.x = -local.x;
    if (_renderer->flipY) local.y = -local.y;
    // From y up to y down: for a 200 x 100 sprite at 100 pixels per unit with a centred pivot,
    // local (0.5, 0.25) gives (150, 25).
    picture = {local.x * s.pixelsPerUnit + s.pivot.x * s.width(), s.height() - (local.y * s.pixelsPerUnit + s.pivot.y * s.height())};
    return true;
}

void SpritePainter::Update() {
    if (!_surface || _rendererLife.expired()) return;
    if (!Input::GetMouseButton()) {
        _stroking = false;
        return;
    }
    const Vec2 screen = Input::mousePosition();
    Vec2 p;
    if (!ScreenToPicture(screen, p)) return;
    if (Input::GetMouseButtonDown()) {
        const bool onPicture = p.x >= 0 && p.y >= 0 && p.x <= _surface->width() && p.y <= _surface->height();
        _stroking = onPicture && !EventSystem::IsPointerOverUI();
        if (!_stroking) return;
        _surface->Stamp(p, radius, color);
    } else {
        // The screen point is compared, so an object moving under a still pointer gets no paint.
        if (!_stroking || screen == _lastScreen) return;
        if (joinPositions) _surface->Stroke(_lastPicture, p, radius, color);
        else _surface->Stamp(p, radius, color);
    }
    _lastScreen = screen;
    _lastPicture = p;
}

void SpritePainter::Bind(ClassBinder<SpritePainter>& b) {
    b.field("radius", &SpritePainter::radius)
        .field("color", &SpritePainter::color)
        .field("mask", &SpritePainter::mask)
        .field("maskCutoff", &SpritePainter::maskCutoff)
        .field("joinPositions", &SpritePainter::joinPositions);
    b.method("ResetPicture", &SpritePainter::ResetPicture);
    b.validate([](const SpritePainter& p, ValidationReport& r) {
        // The negated comparisons also reject NaN.
        if (!(p.radius >= 0)) r.Add("radius", "must be 0 or more");
        if (!(p.maskCutoff > 0 && p.maskCutoff <= 1)) r.Add("maskCutoff", "must be within (0, 1]");
    });
}
ENGINE_REGISTER_COMPONENT(SpritePainter);

}  // namespace engine
