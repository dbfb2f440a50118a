#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace cwtools {

// `counterweight save dump|get KEY|set KEY TYPE VALUE|delete KEY`: reads and edits the store of an
// installation. Returns the process exit code.
int RunSave(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

// `counterweight validate [SCENE...]`: loads every scene of the build (or the named ones) without
// running it, runs the types' validation hooks and checks the writing rules of its texts
// (WritingRules.h); one line per problem. Exit code 1 on problems.
int RunValidate(const std::vector<std::string>& scenes, const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);

// `counterweight tour DIR`: plays through the game's scenes on a temporary save and writes one
// picture per scene into DIR (menu, slide show, a day with a customer at the counter, the
// end-of-day screen), drawn by the software renderer. Returns the process exit code.
int RunTour(const std::vector<std::string>& args, const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);

}  // namespace cwtools
