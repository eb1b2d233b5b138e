// Private to the GL backend: draws the UI canvases of an application on top of the scene, in
// window pixels (origin top-left). Images: sprites as textures (uploaded when their revision
// changes), colour and alpha, nine-slice borders, fills (horizontal, vertical, radial).
// Texts: coloured runs, wrapping inside their rectangle, the nine alignments. Buttons look
// pressed (darker) while held and greyed out when not interactable.
//
// A sprite is sampled only where its pixels change: the parts of it that filtering reads as one
// colour are drawn as plain colour and the wholly transparent ones not at all (SplitSprite).
// Graphics are gathered into a few batches (plain colour, glyphs, one per sprite texture) and a
// graphic may join an earlier batch of its kind when nothing drawn since overlaps it, so the
// order of what overlaps, and with it the picture, is kept with few draw calls. What is opaque
// (a one-coloured part or a sprite of alpha 1 throughout, drawn at full alpha) is drawn without
// blending, and nothing beneath an opaque cover of the whole window is drawn.
//
// A plain image over the whole window (a tint such as a danger overlay) is not blended over what
// is drawn beneath it: Prepare finds it, and the scene's passes and the graphics below it apply
// it to every colour they write (`colour * keep + add`), which gives the same picture without a
// second pass over every pixel.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlCommon.h"
#include "engine/ui/SpriteRegions.h"

namespace eng {
class Application;
namespace ui {
class Graphic;
class Image;
class Text;
struct Rect;
struct Sprite;
}  // namespace ui
}  // namespace eng

namespace eng::gl {

class FontAtlas;
struct RenderStats;

class UiRenderer {
  public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(FontAtlas* font, std::string* error);
    // Readies every program for the states it draws in (blended and not, with each kind of
    // texture), touching no pixel; GlRenderer::WarmUp calls it.
    void WarmUp();
    // The tint of the whole window that the scene's passes apply: rgb' = rgb * keep + add.
    struct Backdrop {
        float keep = 1.0f;
        float add[3] = {0.0f, 0.0f, 0.0f};
        // `c` clamped first, as the window clamps a colour before a tint is blended over it.
        Color Apply(Color c) const {
            auto k = [&](float v, int i) { return std::clamp(v, 0.0f, 1.0f) * keep + add[i]; };
            return {k(c.r, 0), k(c.g, 1), k(c.b, 2), c.a};
        }
    };
    // Collects the frame's graphics and folds the full-window tints at the bottom of the
    // draw order into backdrop(); call before the scene is drawn, then Draw.
    void Prepare(Application& app, int width, int height);
    const Backdrop& backdrop() const { return backdrop_; }
    // Draws the graphics Prepare collected, less the folded tints.
    void Draw(int width, int height, RenderStats& stats);

    // The kinds of batch, each drawn by its own program.
    enum Kind { kSprites, kGlyphs, kPlain, kKinds };

  private:
    struct Vert {
        float x, y, u, v, r, g, b, a;
    };
    struct SpriteTex {
        GLuint tex = 0;
        uint64_t revision = 0;
        std::weak_ptr<ui::Sprite> source;
        std::vector<ui::SpriteRegion> regions;  // what filtering reads as one colour or nothing
        int width = 0, height = 0;
        bool opaque = false;  // every texel
    };
    struct Box {
        float x0, y0, x1, y1;
    };
    // What one draw call draws: a kind, its texture and the boxes of the graphics in it.
    struct Batch {
        int kind = kPlain;
        GLuint tex = 0;
        bool opaque = false;  // drawn without blending: each of its pixels hides what is beneath
        std::vector<Vert> verts;
        std::vector<Box> boxes;
    };
    // A stretch of the current graphic's vertices of one kind and texture.
    struct Segment {
        int kind;
        GLuint tex;
        bool opaque;
        size_t begin;
    };
    static Color TintOf(const ui::Graphic& g);
    void DrawImage(const ui::Image& image, const ui::Rect& screen, Color tint);
    void DrawText(const ui::Text& text, const ui::Rect& screen, float scale, Color tint);
    // What the current graphic's next vertices draw with.
    void Use(int kind, GLuint texture, bool opaque);
    // Puts the current graphic's vertices into the batches: each stretch into the first batch
    // of its kind and texture that lies after every batch the graphic overlaps.
    void Place();
    void Flush();                        // draws the batches in order and empties them
    void SetTint(const Backdrop& tint);  // on every program, after drawing what is batched
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Color c);
    // A quad of sprite `st` (texture `tex`): its texel rectangle [u0, u1] x [v0, v1] (0..1)
    // drawn on the window's [x0, x1] x [y0, y1], split along the sprite's regions.
    void SpriteQuad(const SpriteTex& st, GLuint tex, float x0, float y0, float x1, float y1,
                    float u0, float v0, float u1, float v1, Color c);
    void Tri(Vec2 a, Vec2 b, Vec2 c, Vec2 ua, Vec2 ub, Vec2 uc, Color col);
    GLuint SpriteTexture(const std::shared_ptr<ui::Sprite>& sprite);
    void UploadFont();

    FontAtlas* font_ = nullptr;
    struct Program {
        GLuint id = 0;
        GLint screen = -1;
        GLint tint = -1;
    };
    Program programs_[2][kKinds];  // without and with the backdrop tint
    bool tinted_ = false;
    GLuint programInUse_ = 0;
    bool blending_ = true;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0, fontTex_ = 0;
    std::vector<Vert> verts_;  // the current graphic's
    std::vector<Segment> segments_;
    std::vector<Batch> batches_;  // [0, batchCount_) in use, in drawing order
    size_t batchCount_ = 0;
    std::unordered_map<const ui::Sprite*, SpriteTex> sprites_;
    RenderStats* stats_ = nullptr;
    std::vector<ui::Graphic*> graphics_;  // this frame's, in drawing order
    // graphics_[tintBegin_, tintEnd_) are folded into backdrop_ (both the size when none); the
    // graphics before them are drawn with it.
    size_t tintBegin_ = 0, tintEnd_ = 0;
    Backdrop backdrop_;
    int frames_ = 0;
};

}  // namespace eng::gl
