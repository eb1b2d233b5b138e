#include "content/framework/IconSprites.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace content {

namespace {

using eng::Color;
using eng::ui::Sprite;

// Seven-segment digit in the box (x, y, w, h): enough to tell the pictures apart.
void Digit(Sprite& s, int digit, float x, float y, float w, float h, Color c) {
    //  segments: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g mid
    static const char* const kSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                              "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    if (digit < 0 || digit > 9) return;
    const float t = w * 0.18f;
    const float mid = y + h * 0.5f;
    for (const char* p = kSegments[digit]; *p; ++p) {
        switch (*p) {
            case 'a':
                s.DrawLine(x, y, x + w, y, t, c);
                break;
            case 'b':
                s.DrawLine(x + w, y, x + w, mid, t, c);
                break;
            case 'c':
                s.DrawLine(x + w, mid, x + w, y + h, t, c);
                break;
            case 'd':
                s.DrawLine(x, y + h, x + w, y + h, t, c);
                break;
            case 'e':
                s.DrawLine(x, mid, x, y + h, t, c);
                break;
            case 'f':
                s.DrawLine(x, y, x, mid, t, c);
                break;
            case 'g':
                s.DrawLine(x, mid, x + w, mid, t, c);
                break;
        }
    }
}

// One colour per character id: three girls, a boy, three hunters.
Color CharacterColor(int id) {
    static const Color kColors[7] = {
        {0.95f, 0.55f, 0.70f}, {0.70f, 0.55f, 0.95f}, {0.40f, 0.75f, 0.95f}, {0.35f, 0.65f, 0.40f},
        {0.90f, 0.90f, 0.90f}, {0.30f, 0.30f, 0.35f}, {0.55f, 0.10f, 0.15f}};
    return kColors[id >= 0 && id < 7 ? id : 0];
}

// A face on the character's colour, the hunters with red eyes, the number in the corner.
std::shared_ptr<Sprite> Face(const std::string& path, int id, int size) {
    const float z = static_cast<float>(size);
    auto s = Sprite::Create(path, size, size, CharacterColor(id));
    const bool hunter = id >= 4;
    s->FillCircle(z * 0.5f, z * 0.55f, z * 0.32f, Color(1.0f, 0.86f, 0.72f));
    if (id == 4) {  // the rabbit's ears
        s->FillRect(static_cast<int>(z * 0.30f), 0, static_cast<int>(z * 0.10f),
                    static_cast<int>(z * 0.3f), Color::White());
        s->FillRect(static_cast<int>(z * 0.60f), 0, static_cast<int>(z * 0.10f),
                    static_cast<int>(z * 0.3f), Color::White());
    }
    if (id != 5) {  // the Deceiver has no face
        const Color eye = hunter ? Color(0.9f, 0.1f, 0.1f) : Color(0.1f, 0.1f, 0.15f);
        s->FillCircle(z * 0.40f, z * 0.50f, z * 0.045f, eye);
        s->FillCircle(z * 0.60f, z * 0.50f, z * 0.045f, eye);
        s->DrawLine(z * 0.42f, z * 0.68f, z * 0.58f, z * 0.68f, z * 0.03f,
                    hunter ? Color(0.5f, 0.0f, 0.0f) : Color(0.6f, 0.2f, 0.2f));
    }
    if (id <= 2)
        s->FillRect(static_cast<int>(z * 0.18f), static_cast<int>(z * 0.2f),
                    static_cast<int>(z * 0.64f), static_cast<int>(z * 0.12f),
                    Color(0.35f, 0.2f, 0.1f));  // hair
    Digit(*s, id, z * 0.80f, z * 0.78f, z * 0.10f, z * 0.16f, Color::Black());
    return s;
}

// A round token with a number: prop icons.
std::shared_ptr<Sprite> Token(const std::string& path, int number, Color c, int size) {
    const float z = static_cast<float>(size);
    auto s = Sprite::Create(path, size, size);
    s->FillCircle(z * 0.5f, z * 0.5f, z * 0.46f, c);
    s->FillRing(z * 0.5f, z * 0.5f, z * 0.40f, z * 0.46f, Color(1, 1, 1, 0.9f));
    Digit(*s, number, z * 0.40f, z * 0.30f, z * 0.20f, z * 0.40f, Color::White());
    return s;
}

Color PropColor(int n) {
    static const Color kColors[9] = {{0.5f, 0.5f, 0.5f}, {0.9f, 0.2f, 0.2f}, {0.2f, 0.6f, 0.9f},
                                     {0.9f, 0.8f, 0.2f}, {0.6f, 0.4f, 0.9f}, {0.3f, 0.8f, 0.3f},
                                     {0.9f, 0.5f, 0.1f}, {0.2f, 0.8f, 0.8f}, {0.7f, 0.7f, 0.9f}};
    return kColors[n >= 0 && n < 9 ? n : 0];
}

// A rounded ring of `thickness` pixels, clear inside, nine-sliced so it frames any size.
std::shared_ptr<Sprite> Frame(const std::string& path, Color c, int thickness) {
    const int z = 48;
    auto s = Sprite::Create(path, z, z);
    const float t = static_cast<float>(thickness);
    const float r = 14.0f;
    for (int y = 0; y < z; ++y) {
        for (int x = 0; x < z; ++x) {
            // Distance outside the rounded rectangle inset by r, then the ring test.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float qx = std::max(std::abs(px - z * 0.5f) - (z * 0.5f - r), 0.0f);
            const float qy = std::max(std::abs(py - z * 0.5f) - (z * 0.5f - r), 0.0f);
            const float d = std::sqrt(qx * qx + qy * qy);
            if (d <= r && d >= r - t) s->SetPixel(x, y, c);
        }
    }
    s->border = {16, 16, 16, 16};
    return s;
}

const std::map<std::string, std::shared_ptr<Sprite>>& Icons() {
    static const std::map<std::string, std::shared_ptr<Sprite>> icons = [] {
        std::map<std::string, std::shared_ptr<Sprite>> m;
        auto add = [&m](std::shared_ptr<Sprite> s) { m[s->name] = std::move(s); };
        // Catalogue pictures: portrait and avatar numbers as the catalogue gives them.
        const int portrait[7] = {2, 5, 1, 6, 7, 4, 3};
        for (int id = 0; id < 7; ++id) {
            const std::string n = std::to_string(portrait[id]);
            add(Face("PeekIcon/xzjs_juesetx_" + n, id, 128));
            add(Face("PeekIcon/yxcz_tx_" + n, id, 64));
        }
        for (int n : {1, 2, 5, 6, 7, 8}) {
            add(Token("PeekIcon/sd_daoju_" + std::to_string(n), n, PropColor(n), 64));
            add(Token("PeekIcon/yxcz_daoju_" + std::to_string(n), n, PropColor(n), 64));
        }
        // Selection frames of the menus (nine-sliced rings): the character buttons' frame,
        // grey for the others and gold for the chosen one ("xzjs_juese1_1", "xzjs_juese1_2"),
        // and the prop buttons' frame, plain and chosen ("xzjs_daoju_1", "xzjs_daoju_2").
        add(Frame("PeekIcon/xzjs_juese1_1", Color(0.75f, 0.78f, 0.85f, 0.9f), 4));
        add(Frame("PeekIcon/xzjs_juese1_2", Color(1.0f, 0.82f, 0.25f), 7));
        add(Frame("PeekIcon/xzjs_daoju_1", Color(0.75f, 0.78f, 0.85f, 0.9f), 4));
        add(Frame("PeekIcon/xzjs_daoju_2", Color(1.0f, 0.82f, 0.25f), 7));
        // The empty loadout slot: a faint plus.
        auto empty = Sprite::Create("PeekIcon/null", 64, 64);
        empty->DrawLine(32, 18, 32, 46, 5, Color(1, 1, 1, 0.35f));
        empty->DrawLine(18, 32, 46, 32, 5, Color(1, 1, 1, 0.35f));
        add(empty);
        // The settings switch: green knob right for on, grey knob left for off.
        auto on = Sprite::Create("PeekIcon/sz_kai", 96, 48, Color(0.3f, 0.75f, 0.35f));
        on->FillCircle(72, 24, 18, Color::White());
        add(on);
        auto off = Sprite::Create("PeekIcon/sz_guan", 96, 48, Color(0.55f, 0.55f, 0.55f));
        off->FillCircle(24, 24, 18, Color::White());
        add(off);
        return m;
    }();
    return icons;
}

}  // namespace

void RegisterIconSprites(eng::Application& app) {
    for (const auto& [path, sprite] : Icons()) app.RegisterAsset<Sprite>(path, sprite);
}

std::shared_ptr<Sprite> IconSprite(const std::string& path) {
    auto it = Icons().find(path);
    return it == Icons().end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Sprite>> CharacterAvatars() {
    const int avatar[7] = {2, 5, 1, 6, 7, 4, 3};
    std::vector<std::shared_ptr<Sprite>> out;
    for (int id = 0; id < 7; ++id)
        out.push_back(IconSprite("PeekIcon/yxcz_tx_" + std::to_string(avatar[id])));
    return out;
}

}  // namespace content
