/*
 * Sets up a day, a language and a window width for each story visit, loads the day and pictures
 * the first bubble that has finished typing. No bot plays here: plain frames run until the
 * character speaks. The language and window size are put back at the end for the tours that
 * follow.
 */
#include "app/tools/SpeakerTour.h"

#include <string>
#include <vector>

#include "app/tools/TourSteps.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Typewriter.h"
#include "game/progress/SaveStore.h"

namespace cwtools {
namespace {

// One of the bubbles is shown and has finished typing.
bool Typed(engine::Engine& e, const std::vector<std::string>& bubbles) {
    // Several paths can be given because any one speaker is enough. Hidden bubbles are passed
    // over, so a typewriter idle in a bubble not yet shown does not count as finished speech.
    for (const std::string& path : bubbles) {
        const engine::GameObject* b = e.scene().FindByPath(path);
        if (!b || !b->activeInHierarchy()) continue;
        const auto* t = b->GetComponentInChildren<engine::Typewriter>();
        if (t && !t->isTyping()) return true;
    }
    return false;
}

}  // namespace

bool TourSpeakers(engine::Engine& e, const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
                  const std::function<void(const std::string&)>& shot, std::string& why) {
    const std::string thirdDay = "Customers/BanditsThirdDay/Canvas/";
    const struct {
        int days, width, language;
        const char* key;  // set to the day for the visit, 0 afterwards
        std::vector<std::string> bubbles;
        const char* picture;
    } views[] = {
        {2, 1280, 1, nullptr, {"Customers/BankirSecondDay/Canvas/Bubble"}, "speaker_banker_ru.png"},
        {15, 960, 1, "Kandidat0dtc", {"Canvas/Chapter2/BubbleKandidat0"}, "speaker_ru_4x3.png"},
        {3, 1680, 0, nullptr, {thirdDay + "PepperBuble", thirdDay + "WolfBuble", thirdDay + "FlowerBuble"}, "speaker_21x9.png"},
    };
    bool ok = true;
    for (const auto& v : views) {
        SaveStore::SetInt("Days", v.days);
        SaveStore::SetInt("Language", v.language);
        if (v.key) SaveStore::SetInt(v.key, v.days);
        // At a height of 720, 1280 gives 16:9, 960 gives 4:3 and 1680 gives 21:9 (7:3).
        engine::Screen::SetSize(v.width, 720);
        if (load("Day")) {
            // Up to 1200 frames for the phrase, then 20 more before the picture.
            if (RunUntil(tick, [&] { return Typed(e, v.bubbles); }, 60 * 20)) {
                RunUntil(tick, [] { return false; }, 20);
                shot(v.picture);
            } else {
                why = std::string("nobody spoke for ") + v.picture;
                ok = false;
            }
        }
        // Cleared whether or not the picture was taken, so this visit does not turn up in the next
        // view.
        if (v.key) SaveStore::SetInt(v.key, 0);
    }
    SaveStore::SetInt("Language", 0);
    engine::Screen::SetSize(1280, 720);
    return ok;
}

}  // namespace cwtools
