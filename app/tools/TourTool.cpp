#include <cmath>
#include <functional>
#include <ostream>
#include <unistd.h>

#include "app/autoplay/AutoplaySession.h"
#include "app/tools/Tools.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/render/Capture.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"
#include "game/services/DoubleUpRevenueBtn.h"
#include "game/services/RewardedAds.h"

namespace cwtools {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Frames until `ready` holds (true) or `limit` frames have passed (false).
bool RunUntil(const std::function<void()>& frame, const std::function<bool()>& ready, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (ready()) return true;
        frame();
    }
    return ready();
}

// A customer's goods on the left pan and the counter-weights opposite them in balance.
bool Balanced(engine::Engine& e) {
    for (auto& root : e.scene().roots()) {
        DayLogic* day = root->GetComponentInChildren<DayLogic>();
        if (!day) continue;
        Scales* s = day->CurrentScales();
        if (!s || !s->LeftPot || !s->RightPot || !day->HasClient || !day->ThatRandom || !s->LeftPot->Holds(day->ThatRandom)) return false;
        return s->RightPot->Weight > 0 && std::fabs(s->LeftPot->Weight - s->RightPot->Weight) < 1e-5f;
    }
    return false;
}

bool CustomerDoneSpeaking(engine::Engine& e) {
    for (auto& root : e.scene().roots())
        if (DayLogic* day = root->GetComponentInChildren<DayLogic>()) return !day->CurrentCustomer() || day->CurrentCustomer()->TypingDone();
    return true;
}

// The end-of-day screen's doubling button (its object may be hidden).
DoubleUpRevenueBtn* FindDoubleUp(engine::Engine& e) {
    for (const auto& root : e.scene().roots())
        if (auto* b = root->GetComponentInChildren<DoubleUpRevenueBtn>(true)) return b;
    return nullptr;
}

}  // namespace

int RunTour(const std::vector<std::string>& args, const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: counterweight tour DIR\n";
        return 2;
    }
    const std::filesystem::path dir = args[0];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("counterweight-tour-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data, ec);

    int code = 0;
    std::vector<std::string> written;
    engine::Screen::SetSize(1280, 720);
    {
        engine::EngineOptions o;
        o.contentDir = contentDir;
        o.dataDir = data;
        o.seed = 7;
        o.analytics = false;
        engine::Engine e(o);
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
            RunUntil(tick, [] { return false; }, 90);
            shot("menu.png");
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
            SaveStore::SetInt("Days", 5);
            engine::Screen::SetSize(shape.width, 720);
            if (!load("Day")) continue;
            app::autoplay::AutoplayOptions ao;
            ao.days = 1;
            ao.seed = 7;
            app::autoplay::AutoplaySession bot(e, ao);
            if (RunUntil([&] { bot.Frame(kFrame); }, [&] { return Balanced(e); }, 60 * 60)) {
                RunUntil(tick, [&] { return CustomerDoneSpeaking(e); }, 240);
                RunUntil(tick, [] { return false; }, 30);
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
            if (RunUntil(play, [&] { return Balanced(e); }, 60 * 60)) {
                // The bot holds still while the pans level out and the customer finishes speaking.
                RunUntil(tick, [&] { return CustomerDoneSpeaking(e); }, 240);
                RunUntil(tick, [] { return false; }, 30);
                shot("day.png");
            } else {
                err << "tour: no customer was served in a minute of the day\n";
                code = 1;
            }
            RunUntil(play, [&] { return bot.done(); }, 60 * 600);
            if (e.scene().name() == "EndDayScreen") {
                RunUntil(tick, [] { return false; }, 90);
                shot("endofday.png");
                // The doubling button's video, a second into its countdown.
                auto* dbl = FindDoubleUp(e);
                auto* net = e.GetModule<engine::LocalAdNetwork>();
                if (dbl && net && RunUntil(tick, [&] { return net->HasVideo(RewardedAds::Unit()); }, 120)) {
                    dbl->ShowRewardedVideo();
                    RunUntil(tick, [] { return false; }, 60);
                    shot("advideo.png");
                } else {
                    err << "tour: no rewarded video came on the end-of-day screen\n";
                    code = 1;
                }
            } else {
                err << "tour: the day did not end (" << bot.bot().activity() << ")\n";
                code = 1;
            }
        }
    }
    std::filesystem::remove_all(data, ec);
    for (auto& p : written) out << p << "\n";
    out << "tour: " << written.size() << " picture(s) in " << dir.string() << "\n";
    return code;
}

}  // namespace cwtools
