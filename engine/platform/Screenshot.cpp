/*
 * Encodes RGBA pixels to a PNG in memory, then hands the finished bytes to WriteAtomic, so an
 * encoding failure leaves the file at `path` untouched.
 */
#include "engine/platform/Screenshot.h"

#include <stb/stb_image_write.h>

#include "engine/core/Files.h"

namespace eng {

namespace {
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    // Sizes are widened before multiplying to keep the product out of int; a 2x3 picture needs 24
    // bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        if (error) *error = "picture size does not match its pixels";
        return false;
    }
    std::string png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4) ||
        png.empty()) {
        if (error) *error = "PNG encoding failed";
        return false;
    }
    return files::WriteAtomic(path, png, error);
}

}  // namespace eng
