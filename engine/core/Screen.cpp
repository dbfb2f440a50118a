/*
 * Keeps the surface size and full-screen flag in file-wide variables; a zero or negative width or
 * height leaves that side unchanged.
 */
#include "engine/core/Screen.h"

namespace engine {
namespace {
int g_width = 1280, g_height = 720;
bool g_full = false;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int w, int h) {
    if (w > 0) g_width = w;
    if (h > 0) g_height = h;
}
bool Screen::fullScreen() { return g_full; }
void Screen::fullScreen(bool value) { g_full = value; }

}  // namespace engine
