// Old path of game/story/quests/JournalQuest.h, kept while game/day/DayLogic.cpp still includes it.
#pragma once
#include "game/story/quests/JournalQuest.h"
