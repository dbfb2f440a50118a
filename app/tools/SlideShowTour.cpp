/*
 * Loads five slide show scenes in turn and pictures each once its current slide is fully visible.
 * A scene that fails to load or to show a slide is skipped and the rest are still taken, so one
 * bad scene costs one picture.
 */
#include "app/tools/SlideShowTour.h"

#include "app/tools/TourSteps.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/presentation/Slide.h"
#include "game/presentation/SlideShow.h"

namespace cwtools {
namespace {

SlideShow* FindSlideShow(engine::Engine& e) {
    for (const auto& root : e.scene().roots())
        if (auto* s = root->GetComponentInChildren<SlideShow>(true)) return s;
    return nullptr;
}

// The slide the show is on is fully shown (its fade-in done, the blackout not over it).
bool SlideShown(engine::Engine& e) {
    SlideShow* show = FindSlideShow(e);
    if (!show || show->_slides.empty() || show->finishing()) return false;
    // index() runs one ahead of the slide on screen: 1 means _slides[0], and 0 means that no slide
    // has started yet.
    const int on = show->index() - 1;
    if (on < 0 || on >= static_cast<int>(show->_slides.size()) || !show->_slides[on]) return false;
    const engine::GameObject& slide = show->_slides[on]->gameObject();
    const auto* group = slide.GetComponent<engine::CanvasGroup>();
    // A slide without a CanvasGroup has no fade to wait for. The threshold is a little under 1 so
    // that rounding in the fade does not hold the picture back.
    return slide.activeInHierarchy() && (!group || group->alpha >= 0.999f);
}

}  // namespace

bool TourSlideShows(engine::Engine& e, const std::function<bool(const std::string&)>& load, const std::function<void()>& tick,
                    const std::function<void(const std::string&)>& shot, std::string& why) {
    const struct {
        const char* scene;
        const char* picture;
    } shows[] = {{"ToCookietron", "to_cookietron.png"},
                 {"SecondChapterToThird", "chapter2to3.png"},
                 {"KitchenSlideShow", "kitchen_slideshow.png"},
                 {"ToChamberOfSecrets", "to_chamber.png"},
                 {"ThirdChapterToFourth", "chapter3to4.png"}};
    bool ok = true;
    for (const auto& s : shows) {
        if (!load(s.scene)) {
            ok = false;
            continue;
        }
        if (!RunUntil(tick, [&] { return SlideShown(e); }, 60 * 5)) {
            // Failures are joined with "; ", so the caller gets one line naming each scene that
            // timed out. The limit is 300 frames, 5 seconds at 60 a second.
            why += std::string(why.empty() ? "" : "; ") + s.scene + ": no slide was fully shown in 5 s";
            ok = false;
            continue;
        }
        RunUntil(tick, [] { return false; }, 10);
        shot(s.picture);
    }
    return ok;
}

}  // namespace cwtools
