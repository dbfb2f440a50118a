// A quick reader for well-formed scene data: one pass over the text, strings copied by runs,
// numbers read with from_chars. It builds the same document as nlohmann's parser with comments
// allowed, and declines (returns false) on anything it does not take on: bad syntax, a \u escape,
// an integer beyond 18 digits, very deep nesting. The caller then parses with nlohmann, which
// gives the document or names the error exactly as before.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"

namespace engine {

bool QuickParseJson(std::string_view text, Json& out);

// A shared document that frees its tree leaves first, without nlohmann's flattening pass, then
// the arena its containers came from (if any).
std::shared_ptr<const Json> ShareJson(Json&& doc, std::unique_ptr<DocArena> arena = nullptr);

}  // namespace engine
