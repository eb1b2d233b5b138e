/*
 * Paints the match icons from rectangles, lines, circles and rings instead of loading image files.
 * Each public function owns a static slot and hands it to Once with a size and a paint callback;
 * the first call creates the sprite and later calls return the same shared pointer. The callback
 * runs after the function has returned, so it may hold only copies or static data. Coordinates are
 * pixels with y growing downwards, and later shapes go over earlier ones, so the order of the draw
 * calls matters.
 */
#include "content/game/MatchSprites.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace content::sprites {

namespace {

using eng::Color;
using eng::ui::Sprite;

// Made once and painted when first drawn: a headless run never paints them.
SpritePtr Once(SpritePtr& slot, std::string name, int width, int height,
               std::function<void(Sprite&)> paint) {
    // Once the slot is filled, the name, size and callback of later calls are dropped, so a slot
    // must stand for one picture only.
    if (!slot) slot = Sprite::CreateDeferred(std::move(name), width, height, std::move(paint));
    return slot;
}

const Color kWhite = Color::White();
const Color kGold{0.98f, 0.78f, 0.22f};
const Color kGoldDark{0.80f, 0.55f, 0.10f};

void Star(Sprite& s, float cx, float cy, float r, Color c) {
    // Five spokes thick enough to read as a star at icon sizes.
    for (int i = 0; i < 5; ++i) {
        // The angles are -90, -18, 54, 126 and 198 degrees; with y pointing down, -90 puts the
        // first spoke straight up.
        const float a = (static_cast<float>(i) * 72.0f - 90.0f) * eng::kDeg2Rad;
        s.DrawLine(cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r, r * 0.45f, c);
    }
    // The hub fills the middle where the spokes meet: for r = 28 the spokes are 12.6 pixels thick
    // and the hub has a radius of about 10.6.
    s.FillCircle(cx, cy, r * 0.38f, c);
}

}  // namespace

SpritePtr RoundButton() {
    static SpritePtr s;
    return Once(s, "RoundButton", 128, 128, [](Sprite& p) {
        // A translucent rim, 6 pixels wider than the solid disc, softens the edge. The disc is
        // white so that an image colour can tint it.
        p.FillCircle(64, 64, 62, Color(1, 1, 1, 0.35f));
        p.FillCircle(64, 64, 56, kWhite);
        p.FillRing(64, 64, 48, 52, Color(0.85f, 0.85f, 0.88f));
    });
}

SpritePtr PanelFrame() {
    static SpritePtr s;
    // Returns early so that the border below is set once, on creation. Once fills s through its
    // reference parameter, which is why its result can be ignored here.
    if (s) return s;
    Once(s, "PanelFrame", 64, 64, [](Sprite& p) {
        p.FillRect(4, 4, 56, 56, kWhite);
        // The tall and the wide rectangle leave the four 8 x 8 corners open, and the circles of
        // radius 8 round them off.
        p.FillRect(8, 0, 48, 64, kWhite);
        p.FillRect(0, 8, 64, 48, kWhite);
        for (float c : {8.0f, 56.0f})
            for (float d : {8.0f, 56.0f}) p.FillCircle(c, d, 8, kWhite);
        p.FillRect(6, 6, 52, 3, Color(0.80f, 0.82f, 0.88f));
    });
    // The border of 12 is larger than the corner radius of 8, so the rounded corners lie wholly
    // inside the slices that are not stretched.
    s->border = {12, 12, 12, 12};  // the layout nine-slices it before it is ever painted
    return s;
}

SpritePtr MachineIcon() {
    static SpritePtr s;
    return Once(s, "MachineIcon", 96, 96, [](Sprite& p) {
        p.FillRect(14, 22, 68, 62, Color(0.28f, 0.34f, 0.44f));
        p.FillRect(22, 30, 52, 26, Color(0.25f, 0.95f, 0.55f));
        // Four keys start at x 24, 36, 48 and 60; the last ends at 68, inside the screen's right
        // edge at 74.
        for (int i = 0; i < 4; ++i) p.FillRect(24 + i * 12, 62, 8, 6, kWhite);
        p.DrawLine(70, 22, 78, 6, 3, Color(0.6f, 0.6f, 0.62f));
        p.FillCircle(78, 6, 5, Color(0.95f, 0.25f, 0.2f));
    });
}

SpritePtr Cog() {
    static SpritePtr s;
    return Once(s, "Cog", 96, 96, [](Sprite& p) {
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 45.0f * eng::kDeg2Rad;
            // Spokes of length 42 show 10 pixels beyond the disc of radius 32 drawn next, and
            // those ends are the teeth.
            p.DrawLine(48, 48, 48 + std::cos(a) * 42, 48 + std::sin(a) * 42, 14, kWhite);
        }
        p.FillCircle(48, 48, 32, kWhite);
        p.FillCircle(48, 48, 13, Color(0.25f, 0.27f, 0.32f));  // painting blends: the hole is dark
    });
}

