/*
 * Drives one engine through the game's scenes on a throwaway save and writes a picture at each
 * stop. Most stops follow one pattern: write the save keys that bring about a situation, load the
 * scene, run frames until it has settled, then take the picture. Three callbacks, `shot`, `tick`
 * and `load`, do this work and are also handed to the separate tours. The stops share one save, so
 * keys set for one are still there for the next unless they are reset, and the order of the stops
 * matters.
 */
#include <cmath>
#include <functional>
#include <string>
#include <ostream>
#include <unistd.h>

#include "app/autoplay/AutoplaySession.h"
#include "app/tools/Tools.h"
#include "app/tools/InteriorTour.h"
#include "app/tools/LampTour.h"
#include "app/tools/SpeakerTour.h"
#include "app/tools/TourSteps.h"
#include "app/tools/LanguageTour.h"
#include "app/tools/SlideShowTour.h"
#include "engine/core/Engine.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/render/Capture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/CanvasMapping.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/services/DoubleUpRevenueBtn.h"
#include "game/services/RewardedAds.h"

namespace cwtools {
namespace {

constexpr double kFrame = kTourFrame;


// The end-of-day screen's doubling button (its object may be hidden).
DoubleUpRevenueBtn* FindDoubleUp(engine::Engine& e) {
    // Passing true extends the search to hidden objects.
    for (const auto& root : e.scene().roots())
        if (auto* b = root->GetComponentInChildren<DoubleUpRevenueBtn>(true)) return b;
    return nullptr;
}

}  // namespace

// A failed scene or picture sets the exit code to 1 and the tour goes on, so a single run reports
// as many problems as it can. A wrong argument count ends with 2 before anything is created.
int RunTour(const std::vector<std::string>& args, const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << "usage: counterweight tour DIR\n"
               "Plays through the scenes on a temporary save and writes one PNG picture per scene into DIR.\n";
        return 0;
    }
    if (args.size() != 1) {
        err << "usage: counterweight tour DIR\n";
        return 2;
    }
    const std::filesystem::path dir = args[0];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The process id keeps two tours running at once out of each other's save. The folder is
    // emptied first because an earlier process with the same id may have left one behind, and the
    // tour must start from a new game.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("counterweight-tour-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data, ec);

