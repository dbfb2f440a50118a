#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Bitmap;

// A rectangle of pixels, [x0, x1) x [y0, y1), top row 0.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
    void Include(const PixelRect& r);
};

// A sprite's pixels, held like a shared_ptr<Bitmap>. A loader may defer them: the size is known
// and the pixels are made on first use, so pictures that are never drawn or read (hidden variants,
// headless runs) cost neither load time nor memory. Copying materialises, so copies share one
// Bitmap. Single-threaded, like the scene.
class SpriteImage {
public:
    using Source = std::function<std::shared_ptr<Bitmap>()>;
    SpriteImage() = default;
    SpriteImage(std::shared_ptr<Bitmap> b) : _image(std::move(b)), _id(NextId()) {}
    SpriteImage(const SpriteImage& o) : _image(o.ptr()), _id(NextId()) {}
    SpriteImage(SpriteImage&&) = default;
    SpriteImage& operator=(SpriteImage&&) = default;
    SpriteImage& operator=(const SpriteImage& o);
    SpriteImage& operator=(std::shared_ptr<Bitmap> b);
    // Pixels of width x height made by source on first use; source must not return null (a
    // failing source becomes a transparent picture of that size).
    void Defer(int width, int height, Source source);

    const std::shared_ptr<Bitmap>& ptr() const;  // materialises
    operator const std::shared_ptr<Bitmap>&() const { return ptr(); }
    Bitmap* get() const { return ptr().get(); }
    Bitmap* operator->() const { return get(); }
    Bitmap& operator*() const { return *get(); }
    explicit operator bool() const { return _source || _image; }  // without materialising
    bool deferred() const { return static_cast<bool>(_source); }
    int width() const;   // without materialising
    int height() const;
    friend bool operator==(const SpriteImage& a, const std::shared_ptr<Bitmap>& b) { return a.ptr() == b; }
    // Called once per scene change. Pixels that were not asked for during the last `scenes`
    // scenes, that the source can make again and that nothing else holds are freed (the image is
    // deferred again). Returns the bytes freed.
    std::size_t ReleaseIfIdle(int scenes);
    // Names the pixels put in: a new number for each image or source given, kept when the pixels
    // are freed and read again (0: none given yet). Painting in place bumps Sprite::version.
    std::uint64_t pixelsId() const { return _id; }
    // Frees pixels, as ReleaseIfIdle does, that were not asked for during the last `frames`
    // frames of frameClock. Returns the bytes freed.
    std::size_t ReleaseIfUnasked(std::uint64_t frames);
    // Counts drawn frames; ptr() notes the count it was last called at.
    static inline std::uint64_t frameClock = 1;

private:
    static std::uint64_t NextId();
    std::size_t Release();
    mutable std::shared_ptr<Bitmap> _image;
    mutable Source _source;
    mutable Source _reload;  // the source of materialised pixels, to defer them again
    mutable bool _used = false;
    int _idleScenes = 0;
    int _width = 0, _height = 0;
    std::uint64_t _id = 0;
    mutable std::uint64_t _askedAt = 0;
};

// A picture for sprite renderers and images: pixels, pixels per world unit and the pivot
// (0..1, from the bottom left).
class Sprite {
public:
    std::string id;
    SpriteImage image;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    int width() const;
    int height() const;
    Vec2 worldSize() const;  // in world units
    // Bumped when the pixels change so renderers refresh their texture.
    unsigned version = 0;
    // Pixels changed in place: bumps version and grows changedRect. A renderer whose texture holds
    // version changedSince or later refreshes only changedRect; it empties the rectangle once it
    // has caught up (renderers further behind refresh the whole picture).
    void MarkPixelsChanged(const PixelRect& r);
    mutable PixelRect changedRect;
    mutable unsigned changedSince = 0;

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

    // A PNG outside the content folder (the data folder's pictures) as a sprite, decoded once per
    // file, size and modification time: later calls return the same sprite. A file that changed
    // gives a new sprite; the old one stays valid until the next scene load. nullptr with the
    // reason in error when the file is missing or not a readable PNG.
    Sprite* GetFileSprite(const std::filesystem::path& file, std::string& error);
    // File sprites held now (current and replaced ones) and the bytes of their pixels.
    std::size_t fileSpriteCount() const;
    std::size_t fileSpriteBytes() const;
    // Frees file sprites replaced by a newer file (the engine calls it between scenes).
    void ReleaseReplacedFileSprites();
    // Frees the pixels of content sprites not drawn or read during the last `scenes` scenes
    // (SpriteImage::ReleaseIfIdle); they are read again on their next use. Returns the bytes freed.
    std::size_t ReleaseIdleSpritePixels(int scenes);
    // The same for pixels not asked for during the last `frames` drawn frames
    // (SpriteImage::ReleaseIfUnasked).
    std::size_t ReleaseUnaskedSpritePixels(std::uint64_t frames);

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
    struct FileSprite {
        std::shared_ptr<Sprite> sprite;
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
    };
    std::map<std::string, FileSprite> _fileSprites;
    std::vector<std::shared_ptr<Sprite>> _replacedFileSprites;
    std::map<std::string, std::string> _failed;
};

}  // namespace engine
