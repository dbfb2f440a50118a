/*
 * Switches a whole object on or off at scene creation by comparing one saved int with ActiveID,
 * and offers a setter for that int.
 */
#include "game/story/quests/PPSetActive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/progress/SaveStore.h"

void PPSetActive::Awake() { gameObject().SetActive(SaveStore::GetInt(PPName) == ActiveID); }

// Changes the store alone; the object keeps its state until Awake compares again.
void PPSetActive::SetPPActive(bool isActive) { SaveStore::SetInt(PPName, isActive ? 1 : 0); }

void PPSetActive::Bind(engine::ClassBinder<PPSetActive>& b) {
    b.order(-100);  // decides whether its object takes part before anything on it wakes
    b.field("PPName", &PPSetActive::PPName);
    b.field("ActiveID", &PPSetActive::ActiveID);
    b.method("SetPPActive", &PPSetActive::SetPPActive);
}
ENGINE_REGISTER_COMPONENT(PPSetActive);