    int code = 0;
    std::vector<std::string> written;
    engine::Screen::SetSize(1280, 720);
    {
        // The inner block ends the engine's life before the save folder is removed below.
        engine::EngineOptions o;
        o.contentDir = contentDir;
        o.dataDir = data;
        // The same seed, here and in the bot's options, keeps the random draws alike from run to
        // run.
        o.seed = 7;
        o.analytics = false;
        engine::Engine e(o);
        // Only pictures really written are listed at the end; a failed one is reported at once.
        auto shot = [&](const std::string& name) {
            std::string why;
            const std::string path = (dir / name).string();
            if (engine::Screenshot(path, why)) {
                written.push_back(path);
            } else {
                err << "tour: " << why << "\n";
                code = 1;
            }
        };
        auto tick = [&] { e.Tick(kFrame); };
        // Callers skip their pictures when this returns false. The error has been printed and the
        // exit code set by then, so they need not report it again.
        auto load = [&](const std::string& scene) {
            std::vector<std::string> errors;
            if (e.LoadNow(scene, &errors)) return true;
            err << "tour: the scene '" << scene << "' does not load" << (errors.empty() ? "" : ": " + errors.front()) << "\n";
            code = 1;
            return false;
        };

        // The menu of a new game, the terms already accepted.
        SaveStore::SetInt("AcceptTerms", 1);
        if (load("emptymenu")) {
            // A condition that never holds turns RunUntil into a pause: 90 frames, or 1.5 seconds
            // of game time.
            RunUntil(tick, [] { return false; }, 90);
            shot("menu.png");
        }
        engine::Screen::SetSize(960, 720);
        SaveStore::SetString("LastGiftTime", engine::FormatGeneral(e.device().Now()));  // today's gift taken
        if (load("emptymenu")) {
            RunUntil(tick, [] { return false; }, 90);
            shot("menu_4x3.png");
        }
        engine::Screen::SetSize(1280, 720);
        // The next start on the fourth day of the gift row: day 4's gift just collected.
        for (int d = 0; d < 3; ++d) SaveStore::SetInt("GiftDay" + std::to_string(d), 1);
        // 25 hours back, 90000 seconds, puts the last gift more than a full day in the past, so
        // another is due. The three GiftDay keys set above make it the fourth.
        SaveStore::SetString("LastGiftTime", engine::FormatGeneral(e.device().Now().AddSeconds(-25 * 3600)));
        if (load("emptymenu")) {
            RunUntil(tick, [] { return false; }, 66);
            shot("gifts.png");
        }
        if (load("SlideShow")) {
            RunUntil(tick, [] { return false; }, 120);
            shot("slideshow.png");
        }
        // A free day (no story opening, no rating prompt) at the narrowest and the widest window
        // shapes, each up to the first balanced weighing.
        SaveStore::SetInt("Rated", 1);
        const struct { int width; const char* name; } shapes[] = {{960, "day_4x3.png"}, {1680, "day_21x9.png"}};
        for (const auto& shape : shapes) {
            // Written again for each shape, so both start from the same day whatever the play
            // before left in the save.
            SaveStore::SetInt("Days", 5);
            engine::Screen::SetSize(shape.width, 720);
            if (!load("Day")) continue;
            app::autoplay::AutoplayOptions ao;
            ao.days = 1;
            ao.seed = 7;
            // The session is made after the load because it plays the scene that is now running.
            app::autoplay::AutoplaySession bot(e, ao);
            if (ServeFirstCustomer(e, [&] { bot.Frame(kFrame); }, tick)) {
                shot(shape.name);
            } else {
                err << "tour: no customer was served in a minute of the day at " << shape.width << "x720\n";
                code = 1;
            }
        }
        engine::Screen::SetSize(1280, 720);
        // The same day at 16:9, played to the end of the day.
        SaveStore::SetInt("Days", 5);
        if (load("Day")) {
            app::autoplay::AutoplayOptions ao;
            ao.days = 1;
            ao.seed = 7;
            app::autoplay::AutoplaySession bot(e, ao);
            auto play = [&] { bot.Frame(kFrame); };
            if (ServeFirstCustomer(e, play, tick)) {
                shot("day.png");
            } else {
                err << "tour: no customer was served in a minute of the day\n";
                code = 1;
            }
            // At most 36000 frames, ten minutes of game time. The result is not used: the scene
            // reached afterwards decides whether the day ended, and on failure the bot's activity
            // is printed to show where it stopped.
            RunUntil(play, [&] { return bot.done(); }, 60 * 600);
            if (e.scene().name() == "EndDayScreen") {
                RunUntil(tick, [] { return false; }, 90);
                shot("endofday.png");
                // The doubling button's video, a second into its countdown.
                auto* dbl = FindDoubleUp(e);
                auto* net = e.GetModule<engine::LocalAdNetwork>();
                // The network needs time to have a video ready, so up to 120 frames pass before
                // the button is used.
                if (dbl && net && RunUntil(tick, [&] { return net->HasVideo(RewardedAds::Unit()); }, 120)) {
                    dbl->ShowRewardedVideo();
                    RunUntil(tick, [] { return false; }, 60);
                    shot("advideo.png");
                    // Closed early (no reward), so that the pictures after it show their scenes.
                    if (net->screen()) engine::GameObject::Destroy(net->screen());
                    RunUntil(tick, [] { return false; }, 5);
                } else {
                    err << "tour: no rewarded video came on the end-of-day screen\n";
                    code = 1;
                }
            } else {
                err << "tour: the day did not end (" << bot.bot().activity() << ")\n";
                code = 1;
            }
        }
        // The upgrades shop on a later visit (the guide done), with money to spend.
        SaveStore::SetInt("NewShopGuide", 1);
        SaveStore::SetFloat("Money", 1250);
        if (load("UpgradesScreen")) {
            RunUntil(tick, [] { return false; }, 60);
            shot("shop.png");
        }

        // The mini-games on the shelf: the child's tower of three blocks and the carpenter's nails.
        const struct { const char* quest; const char* picture; } games[] = {{"Child", "tower.png"}, {"Carpenter", "nails.png"}};
        for (const auto& g : games) {
            SaveStore::SetInt("Days", 5);
            // The quest key brings the mini-game to the day and is set back to 0 after the
            // picture, so the tower does not appear in the nails picture.
            SaveStore::SetInt(g.quest, 1);
            SaveStore::SetInt("NailsHitsCurrentAmount", 12);
            if (!load("Day")) continue;
            RunUntil(tick, [] { return false; }, 30);
            if (std::string(g.quest) == "Child") {
                // Three blocks put one on another over the first, as a player stacks them.
                engine::GameObject* base = engine::GameObject::Find("MiniGames/Props/Tower/Block0");
                const char* upper[] = {"MiniGames/Props/Tower/Block1", "MiniGames/Props/Tower/Block2"};
                // Without the first block the loop does not run, and the picture is taken with the
                // blocks as they stand.
                for (int i = 0; i < 2 && base; ++i) {
                    if (engine::GameObject* b = engine::GameObject::Find(upper[i])) {
                        // The base is read again on each turn, as it may have shifted while
                        // settling. The blocks go 0.85 and 1.70 above it.
                        const engine::Vec3 p = base->transform().position();
                        b->transform().position({p.x, p.y + 0.85f * static_cast<float>(i + 1), p.z});
                    }
                    // Lets this block settle before the next is put on it.
                    RunUntil(tick, [] { return false; }, 40);
                }
            }
            RunUntil(tick, [] { return false; }, 60);
            shot(g.picture);
            SaveStore::SetInt(g.quest, 0);
        }
        // The cookie machine: a star cut, glazed in three stripes and sprinkled, by pointer events.
        SaveStore::SetFloat("Money", 50);
        if (load("Cookietron")) {
            // Gives the screen point at the middle of a UI object, or (0, 0) when the object is
            // missing, so that a changed layout does not stop the tour.
            auto at = [&](const char* path) {
                engine::GameObject* o = engine::GameObject::Find(path);
                if (!o || !o->rectTransform()) return engine::Vec2{0, 0};
                const engine::Rect r = o->rectTransform()->WorldRect();
                return engine::CanvasMapping::CanvasToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
            };
            // Only queues the event; the caller has to tick for the game to take it in.
            auto pointer = [](engine::InputEvent::Type type, engine::Vec2 p) {
                engine::InputEvent e{};
                e.type = type;
                e.position = p;
                engine::Input::Queue(e);
            };
            // The dough is worked in world coordinates, unlike the buttons, which are found
            // through the canvas.
            auto world = [&](float x, float y) { return engine::Camera::main()->WorldToScreenPoint({x, y}); };
            // Press and release go into separate frames, so the game sees the pointer held for one
            // frame in between.
            auto click = [&](engine::Vec2 p) {
                pointer(engine::InputEvent::Type::PointerDown, p);
                tick();
                pointer(engine::InputEvent::Type::PointerUp, p);
                tick();
            };
            RunUntil(tick, [] { return false; }, 60);
            // The shape has to be cut before the glaze and sprinkles below can go on it.
            click(at("Canvas/Right/Forms/Form2"));
            RunUntil(tick, [] { return false; }, 60);
            const char* stripes[] = {"Canvas/Palette/Viewport/Content/Swatch_flame", "Canvas/Palette/Viewport/Content/Swatch_yellow",
                                     "Canvas/Palette/Viewport/Content/Swatch_water"};
            for (int i = 0; i < 3; ++i) {
                click(at(stripes[i]));
                // The three stripes lie at 0.9, 0 and -0.9.
                const float y = 0.9f - 0.9f * i;
                pointer(engine::InputEvent::Type::PointerDown, world(-2.2f, y));
                tick();
                for (int k = 1; k <= 40; ++k) {
                    // Forty steps of 0.11 cross from -2.2 to 2.2. Odd steps are raised by 0.2,
                    // which makes the stroke a zigzag; step 40 is even, so it ends exactly where
                    // the release follows.
                    pointer(engine::InputEvent::Type::PointerMove, world(-2.2f + 4.4f * k / 40, y + 0.2f * (k % 2)));
                    tick();
                }
                pointer(engine::InputEvent::Type::PointerUp, world(2.2f, y));
                tick();
            }
            click(at("Canvas/Right/Brushes/Brush1"));
            // Eight taps run from x = -1.2 to 1.25, with the height cycling through -1.4, -1.1 and
            // -0.8 so the sprinkles do not fall in one line.
            for (int k = 0; k < 8; ++k) click(world(-1.2f + 0.35f * k, -1.4f + 0.3f * (k % 3)));
            RunUntil(tick, [] { return false; }, 30);
            shot("cookie_machine.png");
        }
        // The kitchen: sugar tapped into the boiler, butter carried over it (tilted), page 3 open.
        for (const char* ing : {"Sugar", "Flour", "Butter", "Milk", "Eggs", "Honey", "Cocoa", "Nuts", "Berries", "Apples", "Gelatin", "Vanilla", "Lemon"})
            SaveStore::SetInt(std::string("Is") + ing + "Unlock", 1);
        if (load("Kitchen")) {
            // Aims at the object's pivot rather than the middle of its rectangle.
            auto centre = [&](const char* path) {
                engine::GameObject* o = e.scene().FindByPath(path);
                return o ? engine::CanvasMapping::CanvasToScreen(o->rectTransform()->canvasPivot()) : engine::Vec2{0, 0};
            };
            // Unlike the cookie machine's helper, this one runs a frame after each event, so the
            // calls below need no tick of their own.
            auto pointer = [&](engine::InputEvent::Type type, engine::Vec2 p) {
                engine::InputEvent ev{};
                ev.type = type;
                ev.position = p;
                engine::Input::Queue(ev);
                tick();
            };
            RunUntil(tick, [] { return false; }, 20);
            // Two taps on the right page, each turning the book once.
            for (int i = 0; i < 2; ++i) {
                pointer(engine::InputEvent::Type::PointerDown, centre("Canvas/Book/RightPage"));
                pointer(engine::InputEvent::Type::PointerUp, centre("Canvas/Book/RightPage"));
            }
            pointer(engine::InputEvent::Type::PointerDown, centre("Canvas/Shelf/Viewport/Row/Sugar/Icon"));
            pointer(engine::InputEvent::Type::PointerUp, centre("Canvas/Shelf/Viewport/Row/Sugar/Icon"));
            const engine::Vec2 from = centre("Canvas/Shelf/Viewport/Row/Butter/Icon");
            // The end point is 90 and 60 pixels off the boiler's pivot.
            const engine::Vec2 to = centre("Canvas/Boiler") + engine::Vec2{-90, -60};
            pointer(engine::InputEvent::Type::PointerDown, from);
            // Twelve even moves, the last one exactly on `to`.
            for (int k = 1; k <= 12; ++k) pointer(engine::InputEvent::Type::PointerMove, from + (to - from) * (k / 12.0f));
            RunUntil(tick, [] { return false; }, 10);
            // Taken before the release, while the butter is still held. The release after it ends
            // the drag, so the next scene does not start with the pointer down.
            shot("kitchen.png");
            pointer(engine::InputEvent::Type::PointerUp, to);
        }
        // A free day of chapter 2: the quiz host's first question with its answer buttons.
        SaveStore::SetInt("Days", 15);
        SaveStore::SetInt("Chapter", 2);
        // No visits on record yet, so the host begins with the first question.
        SaveStore::SetInt("QuizVisits", 0);
        // The visitor is drawn when the day loads: a day the draw sends nobody is loaded again.
        bool asked = false;
        // Up to 16 loads are tried. The loop ends early once a question is on screen, or when the
        // scene does not load.
        for (int attempt = 0; attempt < 16 && !asked && load("Day"); ++attempt) {
            app::autoplay::AutoplayOptions ao;
            ao.seed = 7;
            app::autoplay::AutoplaySession bot(e, ao);
            auto answers = [&] {
                const engine::GameObject* a = e.scene().FindByPath("Canvas/Chapter1/QuizAnswers");
                return a && a->activeInHierarchy();
            };
            const engine::GameObject* host = e.scene().FindByPath("Chapter1/QuizHost/Body");
            // A few frames for the visitor to appear before looking for the host. Without him the
            // day is given up here, which saves playing a whole minute for nothing.
            RunUntil(tick, [] { return false; }, 10);
            if (!host || !host->activeInHierarchy()) continue;
            // The bot plays until the answer buttons show and is then left idle, so the question
            // stays unanswered for the picture.
            asked = RunUntil([&] { bot.Frame(kFrame); }, answers, 60 * 60);
        }
        if (asked) {
            RunUntil(tick, [] { return false; }, 150);
            shot("interview.png");
        } else {
            err << "tour: the quiz host asked nothing on a chapter 2 free day\n";
            code = 1;
        }
        // Chapter 2: the candidate's first visit, the strange girl's stones on the tray, and the
        // festival organizer called to a free day.
        SaveStore::SetInt("QuizVisits", 9);
        // The rows with the value 15 name the day set for the quiz above, so those visits fall on
        // the day being loaded; the other two keys are plain switches.
        const struct { const char* key; int value; const char* picture; } chapter2[] = {
            {"Kandidat0dtc", 15, "candidate.png"}, {"StrangeGirl", 1, "stones.png"}, {"CallOrganizer", 1, "organizer.png"},
            {"RegularsVisitsDay", 15, "regular.png"}};  // the clockmaker on the free day stated for him
        for (const auto& c : chapter2) {
            // (the machine open only for the organizer's day, so the draw sends her on no other)
            SaveStore::SetInt("CookietronButton", std::string(c.key) == "CallOrganizer" ? 1 : 0);
            SaveStore::SetInt("OrganizerVisits", 0);
            SaveStore::SetInt(c.key, c.value);
            if (!load("Day")) continue;
            // Five seconds of plain frames with no bot, so the visitor arrives but is not served.
            RunUntil(tick, [] { return false; }, 300);
            shot(c.picture);
            // Clears the visit so that it does not return in the next row's picture.
            SaveStore::SetInt(c.key, 0);
        }
        SaveStore::SetInt("CookietronButton", 0);
        // These three report only through the shared callbacks. The tours after them can also fail
        // by waiting in vain, so they return a message to print.
        TourInterior(load, tick, shot);
        TourInteriorShapes(e, load, tick, shot);
        TourLamp(e, load, tick, shot);
        if (std::string why; !TourSpeakers(e, load, tick, shot, why)) {
            err << "tour: the story characters speaking: " << why << "\n";
            code = 1;
        }
        if (std::string why; !TourLanguages(e, load, tick, shot, why)) {
            err << "tour: the day in both languages: " << why << "\n";
            code = 1;
        }
        if (load("FirstChapterToSecond")) {
            RunUntil(tick, [] { return false; }, 120);
            shot("chapter1to2.png");
        }
        if (std::string why; !TourSlideShows(e, load, tick, shot, why)) {
            err << "tour: the slide shows: " << why << "\n";
            code = 1;
        }
        // Chapter 3: the cookie-only shop with an order on the plate, then the strange scales'
        // day once the crate's courier has gone, each played by the bot a while.
        SaveStore::SetInt("Chapter", 3);
        for (const char* key : {"RegularsVisits", "NeighbourVisits", "CurrentProducer"}) SaveStore::SetInt(key, 9);
        const struct { const char* key; const char* picture; } chapter3[] = {{"Bankir_3_0", "cookie_shop.png"}, {"Cratedtc", "strange_scales.png"}};
        for (const auto& c3 : chapter3) {
            SaveStore::SetInt("Days", 30);
            // The crate's key holds a day number, 30 like Days, while the banker's is a plain
            // switch.
            SaveStore::SetInt(c3.key, std::string(c3.key) == "Cratedtc" ? 30 : 1);
            if (!load("Day")) continue;
            app::autoplay::AutoplayOptions ao;
            ao.seed = 7;
            app::autoplay::AutoplaySession bot(e, ao);
            auto play = [&] { bot.Frame(kFrame); };
            // The bot plays to the first balanced weighing and then holds still for the picture.
            if (ServeFirstCustomer(e, play, tick)) {
                shot(c3.picture);
            } else {
                err << "tour: no customer was served on the chapter 3 day (" << c3.picture << ")\n";
                code = 1;
            }
        }
        // Chapter 4: the evidence board with three cards open, the final on the last one and
        // the closing slide show.
        SaveStore::SetInt("Days", 40);
        SaveStore::SetInt("Chapter", 4);
        SaveStore::SetInt("Investigator0", 2);
        SaveStore::SetInt("InvestigationEvidence", 1);
        // Cards 0, 1 and 2 are marked as opened in the save, not by playing.
        for (int i = 0; i < 3; ++i) SaveStore::SetInt("OpenedEvidence" + std::to_string(i), 1);
        if (load("Day")) {
            RunUntil(tick, [] { return false; }, 30);
            if (auto* button = e.scene().FindByPath("Canvas/Chapter4/BoardButton")) {
                const engine::Vec2 at = engine::CanvasMapping::CanvasToScreen(button->rectTransform()->canvasPivot());
                // Press and release each get a frame of their own, as in the earlier taps.
                for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
                    engine::InputEvent ev{};
                    ev.type = type;
                    ev.position = at;
                    engine::Input::Queue(ev);
                    tick();
                }
                RunUntil(tick, [] { return false; }, 30);
                shot("board.png");
            }
        }
        // Equal to Days, still 40 from above, so the final falls on this day. It is set only after
        // the board's picture, which needs the day without it.
        SaveStore::SetInt("Investigator1dtc", 40);
        if (load("Day")) {
            app::autoplay::AutoplayOptions ao;
            ao.seed = 7;
            app::autoplay::AutoplaySession bot(e, ao);
            // Both the man and his bubble must be visible, so the picture does not come before he
            // speaks.
            auto walking = [&] {
                const engine::GameObject* bubble = e.scene().FindByPath("Canvas/Chapter4/BubblePodvalny");
                const engine::GameObject* man = e.scene().FindByPath("Chapter4/FinalScene/Podvalny");
                return man && man->activeInHierarchy() && bubble && bubble->activeInHierarchy();
            };
            if (RunUntil([&] { bot.Frame(kFrame); }, walking, 60 * 60)) {
                // One more second with the bot idle before the picture.
                RunUntil(tick, [] { return false; }, 60);
                shot("final.png");
            } else {
                err << "tour: the final did not play on the last card's day\n";
                code = 1;
            }
        }
        if (load("FinalSlideShow")) {
            RunUntil(tick, [] { return false; }, 120);
            shot("finalslideshow.png");
        }
    }
    // The engine is gone by now, so nothing is using the save. The error code form keeps a failed
    // removal from throwing and losing the report below.
    std::filesystem::remove_all(data, ec);
    for (auto& p : written) out << p << "\n";
    out << "tour: " << written.size() << " picture(s) in " << dir.string() << "\n";
    return code;
}

}  // namespace cwtools
