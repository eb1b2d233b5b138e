// Private to the GL backend: draws the UI canvases of an application on top of the scene, in
// window pixels (origin top-left). Images: sprites as textures (uploaded when their revision
// changes), colour and alpha, nine-slice borders, fills (horizontal, vertical, radial).
// Texts: coloured runs, wrapping inside their rectangle, the nine alignments. Buttons look
// pressed (darker) while held and greyed out when not interactable.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlCommon.h"

namespace eng {
class Application;
namespace ui {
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
    void Draw(Application& app, int width, int height, RenderStats& stats);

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
    };
    void DrawImage(const ui::Image& image, const ui::Rect& screen, Color tint);
    void DrawText(const ui::Text& text, const ui::Rect& screen, float scale, Color tint);
    void Use(GLuint texture, bool alphaTexture);
    void Flush();
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Color c);
    void Tri(Vec2 a, Vec2 b, Vec2 c, Vec2 ua, Vec2 ub, Vec2 uc, Color col);
    GLuint SpriteTexture(const std::shared_ptr<ui::Sprite>& sprite);
    void UploadFont();

    FontAtlas* font_ = nullptr;
    struct Program {
        GLuint id = 0;
        GLint screen = -1;
    };
    Program programs_[kKinds];
    int kindInUse_ = kPlain;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0, fontTex_ = 0;
    GLuint currentTex_ = 0;
    bool currentAlpha_ = false;
    std::vector<Vert> verts_;
    std::unordered_map<const ui::Sprite*, SpriteTex> sprites_;
    RenderStats* stats_ = nullptr;
    int frames_ = 0;
};

}  // namespace eng::gl
