#pragma once

// Applies a new language or units setting to everything alive: the open scene and the objects
// kept across scenes. Labels showing a known line turn into its other version (a typing label
// types it again), and every ILanguageFollower refreshes itself.
namespace LanguageSwitch {

// Writes "Language" (1 Russian, 0 English) and applies it at once.
void SetLanguage(int language);
// Refreshes the followers after "MeasuringSystem" changed.
void UnitsChanged();

}  // namespace LanguageSwitch
