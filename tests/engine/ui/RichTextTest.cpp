/*
 * Checks how Text::ParseRichText splits a string into coloured runs, and how a Text object
 * presents them through plainText() and Runs(). A colour tag disappears from the text only when it
 * is well formed and has its partner; otherwise its characters stay visible in the surrounding
 * colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"

using namespace eng;
using namespace eng::ui;

namespace {

// Differs from the tag colours below, so a run that wrongly falls back to the base colour shows
// up.
constexpr Color kBase{0.2f, 0.3f, 0.4f, 1.0f};
constexpr Color kRed{1, 0, 0, 1};
// Hex 0E is 14, so #0EFF00 has a red channel of 14/255.
constexpr Color kGreen{14 / 255.0f, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

struct Case {
    const char* name;
    std::string text;
    std::vector<TextRun> runs;
};

TEST(RichTextTest, ParsesColourTags) {
    // Closing a nested tag returns to the colour around it, hence red, blue, red. Neighbouring
    // runs of one colour are joined, so a red "a" and a red "b" give one run "ab". Six hex digits
    // give an opaque colour and eight add alpha (80 is 128/255), while four or seven leave the tag
    // as text.
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"plain", "逃出学校大门", {{"逃出学校大门", kBase}}},
        {"task line",
         "破译密码机（<color=#0EFF00>2</color> / 3）",
         {{"破译密码机（", kBase}, {"2", kGreen}, {" / 3）", kBase}}},
        {"lower-case hex", "<color=#0eff00>x</color>", {{"x", kGreen}}},
        {"nested",
         "<color=#FF0000>r<color=#0000FF>b</color>r</color>",
         {{"r", kRed}, {"b", kBlue}, {"r", kRed}}},
        {"adjacent of one colour merge",
         "<color=#FF0000>a</color><color=#FF0000>b</color>c",
         {{"ab", kRed}, {"c", kBase}}},
        {"adjacent of two colours",
         "<color=#FF0000>a</color><color=#0000FF>b</color>",
         {{"a", kRed}, {"b", kBlue}}},
        {"with alpha", "<color=#FF000080>a</color>", {{"a", Color{1, 0, 0, 128 / 255.0f}}}},
        {"empty tag pair", "a<color=#FF0000></color>b", {{"ab", kBase}}},
        {"too few digits", "<color=#FF00>x</color>", {{"<color=#FF00>x</color>", kBase}}},
        {"seven digits", "<color=#FF00000>x</color>", {{"<color=#FF00000>x</color>", kBase}}},
        {"not hex", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase}}},
        {"no closing bracket", "<color=#FF0000 x", {{"<color=#FF0000 x", kBase}}},
        {"named colours are not ours", "<color=red>x</color>", {{"<color=red>x</color>", kBase}}},
        {"unclosed tag stays visible", "a<color=#FF0000>b", {{"a<color=#FF0000>b", kBase}}},
        {"stray closing tag stays visible", "a</color>b", {{"a</color>b", kBase}}},
        {"extra closing tag after a pair",
         "<color=#FF0000>a</color></color>",
         {{"a", kRed}, {"</color>", kBase}}},
        {"lone angle brackets", "3 < 4 > 2", {{"3 < 4 > 2", kBase}}},
    };
    for (const Case& c : cases) {
        // Names the table row in a failure, as all rows share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::ParseRichText(c.text, kBase), c.runs);
    }
}

TEST(RichTextTest, TextKeepsTagsAndHonoursTheFlag) {
    Text t;
    t.color = Color{1, 1, 1, 0.5f};
    t.text = "阻止玩家破译（<color=#0EFF00>1</color> /4）";
    EXPECT_EQ(t.plainText(), "阻止玩家破译（1 /4）");
    auto runs = t.Runs();
    ASSERT_EQ(runs.size(), 3u);
    // Untagged runs carry the colour at full alpha; the renderer applies the graphic's alpha.
    EXPECT_EQ(runs[0].color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(runs[1].color, kGreen);
    // The flag takes effect without assigning text again, and the tags then count as ordinary
    // characters in a single run.
    t.richText = false;
    EXPECT_EQ(t.plainText(), t.text);
    ASSERT_EQ(t.Runs().size(), 1u);
    EXPECT_EQ(t.Runs()[0].utf8, t.text);
}

}  // namespace
