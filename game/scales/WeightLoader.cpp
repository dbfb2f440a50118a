/*
 * Picks a sprite from one of three sets and puts it on the weight's renderer. Awake does the whole
 * job and runs again on a language change, so it has to stay repeatable.
 */
#include "game/scales/WeightLoader.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/progress/SaveStore.h"
#include "game/story/dialogue/LocalisedText.h"

const std::vector<engine::Sprite*>& WeightLoader::CurrentSet() const {
    // Russian has a single set, so the units are not looked at.
    if (LocalisedText::IsRussian()) return _rus;
    return SaveStore::GetInt("MeasuringSystem") == 1 ? _enPounds : _enKg;
}

void WeightLoader::Awake() {
    if (!_render) _render = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!_render) return;
    const auto& set = CurrentSet();
    int index = SaveStore::GetInt("SelectedWeights");
    // With three looks, an index of 3 or -1 falls back to 0, while an empty set leaves the sprite
    // alone.
    if (index < 0 || index >= static_cast<int>(set.size())) {
        // A cosmetic this weight has no look for: keep the first look rather than show nothing.
        if (set.empty()) return;
        engine::LogWarning("WeightLoader: '" + gameObject().path() + "' has no look " + std::to_string(index) + "; the first one is used");
        index = 0;
    }
    // A null entry in the set also keeps the present sprite.
    if (set[index]) _render->sprite = set[index];
}

void WeightLoader::Bind(engine::ClassBinder<WeightLoader>& b) {
    b.field("_render", &WeightLoader::_render);
    b.field("_rus", &WeightLoader::_rus);
    b.field("_enKg", &WeightLoader::_enKg);
    b.field("_enPounds", &WeightLoader::_enPounds);
}
ENGINE_REGISTER_COMPONENT(WeightLoader);
