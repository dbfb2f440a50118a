#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace cwtools {

// The longest line a speech bubble holds, in characters (not bytes).
inline constexpr int kBubbleLimit = 90;

// Characters of a UTF-8 text as the player sees it: code points, rich-text tags left out.
int VisibleLength(const std::string& utf8);

// The writing rules of content/README.md that a program can check, over the scene data of one
// file (`text`, JSON with comments, reported as `label`). A Russian text and its English twin sit
// side by side in one object, as `TextRU`/`TextEN`, `_startPhrasesRu`/`_startPhrasesEn`,
// `ru`/`en`, `RuHeader`/`EnHeader`, `_nameRus`/`_name` or `PepperPhrases`/`PepperPhrasesEN`:
// - twin phrase arrays have the same number of entries;
// - every entry of a phrase array, and of a customer's replica pool, is one bubble of at most
//   kBubbleLimit characters;
// - the twins carry the same numbers written in digits;
// - an English text has no Russian letters, and a Russian text has its English twin.
// One line per problem goes to `problems`, except for a field of an object that a line of
// `reported` (the types' own checks) already names.
void CheckWritingRules(const std::string& text, const std::string& label, std::vector<std::string>& problems,
                       const std::vector<std::string>& reported = {});

// CheckWritingRules over every .json file of a scene folder, in name order.
void CheckSceneWriting(const std::filesystem::path& sceneDir, std::vector<std::string>& problems,
                       const std::vector<std::string>& reported = {});

}  // namespace cwtools
