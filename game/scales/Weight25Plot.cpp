/*
 * Hides its object on waking unless a stored flag is 1, and offers bound methods to set and clear
 * that flag.
 */
#include "game/scales/Weight25Plot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"

void Weight25Plot::Awake() {
    if (SaveStore::GetInt("25gr") != 1) gameObject().SetActive(false);
}

// These change the store alone; the object stays shown or hidden as it was.
void Weight25Plot::Set25GrWeight() { SaveStore::SetInt("25gr", 1); }
void Weight25Plot::Disable25GrWeight() { SaveStore::SetInt("25gr", 0); }

void Weight25Plot::Bind(engine::ClassBinder<Weight25Plot>& b) {
    b.method("Set25GrWeight", &Weight25Plot::Set25GrWeight);
    b.method("Disable25GrWeight", &Weight25Plot::Disable25GrWeight);
}
ENGINE_REGISTER_COMPONENT(Weight25Plot);
