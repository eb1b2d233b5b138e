#include "engine/render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng::gl {

namespace {

const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
#ifdef HS_TINTED
// The tint reaches the pixels as a flat input: llvmpipe reads a uniform in a fragment shader
// as a gather for every eight pixels, a flat input once a triangle.
uniform vec4 uTint;
flat out vec4 vTint;
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
#ifdef HS_TINTED
    vTint = uTint;
#endif
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One fragment shader per kind of batch, so that plain panels and overlays (most of the UI's
// pixels: backdrops, the danger tint) cost no texture fetch and no per-pixel choice. Each comes
// in two: with the backdrop tint for what lies beneath it (rgb * a + add), and without, for the
// frames without one and the graphics above it (the window clamps colours on writing, so the
// clamp goes with the tint).
const char* kTinted = "#define HS_TINTED 1\n";
const char* kUiFs[UiRenderer::kKinds] = {
    // Sprites.
    R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
#ifdef HS_TINTED
flat in vec4 vTint;
#endif
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTex, vUv);
#ifdef HS_TINTED
    fragColor.rgb = clamp(fragColor.rgb, 0.0, 1.0) * vTint.a + vTint.rgb;
#endif
}
)",
    // Glyphs: the texture holds coverage only.
    R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
#ifdef HS_TINTED
flat in vec4 vTint;
#endif
out vec4 fragColor;
void main() {
#ifdef HS_TINTED
    fragColor = vec4(clamp(vColor.rgb, 0.0, 1.0) * vTint.a + vTint.rgb,
                     vColor.a * texture(uTex, vUv).r);
#else
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
#endif
}
)",
    // Plain colour.
    R"(
in vec2 vUv;
in vec4 vColor;
#ifdef HS_TINTED
flat in vec4 vTint;
#endif
out vec4 fragColor;
void main() {
#ifdef HS_TINTED
    fragColor = vec4(clamp(vColor.rgb, 0.0, 1.0) * vTint.a + vTint.rgb, vColor.a);
#else
    fragColor = vColor;
#endif
}
)"};

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

UiRenderer::~UiRenderer() {
    for (auto& [k, s] : sprites_) glDeleteTextures(1, &s.tex);
    if (fontTex_) glDeleteTextures(1, &fontTex_);
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (const auto& set : programs_) {
        for (const Program& p : set) {
            if (p.id) glDeleteProgram(p.id);
        }
    }
}

bool UiRenderer::Init(FontAtlas* font, std::string* error) {
    font_ = font;
    for (int tinted = 0; tinted < 2; ++tinted) {
        for (int k = 0; k < kKinds; ++k) {
            Program& p = programs_[tinted][k];
            const std::string prefix = tinted ? kTinted : "";
            p.id = BuildProgram((prefix + kUiVs).c_str(), (prefix + kUiFs[k]).c_str(), error);
            if (!p.id) return false;
            p.screen = glGetUniformLocation(p.id, "uScreen");
            p.tint = glGetUniformLocation(p.id, "uTint");
            const GLint tex = glGetUniformLocation(p.id, "uTex");
            glUseProgram(p.id);
            if (tex >= 0) glUniform1i(tex, 0);
        }
    }
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vert), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(16));
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Glyphs are drawn texel for pixel at whole-pixel positions, so the nearest texel is what
    // filtering would give, for less work a pixel.
    glGenTextures(1, &fontTex_);
    glBindTexture(GL_TEXTURE_2D, fontTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void UiRenderer::WarmUp() {
    // A sprite's texture is filtered linearly, unlike the white one, and the programs are
    // translated for the texture's filtering too.
    GLuint sprite = 0;
    glGenTextures(1, &sprite);
    glBindTexture(GL_TEXTURE_2D, sprite);
    const uint8_t texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const Vert none[3]{};
    glBufferData(GL_ARRAY_BUFFER, sizeof(none), none, GL_STREAM_DRAW);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& set : programs_) {
        for (int k = 0; k < kKinds; ++k) {
            glUseProgram(set[k].id);
            glBindTexture(GL_TEXTURE_2D, k == kGlyphs ? fontTex_ : sprite);
            for (bool blend : {true, false}) {
                if (blend)
                    glEnable(GL_BLEND);
                else
                    glDisable(GL_BLEND);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
        }
    }
    glFinish();
    glDeleteTextures(1, &sprite);
    glDisable(GL_BLEND);
    blending_ = false;
    programInUse_ = 0;
}

// Copies just the atlas rows changed since the last upload, full width. The range is half open:
// with dirtyMin 64 and dirtyMax 96 it sends 32 rows, starting 64 * kAtlasSize bytes into the
// pixels. An empty range returns at once.
void UiRenderer::UploadFont() {
    if (!font_) return;
    if (font_->dirtyMax() <= font_->dirtyMin()) return;
    glBindTexture(GL_TEXTURE_2D, fontTex_);
    // Atlas rows are one byte per pixel and tightly packed; the default alignment of 4 would
    // misread them at a width not divisible by 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int y0 = font_->dirtyMin(), rows = font_->dirtyMax() - y0;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, FontAtlas::kAtlasSize, rows, GL_RED, GL_UNSIGNED_BYTE,
                    font_->pixels() + static_cast<size_t>(y0) * FontAtlas::kAtlasSize);
    font_->MarkUploaded();
}

