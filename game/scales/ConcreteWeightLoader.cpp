/*
 * Picks one of three sprites by language and unit setting, at start and again on each language
 * change, since LanguageChanged repeats Awake.
 */
#include "game/scales/ConcreteWeightLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "game/progress/SaveStore.h"
#include "game/story/dialogue/LocalisedText.h"

void ConcreteWeightLoader::Awake() {
    if (!_render) _render = gameObject().GetComponent<engine::Image>();
    if (!_render) return;
    // The unit setting counts only outside Russian; there, 1 means pounds and other values mean
    // kilograms.
    engine::Sprite* s = LocalisedText::IsRussian() ? _rus : (SaveStore::GetInt("MeasuringSystem") == 1 ? _enPounds : _enKg);
    // A sprite left unset keeps the current picture.
    if (s) _render->sprite = s;
}

void ConcreteWeightLoader::Bind(engine::ClassBinder<ConcreteWeightLoader>& b) {
    b.field("_render", &ConcreteWeightLoader::_render);
    b.field("_rus", &ConcreteWeightLoader::_rus);
    b.field("_enKg", &ConcreteWeightLoader::_enKg);
    b.field("_enPounds", &ConcreteWeightLoader::_enPounds);
}
ENGINE_REGISTER_COMPONENT(ConcreteWeightLoader);
