#pragma once

// Reading back what was drawn: the current framebuffer as RGBA rows top to bottom (as a viewer
// shows it), opaque, and as a PNG file.

#include <cstdint>
#include <string>
#include <vector>

namespace eng::gl {

// Pixels of the framebuffer rectangle (x, y from the bottom-left, GL style), rows top to bottom,
// alpha forced to 255. Empty without a GL context.
std::vector<uint8_t> readPixels(int x, int y, int width, int height);
bool saveFramebufferToPng(const std::string& path, int width, int height);

}  // namespace eng::gl
