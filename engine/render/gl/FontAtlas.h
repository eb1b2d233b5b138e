// Glyphs for the UI texts: one font face (our CJK font, found through fontconfig), rasterised
// on demand by FreeType into a single-channel atlas that the GL renderer uploads in pieces.
// Lookup order for the font: the environment variable HS_FONT, the preference "font" (a file
// path or a fontconfig pattern such as "Noto Sans CJK SC"), then "WenQuanYi Micro Hei" with
// Chinese coverage, then any font fontconfig offers for Chinese.
// Costs: a new glyph costs one FreeType raster (tens of microseconds); a known one a hash
// lookup. The atlas is kAtlasSize^2 bytes; when it is full it starts over at the next frame
// (BeginFrame), so a frame never loses glyphs it already placed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng::gl {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texture coordinates
    int width = 0, height = 0;             // bitmap pixels
    int bearingX = 0, bearingY = 0;        // pen to bitmap left / top, pixels (y up)
    float advance = 0;                     // pen advance, pixels
};

class FontAtlas {
  public:
    static constexpr int kAtlasSize = 1024;
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The font file to use: `override` (path or fontconfig pattern) when it resolves, else our
    // CJK default. "" when fontconfig knows no font at all.
    static std::string FindFontFile(const std::string& override = "");
    // Opens the face; false (and a reason) when the file is not a font FreeType reads.
    bool Load(const std::string& path, std::string* error = nullptr);
    bool loaded() const;
    const std::string& path() const { return path_; }

    // The glyph of a code point at a pixel size (clamped to 4..160), rasterised when new;
    // nullptr when the atlas has no room left this frame. Missing characters give the face's
    // missing-glyph box.
    const Glyph* Get(uint32_t codepoint, int pixelSize);
    // Line metrics at a pixel size, in pixels.
    float Ascender(int pixelSize);
    float LineHeight(int pixelSize);
    bool HasGlyph(uint32_t codepoint) const;

    // Starts a frame: clears the atlas when it filled up during the last one.
    void BeginFrame();
    // Rows changed since the last MarkUploaded (empty when yMax <= yMin).
    int dirtyMin() const { return dirtyMin_; }
    int dirtyMax() const { return dirtyMax_; }
    void MarkUploaded() { dirtyMin_ = kAtlasSize, dirtyMax_ = 0; }
    const uint8_t* pixels() const { return pixels_.data(); }
    // Bumped when the atlas starts over (every cached coordinate is void).
    uint64_t generation() const { return generation_; }

    // Decodes UTF-8; malformed bytes become U+FFFD so bad text never derails layout.
    static std::vector<uint32_t> DecodeUtf8(const std::string& text);

  private:
    struct Face;
    void Reset();
    void SetSize(int pixelSize);
    std::unique_ptr<Face> face_;
    std::string path_;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    int dirtyMin_ = kAtlasSize, dirtyMax_ = 0;
    bool full_ = false;
    uint64_t generation_ = 0;
    int currentSize_ = 0;
};

}  // namespace eng::gl
