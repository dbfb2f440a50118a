#pragma once
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

class Camera;

// The world as the camera sees it (no canvases) in a width x height RGBA image with straight
// alpha. With transparentBackground the pixels where nothing drew are fully transparent and
// half-transparent sprites keep their colours; otherwise the camera's background colour fills
// them. An empty image when the size is out of range (1..8192) or no engine is current.
Bitmap RenderCameraToImage(Camera& camera, int width, int height, bool transparentBackground);

// Writes the current engine's last drawn frame as a PNG (draws one, on a software surface of
// Screen's size when there is no target). False with a message on failure.
bool Screenshot(const std::string& path, std::string& error);

}  // namespace engine