GLuint UiRenderer::SpriteTexture(const std::shared_ptr<ui::Sprite>& sprite) {
    if (sprite) sprite->Paint();  // a deferred sprite draws its pixels before its first upload
    if (!sprite || !sprite->valid() || sprite->width == 0 || sprite->height == 0) return white_;
    SpriteTex& s = sprites_[sprite.get()];
    auto src = s.source.lock();
    if (s.tex && src == sprite && s.revision == sprite->revision) return s.tex;
    if (!s.tex) glGenTextures(1, &s.tex);
    Flush();  // the batches so far draw with the texture as it is now
    glBindTexture(GL_TEXTURE_2D, s.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, sprite->pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    s.revision = sprite->revision;
    s.source = sprite;
    s.regions = ui::SplitSprite(*sprite);
    s.width = sprite->width;
    s.height = sprite->height;
    s.opaque = true;
    for (size_t i = 3; i < sprite->pixels.size() && s.opaque; i += 4)
        s.opaque = sprite->pixels[i] == 255;
    return s.tex;
}

void UiRenderer::Use(int kind, GLuint texture, bool opaque) {
    if (!segments_.empty() && segments_.back().kind == kind && segments_.back().tex == texture &&
        segments_.back().opaque == opaque)
        return;
    if (!segments_.empty() && segments_.back().begin == verts_.size()) segments_.pop_back();
    segments_.push_back({kind, texture, opaque, verts_.size()});
}

void UiRenderer::Place() {
    if (verts_.empty()) {
        segments_.clear();
        return;
    }
    Box box{verts_[0].x, verts_[0].y, verts_[0].x, verts_[0].y};
    for (const Vert& v : verts_) {
        box.x0 = std::min(box.x0, v.x), box.y0 = std::min(box.y0, v.y);
        box.x1 = std::max(box.x1, v.x), box.y1 = std::max(box.y1, v.y);
    }
    // The last batch holding something this graphic overlaps: it must draw after that.
    auto overlaps = [&](const Box& b) {
        return b.x0 < box.x1 && box.x0 < b.x1 && b.y0 < box.y1 && box.y0 < b.y1;
    };
    auto after = [&] {
        for (size_t j = batchCount_; j-- > 0;) {
            for (const Box& b : batches_[j].boxes) {
                if (overlaps(b)) return j;
            }
        }
        return size_t{0};
    };
    auto find = [&](const Segment& seg, size_t from) {
        for (size_t j = from; j < batchCount_; ++j) {
            if (batches_[j].kind == seg.kind && batches_[j].tex == seg.tex &&
                batches_[j].opaque == seg.opaque)
                return j;
        }
        return batchCount_;
    };
    size_t from = after();
    size_t fresh = 0;
    for (const Segment& seg : segments_) fresh += find(seg, from) == batchCount_;
    constexpr size_t kMaxBatches = 8;
    if (batchCount_ + fresh > kMaxBatches) {
        Flush();
        from = 0;
    }
    for (size_t i = 0; i < segments_.size(); ++i) {
        const Segment& seg = segments_[i];
        const size_t end = i + 1 < segments_.size() ? segments_[i + 1].begin : verts_.size();
        if (end == seg.begin) continue;
        size_t j = find(seg, from);
        if (j == batchCount_) {
            if (batches_.size() <= j) batches_.emplace_back();
            Batch& b = batches_[j];
            b.kind = seg.kind, b.tex = seg.tex, b.opaque = seg.opaque;
            b.verts.clear(), b.boxes.clear();
            ++batchCount_;
        }
        Batch& b = batches_[j];
        b.verts.insert(b.verts.end(), verts_.begin() + static_cast<std::ptrdiff_t>(seg.begin),
                       verts_.begin() + static_cast<std::ptrdiff_t>(end));
        if (b.boxes.empty() || b.boxes.back().x0 != box.x0 || b.boxes.back().y0 != box.y0 ||
            b.boxes.back().x1 != box.x1 || b.boxes.back().y1 != box.y1)
            b.boxes.push_back(box);
    }
    verts_.clear();
    segments_.clear();
}

void UiRenderer::Flush() {
    for (size_t j = 0; j < batchCount_; ++j) {
        Batch& b = batches_[j];
        if (b.verts.empty()) continue;
        if (b.kind == kGlyphs) UploadFont();
        const GLuint program = programs_[tinted_][b.kind].id;
        if (program != programInUse_) {
            glUseProgram(program);
            programInUse_ = program;
        }
        if (b.kind != kPlain) glBindTexture(GL_TEXTURE_2D, b.tex);
        if (b.opaque == blending_) {
            blending_ = !b.opaque;
            if (blending_)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.verts.size() * sizeof(Vert)),
                     b.verts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.verts.size()));
        if (stats_) {
            ++stats_->drawCalls;
            stats_->uiQuads += static_cast<int>(b.verts.size() / 6);
        }
        b.verts.clear();
        b.boxes.clear();
    }
    batchCount_ = 0;
}

