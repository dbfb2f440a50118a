// The sprite loader of the content folder: content/sprites/<id>.png, or <id>.json as a shape
// recipe (rasterised through the disk cache of SpriteCache.h), with an optional sidecar
// <id>.meta.json {"pixelsPerUnit": n, "pivot": [x, y]}.

#include <cmath>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/FileBytes.h"
#include "engine/core/FolderListing.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Png.h"
#include "engine/render/ShapeRecipe.h"
#include "engine/render/SpriteCache.h"

namespace engine {
namespace {

bool ReadText(const std::string& file, std::string& out, std::string& error) {
    if (ReadFileBytes(file, out)) return true;
    error = file + ": cannot be read";
    return false;
}

// Whether file exists, from its folder's listing where one could be made.
bool Exists(const FolderListing::Names& folder, const std::string& file, size_t leafAt) {
    if (folder.known) return folder.Has(file.substr(leafAt));
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

bool ParseJson(const std::string& file, const std::string& text, nlohmann::json& out, std::string& error) {
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = file + ": not valid JSON";
        return false;
    }
    return true;
}

bool ReadJson(const std::string& file, nlohmann::json& out, std::string& error) {
    std::string text;
    return ReadText(file, text, error) && ParseJson(file, text, out, error);
}

// A recipe rasterised and put in the disk cache.
std::optional<SpriteCache::Entry> Rasterise(const std::string& file, const std::string& text, std::uint64_t key,
                                            std::string& error) {
    nlohmann::json j;
    if (!ParseJson(file, text, j, error)) return std::nullopt;
    std::string why;
    auto result = RasteriseRecipe(j, why);
    if (!result) {
        error = file + ": " + why;
        return std::nullopt;
    }
    SpriteCache::Entry e{std::move(result->image), result->pixelsPerUnit, result->pivotX, result->pivotY};
    SpriteCache::Store(key, e);
    return e;
}

// A recipe's sprite. When the disk cache holds it, only its header is read now and the pixels on
// first use; a file found damaged then is drawn again from the recipe text read now.
std::shared_ptr<Sprite> RecipeSprite(const std::string& file, const std::string& id, std::string& error) {
    std::string text;
    if (!ReadText(file, text, error)) return nullptr;
    const std::uint64_t key = SpriteCache::KeyOf(text);
    if (auto shape = SpriteCache::Peek(key)) {
        auto sprite = Sprite::FromImage(nullptr, shape->pixelsPerUnit, {shape->pivotX, 1 - shape->pivotY}, id);
        sprite->image.Defer(shape->width, shape->height, [file, text = std::move(text), key, w = shape->width,
                                                           h = shape->height]() -> std::shared_ptr<Bitmap> {
            auto fits = [&](const std::optional<SpriteCache::Entry>& e) { return e && e->image.width == w && e->image.height == h; };
            auto e = SpriteCache::Load(key);
            // A user's file of another size than the header promised gives way to the baked one.
            if (e && !fits(e)) e = SpriteCache::LoadFrom(SpriteCache::BakedDirectory(), key);
            if (e && !fits(e)) e.reset();
            std::string why;
            if (!e) e = Rasterise(file, text, key, why);
            return e ? std::make_shared<Bitmap>(std::move(e->image)) : nullptr;
        });
        return sprite;
    }
    auto e = Rasterise(file, text, key, error);
    if (!e) return nullptr;
    // Recipes measure the pivot from the top.
    return Sprite::FromImage(std::make_shared<Bitmap>(std::move(e->image)), e->pixelsPerUnit, {e->pivotX, 1 - e->pivotY}, id);
}

bool Finite(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// The sidecar's pivot is from the bottom left, like Sprite::pivot.
bool ApplyMeta(const std::string& file, float& ppu, Vec2& pivot, std::string& error) {
    nlohmann::json j;
    if (!ReadJson(file, j, error)) return false;
    if (!j.is_object()) {
        error = file + ": expected an object {\"pixelsPerUnit\": n, \"pivot\": [x, y]}";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (it.key() == "pixelsPerUnit") {
            if (!Finite(v) || v.get<double>() <= 0) {
                error = file + ": pixelsPerUnit must be a positive number";
                return false;
            }
            ppu = v.get<float>();
        } else if (it.key() == "pivot") {
            if (!v.is_array() || v.size() != 2 || !Finite(v[0]) || !Finite(v[1])) {
                error = file + ": pivot must be two numbers [x, y]";
                return false;
            }
            pivot = {v[0].get<float>(), v[1].get<float>()};
        } else if (it.key().empty() || it.key()[0] != '_') {
            error = file + ": unknown key '" + it.key() + "'";
            return false;
        }
    }
    return true;
}

std::shared_ptr<Sprite> LoadSprite(const std::filesystem::path& contentDir, const std::string& id, std::string& error) {
    // Plain strings: path objects split and copy their parts on every step.
    std::string base = contentDir.native();
    if (!base.empty() && base.back() != '/') base += '/';
    base += "sprites/";
    base += id;
    const size_t leafAt = base.rfind('/') + 1;
    const std::string png = base + ".png", recipe = base + ".json", meta = base + ".meta.json";
    const FolderListing::Names folder = FolderListing::Of(base.substr(0, leafAt - 1));
    float ppu = 100;
    Vec2 pivot{0.5f, 0.5f};
    std::shared_ptr<Bitmap> image;
    if (Exists(folder, png, leafAt)) {
        std::string why;
        auto img = LoadPng(png, why);
        if (!img) {
            error = "sprite '" + id + "': " + why;
            return nullptr;
        }
        image = std::make_shared<Bitmap>(std::move(*img));
    } else if (Exists(folder, recipe, leafAt)) {
        std::string why;
        auto sprite = RecipeSprite(recipe, id, why);
        if (!sprite) {
            error = "sprite '" + id + "': " + why;
            return nullptr;
        }
        if (Exists(folder, meta, leafAt) && !ApplyMeta(meta, sprite->pixelsPerUnit, sprite->pivot, why)) {
            error = "sprite '" + id + "': " + why;
            return nullptr;
        }
        return sprite;
    } else {
        error = "sprite '" + id + "' not found (looked for " + png + " and " + recipe + ")";
        return nullptr;
    }
    if (Exists(folder, meta, leafAt)) {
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
