#pragma once

namespace cwtest {

// Puts back the process-wide values a test can change, to what a fresh process has: the screen
// size and full-screen flag, the input's default world picker, the sprite cache folder, the scene
// a "back" button returns to and the journal's change listener. Fails the test when a camera or
// an engine is still registered: those leave with their engine, so one left here outlived it.
// SceneFixture calls it before and after each test.
void ResetProcessState();

}  // namespace cwtest
