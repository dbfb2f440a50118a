#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/CanvasMapping.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/day/Customer.h"
#include "game/day/CustomersHub.h"
#include "game/day/DayLogic.h"
#include "game/day/OrderWords.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Drag.h"
#include "game/scales/Scales.h"
#include "game/story/dialogue/ReplicasHub.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

class DaySceneTest : public cwtest::SceneFixture {
protected:
    void OpenDay(int days, int language) {
        SaveStore::SetInt("Days", days);
        SaveStore::SetInt("Language", language);
        SaveStore::SetInt("Rated", 1);
        SaveStore::SetInt("RegularsVisits", 3);  // the regulars have all been: nobody visits a free day
        SaveStore::SetInt("NeighbourVisits", 4);
        SaveStore::SetInt("CurrentProducer", 2);
        for (int i = 0; i < 16; ++i) SaveStore::SetInt("Candy" + std::to_string(i), 1);
        // The bandits are beaten: an ordinary customer comes first (none served so far is a bandit's turn).
        for (const char* bandit : {"Peper", "Wolf", "Bush"}) SaveStore::SetInt(bandit, 1);
        LoadContentScene("Day");
        StepFrames(2);
        input = std::make_unique<cwtest::InputDriver>(*engine);
    }
    DayLogic& Day() const { return *Get<DayLogic>("Day"); }
    std::unique_ptr<cwtest::InputDriver> input;
};

TEST_F(DaySceneTest, ShopHoldsTwelveCustomersOfEveryGroupWithFullPhrasePools) {
    OpenDay(5, 0);
    const auto& customers = Get<CustomersHub>("Day")->Customers();
    ASSERT_GE(customers.size(), 12u);
    std::set<std::pair<int, int>> kinds;
    std::set<std::string> ids, bodies;
    int newsTellers = 0;
    for (Customer* c : customers) {
        kinds.insert({static_cast<int>(c->Groups), static_cast<int>(c->Genders)});
        ids.insert(c->PPID);
        ASSERT_EQ(c->faces.size(), 3u) << c->PPID;
        bodies.insert(c->gameObject().FindChild("Body")->GetComponent<engine::SpriteRenderer>()->sprite->id);
        auto* hub = c->gameObject().GetComponent<NPC::Dialogue::ReplicasHub>();
        ASSERT_NE(hub, nullptr) << c->PPID;
        for (int lang = 0; lang < 2; ++lang) {
            EXPECT_GE(hub->start().Language(lang).replicas().size(), 4u) << c->PPID;
            EXPECT_GE(hub->waiting().Language(lang).replicas().size(), 3u) << c->PPID;
            EXPECT_GE(hub->success().Language(lang).replicas().size(), 3u) << c->PPID;
            EXPECT_GE(hub->failTime().Language(lang).replicas().size(), 2u) << c->PPID;
            EXPECT_GE(hub->failWeight().Language(lang).replicas().size(), 2u) << c->PPID;
            for (const auto* pool : {&hub->start(), &hub->waiting(), &hub->success(), &hub->failTime(), &hub->failWeight(), &hub->news()})
                for (const auto& phrase : pool->Language(lang).replicas()) EXPECT_LE(engine::Text::StripTags(phrase).size(), 180u) << phrase;
        }
        if (c->gameObject().GetComponent<NPC::Dialogue::ReplicasHub>()->news().Language(1).replicas().size() > 0) ++newsTellers;
    }
    EXPECT_EQ(ids.size(), customers.size());
    EXPECT_EQ(bodies.size(), customers.size());  // each has its own look
    for (int group = 0; group < 4; ++group) {
        bool any = false;
        for (auto& k : kinds) any |= k.first == group;
        EXPECT_TRUE(any) << "group " << group;
    }
    EXPECT_TRUE(kinds.count({2, 0}) && kinds.count({2, 1}));  // boys and girls
    EXPECT_TRUE(kinds.count({3, 0}) && kinds.count({3, 1}));  // old men and women
    EXPECT_GE(newsTellers, 5);  // the journalist needs five pieces of news
}

