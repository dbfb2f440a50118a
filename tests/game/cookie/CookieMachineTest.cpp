// The cookie machine scene driven through the pointer: cutting, glazing, sprinkles, the price,
// buying, the stored picture and the special-cookie flags.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/day/DayLogic.h"
#include "game/minigames/cookie/CookieChecks.h"
#include "game/minigames/cookie/CookieMachine.h"
#include "game/minigames/cookie/Drawable.h"
#include "game/minigames/cookie/TransparencyCapture.h"
#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"
#include "tests/support/CaseName.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

namespace {

// Paints cookies with real pointer drags and compares the result with the pixel counter, the
// price, the save store and the captured picture. OpenMachine stores the money, loads the scene
// and waits for the first form; a test then picks a swatch, which switches the glaze on, strokes
// over it and ends with BuyNow. ScreenAt lets the tests speak in glaze pixels while the driver
// works in screen points. The pen colour, the painted pixel count and the list of used colours are
// static, so they do not hang on one machine object. Day scenes loaded afterwards read the stored
// flags and picture.
const char* kSwatches = "Canvas/Palette/Viewport/Content/Swatch_";
// The hex pairs are scaled to the range 0 to 1: E2 is 226 and 3B is 59, each divided by 255.
const engine::Color kRed{226 / 255.0f, 59 / 255.0f, 59 / 255.0f, 1};  // the palette's "#E23B3B"

class CookieMachineTest : public cwtest::SceneFixture {
protected:
    // Money is stored before loading so that the machine starts with it. The assertion at the end
    // leaves just this helper when it fails, as usual in GoogleTest, and the calling test runs on.
    void OpenMachine(float money = 100) {
        SaveStore::SetFloat("Money", money);
        LoadContentScene("Cookietron");
        StepSeconds(1.0);  // the first cutter's animation
        ASSERT_EQ(Machine()->CurrentForm, 1);
    }
    CookieMachine* Machine() const { return Get<CookieMachine>("Machine"); }
    Drawable* Glaze() const { return Get<Drawable>("Cookie/Glaze"); }
    engine::Button* Buy() const { return Get<engine::Button>("Canvas/Bottom/Buy"); }
    std::filesystem::path Capture() const { return data->path() / "capture.png"; }

