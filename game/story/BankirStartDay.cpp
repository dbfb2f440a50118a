/*
 * Both NextPhrase and Awake are empty here, so calling them has no effect.
 */
#include "game/story/BankirStartDay.h"

void BankirStartDay::NextPhrase() {}
void BankirStartDay::Awake() {}
