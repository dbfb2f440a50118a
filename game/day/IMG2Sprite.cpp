/*
 * Finds the scene's IMG2Sprite component and reads PNG files from disk as bitmaps or sprites.
 * CapturePath gives the picture's path, or an empty string, which both loaders answer with null,
 * as they do a missing or unreadable file. LoadTexture decodes a new bitmap on each call, while
 * LoadNewSprite takes the engine's shared sprite and rescales it.
 */
#include "game/day/IMG2Sprite.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Png.h"

namespace {
IMG2Sprite* g_instance = nullptr;
std::weak_ptr<void> g_instanceLife;

IMG2Sprite* FindIn(const engine::GameObject& o) {
    if (auto* c = o.GetComponent<IMG2Sprite>()) return c;
    for (auto& ch : o.children())
        if (auto* c = FindIn(*ch)) return c;
    return nullptr;
}
}  // namespace

// The cached pointer is used only while its life token holds, so a component destroyed with its
// scene is looked up anew, depth first from the scene roots. A failed search caches nothing and is
// repeated on the next call.
IMG2Sprite* IMG2Sprite::instance() {
    if (g_instance && !g_instanceLife.expired()) return g_instance;
    g_instance = nullptr;
    if (!engine::Engine::Current()) return nullptr;
    for (auto& root : engine::Engine::Get().scene().roots())
        if (auto* c = FindIn(*root)) {
            g_instance = c;
            g_instanceLife = c->lifeToken();
            break;
        }
    return g_instance;
}

std::string IMG2Sprite::CapturePath() {
    const auto& dir = engine::Engine::Get().options().dataDir;
    return dir.empty() ? std::string() : dir.string() + "/capture.png";  // no data folder: no picture
}

std::shared_ptr<engine::Bitmap> IMG2Sprite::LoadTexture(const std::string& FilePath) {
    // With an error code passed in, a failing file check returns false instead of throwing.
    std::error_code ec;
    if (FilePath.empty() || !std::filesystem::is_regular_file(FilePath, ec)) return nullptr;
    std::string error;
    auto image = engine::LoadPng(FilePath, error, engine::kDataFolderPng);
    if (!image || image->width <= 0 || image->height <= 0) {
        engine::LogWarning("IMG2Sprite: " + FilePath + ": " + (error.empty() ? "empty picture" : error));
        return nullptr;
    }
    return std::make_shared<engine::Bitmap>(std::move(*image));
}

engine::Sprite* IMG2Sprite::LoadNewSprite(const std::string& FilePath, float PixelsPerUnit) {
    std::error_code ec;
    if (FilePath.empty() || !std::filesystem::is_regular_file(FilePath, ec)) return nullptr;
    // Decoded once per version of the file; every scene that shows it shares the one sprite.
    std::string error;
    engine::Sprite* sprite = engine::Engine::Get().assets().GetFileSprite(FilePath, error);
    if (!sprite) {
        engine::LogWarning("IMG2Sprite: " + error);
        return nullptr;
    }
    // Multiplied as double so a large picture cannot overflow an integer. For 600 x 750 the area
    // is 450,000, the ratio 4, its root 2 and the result 140; 1,800,000 pixels give 280.
    const double area = static_cast<double>(sprite->width()) * sprite->height();
    sprite->pixelsPerUnit = static_cast<float>(280.0 / std::sqrt(1800000.0 / area));
    return sprite;
}

void IMG2Sprite::Bind(engine::ClassBinder<IMG2Sprite>& b) {}
ENGINE_REGISTER_COMPONENT(IMG2Sprite);
