// Draws the game's icon (a cardboard box with two eyes peeking out of its slit, under a night
// sky with a moon) at one size and writes it as a PNG. The build runs it once per hicolor size;
// hideandseek.svg is the same drawing for the scalable icon.
//
//   hs_icon SIZE OUT.png
//
// Shapes are tested per sample, 4 x 4 samples a pixel, painted back to front.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba Hex(unsigned rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
}

// Inside a rectangle with rounded corners (all in icon units, 0..1, y down).
bool InRoundRect(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    float cx = std::clamp(x, x0 + radius, x1 - radius);
    float cy = std::clamp(y, y0 + radius, y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

bool InCircle(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The colour of the drawing at one point; alpha 0 outside the background square.
Rgba Sample(float x, float y) {
    Rgba c{0, 0, 0, 0};
    auto paint = [&](bool inside, Rgba colour) {
        if (inside) c = colour;
    };
    if (InRoundRect(x, y, 0.03f, 0.03f, 0.97f, 0.97f, 0.18f)) {
        // Night sky, lighter at the top.
        Rgba top = Hex(0x34487F), bottom = Hex(0x1A2342);
        float t = std::clamp((y - 0.03f) / 0.94f, 0.0f, 1.0f);
        c = {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
             top.b + (bottom.b - top.b) * t, 1};
    }
    paint(InCircle(x, y, 0.74f, 0.24f, 0.1f), Hex(0xFFE08A));
    paint(InRoundRect(x, y, 0.2f, 0.5f, 0.8f, 0.88f, 0.03f), Hex(0xC8893B));      // box
    paint(InRoundRect(x, y, 0.16f, 0.44f, 0.84f, 0.55f, 0.025f), Hex(0xA86D2A));  // lid
    paint(InRoundRect(x, y, 0.29f, 0.6f, 0.71f, 0.71f, 0.055f), Hex(0x2E1C0C));   // slit
    for (float ex : {0.42f, 0.58f}) {
        paint(InCircle(x, y, ex, 0.655f, 0.042f), Hex(0xFFFFFF));
        paint(InCircle(x, y, ex + 0.014f, 0.658f, 0.021f), Hex(0x111111));
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hs_icon SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "hs_icon: SIZE must be 8 to 1024\n");
        return 2;
    }
    constexpr int kSamples = 4;
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Premultiplied sums, so edges against the transparent outside stay clean.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    float x = (px + (sx + 0.5f) / kSamples) / size;
                    float y = (py + (sy + 0.5f) / kSamples) / size;
                    Rgba s = Sample(x, y);
                    r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
                }
            }
            unsigned char* p = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            const float n = kSamples * kSamples;
            auto byte = [](float v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            p[0] = byte(a > 0 ? r / a : 0);
            p[1] = byte(a > 0 ? g / a : 0);
            p[2] = byte(a > 0 ? b / a : 0);
            p[3] = byte(a / n);
        }
    }
    if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "hs_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
