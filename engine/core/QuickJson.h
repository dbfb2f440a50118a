// A quick reader for well-formed scene data: one pass over the text, strings copied by runs,
// numbers read with from_chars. It builds the same document as nlohmann's parser with comments
// allowed, and declines (returns false) on anything it does not take on: bad syntax, a \u escape,
// an integer beyond 18 digits, very deep nesting. The caller then parses with nlohmann, which
// gives the document or names the error exactly as before.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

bool QuickParseJson(std::string_view text, nlohmann::json& out);

}  // namespace engine
