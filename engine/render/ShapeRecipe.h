// Sprite recipes: a JSON list of filled/outlined shapes rasterised into an image.
// The format is described in docs/art.md.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

inline constexpr int kMaxRecipeSide = 4096;

struct RecipeResult {
    Bitmap image;
    float pixelsPerUnit = 100;
    float pivotX = 0.5f, pivotY = 0.5f;  // fraction of the image, from the top-left
};

// nullopt with `error` naming the offending field when the recipe is invalid.
std::optional<RecipeResult> RasteriseRecipe(const nlohmann::json& recipe, std::string& error);

}  // namespace engine