TEST_F(DaySceneTest, CatalogueHoldsSixteenGoodsInThreeSizes) {
    OpenDay(5, 0);
    ASSERT_EQ(Day().ItemsPool.size(), 16u);
    ASSERT_EQ(Day().Prices.size(), 16u);
    ASSERT_EQ(Day().SmallMediumBig.size(), 48u);
    std::set<std::string> sprites;
    for (auto* s : Day().SmallMediumBig) sprites.insert(s->id);
    EXPECT_EQ(sprites.size(), 48u);
    for (float p : Day().Prices) EXPECT_GT(p, 0);
    EXPECT_EQ(Day().AvailablePool.size(), 16u);  // all owned in this save
    for (auto* item : Day().ItemsPool) {
        EXPECT_FALSE(item->activeSelf());
        EXPECT_EQ(item->tag, "Weight");
    }
    ASSERT_NE(Day().Cookie, nullptr);
}

TEST_F(DaySceneTest, OpeningTheShopBringsARussianSpeakingCustomer) {
    OpenDay(5, 1);
    EXPECT_EQ(Get<engine::Text>("Canvas/TopBar/ClockPanel/Time")->text(), "8:00");
    // A free day on which nobody visits: the day opens by itself.
    for (int frames = 0; !Day().DayStarted && frames < 60; ++frames) StepFrames(1);
    ASSERT_TRUE(Day().DayStarted);
    int frames = 0;
    while (Day().AmountClients == 0 && frames++ < 600) StepFrames(1);
    ASSERT_EQ(Day().AmountClients, 1);
    Customer* c = Day().CurrentCustomer();
    ASSERT_TRUE(c->gameObject().activeSelf());
    ASSERT_TRUE(c->Bubble->activeSelf());
    // A greeting of the customer's, then the order in words: the goods on the plate, to be weighed.
    const std::string said = c->text->text();
    const std::size_t cut = said.find('\n');
    ASSERT_NE(cut, std::string::npos) << said;
    const std::string greeting = said.substr(0, cut), order = said.substr(cut + 1);
    auto* hub = c->gameObject().GetComponent<NPC::Dialogue::ReplicasHub>();
    const auto& ru = hub->start().Language(1).replicas();
    EXPECT_NE(std::find(ru.begin(), ru.end(), greeting), ru.end()) << greeting;
    const OrderWords* words = OrderWords::Instance();
    ASSERT_NE(words, nullptr);
    const std::string goods = Day().AvailablePool[static_cast<std::size_t>(Day().CurrentItemID())]->name;
    const auto named = std::find(words->Goods.begin(), words->Goods.end(), goods);
    ASSERT_NE(named, words->Goods.end()) << goods;
    EXPECT_NE(order.find(words->NamesRU[static_cast<std::size_t>(named - words->Goods.begin())]), std::string::npos) << order;
    EXPECT_NE(order.find("Взвес"), std::string::npos) << order;
    ASSERT_NE(Day().ThatRandom, nullptr);
    EXPECT_EQ(Day().ThatRandom->transform().parent(), &Find("Shop/Scales/Model0/Spawn")->transform());
    // The customer walks up to the counter and the order rests on it.
    StepSeconds(1.5);
    EXPECT_NEAR(c->transform().position().y, -2.6f, 0.1f);
    EXPECT_GT(Day().ThatRandom->transform().position().y, -2.0f);
}


// A customer who leaves sinks behind the counter: no part of it shows below the counter front or
// beside it on the way out, at the tallest and the widest window shapes.
TEST_F(DaySceneTest, LeavingCustomersStayBehindTheCounter) {
    const struct { int w, h; } sizes[] = {{900, 800}, {1280, 720}, {1680, 720}};
    const int oldW = engine::Screen::width(), oldH = engine::Screen::height();
    for (const auto& size : sizes) {
        engine::Screen::SetSize(size.w, size.h);
        const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h) + " ";
        OpenDay(5, 0);
        for (int frames = 0; Day().AmountClients == 0 && frames < 900; ++frames) StepFrames(1);
        Customer* c = Day().CurrentCustomer();
        ASSERT_NE(c, nullptr) << at;
        StepSeconds(2);
        // the counter front and its base, in world units: what hides a customer below the counter top
        const float top = -1.9f, bottom = -9.15f, half = 9.4f;
        const float viewBottom = -engine::Camera::main()->orthographicSize * engine::Camera::main()->FitFactor(size.w, size.h);
        ClickOn("Canvas/ConfirmButton");  // an empty confirm sends nobody away; let patience do it
        int shown = 0, leaking = 0;
        for (int f = 0; f < 60 * 60 && (c->gameObject().activeInHierarchy() || shown == 0); ++f) {
            StepFrames(1);
            if (!c->gameObject().activeInHierarchy()) continue;
            ++shown;
            for (engine::SpriteRenderer* r : c->gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
                if (!r->sprite || !r->enabled()) continue;
                const engine::Vec3 p = r->transform().position(), k = r->transform().lossyScale();
                const float w = r->sprite->width() / r->sprite->pixelsPerUnit * std::fabs(k.x);
                const float h = r->sprite->height() / r->sprite->pixelsPerUnit * std::fabs(k.y);
                const float x0 = p.x - r->sprite->pivot.x * w, y0 = p.y - r->sprite->pivot.y * h;
                const float y1 = y0 + h;
                // below the counter top, every on-screen part must lie over the counter
                if (y0 < top && y1 > viewBottom && (y0 < bottom || x0 < -half || x0 + w > half)) ++leaking;
            }
        }
        EXPECT_GT(shown, 0) << at;
        EXPECT_EQ(leaking, 0) << at << "frames with a customer's part showing beside or below the counter";
    }
    engine::Screen::SetSize(oldW, oldH);
}

