// A screenshot read back for checks: RGBA rows from the top, with counts of the pixels of a box
// that are near a colour and of the distinct colours in a box. Reading a 1280 x 720 PNG costs a
// few milliseconds and 3.5 MiB.
#pragma once

#include <stb/stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;

    // Reads the PNG at `path` as RGBA; false (and the picture unchanged) when it cannot.
    bool Load(const std::string& path) {
        int width = 0, height = 0, n = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &n, 4);
        if (!data) return false;
        w = width;
        h = height;
        px.assign(data, data + static_cast<size_t>(w) * h * 4);
        stbi_image_free(data);
        return true;
    }
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    // Pixels of a box whose colour is within `tol` of (r, g, b).
    int Count(int x0, int y0, int bw, int bh, int r, int g, int b, int tol = 40) const {
        int n = 0;
        for (int y = y0; y < y0 + bh; ++y) {
            for (int x = x0; x < x0 + bw; ++x) {
                const uint8_t* p = at(x, y);
                if (std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol &&
                    std::abs(p[2] - b) <= tol)
                    ++n;
            }
        }
        return n;
    }
    // Distinct colours (quantised to 5 bits a channel) in the box.
    size_t Colours(int x0, int y0, int bw, int bh) const {
        std::set<int> seen;
        for (int y = y0; y < y0 + bh; ++y) {
            for (int x = x0; x < x0 + bw; ++x) {
                const uint8_t* p = at(x, y);
                seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            }
        }
        return seen.size();
    }
};

}  // namespace testing_support
