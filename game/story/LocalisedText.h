// Old path of game/story/dialogue/LocalisedText.h, kept while game/day/DayLogic.cpp still includes it.
#pragma once
#include "game/story/dialogue/LocalisedText.h"