// The streak read-out on the scales says what it counts, in the player's language.
TEST_F(DaySceneTest, TheStreakReadOutIsLabelled) {
    const struct { int language; const char* label; } cases[] = {{0, "exact in a row"}, {1, "точно подряд"}};
    for (const auto& c : cases) {
        OpenDay(5, c.language);
        const engine::GameObject* label = Find("Shop/Scales/ScalesCanvas/Streak/Label");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->activeInHierarchy());
        EXPECT_EQ(Get<engine::Text>("Shop/Scales/ScalesCanvas/Streak/Label")->text(), c.label);
    }
}

// Every sweet the day can sell is asked for by name, in both languages, with no gap in the words.
TEST_F(DaySceneTest, EveryGoodsItemIsAskedForByName) {
    OpenDay(5, 0);
    const OrderWords* words = OrderWords::Instance();
    ASSERT_NE(words, nullptr);
    ASSERT_FALSE(Day().ItemsPool.empty());
    for (int language : {0, 1}) {
        SaveStore::SetInt("Language", language);
        for (const engine::GameObject* goods : Day().ItemsPool) {
            ASSERT_NE(goods, nullptr);
            for (int turn = 0; turn < 3; ++turn) {
                const std::string line = words->Line(goods->name, turn);
                EXPECT_FALSE(line.empty()) << goods->name << " in language " << language;
                EXPECT_EQ(line.find("{0}"), std::string::npos) << line;
                // it shares the bubble with the greeting: at most 60 letters
                const auto letters = std::count_if(line.begin(), line.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; });
                EXPECT_LE(letters, 60) << line;
            }
        }
    }
}

// The first three days after the lesson give customers twice the patience (40 s instead of 20 s);
// the lesson day itself and later days keep the usual patience.
TEST_F(DaySceneTest, NewcomersGetMorePatienceOnTheDaysAfterTheLesson) {
    const struct { int day; float secondsOfPatience; } cases[] = {{1, 20}, {2, 40}, {3, 40}, {4, 40}, {5, 20}, {9, 20}};
    for (const auto& c : cases) {
        OpenDay(c.day, 0);
        EXPECT_FLOAT_EQ(100 / Day().CustomerWaitingCoef, c.secondsOfPatience) << "day " << c.day;
    }
}

// The pause panel, the settings, the rating prompt and the fade sit on the day's main canvas,
// which draws above every other canvas of the day (the scales' streak and display read-outs).
TEST_F(DaySceneTest, ModalScreensAndTheFadeDrawAboveEveryReadOut) {
    OpenDay(5, 0);
    engine::Canvas* main = Get<engine::Canvas>("Canvas");
    ASSERT_NE(main, nullptr);
    for (const char* modal : {"Canvas/PausePanel", "Canvas/SettingsPanel", "Canvas/RateOurGame", "Canvas/Black"})
        EXPECT_NE(Find(modal), nullptr) << modal;
    int others = 0;
    for (const auto& root : engine::SceneManager::GetActiveScene().roots())
        for (engine::Canvas* c : root->GetComponentsInChildren<engine::Canvas>(true)) {
            if (c == main) continue;
            ++others;
            EXPECT_LT(c->sortingOrder, main->sortingOrder) << c->gameObject().name;
        }
    EXPECT_GT(others, 0);
    EXPECT_NE(Find("Shop/Scales/ScalesCanvas/Streak/Text"), nullptr);
}

