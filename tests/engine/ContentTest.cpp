#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/support/SceneFixture.h"

namespace {

class ContentTest : public cwtest::SceneFixture {};

// Every scene of the build order loads with the strict loader and runs a second of frames.
TEST_F(ContentTest, EveryBuildSceneLoadsAndRuns) {
    const auto scenes = engine->build().scenes;
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes[0], "emptymenu");
    for (const auto& name : scenes) {
        std::vector<std::string> errors;
        EXPECT_TRUE(engine->LoadNow(name, &errors)) << name << ": " << (errors.empty() ? "" : errors[0]);
        StepSeconds(1);
    }
}

}  // namespace
