// A UTF-8 text in a rect transform. With `richText` on, `<color=#RRGGBB>` and
// `<color=#RRGGBBAA>` ... `</color>` colour parts of it (the HUD's task line shows its count in
// green); the text is kept exactly as set and split into coloured runs for the renderer.
// Tags nest. A tag that is not well formed, or an opening tag without its closing one (and the
// reverse), is shown as plain text, so a typo shows up on screen instead of swallowing text.
// The renderer multiplies each run's alpha by the graphic's alpha, so fades cover tagged text.
// Costs: ParseRichText is linear in the text length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace eng::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A piece of text drawn in one colour.
struct TextRun {
    std::string utf8;
    Color color;
    bool operator==(const TextRun&) const = default;
};

class Text : public ClonableComponent<Text, Graphic> {
  public:
    std::string text;                              // UTF-8, tags included as set
    int fontSize = 14;                             // canvas units [limit: > 0 to be drawn]
    TextAnchor alignment = TextAnchor::UpperLeft;  // where the text sits in its rectangle
    bool richText = true;                          // false shows tags as plain text

    // The text in the language on screen (TextLocalization); `text` when nothing translates.
    const std::string& shownText() const;
    // Runs to draw: the parsed shown text with rich text on, else the whole text. Untagged runs
    // take `color` at full alpha; the renderer multiplies every run's alpha by `color.a`.
    std::vector<TextRun> Runs() const;
    // The text without its colour tags (what a player reads).
    std::string plainText() const;

    // Splits `text` into runs; untagged parts take `baseColor`. Adjacent runs of one colour
    // are merged; empty runs are dropped.
    static std::vector<TextRun> ParseRichText(std::string_view text,
                                              Color baseColor = Color::White());
};

}  // namespace eng::ui