// The pause panel says, next to its menu button, that leaving loses the day's takings.
TEST_F(DaySceneTest, PausePanelWarnsThatLeavingLosesTheTakings) {
    const struct { int language; const char* warning; } cases[] = {
        {0, "Leaving now loses today's takings"}, {1, "Если уйти сейчас, выручка за день пропадёт"}};
    for (const auto& c : cases) {
        OpenDay(5, c.language);
        ASSERT_FALSE(Find("Canvas/PausePanel")->activeSelf());
        input->Click(cwtest::InputDriver::CentreOf(*Find("Canvas/TopBar/PauseButton")));
        ASSERT_TRUE(Find("Canvas/PausePanel")->activeInHierarchy());
        engine::GameObject* warning = Find("Canvas/PausePanel/Panel/Warning");
        ASSERT_NE(warning, nullptr);
        ASSERT_TRUE(warning->activeInHierarchy());
        EXPECT_EQ(Get<engine::Text>("Canvas/PausePanel/Panel/Warning")->text(), c.warning);
    }
}

// The shop day plays its own looping track, so that the music switch has something to silence.
TEST_F(DaySceneTest, ShopDayPlaysItsMusic) {
    OpenDay(5, 0);
    auto* music = Get<engine::AudioSource>("Shop/Scales/SoundMusic/Music");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip, nullptr);
    EXPECT_GT(music->clip->length, 5.0f);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
}

