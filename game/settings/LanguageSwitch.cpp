/*
 * Carries a changed setting to the live objects by collecting them first and calling them
 * afterwards.
 */
#include "game/settings/LanguageSwitch.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/settings/LanguageFollower.h"
#include "game/story/dialogue/LocalisedText.h"

namespace LanguageSwitch {
namespace {

// Returns a finished list, so callbacks do not run in the middle of the walk. The pointers are not
// owned and must stay valid until the caller's loop ends. Without an engine the list is empty.
template <class T> std::vector<T*> Everywhere() {
    std::vector<T*> out;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return out;
    for (engine::Scene* scene : {&e->scene(), &e->persistentRoot()})
        for (auto& root : scene->roots())
            for (T* t : root->GetComponentsInChildren<T>(true)) out.push_back(t);
    return out;
}

void RefreshFollowers() {
    for (ILanguageFollower* f : Everywhere<ILanguageFollower>()) f->LanguageChanged();
}

}  // namespace

void SetLanguage(int language) {
    // Has to come first, since the labels and followers below take the new language from it.
    LocalisedText::Switch(language);
    for (engine::Text* t : Everywhere<engine::Text>()) {
        const std::string followed = LocalisedText::Follow(t->text());
        // A text that Follow returns unchanged is not assigned again, so its label is left alone.
        if (followed != t->text()) t->text(followed);
    }
    RefreshFollowers();
}

void UnitsChanged() { RefreshFollowers(); }

}  // namespace LanguageSwitch
