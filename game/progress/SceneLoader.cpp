/*
 * Hands the bound scene name to the engine's scene manager when Open is called, and has that name
 * checked when the scene data is validated.
 */
#include "game/progress/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

void SceneLoader::Open() { engine::SceneManager::LoadScene(_nextSceneName); }

void SceneLoader::Initialize() {}

void SceneLoader::Bind(engine::ClassBinder<SceneLoader>& b) {
    b.field("_nextSceneName", &SceneLoader::_nextSceneName)
        .method("Open", &SceneLoader::Open)
        .method("Initialize", &SceneLoader::Initialize)
        .validate([](const SceneLoader& l, engine::ValidationReport& r) {
            // With no engine running the build order cannot be asked, so only an empty name is
            // reported.
            engine::Engine* e = engine::Engine::Current();
            if (l._nextSceneName.empty())
                r.Add("_nextSceneName", "no scene named");
            else if (e && !e->build().HasScene(l._nextSceneName))
                r.Add("_nextSceneName", "scene '" + l._nextSceneName + "' is not in the build order");
        });
}
ENGINE_REGISTER_COMPONENT(SceneLoader);