// Appends two triangles that share the diagonal from top-left to bottom-right. Empty or inverted
// rectangles are dropped, so callers can pass zero-width slices without a check.
void UiRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                      float v1, Color c) {
    if (x1 <= x0 || y1 <= y0) return;
    Vert a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
    Vert d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    verts_.insert(verts_.end(), {a, b, d, a, d, e});
}

void UiRenderer::SpriteQuad(const SpriteTex& st, GLuint tex, float x0, float y0, float x1, float y1,
                            float u0, float v0, float u1, float v1, Color c) {
    if (x1 <= x0 || y1 <= y0) return;
    const bool opaque = c.a >= 1.0f && st.opaque;
    if (!(u1 > u0) || !(v1 > v0) || st.width <= 0 || st.height <= 0) {
        Use(kSprites, tex, opaque);
        Quad(x0, y0, x1, y1, u0, v0, u1, v1, c);
        return;
    }
    // Window position of a texture coordinate; the quad's own edges exactly, so that the
    // pieces of a nine-slice image still meet.
    auto sx = [&](float u) {
        return u == u0 ? x0 : u == u1 ? x1 : x0 + (u - u0) / (u1 - u0) * (x1 - x0);
    };
    auto sy = [&](float v) {
        return v == v0 ? y0 : v == v1 ? y1 : y0 + (v - v0) / (v1 - v0) * (y1 - y0);
    };
    const float sw = static_cast<float>(st.width), sh = static_cast<float>(st.height);
    for (const ui::SpriteRegion& r : st.regions) {
        const float ra = std::max(static_cast<float>(r.x0) / sw, u0);
        const float rb = std::min(static_cast<float>(r.x1) / sw, u1);
        const float ta = std::max(static_cast<float>(r.y0) / sh, v0);
        const float tb = std::min(static_cast<float>(r.y1) / sh, v1);
        if (!(ra < rb) || !(ta < tb)) continue;
        if (r.flat) {
            const Color texel{r.rgba[0] / 255.0f, r.rgba[1] / 255.0f, r.rgba[2] / 255.0f,
                              r.rgba[3] / 255.0f};
            const Color colour = Mul(c, texel);
            Use(kPlain, 0, colour.a >= 1.0f);
            Quad(sx(ra), sy(ta), sx(rb), sy(tb), 0, 0, 1, 1, colour);
        } else {
            Use(kSprites, tex, opaque);
            Quad(sx(ra), sy(ta), sx(rb), sy(tb), ra, ta, rb, tb, c);
        }
    }
}