namespace {
// A box in screen pixels (y down).
struct PixelBox {
    float x0, y0, x1, y1;
};
PixelBox CanvasBox(const engine::GameObject& o) {
    const engine::Rect r = o.rectTransform()->WorldRect();
    const engine::Vec2 a = engine::CanvasMapping::CanvasToScreen({r.x, r.y + r.h});
    const engine::Vec2 b = engine::CanvasMapping::CanvasToScreen({r.x + r.w, r.y});
    return {a.x, a.y, b.x, b.y};
}
// The world bounds of an object's colliders (its own and its children's).
PixelBox ColliderBox(const engine::GameObject& o) {
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (engine::Collider2D* c : o.GetComponentsInChildren<engine::Collider2D>()) {
        const engine::Rect r = c->bounds();
        lo[0] = std::min(lo[0], r.x), lo[1] = std::min(lo[1], r.y);
        hi[0] = std::max(hi[0], r.x + r.w), hi[1] = std::max(hi[1], r.y + r.h);
    }
    const engine::Vec2 a = engine::CanvasMapping::WorldToScreen({lo[0], hi[1]});
    const engine::Vec2 b = engine::CanvasMapping::WorldToScreen({hi[0], lo[1]});
    return {a.x, a.y, b.x, b.y};
}
bool OnScreen(const PixelBox& b) {
    return b.x0 >= -0.5f && b.y0 >= -0.5f && b.x1 <= engine::Screen::width() + 0.5f && b.y1 <= engine::Screen::height() + 0.5f &&
           b.x1 > b.x0 && b.y1 > b.y0;
}
bool Overlap(const PixelBox& a, const PixelBox& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
std::string Show(const PixelBox& b) {
    return "[" + std::to_string(int(b.x0)) + "," + std::to_string(int(b.y0)) + " .. " + std::to_string(int(b.x1)) + "," +
           std::to_string(int(b.y1)) + "]";
}
}  // namespace

// From 4:3 (and the squarer 900x800) to 21:9 the whole counter is in the window: the buttons and
// panels of the top bar, the confirm button, every counter-weight, both pans and the order. A
// customer's speech bubble never covers the pans (with the room above them where goods lie), the
// goods plate, the order or the confirm button; modal screens and the fade cover the window.
TEST_F(DaySceneTest, TheWholeCounterShowsAtEveryWindowShape) {
    const struct { int w, h; } sizes[] = {{960, 720}, {900, 800}, {1024, 768}, {1280, 720}, {1680, 720}, {2560, 1080}};
    const int oldW = engine::Screen::width(), oldH = engine::Screen::height();
    for (const auto& size : sizes) {
        engine::Screen::SetSize(size.w, size.h);
        const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h) + " ";
        OpenDay(5, 0);
        for (int frames = 0; Day().AmountClients == 0 && frames < 900; ++frames) StepFrames(1);
        ASSERT_EQ(Day().AmountClients, 1) << at;
        Customer* c = Day().CurrentCustomer();
        for (int frames = 0; !c->TypingDone() && frames < 600; ++frames) StepFrames(1);
        ASSERT_TRUE(c->Bubble->activeInHierarchy()) << at;
        ASSERT_NE(Day().ThatRandom, nullptr) << at;

        for (const char* ui : {"Canvas/ConfirmButton", "Canvas/TopBar/MoneyPanel", "Canvas/TopBar/ClockPanel",
                               "Canvas/TopBar/PauseButton", "Canvas/TopBar/SettingsButton"})
            EXPECT_TRUE(OnScreen(CanvasBox(*Find(ui)))) << at << ui << " " << Show(CanvasBox(*Find(ui)));
        int weights = 0;
        for (const auto& w : Find("Shop/Scales/Weights")->children()) {
            if (!w->activeInHierarchy() || w->name == "Tray") continue;
            ++weights;
            EXPECT_TRUE(OnScreen(ColliderBox(*w))) << at << w->name << " " << Show(ColliderBox(*w));
        }
        EXPECT_GE(weights, 6) << at;
        const PixelBox bubble = CanvasBox(*c->Bubble);
        EXPECT_TRUE(OnScreen(bubble)) << at << Show(bubble);
        const std::pair<std::string, PixelBox> keepClear[] = {
            {"left pan", ColliderBox(*Find("Shop/Scales/Model0/LeftRest/Left"))},
            {"right pan", ColliderBox(*Find("Shop/Scales/Model0/RightRest/Right"))},
            {"plate", ColliderBox(*Find("Shop/Scales/Model0/Plate"))},
            {"order", ColliderBox(*Day().ThatRandom)},
            {"confirm", CanvasBox(*Find("Canvas/ConfirmButton"))}};
        for (const auto& [name, box] : keepClear) {
            EXPECT_TRUE(OnScreen(box)) << at << name << " " << Show(box);
            EXPECT_FALSE(Overlap(bubble, box)) << at << "bubble " << Show(bubble) << " over the " << name << " " << Show(box);
        }
        // The modal screens and the fade cover the whole window, the room above and below included.
        for (const char* modal : {"Canvas/PausePanel", "Canvas/SettingsPanel", "Canvas/RateOurGame", "Canvas/Black"}) {
            const PixelBox b = CanvasBox(*Find(modal));
            EXPECT_TRUE(b.x0 <= 0 && b.y0 <= 0 && b.x1 >= size.w && b.y1 >= size.h) << at << modal << " " << Show(b);
        }
    }
    engine::Screen::SetSize(oldW, oldH);
}

// No button of the day's interface, whichever the story shows, lies over a counter-weight or one of
// the stones that stand in for them: a press there must pick the weight up.
TEST_F(DaySceneTest, NoButtonCoversACounterWeight) {
    OpenDay(5, 0);
    std::vector<std::pair<std::string, PixelBox>> weights;
    for (const char* tray : {"Shop/Scales/Weights", "Shop/Scales/Stones"}) {
        engine::GameObject* t = Find(tray);
        ASSERT_NE(t, nullptr) << tray;
        for (const auto& w : t->children())
            if (w->GetComponent<engine::Collider2D>() && w->GetComponent<Drag>()) weights.push_back({w->name, ColliderBox(*w)});
    }
    ASSERT_GE(weights.size(), 10u);
    int buttons = 0;
    // Modal windows cover the whole day while they are up; they are not in the way of a weighing.
    const std::set<std::string> modal = {"RateOurGame", "PausePanel", "SettingsPanel"};
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
        if (modal.count(o.name)) return;
        if (o.GetComponent<engine::Button>() && o.rectTransform()) {
            ++buttons;
            const PixelBox b = CanvasBox(o);
            for (const auto& [name, box] : weights) EXPECT_FALSE(Overlap(b, box)) << o.name << " " << Show(b) << " covers " << name << " " << Show(box);
        }
        for (const auto& ch : o.children()) walk(*ch);
    };
    walk(*Find("Canvas"));
    EXPECT_GT(buttons, 10);
}
