#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Bitmap;

// A picture for sprite renderers and images: pixels, pixels per world unit and the pivot
// (0..1, from the bottom left).
class Sprite {
public:
    std::string id;
    std::shared_ptr<Bitmap> image;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    int width() const;
    int height() const;
    Vec2 worldSize() const;  // in world units
    // Bumped when the pixels change so renderers refresh their texture.
    unsigned version = 0;

    static std::shared_ptr<Sprite> FromImage(std::shared_ptr<Bitmap> image, float pixelsPerUnit = 100,
                                             Vec2 pivot = {0.5f, 0.5f}, std::string id = "");
};

// A sound: decoded samples or a synthesised recipe; the audio module fills the backend data.
class AudioClip {
public:
    std::string id;
    float length = 0;   // seconds
    int sampleRate = 44100;
    std::vector<float> samples;   // mono
    std::shared_ptr<void> backend;
};

// Base of shared data assets (ingredients, special cookies...). Registered like records.
class DataAsset {
public:
    virtual ~DataAsset() = default;
    std::string id;
};

// Loads and caches sprites, clips and data assets from the content folder. Two references to the
// same id are the same object.
class Assets {
public:
    explicit Assets(std::filesystem::path contentDir);
    ~Assets();

    Sprite* GetSprite(const std::string& id, std::string& error);
    AudioClip* GetClip(const std::string& id, std::string& error);
    DataAsset* GetData(const std::string& id, std::string& error);
    const std::filesystem::path& contentDir() const { return _dir; }

    // Keeps a sprite made at run time alive for the engine's life.
    Sprite* Adopt(std::shared_ptr<Sprite> sprite);

    using SpriteLoader = std::function<std::shared_ptr<Sprite>(const std::filesystem::path& contentDir, const std::string& id, std::string& error)>;
    using ClipLoader = std::function<std::shared_ptr<AudioClip>(const std::filesystem::path& contentDir, const std::string& id, std::string& error)>;
    // The render and audio layers install their loaders at start-up.
    static void SetSpriteLoader(SpriteLoader l);
    static void SetClipLoader(ClipLoader l);

private:
    std::filesystem::path _dir;
    std::map<std::string, std::shared_ptr<Sprite>> _sprites;
    std::map<std::string, std::shared_ptr<AudioClip>> _clips;
    std::map<std::string, std::shared_ptr<DataAsset>> _data;
    std::vector<std::shared_ptr<Sprite>> _adopted;
    std::map<std::string, std::string> _failed;
};

}  // namespace engine
