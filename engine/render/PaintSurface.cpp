/*
 * Rasterises round brush strokes straight into a sprite's bitmap and keeps a second copy of the
 * starting pixels for Reset. Both constructors go through Init, which creates the sprite and the
 * pointer that painting writes through. Stroke clips the brush's bounds to the surface, finds one
 * span per row, filters it through the optional mask and reports the touched rectangle to the
 * sprite. A stamp is simply a stroke of zero length.
 */
#include "engine/render/PaintSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

PaintSurface::PaintSurface(const Sprite& source) {
    Bitmap start;
    // A buffer whose size disagrees with its dimensions counts as no pixels, because pixel
    // indexing relies on that size.
    if (source.image && source.image->pixels.size() == static_cast<size_t>(source.image->width) * source.image->height * 4)
        start = *source.image;
    // Must come before the lines below, since it creates `_sprite`.
    Init(std::move(start));
    _sprite->pixelsPerUnit = source.pixelsPerUnit;
    _sprite->pivot = source.pivot;
    _sprite->id = source.id.empty() ? std::string("painted") : source.id + " (painted)";
}

PaintSurface::PaintSurface(int width, int height, Color background, float pixelsPerUnit) {
    Bitmap start(width, height);
    start.Fill(background);
    Init(std::move(start));
    _sprite->pixelsPerUnit = pixelsPerUnit;
    _sprite->id = "painted";
}

void PaintSurface::Init(Bitmap start) {
    // Copied first, because the next line moves `start` away.
    _original = start;
    _sprite = Sprite::FromImage(std::make_shared<Bitmap>(std::move(start)));
    // Non-owning: the sprite has to keep this bitmap for as long as the surface is used.
    _image = _sprite->image.get();
}

void PaintSurface::SetMask(const Bitmap& mask, float alphaCutoff) {
    if (mask.width <= 0 || mask.height <= 0 || mask.pixels.size() != static_cast<size_t>(mask.width) * mask.height * 4) {
        ClearMask();
        return;
    }
    const int w = width(), h = height();
    // 0.5 gives ceil(127.5) = 128; a cutoff of 0 becomes 1, so fully transparent mask pixels still
    // block paint.
    const int cutoff = std::max(1, static_cast<int>(std::ceil(std::clamp(alphaCutoff, 0.0f, 1.0f) * 255.0f)));
    _allowed.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        // Samples at the pixel centre: with a 2-row mask on 4 rows, y = 1 gives 0.75, row 0, and y
        // = 2 gives 1.25, row 1.
        const int my = std::min(mask.height - 1, static_cast<int>((y + 0.5) * mask.height / h));
        for (int x = 0; x < w; ++x) {
            const int mx = std::min(mask.width - 1, static_cast<int>((x + 0.5) * mask.width / w));
            _allowed[static_cast<size_t>(y) * w + x] = mask.at(mx, my)[3] >= cutoff;
        }
    }
}

void PaintSurface::ClearMask() { _allowed.clear(); }

bool PaintSurface::Paintable(int x, int y) const {
    if (!_image->Contains(x, y)) return false;
    return _allowed.empty() || _allowed[static_cast<size_t>(y) * width() + x];
}

int PaintSurface::Stamp(Vec2 centre, float radius, Color colour) { return Stroke(centre, centre, radius, colour); }

int PaintSurface::Stroke(Vec2 from, Vec2 to, float radius, Color colour) {
    const int w = width(), h = height();
    // The negated comparison rejects a NaN radius as well as a negative one.
    if (w <= 0 || h <= 0 || !(radius >= 0) || !std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) ||
        !std::isfinite(to.y))
        return 0;
    // Rows and columns whose pixel centres can lie within the radius, clipped to the surface.
    const float minX = std::min(from.x, to.x) - radius, maxX = std::max(from.x, to.x) + radius;
    const float minY = std::min(from.y, to.y) - radius, maxY = std::max(from.y, to.y) + radius;
    if (maxX < 0.5f || maxY < 0.5f || minX > w - 0.5f || minY > h - 0.5f) return 0;
    // With minX = 2 and maxX = 5 this gives columns 2 to 4, whose centres run from 2.5 to 4.5.
    const int x0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
    const int x1 = std::min(w - 1, static_cast<int>(std::floor(maxX - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    const int y1 = std::min(h - 1, static_cast<int>(std::floor(maxY - 0.5f)));

    const uint8_t pen[4] = {To8(colour.r), To8(colour.g), To8(colour.b), To8(colour.a)};
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float len2 = dx * dx + dy * dy;
    const float r2 = radius * radius;
    int changed = 0;
    PixelRect touched;
    for (int y = y0; y <= y1; ++y) {
        const float py = y + 0.5f - from.y;
        // The pixels of this row within the radius form one span: find its ends by the distance
        // to the segment, which is convex along the row.
        auto inside = [&](int x) {
            const float px = x + 0.5f - from.x;
            // Position of the nearest segment point, 0 at `from` and 1 at `to`; a zero-length
            // stroke uses 0 and avoids dividing by zero.
            float t = len2 > 0 ? (px * dx + py * dy) / len2 : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            const float ex = px - t * dx, ey = py - t * dy;
            return ex * ex + ey * ey <= r2;
        };
        int a = x0;
        while (a <= x1 && !inside(a)) ++a;
        if (a > x1) continue;
        int b = x1;
        while (b > a && !inside(b)) --b;
        uint8_t* row = _image->at(0, y);
        const uint8_t* allowed = _allowed.empty() ? nullptr : _allowed.data() + static_cast<size_t>(y) * w;
        // Starts as a reversed range, so the first changed pixel sets both ends.
        int rowChanged = 0, first = b + 1, last = a - 1;
        for (int x = a; x <= b; ++x) {
            if (allowed && !allowed[x]) continue;
            uint8_t* p = row + static_cast<size_t>(x) * 4;
            if (std::memcmp(p, pen, 4) == 0) continue;
            std::memcpy(p, pen, 4);
            ++rowChanged;
            first = std::min(first, x);
            last = x;
        }
        if (rowChanged) {
            changed += rowChanged;
            // The right and bottom edges are exclusive, hence the + 1.
            touched.Include({first, y, last + 1, y + 1});
        }
    }
    _changed += changed;
    _sprite->MarkPixelsChanged(touched);
    return changed;
}

void PaintSurface::Reset() {
    if (_image->pixels != _original.pixels) {
        // Replaces only the pixel data, so `_image` stays valid and any mask stays in force.
        _image->pixels = _original.pixels;
        _sprite->MarkPixelsChanged({0, 0, width(), height()});
    }
    _changed = 0;
}

}  // namespace engine
