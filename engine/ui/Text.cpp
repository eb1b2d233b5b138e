/*
 * Splits tagged text into runs of one colour each. ParseRichText makes three passes: it cuts the
 * text into tokens, pairs opening with closing tags, then walks the tokens with a stack of
 * colours. Pairing has to come before the walk, since an opening tag can be judged only once its
 * closing tag has been found. Tokens are views into the input, while runs own their text and may
 * outlive it.
 */
#include "engine/ui/Text.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/TextLocalization.h"

namespace eng::ui {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at the start of `s`: its colour and length.
std::optional<std::pair<Color, size_t>> OpenTag(std::string_view s) {
    constexpr std::string_view kPrefix = "<color=#";
    if (s.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    size_t digits = 0;
    while (kPrefix.size() + digits < s.size() && HexDigit(s[kPrefix.size() + digits]) >= 0) {
        ++digits;
    }
    // Seven digits, or a missing closing bracket, make the whole tag plain text.
    if ((digits != 6 && digits != 8) || kPrefix.size() + digits >= s.size() ||
        s[kPrefix.size() + digits] != '>') {
        return std::nullopt;
    }
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < digits / 2; ++i) {
        int hi = HexDigit(s[kPrefix.size() + 2 * i]), lo = HexDigit(s[kPrefix.size() + 2 * i + 1]);
        // The digits 80 give 8 * 16 + 0 = 128, about 0.502; with six digits the fourth channel
        // stays 1, opaque.
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return std::make_pair(Color{ch[0], ch[1], ch[2], ch[3]}, kPrefix.size() + digits + 1);
}

constexpr std::string_view kClose = "</color>";

struct Token {
    enum Kind { Plain, Open, Close } kind;
    std::string_view raw;
    Color color;
    bool matched = false;
};

}  // namespace

std::vector<TextRun> Text::ParseRichText(std::string_view text, Color baseColor) {
    // Split into plain text, opening and closing tags.
    std::vector<Token> tokens;
    size_t plainStart = 0, i = 0;
    auto flushPlain = [&](size_t end) {
        // Adjacent tags leave nothing between them, and no token is made for that.
        if (end > plainStart)
            tokens.push_back({Token::Plain, text.substr(plainStart, end - plainStart), {}});
    };
    while (i < text.size()) {
        if (text[i] == '<') {
            std::string_view rest = text.substr(i);
            if (auto open = OpenTag(rest)) {
                flushPlain(i);
                tokens.push_back({Token::Open, rest.substr(0, open->second), open->first});
                i += open->second;
                plainStart = i;
                continue;
            }
            if (rest.substr(0, kClose.size()) == kClose) {
                flushPlain(i);
                tokens.push_back({Token::Close, rest.substr(0, kClose.size()), {}});
                i += kClose.size();
                plainStart = i;
                continue;
            }
        }
        // A bracket that starts no known tag is stepped over and stays in the current plain
        // stretch.
        ++i;
    }
    flushPlain(text.size());

    // Pair the tags; a tag without its partner stays visible as text.
    std::vector<size_t> open;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == Token::Open) {
            open.push_back(k);
        } else if (tokens[k].kind == Token::Close && !open.empty()) {
            // A closing tag takes the innermost open one: after two opening tags and one closing,
            // the second is matched and the first is shown as text.
            tokens[open.back()].matched = true;
            tokens[k].matched = true;
            open.pop_back();
        }
    }

    std::vector<TextRun> runs;
    std::vector<Color> stack{baseColor};
    auto emit = [&](std::string_view s) {
        if (s.empty()) return;
        // An unmatched tag does not change the colour, so it joins the text around it in one run.
        if (!runs.empty() && runs.back().color == stack.back()) {
            runs.back().utf8.append(s);
        } else {
            runs.push_back({std::string(s), stack.back()});
        }
    };
    for (const Token& t : tokens) {
        if (t.kind == Token::Plain || !t.matched) {
            emit(t.raw);
        } else if (t.kind == Token::Open) {
            stack.push_back(t.color);
        } else {
            // Only matched tags push and pop, and each pop follows its own push, so baseColor
            // stays at the bottom and back() is valid.
            stack.pop_back();
        }
    }
    return runs;
}

const std::string& Text::shownText() const {
    const GameObject* owner = gameObject();
    // A text without an owner object, or an app without the service, falls back to the
    // untranslated string.
    auto* l10n = owner ? owner->app().FindService<TextLocalization>() : nullptr;
    return l10n ? l10n->Shown(text) : text;
}

std::vector<TextRun> Text::Runs() const {
    Color base{color.r, color.g, color.b, 1.0f};
    const std::string& shown = shownText();
    if (richText) return ParseRichText(shown, base);
    if (shown.empty()) return {};
    return {{shown, base}};
}

std::string Text::plainText() const {
    if (!richText) return text;
    std::string out;
    // Only matched tags vanish; unpaired ones come back from the parser as text and are kept.
    for (auto& r : ParseRichText(text)) out += r.utf8;
    return out;
}

}  // namespace eng::ui
