#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {
class Camera;
class Sprite;
class SpriteRenderer;
}  // namespace engine

// Glaze painting on the sprite of its object's SpriteRenderer. While enabled and the pointer is
// held, each new pointer position over a collider of Drawing_Layers stamps one disc of
// Pen_Colour (radius Pen_Width). A drag that begins off the cookie paints nothing until release.
// Pixel coordinates are x right, y up from the bottom-left corner of the picture.
class Drawable : public engine::Component {
public:
    // Shared by every machine scene of the process.
    static engine::Color Pen_Colour;
    static int Pen_Width;
    static Drawable* drawable;  // the last one created

    int Drawing_Layers = 1;
    bool Reset_Canvas_On_Play = true;
    engine::Color Reset_Colour{0, 0, 0, 0};

    engine::Sprite* drawable_sprite = nullptr;
    // What ResetCanvas paints every pixel with: Reset_Colour as it was when the machine woke.
    engine::Color clean_colour{0, 0, 0, 0};
    bool mouse_was_previously_held_down = false;
    bool no_drawing_on_current_drag = false;
    engine::Camera* Main = nullptr;
    engine::Vec3 input{-1e9f, -1e9f, 0};
    int ChangedPixels = 0;
    std::function<void(engine::Vec2)> current_brush;

    void PenBrush(engine::Vec2 worldPoint);
    void SetPenBrush();
    void MarkPixelsToColour(engine::Vec2 centre_pixel, int pen_thickness, engine::Color color_of_pen);
    void MarkPixelToChange(int x, int y, engine::Color color);
    void ApplyMarkedPixelChanges();
    engine::Vec2 WorldToPixelCoordinates(engine::Vec2 world_position) const;
    void ResetCanvas();

    int width() const;
    int height() const;
    // The pixel at (x, y), y up; transparent outside the picture.
    engine::Color PixelAt(int x, int y) const;

    // Back to the values a fresh process starts with.
    static void ResetStatics();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void Bind(engine::ClassBinder<Drawable>& b);

private:
    engine::SpriteRenderer* _renderer = nullptr;
    engine::Sprite* _original = nullptr;
    std::shared_ptr<engine::Sprite> _canvas;  // the painted copy shown by the renderer
    int _x0 = 0, _y0 = 0, _x1 = -1, _y1 = -1;  // bitmap rows of this stamp's changes
};