    // The screen point over glaze pixel (x, y), y up from the picture's bottom.
    engine::Vec2 ScreenAt(int x, int y) const {
        const Drawable* g = Glaze();
        const float ppu = g->drawable_sprite->pixelsPerUnit;
        // Measures from the picture's centre and converts pixels to local units. At 100 pixels per
        // unit, a pixel 50 to the right of the centre lies at 0.5. Coordinates outside the picture
        // are allowed: a negative x gives a point beside the cookie.
        const engine::Vec2 local{(x - g->width() / 2.0f) / ppu, (y - g->height() / 2.0f) / ppu};
        return engine::Camera::main()->WorldToScreenPoint(g->transform().TransformPoint(local));
    }
    void PickColour(const std::string& name) { ClickOn(kSwatches + name); }
    // One drag across the glaze: a stamp at each new pointer position.
    void Stroke(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
        cwtest::InputDriver drive(*engine);
        // The number of steps sets how close the stamps lie. From x 200 to 320 in the default 4
        // steps they are 30 pixels apart, while 16 steps over 320 pixels put them 20 apart.
        drive.Drag(ScreenAt(static_cast<int>(from.x), static_cast<int>(from.y)),
                   ScreenAt(static_cast<int>(to.x), static_cast<int>(to.y)), steps);
    }
    int CountPixels(engine::Color c) const {
        // Scans the whole picture, independently of the machine's running counter, so the two can
        // be checked against each other. The comparison is approximate, which tolerates rounding
        // in the stored colours.
        int n = 0;
        for (int y = 0; y < Glaze()->height(); ++y)
            for (int x = 0; x < Glaze()->width(); ++x)
                if (CookieMachine::ApproximatelyEqual(Glaze()->PixelAt(x, y), c)) ++n;
        return n;
    }
    // Presses the button without checking that it accepted the click, so tests look at the money,
    // the flag or the file afterwards. Without the first pause the button could still reflect an
    // older price.
    void BuyNow() {
        StepSeconds(0.3);  // the price and the buy button follow four times a second
        ClickOn("Canvas/Bottom/Buy");
        StepFrames(2);  // the capture is written after the frame is drawn
    }
};

TEST_F(CookieMachineTest, PaintingCountsEachPixelChangeOnce) {
    OpenMachine();
    PickColour("red");
    ASSERT_TRUE(Glaze()->enabled());
    Stroke({200, 260}, {320, 260});
    const int red = CountPixels(kRed);
    // A disc of radius 10 covers about 314 pixels, so even four separate ones come to about 1256.
    // The bound proves that the whole stroke arrived, not just one stamp.
    ASSERT_GT(red, 1000);  // several discs of radius 10 along the stroke
    EXPECT_EQ(CookieMachine::PaintedPixels(), static_cast<float>(red));

    // The same stroke again changes nothing and costs nothing.
    Stroke({200, 260}, {320, 260});
    EXPECT_EQ(CookieMachine::PaintedPixels(), static_cast<float>(red));

    // Another colour over it counts again, pixel by pixel.
    PickColour("green");
    Stroke({200, 260}, {320, 260});
    // The green stroke follows the same path with the same steps, so it covers the red one
    // completely.
    EXPECT_EQ(CountPixels(kRed), 0);
    // The counter adds up changes, not covered area: with 1500 red pixels, the green on top brings
    // it to 3000 although 1500 pixels are coloured.
    EXPECT_EQ(CookieMachine::PaintedPixels(), static_cast<float>(2 * red));
}

TEST_F(CookieMachineTest, TheGlazeStartsClearAndAResetClearsWhatWasPainted) {
    OpenMachine();
    const engine::Color clear{0, 0, 0, 0};
    const int all = Glaze()->width() * Glaze()->height();
    // Without this check an empty picture would pass the next comparison as 0 equals 0.
    ASSERT_GT(all, 0);
    EXPECT_EQ(CountPixels(clear), all);
    PickColour("red");
    Stroke({200, 260}, {320, 260});
    ASSERT_GT(CountPixels(kRed), 1000);
    Glaze()->ResetCanvas();
    EXPECT_EQ(CountPixels(kRed), 0);
    EXPECT_EQ(CountPixels(clear), all);
}

TEST_F(CookieMachineTest, AColourUsedTwiceIsRecordedOnce) {
    OpenMachine();
    PickColour("red");
    Stroke({150, 150}, {200, 150});
    PickColour("water");
    Stroke({150, 300}, {200, 300});
    PickColour("red");
    // The strokes lie in separate places, so the second red one really changes pixels. The list
    // still holds two entries, which shows that it is kept by colour and not by stroke.
    Stroke({300, 300}, {350, 300});
    ASSERT_EQ(CookieMachine::_usedColors.size(), 2u);
    EXPECT_TRUE(CookieMachine::IsContainsColor(CookieMachine::_usedColors, kRed));
}

TEST_F(CookieMachineTest, ADragThatStartsOffTheCookiePaintsNothingUntilReleased) {
    OpenMachine();
    PickColour("red");
    cwtest::InputDriver drive(*engine);
    drive.Press(ScreenAt(-120, 260));  // beside the cookie
    // Moves from -100 to 300 in steps of 50, so the later positions are over the glaze with the
    // button still down. What counts is where the press began.
    for (int x = -100; x <= 300; x += 50) drive.Move(ScreenAt(x, 260));
    drive.Release(ScreenAt(300, 260));
    EXPECT_EQ(CookieMachine::PaintedPixels(), 0.0f);
    // A new press that starts on the cookie paints again, so the release must have ended the
    // blocked drag.
    drive.Drag(ScreenAt(200, 260), ScreenAt(260, 260), 3);
    EXPECT_GT(CookieMachine::PaintedPixels(), 0.0f);
}

TEST_F(CookieMachineTest, BuyingWithoutEnoughMoneyIsRefused) {
    OpenMachine(0.5f);
    PickColour("red");
    // At 0.00016 a pixel, 0.5 in money is used up after 3125 pixels. Twenty-one rows, 16 pixels
    // apart and stamped every 20 pixels, go well beyond that.
    for (int y = 100; y <= 420; y += 16) Stroke({100, static_cast<float>(y)}, {420, static_cast<float>(y)}, 16);
    StepSeconds(0.3);
    // Makes sure the cookie really became too dear. The refusal below would otherwise have another
    // cause.
    ASSERT_GE(Machine()->cost, 0.5f);
    EXPECT_FALSE(Buy()->interactable());
    ClickOn("Canvas/Bottom/Buy");
    StepFrames(2);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("Money"), 0.5f);
    EXPECT_NE(SaveStore::GetInt("CandyCookie"), 1);
    EXPECT_FALSE(std::filesystem::exists(Capture()));
}

