/*
 * Turns a JSON recipe into a bitmap, checking values before they reach the raster functions.
 * RasteriseRecipe reads the size, scale and pivot, allocates the image and passes the entries of
 * "shapes" to DrawOne. DrawOne wraps an entry in a ShapeReader, reads its paint, then calls the
 * drawer matching its shape name, which reads its own fields and draws straight into the shared
 * image. Failure travels back as false with one message in the caller's error string, and the
 * first failure ends the whole recipe.
 */
#include "engine/render/ShapeRecipe.h"

#include <cstdio>

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/render/ShapeRaster.h"

namespace engine {
namespace {

using nlohmann::json;
using recipe::P2;
using recipe::Paint;

// Reads one entry of "shapes", prefixing every error with where it is.
class ShapeReader {
public:
    // Keeps references to the entry and the error string, so both must outlive the reader.
    ShapeReader(const json& j, std::string where, std::string& error)
        : _j(j), _where(std::move(where)), _error(error) {}

    // Returns false so a check can report and leave in one statement. A circle without a radius
    // gives "shapes[2] (circle): missing 'r'".
    bool Fail(const std::string& message) {
        _error = _where + ": " + message;
        return false;
    }

    // Catches misspelt keys, which would otherwise silently leave a default in force. Iterating by
    // key needs an object, which DrawOne checks before it builds the reader.
    bool OnlyKeys(std::initializer_list<const char*> allowed) {
        for (auto it = _j.begin(); it != _j.end(); ++it) {
            const std::string& key = it.key();
            if (key.empty() || key[0] == '_') continue;  // comments
            bool known = false;
            // Common to all shapes, so the drawers list only their own keys.
            for (const char* name : {"shape", "fill", "outline", "outlineWidth"}) known |= key == name;
            for (const char* name : allowed) known |= key == name;
            if (!known) return Fail("unknown key '" + key + "'");
        }
        return true;
    }

    bool Has(const char* key) const { return _j.contains(key); }

    // Any finite number; `fallback` is used when the key is absent and not required.
    bool Number(const char* key, double& out, bool required = true, double fallback = 0) {
        if (!_j.contains(key)) {
            if (required) return Fail(std::string("missing '") + key + "'");
            out = fallback;
            return true;
        }
        const json& v = _j.at(key);
        // The type is tested first because get<double>() throws on a value such as a string.
        if (!v.is_number() || !std::isfinite(v.get<double>()))
            return Fail(std::string("'") + key + "' must be a number");
        out = v.get<double>();
        return true;
    }

    // The range check also covers the fallback, so a default passed here must itself be above
    // zero.
    bool Positive(const char* key, double& out, bool required = true, double fallback = 1) {
        if (!Number(key, out, required, fallback)) return false;
        if (out <= 0) return Fail(std::string("'") + key + "' must be a positive number");
        return true;
    }

    bool Integer(const char* key, int& out, int lo, int hi, bool required, int fallback) {
        if (!_j.contains(key)) {
            if (required) return Fail(std::string("missing '") + key + "'");
            out = fallback;
            return true;
        }
        const json& v = _j.at(key);
        // A non-number gets a dummy value so that get<double>() is not called on it; the next test
        // rejects it by type.
        const double d = v.is_number() ? v.get<double>() : -1e300;
        // 5.0 passes as a whole number and 5.5 fails. The range is compared as double before the
        // cast: 1e12 is turned away by hi, while casting it to int would be undefined.
        if (!v.is_number() || d != std::floor(d) || d < lo || d > hi)
            return Fail(std::string("'") + key + "' must be an integer in " + std::to_string(lo) +
                        ".." + std::to_string(hi));
        out = static_cast<int>(d);
        return true;
    }

    bool Bool(const char* key, bool& out, bool fallback) {
        // Set before any check, so an absent key leaves the fallback in place.
        out = fallback;
        if (!_j.contains(key)) return true;
        if (!_j.at(key).is_boolean()) return Fail(std::string("'") + key + "' must be true or false");
        out = _j.at(key).get<bool>();
        return true;
    }

