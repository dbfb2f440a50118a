// Old path of game/story/quests/NPCGiveQuest.h, kept while game/day/DayLogic.cpp still includes it.
#pragma once
#include "game/story/quests/NPCGiveQuest.h"
