// The sprite loader of the content folder: content/sprites/<id>.png, or <id>.json as a shape
// recipe (rasterised through the disk cache of SpriteCache.h), with an optional sidecar
// <id>.meta.json {"pixelsPerUnit": n, "pivot": [x, y]}.
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Png.h"
#include "engine/render/ShapeRecipe.h"
#include "engine/render/SpriteCache.h"

namespace engine {
namespace {

bool ReadText(const std::filesystem::path& file, std::string& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool ParseJson(const std::filesystem::path& file, const std::string& text, nlohmann::json& out, std::string& error) {
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return false;
    }
    return true;
}

bool ReadJson(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::string text;
    return ReadText(file, text, error) && ParseJson(file, text, out, error);
}

// A recipe's pixels from the disk cache, or rasterised and then cached.
std::optional<SpriteCache::Entry> RecipeSprite(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!ReadText(file, text, error)) return std::nullopt;
    const std::uint64_t key = SpriteCache::KeyOf(text);
    if (auto cached = SpriteCache::Load(key)) return cached;
    nlohmann::json j;
    if (!ParseJson(file, text, j, error)) return std::nullopt;
    std::string why;
    auto result = RasteriseRecipe(j, why);
    if (!result) {
        error = file.string() + ": " + why;
        return std::nullopt;
    }
    SpriteCache::Entry e{std::move(result->image), result->pixelsPerUnit, result->pivotX, result->pivotY};
    SpriteCache::Store(key, e);
    return e;
}

bool Finite(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// The sidecar's pivot is from the bottom left, like Sprite::pivot.
bool ApplyMeta(const std::filesystem::path& file, float& ppu, Vec2& pivot, std::string& error) {
    nlohmann::json j;
    if (!ReadJson(file, j, error)) return false;
    if (!j.is_object()) {
        error = file.string() + ": expected an object {\"pixelsPerUnit\": n, \"pivot\": [x, y]}";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (it.key() == "pixelsPerUnit") {
            if (!Finite(v) || v.get<double>() <= 0) {
                error = file.string() + ": pixelsPerUnit must be a positive number";
                return false;
            }
            ppu = v.get<float>();
        } else if (it.key() == "pivot") {
            if (!v.is_array() || v.size() != 2 || !Finite(v[0]) || !Finite(v[1])) {
                error = file.string() + ": pivot must be two numbers [x, y]";
                return false;
            }
            pivot = {v[0].get<float>(), v[1].get<float>()};
        } else if (it.key().empty() || it.key()[0] != '_') {
            error = file.string() + ": unknown key '" + it.key() + "'";
            return false;
        }
    }
    return true;
}

std::shared_ptr<Sprite> LoadSprite(const std::filesystem::path& contentDir, const std::string& id, std::string& error) {
    const std::filesystem::path base = contentDir / "sprites" / id;
    const std::filesystem::path png = base.string() + ".png", recipe = base.string() + ".json", meta = base.string() + ".meta.json";
    std::error_code ec;
    float ppu = 100;
    Vec2 pivot{0.5f, 0.5f};
    std::shared_ptr<Bitmap> image;
    if (std::filesystem::exists(png, ec)) {
        std::string why;
        auto img = LoadPng(png.string(), why);
        if (!img) {
            error = "sprite '" + id + "': " + why;
            return nullptr;
        }
        image = std::make_shared<Bitmap>(std::move(*img));
    } else if (std::filesystem::exists(recipe, ec)) {
        std::string why;
        auto result = RecipeSprite(recipe, why);
        if (!result) {
            error = "sprite '" + id + "': " + why;
            return nullptr;
        }
        ppu = result->pixelsPerUnit;
        pivot = {result->pivotX, 1 - result->pivotY};  // recipes measure the pivot from the top
        image = std::make_shared<Bitmap>(std::move(result->image));
    } else {
        error = "sprite '" + id + "' not found (looked for " + png.string() + " and " + recipe.string() + ")";
        return nullptr;
    }
    if (std::filesystem::exists(meta, ec)) {
        std::string why;
        if (!ApplyMeta(meta, ppu, pivot, why)) {
            error = "sprite '" + id + "': " + why;
            return nullptr;
        }
    }
    return Sprite::FromImage(std::move(image), ppu, pivot, id);
}

const bool kInstalled = (Assets::SetSpriteLoader(LoadSprite), true);

}  // namespace
}  // namespace engine