    // Runs before the drawer, so a bad colour is reported ahead of a bad coordinate or an unknown
    // key.
    bool ReadPaint(Paint& paint) {
        std::string why;
        paint.hasOutline = _j.contains("outline");
        if (paint.hasOutline && !ParseColor(_j.at("outline"), paint.outline, why))
            return Fail("outline: " + why);
        // A width with no outline would have no effect, so it is an error rather than being
        // ignored.
        if (!paint.hasOutline && _j.contains("outlineWidth"))
            return Fail("'outlineWidth' given without 'outline'");
        if (!Positive("outlineWidth", paint.outlineWidth, false, 1)) return false;
        // Without a fill an outlined shape is only its ring; a bare shape is white.
        paint.hasFill = _j.contains("fill") || !paint.hasOutline;
        // hasFill can be true with no colour read here: paint.fill then keeps the value Paint
        // starts with.
        if (_j.contains("fill") && !ParseColor(_j.at("fill"), paint.fill, why)) return Fail("fill: " + why);
        return true;
    }

    bool Points(std::vector<P2>& out) {
        if (!_j.contains("points") || !_j.at("points").is_array())
            return Fail("'points' must be an array of [x,y] pairs");
        const json& pts = _j.at("points");
        // Three is the least RasterPolygon accepts; the upper bound limits the work one entry can
        // ask for.
        if (pts.size() < 3 || pts.size() > 10000) return Fail("'points' needs 3..10000 points");
        for (size_t i = 0; i < pts.size(); ++i) {
            const json& p = pts[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
                !std::isfinite(p[0].get<double>()) || !std::isfinite(p[1].get<double>()))
                return Fail("points[" + std::to_string(i) + "] must be [x,y] numbers");
            // Appends, so out must arrive empty. After a failure it holds the points read so far,
            // which DrawPolygon drops.
            out.push_back({p[0].get<double>(), p[1].get<double>()});
        }
        return true;
    }