void UiRenderer::Tri(Vec2 a, Vec2 b, Vec2 c, Vec2 ua, Vec2 ub, Vec2 uc, Color k) {
    verts_.push_back({a.x, a.y, ua.x, ua.y, k.r, k.g, k.b, k.a});
    verts_.push_back({b.x, b.y, ub.x, ub.y, k.r, k.g, k.b, k.a});
    verts_.push_back({c.x, c.y, uc.x, uc.y, k.r, k.g, k.b, k.a});
}

void UiRenderer::DrawImage(const ui::Image& image, const ui::Rect& r0, Color c) {
    if (c.a <= 0.001f) return;
    ui::Rect r = r0;
    const auto& sprite = image.sprite;
    GLuint tex = SpriteTexture(sprite);
    const bool hasSprite = tex != white_;
    const SpriteTex* st = hasSprite ? &sprites_[sprite.get()] : nullptr;
    Use(hasSprite ? kSprites : kPlain, hasSprite ? tex : 0, c.a >= 1.0f && (!st || st->opaque));
    // The whole of a sprite's texel rectangle, or plain colour without one.
    auto whole = [&](float qx0, float qy0, float qx1, float qy1, float u0, float v0, float u1,
                     float v1) {
        if (st)
            SpriteQuad(*st, tex, qx0, qy0, qx1, qy1, u0, v0, u1, v1, c);
        else
            Quad(qx0, qy0, qx1, qy1, u0, v0, u1, v1, c);
    };
    using T = ui::Image::Type;
    if (hasSprite && image.preserveAspect && image.type != T::Sliced && sprite->height > 0) {
        float sa = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        float ra = r.height > 0 ? r.width / r.height : sa;
        if (ra > sa) {
            float w = r.height * sa;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else if (sa > 0) {
            float h = r.width / sa;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    if (image.type == T::Sliced && hasSprite && !sprite->border.empty()) {
        // Nine slices: corners keep their size (scaled with the canvas), edges stretch.
        const float scale = r0.height > 0 && image.rectTransform()->rect().height > 0
                                ? r0.height / image.rectTransform()->rect().height
                                : 1.0f;
        const auto& b = sprite->border;
        float l = static_cast<float>(std::max(b.left, 0)) * scale;
        float rr = static_cast<float>(std::max(b.right, 0)) * scale;
        float t = static_cast<float>(std::max(b.top, 0)) * scale;
        float bo = static_cast<float>(std::max(b.bottom, 0)) * scale;
        float fx = (l + rr) > r.width && l + rr > 0 ? r.width / (l + rr) : 1.0f;
        float fy = (t + bo) > r.height && t + bo > 0 ? r.height / (t + bo) : 1.0f;
        l *= fx, rr *= fx, t *= fy, bo *= fy;
        const float sw = static_cast<float>(sprite->width), sh = static_cast<float>(sprite->height);
        float xs[4] = {x0, x0 + l, x1 - rr, x1};
        float ys[4] = {y0, y0 + t, y1 - bo, y1};
        float us[4] = {0, static_cast<float>(b.left) / sw, 1 - static_cast<float>(b.right) / sw, 1};
        float vs[4] = {0, static_cast<float>(b.top) / sh, 1 - static_cast<float>(b.bottom) / sh, 1};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i)
                whole(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
        }
        return;
    }
    const float fill = std::clamp(image.fillAmount(), 0.0f, 1.0f);
    using F = ui::Image::FillMethod;
    if (image.type != T::Filled || (fill >= 1 && image.fillMethod == F::Radial360)) {
        whole(x0, y0, x1, y1, 0, 0, 1, 1);
        return;
    }
    if (fill <= 0) return;
    if (image.fillMethod == F::Horizontal) {
        if (image.fillOrigin == 1) {
            float xs = x1 - (x1 - x0) * fill;
            whole(xs, y0, x1, y1, 1 - fill, 0, 1, 1);
        } else {
            whole(x0, y0, x0 + (x1 - x0) * fill, y1, 0, 0, fill, 1);
        }
        return;
    }
    if (image.fillMethod == F::Vertical) {
        // Screen y grows downwards; origin 0 is the bottom edge.
        if (image.fillOrigin == 1) {
            whole(x0, y0, x1, y0 + (y1 - y0) * fill, 0, 0, 1, fill);
        } else {
            float ys = y1 - (y1 - y0) * fill;
            whole(x0, ys, x1, y1, 0, 1 - fill, 1, 1);
        }
        return;
    }
    // Radial: a fan from the centre to the rectangle's edge over fill * 360 degrees, starting
    // at the origin side and turning clockwise (or not). Angles are maths angles with y up.
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    if (hw <= 0 || hh <= 0) return;
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    int origin = image.fillOrigin >= 0 && image.fillOrigin < 4 ? image.fillOrigin : 0;
    const float start = kStart[origin] * kDeg2Rad;
    const float sweep = fill * 2 * kPi * (image.fillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i)
        angles.push_back(start + sweep * static_cast<float>(i) / steps);
    // The corners, so the fan follows the rectangle exactly.
    const float ca = std::atan2(hh, hw);
    for (float base : {ca, kPi - ca, kPi + ca, 2 * kPi - ca}) {
        for (float k = -2; k <= 2; ++k) {
            float a = base + k * 2 * kPi;
            float t = sweep != 0 ? (a - start) / sweep : -1;
            if (t > 0 && t < 1) angles.push_back(a);
        }
    }
    std::sort(angles.begin(), angles.end(),
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    auto edge = [&](float a) {
        float dx = std::cos(a), dy = std::sin(a);
        float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        float t = std::min(tx, ty);
        return Vec2{cx + dx * t, cy - dy * t};
    };
    auto uv = [&](Vec2 p) { return Vec2{(p.x - x0) / (x1 - x0), (p.y - y0) / (y1 - y0)}; };
    const Vec2 centre{cx, cy};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 a = edge(angles[i]), b = edge(angles[i + 1]);
        Tri(centre, a, b, uv(centre), uv(a), uv(b), c);
    }
}

void UiRenderer::DrawText(const ui::Text& text, const ui::Rect& r, float scale, Color tint) {
    if (!font_ || !font_->loaded() || text.fontSize <= 0 || tint.a <= 0.001f) return;
    const int px = std::clamp(
        static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)), 4, 160);
    struct Ch {
        uint32_t cp;
        Color color;
        const Glyph* g;
    };
    std::vector<Ch> chars;
    for (const ui::TextRun& run : text.Runs()) {
        Color c = Mul(run.color, Color{tint.r, tint.g, tint.b, 1});
        c.a *= tint.a;
        for (uint32_t cp : FontAtlas::DecodeUtf8(run.utf8)) {
            chars.push_back({cp, c, cp == '\n' ? nullptr : font_->Get(cp, px)});
        }
    }
    // Lines: explicit breaks, then wrapping at the rectangle's width (at a space when the
    // line has one, else between any two characters, as Chinese text wraps).
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    const float maxW = std::max(r.width, 1.0f);
    size_t begin = 0, lastSpace = SIZE_MAX;
    float w = 0, wAtSpace = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].cp == '\n') {
            lines.push_back({begin, i, w});
            begin = i + 1, w = 0, lastSpace = SIZE_MAX;
            continue;
        }
        float adv = chars[i].g ? chars[i].g->advance : 0.0f;
        if (w + adv > maxW && i > begin) {
            if (lastSpace != SIZE_MAX && lastSpace > begin) {
                lines.push_back({begin, lastSpace, wAtSpace});
                begin = lastSpace + 1;
                w = 0;
                for (size_t k = begin; k < i; ++k) w += chars[k].g ? chars[k].g->advance : 0.0f;
            } else {
                lines.push_back({begin, i, w});
                begin = i, w = 0;
            }
            lastSpace = SIZE_MAX;
        }
        if (chars[i].cp == ' ') {
            lastSpace = i;
            wAtSpace = w;
        }
        w += adv;
    }
    lines.push_back({begin, chars.size(), w});

    const float lineH = font_->LineHeight(px), asc = font_->Ascender(px);
    const float blockH = lineH * static_cast<float>(lines.size());
    const int a = static_cast<int>(text.alignment);
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = row == 0   ? r.y
                : row == 1 ? r.y + (r.height - blockH) * 0.5f
                           : r.y + r.height - blockH;
    Use(kGlyphs, fontTex_, false);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& ln = lines[li];
        float x = col == 0   ? r.x
                  : col == 1 ? r.x + (r.width - ln.width) * 0.5f
                             : r.x + r.width - ln.width;
        float baseline = std::round(top + asc + lineH * static_cast<float>(li));
        x = std::round(x);
        for (size_t i = ln.begin; i < ln.end; ++i) {
            const Ch& ch = chars[i];
            if (!ch.g) continue;
            const Glyph& g = *ch.g;
            if (g.width > 0 && g.height > 0) {
                float gx = std::round(x) + static_cast<float>(g.bearingX),
                      gy = baseline - static_cast<float>(g.bearingY);
                Quad(gx, gy, gx + static_cast<float>(g.width), gy + static_cast<float>(g.height),
                     g.u0, g.v0, g.u1, g.v1, ch.color);
            }
            x += g.advance;
        }
    }
}

