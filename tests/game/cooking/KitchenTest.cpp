// The kitchen driven through the pointer: ingredients tapped and dragged into the boiler, the
// cook button, the recipe book, locked ingredients and the secret room after the last sweet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/minigames/cooking/Boiler.h"
#include "game/minigames/cooking/Ingredient.h"
#include "game/minigames/cooking/IngredientPresenter.h"
#include "game/minigames/cooking/IngredientsUnlocker.h"
#include "game/minigames/cooking/RecipeChecker.h"
#include "game/minigames/cooking/RecipeFinder.h"
#include "game/minigames/cooking/RecipesBook.h"
#include "game/minigames/cooking/RecipesBookPresenter.h"
#include "game/presentation/SlideShow.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneTransition.h"
#include "tests/support/InputDriver.h"
#include "tests/support/SceneFixture.h"

namespace {

using Cooking::Boiler;
using Cooking::IngredientPresenter;

// Cooks in the shipped kitchen through taps and drags and checks which sweets are stored, what
// returns to the shelf and when the secret room opens. OpenKitchen writes the unlock keys before
// loading, because they decide which slots are active. Tap and DragToBoiler first bring a slot
// into view through Reach; Cook then presses the button and ShowEnded waits for the boiler to
// finish. The Candy keys link the parts: tests set them to -2 beforehand and a successful cook
// turns them into 1. The final test skips the pointer and calls the recipe matching directly.
const char* kRow = "Canvas/Shelf/Viewport/Row/";
// Each name is built into a key such as IsSugarUnlock. Cinnamon is left out because a story event
// unlocks it.
const std::vector<std::string> kEveryday = {"Sugar", "Flour", "Butter", "Milk", "Eggs", "Honey", "Cocoa",
                                            "Nuts", "Berries", "Apples", "Gelatin", "Vanilla", "Lemon"};
// The twelve goods that must all be stored as 1 before the secret room opens. The numbers skip
// from 10 to 15; Candy11, for one, has no say in it.
const std::vector<int> kStoryGoods = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15};

class KitchenTest : public cwtest::SceneFixture {
protected:
    // Leaving cinnamon false writes nothing for it, so a value stored earlier stays in force.
    void OpenKitchen(bool cinnamon = false) {
        for (const std::string& i : kEveryday) SaveStore::SetInt("Is" + i + "Unlock", 1);
        if (cinnamon) SaveStore::SetInt("IsCinnamonUnlock", 1);
        LoadContentScene("Kitchen");
        StepFrames(2);
    }
    void Withdraw(const std::vector<int>& goods) {
        for (int g : goods) SaveStore::SetInt("Candy" + std::to_string(g), -2);
    }
    Boiler* TheBoiler() const { return Get<Boiler>("Canvas/Boiler"); }
    IngredientPresenter* Slot(const std::string& name) const { return Get<IngredientPresenter>(kRow + name); }
    std::string Icon(const std::string& name) const { return std::string(kRow) + name + "/Icon"; }
    // Lists the names in the order in which the ingredients went in, so a comparison with a vector
    // checks the sequence as well as the content.
    std::vector<std::string> InBoiler() const {
        std::vector<std::string> out;
        for (auto* i : TheBoiler()->Content().Ingredients()) out.push_back(i->NameEng());
        return out;
    }
    // Scrolls the shelf with its arrows until the slot lies inside the shelf's window.
    void Reach(const std::string& name) {
        // The window stands still while the row moves behind it, so its rectangle is read once and
        // the slot's position again in each round.
        const engine::Rect view = Find("Canvas/Shelf/Viewport")->rectTransform()->WorldRect();
        for (int i = 0; i < 10; ++i) {
            const engine::Vec2 c = Find(kRow + name)->rectTransform()->canvasPivot();
            // A margin of 40 units keeps the icon clear of the window's edges. With a window from
            // 100 to 900, the slot is accepted between 140 and 860.
            if (c.x < view.x + 40) ClickOn("Canvas/Shelf/LeftArrow");
            else if (c.x > view.x + view.w - 40) ClickOn("Canvas/Shelf/RightArrow");
            else return;
            // Lets the scrolling settle before the position is measured again; otherwise the loop
            // might press the arrow once too often.
            StepSeconds(0.4);
        }
        FAIL() << name << " never came into the shelf's window";
    }
    void Tap(const std::string& name) {
        Reach(name);
        ClickOn(Icon(name));
    }
    // Carries the icon to the boiler's centre (plus an offset in canvas units) and lets go.
    void DragToBoiler(const std::string& name, engine::Vec2 offset = {0, 0}) {
        Reach(name);
        // The start point is taken after Reach, since scrolling the shelf moves the icon.
        const engine::Vec2 from = cwtest::InputDriver::CentreOf(*Find(Icon(name)));
        const engine::Vec2 boiler = Find("Canvas/Boiler")->rectTransform()->canvasPivot();
        cwtest::InputDriver(*engine).Drag(from, cwtest::InputDriver::FromCanvas(boiler + offset), 8);
    }
    void Cook() { ClickOn("Canvas/Cook"); }
    // Gives false if the boiler is still cooking after six seconds, so callers assert the result
    // before they look at the emptied boiler.
    bool ShowEnded() { return StepUntil([this] { return !TheBoiler()->IsCooking(); }, 6); }
};

