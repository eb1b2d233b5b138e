/*
 * Checks that glyphs are rastered into a shared pixel atlas and that UTF-8 text decodes to code
 * points. The two atlas tests need a font that fontconfig can find and are skipped without one;
 * the decoder test needs no font. A glyph is asked for by code point and size, and null means it
 * could not be supplied, be it for lack of room or lack of a font.
 */
#include <gtest/gtest.h>

#include "engine/render/gl/FontAtlas.h"

using eng::gl::FontAtlas;

namespace {

TEST(FontAtlasTest, FindsAChineseFontAndRastersItsGlyphsOnce) {
    std::string file = FontAtlas::FindFontFile();
    if (file.empty()) GTEST_SKIP() << "fontconfig knows no font here";
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(file, &error)) << error;
    EXPECT_TRUE(atlas.HasGlyph(U'密')) << file;
    const auto* g = atlas.Get(U'密', 32);
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->width, 10);
    EXPECT_GT(g->advance, 20);
    EXPECT_EQ(atlas.Get(U'密', 32), g);  // cached, same slot
    EXPECT_LT(atlas.dirtyMin(), atlas.dirtyMax());
    int ink = 0;
    // The whole atlas is scanned, so the check does not depend on where the glyph was placed.
    for (int y = 0; y < FontAtlas::kAtlasSize; ++y) {
        for (int x = 0; x < FontAtlas::kAtlasSize; ++x)
            ink += atlas.pixels()[y * FontAtlas::kAtlasSize + x] > 128;
    }
    EXPECT_GT(ink, 50);
}

TEST(FontAtlasTest, FullAtlasStartsOverAtTheNextFrameAndBadFontsFail) {
    std::string file = FontAtlas::FindFontFile();
    if (file.empty()) GTEST_SKIP() << "fontconfig knows no font here";
    FontAtlas atlas;
    ASSERT_TRUE(atlas.Load(file));
    uint64_t gen = atlas.generation();
    int placed = 0;
    bool refused = false;
    // The bound of 3000 ends the loop even if the atlas never refuses a glyph.
    for (uint32_t cp = 0x4E00; cp < 0x4E00 + 3000 && !refused; ++cp) {
        if (atlas.Get(cp, 96))
            ++placed;
        else
            refused = true;
    }
    EXPECT_TRUE(refused);
    EXPECT_GT(placed, 50);
    EXPECT_EQ(atlas.generation(), gen);  // nothing is thrown away mid-frame
    atlas.BeginFrame();
    EXPECT_GT(atlas.generation(), gen);
    EXPECT_NE(atlas.Get(0x4E00, 96), nullptr);

    FontAtlas bad;
    std::string error;
    EXPECT_FALSE(bad.Load("/nonexistent/font.ttf", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(bad.Get('A', 20), nullptr);
    // An override that is neither a file nor a known family still finds a usable font.
    EXPECT_FALSE(FontAtlas::FindFontFile("no such family 12345").empty());
}

TEST(FontAtlasTest, Utf8DecodingReplacesMalformedBytes) {
    using V = std::vector<uint32_t>;
    EXPECT_EQ(FontAtlas::DecodeUtf8("a你+"), (V{'a', 0x4F60, '+'}));
    EXPECT_EQ(FontAtlas::DecodeUtf8("\xE4\xBD"), (V{0xFFFD, 0xFFFD}));              // cut short
    // Decoded naively, these two bytes would give 0x2F, a slash in two bytes instead of one.
    EXPECT_EQ(FontAtlas::DecodeUtf8("\xC0\xAF"), (V{0xFFFD, 0xFFFD}));              // overlong
    EXPECT_EQ(FontAtlas::DecodeUtf8("\xED\xA0\x80"), (V{0xFFFD, 0xFFFD, 0xFFFD}));  // surrogate
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(FontAtlas::DecodeUtf8("\xFF"
                                    "b"),
              (V{0xFFFD, 'b'}));
}

}  // namespace
