/*
 * Loads each named scene into an engine, collects the types' own findings, then runs the writing
 * rules over the scene folder. An empty `scenes` list means the whole build order. Every stage
 * adds to one problem list, printed to `err` at the end, so an unknown name or a failed load does
 * not end the run. The result is 0 for an empty list and 1 otherwise.
 */
#include <ostream>

#include "app/tools/Tools.h"
#include "app/tools/WritingRules.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

namespace cwtools {

int RunValidate(const std::vector<std::string>& scenes, const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err) {
    engine::EngineOptions o;
    o.contentDir = contentDir;
    o.analytics = false;
    engine::Engine e(o);
    std::vector<std::string> problems;
    if (!std::filesystem::exists(contentDir / "build.json")) problems.push_back((contentDir / "build.json").string() + ": missing");
    std::vector<std::string> names = scenes.empty() ? e.build().scenes : scenes;
    for (auto& name : names) {
        if (!e.build().HasScene(name)) {
            problems.push_back(name + ": not in the build order (content/build.json)");
            continue;
        }
        std::vector<std::string> errors;
        auto scene = engine::SceneLoader::LoadFolder(e, name, e.build().IndexOf(name), errors);
        for (auto& line : errors) problems.push_back(line);
        // Kept apart from `problems` because CheckSceneWriting takes these lines as already
        // reported.
        std::vector<std::string> hooks;
        if (scene) engine::SceneLoader::Validate(*scene, hooks, (contentDir / "scenes" / name / "scene.json").string());
        problems.insert(problems.end(), hooks.begin(), hooks.end());
        CheckSceneWriting(contentDir / "scenes" / name, problems, hooks);
    }
    for (auto& p : problems) err << p << "\n";
    out << names.size() << " scene(s) checked, " << problems.size() << " problem(s)\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace cwtools