TEST_F(KitchenTest, TheSameIngredientsInAnyOrderCookTheSweet) {
    // Marshmallows are apples, sugar and eggs in the book.
    const std::vector<std::vector<std::string>> orders = {{"Eggs", "Sugar", "Apples"}, {"Apples", "Eggs", "Sugar"}};
    for (const auto& order : orders) {
        // The sweet is withdrawn again for each order. The 1 from the first round would otherwise
        // let the second pass without cooking.
        SaveStore::SetInt("Candy3", -2);
        OpenKitchen();
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Odd positions are tapped and even ones dragged, so each set of three mixes both ways
            // of filling the boiler.
            if (i % 2) Tap(order[i]);
            else DragToBoiler(order[i]);
        }
        EXPECT_EQ(InBoiler(), order);
        Cook();
        EXPECT_EQ(SaveStore::GetInt("Candy3"), 1) << "stored at once, before the show";
        ASSERT_TRUE(TheBoiler()->IsCooking());
        // After 2.2 seconds the show is still running, and its label and preview can be seen. The
        // storing was checked earlier because it does not wait for this.
        StepSeconds(2.2);
        EXPECT_EQ(Shown("Canvas/Notification/Label"), "You have cooked - Marshmallows");
        EXPECT_TRUE(Find("Canvas/Boiler/Cooked/Preview")->activeSelf());
        ASSERT_TRUE(ShowEnded());
        StepFrames(2);
        EXPECT_TRUE(InBoiler().empty());
        for (const std::string& i : order) {
            EXPECT_FALSE(Slot(i)->isUsed()) << i << " is back on the shelf";
            // Full opacity together with isUsed being false shows that the slot was fully given
            // back, in its look as well as in its state.
            EXPECT_FLOAT_EQ(Get<engine::Image>(Icon(i))->color.a, 1.0f);
        }
        EXPECT_FALSE(Find("Canvas/Boiler/Cooked/Preview")->activeSelf());
    }
}

