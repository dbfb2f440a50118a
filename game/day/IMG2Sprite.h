#pragma once
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

namespace engine {
struct Bitmap;
}

// Turns the painted cookie's picture into a sprite.
class IMG2Sprite : public engine::Component {
public:
    // The one in the loaded scene (looked up on first use and kept while it lives).
    static IMG2Sprite* instance();

    // A sprite over the whole picture, pivot at the centre, or none when the file is missing or
    // not a readable PNG. The pixels per unit come from the picture's size so the cookie covers
    // the same area whatever the screen it was painted on: 280 / sqrt(1,800,000 / (w * h)).
    // The PixelsPerUnit argument is kept for the callers and has no effect.
    static engine::Sprite* LoadNewSprite(const std::string& FilePath, float PixelsPerUnit);
    static std::shared_ptr<engine::Bitmap> LoadTexture(const std::string& FilePath);
    // "<persistent data folder>/capture.png".
    static std::string CapturePath();

    static void Bind(engine::ClassBinder<IMG2Sprite>& b);
};
