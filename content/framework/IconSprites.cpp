#include "content/framework/IconSprites.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace content {

namespace {

using eng::Color;
using eng::ui::Sprite;

// ---------------------------------------------------------------- portraits
//
// Head and shoulders of each character as the models wear them: the clothes' colour on the
// shoulders, the face's shape, the hair or headwear, and a background in a light tint of the
// character's colour. Painted in a unit square scaled to the sprite's size.

struct Painter {
    Sprite& s;
    float z;  // the sprite's size in pixels
    void Circle(float x, float y, float r, Color c) { s.FillCircle(x * z, y * z, r * z, c); }
    void Ellipse(float x, float y, float rx, float ry, Color c) {
        s.FillEllipse(x * z, y * z, rx * z, ry * z, c);
    }
    void Line(float x0, float y0, float x1, float y1, float t, Color c) {
        s.DrawLine(x0 * z, y0 * z, x1 * z, y1 * z, t * z, c);
    }
    void Poly(std::initializer_list<eng::Vec2> pts, Color c) {
        std::vector<eng::Vec2> p;
        for (eng::Vec2 v : pts) p.push_back({v.x * z, v.y * z});
        s.FillPolygon(p, c);
    }
    void Ring(float x, float y, float r0, float r1, Color c) {
        s.FillRing(x * z, y * z, r0 * z, r1 * z, c);
    }
};

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// The colours of the models (content/game/Models): skin, top, hair, detail.
struct PortraitLook {
    Color skin, top, hair, detail, background;
};

const PortraitLook& PortraitOf(int id) {
    static const PortraitLook kLooks[7] = {
        // 0 迪西: pink top, brown buns.
        {{1.0f, 0.86f, 0.74f},
         {0.95f, 0.55f, 0.70f},
         {0.45f, 0.28f, 0.16f},
         {1, 1, 1},
         {0.99f, 0.82f, 0.88f}},
        // 1 小丽: purple blazer, long black hair, a red bow.
        {{1.0f, 0.87f, 0.76f},
         {0.62f, 0.48f, 0.90f},
         {0.08f, 0.07f, 0.08f},
         {0.90f, 0.15f, 0.20f},
         {0.86f, 0.82f, 0.98f}},
        // 2 崔西: sky-blue jumpsuit, ginger hair under a glass space hat.
        {{0.98f, 0.84f, 0.70f},
         {0.40f, 0.75f, 0.95f},
         {0.85f, 0.55f, 0.25f},
         {0.95f, 0.95f, 0.98f},
         {0.80f, 0.92f, 0.99f}},
        // 3 斯蒂文: green blazer, short dark hair, a yellow tie.
        {{0.96f, 0.82f, 0.68f},
         {0.35f, 0.65f, 0.40f},
         {0.15f, 0.12f, 0.10f},
         {0.85f, 0.75f, 0.20f},
         {0.82f, 0.93f, 0.82f}},
        // 4 疯狂兔: the white rabbit with pink ears and red eyes.
        {{0.96f, 0.96f, 0.96f},
         {0.92f, 0.92f, 0.92f},
         {0.98f, 0.70f, 0.78f},
         {0.85f, 0.10f, 0.10f},
         {0.45f, 0.20f, 0.28f}},
        // 5 欺诈者: a smooth white head without a face, a long black coat.
        {{0.92f, 0.92f, 0.90f},
         {0.18f, 0.18f, 0.22f},
         {0.92f, 0.92f, 0.90f},
         {0.30f, 0.30f, 0.35f},
         {0.30f, 0.32f, 0.40f}},
        // 6 吸血鬼: pale, slicked black hair, a black suit with a red-lined high collar.
        {{0.88f, 0.88f, 0.92f},
         {0.10f, 0.08f, 0.10f},
         {0.06f, 0.05f, 0.06f},
         {0.60f, 0.05f, 0.10f},
         {0.42f, 0.10f, 0.14f}},
    };
    return kLooks[id >= 0 && id < 7 ? id : 0];
}

void Eyes(Painter& p, float y, Color c, float r = 0.042f) {
    p.Circle(0.41f, y, r, c);
    p.Circle(0.59f, y, r, c);
    p.Circle(0.41f + r * 0.35f, y - r * 0.35f, r * 0.35f, Color(1, 1, 1, 0.9f));
    p.Circle(0.59f + r * 0.35f, y - r * 0.35f, r * 0.35f, Color(1, 1, 1, 0.9f));
}

void PaintFace(Sprite& s, int id) {
    const PortraitLook& k = PortraitOf(id);
    s.Fill(k.background);
    Painter p{s, static_cast<float>(s.width)};
    // A soft light behind the head.
    p.Circle(0.5f, 0.45f, 0.42f, Mix(k.background, Color::White(), 0.35f));
    const Color blush{0.98f, 0.55f, 0.55f, 0.45f};
    const Color mouth{0.65f, 0.25f, 0.25f};
    switch (id) {
        case 0:  // 迪西: round face, two buns, pink top with a white collar
            p.Ellipse(0.5f, 1.02f, 0.42f, 0.24f, k.top);
            p.Poly({{0.40f, 0.80f}, {0.50f, 0.90f}, {0.60f, 0.80f}}, k.detail);
            p.Circle(0.27f, 0.22f, 0.11f, k.hair);
            p.Circle(0.73f, 0.22f, 0.11f, k.hair);
            p.Circle(0.5f, 0.50f, 0.27f, k.skin);
            p.Ellipse(0.5f, 0.30f, 0.28f, 0.13f, k.hair);
            Eyes(p, 0.52f, Color(0.12f, 0.08f, 0.10f));
            p.Circle(0.33f, 0.60f, 0.05f, blush);
            p.Circle(0.67f, 0.60f, 0.05f, blush);
            p.Ellipse(0.5f, 0.66f, 0.06f, 0.03f, mouth);
            break;
        case 1:  // 小丽: oval face framed by long black hair, a red bow, purple blazer
            p.Ellipse(0.5f, 0.62f, 0.34f, 0.40f, k.hair);
            p.Ellipse(0.5f, 1.04f, 0.44f, 0.25f, k.top);
            p.Poly({{0.42f, 0.80f}, {0.50f, 0.96f}, {0.58f, 0.80f}}, Color(0.95f, 0.95f, 0.95f));
            p.Ellipse(0.5f, 0.52f, 0.23f, 0.27f, k.skin);
            p.Ellipse(0.5f, 0.30f, 0.26f, 0.11f, k.hair);
            p.Poly({{0.60f, 0.18f}, {0.72f, 0.12f}, {0.72f, 0.26f}}, k.detail);
            p.Poly({{0.84f, 0.18f}, {0.72f, 0.12f}, {0.72f, 0.26f}}, k.detail);
            p.Circle(0.72f, 0.19f, 0.03f, Mix(k.detail, Color::Black(), 0.3f));
            Eyes(p, 0.53f, Color(0.10f, 0.08f, 0.12f), 0.038f);
            p.Ellipse(0.5f, 0.67f, 0.05f, 0.025f, mouth);
            break;
        case 2:  // 崔西: round face with ginger fringe inside a glass dome, blue suit
            p.Ellipse(0.5f, 1.02f, 0.44f, 0.24f, k.top);
            p.Circle(0.5f, 0.48f, 0.38f, Color(0.85f, 0.95f, 1.0f, 0.55f));
            p.Circle(0.5f, 0.52f, 0.24f, k.skin);
            p.Ellipse(0.5f, 0.36f, 0.25f, 0.12f, k.hair);
            Eyes(p, 0.54f, Color(0.10f, 0.10f, 0.18f));
            p.Ellipse(0.5f, 0.67f, 0.05f, 0.03f, mouth);
            p.Ring(0.5f, 0.48f, 0.36f, 0.40f, k.detail);
            p.Ellipse(0.36f, 0.30f, 0.05f, 0.09f, Color(1, 1, 1, 0.6f));  // the glass's shine
            p.Ellipse(0.5f, 0.88f, 0.30f, 0.05f, k.detail);               // the hat's collar
            break;
        case 3:  // 斯蒂文: square jaw, short dark hair, green blazer and yellow tie
            p.Ellipse(0.5f, 1.02f, 0.46f, 0.25f, k.top);
            p.Poly({{0.40f, 0.78f}, {0.50f, 0.86f}, {0.60f, 0.78f}, {0.58f, 1.0f}, {0.42f, 1.0f}},
                   Color(0.95f, 0.95f, 0.95f));
            p.Poly({{0.47f, 0.82f}, {0.53f, 0.82f}, {0.55f, 1.0f}, {0.45f, 1.0f}}, k.detail);
            p.Poly({{0.27f, 0.36f},
                    {0.73f, 0.36f},
                    {0.71f, 0.66f},
                    {0.60f, 0.76f},
                    {0.40f, 0.76f},
                    {0.29f, 0.66f}},
                   k.skin);
            p.Poly({{0.25f, 0.40f},
                    {0.30f, 0.22f},
                    {0.50f, 0.17f},
                    {0.70f, 0.22f},
                    {0.75f, 0.40f},
                    {0.62f, 0.32f},
                    {0.40f, 0.34f}},
                   k.hair);
            Eyes(p, 0.52f, Color(0.08f, 0.08f, 0.10f), 0.035f);
            p.Line(0.35f, 0.44f, 0.45f, 0.45f, 0.025f, k.hair);
            p.Line(0.55f, 0.45f, 0.65f, 0.44f, 0.025f, k.hair);
            p.Line(0.44f, 0.66f, 0.56f, 0.66f, 0.025f, mouth);
            break;
        case 4:  // 疯狂兔: long ears, a round white head, red eyes, a wide grin
            p.Ellipse(0.5f, 1.04f, 0.46f, 0.26f, k.top);
            p.Ellipse(0.36f, 0.20f, 0.08f, 0.20f, k.skin);
            p.Ellipse(0.64f, 0.20f, 0.08f, 0.20f, k.skin);
            p.Ellipse(0.36f, 0.22f, 0.04f, 0.14f, k.hair);
            p.Ellipse(0.64f, 0.22f, 0.04f, 0.14f, k.hair);
            p.Circle(0.5f, 0.55f, 0.27f, k.skin);
            Eyes(p, 0.52f, k.detail, 0.05f);
            p.Ellipse(0.5f, 0.63f, 0.04f, 0.03f, k.hair);  // nose
            p.Line(0.38f, 0.70f, 0.62f, 0.70f, 0.025f, Color(0.35f, 0.05f, 0.08f));
            p.Poly({{0.45f, 0.70f}, {0.49f, 0.70f}, {0.47f, 0.76f}}, Color::White());
            p.Poly({{0.51f, 0.70f}, {0.55f, 0.70f}, {0.53f, 0.76f}}, Color::White());
            break;
        case 5:  // 欺诈者: a smooth white egg of a head above a tall black coat collar
            p.Poly({{0.14f, 1.0f}, {0.30f, 0.76f}, {0.70f, 0.76f}, {0.86f, 1.0f}}, k.top);
            p.Poly({{0.30f, 0.76f}, {0.50f, 0.98f}, {0.70f, 0.76f}}, k.detail);
            p.Ellipse(0.5f, 0.46f, 0.22f, 0.31f, k.skin);
            p.Ellipse(0.43f, 0.34f, 0.06f, 0.10f, Color(1, 1, 1, 0.7f));  // its sheen
            break;
        case 6:  // 吸血鬼: pale long face, widow's peak, red-lined collar, fangs
            p.Poly({{0.10f, 1.0f}, {0.22f, 0.62f}, {0.50f, 0.86f}, {0.78f, 0.62f}, {0.90f, 1.0f}},
                   k.detail);
            p.Poly({{0.18f, 1.0f}, {0.30f, 0.74f}, {0.50f, 0.90f}, {0.70f, 0.74f}, {0.82f, 1.0f}},
                   k.top);
            p.Ellipse(0.5f, 0.52f, 0.21f, 0.28f, k.skin);
            p.Poly({{0.28f, 0.44f},
                    {0.30f, 0.24f},
                    {0.50f, 0.18f},
                    {0.70f, 0.24f},
                    {0.72f, 0.44f},
                    {0.62f, 0.32f},
                    {0.50f, 0.42f},
                    {0.38f, 0.32f}},
                   k.hair);
            Eyes(p, 0.50f, Color(0.80f, 0.05f, 0.08f), 0.035f);
            p.Line(0.42f, 0.68f, 0.58f, 0.68f, 0.02f, Color(0.45f, 0.05f, 0.08f));
            p.Poly({{0.44f, 0.68f}, {0.47f, 0.68f}, {0.455f, 0.73f}}, Color::White());
            p.Poly({{0.53f, 0.68f}, {0.56f, 0.68f}, {0.545f, 0.73f}}, Color::White());
            break;
        default:
            break;
    }
}

// Portraits are painted when first drawn: a headless run never paints them.
std::shared_ptr<Sprite> Face(const std::string& path, int id, int size) {
    return Sprite::CreateDeferred(path, size, size, [id](Sprite& s) { PaintFace(s, id); });
}

// ---------------------------------------------------------------- prop icons
//
// A round token in the prop's colour with a white ring, and the prop itself on it.

void PaintPropIcon(Sprite& s, int number, Color c) {
    Painter p{s, static_cast<float>(s.width)};
    p.Circle(0.5f, 0.5f, 0.46f, c);
    p.Ring(0.5f, 0.5f, 0.40f, 0.46f, Color(1, 1, 1, 0.9f));
    p.Ellipse(0.34f, 0.24f, 0.08f, 0.04f, Color(1, 1, 1, 0.35f));  // a shine on the token
    const Color white = Color::White(), ink{0.15f, 0.15f, 0.2f};
    switch (number) {
        case 1:  // the blood bag: a white first-aid box with a red cross
            p.Poly({{0.24f, 0.34f}, {0.76f, 0.34f}, {0.76f, 0.74f}, {0.24f, 0.74f}}, white);
            p.Line(0.40f, 0.34f, 0.42f, 0.26f, 0.04f, white);
            p.Line(0.60f, 0.34f, 0.58f, 0.26f, 0.04f, white);
            p.Line(0.42f, 0.26f, 0.58f, 0.26f, 0.04f, white);
            p.Poly({{0.45f, 0.40f},
                    {0.55f, 0.40f},
                    {0.55f, 0.49f},
                    {0.64f, 0.49f},
                    {0.64f, 0.59f},
                    {0.55f, 0.59f},
                    {0.55f, 0.68f},
                    {0.45f, 0.68f},
                    {0.45f, 0.59f},
                    {0.36f, 0.59f},
                    {0.36f, 0.49f},
                    {0.45f, 0.49f}},
                   Color(0.85f, 0.10f, 0.12f));
            break;
        case 2:  // the speed shoes: a running shoe with speed lines
            p.Poly({{0.34f, 0.36f},
                    {0.50f, 0.36f},
                    {0.56f, 0.50f},
                    {0.78f, 0.56f},
                    {0.80f, 0.66f},
                    {0.30f, 0.66f}},
                   white);
            p.Poly({{0.28f, 0.66f}, {0.82f, 0.66f}, {0.80f, 0.72f}, {0.30f, 0.72f}}, ink);
            p.Line(0.46f, 0.46f, 0.54f, 0.44f, 0.03f, c);
            p.Line(0.49f, 0.52f, 0.58f, 0.50f, 0.03f, c);
            p.Line(0.14f, 0.44f, 0.28f, 0.44f, 0.035f, white);
            p.Line(0.10f, 0.54f, 0.26f, 0.54f, 0.035f, white);
            p.Line(0.16f, 0.64f, 0.26f, 0.64f, 0.035f, white);
            break;
        case 5:  // the phosphor powder: a flask with glowing green powder and sparks
            p.Poly({{0.44f, 0.22f},
                    {0.56f, 0.22f},
                    {0.56f, 0.40f},
                    {0.72f, 0.72f},
                    {0.28f, 0.72f},
                    {0.44f, 0.40f}},
                   Color(0.92f, 0.97f, 1.0f, 0.95f));
            p.Poly({{0.37f, 0.54f}, {0.63f, 0.54f}, {0.70f, 0.70f}, {0.30f, 0.70f}},
                   Color(0.45f, 1.0f, 0.45f));
            p.Line(0.42f, 0.22f, 0.58f, 0.22f, 0.05f, ink);
            p.Circle(0.70f, 0.30f, 0.035f, Color(0.7f, 1.0f, 0.6f));
            p.Circle(0.78f, 0.42f, 0.025f, Color(0.7f, 1.0f, 0.6f));
            p.Circle(0.26f, 0.36f, 0.03f, Color(0.7f, 1.0f, 0.6f));
            break;
        case 6:  // the flash camera: a camera body, its lens and the flash's burst
            p.Poly({{0.22f, 0.40f}, {0.78f, 0.40f}, {0.78f, 0.72f}, {0.22f, 0.72f}}, ink);
            p.Poly({{0.36f, 0.40f}, {0.42f, 0.32f}, {0.58f, 0.32f}, {0.64f, 0.40f}}, ink);
            p.Circle(0.5f, 0.56f, 0.12f, Color(0.85f, 0.85f, 0.9f));
            p.Circle(0.5f, 0.56f, 0.08f, Color(0.25f, 0.35f, 0.55f));
            p.Poly({{0.66f, 0.20f},
                    {0.70f, 0.30f},
                    {0.80f, 0.28f},
                    {0.72f, 0.35f},
                    {0.76f, 0.44f},
                    {0.68f, 0.37f},
                    {0.62f, 0.44f},
                    {0.64f, 0.34f},
                    {0.56f, 0.28f},
                    {0.66f, 0.30f}},
                   Color(1.0f, 0.95f, 0.40f));
            break;
        case 7:  // the intelligence pill: a two-colour capsule
            p.Line(0.30f, 0.66f, 0.50f, 0.46f, 0.20f, white);
            p.Line(0.50f, 0.46f, 0.70f, 0.26f, 0.20f, Color(0.95f, 0.35f, 0.55f));
            p.Circle(0.30f, 0.66f, 0.10f, white);
            p.Circle(0.70f, 0.26f, 0.10f, Color(0.95f, 0.35f, 0.55f));
            p.Line(0.60f, 0.26f, 0.68f, 0.20f, 0.03f, Color(1, 1, 1, 0.7f));
            break;
        case 8:  // the invisible cloak: a hooded cape fading out at its hem
            p.Poly({{0.50f, 0.20f}, {0.64f, 0.30f}, {0.80f, 0.76f}, {0.20f, 0.76f}, {0.36f, 0.30f}},
                   Color(0.85f, 0.90f, 1.0f, 0.95f));
            p.Ellipse(0.5f, 0.36f, 0.08f, 0.09f, Color(0.20f, 0.25f, 0.40f));
            p.Poly({{0.20f, 0.66f}, {0.80f, 0.66f}, {0.80f, 0.76f}, {0.20f, 0.76f}},
                   Mix(c, Color::White(), 0.5f));
            break;
        default:
            break;
    }
}

std::shared_ptr<Sprite> PropIcon(const std::string& path, int number, Color c, int size) {
    return Sprite::CreateDeferred(path, size, size,
                                  [number, c](Sprite& s) { PaintPropIcon(s, number, c); });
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
    auto s = Sprite::CreateDeferred(path, z, z, [c, thickness](Sprite& s) {
        const float t = static_cast<float>(thickness);
        const float r = 14.0f;
        for (int y = 0; y < z; ++y) {
            for (int x = 0; x < z; ++x) {
                // Distance outside the rounded rectangle inset by r, then the ring test.
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float qx = std::max(std::abs(px - z * 0.5f) - (z * 0.5f - r), 0.0f);
                const float qy = std::max(std::abs(py - z * 0.5f) - (z * 0.5f - r), 0.0f);
                const float d = std::sqrt(qx * qx + qy * qy);
                if (d <= r && d >= r - t) s.SetPixel(x, y, c);
            }
        }
    });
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
            add(PropIcon("PeekIcon/sd_daoju_" + std::to_string(n), n, PropColor(n), 64));
            add(PropIcon("PeekIcon/yxcz_daoju_" + std::to_string(n), n, PropColor(n), 64));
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
