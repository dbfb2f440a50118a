/*
 * Checks which goods item the day puts on the scales for an order: its mass, its sprite and
 * colliders, and the pool it is drawn from. Tests write save keys, load the day through the
 * fixture, then call SpawnCandie and read the result from Day().ThatRandom. The keys are written
 * before LoadDay so that the loaded day starts from them. The last two tests leave orders aside
 * and cover how a painted picture becomes a sprite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteRenderer.h"
#include "game/day/DayLogic.h"
#include "game/day/IMG2Sprite.h"
#include "game/scales/Scales.h"
#include "game/progress/SaveStore.h"
#include "tests/game/day/DayFixture.h"
#include "tests/support/CaseName.h"

class GoodsTest : public daytest::DayFixture {
protected:
    // The next order's goods item and its mass.
    float NextOrder() {
        // SpawnCandie leaves the new item in ThatRandom, which stays null when nothing is on sale,
        // so call this only with goods in the pool.
        Day().SpawnCandie();
        return Day().ThatRandom->GetComponent<engine::Rigidbody2D>()->mass();
    }
    static bool OnGrid(float kg, int grams) {
        // The mass counted in grid steps: 0.35 kg on a 50 g grid is 7 steps and passes, 0.325 kg
        // is 6.5 and fails. The tolerance of a thousandth of a step absorbs float error.
        const float steps = kg * 1000 / grams;
        return std::fabs(steps - std::round(steps)) < 1e-3f;
    }
};

TEST_F(GoodsTest, FirstDaysAskForTheFourSimpleMassesEachCycle) {
    SaveStore::SetInt("Days", 1);
    LoadDay();
    const std::multiset<float> simple{0.1f, 0.25f, 0.5f, 1.0f};
    for (int cycle = 0; cycle < 3; ++cycle) {
        // A multiset ignores the order within a cycle but keeps duplicates, so one mass asked
        // twice in place of another fails. The floats are compared exactly.
        std::multiset<float> asked;
        for (int i = 0; i < 4; ++i) asked.insert(NextOrder());
        EXPECT_EQ(asked, simple) << "cycle " << cycle;
    }
}

TEST_F(GoodsTest, DaysThreeAndFourAskForTheTwelveStrongerMasses) {
    SaveStore::SetInt("Days", 3);
    SaveStore::SetInt("Rated", 1);
    LoadDay();
    const std::multiset<float> stronger{0.1f, 0.25f, 0.5f, 1.0f, 0.15f, 0.35f, 0.4f, 0.6f, 0.9f, 1.1f, 0.75f, 1.25f};
    std::vector<float> order;
    for (int cycle = 0; cycle < 2; ++cycle) {
        std::multiset<float> asked;
        for (int i = 0; i < 12; ++i) {
            asked.insert(NextOrder());
            // Reads the item NextOrder has just spawned; a second NextOrder call here would use up
            // another order of the cycle.
            order.push_back(Day().ThatRandom->GetComponent<engine::Rigidbody2D>()->mass());
        }
        EXPECT_EQ(asked, stronger) << "cycle " << cycle;
    }
    EXPECT_FALSE(std::equal(order.begin(), order.begin() + 12, order.begin() + 12));  // a new order each cycle
}

struct DefaultPoolCase {
    const char* name;
    bool weight25;
    int grams;
};

class DefaultPoolTest : public GoodsTest, public ::testing::WithParamInterface<DefaultPoolCase> {};

TEST_P(DefaultPoolTest, EveryThreeOrdersHoldASmallAMediumAndABigMass) {
    const auto c = GetParam();
    SaveStore::SetInt("Days", 5);
    SaveStore::SetInt("Rated", 1);
    if (c.weight25) SaveStore::SetInt("25gr", 1);
    LoadDay();
    bool offFiftyGrid = false;
    std::set<float> seen;
    for (int triple = 0; triple < 40; ++triple) {
        int small = 0, medium = 0, big = 0;
        for (int i = 0; i < 3; ++i) {
            const float m = NextOrder();
            seen.insert(m);
            EXPECT_TRUE(OnGrid(m, c.grams)) << m;
            offFiftyGrid |= !OnGrid(m, 50);
            // The classes do not overlap: small and medium end one grid step below the next class.
            // With 50 g steps small is 0.2 to 0.45 and medium 0.5 to 0.95; with 25 g steps they
            // end at 0.475 and 0.975. A mass outside all three ranges, such as 0.15, is counted
            // nowhere, so one of the counts below then fails.
            if (m >= 0.2f - 1e-6f && m <= 0.5f - c.grams / 1000.0f + 1e-6f) ++small;
            else if (m >= 0.5f - 1e-6f && m <= 1.0f - c.grams / 1000.0f + 1e-6f) ++medium;
            else if (m >= 1.0f - 1e-6f && m <= 1.5f + 1e-6f) ++big;
        }
        EXPECT_EQ(small, 1) << triple;
        EXPECT_EQ(medium, 1) << triple;
        EXPECT_EQ(big, 1) << triple;
    }
    // This checks both ways: with the 25 g weight at least one mass such as 0.225 must turn up in
    // the 120 orders, without it none may.
    EXPECT_EQ(offFiftyGrid, c.weight25);
    // The 50 g grid from 0.2 to 1.5 has 27 values, so even the coarser case has room for more than
    // 15.
    EXPECT_GT(seen.size(), 15u);  // drawn, not fixed
}

INSTANTIATE_TEST_SUITE_P(Weights, DefaultPoolTest,
                         ::testing::Values(DefaultPoolCase{"FiftyGramStepsWithoutThe25gWeight", false, 50},
                                           DefaultPoolCase{"TwentyFiveGramStepsWithThe25gWeight", true, 25}),
                         cwtest::CaseName{});

TEST_F(GoodsTest, SizeClassPicksTheSpriteAndTheCollider) {
    LoadDay();
    struct { float mass; int size; const char* suffix; } cases[] = {
        {0.45f, 0, "s"}, {0.1f, 0, "s"}, {0.5f, 1, "m"}, {0.95f, 1, "m"}, {1.0f, 2, "b"}, {1.5f, 2, "b"}};
    for (auto& c : cases) {
        // A pool of one mass forces the next order. The rows 0.5 and 1.0 are the lowest masses of
        // the medium and big classes.
        Day().MassPool = {c.mass};
        Day().SpawnCandie();
        engine::GameObject* item = Day().ThatRandom;
        ASSERT_TRUE(item->activeSelf());
        EXPECT_EQ(item->transform().parent(), &Find("Shop/Scales/Spawn")->transform());
        char expected[32];
        // Item 3 at 0.45 kg, for example, must show day/goods_03_s.
        std::snprintf(expected, sizeof expected, "day/goods_%02d_%s", Day().CurrentItemID(), c.suffix);
        EXPECT_EQ(item->GetComponent<engine::SpriteRenderer>()->sprite->id, expected) << c.mass;
        auto colliders = item->GetComponents<engine::PolygonCollider2D>();
        ASSERT_EQ(colliders.size(), 3u);
        // The item carries its three colliders in the order small, medium, big, and just the one
        // of its size class may be enabled.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(colliders[i]->enabled(), i == c.size) << c.mass << " collider " << i;
        EXPECT_FLOAT_EQ(item->GetComponent<engine::Rigidbody2D>()->mass(), c.mass);
        EXPECT_EQ(Get<Scales>("Shop/Scales")->ThatRandom, item);
    }
}

TEST_F(GoodsTest, PaintedCookieSellsBesideTheSweetsAtFiftyFive) {
    SaveStore::SetInt("CandyCookie", 1);
    LoadDay({.goods = 1});
    ASSERT_EQ(Day().AvailablePool.size(), 2u);
    EXPECT_EQ(Day().AvailablePrices, (std::vector<float>{10, 55}));
    std::set<std::string> sold;
    // Both items have to turn up; with an even random pick the chance that 30 orders miss one of
    // them is 2 in 2^30.
    for (int i = 0; i < 30; ++i) {
        Day().SpawnCandie();
        sold.insert(Day().ThatRandom->name);
    }
    EXPECT_EQ(sold, (std::set<std::string>{"G00 copy", "Cookie copy"}));
    // Without a picture the cookie keeps its template's look.
    EXPECT_EQ(Day().AvailableSprites[3]->id, "day/cookie_plain");
}

TEST_F(GoodsTest, CookieOutlineReplacesTheTemplateColliders) {
    SaveStore::SetInt("CandyCookie", 1);
    // With no sweets on sale the cookie is alone in the pool, so the next spawn must be the
    // cookie.
    SaveStore::SetInt("Candy0", 0);
    LoadDay({.goods = 0});
    ASSERT_EQ(Day().AvailablePool.size(), 1u);
    Day().SpawnCandie();
    StepFrames(2);
    auto colliders = Day().ThatRandom->GetComponents<engine::PolygonCollider2D>();
    ASSERT_EQ(colliders.size(), 6u);
    // The template's three colliders stay on the item at indexes 0 to 2 but disabled; the three
    // added ones follow and each must hold a path.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(colliders[i]->enabled()) << i;
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(colliders[i]->enabled()) << i;
        EXPECT_GT(colliders[i]->pathCount(), 0) << i;
    }
}

TEST_F(GoodsTest, CookieOnlyShopWithdrawsTheSweets) {
    for (int i = 0; i < 16; ++i) SaveStore::SetInt("Candy" + std::to_string(i), 1);
    LoadDay({.goods = 3});
    Day().DisableCandies();
    // The pool is checked after LoadGoods has run again, as the withdrawn sweets must be gone from
    // it.
    Day().LoadGoods();
    EXPECT_TRUE(Day().IsCandiesDisabled());
    ASSERT_EQ(Day().AvailablePool.size(), 1u);
    EXPECT_EQ(Day().AvailablePool[0], Find("Goods/Cookie"));
    // Sweets 11 to 14 keep their 1, while 0 to 10 and 15 go from 1 to -2.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(SaveStore::GetInt("Candy" + std::to_string(i)), (i >= 11 && i <= 14) ? 1 : -2) << i;
}

TEST_F(GoodsTest, NoGoodsOnSaleSpawnsNothing) {
    LoadDay({.goods = 0});
    EXPECT_TRUE(Day().AvailablePool.empty());
    Day().SpawnCandie();
    EXPECT_EQ(Day().ThatRandom, nullptr);
}

TEST_F(GoodsTest, PaintedPictureKeepsTheSameAreaWhateverItsSize) {
    LoadDay();
    const auto path = data->path() / "picture.png";
    std::string error;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{300, 200}}) {
        engine::Bitmap picture(w, h);
        ASSERT_TRUE(engine::SavePng(picture, path.string(), error)) << error;
        engine::Sprite* s = IMG2Sprite::LoadNewSprite(path.string(), 100);
        ASSERT_NE(s, nullptr);
        const engine::Vec2 size = s->worldSize();
        // 1800000 / 78400 is about 22.96 square units for each picture, so the pixels per unit
        // must differ between 300x200 and 1920x1080 although 100 is passed for both.
        EXPECT_NEAR(size.x * size.y, 1800000.0 / (280.0 * 280.0), 1e-3) << w << "x" << h;
        EXPECT_EQ(s->pivot, (engine::Vec2{0.5f, 0.5f}));
    }
    EXPECT_EQ(IMG2Sprite::LoadNewSprite((data->path() / "missing.png").string(), 100), nullptr);
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    std::fputs("not a picture", f);
    // Closing writes the buffered bytes out, so the loader meets a file that exists but holds no
    // picture, a different failure from the missing file above.
    std::fclose(f);
    EXPECT_EQ(IMG2Sprite::LoadNewSprite(path.string(), 100), nullptr);
}

TEST_F(GoodsTest, CookieLoaderShowsTheStoredPicture) {
    const char* scene = R"({"objects":[{"name":"Cookie","components":[{"type":"SpriteRenderer"},
        {"type":"CookieLoader","MyRenderer":"Cookie"}]}]})";
    LoadScene(scene);
    EXPECT_EQ(Get<engine::SpriteRenderer>("Cookie")->sprite, nullptr);  // nothing painted yet
    engine::Bitmap picture(640, 360);
    std::string error;
    ASSERT_TRUE(engine::SavePng(picture, (data->path() / "capture.png").string(), error)) << error;
    // Loaded again because the first load ran before the picture existed; the width of 640 then
    // ties the sprite to that file.
    LoadScene(scene);
    ASSERT_NE(Get<engine::SpriteRenderer>("Cookie")->sprite, nullptr);
    EXPECT_EQ(Get<engine::SpriteRenderer>("Cookie")->sprite->width(), 640);
}
