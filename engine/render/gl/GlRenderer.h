// The OpenGL renderer: draws an application's render world from its main camera, then its UI.
// Needs a current OpenGL 3.3 core (or OpenGL ES 3.0) context on the calling thread; the
// windowed loop owns the context. Free of GL headers so the loop and tests include it cheaply.
//
// One frame: clear; opaque meshes (one directional light and hemispheric ambient reckoned per
// vertex, up to four point or spot lights per pixel, linear fog; each mesh drawn by the shader
// variant that has only what it needs: pattern or not, local lights or not, fog or not); ground
// shadow blobs; outlines (stencil mask, then the meshes inflated by the outline width in screen
// space); translucent meshes back to front (a depth pre-pass per object so a see-through character
// shows no inner faces); billboard particles; the UI canvases on top. A plain tint over the whole
// window (a danger overlay) is applied by the scene's passes and the UI beneath it to each colour
// they write, so it costs no extra pass over the window's pixels. Costs: one draw call per
// visible mesh renderer (two when translucent, two more per outlined one); particles and UI are
// batched per texture. Meshes and sprites upload once and again only when their version changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Application;
}

namespace eng::gl {

class FontAtlas;

// The parts of a frame, in drawing order, as the pass timing reports them.
enum class RenderPass { Clear, Opaque, Blobs, Outlines, Translucent, Particles, Ui, Count };
constexpr int kRenderPassCount = static_cast<int>(RenderPass::Count);
// "clear", "opaque", "blobs", "outlines", "translucent", "particles", "ui".
const char* RenderPassName(RenderPass pass);

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshesDrawn = 0;   // renderers inside the view
    int meshesCulled = 0;  // renderers outside the view
    int particles = 0;
    int uiQuads = 0;
    // Milliseconds of each pass, filled only in a frame drawn with pass timing on (each pass
    // then ends with glFinish, so the time is the rasteriser's own; such a frame is slower).
    bool passesTimed = false;
    double passMs[kRenderPassCount] = {};
    // Fragments each pass wrote (an occlusion query; timed frames only): the pixels it shaded,
    // so overdraw shows as a number that the machine's load does not blur.
    double passFragments[kRenderPassCount] = {};
};

// Where an object was drawn in the last frame: the window pixels (origin top-left) covered by
// its posed meshes' bounds, and how far in front of the camera its nearest point was.
struct ScreenBox {
    std::string name;
    bool seen = false;  // some of it lay in front of the camera
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float depth = 0;  // metres along the view axis to its nearest corner
};

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds shaders and buffers, and opens the UI font (`fontOverride`: path or fontconfig
    // pattern, "" for our default). False with a reason when the context cannot run them; a
    // missing font is not fatal (texts are then skipped, logged once).
    bool Init(const std::string& fontOverride, std::string* error);
    // Readies the shaders of the scene's opaque surfaces for drawing (a software rasteriser
    // translates each one when it is first drawn with, otherwise in the middle of play).
    void WarmUp();
    // Draws one frame into the current framebuffer of `width` x `height` pixels. `dt` advances
    // the characters' gait (unscaled seconds; 0 holds the poses).
    void Render(Application& app, int width, int height, float dt);
    // Reads the current framebuffer as RGBA8, rows from the top.
    static bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba);

    // Objects (by name) whose screen boxes each frame records; empty (the default) costs
    // nothing. Screenshots note them for the tests that read the pictures.
    void WatchBoxes(std::vector<std::string> names);
    const std::vector<ScreenBox>& watchedBoxes() const;

    const RenderStats& stats() const;
    // Times the passes of the next frames drawn (see RenderStats::passMs) while on.
    void SetPassTiming(bool on);
    FontAtlas& font();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::gl
