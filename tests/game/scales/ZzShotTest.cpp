/*
 * Renders two pictures of the scales to be looked at, with environment variables choosing their
 * look. Each test writes the save values, loads its scene, attaches a 1280 by 720 software target,
 * loads both pans and saves the frame as a PNG under /tmp/scalesgen. The checks made here cover
 * only the setup, and the picture is compared with nothing.
 */
#include <gtest/gtest.h>
#include "engine/physics/Rigidbody2D.h"

#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "tests/game/scales/ScalesFixture.h"

class ZzShotTest : public scalestest::ScalesFixture {};

TEST_F(ZzShotTest, Shot) {
    const char* sel = getenv("SEL");
    SaveStore::SetInt("SelectedScales", sel ? atoi(sel) : 0);
    SaveStore::SetInt("BalanceIndicator", 1);
    SaveStore::SetInt("25gr", 1);
    if (getenv("RU")) SaveStore::SetInt("Language", 1);
    LoadShop();
    auto* r = engine->GetModule<engine::RenderModule>();
    ASSERT_TRUE(r->AttachSoftware(1280, 720));
    auto* goods = ServeOrder(1.0f);
    PutOnPan({goods, Weight(250)}, LeftPot());
    // The right pan gets 1000 + 200 = 1200 and the left 250 plus the goods, so equal loads need
    // the goods to make up 950.
    PutOnPan({Weight(1000), Weight(200)}, RightPot());
    if (getenv("CONFIRM")) { ClickConfirm(); StepSeconds(0.3); }
    if (getenv("ZOOM")) {
        auto* cam = Get<engine::Camera>("Main Camera");
        cam->orthographicSize = 1.2f;
        Find("Main Camera")->transform().position({-4.5f, -1.5f, -10});
        StepFrames(1);
    }
    engine::Bitmap img;
    r->ReadFrame(img);
    engine::SavePng(img, std::string("/tmp/scalesgen/shot") + (sel ? sel : "0") + ".png");
}

TEST_F(ZzShotTest, Real) {
    const char* sel = getenv("SEL");
    SaveStore::SetInt("SelectedScales", sel ? atoi(sel) : 0);
    SaveStore::SetInt("BalanceIndicator", 1);
    SaveStore::SetInt("Candy0", 1);
    SaveStore::SetInt("Days", 5);
    SaveStore::SetInt("Rated", 1);
    if (getenv("RU")) SaveStore::SetInt("Language", 1);
    LoadContentScene("Day");
    // LoadContentScene takes the place of LoadShop here, and the test makes its own driver for the
    // start button's click.
    input = std::make_unique<cwtest::InputDriver>(*engine);
    auto* r = engine->GetModule<engine::RenderModule>();
    ASSERT_TRUE(r->AttachSoftware(1280, 720));
    StepFrames(3);
    input->Click(cwtest::InputDriver::CentreOf(*Find("Canvas/StartDayButton")));
    // The goods are read from Day().ThatRandom further down, so the test first waits for at least
    // one client.
    ASSERT_TRUE(StepUntil([this] { return Day().AmountClients >= 1; }, 10));
    Settle(1);
    auto* goods = Day().ThatRandom;
    printf("goods %s mass %f at %f %f\n", goods->name.c_str(), goods->GetComponent<engine::Rigidbody2D>()->mass(), goods->transform().position().x, goods->transform().position().y);
    PutOnPan({goods}, LeftPot());
    PutOnPan({Weight(500), Weight(250)}, RightPot());
    printf("left %f right %f\n", LeftPot().Weight, RightPot().Weight);
    engine::Bitmap img;
    r->ReadFrame(img);
    engine::SavePng(img, "/tmp/scalesgen/real.png");
}
