/*
 * Checks the recipe rasteriser against results worked out by hand: where shapes land, which
 * defaults apply, how labels are laid out and what a bad recipe reports. Drawing tests build a
 * JSON recipe, pass it through a helper that fails the test if it is refused, and then look at
 * single pixels or count pixels by alpha. Tests of refused recipes and of far-off shapes call the
 * rasteriser directly, because they need its error text or the bare result. The checks allow small
 * tolerances, so they pin down placement and colour rather than exact bytes.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/ShapeRecipe.h"

using nlohmann::json;

namespace {

// What a probed pixel must look like. Clear means alpha below 10, Colour means alpha above 245
// with the given colour, and Partial means alpha from 61 to 199, as on an antialiased edge.
enum class Expect { Clear, Colour, Partial };

struct Probe {
    int x, y;
    Expect what;
    uint8_t rgb[3] = {0, 0, 0};  // Colour: opaque pixel of this colour; Partial: colour if checkRgb
    bool checkRgb = false;
};

Probe Clear(int x, int y) { return {x, y, Expect::Clear}; }
Probe Partial(int x, int y) { return {x, y, Expect::Partial}; }
// Sets checkRgb, unlike Partial, so the edge's colour is tested along with its alpha. Is leaves
// the flag unset because Colour probes compare the channels regardless.
Probe PartialOf(int x, int y, uint8_t r, uint8_t g, uint8_t b) { return {x, y, Expect::Partial, {r, g, b}, true}; }
Probe Is(int x, int y, uint8_t r, uint8_t g, uint8_t b) { return {x, y, Expect::Colour, {r, g, b}}; }

// A refused recipe fails the test with the rasteriser's reason and yields a default result, so the
// calling test carries on with that.
engine::RecipeResult MustRasterise(const json& recipe) {
    std::string error;
    auto result = engine::RasteriseRecipe(recipe, error);
    EXPECT_TRUE(result) << error;
    return result ? std::move(*result) : engine::RecipeResult{};
}

// The probes in the shape table are written for the default 64 by 64 canvas; changing it would
// move what they hit.
json Recipe(const json& shapes, int w = 64, int h = 64) {
    return json{{"size", {w, h}}, {"shapes", shapes}};
}

// The default threshold counts pixels that are at least half opaque, which leaves out faint
// antialiased edges. Passing 1 counts even the faintest trace, which is how tests prove that
// nothing was drawn.
int OpaqueCount(const engine::Bitmap& img, uint8_t minAlpha = 128) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += img.at(x, y)[3] >= minAlpha;
    return n;
}

}  // namespace

TEST(ShapeRecipeTest, ShapesLandWhereTheyShould) {
    struct Case {
        const char* name;
        json shapes;
        // Probes name pixels by index, and a pixel's centre lies half a unit further on. In the
        // rounded box the top left corner arc is centred on (20,20) with radius 12; pixel (9,9)
        // has its centre at (9.5,9.5), 14.8 away, so it is clear.
        std::vector<Probe> probes;
    };
    // Two cases traced. With cx 32 and r 20.5 the border crosses x = 52.5, the middle of pixel 52,
    // which is therefore half covered, while pixel 51 is full. With r 20 and an outline of 4 the
    // ring spans distances 16 to 20: pixel (32,14) is 17.5 up from the centre and takes the
    // outline colour, (32,20) at 11.5 takes the fill, and (32,10) at 21.5 is clear.
    const Case cases[] = {
        {"filled circle",
         {{{"shape", "circle"}, {"cx", 32}, {"cy", 32}, {"r", 20}, {"fill", "#FF0000"}}},
         {Is(32, 32, 255, 0, 0), Is(32, 14, 255, 0, 0), Clear(1, 1), Clear(62, 62), Clear(32, 10)}},
        {"circle edge through a pixel centre is antialiased",
         {{{"shape", "circle"}, {"cx", 32}, {"cy", 32.5}, {"r", 20.5}, {"fill", "#FFFFFF"}}},
         {Partial(52, 32), Partial(11, 32), Is(51, 32, 255, 255, 255)}},
        {"rounded box: corner cut, edge middle filled",
         {{{"shape", "rect"}, {"x", 8}, {"y", 8}, {"w", 48}, {"h", 32}, {"radius", 12}, {"fill", "#00FF00"}}},
         {Clear(9, 9), Clear(54, 38), Is(32, 8, 0, 255, 0), Is(8, 24, 0, 255, 0), Is(32, 24, 0, 255, 0),
          Clear(32, 41)}},
        {"square box keeps its corner",
         {{{"shape", "rect"}, {"x", 8}, {"y", 8}, {"w", 48}, {"h", 32}, {"fill", "#00FF00"}}},
         {Is(8, 8, 0, 255, 0), Is(55, 39, 0, 255, 0), Clear(56, 40), Clear(7, 8)}},
        {"outline at the border, fill inside",
         {{{"shape", "circle"}, {"cx", 32}, {"cy", 32}, {"r", 20}, {"fill", "#0000FF"},
           {"outline", "#FFFFFF"}, {"outlineWidth", 4}}},
         {Is(32, 32, 0, 0, 255), Is(32, 20, 0, 0, 255), Is(32, 14, 255, 255, 255), Is(50, 32, 255, 255, 255),
          Clear(32, 10)}},
        {"antialiased edge of an outlined shape has the outline colour",
         {{{"shape", "circle"}, {"cx", 32}, {"cy", 32.5}, {"r", 20.5}, {"fill", "#0000FF"},
           {"outline", "#FFFF00"}, {"outlineWidth", 3}}},
         {PartialOf(52, 32, 255, 255, 0), PartialOf(11, 32, 255, 255, 0), Is(50, 32, 255, 255, 0)}},
        {"outline without fill leaves the inside clear",
         {{{"shape", "rect"}, {"x", 10}, {"y", 10}, {"w", 40}, {"h", 40}, {"outline", "#FF0000"},
           {"outlineWidth", 3}}},
         {Is(11, 30, 255, 0, 0), Is(30, 48, 255, 0, 0), Clear(30, 30), Clear(14, 30)}},
        {"star: tip filled, between tips clear",
         {{{"shape", "star"}, {"cx", 32}, {"cy", 32}, {"points", 5}, {"outer", 28}, {"inner", 10},
           {"fill", "#FFFF00"}}},
         {Is(32, 12, 255, 255, 0), Is(32, 32, 255, 255, 0), Clear(43, 15), Clear(20, 15)}},
        {"star rotated by half a point swaps tip and gap",
         {{{"shape", "star"}, {"cx", 32}, {"cy", 32}, {"points", 5}, {"outer", 28}, {"inner", 10},
           {"rotation", 36}, {"fill", "#FFFF00"}}},
         {Clear(32, 12), Is(43, 16, 255, 255, 0)}},
        {"ellipse is wide, not tall",
         {{{"shape", "ellipse"}, {"cx", 32}, {"cy", 32}, {"rx", 28}, {"ry", 10}, {"fill", "#FF00FF"}}},
         {Is(56, 32, 255, 0, 255), Is(32, 40, 255, 0, 255), Clear(32, 45), Clear(58, 40)}},
        {"ellipse outline follows the curve",
         {{{"shape", "ellipse"}, {"cx", 32}, {"cy", 32}, {"rx", 28}, {"ry", 12}, {"fill", "#000000"},
           {"outline", "#FFFFFF"}, {"outlineWidth", 3}}},
         {Is(5, 32, 255, 255, 255), Is(32, 21, 255, 255, 255), Is(10, 32, 0, 0, 0), Is(32, 25, 0, 0, 0)}},
        {"polygon triangle",
         {{{"shape", "polygon"}, {"points", {{10, 50}, {54, 50}, {32, 10}}}, {"fill", "#00FFFF"}}},
         {Is(32, 40, 0, 255, 255), Clear(12, 14), Clear(32, 52)}},
        {"round-capped line reaches past its ends",
         {{{"shape", "line"}, {"x1", 10}, {"y1", 32}, {"x2", 54}, {"y2", 32}, {"width", 6}, {"fill", "#FF8000"}}},
         {Is(32, 30, 255, 128, 0), Is(8, 32, 255, 128, 0), Clear(32, 36), Clear(5, 32)}},
        {"butt-capped line stops at its ends",
         {{{"shape", "line"}, {"x1", 10}, {"y1", 32}, {"x2", 54}, {"y2", 32}, {"width", 6}, {"cap", "butt"},
           {"fill", "#FF8000"}}},
         {Is(32, 30, 255, 128, 0), Is(11, 32, 255, 128, 0), Clear(8, 32)}},
        {"later shapes draw over earlier ones",
         {{{"shape", "rect"}, {"x", 0}, {"y", 0}, {"w", 64}, {"h", 64}, {"fill", "#FF0000"}},
          {{"shape", "circle"}, {"cx", 32}, {"cy", 32}, {"r", 10}, {"fill", json::array({0, 0, 1})}}},
         {Is(32, 32, 0, 0, 255), Is(2, 2, 255, 0, 0)}},
        {"shapes outside the canvas are clipped",
         {{{"shape", "circle"}, {"cx", -10}, {"cy", 70}, {"r", 20}, {"fill", "#FFFFFF"}}},
         {Is(0, 63, 255, 255, 255), Clear(32, 32)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::RecipeResult r = MustRasterise(Recipe(c.shapes));
        // Stops before pixels are read from a picture of the wrong size, such as the default
        // result of a refused recipe.
        ASSERT_EQ(r.image.width, 64);
        for (const Probe& p : c.probes) {
            // Adds the pixel to the failure message, which otherwise would give only the case name
            // and a channel value.
            SCOPED_TRACE("pixel " + std::to_string(p.x) + "," + std::to_string(p.y));
            const uint8_t* px = r.image.at(p.x, p.y);
            switch (p.what) {
                // On a grid of sixteen samples a single opaque one gives alpha 16, so below 10
                // means that none was hit.
                case Expect::Clear: EXPECT_LT(px[3], 10); break;
                case Expect::Partial:
                    EXPECT_GT(px[3], 60);
                    EXPECT_LT(px[3], 200);
                    // checkRgb sits in the loop condition, so a plain Partial probe skips the
                    // channels altogether.
                    for (int i = 0; p.checkRgb && i < 3; ++i) EXPECT_NEAR(px[i], p.rgb[i], 3) << "channel " << i;
                    break;
                case Expect::Colour:
                    // Fifteen of sixteen samples would give alpha 239, so above 245 means full
                    // coverage by an opaque shape.
                    EXPECT_GT(px[3], 245);
                    for (int i = 0; i < 3; ++i) EXPECT_NEAR(px[i], p.rgb[i], 3) << "channel " << i;
                    break;
            }
        }
    }
}

// The box covers the whole 8 by 8 canvas, so edge coverage plays no part at (4,4). Hex 80 is 128,
// and red must stay 255: colours are stored as given, not multiplied by alpha.
TEST(ShapeRecipeTest, TranslucentFillKeepsColourAndAlpha) {
    const auto r = MustRasterise(Recipe(
        {{{"shape", "rect"}, {"x", 0}, {"y", 0}, {"w", 8}, {"h", 8}, {"fill", "#FF000080"}}}, 8, 8));
    EXPECT_EQ(r.image.at(4, 4)[0], 255);
    EXPECT_EQ(r.image.at(4, 4)[3], 128);
}

// The first recipe has no shapes key at all, which is valid and gives an empty picture of the
// asked size. The second leaves out the metadata and the fill, so the default scale, pivot and
// white fill show.
TEST(ShapeRecipeTest, MetadataAndDefaults) {
    auto r = MustRasterise(json{{"size", {30, 20}}, {"pixelsPerUnit", 64}, {"pivot", {0.5, 1.0}}});
    EXPECT_EQ(r.image.width, 30);
    EXPECT_EQ(r.image.height, 20);
    EXPECT_FLOAT_EQ(r.pixelsPerUnit, 64);
    EXPECT_FLOAT_EQ(r.pivotX, 0.5f);
    EXPECT_FLOAT_EQ(r.pivotY, 1.0f);
    EXPECT_EQ(OpaqueCount(r.image, 1), 0);

    // The _note key must be accepted, although an unknown key such as radus is refused in
    // BadRecipesSayWhatIsWrong.
    r = MustRasterise(Recipe({{{"shape", "circle"}, {"cx", 8}, {"cy", 8}, {"r", 6}, {"_note", "white"}}}, 16, 16));
    EXPECT_FLOAT_EQ(r.pixelsPerUnit, 100);
    EXPECT_FLOAT_EQ(r.pivotX, 0.5f);
    const uint8_t* centre = r.image.at(8, 8);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[2], 255);
    EXPECT_EQ(centre[3], 255);
}

TEST(ShapeRecipeTest, CyrillicLabelDrawsDistinctGlyphs) {
    // Only the text and the bold flag vary, so a difference between two pictures can come from
    // nothing else.
    auto label = [](const char* text, bool bold) {
        return Recipe({{{"shape", "label"}, {"text", text}, {"fontSize", 24}, {"bold", bold}, {"fill", "#000000"}}},
                      128, 48);
    };
    const auto vesy = MustRasterise(label("Весы", false));
    const auto muka = MustRasterise(label("Мука", false));
    const auto bold = MustRasterise(label("Весы", true));
    const auto latin = MustRasterise(label("Scales", false));
    // The regular weight's count is the baseline that the bold label must exceed further down.
    const int n = OpaqueCount(vesy.image);
    EXPECT_GT(n, 60);
    EXPECT_GT(OpaqueCount(latin.image), 60);
    // Missing glyphs would all be the same box; real ones differ.
    EXPECT_NE(vesy.image.pixels, muka.image.pixels);
    EXPECT_GT(OpaqueCount(bold.image), n);
    for (int y = 0; y < 48; ++y)  // drawn in the fill colour, not the white it was rendered in
        for (int x = 0; x < 128; ++x)
            if (vesy.image.at(x, y)[3] >= 128) {
                // ASSERT ends the test at the first wrong pixel instead of reporting thousands.
                // The fill is black, so looking at red alone is enough to tell it from white.
                ASSERT_LT(vesy.image.at(x, y)[0], 10) << x << "," << y;
            }

    // Without x/y the label is centred on the image.
    int minX = 128, maxX = -1, minY = 48, maxY = -1;
    // The box starts inside out, so the first pixel found sets all four sides. With no pixels at
    // all the middle would come out as (128 - 1) / 2 = 63.5 and pass as centred; the count check
    // above is what catches an empty label.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 128; ++x)
            if (vesy.image.at(x, y)[3] >= 128) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_NEAR((minX + maxX) / 2.0, 64, 4);
    // The tolerance is needed because the painted parts of the letters need not sit exactly in the
    // middle of their line.
    EXPECT_NEAR((minY + maxY) / 2.0, 24, 5);
}

TEST(ShapeRecipeTest, LabelPlacementAndOutline) {
    const auto placed = MustRasterise(Recipe(
        {{{"shape", "label"}, {"text", "Ab"}, {"x", 70}, {"y", 4}, {"fontSize", 20}, {"fill", "#FFFFFF"}}}, 128, 48));
    // Splits the half-opaque pixels at column 70, the label's x. None may lie left of it, which
    // shows that x is the text's left edge and not its centre.
    int left = 0, right = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 128; ++x)
            if (placed.image.at(x, y)[3] >= 128) (x < 70 ? left : right)++;
    EXPECT_EQ(left, 0);
    // Without this an empty picture would pass, since it too has nothing on the left.
    EXPECT_GT(right, 30);

    const auto outlined = MustRasterise(Recipe({{{"shape", "label"}, {"text", "Весы"}, {"fontSize", 24},
                                                 {"fill", "#FFFFFF"}, {"outline", "#FF0000"}, {"outlineWidth", 2}}},
                                               128, 48));
    int red = 0, white = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 128; ++x) {
            const uint8_t* p = outlined.image.at(x, y);
            // Where outline, fill and background meet the colours mix, so only almost opaque
            // pixels are sorted into red and white.
            if (p[3] < 250) continue;
            if (p[0] > 240 && p[1] < 15) ++red;
            // Green tells the two apart: both have full red, but only the white fill has high
            // green as well.
            if (p[0] > 240 && p[1] > 240) ++white;
        }
    // Both colours must show up in quantity: an outline painted over the letters would leave no
    // white, and one hidden beneath them no red.
    EXPECT_GT(red, 40);
    EXPECT_GT(white, 40);
}

TEST(ShapeRecipeTest, NewlineStartsASecondLabelLine) {
    // Gives the height in rows from the highest to the lowest half-opaque pixel. An empty picture
    // gives -1 - 96 + 1 = -96, which the check for more than 8 rows rejects.
    auto rows = [](const char* text) {
        const auto r = MustRasterise(Recipe({{{"shape", "label"}, {"text", text}, {"fontSize", 16}}}, 96, 96));
        int top = 96, bottom = -1;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                if (r.image.at(x, y)[3] >= 128) top = std::min(top, y), bottom = std::max(bottom, y);
        return bottom - top + 1;
    };
    // Both texts use the same letters, so any extra height comes from the second line.
    const int one = rows("Hb"), two = rows("Hb\nHb");
    EXPECT_GT(one, 8);
    // At font size 16 a second line must add more than 10 rows; a newline that was ignored or
    // drawn as a glyph would leave the height about the same.
    EXPECT_GT(two, one + 10);
}

// Each recipe is meant to have one fault, so the expected message does not depend on the order in
// which the rasteriser checks things. Keep new cases that way, with the other required keys
// present.
TEST(ShapeRecipeTest, BadRecipesSayWhatIsWrong) {
    struct Case {
        const char* json;
        // Only a part of the error has to match. Some entries spell out the prefix with the
        // shape's index and kind, others just the end of the message.
        const char* message;
    };
    // Shape indexes in messages count from 0 and include the good shapes before the bad one: the
    // hexagon comes after a circle and a rect and is reported as shapes[2]. Placement of a label
    // is both or neither, so an x alone is answered with a missing 'y'.
    const Case cases[] = {
        {R"([1,2])", "recipe must be a JSON object"},
        {R"({})", "size must be two positive integers"},
        {R"({"size":[0,10]})", "size must be two positive integers"},
        {R"({"size":[10.5,10]})", "size must be two positive integers"},
        {R"({"size":["8",8]})", "size must be two positive integers"},
        {R"({"size":[8]})", "size must be two positive integers"},
        {R"({"size":[5000,10]})", "size 5000x10 is above the 4096 pixel limit"},
        {R"({"size":[8,8],"pixelsPerUnit":0})", "pixelsPerUnit must be a positive number"},
        {R"({"size":[8,8],"pivot":[0.5]})", "pivot must be two numbers"},
        {R"({"size":[8,8],"shapes":{}})", "shapes must be an array"},
        {R"({"size":[8,8],"shapes":[7]})", "shapes[0]: must be an object"},
        {R"({"size":[8,8],"shapes":[{"cx":1}]})", "shapes[0]: missing \"shape\" name"},
        {R"({"size":[8,8],"shapes":[{"shape":"circle","cx":1,"cy":1,"r":1},{"shape":"rect","x":0,"y":0,"w":1,"h":1},
            {"shape":"hexagon"}]})", "shapes[2]: unknown shape 'hexagon'"},
        {R"({"size":[8,8],"shapes":[{"shape":"circle","cx":1,"cy":1}]})", "shapes[0] (circle): missing 'r'"},
        {R"({"size":[8,8],"shapes":[{"shape":"circle","cx":1,"cy":1,"r":-2}]})", "'r' must be a positive number"},
        {R"({"size":[8,8],"shapes":[{"shape":"circle","cx":"a","cy":1,"r":2}]})", "'cx' must be a number"},
        {R"({"size":[8,8],"shapes":[{"shape":"rect","x":0,"y":0,"w":4,"h":4,"radus":2}]})",
         "shapes[0] (rect): unknown key 'radus'"},
        {R"({"size":[8,8],"shapes":[{"shape":"rect","x":0,"y":0,"w":4,"h":4,"radius":-1}]})",
         "'radius' must not be negative"},
        {R"({"size":[8,8],"shapes":[{"shape":"rect","x":0,"y":0,"w":4,"h":4,"fill":"#12345"}]})",
         "shapes[0] (rect): fill: colour '#12345' must be #RRGGBB or #RRGGBBAA"},
        {R"({"size":[8,8],"shapes":[{"shape":"rect","x":0,"y":0,"w":4,"h":4,"outline":[1,0]}]})",
         "shapes[0] (rect): outline: colour array must have 3 or 4 numbers"},
        {R"({"size":[8,8],"shapes":[{"shape":"rect","x":0,"y":0,"w":4,"h":4,"outlineWidth":2}]})",
         "'outlineWidth' given without 'outline'"},
        {R"({"size":[8,8],"shapes":[{"shape":"polygon","points":[[0,0],[1,1]]}]})", "'points' needs 3..10000 points"},
        {R"({"size":[8,8],"shapes":[{"shape":"polygon","points":[[0,0],[1,1],[2]]}]})",
         "points[2] must be [x,y] numbers"},
        {R"({"size":[8,8],"shapes":[{"shape":"star","cx":4,"cy":4,"points":1,"outer":3,"inner":1}]})",
         "'points' must be an integer in 2..1000"},
        {R"({"size":[8,8],"shapes":[{"shape":"star","cx":4,"cy":4,"points":5,"outer":3}]})", "missing 'inner'"},
        {R"({"size":[8,8],"shapes":[{"shape":"line","x1":0,"y1":0,"x2":4,"y2":4,"cap":"square"}]})",
         "'cap' must be \"round\" or \"butt\""},
        {R"({"size":[8,8],"shapes":[{"shape":"label","text":5}]})", "shapes[0] (label): 'text' must be a string"},
        {R"({"size":[8,8],"shapes":[{"shape":"label","text":"a","fontSize":0}]})", "'fontSize' must be an integer"},
        {R"({"size":[8,8],"shapes":[{"shape":"label","text":"a","x":2}]})", "missing 'y'"},
        {R"({"size":[8,8],"shapes":[{"shape":"label","text":"a","bold":"yes"}]})", "'bold' must be true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // The text must still be well-formed JSON, since json::parse throws on a syntax error
        // before the rasteriser sees it.
        EXPECT_FALSE(engine::RasteriseRecipe(json::parse(c.json), error));
        // Prints the actual error on a mismatch, so a reworded message can be compared at once.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Shapes far off the picture draw nothing; their bounds must not overflow a pixel index (the
// sanitizer build reports the conversion).
TEST(ShapeRecipeTest, ShapesFarOffThePictureDrawNothing) {
    // One case for each side of the canvas. The coordinates are finite doubles far beyond what an
    // int can hold, about 2.1e9, so limits have to be applied before the conversion to a pixel
    // index, not after it.
    const struct {
        const char* name;
        json shape;
    } cases[] = {
        {"circle below", {{"shape", "circle"}, {"cx", 8}, {"cy", 5.8e61}, {"r", 2}, {"fill", "#FFFFFF"}}},
        {"circle left", {{"shape", "circle"}, {"cx", -3e40}, {"cy", 8}, {"r", 2}, {"fill", "#FFFFFF"}}},
        {"rect right", {{"shape", "rect"}, {"x", 1e300}, {"y", 0}, {"w", 4}, {"h", 4}, {"fill", "#FFFFFF"}}},
        {"line above", {{"shape", "line"}, {"x1", 0}, {"y1", -1e200}, {"x2", 4}, {"y2", -1e200}, {"width", 2}, {"fill", "#FFFFFF"}}},
    };
    for (const auto& c : cases) {
        std::string error;
        // json::array makes it plain that the shape is the single element of a list; bare braces
        // can be taken in more than one way by the JSON library.
        auto r = engine::RasteriseRecipe(Recipe(json::array({c.shape}), 16, 16), error);
        // Being out of sight is not an error: the recipe must be accepted. The ASSERT also guards
        // the use of r on the next line.
        ASSERT_TRUE(r) << c.name << ": " << error;
        // A threshold of 1 lets not even a faint edge pixel through.
        EXPECT_EQ(OpaqueCount(r->image, 1), 0) << c.name;
    }
}
