/*
 * Assigns each process-wide value its starting state in turn, then checks for leftovers with
 * non-fatal expectations, so both checks run and the caller carries on after a failure.
 */
#include "tests/support/ProcessState.h"

#include <gtest/gtest.h>

#include "engine/audio/ClipBake.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/WorldPicking.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCache.h"
#include "game/progress/SceneTransition.h"
#include "game/minigames/cookie/CookieMachine.h"
#include "game/minigames/cookie/Drawable.h"
#include "game/story/quests/OneQuestArc.h"

namespace cwtest {

void ResetProcessState() {
    engine::Screen::SetSize(1280, 720);  // the headless default
    engine::Screen::fullScreen(false);
    engine::Input::SetDefaultWorldPicker(&engine::PickCollider);
    engine::SpriteCache::ResetDirectory();
    engine::SpriteCache::ResetBakedDirectory();
    engine::BakedClips::ResetDirectory();
    SceneTransition::Reset();
    // A listener left by one test could refer to objects that test has destroyed.
    OneQuestArc::OnQuestLogChanged = nullptr;
    CookieMachine::ResetStatics();
    Drawable::ResetStatics();
    // Callers must destroy their engine first, as SceneFixture::TearDown does, or this check
    // fails.
    EXPECT_EQ(engine::Engine::Current(), nullptr) << "an engine outlived its test";
    EXPECT_EQ(engine::Camera::main(), nullptr) << "a camera outlived its engine";
}

}  // namespace cwtest
