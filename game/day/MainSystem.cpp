/*
 * Handles the day's buttons and the fast-forward key by setting the engine's time scale, loading
 * scenes, opening links and storing the "Rated" flag. The time scale is the state the methods
 * share: 0 is paused, 1 is normal and 25 is fast.
 */
#include "game/day/MainSystem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "game/progress/SaveStore.h"

void MainSystem::StopTime() { engine::Time::timeScale(0); }
void MainSystem::ContinueTime() { engine::Time::timeScale(1); }

void MainSystem::SettingsButton(engine::GameObject* s) {
    // A scale of about 1 becomes 0 and anything else, 25 included, becomes 1. The object's active
    // state flips separately, from its own current value.
    engine::Time::timeScale(std::fabs(engine::Time::timeScale() - 1) <= 0.001f ? 0.0f : 1.0f);
    if (s) s->SetActive(!s->activeSelf());
}

void MainSystem::MenuButton() {
    // The scale is static and belongs to no scene, so it is reset here to keep a pause from
    // carrying over.
    engine::Time::timeScale(1);
    engine::SceneManager::LoadScene(0);
}

void MainSystem::StartNewDay() { engine::SceneManager::LoadScene("Day"); }
void MainSystem::LoadScene(const std::string& SceneName) { engine::SceneManager::LoadScene(SceneName); }
void MainSystem::OpenULR(const std::string& url) { engine::Engine::Get().device().OpenURL(url); }
void MainSystem::NeverBtn() { SaveStore::SetInt("Rated", 1); }

void MainSystem::Update() {
    // On release only a scale still near 25 returns to 1, so a pause is left alone.
    if (engine::Input::GetKey(engine::Key::Space)) engine::Time::timeScale(25);
    else if (std::fabs(engine::Time::timeScale() - 25) <= 0.01f) engine::Time::timeScale(1);
}

void MainSystem::Bind(engine::ClassBinder<MainSystem>& b) {
    b.method("StopTime", &MainSystem::StopTime);
    b.method("ContinueTime", &MainSystem::ContinueTime);
    b.method("SettingsButton", &MainSystem::SettingsButton);
    b.method("MenuButton", &MainSystem::MenuButton);
    b.method("StartNewDay", &MainSystem::StartNewDay);
    b.method("LoadScene", &MainSystem::LoadScene);
    b.method("OpenULR", &MainSystem::OpenULR);
    b.method("NeverBtn", &MainSystem::NeverBtn);
}
ENGINE_REGISTER_COMPONENT(MainSystem);