TEST_F(CookieMachineTest, ThePriceGrowsWithGlazeAndSprinklesAndIsPaidOnBuying) {
    OpenMachine(50);
    PickColour("red");
    Stroke({200, 260}, {320, 260});
    // Read before the brush is changed. The sprinkles switch the glaze off, so the clicks that
    // follow leave this number as it is.
    const float pixels = CookieMachine::PaintedPixels();
    ClickOn("Canvas/Right/Brushes/Brush1");
    ASSERT_FALSE(Glaze()->enabled());
    cwtest::InputDriver drive(*engine);
    // Three clicks at x 150, 210 and 270, each adding one sprinkle.
    for (int i = 0; i < 3; ++i) drive.Click(ScreenAt(150 + 60 * i, 380));
    EXPECT_EQ(Machine()->SprinkingsAmount, 3);
    StepSeconds(0.3);
    // Each painted pixel costs 0.00016 and each sprinkle 0.2. With 1500 pixels that is 0.24 + 0.6
    // = 0.84.
    const float expected = pixels * 0.00016f + 3 * 0.2f;
    EXPECT_FLOAT_EQ(Machine()->cost, expected);
    EXPECT_EQ(Shown("Canvas/Top/Cost"), Format::F1(expected));
    ASSERT_TRUE(Buy()->interactable());
    BuyNow();
    // A tolerance is used because subtracting a small price from 50 in floats drops some of its
    // last digits.
    EXPECT_NEAR(SaveStore::GetFloat("Money"), 50 - expected, 1e-4);
    EXPECT_EQ(SaveStore::GetInt("CandyCookie"), 1);
}

TEST_F(CookieMachineTest, WithoutAFormNothingCanBeBought) {
    OpenMachine();
    ClickOn("Canvas/Bottom/Reset");
    StepSeconds(0.3);
    // Form 0 means that no dough is cut. The pause beforehand gives the button time to follow the
    // change.
    EXPECT_EQ(Machine()->CurrentForm, 0);
    EXPECT_FALSE(Buy()->interactable());
    PickColour("red");
    EXPECT_FALSE(Glaze()->enabled());  // no dough cut: the swatch only sets the pen
}