TEST_F(KitchenTest, AWrongSetIsNoRecipeAndGoesBackToTheShelf) {
    // Lollipops are sugar and lemon: one more, one less, or another one is no recipe.
    const std::vector<std::vector<std::string>> wrong = {{"Sugar", "Lemon", "Milk"}, {"Lemon"}, {"Sugar", "Vanilla"}, {}};
    for (const auto& set : wrong) {
        SaveStore::SetInt("Candy1", -2);
        OpenKitchen();
        // The last set is empty, so nothing is tapped and the cook button is pressed on an empty
        // boiler. The shipped book has no recipe for that either.
        for (const std::string& i : set) Tap(i);
        for (const std::string& i : set) EXPECT_TRUE(Slot(i)->isUsed());
        Cook();
        EXPECT_EQ(Shown("Canvas/Notification/Label"), "There is no such recipe");
        // A refusal starts no show. The boiler is empty and the slots are free as soon as the
        // click has been handled, without any waiting.
        EXPECT_FALSE(TheBoiler()->IsCooking());
        EXPECT_TRUE(InBoiler().empty());
        for (const std::string& i : set) {
            EXPECT_FALSE(Slot(i)->isUsed());
            EXPECT_FLOAT_EQ(Get<engine::Image>(Icon(i))->color.a, 1.0f);
        }
        EXPECT_EQ(SaveStore::GetInt("Candy1"), -2);
    }
    // The language is stored before the kitchen is opened again, so that the next message comes
    // out in Russian.
    SaveStore::SetInt("Language", 1);
    OpenKitchen();
    Tap("Milk");
    Cook();
    EXPECT_EQ(Shown("Canvas/Notification/Label"), "Такого рецепта не существует");
}

TEST_F(KitchenTest, ATappedIngredientComesOutAgainWithASecondTap) {
    SaveStore::SetInt("Candy8", -2);
    OpenKitchen();
    Tap("Sugar");
    Tap("Milk");
    Tap("Milk");  // taken back out
    EXPECT_EQ(InBoiler(), std::vector<std::string>{"Sugar"});
    EXPECT_FALSE(Slot("Milk")->isUsed());
    // A used slot cannot be dragged in a second time.
    DragToBoiler("Sugar");
    // The drag must not add a second Sugar. A duplicate would also spoil the recipe cooked below,
    // since repeated ingredients count.
    EXPECT_EQ(InBoiler(), std::vector<std::string>{"Sugar"});
    Tap("Eggs");
    Cook();
    EXPECT_EQ(SaveStore::GetInt("Candy8"), 1);  // meringues
}

TEST_F(KitchenTest, AnIngredientDroppedBesideTheBoilerSpringsBack) {
    OpenKitchen();
    // The position is relative to the icon's parent, so scrolling the shelf does not alter it and
    // it can be compared after the drag.
    const engine::Vec2 home = Find(Icon("Sugar"))->rectTransform()->anchoredPosition;
    DragToBoiler("Sugar", {0, 330});  // beyond the 220 units of reach
    EXPECT_TRUE(InBoiler().empty());
    EXPECT_FALSE(Slot("Sugar")->isUsed());
    EXPECT_EQ(Find(Icon("Sugar"))->rectTransform()->anchoredPosition, home);
    DragToBoiler("Sugar", {0, 180});  // within reach
    EXPECT_EQ(InBoiler(), std::vector<std::string>{"Sugar"});
    EXPECT_TRUE(Slot("Sugar")->isUsed());
    // The icon returns to its place after a successful drop too. What tells the two outcomes apart
    // is isUsed and the boiler's content.
    EXPECT_EQ(Find(Icon("Sugar"))->rectTransform()->anchoredPosition, home);
}

