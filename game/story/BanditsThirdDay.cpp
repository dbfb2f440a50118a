/*
 * Gives the component empty NextPhrase and Awake bodies, so calling either changes nothing.
 */
#include "game/story/BanditsThirdDay.h"

void BanditsThirdDay::NextPhrase() {}
void BanditsThirdDay::Awake() {}
