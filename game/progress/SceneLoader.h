#pragma once
#include <string>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// Opens the one scene named in the scene data (bound to a button's click). Not to be confused
// with engine::SceneLoader, which builds scenes from their data.
class SceneLoader : public engine::Component {
public:
    std::string _nextSceneName;

    // Loads _nextSceneName at the end of the frame.
    void Open();
    // A hook for derived loaders; does nothing here.
    virtual void Initialize();

    static void Bind(engine::ClassBinder<SceneLoader>& b);
};
