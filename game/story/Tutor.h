// Old path of game/story/firstdays/Tutor.h, kept while game/day/DayLogic.cpp still includes it.
#pragma once
#include "game/story/firstdays/Tutor.h"
