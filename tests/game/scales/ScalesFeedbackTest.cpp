/*
 * Checks what the player sees and hears around a weighing: sound switches, weight labels, the
 * squeeze of a held weight, shakes, floating notes and a draggable panel. Settings go into
 * SaveStore before LoadShop, because the tests expect the loaded scene to reflect them. Each test
 * then clicks, drags or calls a component directly, steps time where an animation has to run, and
 * reads the resulting component state. The notification test builds a small scene of its own from
 * JSON instead of loading the shop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Draggable.h"
#include "game/scales/IngameNotification.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/scales/SoundMusic.h"
#include "game/scales/TextNotification.h"
#include "game/scales/VFX.h"
#include "game/scales/Weight25Plot.h"
#include "game/scales/WeightPresenter.h"
#include "tests/game/scales/ScalesFixture.h"

namespace {

// Exact comparison is enough here: the expected colours are either made of 0 and 1, which hex FF
// and 00 give exactly, or read from the component's own field.
bool Same(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class ScalesFeedbackTest : public scalestest::ScalesFixture {
protected:
    // Shared by clicks and lookups, so a test presses the same switch whose state it reads.
    const std::string kSwitches = "Canvas/SettingsPanel/Panel/";
    engine::AudioSource* Source(const char* name) const { return Get<engine::AudioSource>(std::string("Shop/Scales/SoundMusic/") + name); }
    void ClickSwitch(const char* name) { ClickOn(kSwitches + name); }
};

// Music is muted by its volume and comes back at the volume it had; the sound switch stores its
// state, and with sounds off the money and door sounds stay silent.
TEST_F(ScalesFeedbackTest, MusicAndSoundSwitches) {
    LoadShop();
    auto* music = Source("Music");
    auto* toggle = Get<engine::Toggle>(kSwitches + "MusicToggle");
    // This test stores no switch values before loading; both settings are expected to read 1
    // afterwards.
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(SaveStore::GetInt("Music"), 1);
    EXPECT_EQ(SaveStore::GetInt("Sounds"), 1);
    EXPECT_FLOAT_EQ(music->volume, 0.6f);

    ClickSwitch("MusicToggle");
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(SaveStore::GetInt("Music"), 0);
    EXPECT_FLOAT_EQ(music->volume, 0);
    ClickSwitch("MusicToggle");
    EXPECT_EQ(SaveStore::GetInt("Music"), 1);
    // Muting wrote 0 into the source, so 0.6 can only return if the earlier volume was kept
    // somewhere else.
    EXPECT_FLOAT_EQ(music->volume, 0.6f);

    auto* sounds = Get<SoundMusic>("Shop/Scales/SoundMusic");
    ClickSwitch("SoundsToggle");
    EXPECT_EQ(SaveStore::GetInt("Sounds"), 0);
    // Called directly, without a customer or a payment, so the silence below depends on the switch
    // alone.
    sounds->PlayMusic(sounds->DoorBell);
    sounds->PlayMusic(sounds->MoneyFail);
    EXPECT_FALSE(Source("DoorBell")->isPlaying());
    EXPECT_FALSE(Source("MoneyFail")->isPlaying());
    ClickSwitch("SoundsToggle");
    EXPECT_EQ(SaveStore::GetInt("Sounds"), 1);
    // The counterpart to the silent case: the same call is heard once sounds are on, so the
    // earlier silence did not come from a missing clip or source.
    sounds->PlayMusic(sounds->DoorBell);
    EXPECT_TRUE(Source("DoorBell")->isPlaying());
}

// Stored off: the switches start off without their handlers turning anything back.
TEST_F(ScalesFeedbackTest, SwitchesStartFromTheStore) {
    SaveStore::SetInt("Music", 0);
    SaveStore::SetInt("Sounds", 0);
    LoadShop();
    EXPECT_FALSE(Get<engine::Toggle>(kSwitches + "MusicToggle")->isOn());
    EXPECT_FALSE(Get<engine::Toggle>(kSwitches + "SoundsToggle")->isOn());
    EXPECT_EQ(SaveStore::GetInt("Music"), 0);
    EXPECT_EQ(SaveStore::GetInt("Sounds"), 0);
    EXPECT_FLOAT_EQ(Source("Music")->volume, 0);
    ClickSwitch("MusicToggle");  // back on: the volume the source had before the muting
    // The source was silent from the start of this load, so no click had a chance to note the
    // volume; it has to be kept when the stored setting mutes it.
    EXPECT_FLOAT_EQ(Source("Music")->volume, 0.6f);
    EXPECT_EQ(SaveStore::GetInt("Music"), 1);
}

// The labels follow the language and, in English, the units; the look follows the cosmetic.
TEST_F(ScalesFeedbackTest, WeightLabelsFollowLanguageUnitsAndLook) {
    const struct {
        int language, units, look;
        const char* sprite;
        const char* caption;
    } cases[] = {
        {1, 1, 0, "scales/weight_500_ru0", "scales/caption_ru"},  // Russian whatever the units
        {0, 0, 1, "scales/weight_500_kg1", "scales/caption_en"},
        {0, 1, 2, "scales/weight_500_lb2", "scales/caption_en"},
        {0, 0, 9, "scales/weight_500_kg0", "scales/caption_en"},  // an unknown look keeps the first
    };
    // The shop is loaded afresh for each row. The expected sprite joins the label set and the look
    // number: English with units 1 and look 2 gives "lb" and 2, hence weight_500_lb2. The caption
    // changes with the language only, so the three English rows share one.
    for (const auto& c : cases) {
        SaveStore::SetInt("Language", c.language);
        SaveStore::SetInt("MeasuringSystem", c.units);
        SaveStore::SetInt("SelectedWeights", c.look);
        LoadShop();
        EXPECT_EQ(Get<engine::SpriteRenderer>("Shop/Scales/Weights/W500")->sprite->id, c.sprite) << c.sprite;
        EXPECT_EQ(Get<engine::Image>("Shop/Scales/ScalesCanvas/Ideal")->sprite->id, c.caption) << c.sprite;
    }
}

TEST_F(ScalesFeedbackTest, QuarterWeightIsOnlyInPlayWhenUnlocked) {
    LoadShop();
    EXPECT_FALSE(Find("Shop/Scales/Weights/W25")->activeSelf());
    // The object is inactive at this point, yet its component can still be fetched and called;
    // that is how the weight gets unlocked.
    auto* plot = Find("Shop/Scales/Weights/W25")->GetComponent<Weight25Plot>();
    ASSERT_NE(plot, nullptr);
    plot->Set25GrWeight();
    EXPECT_EQ(SaveStore::GetInt("25gr"), 1);
    // The unlock is checked through a reload, which shows that the stored flag alone brings the
    // weight into play.
    LoadShop();
    EXPECT_TRUE(Find("Shop/Scales/Weights/W25")->activeSelf());
    // Looked up again because the earlier pointer belongs to the scene that was loaded before.
    Find("Shop/Scales/Weights/W25")->GetComponent<Weight25Plot>()->Disable25GrWeight();
    EXPECT_EQ(SaveStore::GetInt("25gr"), 0);
}

// A held weight is squeezed and springs back when let go, with a sound each time.
TEST_F(ScalesFeedbackTest, HeldWeightIsSqueezed) {
    SaveStore::SetInt("Sounds", 0);  // the squeeze sound does not ask
    LoadShop();
    engine::GameObject* w = Weight(1000);
    auto* source = w->GetComponent<engine::AudioSource>();
    const engine::Vec2 from = ScreenOf(w);
    // The sound is expected on the press itself, before any movement or time step.
    input->Press(from);
    EXPECT_GT(source->oneShotsPlaying(), 0);
    input->Move(from + engine::Vec2{0, -60});
    StepSeconds(0.3);
    // Only the height shrinks, to 85 percent; the width keeps its full scale.
    EXPECT_FLOAT_EQ(w->transform().localScale().y, 0.85f);
    EXPECT_FLOAT_EQ(w->transform().localScale().x, 1);
    // Silences what is left of the press sound, so that a count above zero after the release can
    // only come from the release.
    source->Stop();
    input->Release(ScreenOf(w));
    EXPECT_GT(source->oneShotsPlaying(), 0);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(w->transform().localScale().y, 1);
}

TEST_F(ScalesFeedbackTest, ShakesEndWhereTheyStartedAndZoomGrows) {
    LoadShop();
    engine::GameObject* plate = Find("Shop/Scales/ScalesCanvas/Streak");
    auto* vfx = plate->GetComponent<VFX>();
    const engine::Vec2 start = plate->rectTransform()->anchoredPosition;
    vfx->SetVerticalEasyShake(0.5f);
    // The largest offsets over 20 frames are kept, because a single sample could catch the shake
    // just as it passes its starting point.
    float maxDy = 0, maxDx = 0;
    for (int i = 0; i < 20; ++i) {
        StepFrames(1);
        maxDy = std::max(maxDy, std::fabs(plate->rectTransform()->anchoredPosition.y - start.y));
        maxDx = std::max(maxDx, std::fabs(plate->rectTransform()->anchoredPosition.x - start.x));
    }
    EXPECT_GT(maxDy, 0.5f);
    // The swing stays within 3 canvas units either way; the small extra allows for float rounding.
    // The lower bound above it rules out a shake that barely moves.
    EXPECT_LE(maxDy, 3.0f + 1e-4f);
    EXPECT_FLOAT_EQ(maxDx, 0);
    StepSeconds(0.5);
    // Compared exactly: the end of a shake has to put the starting position back, since leftover
    // offsets would make the plate drift over repeated shakes.
    EXPECT_EQ(plate->rectTransform()->anchoredPosition, start);

    vfx->SetEasyShake(0.3f);
    // Five frames are well inside the 0.3 seconds, so the plate is caught away from its place.
    StepFrames(5);
    EXPECT_NE(plate->rectTransform()->anchoredPosition, start);
    StepSeconds(0.5);
    EXPECT_EQ(plate->rectTransform()->anchoredPosition, start);

    StepSeconds(1.5);  // the plate has grown in
    vfx->SetZoom(0.4f);
    // Longer than the 0.4 seconds of the zoom, so the final scale is read and not one on the way.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(plate->transform().localScale().x, 1.5f);
}

TEST_F(ScalesFeedbackTest, NotificationsAndDraggablePanel) {
    // The components find their animator and texts through the object paths given in their fields,
    // so renaming an object here means changing those paths too. Each animator starts with Idle
    // and has a second state for the component to switch to.
    LoadScene(R"({"objects": [
      {"name": "Canvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Note", "rect": {"anchor": [0.5, 0.5], "size": [400, 100]},
         "components": [{"type": "Animator", "states": [{"name": "Idle"}, {"name": "Show"}]},
                        {"type": "IngameNotifiactions::TextNotification", "_animator": "Canvas/Note", "_label": "Canvas/Note/Label",
                         "_shadow": "Canvas/Note/Shadow", "_positiveColor": "#00FF00", "_negativeColor": "#FF0000"}],
         "children": [{"name": "Shadow", "rect": {"stretch": true}, "components": [{"type": "Text", "color": "#000000"}]},
                      {"name": "Label", "rect": {"stretch": true}, "components": [{"type": "Text"}]}]},
        {"name": "Pay", "rect": {"anchor": [0.5, 0.7], "size": [400, 100]},
         "components": [{"type": "Animator", "states": [{"name": "Idle"}, {"name": "Kachin"}]},
                        {"type": "IngameNotifiactions::IngameNotification", "Purchase": "Canvas/Pay", "PurchaseText1": "Canvas/Pay/Text",
                         "PurchaseText2": "Canvas/Pay/Shadow", "GoodKachin": "#11AA11", "BadKachin": "#AA1111"}],
         "children": [{"name": "Shadow", "rect": {"stretch": true}, "components": [{"type": "Text", "color": "#000000"}]},
                      {"name": "Text", "rect": {"stretch": true}, "components": [{"type": "Text"}]}]},
        {"name": "Panel", "rect": {"anchor": [0.2, 0.2], "size": [200, 200]},
         "components": [{"type": "Image"}, {"type": "Draggable"}]}]}]})");
    // One frame runs before the components are used for the first time.
    StepFrames(1);
    auto* note = Get<IngameNotifiactions::TextNotification>("Canvas/Note");
    // The Cyrillic text also checks that multi-byte characters reach both texts unchanged.
    note->ShowPositive("+3 сахара");
    EXPECT_EQ(Get<engine::Text>("Canvas/Note/Label")->text(), "+3 сахара");
    EXPECT_EQ(Get<engine::Text>("Canvas/Note/Shadow")->text(), "+3 сахара");
    EXPECT_TRUE(Same(Get<engine::Text>("Canvas/Note/Label")->color, engine::Color{0, 1, 0, 1}));
    // The shadow takes the words but keeps its own black; only the label is coloured.
    EXPECT_TRUE(Same(Get<engine::Text>("Canvas/Note/Shadow")->color, engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(Get<engine::Animator>("Canvas/Note")->currentState(), "Show");
    note->ShowNegative("Burnt");
    EXPECT_TRUE(Same(Get<engine::Text>("Canvas/Note/Label")->color, engine::Color{1, 0, 0, 1}));
    note->ChangeColor({0, 0, 1, 1});
    // Show takes no colour of its own, so the label keeps the blue set just before instead of the
    // red left by ShowNegative.
    note->Show("Done");
    EXPECT_TRUE(Same(Get<engine::Text>("Canvas/Note/Label")->color, engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(Get<engine::Text>("Canvas/Note/Label")->text(), "Done");

    auto* pay = Get<IngameNotifiactions::IngameNotification>("Canvas/Pay");
    // Passing false picks the BadKachin colour; the text is handed over ready-made, sign included.
    pay->PurchaseTextAnimation("-4.5", false);
    EXPECT_EQ(Get<engine::Text>("Canvas/Pay/Text")->text(), "-4.5");
    EXPECT_EQ(Get<engine::Text>("Canvas/Pay/Shadow")->text(), "-4.5");
    EXPECT_TRUE(Same(Get<engine::Text>("Canvas/Pay/Text")->color, pay->BadKachin));
    EXPECT_EQ(Get<engine::Animator>("Canvas/Pay")->currentState(), "Kachin");

    // Dragged 300 canvas units right and 120 down: the panel follows the finger.
    cwtest::InputDriver driver(*engine);
    engine::GameObject* panel = Find("Canvas/Panel");
    const engine::Vec2 start = panel->rectTransform()->anchoredPosition;
    const engine::Vec2 from = cwtest::InputDriver::CentreOf(*panel);
    // Subtracting two mapped points turns a canvas distance into a screen distance and cancels any
    // offset in the mapping: (300, 960) less (0, 1080) is 300 across and -120 up. The panel must
    // then move by the same amounts in canvas units, whatever the screen scale.
    driver.Drag(from, from + cwtest::InputDriver::FromCanvas({300, 960}) - cwtest::InputDriver::FromCanvas({0, 1080}), 10);
    EXPECT_NEAR(panel->rectTransform()->anchoredPosition.x - start.x, 300, 0.5f);
    EXPECT_NEAR(panel->rectTransform()->anchoredPosition.y - start.y, -120, 0.5f);
}

}  // namespace