SpritePtr AttackedMarker() {
    static SpritePtr s;
    return Once(s, "AttackedMarker", 64, 64, [](Sprite& p) {
        Star(p, 32, 32, 28, Color(0.95f, 0.15f, 0.12f));
        // A bar from y 14 to 38 and a dot from 42 to 48, both centred on x 32, form an exclamation
        // mark.
        p.FillRect(29, 14, 6, 24, kWhite);
        p.FillRect(29, 42, 6, 6, kWhite);
    });
}

SpritePtr DownedMarker() {
    static SpritePtr s;
    return Once(s, "DownedMarker", 64, 64, [](Sprite& p) {
        p.FillCircle(32, 32, 30, Color(0.2f, 0.2f, 0.22f, 0.85f));
        p.DrawLine(16, 16, 48, 48, 8, Color(0.85f, 0.85f, 0.85f));
        p.DrawLine(48, 16, 16, 48, 8, Color(0.85f, 0.85f, 0.85f));
    });
}

SpritePtr RepairMarker() {
    static SpritePtr s;
    return Once(s, "RepairMarker", 64, 64, [](Sprite& p) {
        p.FillCircle(32, 32, 30, Color(0.98f, 0.80f, 0.20f));
        p.DrawLine(20, 44, 40, 24, 8, Color(0.25f, 0.25f, 0.3f));
        p.FillRing(42, 22, 5, 11, Color(0.25f, 0.25f, 0.3f));
    });
}

SpritePtr WinBanner() {
    static SpritePtr s;
    // Both banners are 256 x 96, the same proportions as the 720 x 270 picture on the settlement,
    // so swapping them there distorts neither.
    return Once(s, "WinBanner", 256, 96, [](Sprite& p) {
        p.FillRect(20, 26, 216, 50, kGold);
        // The tails overlap the ribbon by 10 pixels and share its lower edge at y 76; drawn after
        // it, they show darker at the joins.
        p.FillRect(0, 40, 30, 36, kGoldDark);
        p.FillRect(226, 40, 30, 36, kGoldDark);
        p.FillRect(20, 26, 216, 6, Color(1.0f, 0.92f, 0.55f));
        Star(p, 128, 22, 22, Color(1.0f, 0.95f, 0.5f));
    });
}

SpritePtr LossBanner() {
    static SpritePtr s;
    return Once(s, "LossBanner", 256, 96, [](Sprite& p) {
        const Color grey{0.55f, 0.57f, 0.62f};
        // The halves end at x 120 and start again at 136; the 16 pixel gap is the tear.
        p.FillRect(20, 30, 100, 46, grey);
        p.FillRect(136, 30, 100, 46, grey);
        p.FillRect(0, 44, 26, 32, Color(0.40f, 0.42f, 0.46f));
        p.FillRect(230, 44, 26, 32, Color(0.40f, 0.42f, 0.46f));
    });
}

SpritePtr Coin() {
    static SpritePtr s;
    return Once(s, "Coin", 96, 96, [](Sprite& p) {
        p.FillCircle(48, 48, 44, kGoldDark);
        // The face sits 2 pixels higher than the dark disc, so the rim shows 2 pixels at the top
        // and 6 at the bottom, like a thick edge.
        p.FillCircle(48, 46, 40, kGold);
        p.FillRing(48, 46, 28, 32, kGoldDark);
        p.FillRect(44, 30, 8, 32, kGoldDark);
    });
}

SpritePtr Fragment(int entry) {
    // Fragment entries 0..4 are the pieces of characters 1, 2, 3, 5 and 6.
    static const Color kColours[5] = {{0.70f, 0.55f, 0.95f},
                                      {0.40f, 0.75f, 0.95f},
                                      {0.35f, 0.65f, 0.40f},
                                      {0.30f, 0.30f, 0.35f},
                                      {0.55f, 0.10f, 0.15f}};
    static std::array<SpritePtr, 5> cache;
    // An entry outside 0 to 4 falls back to 0, so -1 or 7 returns the very sprite of entry 0 and
    // the array index stays in range.
    const int e = entry >= 0 && entry < 5 ? entry : 0;
    return Once(cache[static_cast<size_t>(e)], "Fragment" + std::to_string(e), 96, 96,
                [e](Sprite& p) {
                    // e is captured by value because painting happens later; kColours is static
                    // and needs no capture.
                    const Color c = kColours[e];
                    p.FillRect(18, 24, 60, 56, c);
                    p.FillCircle(48, 22, 12, c);  // the tab on top
                    p.FillCircle(80, 52, 12, c);  // the tab on the right
                    p.FillRect(26, 32, 10, 10, Color(1, 1, 1, 0.5f));
                });
}

}  // namespace content::sprites
