/*
 * Frame handles two scenes: on the end-of-day screen it decides whether to enter the kitchen, and
 * in the kitchen it hands over to Kitchen, which works as a small state machine. Its state is
 * _recipe and _next: the ingredients are dragged one by one, then the cook button is pressed, then
 * another recipe is chosen. Each call makes at most one tap or drag and sets a wait to let the
 * scene catch up. A change of scene resets all of this.
 */
#include "app/autoplay/KitchenBot.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/CanvasMapping.h"
#include "game/minigames/cooking/Boiler.h"
#include "game/minigames/cooking/Ingredient.h"
#include "game/minigames/cooking/RecipePage.h"
#include "game/minigames/cooking/RecipesBook.h"
#include "game/minigames/cooking/RecipesBookPresenter.h"
#include "game/progress/SaveStore.h"

namespace app::autoplay {

namespace {
const std::string kRow = "Canvas/Shelf/Viewport/Row/";

// The store marks a sweet that has run out with -2, so a count of 0 does not qualify here.
bool OutOfStock(const std::string& key) { return SaveStore::GetInt(key) == -2; }
}  // namespace

bool KitchenBot::Frame(const std::string& scene, Hand& hand, const Observer& see) {
    if (scene != _lastScene) {
        _lastScene = scene;
        _wait = 20;
        _recipe = -1;
        _next = 0;
        _leaving = false;
        if (scene == "ToChamberOfSecrets") engine::LogInfo("autoplay: every sweet restored, the slide show ToChamberOfSecrets opened");
    }
    if (scene != "EndDayScreen" && scene != "Kitchen") return false;
    if (scene == "EndDayScreen") {
        // Opened only while a sweet is out of stock and the story has shown the way in.
        engine::GameObject* button = see.Object("Canvas/Kitchen");
        if (!Observer::Shown(button)) return false;
        bool missing = false;
        for (int g : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15}) missing = missing || OutOfStock("Candy" + std::to_string(g));
        if (!missing || _leaving) return false;
        // The wait is counted only after the checks above, so the end-of-day screen is held up
        // only when the kitchen is going to be opened. The comma expression takes one frame off
        // and returns true.
        if (_wait > 0) return --_wait, true;
        if (TapObject("Canvas/Kitchen", hand, see)) {
            ++_stats.visits;
            _leaving = true;  // once per showing of the screen
            _wait = 30;
        }
        return true;
    }
    if (_wait > 0) return --_wait, true;
    return Kitchen(hand, see);
}

bool KitchenBot::TapObject(const std::string& path, Hand& hand, const Observer& see) {
    auto p = see.TapPoint(see.Object(path));
    if (!p) return false;
    hand.Click(*p);
    return true;
}

// The first recipe of the book for a sweet out of stock whose ingredients are all on the shelf.
int KitchenBot::NextRecipe(const Observer& see) const {
    auto* book = see.Find<Cooking::Recipes::RecipesBook>();
    if (!book) return -1;
    for (std::size_t i = 0; i < book->Recipes().size(); ++i) {
        const auto& r = book->Recipes()[i];
        if (!OutOfStock(r.CandyPPID())) continue;
        bool all = true;
        // One ingredient not shown on the shelf rules out the whole recipe, and the search goes on
        // to the next.
        for (const Cooking::Ingredient* ing : r.Ingridients()) all = all && Observer::Shown(see.Object(kRow + ing->NameEng()));
        if (all) return static_cast<int>(i);
    }
    return -1;
}

bool KitchenBot::Kitchen(Hand& hand, const Observer& see) {
    auto* boiler = see.Find<Cooking::Boiler>();
    auto* book = see.Find<Cooking::Recipes::RecipesBook>();
    auto* pages = see.Find<RecipesBookPresenter>();
    if (!boiler || !book || !pages) return false;
    if (boiler->IsCooking()) return true;
    // _next runs one past the ingredient count to mark a cooked recipe. With three ingredients, 0
    // to 2 are drags, 3 is the cook press, and 4 leads here to a new choice.
    if (_recipe < 0 || _next > book->Recipes()[_recipe].Ingridients().size()) {
        _recipe = NextRecipe(see);
        _next = 0;
        // Nothing left can be cooked, so the bot leaves; if the tap fails, the next call searches
        // again and retries.
        if (_recipe < 0) {
            if (TapObject("Canvas/Back", hand, see)) _wait = 60;
            return true;
        }
    }
    // The book open at the sweet's page.
    const auto* page = pages->_recipePresenters[pages->index()]->GetComponent<Cooking::RecipePage>();
    const int shown = page ? page->_recipeIndex : pages->index();
    // Turns one page per tap and compares again on the next call, so it gets to the recipe from
    // either side.
    if (shown != _recipe) {
        if (TapObject(shown < _recipe ? "Canvas/Book/RightPage" : "Canvas/Book/LeftPage", hand, see)) _wait = 6;
        return true;
    }
    const auto& ings = book->Recipes()[_recipe].Ingridients();
    if (_next == ings.size()) {
        if (TapObject("Canvas/Cook", hand, see)) {
            ++_stats.cooked;
            engine::LogInfo("autoplay: cooked " + book->Recipes()[_recipe].Name());
            // Moves on only after a tap that landed, so a failed press is repeated.
            ++_next;  // the next frame after the show picks another recipe
            _wait = 10;
        }
        return true;
    }
    // The ingredient's slot inside the shelf's window, then carried into the boiler.
    const std::string slot = kRow + ings[_next]->NameEng();
    engine::GameObject* icon = see.Object(slot + "/Icon");
    engine::GameObject* view = see.Object("Canvas/Shelf/Viewport");
    if (!icon || !view) return false;
    const engine::Rect r = view->rectTransform()->WorldRect();
    const float x = see.Object(slot)->rectTransform()->canvasPivot().x;
    // The slot must lie at least 40 canvas units inside both edges before it is gripped. For a
    // window from 100 to 500, x has to be between 140 and 460; otherwise an arrow is tapped and
    // the position is read afresh after the wait.
    if (x < r.x + 40 || x > r.x + r.w - 40) {
        if (TapObject(x < r.x + 40 ? "Canvas/Shelf/LeftArrow" : "Canvas/Shelf/RightArrow", hand, see)) _wait = 25;
        return true;
    }
    auto from = see.TapPoint(icon);
    if (!from) return true;
    // The drop point is set 60 canvas units off the boiler's pivot and converted to screen pixels,
    // which is what Hand works in.
    const engine::Vec2 to = engine::CanvasMapping::CanvasToScreen(boiler->gameObject().rectTransform()->canvasPivot() + engine::Vec2{0, 60});
    hand.Drag(*from, to, 12);
    ++_stats.dragged;
    ++_next;
    _wait = 4;
    return true;
}

}  // namespace app::autoplay
