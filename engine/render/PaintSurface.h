// A picture that can be painted on at run time: round brush stamps, strokes joined between two
// points, an optional mask that limits where paint lands, a count of changed pixels and a reset
// to the pixels it started with.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Color.h"

namespace engine {

class PaintSurface {
public:
    // Paints a copy of the source's pixels (the source sprite itself is never changed); the copy
    // keeps its pixels per unit and pivot. A source without pixels gives an empty surface.
    explicit PaintSurface(const Sprite& source);
    // A blank surface of w x h pixels filled with `background`.
    PaintSurface(int width, int height, Color background, float pixelsPerUnit = 100);

    // The painted sprite, for a SpriteRenderer or an Image.
    Sprite* sprite() const { return _sprite.get(); }
    std::shared_ptr<Sprite> sharedSprite() const { return _sprite; }
    int width() const { return _image->width; }
    int height() const { return _image->height; }
    const Bitmap& image() const { return *_image; }

    // Paint lands only where the mask's alpha reaches alphaCutoff (0..1, at least one step above
    // 0). The mask is stretched over the surface (nearest pixel), so it may have another size.
    // An empty mask clears it: everything is paintable again.
    void SetMask(const Bitmap& mask, float alphaCutoff = 0.5f);
    void ClearMask();
    bool Paintable(int x, int y) const;

    // Points are in surface pixels, x right and y down from the top-left corner; pixel (x, y)
    // covers [x, x+1] x [y, y+1]. A pixel is painted when its centre lies within `radius` of the
    // point (Stamp) or of the segment (Stroke), so a stroke has no gaps however far apart its ends
    // are. Paint replaces the pixel with `colour`. Returns how many pixels changed value.
    int Stamp(Vec2 centre, float radius, Color colour);
    int Stroke(Vec2 from, Vec2 to, float radius, Color colour);

    // Pixels changed since creation or the last Reset (a pixel painted twice in two colours
    // counts twice; painting a pixel its own colour is free).
    std::int64_t changedPixels() const { return _changed; }
    // Back to the starting pixels; the count returns to 0.
    void Reset();

private:
    void Init(Bitmap start);

    std::shared_ptr<Sprite> _sprite;
    Bitmap* _image = nullptr;
    Bitmap _original;
    std::vector<uint8_t> _allowed;  // one per pixel when a mask is set, else empty
    std::int64_t _changed = 0;
};

}  // namespace engine
