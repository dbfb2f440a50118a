// Old path of game/story/firstdays/Bandit.h, kept while game/day/DayLogic.cpp still includes it.
#pragma once
#include "game/story/firstdays/Bandit.h"
