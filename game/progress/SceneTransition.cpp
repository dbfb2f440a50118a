/*
 * Holds the one process-wide scene name and the reset that empties it.
 */
#include "game/progress/SceneTransition.h"

std::string SceneTransition::_PreviousSceneName;

void SceneTransition::Reset() { _PreviousSceneName.clear(); }
