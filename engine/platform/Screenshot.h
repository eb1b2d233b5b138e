// Screenshots: pictures of what the window shows, written as PNG files (the screenshot
// option of the command line, and the render tests that look at a frame).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Writes RGBA8 pixels (rows from the top) as a PNG, replacing the file atomically. False with a
// reason when the size does not match the pixels or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace eng
