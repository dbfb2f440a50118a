/*
 * Lets the pointer paint on a sprite. Update turns a drag into world points, the current brush
 * converts each to a pixel and stamps a disc, and the changed rectangle is then sent to the
 * texture. The number of changed pixels goes to CookieMachine, where it drives the price. Awake
 * must have made the private canvas first; without one, sizes are 0 and stamps change nothing.
 * Pixel coordinates count y from the bottom, while bitmap rows count from the top.
 */
#include "game/minigames/cookie/Drawable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/minigames/cookie/CookieMachine.h"

// The pen is static, so its settings survive a scene change; ResetStatics repeats these starting
// values and must be kept in step.
engine::Color Drawable::Pen_Colour{1, 0, 0, 1};
int Drawable::Pen_Width = 3;
Drawable* Drawable::drawable = nullptr;

namespace {
// Rounds to the nearest byte after clamping: 0.5 gives 127.5 and so 128, and 1.2 gives 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

void Drawable::ResetStatics() {
    Pen_Colour = {1, 0, 0, 1};
    Pen_Width = 3;
    drawable = nullptr;
}

int Drawable::width() const { return drawable_sprite ? drawable_sprite->width() : 0; }
int Drawable::height() const { return drawable_sprite ? drawable_sprite->height() : 0; }

engine::Color Drawable::PixelAt(int x, int y) const {
    if (!drawable_sprite || x < 0 || y < 0 || x >= width() || y >= height()) return {0, 0, 0, 0};
    // Flips y: in an image 100 high, y = 0 reads row 99.
    const uint8_t* p = drawable_sprite->image->at(x, height() - 1 - y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Drawable::Awake() {
    drawable = this;
    Main = engine::Camera::main();
    SetPenBrush();
    _renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (_renderer && _renderer->sprite && _renderer->sprite->image) {
        // Paint a copy: the content sprite is shared with every other scene that shows it.
        _original = _renderer->sprite;
        auto pixels = std::make_shared<engine::Bitmap>(*_original->image);
        // The component owns this canvas, while the renderer gets only a plain pointer to it,
        // which is why OnDestroy puts the original back.
        _canvas = engine::Sprite::FromImage(pixels, _original->pixelsPerUnit, _original->pivot, _original->id + "#glaze");
        _renderer->sprite = _canvas.get();
        drawable_sprite = _canvas.get();
    }
    // Must precede ResetCanvas, which fills with clean_colour.
    clean_colour = Reset_Colour;
    if (Reset_Canvas_On_Play) ResetCanvas();
}

void Drawable::OnDestroy() {
    // Cleared only if it still names this object, since another Drawable may have woken and taken
    // its place.
    if (drawable == this) drawable = nullptr;
    if (_renderer && _renderer->sprite == _canvas.get()) _renderer->sprite = _original;
}

void Drawable::SetPenBrush() {
    current_brush = [this](engine::Vec2 p) { PenBrush(p); };
}

// Stamps only when the held pointer has moved, so resting on a spot adds nothing. Points between
// two frames are not filled in.
void Drawable::Update() {
    const bool held = engine::Input::GetMouseButton();
    if (!held) no_drawing_on_current_drag = false;
    const engine::Vec2 screen = engine::Input::mousePosition();
    if (held && !no_drawing_on_current_drag && (screen.x != input.x || screen.y != input.y)) {
        input = {screen.x, screen.y, 0};
        if (!Main) Main = engine::Camera::main();
        if (Main) {
            const engine::Vec2 world = Main->ScreenToWorldPoint(screen);
            if (engine::Physics2D::OverlapPoint(world, Drawing_Layers)) {
                if (current_brush) current_brush(world);
            } else if (!mouse_was_previously_held_down) {
                // A press that begins off the canvas is ignored until release, even if it slides
                // onto the canvas. A drag that began on it may leave and come back.
                no_drawing_on_current_drag = true;
            }
        }
    }
    mouse_was_previously_held_down = held;
}

// The local origin maps to the middle of the picture. With 200 pixels across 2 units and a scale
// of 1, there are 100 pixels per unit, so local x = 0.5 gives 50 + 100 = 150. The factor from the
// width serves y as well, which assumes square pixels.
engine::Vec2 Drawable::WorldToPixelCoordinates(engine::Vec2 world_position) const {
    const engine::Vec2 local = transform().InverseTransformPoint(world_position);
    const float w = static_cast<float>(width()), h = static_cast<float>(height());
    const float boundsWidth = drawable_sprite ? drawable_sprite->worldSize().x : 1.0f;
    const float scale = w / boundsWidth * transform().localScale().x;
    return {std::round(local.x * scale + w / 2), std::round(local.y * scale + h / 2)};
}

void Drawable::PenBrush(engine::Vec2 worldPoint) {
    const engine::Vec2 pixel = WorldToPixelCoordinates(worldPoint);
    MarkPixelsToColour(pixel, Pen_Width, Pen_Colour);
    ApplyMarkedPixelChanges();
}

// A filled disc, one row span at a time (midpoint circle walk).
void Drawable::MarkPixelsToColour(engine::Vec2 centre_pixel, int pen_thickness, engine::Color color_of_pen) {
    if (pen_thickness < 0) return;
    const int cx = static_cast<int>(centre_pixel.x), cy = static_cast<int>(centre_pixel.y);
    // A radius of 3 gives half-widths of 1 at rows +3 and -3 and of 3 on the rows between, 41
    // pixels in all; a radius of 0 gives one pixel. A row can be walked more than once as x grows,
    // but pixels already holding the colour are skipped.
    int x = 0, y = pen_thickness, err = 1 - 2 * pen_thickness;
    while (y >= 0) {
        for (int px = cx - x; px <= cx + x; ++px) {
            MarkPixelToChange(px, cy + y, color_of_pen);
            MarkPixelToChange(px, cy - y, color_of_pen);
        }
        const int e2 = 2 * (err + y) - 1;
        if (err < 0 && e2 <= 0) {
            ++x;
            err += 2 * x + 1;
        } else if (err > 0 && e2 > 0) {
            --y;
            err -= 2 * y + 1;
        } else {
            ++x;
            --y;
            err += 2 * (x - y);
        }
    }
}

void Drawable::MarkPixelToChange(int x, int y, engine::Color color) {
    const int w = width(), h = height();
    const long long index = static_cast<long long>(y) * w + x;
    // Also guards a missing sprite: the size is then 0, so every index is refused before the
    // division by w and the pointer use below.
    if (index < 0 || index >= static_cast<long long>(w) * h) return;
    // x beyond a row's end lands in the neighbouring row, as the index says.
    const int px = static_cast<int>(index % w), row = h - 1 - static_cast<int>(index / w);
    uint8_t* p = drawable_sprite->image->at(px, row);
    const engine::Color stored{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    // Skipping equal pixels keeps ChangedPixels, and so the price, from growing when the same
    // colour is painted over itself.
    if (CookieMachine::ApproximatelyEqual(stored, color)) return;
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    ++ChangedPixels;
    // An _x1 below _x0 marks an empty rectangle. The right and bottom edges are exclusive, so the
    // first pixel gives a 1x1 area.
    if (_x1 < _x0) {
        _x0 = px, _x1 = px + 1, _y0 = row, _y1 = row + 1;
    } else {
        _x0 = std::min(_x0, px), _x1 = std::max(_x1, px + 1);
        _y0 = std::min(_y0, row), _y1 = std::max(_y1, row + 1);
    }
}

void Drawable::ApplyMarkedPixelChanges() {
    // Only the rectangle this stamp touched goes to the texture.
    if (drawable_sprite && _x1 > _x0) drawable_sprite->MarkPixelsChanged({_x0, _y0, _x1, _y1});
    _x0 = 0, _x1 = -1;
    // Called even when no pixel changed, so the pen colour is recorded as used for each stamp.
    CookieMachine::PaintedPixels(CookieMachine::PaintedPixels() + ChangedPixels);
    ChangedPixels = 0;
}

// Wipes the pixels only; the painted total is left to the caller, as in ResetDough.
void Drawable::ResetCanvas() {
    if (!drawable_sprite) return;
    const int w = width(), h = height();
    const uint8_t c[4] = {ToByte(clean_colour.r), ToByte(clean_colour.g), ToByte(clean_colour.b), ToByte(clean_colour.a)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = drawable_sprite->image->at(x, y);
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = c[3];
        }
    drawable_sprite->MarkPixelsChanged({0, 0, w, h});
}

void Drawable::Bind(engine::ClassBinder<Drawable>& b) {
    b.field("Drawing_Layers", &Drawable::Drawing_Layers)
        .field("Reset_Canvas_On_Play", &Drawable::Reset_Canvas_On_Play)
        .field("Reset_Colour", &Drawable::Reset_Colour)
        .method("ResetCanvas", &Drawable::ResetCanvas)
        .method("SetPenBrush", &Drawable::SetPenBrush)
        .validate([](const Drawable& d, engine::ValidationReport& r) {
            auto* renderer = d.gameObject().GetComponent<engine::SpriteRenderer>();
            // Awake makes no canvas without this picture, and painting would then have no effect.
            if (!renderer || !renderer->sprite) r.Add("Drawable", "needs a SpriteRenderer with a picture to paint");
        });
}
ENGINE_REGISTER_COMPONENT(Drawable);
