/*
 * Loads small JSON scenes and the waiting content scenes, then checks how loader and label
 * components behave in a running engine. A click on a button calls Open on the loader it targets,
 * and the test then reads the engine's current scene name. Loader targets are also checked without
 * opening them, through engine::SceneLoader::Validate, which reports into a list of strings. Label
 * texts depend on the "Language" value in SaveStore, so the tests store it before loading the
 * scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/progress/KitchenLoader.h"
#include "game/progress/MenuLabel.h"
#include "game/progress/SaveStore.h"
#include "game/progress/SceneLoader.h"
#include "game/progress/SceneTransition.h"
#include "tests/support/SceneFixture.h"

namespace {

class SceneLoaderTest : public cwtest::SceneFixture {};

// Two buttons, each opening a scene through its loader.
const char* kLoaders = R"({"objects": [
  {"name": "Canvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "ToMenu", "rect": {"anchor": [0.25, 0.5], "size": [300, 120]},
     "components": [{"type": "Image"}, {"type": "SceneLoader", "_nextSceneName": "emptymenu"},
                    {"type": "Button", "onClick": [{"target": "Canvas/ToMenu#SceneLoader", "method": "Open"}]}]},
    {"name": "ToShop", "rect": {"anchor": [0.75, 0.5], "size": [300, 120]},
     "components": [{"type": "Image"}, {"type": "KitchenLoader", "_nextSceneName": "UpgradesScreen"},
                    {"type": "Button", "onClick": [{"target": "Canvas/ToShop#KitchenLoader", "method": "Open"}]}]}
  ]}
]})";

TEST_F(SceneLoaderTest, ALoaderOpensItsSceneOnClickAndNothingBefore) {
    struct { const char* button; const char* scene; } cases[] = {{"Canvas/ToMenu", "emptymenu"}, {"Canvas/ToShop", "UpgradesScreen"}};
    for (auto& c : cases) {
        // Loaded anew for each case, since the click of the case before has replaced the scene.
        LoadScene(kLoaders, "Loaders");
        StepFrames(3);
        EXPECT_EQ(engine->scene().name(), "Loaders");  // creating a loader opens nothing
        // The name alone would miss a load that has been requested but not yet carried out.
        EXPECT_FALSE(engine->loadPending());
        ClickOn(c.button);
        EXPECT_EQ(engine->scene().name(), c.scene);
        // A loader leaves the way back alone.
        EXPECT_EQ(SceneTransition::_PreviousSceneName, "");
    }
}

TEST_F(SceneLoaderTest, InitializeChangesNothing) {
    LoadScene(kLoaders, "Loaders");
    auto* kitchen = Get<KitchenLoader>("Canvas/ToShop");
    ASSERT_NE(kitchen, nullptr);
    // The leading :: names the game's global class, not engine::SceneLoader, whose Validate is
    // used further down. The cast makes the call through the base type of KitchenLoader.
    static_cast<::SceneLoader*>(kitchen)->Initialize();
    Get<::SceneLoader>("Canvas/ToMenu")->Initialize();
    StepFrames(2);
    EXPECT_EQ(engine->scene().name(), "Loaders");
    EXPECT_EQ(kitchen->_nextSceneName, "UpgradesScreen");
}

TEST_F(SceneLoaderTest, ValidationNamesALoaderOfASceneOutsideTheBuild) {
    LoadScene(R"({"objects": [
      {"name": "Good", "components": [{"type": "SceneLoader", "_nextSceneName": "emptymenu"}]},
      {"name": "Typo", "components": [{"type": "KitchenLoader", "_nextSceneName": "Kitchn"}]},
      {"name": "Empty", "components": [{"type": "SceneLoader"}]}
    ]})", "Loaders");
    std::vector<std::string> problems;
    engine::SceneLoader::Validate(engine->scene(), problems, "loaders.json");
    // Good adds no entry. Typo and Empty add one each, in scene order, so a loader with no scene
    // name set counts as a problem too, and a KitchenLoader is checked like a plain SceneLoader.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("Typo"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("'Kitchn' is not in the build order"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("Empty"), std::string::npos) << problems[1];
}

// Every waiting scene tells in both languages what comes there and leads back to the menu.
TEST_F(SceneLoaderTest, WaitingScenesLeadBackToTheMenu) {
    for (const char* name : {"SlideShow", "UpgradesScreen", "Day"}) {
        for (int language : {0, 1}) {
            SaveStore::SetInt("Language", language);
            LoadContentScene(name);
            StepFrames(1);
            auto* body = Get<engine::Text>("Canvas/Panel/Body");
            if (!body) continue;  // the real scene has been built
            auto* label = Get<MenuLabel>("Canvas/Panel/Body");
            ASSERT_NE(label, nullptr) << name;
            EXPECT_FALSE(label->ru.empty() || label->en.empty()) << name;
            EXPECT_EQ(body->text(), language == 1 ? label->ru : label->en) << name;
            // The click leaves the waiting scene, so the next language has to load it again.
            ClickOn("Canvas/BackButton");
            EXPECT_EQ(engine->scene().name(), "emptymenu") << name;
        }
    }
}

class MenuLabelTest : public cwtest::SceneFixture {};

TEST_F(MenuLabelTest, ShowsTheStoredLanguageAndNeedsAText) {
    // The Text starts as "?", which matches neither language, so a passing case proves that the
    // label replaced it.
    const char* scene = R"({"objects": [{"name": "L", "components": [{"type": "Text", "text": "?"},
        {"type": "MenuLabel", "ru": "Весы", "en": "Scales"}]}]})";
    // Only a stored 1 selects Russian. A missing key, 0 and the unlisted value 2 all show English.
    struct { bool present; int stored; const char* shown; } cases[] = {{false, 0, "Scales"}, {true, 0, "Scales"}, {true, 1, "Весы"}, {true, 2, "Scales"}};
    for (auto& c : cases) {
        SaveStore::DeleteAll();
        if (c.present) SaveStore::SetInt("Language", c.stored);
        LoadScene(scene);
        EXPECT_EQ(Get<engine::Text>("L")->text(), c.shown) << c.stored;
    }
    // With no Text beside it, the label makes the load report exactly one error instead of being
    // silently ignored.
    auto errors = LoadSceneErrors(R"({"objects": [{"name": "Bare", "components": [{"type": "MenuLabel", "ru": "а", "en": "a"}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("needs a Text"), std::string::npos) << errors[0];
}

}  // namespace
