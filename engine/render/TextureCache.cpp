/*
 * Keeps one SDL texture per sprite, keyed by the sprite's address, and sends pixels to it only
 * when the picture has changed. Get returns the texture untouched, uploads just the painted
 * rectangle, or makes and refreshes the whole texture. It also clears the sprite's changed
 * rectangle once that has been used. EndFrame moves the frame counter that Get stamps on entries
 * and that decides which are released.
 */
#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer, bool linearFiltering) : _renderer(renderer), _linear(linearFiltering) {}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    for (auto& [sprite, e] : _entries)
        if (e.texture) SDL_DestroyTexture(e.texture);
    _entries.clear();
    _rows = OpaqueRowsCache();
    _pictures.Clear();
    if (_scratch) SDL_DestroyTexture(_scratch);
    _scratch = nullptr;
    _scratchW = _scratchH = 0;
}

SDL_Texture* TextureCache::Get(const Sprite& sprite) {
    const Bitmap* img = sprite.image.get();
    if (!img || img->width <= 0 || img->height <= 0 ||
        img->pixels.size() < static_cast<std::size_t>(img->width) * img->height * 4)
        return nullptr;
    // This creates the entry before its texture exists, so the failure path below has to erase it
    // again.
    Entry& e = _entries[&sprite];
    e.lastUse = _frame;
    // A freed sprite's address may be reused: the image pointer and its liveness are checked too.
    bool sameImage = e.imageRaw == img && !e.image.expired();
    if (e.texture && sameImage && e.version == sprite.version) return e.texture;
    // Pixels painted in place since a version this texture already holds: only their rectangle.
    const PixelRect& dirty = sprite.changedRect;
    // The rectangle covers the changes made since changedSince. With changedSince 5 and the sprite
    // at 9, a texture at 7 needs only the rectangle, while one at 4 has missed earlier changes and
    // is sent whole.
    if (e.texture && sameImage && e.width == img->width && e.height == img->height && !dirty.empty() &&
        e.version >= sprite.changedSince && e.version < sprite.version) {
        PixelRect r{std::max(0, dirty.x0), std::max(0, dirty.y0), std::min(img->width, dirty.x1), std::min(img->height, dirty.y1)};
        if (!r.empty()) {
            SDL_Rect area{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
            SDL_UpdateTexture(e.texture, &area, img->at(r.x0, r.y0), img->width * 4);
            _uploadedPixels += static_cast<std::uint64_t>(r.area());
        }
        // Set even when the clamped rectangle is empty: the changes then lie outside the picture.
        e.version = sprite.version;
        sprite.changedRect = {};
        return e.texture;
    }
    // An SDL texture cannot change size, so only a picture of the same size reuses it.
    if (e.texture && (e.width != img->width || e.height != img->height)) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        e.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img->width, img->height);
        if (!e.texture) {
            LogError("sprite '" + sprite.id + "': cannot make a texture: " + SDL_GetError());
            _entries.erase(&sprite);
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, _linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        e.width = img->width;
        e.height = img->height;
    }
    SDL_UpdateTexture(e.texture, nullptr, img->pixels.data(), img->width * 4);
    _uploadedPixels += static_cast<std::uint64_t>(img->width) * img->height;
    sprite.changedRect = {};  // a texture further behind sees a newer changedSince and refreshes whole
    e.image = sprite.image.ptr();
    e.imageRaw = img;
    e.version = sprite.version;
    return e.texture;
}

// Grows in each direction and does not shrink: a 200 x 50 texture asked for 100 x 80 becomes 200 x
// 80. The result may be larger than requested and hold old pixels, so the caller must upload and
// copy its own area only.
SDL_Texture* TextureCache::Scratch(int w, int h) {
    if (_scratch && _scratchW >= w && _scratchH >= h) return _scratch;
    if (_scratch) SDL_DestroyTexture(_scratch);
    _scratchW = std::max(w, _scratchW);
    _scratchH = std::max(h, _scratchH);
    _scratch = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, _scratchW, _scratchH);
    if (!_scratch) {
        LogError(std::string("cannot make a scratch texture: ") + SDL_GetError());
        _scratchW = _scratchH = 0;
        return nullptr;
    }
    SDL_SetTextureBlendMode(_scratch, SDL_BLENDMODE_BLEND);
    return _scratch;
}

// The row and picture caches count their own frames, so they are ended here in step with the
// textures.
void TextureCache::EndFrame() {
    ++_frame;
    _rows.EndFrame();
    _pictures.EndFrame();
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (_frame - it->second.lastUse > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
