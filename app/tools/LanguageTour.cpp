/*
 * Plays one day twice with the same seed, first in English and then with the bot switching the
 * language during play, and pictures a served customer each time. The bot's session is made after
 * the scene has loaded, and the same session both switches the language and serves the customer.
 */
#include "app/tools/LanguageTour.h"

#include "app/autoplay/AutoplaySession.h"
#include "app/tools/TourSteps.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/day/Customer.h"
#include "game/day/DayLogic.h"
#include "game/progress/SaveStore.h"
#include "game/scales/Pot.h"
#include "game/scales/Scales.h"

namespace cwtools {
namespace {

constexpr double kFrame = kTourFrame;
constexpr int kDay = 5;

}  // namespace

bool TourLanguages(engine::Engine& e, const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
                   const std::function<void(const std::string&)>& shot, std::string& why) {
    SaveStore::SetInt("Rated", 1);
    SaveStore::SetInt("Language", 0);
    for (int pass = 0; pass < 2; ++pass) {
        SaveStore::SetInt("Days", kDay);
        if (!load("Day")) {
            why = "the day does not load";
            return false;
        }
        app::autoplay::AutoplayOptions ao;
        ao.days = 1;
        ao.seed = 7;
        // 0 in the first pass, so the wait below applies to the second pass alone.
        ao.switchLanguageDay = pass == 1 ? kDay : 0;
        app::autoplay::AutoplaySession bot(e, ao);
        auto play = [&] { bot.Frame(kFrame); };
        // The switch must come before the serving, or the second picture could still show English.
        // The limit is 60 * 60 = 3600 frames.
        if (pass == 1 && !RunUntil(play, [&] { return bot.bot().languageStats().day == kDay; }, 60 * 60)) {
            why = "the bot did not switch the language in a minute of the day";
            return false;
        }
        // A weighing balanced in the language now shown, and the customer's answer to it.
        if (!ServeFirstCustomer(e, play, tick)) {
            why = "no customer was served in a minute of the day";
            return false;
        }
        shot(pass == 0 ? "day_en.png" : "day_ru.png");
    }
    SaveStore::SetInt("Language", 0);  // the pictures after these are in English
    return true;
}

}  // namespace cwtools
