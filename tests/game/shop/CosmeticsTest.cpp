/*
 * Checks that what the store holds about purchases is what the scenes show and play: walls, floor,
 * table, lamps, tips jar, closets with their goods, and music. The day tests store their keys
 * first and then load the day, so they see the scene as dressed from the store. The two shop tests
 * click in the upgrades screen instead and look at its preview without loading it again. Objects
 * are found by path and compared by active state, sprite id or name, so renaming them in the
 * content breaks these tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/progress/SaveStore.h"
#include "game/shop/AudioPlayer.h"
#include "tests/support/SceneFixture.h"

namespace {

using Keys = std::vector<std::pair<std::string, int>>;

// The day and the upgrades screen dressed from the store, as the player's purchases leave it.
class CosmeticsTest : public cwtest::SceneFixture {
protected:
    void Store(const Keys& keys) {
        for (const auto& [k, v] : keys) SaveStore::SetInt(k, v);
    }
    // Keys are stored before the scene loads. A second call in the same test loads the day again
    // but does not clear earlier keys, so a loop has to overwrite the key it varies.
    void OpenDay(const Keys& keys = {}) {
        SaveStore::SetInt("Days", 5);
        SaveStore::SetInt("Language", 0);
        Store(keys);
        LoadContentScene("Day");
        StepFrames(2);
    }
    // A missing object is reported as a failure of its own, so a wrong path cannot pass for a
    // hidden object where false is expected.
    bool Active(const std::string& path) const {
        engine::GameObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeInHierarchy();
    }
    // Nothing fails in here: a missing object or one without a picture gives a text in angle
    // brackets, which then shows up in the caller's comparison. A picture component with no sprite
    // set gives an empty string.
    std::string SpriteOf(const std::string& path) const {
        engine::GameObject* o = Find(path);
        if (!o) return "<missing " + path + ">";
        if (auto* r = o->GetComponent<engine::SpriteRenderer>()) return r->sprite ? r->sprite->id : "";
        if (auto* i = o->GetComponent<engine::Image>()) return i->sprite ? i->sprite->id : "";
        return "<no picture>";
    }
    // The closets of one root that are shown, by name.
    std::vector<std::string> ShownClosets(const std::string& root) const {
        // The names come in the order of the children, so the expected lists follow the order of
        // the closets in the scene.
        std::vector<std::string> shown;
        for (const auto& c : Find(root + "/Closets")->children())
            if (c->activeSelf()) shown.push_back(c->name);
        return shown;
    }
    // The goods shown on a shelf row: one sprite id per visible place.
    std::vector<std::string> Shelf(const std::string& closet, const std::string& row) const {
        // Visibility is taken through the whole hierarchy, so a hidden closet or row gives an
        // empty list. A visible place is expected to carry a renderer with a sprite.
        std::vector<std::string> ids;
        for (const auto& p : Find(closet + "/" + row)->children())
            if (p->activeInHierarchy()) ids.push_back(p->GetComponent<engine::SpriteRenderer>()->sprite->id);
        return ids;
    }
};

// The root of the day's dressed objects; the upgrades screen keeps its counterparts under
// "Preview".
const std::string kDay = "Cosmetics";

TEST_F(CosmeticsTest, NothingBoughtShowsTheOldShop) {
    OpenDay({{"Candy0", 1}});
    EXPECT_EQ(SpriteOf(kDay + "/BG"), "interior/wall0_c0");
    EXPECT_TRUE(Active(kDay + "/BrokenPaint"));
    for (const char* hidden : {"/Paint", "/Panel", "/Parket", "/Table", "/CandyOnTable", "/WallSweet"})
        EXPECT_FALSE(Active(kDay + hidden)) << hidden;
    EXPECT_TRUE(Active(kDay + "/Walls/Cornice0"));
    EXPECT_FALSE(Active(kDay + "/Walls/Cornice1"));
    EXPECT_EQ(ShownClosets(kDay), (std::vector<std::string>{"Start0", "Start1", "Start2"}));
    // The old closets hold the starting caramels; lollipops are not bought yet.
    EXPECT_EQ(Shelf(kDay + "/Closets/Start0", "ShelfTop"), std::vector<std::string>(3, "day/goods_00_m"));
    EXPECT_TRUE(Shelf(kDay + "/Closets/Start0", "ShelfBottom").empty());
}

TEST_F(CosmeticsTest, BoughtSlotsPickTheirObjectAndSprite) {
    OpenDay({{"SelectedWalls", 2}, {"WallsColor", 1}, {"SelectedPaint", 13}, {"SelectedPanel", 1}, {"SelectedParket", 1},
             {"SelectedTables", 3}, {"SelectedWallSweet", 1}, {"secondColor", 2}});
    // The sprite name joins both wall keys: SelectedWalls 2 and WallsColor 1 give wall2_c1, as the
    // empty store gave wall0_c0.
    EXPECT_EQ(SpriteOf(kDay + "/BG"), "interior/wall2_c1");
    EXPECT_TRUE(Active(kDay + "/Paint"));
    EXPECT_FALSE(Active(kDay + "/BrokenPaint"));
    EXPECT_EQ(SpriteOf(kDay + "/Paint"), "interior/paint13");  // slot 13 is entry 12
    EXPECT_EQ(SpriteOf(kDay + "/Panel"), "interior/panel_c1");
    EXPECT_EQ(SpriteOf(kDay + "/Parket"), "interior/parket_c1");
    EXPECT_EQ(SpriteOf(kDay + "/Table"), "interior/table3");
    EXPECT_EQ(SpriteOf(kDay + "/CandyOnTable"), "interior/table_sweets3");
    EXPECT_TRUE(Active(kDay + "/WallSweet"));
    EXPECT_TRUE(Active(kDay + "/Walls/Cornice2"));
    EXPECT_FALSE(Active(kDay + "/Walls/Cornice0"));
}

TEST_F(CosmeticsTest, LampLoaderShowsOnlyTheSelectedLamp) {
    // The lamp slot ignores zero: slot value v shows the pool's entry v - 1.
    const struct { int slot; const char* shown; } cases[] = {{0, nullptr}, {1, "Lamp1"}, {3, "Lamp3"}, {5, "Lamp5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("SelectedLamp " + std::to_string(c.slot));
        OpenDay({{"SelectedLamp", c.slot}});
        for (int n = 1; n <= 5; ++n) {
            const std::string name = "Lamp" + std::to_string(n);
            // Slot 3 expects true for Lamp3 alone. For slot 0 the name is null, and testing it
            // first makes all five expectations false without comparing a string with null.
            EXPECT_EQ(Active(kDay + "/Lamps/" + name), c.shown && name == c.shown) << name;
        }
    }
}

TEST_F(CosmeticsTest, TipsJarShowsTheSelectedDesign) {
    OpenDay({{"SelectedTipsBoxes", 7}});
    // Unlike the lamps, the jar's value is used as it stands, counted from 0: 7 shows Box7 and
    // hides the other eleven.
    for (int n = 0; n < 12; ++n) EXPECT_EQ(Active("Canvas/TipsBoxes/Box" + std::to_string(n)), n == 7) << n;
}

TEST_F(CosmeticsTest, ClosetsFollowTheGoodsOnSale) {
    // Three kinds on sale: the first two upgraded closets are full (two kinds each at most), the
    // third upgraded one is empty. Row (2 - 1) * 3 + 1 of colour 1 is the second position's closet.
    OpenDay({{"Selectedfirst", 1}, {"Selectedsecond", 2}, {"Selectedthird", 3}, {"firstColor", 1}, {"secondColor", 1},
             {"thirdColor", 0}, {"Candy2", 1}, {"Candy4", 1}, {"Candy7", 1}, {"Candy3", -1}});
    // The names spell out the choice: Selectedfirst 1 at position 0 in colour 1 is Full_d1_p0_c1,
    // and Selectedthird 3 at position 2 in colour 0 is Empty_d3_p2_c0. Candy3, stored as -1, takes
    // no place on the shelves.
    EXPECT_EQ(ShownClosets(kDay), (std::vector<std::string>{"Full_d1_p0_c1", "Full_d2_p1_c1", "Empty_d3_p2_c0"}));
    EXPECT_EQ(Shelf(kDay + "/Closets/Full_d1_p0_c1", "ShelfTop"), std::vector<std::string>(3, "day/goods_02_m"));
    EXPECT_EQ(Shelf(kDay + "/Closets/Full_d1_p0_c1", "ShelfBottom"), std::vector<std::string>(3, "day/goods_04_m"));
    EXPECT_EQ(Shelf(kDay + "/Closets/Full_d2_p1_c1", "ShelfTop"), std::vector<std::string>(3, "day/goods_07_m"));
    EXPECT_TRUE(Shelf(kDay + "/Closets/Full_d2_p1_c1", "ShelfBottom").empty()) << "a place with no kind must look empty";
}

TEST_F(CosmeticsTest, NoSweetsLeaveEveryUpgradedClosetEmpty) {
    OpenDay({{"Selectedfirst", 5}, {"Selectedsecond", 0}, {"Selectedthird", 4}, {"firstColor", 2}, {"thirdColor", 2}});
    // A stored 0 keeps the old closet at its position, here Start1, between two upgraded ones.
    EXPECT_EQ(ShownClosets(kDay), (std::vector<std::string>{"Empty_d5_p0_c2", "Start1", "Empty_d4_p2_c2"}));
}

const std::string kRows = "Canvas/BotUI/Rows/Rail/";

TEST_F(CosmeticsTest, APurchaseInTheShopRedrawsThePreviewAtOnce) {
    SaveStore::SetFloat("Money", 2000);
    SaveStore::SetInt("NewShopGuide", 1);
    SaveStore::SetInt("Language", 0);
    LoadContentScene("UpgradesScreen");
    StepFrames(3);
    // The state before buying is checked first, so the changes below can only come from the
    // purchases.
    EXPECT_TRUE(Active("Preview/BrokenPaint"));
    EXPECT_TRUE(Active("Preview/Scales/Scales0"));

    ClickOn("Canvas/BotUI/TabsBar/Tab3");
    StepSeconds(0.5);
    ClickOn(kRows + "Tab3/Paint1");
    StepSeconds(0.4);
    ClickOn("Canvas/InfoWindow/BuyButton");
    // The earlier waits give the tab and the window time to appear. After buying only a single
    // frame passes, so the preview has to follow at once.
    StepFrames(1);
    EXPECT_EQ(SaveStore::GetInt("SelectedPaint"), 1);
    EXPECT_TRUE(Active("Preview/Paint"));
    EXPECT_FALSE(Active("Preview/BrokenPaint"));
    EXPECT_EQ(SpriteOf("Preview/Paint"), "interior/paint1");

    StepSeconds(0.5);
    ClickOn("Canvas/BotUI/TabsBar/Tab1");
    StepSeconds(0.5);
    ClickOn(kRows + "Tab1/Scales1");
    StepSeconds(0.4);
    ClickOn("Canvas/InfoWindow/BuyButton");
    StepFrames(1);
    EXPECT_TRUE(Active("Preview/Scales/Scales1"));
    EXPECT_FALSE(Active("Preview/Scales/Scales0"));
}

TEST_F(CosmeticsTest, AClosetColourChangeRedrawsThePreview) {
    SaveStore::SetFloat("Money", 2000);
    SaveStore::SetInt("NewShopGuide", 1);
    Store({{"Selectedfirst", 1}, {"first1", 1}});
    LoadContentScene("UpgradesScreen");
    StepFrames(3);
    EXPECT_EQ(ShownClosets("Preview")[0], "Empty_d1_p0_c0");
    // A later visit opens on the shelves: the guide's switch button is gone.
    ASSERT_FALSE(Find("Canvas/SwitchMode")->activeInHierarchy());
    ClickOn("Canvas/BotUI/TabsBar/Tab4");
    StepSeconds(0.5);
    ClickOn("Canvas/ShopMode/ClosetColourMenu/Colour2");
    StepFrames(1);
    // Only the colour part of the name moves, from c0 to c2; the design and the position stay.
    EXPECT_EQ(ShownClosets("Preview")[0], "Empty_d1_p0_c2");
}

const std::string kMusic = "Shop/Scales/SoundMusic/Music";

// No source or no clip gives an empty string, so a comparison fails with a readable value and no
// null pointer is followed.
std::string Playing(const engine::AudioSource* s) { return s && s->clip ? s->clip->id : ""; }

TEST_F(CosmeticsTest, BoughtMusicPlaysInTurnAndRepeats) {
    OpenDay({{"Music0", 1}, {"Music1", 1}, {"Music2", 0}});
    auto* source = Get<engine::AudioSource>(kMusic);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Playing(source), "shop_music");
    EXPECT_TRUE(source->isPlaying());
    const float first = source->clip->length;
    // The step runs 0.2 seconds past the clip's end to land inside the next track. Music2 is
    // stored as 0, so the round has two tracks and the second step must come back to the first.
    StepSeconds(first + 0.2);
    EXPECT_EQ(Playing(source), "music_polka");
    StepSeconds(source->clip->length + 0.2);
    EXPECT_EQ(Playing(source), "shop_music") << "the playlist goes round";
}

TEST_F(CosmeticsTest, TheMusicItemChangesTheDaysTrack) {
    OpenDay({{"Music0", 0}, {"Music1", 0}, {"Music2", 1}});
    auto* source = Get<engine::AudioSource>(kMusic);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Playing(source), "music_nocturne");
    // A single track repeats.
    StepSeconds(source->clip->length + 0.2);
    EXPECT_EQ(Playing(source), "music_nocturne");
    // The clip alone would look the same on a source that had stopped at its end, so the playing
    // state is checked as well.
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
