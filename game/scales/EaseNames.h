#pragma once

// Lets scene data name easing curves ("OutQuad", "InOutSine"...) as well as number them.
// Safe to call more than once.
void DefineEaseNames();