TEST_F(CookieMachineTest, ThePictureIsWrittenWithAlphaAndSoldByTheDay) {
    OpenMachine();
    PickColour("water");
    Stroke({200, 260}, {320, 260});
    BuyNow();
    // The capture is written during the frames BuyNow steps through, so its result can be read
    // here, before the file is opened.
    ASSERT_TRUE(Get<TransparencyCaptureToFile>("Machine")->captureOk());
    std::string error;
    auto picture = engine::LoadPng(Capture().string(), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 1280);
    EXPECT_EQ(picture->at(5, 5)[3], 0);  // the room around the cookie is transparent
    const engine::Vec2 glazed = ScreenAt(260, 260);
    // The screen point of a glazed pixel is used directly as a position in the picture, which
    // works because the capture covers the screen at its own size.
    const uint8_t* p = picture->at(static_cast<int>(glazed.x), static_cast<int>(glazed.y));
    EXPECT_EQ(p[3], 255);
    // The three channels are those of the water swatch. A difference of 2 is allowed for rounding
    // on the way through drawing and saving.
    EXPECT_NEAR(p[0], 0x3F, 2);
    EXPECT_NEAR(p[1], 0xA9, 2);
    EXPECT_NEAR(p[2], 0xF5, 2);

    LoadContentScene("Day");
    StepFrames(2);
    auto* day = Get<DayLogic>("Day");
    ASSERT_NE(day, nullptr);
    ASSERT_FALSE(day->AvailableSprites.empty());
    EXPECT_EQ(day->AvailablePool.back(), day->Cookie);
    // The width of 1280 tells the captured picture from the template: the day has loaded the file
    // just written. The cookie and its sprite are both the last entries of their lists.
    EXPECT_EQ(day->AvailableSprites.back()->width(), 1280);
}

TEST_F(CookieMachineTest, ADamagedPictureFallsBackToTheTemplateAndABuyReplacesIt) {
    // The file exists and the flag says a cookie was bought, but the content cannot be decoded.
    // The day must then show the template's sprite and still keep the cookie in its pool.
    cwtest::WriteFile(Capture(), "not a png at all");
    SaveStore::SetInt("CandyCookie", 1);
    LoadContentScene("Day");
    StepFrames(2);
    auto* day = Get<DayLogic>("Day");
    ASSERT_NE(day, nullptr);
    ASSERT_EQ(day->AvailablePool.back(), day->Cookie);
    EXPECT_EQ(day->AvailableSprites.back(), day->Cookie->GetComponent<engine::SpriteRenderer>()->sprite);

    // The same damaged file is offered to the image loader of a canvas, which has to fall back to
    // the sprite named as its Default.
    LoadScene(R"({"objects":[{"name":"Cam","transform":{"position":[0,0,-10]},"components":[{"type":"Camera"}]},
        {"name":"Canvas","rect":{"stretch":true},"components":[{"type":"Canvas"}],"children":[
        {"name":"Cookie","rect":{"size":[100,100]},"components":[{"type":"Image"},
         {"type":"CookieImageLoadeer","Image":"Canvas/Cookie#Image","Default":"cookie/dough_1"}]}]}]})");
    EXPECT_EQ(Get<engine::Image>("Canvas/Cookie")->sprite->id, "cookie/dough_1");

    OpenMachine();
    PickColour("red");
    Stroke({200, 260}, {320, 260});
    BuyNow();
    std::string error;
    // Decoding succeeds now, so the purchase has overwritten the damaged file.
    EXPECT_TRUE(engine::LoadPng(Capture().string(), error)) << error;
}

TEST_F(CookieMachineTest, TheCandidateStickersMarkTheCookie) {
    OpenMachine();
    EXPECT_FALSE(Find("Canvas/Right/Brushes/Brush6")->activeInHierarchy());
    SaveStore::SetInt("CandidateStickers", 1);
    // The machine is opened a second time because the sticker brush is shown or hidden on loading;
    // setting the key alone would not bring it up in the running scene.
    OpenMachine();
    ClickOn("Canvas/Right/Brushes/Brush6");
    cwtest::InputDriver drive(*engine);
    drive.Click(ScreenAt(260, 260));
    ASSERT_TRUE(Machine()->isDeputatCookie);
    BuyNow();
    // The two escaped bytes are the UTF-8 form of the Cyrillic letter that looks like a Latin C.
    // The literal is split after them because a hex escape takes in all hex digits that follow,
    // and the next letter, a, is one.
    EXPECT_EQ(SaveStore::GetInt("is\xD0\xA1" "andidateCookie"), 1);
    EXPECT_TRUE(CookieMachine::IsCandidateCookie());
    EXPECT_EQ(SaveStore::GetInt("isCandidateCookie"), 0);  // the Latin spelling is another key
}