TEST_F(KitchenTest, CarriedNearTheBoilerTheIconTiltsTowardsIt) {
    OpenKitchen();
    struct Case { float dx; float angle; float scaleX; };
    // The side of the boiler sets the sign: 120 to the left gives an angle of -40 and a mirrored
    // icon, 120 to the right gives 40 and no mirroring. Exactly above the centre counts as the
    // right side.
    const Case cases[] = {{-120, -40, -1}, {120, 40, 1}, {0, 40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        engine::GameObject* icon = Find(Icon("Butter"));
        const engine::Vec2 boiler = Find("Canvas/Boiler")->rectTransform()->canvasPivot();
        cwtest::InputDriver drive(*engine);
        // The button stays down, so the tilt is seen while the icon is being carried. At 120
        // across and 60 up it is about 134 units from the centre.
        drive.PressAndMove(cwtest::InputDriver::CentreOf(*icon), cwtest::InputDriver::FromCanvas(boiler + engine::Vec2{c.dx, 60}), 8);
        EXPECT_FLOAT_EQ(icon->transform().localRotation(), c.angle);
        EXPECT_FLOAT_EQ(icon->transform().localScale().x, c.scaleX);
        // Away from the boiler it stands upright again (the mirror stays).
        drive.Move(cwtest::InputDriver::FromCanvas(boiler + engine::Vec2{c.dx, 400}));
        EXPECT_FLOAT_EQ(icon->transform().localRotation(), 0.0f);
        EXPECT_FLOAT_EQ(icon->transform().localScale().x, c.scaleX);
        drive.Release(cwtest::InputDriver::FromCanvas(boiler + engine::Vec2{c.dx, 400}));
        // Letting go takes back the mirroring that had stayed on during the drag, so the next
        // round starts with an upright, unmirrored icon.
        EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(icon->transform().localRotation(), 0.0f);
    }
}

TEST_F(KitchenTest, ALockedIngredientHasNoSlotUntilTheDayUnlocksIt) {
    SaveStore::SetInt("Candy5", -2);
    OpenKitchen(false);
    EXPECT_FALSE(Find(kRow + std::string("Cinnamon"))->activeSelf());
    EXPECT_TRUE(Find(kRow + std::string("Lemon"))->activeSelf());
    // Gingerbread without its cinnamon is no recipe.
    for (const char* i : {"Flour", "Honey", "Eggs"}) Tap(i);
    Cook();
    EXPECT_EQ(SaveStore::GetInt("Candy5"), -2);

    // The day opens the everyday ingredients on its own and the cinnamon by a story event.
    SaveStore::DeleteKey("IsSugarUnlock");
    LoadContentScene("Day");
    StepFrames(2);
    EXPECT_EQ(SaveStore::GetInt("IsSugarUnlock"), 1);
    EXPECT_EQ(SaveStore::GetInt("IsCinnamonUnlock"), 0);
    // Loading the day left cinnamon at 0; it takes this call by name to store its key.
    Get<Cooking::IngredientsUnlocker>("Kitchen/IngredientsUnlocker")->OpenIngredientNamed("Cinnamon");
    EXPECT_EQ(SaveStore::GetInt("IsCinnamonUnlock"), 1);

    // Loaded directly and not through OpenKitchen, so that the slots depend on the keys as the day
    // left them.
    LoadContentScene("Kitchen");
    StepFrames(2);
    ASSERT_TRUE(Find(kRow + std::string("Cinnamon"))->activeSelf());
    for (const char* i : {"Cinnamon", "Flour", "Honey", "Eggs"}) Tap(i);
    Cook();
    EXPECT_EQ(SaveStore::GetInt("Candy5"), 1);
}

TEST_F(KitchenTest, AnAlreadyRestoredSweetIsCookedAgainWithItsShow) {
    SaveStore::SetInt("Candy8", 1);
    OpenKitchen();
    Tap("Eggs");
    Tap("Sugar");
    Cook();
    EXPECT_EQ(SaveStore::GetInt("Candy8"), 1);
    EXPECT_TRUE(TheBoiler()->IsCooking());
    StepSeconds(2.2);
    EXPECT_EQ(Shown("Canvas/Notification/Label"), "You have cooked - Meringues");
    ASSERT_TRUE(ShowEnded());
    // The other story goods have not been stored as 1 here, so a successful cook alone does not
    // leave the kitchen.
    EXPECT_EQ(engine->scene().name(), "Kitchen");
}

TEST_F(KitchenTest, TheLastSweetOpensTheSecretRoomOnce) {
    for (int g : kStoryGoods) SaveStore::SetInt("Candy" + std::to_string(g), 1);
    // Overwrites one of the twelve values just stored, which leaves meringues as the single sweet
    // still missing.
    SaveStore::SetInt("Candy8", -2);
    OpenKitchen();
    // A failed cook with one sweet missing opens nothing.
    Tap("Milk");
    Cook();
    // A few frames give a wrongly started scene change the chance to show itself.
    StepFrames(5);
    ASSERT_EQ(engine->scene().name(), "Kitchen");

    Tap("Eggs");
    Tap("Sugar");
    Cook();
    Cook();  // pressed again during the show: ignored
    EXPECT_EQ(SaveStore::GetInt("Candy8"), 1);
    StepSeconds(1.0);
    EXPECT_EQ(engine->scene().name(), "Kitchen") << "the show plays to its end first";
    ASSERT_TRUE(StepUntil([this] { return engine->scene().name() == "ToChamberOfSecrets"; }, 6));
    auto* show = Get<SlideShow>("SlideShow");
    ASSERT_NE(show, nullptr);
    StepSeconds(1.2);
    ClickOn("Canvas/Continue");
    EXPECT_EQ(show->index(), 2);
    // If the ignored second press had caused another load, it would take effect within this second
    // and put the slide index back.
    StepSeconds(1.0);
    EXPECT_EQ(engine->scene().name(), "ToChamberOfSecrets");
    EXPECT_EQ(Get<SlideShow>("SlideShow")->index(), 2) << "loaded once: a second load would start again";
}

TEST_F(KitchenTest, AnyOtherValueOfAStorySweetKeepsThePlayerInTheKitchen) {
    // The condition asks for exactly 1, not for any positive or non-zero value, so 2 has to fail
    // just like 0 and -1.
    for (int other : {-1, 0, 2}) {
        for (int g : kStoryGoods) SaveStore::SetInt("Candy" + std::to_string(g), 1);
        SaveStore::SetInt("Candy15", other);
        SaveStore::SetInt("Candy11", -1);  // not among the twelve
        OpenKitchen();
        // Meringues are already at 1, so this cook succeeds and gives the room a reason to open.
        // Candy15 is what must hold it back.
        Tap("Eggs");
        Tap("Sugar");
        Cook();
        ASSERT_TRUE(ShowEnded());
        StepFrames(5);
        EXPECT_EQ(engine->scene().name(), "Kitchen") << "Candy15 = " << other;
    }
}

TEST_F(KitchenTest, TheBookTurnsPageByPageAndStopsAtItsCovers) {
    OpenKitchen();
    auto* book = Get<RecipesBookPresenter>("Canvas/Book");
    const int pages = static_cast<int>(book->_recipePresenters.size());
    ASSERT_EQ(pages, 16);
    EXPECT_FALSE(Get<engine::Button>("Canvas/Book/LeftPage")->interactable());
    EXPECT_FLOAT_EQ(Get<engine::Image>("Canvas/Book/LeftPage")->color.a, 0.35f);
    ClickOn("Canvas/Book/LeftPage");
    EXPECT_EQ(book->index(), 0);
    // Seventeen presses for sixteen pages: fifteen reach the last page, index 15, and the two
    // extra ones must change nothing.
    for (int i = 1; i < pages + 2; ++i) ClickOn("Canvas/Book/RightPage");
    EXPECT_EQ(book->index(), pages - 1);
    EXPECT_FALSE(Get<engine::Button>("Canvas/Book/RightPage")->interactable());
    EXPECT_TRUE(Get<engine::Button>("Canvas/Book/LeftPage")->interactable());
    EXPECT_FLOAT_EQ(Get<engine::Image>("Canvas/Book/LeftPage")->color.a, 1.0f);
    // Goes through all the pages to show that the last one is active and that no earlier page was
    // left on.
    for (int i = 0; i < pages; ++i) EXPECT_EQ(Find("Canvas/Book/Pages/Page" + std::to_string(i))->activeSelf(), i == pages - 1);
    ClickOn("Canvas/Book/LeftPage");
    EXPECT_EQ(book->index(), pages - 2);
    EXPECT_TRUE(Find("Canvas/Book/Pages/Page" + std::to_string(pages - 2))->activeSelf());
}

TEST_F(KitchenTest, TheEndOfDayKitchenButtonFollowsTheStoryKeyAndBackReturns) {
    LoadContentScene("EndDayScreen");
    StepFrames(2);
    EXPECT_FALSE(Find("Canvas/Kitchen")->activeSelf());
    SaveStore::SetInt("KitchenButton", 1);
    // The button's visibility is settled when the screen loads, so the screen is loaded again
    // after the key has been stored.
    LoadContentScene("EndDayScreen");
    StepFrames(2);
    ClickOn("Canvas/Kitchen");
    StepFrames(2);
    ASSERT_EQ(engine->scene().name(), "Kitchen");
    // Leaving the end-of-day screen stores its name, and the kitchen's Back button uses it to find
    // the way home.
    EXPECT_EQ(SceneTransition::_PreviousSceneName, "EndDayScreen");
    StepFrames(2);
    ClickOn("Canvas/Back");
    StepFrames(2);
    EXPECT_EQ(engine->scene().name(), "EndDayScreen");
}

// ---- matching rules on their own, with the content's ingredient assets ----

class RecipeMatchTest : public cwtest::SceneFixture {};

TEST_F(RecipeMatchTest, TwoOfOneIngredientNeverStandForOneEachOfTwo) {
    // Recipes A and B hold the same two ingredients in opposite order, so a search can match both
    // and the book's order has to decide. The third has no ingredients, which covers the empty
    // boiler.
    LoadScene(R"({"objects": [{"name": "Book", "components": [
        {"type": "Cooking::Recipes::RecipesBook", "_recipes": [
           {"_name": "A", "_nameRus": "А", "_candyPPID": "Candy1", "_ingridients": ["kitchen/Sugar", "kitchen/Lemon"]},
           {"_name": "B", "_nameRus": "Б", "_candyPPID": "Candy2", "_ingridients": ["kitchen/Lemon", "kitchen/Sugar"]},
           {"_name": "Empty", "_nameRus": "Пусто", "_candyPPID": "Candy3", "_ingridients": []}]},
        {"type": "Cooking::Recipes::RecipeFinder", "_recipesBook": "Book#Cooking::Recipes::RecipesBook"}]}]})");
    auto* finder = Get<Cooking::Recipes::RecipeFinder>("Book");
    const auto& recipes = Get<Cooking::Recipes::RecipesBook>("Book")->Recipes();
    Cooking::Ingredient* sugar = recipes[0]._ingridients[0];
    Cooking::Ingredient* lemon = recipes[0]._ingridients[1];
    ASSERT_EQ(recipes[1]._ingridients[1], sugar) << "one asset id, one ingredient";

    Cooking::Recipes::RecipeChecker check;
    // Both lists have two entries, and each sugar on the right is found on the left, so a plain
    // membership test would accept them. The next line swaps the arguments to cover the opposite
    // direction.
    EXPECT_FALSE(check.IsEquals({sugar, lemon}, {sugar, sugar}));
    EXPECT_FALSE(check.IsEquals({sugar, sugar}, {sugar, lemon}));
    EXPECT_TRUE(check.IsEquals({sugar, sugar, lemon}, {sugar, lemon, sugar}));
    // The repeated sugar counts twice: sugar, sugar and lemon make 3, more than the two entries of
    // the first list. This number alone therefore does not prove that two sets are equal.
    EXPECT_EQ(check.GetRelevantIngredientsAmount({sugar, lemon}, {sugar, sugar, lemon}), 3);

    // Equal sets: the earlier recipe of the book wins; an empty boiler matches the empty recipe.
    EXPECT_EQ(finder->TryFindExist({lemon, sugar})->Name(), "A");
    EXPECT_EQ(finder->TryFindExist({})->Name(), "Empty");
    EXPECT_EQ(finder->TryFindExist({sugar, sugar}), nullptr);
    // Part of a recipe is no match: sugar alone lacks the lemon of A and B, and it is more than
    // the empty recipe asks for.
    EXPECT_FALSE(finder->IsExist({sugar}));
}

}  // namespace