Color UiRenderer::TintOf(const ui::Graphic& g) {
    Color tint = g.color;
    // A button tints its own graphic: darker while held, faded when disabled.
    if (auto* b = g.gameObject()->GetComponent<ui::Button>()) {
        if (!b->interactable)
            tint = Mul(tint, Color{0.78f, 0.78f, 0.78f, 0.5f});
        else if (b->pressed())
            tint = Mul(tint, Color{0.78f, 0.78f, 0.78f, 1.0f});
    } else if (auto* pb = g.gameObject()->GetComponentInParent<ui::Button>();
               pb && !pb->interactable) {
        tint.a *= 0.5f;  // the label of a disabled button fades with it
    }
    return tint;
}

namespace {

// The window rectangle of a graphic, false when it has none worth drawing.
bool ScreenRectOf(ui::Graphic& g, ui::Rect& screen) {
    ui::RectTransform* rt = g.rectTransform();
    if (!rt) return false;
    screen = rt->GetScreenRect();
    return screen.width > 0 && screen.height > 0 && std::isfinite(screen.x) &&
           std::isfinite(screen.y);
}

}  // namespace

void UiRenderer::Prepare(Application& app, int width, int height) {
    graphics_ = ui::GraphicsInDrawOrder(app);
    backdrop_ = Backdrop{};
    tintBegin_ = tintEnd_ = graphics_.size();
    // The first plain image over the whole window and the ones right above it (graphics that
    // draw nothing passed over) become the backdrop, each blended over the ones below: keep and
    // add compose. Whatever lies beneath them, scene and UI, is drawn with the tint applied.
    for (size_t i = 0; i < graphics_.size(); ++i) {
        ui::Graphic& g = *graphics_[i];
        ui::Rect screen;
        if (!ScreenRectOf(g, screen)) continue;
        const Color tint = TintOf(g);
        if (tint.a <= 0.001f) continue;
        const auto* img = dynamic_cast<const ui::Image*>(&g);
        const bool fullTint = img && !img->sprite && img->type != ui::Image::Type::Filled &&
                              screen.x <= 0 && screen.y <= 0 &&
                              screen.x + screen.width >= static_cast<float>(width) &&
                              screen.y + screen.height >= static_cast<float>(height);
        if (!fullTint) {
            if (tintBegin_ < graphics_.size()) break;
            continue;
        }
        if (tintBegin_ == graphics_.size()) tintBegin_ = i;
        tintEnd_ = i + 1;
        // As the blend would: src * a + dst * (1 - a), the colour clamped as a window's is.
        const float a = std::clamp(tint.a, 0.0f, 1.0f);
        const float c[3] = {tint.r, tint.g, tint.b};
        backdrop_.keep *= 1.0f - a;
        for (int k = 0; k < 3; ++k) {
            backdrop_.add[k] = backdrop_.add[k] * (1.0f - a) + std::clamp(c[k], 0.0f, 1.0f) * a;
        }
    }
}

