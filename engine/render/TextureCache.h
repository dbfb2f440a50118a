#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/ScreenPicture.h"
#include "engine/render/SurfaceCopy.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Sprite;
struct Bitmap;

// The textures of sprites on one SDL renderer. A texture is made on first use and refreshed when
// the sprite's version or image changes; textures unused for a while are released.
class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, bool linearFiltering);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // nullptr when the sprite has no pixels or the texture cannot be made.
    SDL_Texture* Get(const Sprite& sprite);
    // A reusable RGBA32 streaming texture of at least w x h pixels (for masked draws).
    SDL_Texture* Scratch(int w, int h);
    // Ends a frame: textures not used for kKeepFrames frames are released.
    void EndFrame();
    void Clear();
    std::size_t size() const { return _entries.size(); }
    bool Holds(const Sprite& sprite) const { return _entries.count(&sprite) > 0; }
    // Pixels sent to textures so far (a painted sprite sends only its changed rectangle).
    std::uint64_t uploadedPixels() const { return _uploadedPixels; }

    static constexpr std::uint64_t kKeepFrames = 600;
    // The visible span of each picture row, for pictures drawn on the CPU.
    OpaqueRowsCache& rows() { return _rows; }
    // Pictures kept at their screen size while they hold still, for the CPU surface.
    ScreenPictureCache& pictures() { return _pictures; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<Bitmap> image;
        const Bitmap* imageRaw = nullptr;
        unsigned version = 0;
        int width = 0, height = 0;
        std::uint64_t lastUse = 0;
    };
    SDL_Renderer* _renderer;
    bool _linear;
    std::unordered_map<const Sprite*, Entry> _entries;
    SDL_Texture* _scratch = nullptr;
    int _scratchW = 0, _scratchH = 0;
    std::uint64_t _frame = 0;
    std::uint64_t _uploadedPixels = 0;
    OpaqueRowsCache _rows;
    ScreenPictureCache _pictures;
};

}  // namespace engine
