// Old path of game/story/firstdays/BanditsThirdDay.h, kept while game/day/DayLogic.cpp still includes it.
#pragma once
#include "game/story/firstdays/BanditsThirdDay.h"