void UiRenderer::SetTint(const Backdrop& tint) {
    Flush();  // what is batched was meant for the tint before
    tinted_ =
        tint.keep != 1.0f || tint.add[0] != 0.0f || tint.add[1] != 0.0f || tint.add[2] != 0.0f;
    if (tinted_) {
        for (const Program& p : programs_[1]) {
            glUseProgram(p.id);
            glUniform4f(p.tint, tint.add[0], tint.add[1], tint.add[2], tint.keep);
        }
    }
    programInUse_ = 0;
}

void UiRenderer::Draw(int width, int height, RenderStats& stats) {
    stats_ = &stats;
    if (++frames_ % 600 == 0) {
        for (auto it = sprites_.begin(); it != sprites_.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.tex);
                it = sprites_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (graphics_.empty()) {
        stats_ = nullptr;
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blending_ = true;
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& set : programs_) {
        for (const Program& p : set) {
            glUseProgram(p.id);
            glUniform2f(p.screen, static_cast<float>(width), static_cast<float>(height));
        }
    }
    glActiveTexture(GL_TEXTURE0);
    SetTint(tintBegin_ > 0 ? backdrop_ : Backdrop{});
    // Beneath an opaque cover over the whole window (a loading screen) nothing shows.
    const size_t first = backdrop_.keep <= 0.0f ? tintBegin_ : 0;
    for (size_t i = first; i < graphics_.size(); ++i) {
        if (i == tintBegin_) {
            // The tints themselves are in what was drawn beneath them; above, colours are plain.
            if (i > 0) SetTint(Backdrop{});
            i = tintEnd_ - 1;
            continue;
        }
        ui::Graphic* g = graphics_[i];
        ui::Rect screen;
        if (!ScreenRectOf(*g, screen)) continue;
        const Color tint = TintOf(*g);
        if (auto* img = dynamic_cast<ui::Image*>(g)) {
            DrawImage(*img, screen, tint);
        } else if (auto* txt = dynamic_cast<ui::Text*>(g)) {
            ui::Rect local = g->rectTransform()->rect();
            float scale = local.height > 0 ? screen.height / local.height : 1.0f;
            DrawText(*txt, screen, scale, tint);
        }
        Place();
    }
    Flush();
    glDisable(GL_BLEND);
    stats_ = nullptr;
    graphics_.clear();  // objects may go before the next frame
}

}  // namespace eng::gl
