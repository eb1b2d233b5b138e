/*
 * Finds a font file through fontconfig, opens it with FreeType and packs glyph bitmaps into one
 * square atlas as they are first asked for. Load must succeed before Get returns glyphs; Get fills
 * shelves from the top, records the changed rows for the uploader and remembers each result by
 * size and code point. When a glyph no longer fits, the atlas is only marked full, and BeginFrame
 * clears it later, so coordinates handed out during a frame stay valid until the next one starts.
 */
#include "engine/render/gl/FontAtlas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace eng::gl {

// Owns both FreeType handles. The face goes before the library, because FT_Done_FreeType also
// destroys the faces the library still holds.
struct FontAtlas::Face {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

// The pixel buffer gets its full size here and is never resized, so the pointer from pixels()
// stays the same.
FontAtlas::FontAtlas() : pixels_(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {}
// Defined here because unique_ptr needs the complete Face type to destroy it.
FontAtlas::~FontAtlas() = default;

namespace {

// Returns the file of the font nearest to the pattern, or "" on failure. fontconfig picks the
// closest font it has rather than insisting on an exact name, so a result does not prove that the
// named font is installed.
std::string Match(const std::string& pattern, bool wantChinese) {
    std::string out;
    if (!FcInit()) return out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return out;
    if (wantChinese) {
        FcLangSet* langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
        FcPatternAddLangSet(pat, FC_LANG, langs);
        FcLangSetDestroy(langs);
    }
    // Both substitutions have to run before FcFontMatch: they apply the configured aliases and
    // fill in the defaults that matching relies on.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pat, &result);
    if (font) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to the font pattern, so it is copied before that pattern is
            // destroyed.
            out = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pat);
    return out;
}

bool IsFile(const std::string& p) {
    // The error_code overload makes an unreadable path count as no file instead of throwing.
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::string FontAtlas::FindFontFile(const std::string& override) {
    std::string wanted = override;
    // A non-empty environment variable replaces the caller's choice; it is not tried in addition
    // to it.
    if (const char* env = std::getenv("HS_FONT"); env && *env) wanted = env;
    if (!wanted.empty()) {
        if (IsFile(wanted)) return wanted;
        std::string m = Match(wanted, false);
        if (IsFile(m)) return m;
    }
    std::string m = Match("WenQuanYi Micro Hei", true);
    if (IsFile(m)) return m;
    m = Match("sans-serif", true);
    return IsFile(m) ? m : std::string();
}

bool FontAtlas::Load(const std::string& path, std::string* error) {
    // Everything is opened in a local Face first, so a failed load frees its handles and leaves
    // the previous font and atlas in use.
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->lib) != 0) {
        if (error) *error = "FreeType did not start";
        return false;
    }
    if (path.empty() || FT_New_Face(face->lib, path.c_str(), 0, &face->face) != 0) {
        if (error) *error = "cannot read the font " + (path.empty() ? "(none found)" : path);
        return false;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    face_ = std::move(face);
    path_ = path;
    // The new face has no pixel size yet; 0 is below the smallest clamped size, so the next
    // SetSize is sure to set one.
    currentSize_ = 0;
    Reset();
    return true;
}

bool FontAtlas::loaded() const {
    return face_ && face_->face;
}

bool FontAtlas::HasGlyph(uint32_t cp) const {
    return loaded() && FT_Get_Char_Index(face_->face, cp) != 0;
}

void FontAtlas::Reset() {
    // Old pixels are wiped and all rows marked dirty, so the uploader replaces the whole texture.
    // The pen starts at 1 to keep an empty border against bilinear bleeding.
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    full_ = false;
    dirtyMin_ = 0;
    dirtyMax_ = kAtlasSize;
    ++generation_;
}

void FontAtlas::BeginFrame() {
    if (full_) Reset();
}

void FontAtlas::SetSize(int px) {
    if (px != currentSize_) {
        FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(px));
        currentSize_ = px;
    }
}

float FontAtlas::Ascender(int px) {
    px = std::clamp(px, 4, 160);
    if (!loaded()) return static_cast<float>(px) * 0.8f;
    SetSize(px);
    // FreeType metrics are in 1/64 pixel. Without a font the estimate is 0.8 of the size, for
    // example 16 for 20 px.
    return static_cast<float>(face_->face->size->metrics.ascender) / 64.0f;
}

float FontAtlas::LineHeight(int px) {
    px = std::clamp(px, 4, 160);
    if (!loaded()) return static_cast<float>(px) * 1.2f;
    SetSize(px);
    return static_cast<float>(face_->face->size->metrics.height) / 64.0f;
}

// The returned pointer stays valid while other glyphs are added, since unordered_map does not move
// its elements, but a reset of the atlas ends it.
const Glyph* FontAtlas::Get(uint32_t cp, int px) {
    if (!loaded()) return nullptr;
    px = std::clamp(px, 4, 160);
    // Size in the high half, code point in the low half: 16 px and U+4E2D give 0x1000004E2D.
    // Clamping comes first, so sizes that clamp alike share one entry.
    const uint64_t key = (static_cast<uint64_t>(px) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    // Glyphs already placed are still served from a full atlas; only new ones are refused.
    if (full_) return nullptr;
    SetSize(px);
    if (FT_Load_Char(face_->face, cp, FT_LOAD_RENDER) != 0) {
        // Broken outline: fall back to the missing-glyph box of the face.
        if (FT_Load_Glyph(face_->face, 0, FT_LOAD_RENDER) != 0) return nullptr;
    }
    FT_GlyphSlot slot = face_->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Glyph g;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    // A blank glyph such as a space takes no room but is still stored, for its advance.
    if (g.width > 0 && g.height > 0) {
        // A bitmap larger than the whole atlas is refused without setting full_, because starting
        // over would not help it.
        if (g.width + 2 > kAtlasSize || g.height + 2 > kAtlasSize) return nullptr;
        // One pixel stays free after each glyph. At penX_ 1010 a glyph 20 wide would need 1031 of
        // 1024 columns, so it opens a new shelf below the tallest glyph of this one.
        if (penX_ + g.width + 1 > kAtlasSize) {  // next shelf
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + g.height + 1 > kAtlasSize) {
            full_ = true;  // starts over next frame
            return nullptr;
        }
        for (int y = 0; y < g.height; ++y) {
            const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            uint8_t* dst = &pixels_[static_cast<size_t>(penY_ + y) * kAtlasSize + penX_];
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Monochrome bitmaps hold eight pixels per byte, the leftmost in the highest bit:
                // x = 10 reads byte 1 with mask 0x20.
                for (int x = 0; x < g.width; ++x)
                    dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else {
                std::copy(src, src + g.width, dst);
            }
        }
        const float inv = 1.0f / static_cast<float>(kAtlasSize);
        g.u0 = static_cast<float>(penX_) * inv;
        g.v0 = static_cast<float>(penY_) * inv;
        g.u1 = static_cast<float>(penX_ + g.width) * inv;
        g.v1 = static_cast<float>(penY_ + g.height) * inv;
        dirtyMin_ = std::min(dirtyMin_, penY_);
        dirtyMax_ = std::max(dirtyMax_, penY_ + g.height);
        penX_ += g.width + 1;
        rowHeight_ = std::max(rowHeight_, g.height);
    }
    return &glyphs_.emplace(key, g).first->second;
}

std::vector<uint32_t> FontAtlas::DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        // The lead byte gives the length. 0 stands for a stray continuation byte or an impossible
        // lead byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = p[i + static_cast<size_t>(k)];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 would decode to 0, below the two-byte minimum 0x80),
        // surrogates and values beyond Unicode. Only one byte is skipped, so decoding resumes at
        // the next possible lead byte.
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace eng::gl