// One order: the colours are stroked in the listed sequence, then the key must hold the expected 0
// or 1. The name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
struct SpecialCase {
    const char* name;
    std::vector<std::string> colours;
    const char* key;
    int expected;
};

class SpecialCookieTest : public CookieMachineTest, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialCookieTest, TheLastBoughtCookieSetsItsFlag) {
    const SpecialCase& c = GetParam();
    // Starting from the opposite value makes both outcomes provable. Where 0 is expected the key
    // begins at 1, so a machine that merely left it alone would fail.
    SaveStore::SetInt(c.key, 1 - c.expected);  // an earlier cookie's flag is rewritten
    OpenMachine();
    // Rows lie 40 pixels apart and the stamps reach 10 to each side, so no colour covers another.
    // Ten colours end at 60 + 9 * 40 = 420.
    int row = 60;
    for (const auto& colour : c.colours) {
        PickColour(colour);
        Stroke({120, static_cast<float>(row)}, {400, static_cast<float>(row)});
        row += 40;
    }
    BuyNow();
    EXPECT_EQ(SaveStore::GetInt(c.key), c.expected);
}

// The order matters: the nine-colour case takes the first nine entries and so leaves out the last,
// dirty.
const std::vector<std::string> kTen = {"black", "white", "red", "flame", "yellow", "green", "water", "darkblue", "brown", "dirty"};

// Each of the nine keys has one order that sets it and one that must not. Near misses are chosen
// for the second, such as darkblue for the water flag or a tenth colour for the artist flag.
INSTANTIATE_TEST_SUITE_P(
    Orders, SpecialCookieTest,
    ::testing::Values(SpecialCase{"Black", {"black"}, "IsBlackCookie", 1},
                      SpecialCase{"BlackAndWhite", {"black", "white"}, "IsBlackCookie", 0},
                      SpecialCase{"Flame", {"red", "flame"}, "FlameCookie", 1},
                      SpecialCase{"RedIsNoFlame", {"red", "yellow"}, "FlameCookie", 0},
                      SpecialCase{"Water", {"water"}, "WaterCookie", 1},
                      SpecialCase{"DarkBlueIsNoWater", {"darkblue"}, "WaterCookie", 0},
                      SpecialCase{"Dirty", {"dirty", "white"}, "DirtyCookie", 1},
                      SpecialCase{"BrownIsNotDirty", {"brown"}, "DirtyCookie", 0},
                      SpecialCase{"Astro", {"darkblue", "yellow"}, "AstroCookie", 1},
                      SpecialCase{"WaterIsNoAstro", {"water"}, "AstroCookie", 0},
                      SpecialCase{"ArtistNine", std::vector<std::string>(kTen.begin(), kTen.begin() + 9), "ArtistCookie", 1},
                      SpecialCase{"TenIsNoArtist", kTen, "ArtistCookie", 0},
                      SpecialCase{"Cats", {"brown", "white"}, "CatsCookie", 1},
                      SpecialCase{"BrownAloneIsNoCats", {"brown", "black"}, "CatsCookie", 0},
                      SpecialCase{"Minimal", {"white"}, "MinimalCookie", 1},
                      SpecialCase{"WhiteAndYellowIsNotMinimal", {"white", "yellow"}, "MinimalCookie", 0},
                      SpecialCase{"Garden", {"green", "flame"}, "GardenCookie", 1},
                      SpecialCase{"YellowIsNoGarden", {"yellow"}, "GardenCookie", 0}),
    [](const ::testing::TestParamInfo<SpecialCase>& i) { return std::string(i.param.name); });