    // For values the typed readers do not cover, such as the strings in cap and text; callers
    // check presence and type themselves.
    const json& Raw() const { return _j; }

private:
    const json& _j;
    std::string _where;
    std::string& _error;
};

// The || chain stops at the first failing read, so one error is reported and the variables are
// used only once all are set. The other drawers follow the same pattern.
bool DrawRect(Bitmap& img, ShapeReader& in, const Paint& paint) {
    double x, y, w, h, radius;
    if (!in.OnlyKeys({"x", "y", "w", "h", "radius"}) || !in.Number("x", x) || !in.Number("y", y) ||
        !in.Positive("w", w) || !in.Positive("h", h) || !in.Number("radius", radius, false, 0))
        return false;
    // Zero is valid and is the default, which is why radius goes through Number and not Positive.
    if (radius < 0) return in.Fail("'radius' must not be negative");
    recipe::RasterRect(img, x, y, w, h, radius, paint);
    return true;
}

// Only the radius is limited; the centre may be any finite point, inside the image or not.
bool DrawCircle(Bitmap& img, ShapeReader& in, const Paint& paint) {
    double cx, cy, r;
    if (!in.OnlyKeys({"cx", "cy", "r"}) || !in.Number("cx", cx) || !in.Number("cy", cy) ||
        !in.Positive("r", r))
        return false;
    recipe::RasterCircle(img, cx, cy, r, paint);
    return true;
}

bool DrawEllipse(Bitmap& img, ShapeReader& in, const Paint& paint) {
    double cx, cy, rx, ry;
    if (!in.OnlyKeys({"cx", "cy", "rx", "ry"}) || !in.Number("cx", cx) || !in.Number("cy", cy) ||
        !in.Positive("rx", rx) || !in.Positive("ry", ry))
        return false;
    recipe::RasterEllipse(img, cx, cy, rx, ry, paint);
    return true;
}

bool DrawPolygon(Bitmap& img, ShapeReader& in, const Paint& paint) {
    std::vector<P2> pts;
    if (!in.OnlyKeys({"points"}) || !in.Points(pts)) return false;
    recipe::RasterPolygon(img, std::move(pts), paint);
    return true;
}

// Here points is a count of tips, 2 to 1000, not the coordinate array a polygon has. Both radii
// must be positive, but no order between them is required.
bool DrawStar(Bitmap& img, ShapeReader& in, const Paint& paint) {
    double cx, cy, outer, inner, rotation;
    int count;
    if (!in.OnlyKeys({"cx", "cy", "points", "outer", "inner", "rotation"}) || !in.Number("cx", cx) ||
        !in.Number("cy", cy) || !in.Integer("points", count, 2, 1000, true, 5) ||
        !in.Positive("outer", outer) || !in.Positive("inner", inner) ||
        !in.Number("rotation", rotation, false, 0))
        return false;
    recipe::RasterStar(img, cx, cy, count, outer, inner, rotation, paint);
    return true;
}

bool DrawLine(Bitmap& img, ShapeReader& in, const Paint& paint) {
    double x1, y1, x2, y2, width;
    if (!in.OnlyKeys({"x1", "y1", "x2", "y2", "width", "cap"}) || !in.Number("x1", x1) ||
        !in.Number("y1", y1) || !in.Number("x2", x2) || !in.Number("y2", y2) ||
        !in.Positive("width", width, false, 1))
        return false;
    bool round = true;
    if (in.Has("cap")) {
        const json& cap = in.Raw().at("cap");
        // Comparing the JSON value directly handles wrong types too: a number equals neither
        // string and ends in the error.
        if (cap == "butt") round = false;
        else if (cap != "round") return in.Fail("'cap' must be \"round\" or \"butt\"");
    }
    // A butt cap needs a direction, which coinciding ends do not give. With round caps a line from
    // (3,3) to (3,3) is accepted.
    if (!round && std::hypot(x2 - x1, y2 - y1) <= 0) return in.Fail("a butt-capped line needs two distinct end points");
    recipe::RasterLine(img, x1, y1, x2, y2, width, round, paint);
    return true;
}

bool DrawLabel(Bitmap& img, ShapeReader& in, const Paint& paint) {
    if (!in.OnlyKeys({"text", "x", "y", "centred", "fontSize", "bold"})) return false;
    if (!in.Has("text") || !in.Raw().at("text").is_string()) return in.Fail("'text' must be a string");
    const std::string text = in.Raw().at("text").get<std::string>();
    int fontSize;
    bool bold, centred;
    double x, y;
    // centred defaults to true only when both x and y are absent. It must be known before they are
    // read, since it decides whether they are required.
    if (!in.Integer("fontSize", fontSize, 1, 1024, false, 16) || !in.Bool("bold", bold, false) ||
        !in.Bool("centred", centred, !in.Has("x") && !in.Has("y")))
        return false;
    // On a 64x32 image a label with no position is centred on (32,16). With only x given, centred
    // is false and the missing y is an error; adding "centred": true makes y default to 16.
    if (!in.Number("x", x, !centred, img.width / 2.0) || !in.Number("y", y, !centred, img.height / 2.0))
        return false;
    // Empty text draws nothing and succeeds, but only after the other fields were checked;
    // RasterLabel requires a non-empty text.
    if (text.empty()) return true;

    std::string why;
    if (!recipe::RasterLabel(img, text, x, y, centred, fontSize, bold, paint, why)) return in.Fail(why);
    return true;
}

// The early checks write error themselves because the reader's prefix includes the shape name,
// which is not known yet.
bool DrawOne(Bitmap& img, const json& entry, size_t index, std::string& error) {
    const std::string where = "shapes[" + std::to_string(index) + "]";
    if (!entry.is_object()) {
        error = where + ": must be an object";
        return false;
    }
    if (!entry.contains("shape") || !entry.at("shape").is_string()) {
        error = where + ": missing \"shape\" name";
        return false;
    }
    const std::string kind = entry.at("shape").get<std::string>();
    using Drawer = bool (*)(Bitmap&, ShapeReader&, const Paint&);
    // A new shape needs a row here and a drawer of this signature. Names match exactly, case
    // included.
    static const std::pair<const char*, Drawer> kDrawers[] = {
        {"rect", DrawRect},       {"circle", DrawCircle}, {"ellipse", DrawEllipse},
        {"polygon", DrawPolygon}, {"star", DrawStar},     {"line", DrawLine},
        {"label", DrawLabel}};
    ShapeReader in(entry, where + " (" + kind + ")", error);
    Paint paint;
    for (const auto& [name, draw] : kDrawers)
        if (kind == name) return in.ReadPaint(paint) && draw(img, in, paint);
    error = where + ": unknown shape '" + kind + "'";
    return false;
}

bool ReadSize(const json& recipe, int& w, int& h, std::string& error) {
    const char* message = "size must be two positive integers [w,h]";
    if (!recipe.contains("size") || !recipe.at("size").is_array() || recipe.at("size").size() != 2) {
        error = message;
        return false;
    }
    // Kept as double until the limit check has passed, so the conversion to int at the end cannot
    // overflow.
    double dims[2];
    for (int i = 0; i < 2; ++i) {
        const json& v = recipe.at("size")[i];
        dims[i] = v.is_number() ? v.get<double>() : 0;
        if (!v.is_number() || !std::isfinite(dims[i]) || dims[i] != std::floor(dims[i]) || dims[i] < 1) {
            error = message;
            return false;
        }
    }
    // [5000,10] is refused with "size 5000x10 is above the 4096 pixel limit"; exactly 4096 passes.
    if (dims[0] > kMaxRecipeSide || dims[1] > kMaxRecipeSide) {
        // the sizes may be far beyond any integer: printed as read, not converted
        auto shown = [](double v) { char b[32]; std::snprintf(b, sizeof b, "%.0f", v); return std::string(b); };
        error = "size " + shown(dims[0]) + "x" + shown(dims[1]) + " is above the " +
                std::to_string(kMaxRecipeSide) + " pixel limit";
        return false;
    }
    w = static_cast<int>(dims[0]);
    h = static_cast<int>(dims[1]);
    return true;
}

}  // namespace

// Size, scale and pivot are validated before the image is allocated. Unknown keys at this level
// are ignored, unlike those in a shape entry.
std::optional<RecipeResult> RasteriseRecipe(const json& recipe, std::string& error) {
    if (!recipe.is_object()) {
        error = "recipe must be a JSON object";
        return std::nullopt;
    }
    int w = 0, h = 0;
    if (!ReadSize(recipe, w, h, error)) return std::nullopt;
    // Carries the defaults, 100 pixels per unit and a pivot in the middle, until the recipe
    // overrides them.
    RecipeResult result;
    if (recipe.contains("pixelsPerUnit")) {
        const json& v = recipe.at("pixelsPerUnit");
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0) {
            error = "pixelsPerUnit must be a positive number";
            return std::nullopt;
        }
        result.pixelsPerUnit = v.get<float>();
    }
    if (recipe.contains("pivot")) {
        const json& v = recipe.at("pivot");
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
            !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>())) {
            error = "pivot must be two numbers [x,y]";
            return std::nullopt;
        }
        // Only finiteness is checked, so a pivot outside 0..1, beyond the image's edge, is
        // accepted.
        result.pivotX = v[0].get<float>();
        result.pivotY = v[1].get<float>();
    }
    result.image = Bitmap(w, h);
    if (recipe.contains("shapes")) {
        const json& shapes = recipe.at("shapes");
        if (!shapes.is_array()) {
            error = "shapes must be an array";
            return std::nullopt;
        }
        // List order is paint order: later shapes go over earlier ones. A failing entry discards
        // the partly drawn image.
        for (size_t i = 0; i < shapes.size(); ++i)
            if (!DrawOne(result.image, shapes[i], i, error)) return std::nullopt;
    }
    return result;
}

}  // namespace engine