TEST_F(CookieMachineTest, BlackAloneThenAStampThatChangesNothingInAnotherColour) {
    OpenMachine();
    PickColour("black");
    Stroke({200, 260}, {320, 260});
    BuyNow();
    EXPECT_EQ(SaveStore::GetInt("IsBlackCookie"), 1);
    // Black again, then white stamped beside the dough's glaze where it changes no pixel.
    PickColour("black");
    Stroke({200, 260}, {320, 260});
    PickColour("white");
    const float before = CookieMachine::PaintedPixels();
    // Centred at -50 with radius 3, the stamp reaches no further than -47 and misses the picture.
    // The call goes straight to the glaze, since a pointer press there would not count as
    // painting.
    Glaze()->MarkPixelsToColour({-50, -50}, 3, Drawable::Pen_Colour);
    Glaze()->ApplyMarkedPixelChanges();
    ASSERT_EQ(CookieMachine::PaintedPixels(), before);
    BuyNow();
    // The count stayed the same, yet white was recorded as used, and that alone takes the flag
    // away. The flag depends on the colours applied, not on the pixels they changed.
    EXPECT_EQ(SaveStore::GetInt("IsBlackCookie"), 0);
}

// The day tests the flags once, when it is created.
TEST_F(CookieMachineTest, TheDayChecksTickTheirQuestArcs) {
    // Both flags are stored before the scene is loaded because the checks look at them just once.
    // The astro flag is left unset as the counterexample.
    SaveStore::SetInt("IsBlackCookie", 1);
    SaveStore::SetInt("GardenCookie", 1);
    LoadScene(R"({"objects":[
        {"name":"Garden","components":[{"type":"SpecialCookie","_name":"GardenCookie"}]},
        {"name":"Astro","components":[{"type":"SpecialCookie","_name":"AstroCookie"}]},
        {"name":"Journal","children":[
          {"name":"Black","components":[{"type":"OneQuestArc","Id":"BlackArc"}]},
          {"name":"Garden","components":[{"type":"OneQuestArc","Id":"GardenArc"}]},
          {"name":"Astro","components":[{"type":"OneQuestArc","Id":"AstroArc"}]}]},
        {"name":"Checks","components":[
          {"type":"BlackCookie","_presenter":"Journal/Black#OneQuestArc"},
          {"type":"TargetCookie","_specialCookie":"Garden#SpecialCookie","_quest":"Journal/Garden#OneQuestArc"},
          {"type":"TargetCookie","_specialCookie":"Astro#SpecialCookie","_quest":"Journal/Astro#OneQuestArc"}]}]})");
    StepFrames(1);
    // An arc's state is stored under its Id followed by 0, so BlackArc becomes BlackArc0. The
    // astro arc stays at 0, which shows that a check ticks its own arc and no other.
    EXPECT_EQ(SaveStore::GetInt("BlackArc0"), 1);
    EXPECT_EQ(SaveStore::GetInt("GardenArc0"), 1);
    EXPECT_EQ(SaveStore::GetInt("AstroArc0"), 0);
}

TEST_F(CookieMachineTest, BackReturnsToThePreviousScene) {
    // Set before the machine is opened, as the Back button reads the name of the scene to return
    // to from here.
    SceneTransition::_PreviousSceneName = "EndDayScreen";
    OpenMachine();
    ClickOn("Canvas/Bottom/Back");
    StepFrames(2);
    EXPECT_EQ(engine->scene().name(), "EndDayScreen");
}

TEST_F(CookieMachineTest, TheStorySlidesLeadIntoTheMachine) {
    LoadContentScene("ToCookietron");
    ASSERT_TRUE(StepUntil([&] {
        // The scene's name is tested first, so that the polling stops on arrival and no click
        // reaches the machine. Until then each poll also presses Continue whenever it is visible.
        if (engine->scene().name() != "ToCookietron") return true;
        if (auto* next = Find("Canvas/Continue"); next && next->activeInHierarchy()) ClickOn("Canvas/Continue");
        return false;
    }, 30));
    EXPECT_EQ(engine->scene().name(), "Cookietron");
}

}  // namespace
