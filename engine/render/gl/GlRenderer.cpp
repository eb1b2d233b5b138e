#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Patterns.h"
#include "engine/render/PoseRig.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ShadowBlob.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlCommon.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/ui/RectTransform.h"

namespace eng::gl {

// Position 3, normal 3 and colour 4 floats make 40 bytes; Upload uses the byte offsets 0, 12 and
// 24 that follow from this.
static_assert(sizeof(Vertex) == 40, "the vertex layout below expects 10 packed floats");

namespace {

// The mesh vertex's layout (position, normal, colour) on the bound vertex array and buffer.
void DescribeVertices() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(24));
}

// The lit surfaces. Sun and ambient light are reckoned per vertex: our meshes are boxes and
// simple solids with one normal per face, so the light is the same at every pixel of a face and
// the rasteriser (Mesa's llvmpipe on machines without a GPU) only interpolates a colour. Local
// lights fall off across a face, so they stay per pixel, in the variants compiled with
// LOCAL_LIGHTS, the number of the frame's lights that reach the mesh: a loop of a
// known length is written out light by light, where llvmpipe ran a loop up to a count set per
// frame (or lights skipped by a uniform test) at about five times the cost of the one light
// written out. PATTERN (1..6, which one) adds the
// surface pattern, mapped from world space on the plane each face looks along and reckoned per
// pixel by kPatternFs. Fog is per pixel from the interpolated
// offset to the camera (a distance does not interpolate linearly across a large floor), in the
// variant compiled with FOG, drawn only for meshes that reach beyond where the fog starts.
// What is the same over a draw (the window's tint, the fog's colour and span, the lights'
// colours, ranges and cones) reaches the pixels as flat outputs of the vertex stage, not as
// uniforms: llvmpipe reads a uniform in a fragment shader as a bounds-checked gather, once a
// value for every eight pixels (on the floor's pattern that was a fifth of its work), where a
// flat input is one load a triangle.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec4 uColor;
uniform float uEmission;
uniform vec3 uSunDir;      // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform float uPatternScale;  // repeats per metre
uniform vec4 uTint;  // the window's backdrop tint: rgb * a + add (see UiRenderer)
flat out vec4 vTint;
#ifdef FOG
uniform vec4 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start)
out vec3 vToCam;
flat out vec3 vFogColor;
flat out vec2 vFog;
#endif
out vec4 vColor;  // base colour, lit unless LOCAL_LIGHTS
#ifdef PATTERN
out vec2 vUv;
#endif
#ifdef LOCAL_LIGHTS
uniform vec4 uPointPos[4];    // xyz, range
uniform vec4 uPointColor[4];  // rgb * intensity
uniform vec4 uPointDir[4];    // spot axis, cos of half angle (-2 for a point light)
out vec3 vNormal;
out vec3 vLight;  // sun and ambient
flat out float vEmission;
#if LIGHTS_AS_OUTPUTS
// Light i: from the surface to it, its rgb * intensity and 1 / range, its cone as in uPointDir.
// Each its own output, not an array: llvmpipe fetches an array of inputs element by element.
out vec3 vLightTo0;
flat out vec4 vLightColor0, vLightSpot0;
#if LOCAL_LIGHTS > 1
out vec3 vLightTo1;
flat out vec4 vLightColor1, vLightSpot1;
#endif
#if LOCAL_LIGHTS > 2
out vec3 vLightTo2;
flat out vec4 vLightColor2, vLightSpot2;
#endif
#if LOCAL_LIGHTS > 3
out vec3 vLightTo3;
flat out vec4 vLightColor3, vLightSpot3;
#endif
#else
out vec3 vWorld;
#endif
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(uNormalMat * aNormal);
    vTint = uTint;
#ifdef FOG
    vToCam = world.xyz - uCamPos;
    vFogColor = uFogColor.rgb;
    vFog = uFog;
#endif
    vec4 base = aColor * uColor;
    // Hemispheric ambient: a little brighter from the sky, so shapes read without shadows.
    vec3 light = uAmbient * (0.75 + 0.25 * n.y);
    light += uSunColor * max((dot(n, uSunDir) + 0.15) / 1.15, 0.0);
#ifdef PATTERN
    // Box-mapped in world space: floors take x-z, walls the plane they face.
    vec3 an = abs(n);
    vec2 uv = an.y > max(an.x, an.z) ? world.xz : (an.x > an.z ? world.zy : world.xy);
    vUv = uv * uPatternScale;
#endif
#ifdef LOCAL_LIGHTS
    vNormal = n;
    vLight = light;
    vEmission = uEmission;
#if LIGHTS_AS_OUTPUTS
    vLightTo0 = uPointPos[0].xyz - world.xyz;
    vLightColor0 = vec4(uPointColor[0].rgb, 1.0 / uPointPos[0].w);
    vLightSpot0 = uPointDir[0];
#if LOCAL_LIGHTS > 1
    vLightTo1 = uPointPos[1].xyz - world.xyz;
    vLightColor1 = vec4(uPointColor[1].rgb, 1.0 / uPointPos[1].w);
    vLightSpot1 = uPointDir[1];
#endif
#if LOCAL_LIGHTS > 2
    vLightTo2 = uPointPos[2].xyz - world.xyz;
    vLightColor2 = vec4(uPointColor[2].rgb, 1.0 / uPointPos[2].w);
    vLightSpot2 = uPointDir[2];
#endif
#if LOCAL_LIGHTS > 3
    vLightTo3 = uPointPos[3].xyz - world.xyz;
    vLightColor3 = vec4(uPointColor[3].rgb, 1.0 / uPointPos[3].w);
    vLightSpot3 = uPointDir[3];
#endif
#else
    vWorld = world.xyz;
#endif
    vColor = base;
#else
    vColor = vec4(base.rgb * mix(light, vec3(1.0), clamp(uEmission, 0.0, 1.0)), base.a);
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kLitFs = R"(
in vec4 vColor;
#ifdef PATTERN
in vec2 vUv;
#endif
#ifdef LOCAL_LIGHTS
in vec3 vNormal;
in vec3 vLight;
flat in float vEmission;
#if LIGHTS_AS_OUTPUTS
in vec3 vLightTo0;
flat in vec4 vLightColor0, vLightSpot0;
#if LOCAL_LIGHTS > 1
in vec3 vLightTo1;
flat in vec4 vLightColor1, vLightSpot1;
#endif
#if LOCAL_LIGHTS > 2
in vec3 vLightTo2;
flat in vec4 vLightColor2, vLightSpot2;
#endif
#if LOCAL_LIGHTS > 3
in vec3 vLightTo3;
flat in vec4 vLightColor3, vLightSpot3;
#endif
#else
// Four lights' values pass the 60 interpolated components a phone's GL ES 3.0 may stop at:
// where the GL has no room for them this variant reads them from the uniforms, at a gather a
// value and eight pixels (about twice the frame's cost on a floor all four lights reach).
in vec3 vWorld;
uniform vec4 uPointPos[4];
uniform vec4 uPointColor[4];
uniform vec4 uPointDir[4];
#endif
// What a local light adds on a surface of normal `n`: `to` the light, `colour` its rgb *
// intensity and 1 / range, `spot` its cone (axis, cos of the half angle; w -2 for a point light).
vec3 LocalLight(vec3 n, vec3 to, vec4 colour, vec4 spot) {
    // One reciprocal square root in place of a root and two divisions (each compiled as a
    // division, several times a multiplication on llvmpipe).
    float d2 = dot(to, to);
    float inv = inversesqrt(max(d2, 1e-8));
    vec3 l = to * inv;
    float fall = clamp(1.0 - d2 * inv * colour.w, 0.0, 1.0);
    fall *= fall;
    if (spot.w > -1.5) {
        float c = dot(-l, spot.xyz);
        fall *= smoothstep(spot.w, spot.w + 0.05, c);
    }
    return colour.rgb * max(dot(n, l), 0.0) * fall;
}
#endif
#ifdef FOG
in vec3 vToCam;
flat in vec3 vFogColor;
flat in vec2 vFog;  // start, 1 / (end - start)
#endif
flat in vec4 vTint;
out vec4 fragColor;
void main() {
    vec3 rgb = vColor.rgb;
#ifdef LOCAL_LIGHTS
    vec3 n = normalize(vNormal);
    vec3 light = vLight;
#if LIGHTS_AS_OUTPUTS
    light += LocalLight(n, vLightTo0, vLightColor0, vLightSpot0);
#if LOCAL_LIGHTS > 1
    light += LocalLight(n, vLightTo1, vLightColor1, vLightSpot1);
#endif
#if LOCAL_LIGHTS > 2
    light += LocalLight(n, vLightTo2, vLightColor2, vLightSpot2);
#endif
#if LOCAL_LIGHTS > 3
    light += LocalLight(n, vLightTo3, vLightColor3, vLightSpot3);
#endif
#else
    for (int i = 0; i < LOCAL_LIGHTS; ++i) {
        light += LocalLight(n, uPointPos[i].xyz - vWorld,
                            vec4(uPointColor[i].rgb, 1.0 / uPointPos[i].w), uPointDir[i]);
    }
#endif
    rgb *= mix(light, vec3(1.0), clamp(vEmission, 0.0, 1.0));
#endif
#ifdef PATTERN
    rgb *= PatternAt(vUv) * 1.25;
#endif
#ifdef FOG
    rgb = mix(rgb, vFogColor, clamp((length(vToCam) - vFog.x) * vFog.y, 0.0, 1.0));
#endif
    // Clamped first, as the window would clamp it before a tint is blended over it.
    fragColor = vec4(clamp(rgb, 0.0, 1.0) * vTint.a + vTint.rgb, vColor.a);
}
)";

// The surface patterns (see engine/render/Patterns.h), reckoned per pixel: on Mesa's llvmpipe
// this arithmetic costs less than reading the same patterns from a mipmapped texture. A tile
// of a pattern spans 1 in uv. Details finer than the pixel fade to their mean, and the joints
// (grout, mortar, plank gaps) are box-filtered over the pixel's footprint, never narrower than
// 1/128 of a tile, so far surfaces do not shimmer and near ones keep soft edges.
const char* kPatternFs = R"(
float gFoot;  // the pixel's footprint in tiles

// A repeatable hash of a lattice point, 0..1, from its column's and row's terms (the column's
// carries the seed), so noise reckons each term once for two points.
float Hash(uint hx, uint hy) {
    uint h = hx + hy;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Times the reciprocal: a division is compiled as one, and costs llvmpipe several times a
    // multiplication.
    return float((h ^ (h >> 16)) & 0xFFFFu) * (1.0 / 65535.0);
}
float Hash(int x, int y, int seed) {
    return Hash(uint(x) * 374761393u + uint(seed) * 2246822519u, uint(y) * 668265263u);
}
// The hashes of a lattice of `cells` x `cells` points a tile (a power of two), blended between
// the four around `q` (in lattice units): eased, or linearly as a picture's pixels would be.
float Lattice(vec2 q, int cells, int seed, bool eased) {
    vec2 i = floor(q);
    vec2 f = q - i;
    int m = cells - 1;
    int x0 = int(i.x) & m, y0 = int(i.y) & m;
    uint s = uint(seed) * 2246822519u;
    uint ax = uint(x0) * 374761393u + s, bx = uint((x0 + 1) & m) * 374761393u + s;
    uint ay = uint(y0) * 668265263u, by = uint((y0 + 1) & m) * 668265263u;
    vec2 t = eased ? f * f * (3.0 - 2.0 * f) : f;
    float a = mix(Hash(ax, ay), Hash(bx, ay), t.x);
    float b = mix(Hash(ax, by), Hash(bx, by), t.x);
    return mix(a, b, t.y);
}
// Value noise with `cells` cells a tile.
float Noise(vec2 uv, int cells, int seed) {
    return Lattice(uv * float(cells), cells, seed, true);
}
// How much of a detail `period` tiles across still shows at this pixel's footprint.
float Keep(float period) {
    // smoothstep(0.5 * period, 2.0 * period, gFoot), with the span's reciprocal a constant.
    float t = clamp((gFoot - 0.5 * period) * (1.0 / (1.5 * period)), 0.0, 1.0);
    return 1.0 - t * t * (3.0 - 2.0 * t);
}
// The share of the pixel covered by joints [k, k + width) along x (one per unit), the pixel
// `foot` units across.
float Joints(float x, float width, float foot) {
    float a = x - 0.5 * foot, b = x + 0.5 * foot;
    float ia = floor(a) * width + min(fract(a), width);
    float ib = floor(b) * width + min(fract(b), width);
    return (ib - ia) / foot;
}
// sin(pi * x), within 0.001: a parabola through the wave's zeros and peaks, bent towards the
// sine. llvmpipe works out sin() by reducing its argument and a long polynomial, several
// times this.
float SinPi(float x) {
    x -= 2.0 * floor(x * 0.5 + 0.5);  // -1 to 1, a whole wave
    float y = 4.0 * x * (1.0 - abs(x));
    return y + 0.225 * (y * abs(y) - y);
}
float Either(float a, float b) {
    return 1.0 - (1.0 - a) * (1.0 - b);
}

vec3 PatternAt(vec2 uv) {
    vec2 fw = fwidth(uv);
    gFoot = max(fw.x, fw.y);
    float joint = max(gFoot, 1.0 / 128.0);
#if PATTERN == 1
    // 4 x 4 tiles, each a little lighter or darker, grout between.
    vec2 t = uv * 4.0;
    float grout = Either(Joints(t.x + 0.035, 0.07, joint * 4.0), Joints(t.y + 0.035, 0.07, joint * 4.0));
    vec2 cell = floor(t);
    float tone = (Hash(int(cell.x) & 3, int(cell.y) & 3, 3) - 0.5) * 0.08 * Keep(0.25);
    float g = 0.80 + tone + (Noise(uv, 16, 4) - 0.5) * 0.04 * Keep(1.0 / 16.0);
    return vec3(mix(g, 0.58, grout));
#elif PATTERN == 2
    return vec3(0.80 + (Noise(uv, 4, 5) - 0.5) * 0.08 +
                (Noise(uv, 32, 6) - 0.5) * 0.04 * Keep(1.0 / 32.0));
#elif PATTERN == 3
    // 8 courses, 4 bricks a course, every other course shifted by half a brick.
    float cv = uv.y * 8.0;
    int course = int(floor(cv)) & 7;
    float cu = uv.x * 4.0 + ((course & 1) == 1 ? 0.5 : 0.0);
    float mortar = Either(Joints(cv, 0.12, joint * 8.0), Joints(cu, 0.05, joint * 4.0));
    float tone = (Hash(int(floor(cu)) & 3, course, 7) - 0.5) * 0.16 * Keep(0.125);
    float grit = (Noise(uv, 32, 8) - 0.5) * 0.08 * Keep(1.0 / 32.0);
    vec3 brick = vec3(0.80 + tone + grit, 0.78 + tone * 0.8 + grit, 0.76 + tone * 0.6 + grit);
    return mix(brick, vec3(0.90, 0.88, 0.84), mortar);
#elif PATTERN == 4
    // 4 planks across; grain runs along u with a wavy ring pattern.
    float pv = uv.y * 4.0;
    float fv = fract(pv);
    int plank = int(floor(pv)) & 3;
    float wave = Noise(uv, 4, 9 + plank) * 6.0;
    float grain = 0.5 + 0.5 * SinPi(fv * 9.0 + wave) * Keep(1.0 / 18.0);
    float tone = (Hash(plank, 0, 10) - 0.5) * 0.10;
    float g = 0.76 + tone + grain * 0.08 + (Noise(uv, 64, 11) - 0.5) * 0.04 * Keep(1.0 / 64.0);
    return mix(vec3(g + 0.02, g, g - 0.03), vec3(0.50), Joints(pv, 0.04, joint * 4.0));
#elif PATTERN == 5
    // Speckle: a hash every 1/128 of the tile, blended linearly between them.
    float speckle = mix(0.5, Lattice(uv * 128.0 - 0.5, 128, 13, false), Keep(1.0 / 128.0));
    return vec3(0.80 + (Noise(uv, 8, 12) - 0.5) * 0.06 + (speckle - 0.5) * 0.10);
#else
    float n = Noise(uv, 8, 14), blade = Noise(uv, 64, 15);
    float g = 0.74 + (n - 0.5) * 0.16 + (blade - 0.5) * 0.14 * Keep(1.0 / 64.0);
    return vec3(g - 0.05, g + 0.03, g - 0.06);
#endif
}
)";

// One plain colour: outlines, their stencil masks and the depth pre-pass of see-through bodies.
const char* kFlatVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform float uInflate;   // outline: pixels to push the surface outwards
uniform vec3 uMeshCentre; // outline: the mesh's centre; vertices move away from it
uniform vec2 uViewport;   // pixels
uniform vec4 uColor;
uniform vec4 uTint;
flat out vec4 vColor;  // tinted (flat: see kLitVs)
void main() {
    vColor = vec4(clamp(uColor.rgb, 0.0, 1.0) * uTint.a + uTint.rgb, uColor.a);
    vec4 world = uModel * vec4(aPos, 1.0);
    vec4 clip = uViewProj * world;
    if (uInflate > 0.0) {
        // Away from the centre rather than along the normal: hard-edged parts (boxes) then
        // grow as one closed shell, with no notches at their corners.
        vec3 away = (uModel * vec4(aPos - uMeshCentre, 0.0)).xyz;
        vec3 normal = normalize(uNormalMat * aNormal);
        vec4 n = uViewProj * vec4(length(away) > 1e-5 ? away : normal, 0.0);
        vec2 d = n.xy;
        float len = length(d);
        d = len > 1e-5 ? d / len : vec2(0.0);
        clip.xy += d * uInflate * 2.0 / uViewport * clip.w;
    }
    gl_Position = clip;
}
)";

const char* kFlatFs = R"(
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The sky: screen-space rows at the far plane with the gradient's colours.
const char* kSkyVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPos, 0.99999, 1.0);
}
)";

const char* kSkyFs = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;  // the rows' colours come tinted
}
)";

// Camera-facing particles and ground blobs: a soft disc in a quad.
const char* kSoftVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kSoftFs = R"(
in vec2 vUv;
in vec4 vColor;  // tinted already
out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = 1.0 - smoothstep(0.2, 1.0, r);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The components the lit variant with four local lights passes from the vertex stage to the
// fragments when they are outputs: colour 4, uv 2, offset to the camera 3, normal 3, sun and
// ambient 3, emission 1, tint 4, fog colour 3 and span 2, and each light's offset 3, colour and
// range 4, cone 4.
constexpr GLint kFourLightComponents = 4 + 2 + 3 + 3 + 3 + 1 + 4 + 3 + 2 + 4 * (3 + 4 + 4);

// The GPU copy of one mesh. The weak pointer does not keep the mesh alive: it tells CollectMeshes
// when the last owner is gone, and Upload whether the entry still belongs to the mesh at that
// address.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    std::weak_ptr<Mesh> source;
};

// Nine packed floats: position at byte 0, texture coordinates at 12, colour at 20. The attribute
// set-up in Init repeats these offsets, so change both together.
struct SoftVertex {
    float x, y, z, u, v, r, g, b, a;
};

struct DrawItem {
    MeshRenderer* renderer;
    const Material* material;  // shared material: drawing never copies
    glm::mat4 model;
    float distance;  // to the camera, for sorting the translucent ones
    bool fogged;     // some of it may lie beyond where the fog starts
    uint8_t lights;  // the frame's local lights that reach it, one bit each
};

}  // namespace

struct GlRenderer::Impl {
    // The lit variants, at pattern * kPerPattern + local lights * kLightStep + kFogged (pattern
    // 0: none, 0 to 4 local lights); each has its own uniform locations.
    struct LitProgram {
        GLuint id = 0;
        GLint model, normalMat, viewProj, camPos, color, emission, sunDir, sunColor, ambient,
            patternScale, pointPos, pointColor, pointDir, fogColor, fog, tint;
        uint8_t lightsSet = 0;  // the frame's lights its light uniforms hold, one bit each
    };
    static constexpr int kFogged = 1, kLightStep = 2, kPerPattern = 5 * kLightStep,
                         kLitVariants = kPerPattern * (kPatternCount + 1);
    LitProgram lit[kLitVariants];
    struct {
        GLuint id = 0;
        GLint model, normalMat, viewProj, inflate, meshCentre, viewport, color, tint;
    } flat;
    // The program DrawMesh sets its matrices on.
    GLint drawModel = -1, drawNormalMat = -1;
    int litInUse = -1;  // the lit variant in use, -1 when another program is
    // The frame's local lights (at most four): centre and range (where their light ends),
    // rgb * intensity, and cone (axis, cos of the half angle; w -2 for a point light).
    glm::vec4 lightPos[4]{}, lightColor[4]{}, lightDir[4]{};
    int lightCount = 0;
    GLuint soft = 0;
    GLint softViewProj = -1;
    GLuint softVao = 0, softVbo = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    uint64_t frames = 0;
    RenderStats stats;
    bool timePasses = false;
    std::chrono::steady_clock::time_point passStart;
    GLuint fragmentQuery = 0;
    // Starts timing a frame's passes (when on): the first pass starts now.
    void BeginPasses() {
        if (!timePasses) return;
        // Finishing here and at each mark makes the times real but stalls the pipeline, so timed
        // frames run slower than normal ones.
        glFinish();  // what an earlier frame left queued is not this frame's
        if (!fragmentQuery) glGenQueries(1, &fragmentQuery);
        glBeginQuery(GL_SAMPLES_PASSED, fragmentQuery);
        passStart = std::chrono::steady_clock::now();
    }
    // Ends `pass` when timing: waits for the rasteriser, books the time and the fragments
    // since the last mark, and starts the next pass (none after the UI, the last one).
    void EndPass(RenderPass pass) {
        // Exactly one query is open between BeginPasses and the UI mark. The timing switch must
        // therefore not change in the middle of a frame, or a query would be ended that was never
        // begun.
        if (!timePasses) return;
        glEndQuery(GL_SAMPLES_PASSED);
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        const int i = static_cast<int>(pass);
        stats.passMs[i] += std::chrono::duration<double, std::milli>(now - passStart).count();
        GLuint64 fragments = 0;
        glGetQueryObjectui64v(fragmentQuery, GL_QUERY_RESULT, &fragments);
        stats.passFragments[i] += static_cast<double>(fragments);
        if (pass != RenderPass::Ui) glBeginQuery(GL_SAMPLES_PASSED, fragmentQuery);
        // Taken again after the query result is read, so that wait is not booked on the next pass.
        passStart = std::chrono::steady_clock::now();
    }
    FontAtlas font;
    // Declared after font, and so destroyed before it; Init hands the UI renderer a pointer to
    // that font.
    UiRenderer ui;
    bool fontWarned = false;

    // Per frame
    std::unordered_map<const Transform*, glm::mat4> poseExtra;
    // World matrices with poses applied, filled on demand by WorldMatrix. Entries hold until
    // PoseCharacters clears them, so transforms must not change between the posing and the last
    // draw of a frame.
    std::unordered_map<const Transform*, glm::mat4> worldCache;
    glm::mat4 viewProj{1.0f};
    glm::vec3 camPos{0.0f};
    glm::vec4 planes[6];
    std::vector<DrawItem> opaque, translucent;
    std::vector<SoftVertex> softVerts;

    ~Impl() {
        for (auto& [k, m] : meshes) Release(m);
        if (softVbo) glDeleteBuffers(1, &softVbo);
        if (softVao) glDeleteVertexArrays(1, &softVao);
        for (const LitProgram& p : lit) {
            if (p.id) glDeleteProgram(p.id);
        }
        if (flat.id) glDeleteProgram(flat.id);
        if (soft) glDeleteProgram(soft);
        if (fragmentQuery) glDeleteQueries(1, &fragmentQuery);
        if (sky) glDeleteProgram(sky);
        if (skyVbo) glDeleteBuffers(1, &skyVbo);
        if (skyVao) glDeleteVertexArrays(1, &skyVao);
    }

    // Resetting the struct zeroes the handles, so a second call does nothing.
    static void Release(GpuMesh& m) {
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        m = GpuMesh{};
    }

    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh) {
        GpuMesh& g = meshes[mesh.get()];
        auto src = g.source.lock();
        if (g.vao && src == mesh && g.version == mesh->version()) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            DescribeVertices();
        } else {
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        }
        const auto& v = mesh->vertices();
        const auto& i = mesh->indices();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size() * sizeof(uint32_t)),
                     i.data(), GL_STATIC_DRAW);
        g.count = static_cast<GLsizei>(i.size());
        g.version = mesh->version();
        g.source = mesh;
        return &g;
    }

    // Meshes whose last owner is gone leave the GPU too (checked every few seconds).
    void CollectMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            // Runs between frames' draws only, because it ends pointers that Upload returned.
            if (it->second.source.expired()) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ---- transforms with the characters' poses on top
    glm::mat4 LocalMatrix(const Transform& t) const {
        // The pose goes between rotation and scale. A part thus turns about its own origin, on top
        // of its scene rotation, and a pose offset is not stretched by the object's own scale.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), ToGlm(t.localPosition())) *
                      RotationMatrix(t.localRotation());
        if (auto it = poseExtra.find(&t); it != poseExtra.end()) m = m * it->second;
        return glm::scale(m, ToGlm(t.localScale()));
    }
    // The transform's own world values will do while nothing is posed. Once there is a pose, the
    // matrix is built up the parent chain, because a turned body has to carry its head and arms
    // along and the transforms themselves do not know about it.
    glm::mat4 WorldMatrix(const Transform& t) {
        if (poseExtra.empty()) return ToMatrix(t.position(), t.rotation(), t.lossyScale());
        if (auto it = worldCache.find(&t); it != worldCache.end()) return it->second;
        glm::mat4 m = LocalMatrix(t);
        if (t.parent()) m = WorldMatrix(*t.parent()) * m;
        // Siblings and children ask for the same parents again, so each result is kept for the
        // rest of the frame.
        worldCache.emplace(&t, m);
        return m;
    }

    // Collects the pose matrices of this frame. It has to run before the first WorldMatrix call of
    // the frame, since it empties the cache that holds the last frame's poses.
    void PoseCharacters(Application& app, float dt) {
        poseExtra.clear();
        worldCache.clear();
        for (PoseRig* rig : app.FindObjectsOfType<PoseRig>()) {
            if (!rig->isActiveAndEnabled()) continue;
            GameObject* go = rig->gameObject();
            Animator* anim = go->GetComponent<Animator>();
            // The rig may sit on a model below the object that carries the animator, so the
            // parents are searched as well.
            if (!anim) anim = go->GetComponentInParent<Animator>();
            PoseInput in;
            // Owns the text that in.state only views, so it must live until EvaluatePose returns.
            std::string state;
            if (anim) {
                state = anim->CurrentStateName();
                in.state = state;
                in.stateTime = anim->NormalizedTime();
                if (anim->HasParameter("Speed")) in.speed = anim->GetFloat("Speed");
                in.down = anim->HasParameter("Death") && anim->GetBool("Death");
                in.repairing = anim->HasParameter("Repair") && anim->GetBool("Repair");
                in.hurt = anim->HasParameter("BeAttack") && anim->GetBool("BeAttack");
                in.airborne = anim->HasParameter("Grounded") && !anim->GetBool("Grounded");
            }
            // At 2 m/s and a stride of 1.6 the gait runs at 3.2 cycles per second. The finite
            // check matters because the phase is kept between frames: one NaN would stay in it for
            // good.
            float rate = std::max(std::isfinite(in.speed) ? in.speed : 0.0f, 0.0f) * rig->stride;
            // The floor of 0.5 cycles per second keeps breathing and crawling alive at rest; idle
            // uses a quarter of the phase, so one breath takes 8 seconds. Wrapping at 1000 keeps
            // float precision without a jump, since 1000 is a whole number of periods at quarter
            // and triple speed too.
            rig->cycle = std::fmod(rig->cycle + dt * std::max(rate, 0.5f), 1000.0f);
            in.cycle = rig->cycle;
            in.downYaw = rig->downYaw;
            Pose p = EvaluatePose(in, rig->runSpeed);
            auto set = [&](Transform* t, Quat q) {
                // Parts left unset in the rig are skipped.
                if (t) poseExtra[t] = RotationMatrix(q);
            };
            set(rig->body, p.body);
            set(rig->head, p.head);
            set(rig->leftArm, p.leftArm);
            set(rig->rightArm, p.rightArm);
            set(rig->leftLeg, p.leftLeg);
            set(rig->rightLeg, p.rightLeg);
            Transform* model = rig->model ? rig->model : &go->transform();
            // Written last, so if the model is also one of the parts, the root pose replaces that
            // part's rotation.
            poseExtra[model] = glm::translate(glm::mat4(1.0f), ToGlm(p.rootOffset)) *
                               RotationMatrix(p.rootRotation);
        }
    }

    // ---- the boxes of watched objects (screenshot notes)
    std::vector<std::string> watchNames;
    std::vector<ScreenBox> watched;
    // Fills one box per watched name, in the order of the names, also for objects that are not
    // found. Boxes are in window pixels with y running down and are not cut off at the window's
    // edge. It needs viewProj and the frame's poses.
    void MeasureWatched(Application& app, int vx, int vyTop, int vw, int vh) {
        watched.clear();
        for (const std::string& name : watchNames) {
            ScreenBox box;
            box.name = name;
            GameObject* go = app.Find(name);
            if (go && go->GetComponent<ui::RectTransform>()) {
                // A UI element: the window rectangle it is laid out in.
                const ui::Rect s = ui::RectTransform::ScreenRectOf(go->transform());
                box = {name, true, s.x, s.y, s.x + s.width, s.y + s.height, 0.0f};
            } else if (go) {
                for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>()) {
                    if (!r->isActiveAndEnabled() || !r->mesh) continue;
                    const glm::mat4 world = viewProj * WorldMatrix(r->transform());
                    const Vec3 lo = r->mesh->boundsMin(), hi = r->mesh->boundsMax();
                    // The bits of c choose the corner: 5 is high x, low y, high z. The box around
                    // all eight projected corners covers the mesh but may be wider than its
                    // outline.
                    for (int c = 0; c < 8; ++c) {
                        const glm::vec4 p =
                            world * glm::vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y,
                                              c & 4 ? hi.z : lo.z, 1.0f);
                        // Corners at or behind the camera are left out: dividing by a w near zero
                        // or below would throw them far off or mirror them.
                        if (p.w < 0.05f) continue;
                        const float sx = static_cast<float>(vx) +
                                         (p.x / p.w * 0.5f + 0.5f) * static_cast<float>(vw);
                        const float sy = static_cast<float>(vyTop) +
                                         (0.5f - p.y / p.w * 0.5f) * static_cast<float>(vh);
                        if (!box.seen) {
                            // The first usable corner starts the box, so no artificial extreme
                            // values are needed for min and max.
                            box = {name, true, sx, sy, sx, sy, p.w};
                            continue;
                        }
                        box.x0 = std::min(box.x0, sx);
                        box.y0 = std::min(box.y0, sy);
                        box.x1 = std::max(box.x1, sx);
                        box.y1 = std::max(box.y1, sy);
                        // With this projection w is the distance along the view axis, so depth is
                        // that of the nearest corner.
                        box.depth = std::min(box.depth, p.w);
                    }
                }
            }
            watched.push_back(box);
        }
    }

    // ---- culling
    void ExtractPlanes() {
        // glm stores columns first, so m[column][row] is gathered into rows here. Row 3 plus or
        // minus another row gives the planes left, right, bottom, top, near and far, facing
        // inwards. The near plane r3 + r2 fits a clip depth of -1 to 1 and must change if the
        // projection does.
        const glm::mat4& m = viewProj;
        glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
        glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
        glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
        glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
        glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            float len = glm::length(glm::vec3(p[i]));
            // Scaling by the normal's length turns the plane equation into a distance in metres,
            // which Visible compares with a radius.
            planes[i] = len > 0 ? p[i] / len : p[i];
        }
    }
    // Rejects a sphere only when it lies wholly outside one plane. A sphere near a corner of the
    // view may pass although it cannot be seen; that costs a draw but loses nothing.
    bool Visible(glm::vec3 centre, float radius) const {
        for (const auto& pl : planes) {
            if (glm::dot(glm::vec3(pl), centre) + pl.w < -radius) return false;
        }
        return true;
    }

    // The frame's camera, lights and fog, on every variant of the lit program and on the flat
    // one; `w` x `h` is the camera's viewport in pixels (the outlines' width is in pixels).
    void SetFrameUniforms(RenderWorld* world, int w, int h) {
        glm::vec3 sunDir{0.3f, 0.8f, 0.5f}, sunColor{0.0f};
        if (world) {
            if (Light* sun = world->sun()) {
                Vec3 f = sun->transform().forward();
                sunDir = -ToGlm(f);
                sunColor = glm::vec3(ToGlm(sun->color)) * std::max(sun->intensity, 0.0f);
            }
        }
        sunDir = glm::length(sunDir) > 0 ? glm::normalize(sunDir) : glm::vec3(0, 1, 0);
        RenderSettings rs = world ? world->settings : RenderSettings{};

        // The four local lights nearest the camera.
        locals.clear();
        if (world) {
            for (Light* l : world->lights()) {
                if (l->type == LightType::Directional || l->intensity <= 0) continue;
                float d = glm::length(ToGlm(l->transform().position()) - camPos);
                locals.emplace_back(d, l);
            }
        }
        std::sort(locals.begin(), locals.end(), [](auto& a, auto& b) { return a.first < b.first; });
        int n = std::min<int>(4, static_cast<int>(locals.size()));
        lightCount = n;
        glm::vec4* pos = lightPos;
        glm::vec4* col = lightColor;
        glm::vec4* dir = lightDir;
        for (int i = 0; i < 4; ++i) {
            pos[i] = kNoLight[0];
            col[i] = kNoLight[1];
            dir[i] = kNoLight[2];
        }
        for (int i = 0; i < n; ++i) {
            Light* l = locals[static_cast<size_t>(i)].second;
            pos[i] = glm::vec4(ToGlm(l->transform().position()), std::max(l->range, 0.01f));
            col[i] = glm::vec4(glm::vec3(ToGlm(l->color)) * l->intensity, 1);
            if (l->type == LightType::Spot) {
                float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
                dir[i] = glm::vec4(ToGlm(l->transform().forward()), std::cos(half));
            } else {
                dir[i] = glm::vec4(0, 0, 0, -2);
            }
        }
        const float fogSpan = std::max(rs.fogEnd - rs.fogStart, 1e-3f);
        const UiRenderer::Backdrop& tint = ui.backdrop();
        for (LitProgram& p : lit) {
            p.lightsSet = static_cast<uint8_t>((1 << n) - 1);
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(p.camPos, 1, glm::value_ptr(camPos));
            glUniform3fv(p.sunDir, 1, glm::value_ptr(sunDir));
            glUniform3fv(p.sunColor, 1, glm::value_ptr(sunColor));
            glUniform3f(p.ambient, rs.ambientColor.r, rs.ambientColor.g, rs.ambientColor.b);
            glUniform4f(p.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, 1);
            glUniform2f(p.fog, rs.fogStart, 1.0f / fogSpan);
            glUniform4fv(p.pointPos, 4, glm::value_ptr(pos[0]));
            glUniform4fv(p.pointColor, 4, glm::value_ptr(col[0]));
            glUniform4fv(p.pointDir, 4, glm::value_ptr(dir[0]));
            glUniform4f(p.tint, tint.add[0], tint.add[1], tint.add[2], tint.keep);
        }
        glUseProgram(flat.id);
        glUniformMatrix4fv(flat.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform2f(flat.viewport, static_cast<float>(w), static_cast<float>(h));
        glUniform1f(flat.inflate, 0.0f);
        glUniform4f(flat.tint, tint.add[0], tint.add[1], tint.add[2], tint.keep);
        litInUse = -1;
    }
    std::vector<std::pair<float, Light*>> locals;

    // Makes the flat program current for DrawMesh.
    void UseFlat() {
        // DrawMesh writes its matrices to the locations stored here, so they must change together
        // with the program.
        glUseProgram(flat.id);
        drawModel = flat.model;
        drawNormalMat = flat.normalMat;
        litInUse = -1;
    }

    // A light slot that adds exactly nothing (no colour; a point light of range 1, so that no
    // term of its sum is undefined).
    static constexpr glm::vec4 kNoLight[3] = {{0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, -2}};
    // The light slots of the variant drawing a mesh that `count` local lights reach: three are
    // drawn by the four-light variant with a slot that adds nothing, so that the variants made
    // before play (all but the three-light ones) cover every count: the disguise puffs light
    // three or four meshes' worth at once, and their first frames waited on translating those.
    static int LightSlots(int count) { return count == 3 ? 4 : count; }

    // Makes the lit variant for `m` current and sets its material values.
    // `lights`: the frame's local lights that reach the mesh, one bit each; the variant has as
    // many lights as reach it, so a mesh in one flash's reach pays for one light however many
    // flashes there are elsewhere, and the variants for three and four are seldom wanted.
    void UseLit(const Material* m, float alpha, bool fogged, uint8_t lights) {
        const float pattern = m ? m->GetFloat(Material::kPattern, 0.0f) : 0.0f;
        const bool patterned = pattern >= 1.0f && pattern <= kPatternCount;
        const int count = LightSlots(std::popcount(lights));
        const int variant = (patterned ? static_cast<int>(pattern) : 0) * kPerPattern +
                            count * kLightStep + (fogged ? kFogged : 0);
        LitProgram& p = lit[variant];
        if (variant != litInUse) {
            glUseProgram(p.id);
            drawModel = p.model;
            drawNormalMat = p.normalMat;
            litInUse = variant;
        }
        if (count && p.lightsSet != lights) {
            // Those lights first, in the frame's order: the light is summed as before, less the
            // lights that add nothing here.
            glm::vec4 pos[4], col[4], dir[4];
            int k = 0;
            for (int i = 0; i < lightCount; ++i) {
                if (!(lights >> i & 1)) continue;
                pos[k] = lightPos[i];
                col[k] = lightColor[i];
                dir[k] = lightDir[i];
                ++k;
            }
            for (; k < count; ++k) {
                pos[k] = kNoLight[0];
                col[k] = kNoLight[1];
                dir[k] = kNoLight[2];
            }
            glUniform4fv(p.pointPos, count, glm::value_ptr(pos[0]));
            glUniform4fv(p.pointColor, count, glm::value_ptr(col[0]));
            glUniform4fv(p.pointDir, count, glm::value_ptr(dir[0]));
            p.lightsSet = lights;
        }
        Color c = m ? m->color : Color::White();
        glUniform4f(p.color, c.r, c.g, c.b, alpha);
        glUniform1f(p.emission, m ? m->GetFloat(Material::kEmission, 0.0f) : 0.0f);
        if (patterned) {
            glUniform1f(p.patternScale, m->GetFloat(Material::kPatternScale, 1.0f));
        }
    }

    // Draws with the program that UseFlat or UseLit made current; one of them has to be called
    // first. The mesh must not be null.
    void DrawMesh(MeshRenderer* r, const glm::mat4& model) {
        GpuMesh* g = Upload(r->mesh);
        glUniformMatrix4fv(drawModel, 1, GL_FALSE, glm::value_ptr(model));
        // The inverse transpose keeps normals at right angles to their faces when the scale
        // differs between axes.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(drawNormalMat, 1, GL_FALSE, glm::value_ptr(nm));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += g->count / 3;
    }

    // ---- the sky: a gradient from the horizon (the fog's colour) to the zenith, drawn after
    // the opaque pass only where nothing was (depth test against the cleared far plane).
    GLuint sky = 0, skyVao = 0, skyVbo = 0;
    void DrawSky(const Camera& cam, glm::vec3 fwd, glm::vec3 up, Color horizon) {
        // Rows across the screen from bottom to top; each row's colour from its elevation.
        constexpr int kRows = 12;
        float verts[(kRows + 1) * 2 * 6];
        const float tanHalf =
            std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) * 0.5f);
        const glm::vec3 zenith = glm::mix(glm::vec3(horizon.r, horizon.g, horizon.b),
                                          glm::vec3(0.30f, 0.52f, 0.88f), 0.75f);
        const glm::vec3 low(horizon.r, horizon.g, horizon.b);
        for (int i = 0; i <= kRows; ++i) {
            const float y = -1.0f + 2.0f * static_cast<float>(i) / kRows;
            const glm::vec3 dir = glm::normalize(fwd + up * (y * tanHalf));
            const float k = std::clamp(dir.y * 1.6f, 0.0f, 1.0f);
            const glm::vec3 g = glm::mix(low, zenith, std::sqrt(k));
            const Color c = ui.backdrop().Apply(Color{g.r, g.g, g.b, 1.0f});
            for (int side = 0; side < 2; ++side) {
                float* v = &verts[(i * 2 + side) * 6];
                v[0] = side ? 1.0f : -1.0f;
                v[1] = y;
                v[2] = c.r;
                v[3] = c.g;
                v[4] = c.b;
                v[5] = 1.0f;
            }
        }
        glUseProgram(sky);
        glBindVertexArray(skyVao);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(verts), verts, GL_STREAM_DRAW);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, (kRows + 1) * 2);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        ++stats.drawCalls;
    }

    void Collect(RenderWorld& world) {
        const bool fog = world.settings.fog;
        const float fogStart = world.settings.fogStart;
        opaque.clear();
        translucent.clear();
        for (MeshRenderer* r : world.renderers()) {
            if (!r->mesh || r->mesh->triangleCount() == 0) continue;
            glm::mat4 model = WorldMatrix(r->transform());
            Vec3 lo = r->mesh->boundsMin(), hi = r->mesh->boundsMax();
            glm::vec3 c = glm::vec3(model * glm::vec4(ToGlm((lo + hi) * 0.5f), 1));
            float sx = glm::length(glm::vec3(model[0])), sy = glm::length(glm::vec3(model[1])),
                  sz = glm::length(glm::vec3(model[2]));
            float radius = glm::length(ToGlm((hi - lo) * 0.5f)) * std::max({sx, sy, sz});
            if (!Visible(c, radius)) {
                ++stats.meshesCulled;
                continue;
            }
            ++stats.meshesDrawn;
            const Material* sm = r->drawMaterial();
            const float distance = glm::length(c - camPos);
            const bool fogged = fog && distance + radius > fogStart;
            // A local light adds nothing beyond its range: meshes it cannot reach are drawn by
            // the variant without the per-pixel lights (a flash lights a few, not the school).
            uint8_t lights = 0;
            for (int i = 0; i < lightCount; ++i) {
                const glm::vec4& l = lightPos[i];
                if (glm::length(glm::vec3(l) - c) < l.w + radius) lights |= 1 << i;
            }
            DrawItem item{r, sm, model, distance, fogged, lights};
            if (r->forceTranslucent || (sm && sm->IsTranslucent()))
                translucent.push_back(item);
            else
                opaque.push_back(item);
        }
        // Opaque meshes nearest first: a software rasteriser tests depth before it shades, so
        // what hides behind a nearer mesh costs almost nothing (back to front, the floor and
        // walls were shaded and then painted over).
        std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.distance < b.distance;
        });
        std::sort(translucent.begin(), translucent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    }

    void DrawOutlines(RenderWorld& world, int h) {
        if (world.outlines().empty()) return;
        // The stencil is still as the frame's first clear left it (nothing before writes it): a
        // second clear here would rewrite the whole depth-stencil buffer.
        glEnable(GL_STENCIL_TEST);
        // Outlines leave no depth behind, so the translucent meshes and particles drawn later are
        // not hidden by a rim.
        glDepthMask(GL_FALSE);
        // The mask pass redraws surfaces already in the depth buffer: equal depth must pass.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        UseFlat();
        int ref = 0;
        for (Outline* o : world.outlines()) {
            std::vector<MeshRenderer*> parts;
            for (MeshRenderer* r : o->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
                if (r->isActiveAndEnabled() && r->mesh && r->mesh->triangleCount() > 0) {
                    parts.push_back(r);
                }
            }
            if (parts.empty() || o->width <= 0) continue;
            // A value of its own for each outline keeps one object's mask from cutting into
            // another's rim. The value has to fit eight bits, so after 255 the stencil is cleared
            // and counting restarts at 1; 0 means unmarked.
            if (++ref > 255) {
                glClear(GL_STENCIL_BUFFER_BIT);
                ref = 1;
            }
            if (o->visibleThroughWalls)
                glDisable(GL_DEPTH_TEST);
            else
                glEnable(GL_DEPTH_TEST);
            // Mark where the object itself is, so only the rim outside it is coloured.
            glStencilFunc(GL_ALWAYS, ref, 0xFF);
            // Marks only pixels that pass the depth test, so parts hidden by a wall stay unmarked
            // unless the outline shows through walls.
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glUniform1f(flat.inflate, 0.0f);
            for (MeshRenderer* r : parts) DrawMesh(r, WorldMatrix(r->transform()));
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // The grown shape is drawn only where the mask does not hold this object's value,
            // which leaves a rim.
            glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glUniform4f(flat.color, o->color.r, o->color.g, o->color.b, o->color.a);
            // Widths are given for a viewport 720 pixels high: 3 becomes 4.5 at 1080, so a rim
            // looks equally thick at other resolutions.
            glUniform1f(flat.inflate,
                        std::clamp(o->width, 0.0f, 32.0f) * static_cast<float>(h) / 720.0f);
            // Both sides: the inflated back faces make the rim on the sides turned away.
            glDisable(GL_CULL_FACE);
            for (MeshRenderer* r : parts) {
                // The centre is in the mesh's own space, since the shader subtracts it from the
                // vertex before applying the model matrix.
                Vec3 c = (r->mesh->boundsMin() + r->mesh->boundsMax()) * 0.5f;
                glUniform3f(flat.meshCentre, c.x, c.y, c.z);
                DrawMesh(r, WorldMatrix(r->transform()));
            }
            // Culling comes back on before the next object's mask pass.
            glEnable(GL_CULL_FACE);
        }
        // The translucent depth pre-pass uses the same program and would otherwise draw swollen
        // shapes.
        glUniform1f(flat.inflate, 0.0f);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // The scene's passes from the opaque meshes to the particles, seen from `cam`.
    void DrawWorld(RenderWorld& world, const Camera& cam, glm::vec3 fwd, glm::vec3 up,
                   glm::vec3 right, int viewportHeight) {
        Collect(world);
        for (const DrawItem& it : opaque) {
            UseLit(it.material, 1.0f, it.fogged, it.lights);
            DrawMesh(it.renderer, it.model);
        }
        DrawSky(cam, fwd, up, world.settings.fog ? world.settings.fogColor : cam.backgroundColor);
        EndPass(RenderPass::Opaque);
        DrawBlobs(world);
        EndPass(RenderPass::Blobs);
        DrawOutlines(world, viewportHeight);
        EndPass(RenderPass::Outlines);
        DrawTranslucent();
        EndPass(RenderPass::Translucent);
        DrawParticles(world, right, up);
        EndPass(RenderPass::Particles);
    }

    void DrawTranslucent() {
        if (translucent.empty()) return;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (const DrawItem& it : translucent) {
            float alpha = it.material ? it.material->EffectiveAlpha() : 1.0f;
            if (alpha <= 0.001f) continue;
            // Depth first, so the far side of a see-through body does not show through its
            // near side; then colour where it is the nearest surface.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            UseFlat();
            DrawMesh(it.renderer, it.model);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            UseLit(it.material, alpha, it.fogged, it.lights);
            DrawMesh(it.renderer, it.model);
            glDepthMask(GL_TRUE);
            glDepthFunc(GL_LESS);
        }
        glDisable(GL_BLEND);
    }

    void PushQuad(glm::vec3 c, glm::vec3 a, glm::vec3 b, Color col) {
        col = ui.backdrop().Apply(col);
        glm::vec3 p[4] = {c - a - b, c + a - b, c + a + b, c - a + b};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k : {0, 1, 2, 0, 2, 3}) {
            softVerts.push_back(
                {p[k].x, p[k].y, p[k].z, uv[k][0], uv[k][1], col.r, col.g, col.b, col.a});
        }
    }

    // Draws and empties the queue shared by blobs and particles. The caller sets blending and
    // depth writes beforehand; this method only takes care of culling.
    void FlushSoft() {
        if (softVerts.empty()) return;
        glDisable(GL_CULL_FACE);  // quads face whichever way the camera looks
        glUseProgram(soft);
        glUniformMatrix4fv(softViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glBindVertexArray(softVao);
        glBindBuffer(GL_ARRAY_BUFFER, softVbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(softVerts.size() * sizeof(SoftVertex)),
                     softVerts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(softVerts.size()));
        ++stats.drawCalls;
        // Without this the particle pass would draw the blobs again. The memory is kept for the
        // next frame.
        softVerts.clear();
        glEnable(GL_CULL_FACE);
    }

    void DrawBlobs(RenderWorld& world) {
        for (ShadowBlob* b : world.shadowBlobs()) {
            // Uses the scene position, not the posed one, so the blob stays on the ground when a
            // pose lifts or lowers the model.
            glm::vec3 p = ToGlm(b->transform().position());
            p.y += b->height;
            float r = std::max(b->radius, 0.0f);
            // Both half sides lie in the x-z plane, so the disc is always level and does not
            // follow a slope.
            PushQuad(p, {r, 0, 0}, {0, 0, -r}, Color{0, 0, 0, std::clamp(b->darkness, 0.0f, 1.0f)});
        }
        if (softVerts.empty()) return;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the disc slightly towards the camera in depth, in addition to its height, so that
        // it does not flicker against the floor. Depth writes are off, so overlapping blobs darken
        // each other.
        glPolygonOffset(-1, -1);
        FlushSoft();
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void DrawParticles(RenderWorld& world, glm::vec3 right, glm::vec3 up) {
        for (ParticleSystem* ps : world.particleSystems()) {
            for (const Particle& p : ps->particles()) {
                // SizeAt gives the full width, while PushQuad takes half sides.
                float s = ps->SizeAt(p) * 0.5f;
                if (s <= 0) continue;
                // Spanning the quad with the camera's right and up axes turns it to face the
                // viewer. Particles keep their list order and are not sorted by distance.
                PushQuad(ToGlm(p.position), right * s, up * s, ps->ColorAt(p));
                ++stats.particles;
            }
        }
        if (softVerts.empty()) return;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Particles are tested against the scene but write no depth, so they do not cut holes into
        // one another.
        glDepthMask(GL_FALSE);
        FlushSoft();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
};

// Creates no GL objects for the passes; that waits for Init.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

const char* RenderPassName(RenderPass pass) {
    switch (pass) {
        case RenderPass::Clear:
            return "clear";
        case RenderPass::Opaque:
            return "opaque";
        case RenderPass::Blobs:
            return "blobs";
        case RenderPass::Outlines:
            return "outlines";
        case RenderPass::Translucent:
            return "translucent";
        case RenderPass::Particles:
            return "particles";
        case RenderPass::Ui:
            return "ui";
        case RenderPass::Count:
            // Listed without a default label, so compilers that check enum switches can point out
            // a pass added later without a name.
            break;
    }
    return "?";
}

void GlRenderer::WarmUp() {
    Impl& m = *impl_;
    const auto start = std::chrono::steady_clock::now();
    // Three vertices at one point: every stage runs, no pixel is touched.
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const Vertex none[3]{};
    glBufferData(GL_ARRAY_BUFFER, sizeof(none), none, GL_STATIC_DRAW);
    DescribeVertices();
    // The opaque pass's state, as Render sets it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Every variant drawn (none has three light slots, see LightSlots): translating the three-
    // light ones as well overfilled llvmpipe's cache of translations, which then threw out
    // others and translated them again in play (frames of 100-200 ms at the first hit).
    auto drawn = [](int lights) { return Impl::LightSlots(lights) == lights; };
    for (int v = 0; v < Impl::kLitVariants; ++v) {
        if (!drawn(v % Impl::kPerPattern / Impl::kLightStep)) continue;
        glUseProgram(m.lit[v].id);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // Each program is translated again for every other state it is drawn in: the later passes'
    // states too (outlines, see-through bodies, blobs and sparks, the UI), or their first frame
    // in play waits on the translation (an outline's first frame took 90 ms, the first danger
    // tint's UI 190 ms).
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A see-through body: depth first, then its colour where it is the nearest surface. Only
    // plain bodies are see-through (characters and props), never a patterned wall or floor.
    m.UseFlat();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    for (int v = 0; v < Impl::kPerPattern; ++v) {
        if (!drawn(v / Impl::kLightStep)) continue;
        glUseProgram(m.lit[v].id);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // Outlines: the object's mask in the stencil, then the rim around it, hidden by walls or
    // seen through them.
    m.UseFlat();
    glEnable(GL_STENCIL_TEST);
    for (bool throughWalls : {false, true}) {
        if (throughWalls) glDisable(GL_DEPTH_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    // Blobs and sparks: soft discs over the depth the scene left.
    glDepthFunc(GL_LESS);
    glUseProgram(m.soft);
    glBindVertexArray(m.softVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.softVbo);
    const SoftVertex noSoft[3]{};
    glBufferData(GL_ARRAY_BUFFER, sizeof(noSoft), noSoft, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    m.ui.WarmUp();
    glFinish();
    glUseProgram(0);
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    m.litInUse = -1;
    LOG_INFO("renderer warmed up in {} ms",
             static_cast<int>(
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count()));
}

void GlRenderer::SetPassTiming(bool on) {
    impl_->timePasses = on;
}

const RenderStats& GlRenderer::stats() const {
    // The reference stays valid, but the next Render call starts the numbers over.
    return impl_->stats;
}
FontAtlas& GlRenderer::font() {
    return impl_->font;
}

bool GlRenderer::Init(const std::string& fontOverride, std::string* error) {
    Impl& m = *impl_;
    // Four lights as outputs of the vertex stage take 68 components between the stages, with the
    // pattern and fog (three take 57): where the GL passes that many (desktop GL passes 128 to
    // the fragments; a phone's GL ES may stop at 60), the four-light variant needs no uniforms.
    GLint outputs = 0, inputs = 0;
    glGetIntegerv(GL_MAX_VERTEX_OUTPUT_COMPONENTS, &outputs);
    glGetIntegerv(GL_MAX_FRAGMENT_INPUT_COMPONENTS, &inputs);
    const bool roomFor4 = outputs >= kFourLightComponents && inputs >= kFourLightComponents;
    for (int v = 0; v < Impl::kLitVariants; ++v) {
        std::string defines;
        const int kind = v / Impl::kPerPattern;
        const int lights = v % Impl::kPerPattern / Impl::kLightStep;
        if (kind) defines += "#define PATTERN " + std::to_string(kind) + "\n";
        if (lights) {
            defines += "#define LOCAL_LIGHTS " + std::to_string(lights) + "\n";
            defines += std::string("#define LIGHTS_AS_OUTPUTS ") +
                       (lights <= 3 || roomFor4 ? "1" : "0") + "\n";
        }
        if (v & Impl::kFogged) defines += "#define FOG 1\n";
        Impl::LitProgram& p = m.lit[v];
        p.id = BuildProgram((defines + kLitVs).c_str(),
                            (defines + (kind ? kPatternFs : "") + kLitFs).c_str(), error);
        if (!p.id) return false;
        auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        p.model = loc("uModel");
        p.normalMat = loc("uNormalMat");
        p.viewProj = loc("uViewProj");
        p.camPos = loc("uCamPos");
        p.color = loc("uColor");
        p.emission = loc("uEmission");
        p.sunDir = loc("uSunDir");
        p.sunColor = loc("uSunColor");
        p.ambient = loc("uAmbient");
        p.patternScale = loc("uPatternScale");
        p.pointPos = loc("uPointPos");
        p.pointColor = loc("uPointColor");
        p.pointDir = loc("uPointDir");
        p.fogColor = loc("uFogColor");
        p.fog = loc("uFog");
        p.tint = loc("uTint");
    }
    m.flat.id = BuildProgram(kFlatVs, kFlatFs, error);
    if (!m.flat.id) return false;
    {
        auto loc = [&](const char* name) { return glGetUniformLocation(m.flat.id, name); };
        m.flat.model = loc("uModel");
        m.flat.normalMat = loc("uNormalMat");
        m.flat.viewProj = loc("uViewProj");
        m.flat.inflate = loc("uInflate");
        m.flat.meshCentre = loc("uMeshCentre");
        m.flat.viewport = loc("uViewport");
        m.flat.color = loc("uColor");
        m.flat.tint = loc("uTint");
    }
    glUseProgram(0);
    m.soft = BuildProgram(kSoftVs, kSoftFs, error);
    if (!m.soft) return false;
    m.sky = BuildProgram(kSkyVs, kSkyFs, error);
    if (!m.sky) return false;
    glGenVertexArrays(1, &m.skyVao);
    glGenBuffers(1, &m.skyVbo);
    glBindVertexArray(m.skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.skyVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    m.softViewProj = glGetUniformLocation(m.soft, "uViewProj");
    glGenVertexArrays(1, &m.softVao);
    glGenBuffers(1, &m.softVbo);
    glBindVertexArray(m.softVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.softVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SoftVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SoftVertex),
                          reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SoftVertex),
                          reinterpret_cast<void*>(20));
    if (!m.ui.Init(&m.font, error)) return false;
    std::string fontError;
    std::string file = FontAtlas::FindFontFile(fontOverride);
    if (!m.font.Load(file, &fontError)) LOG_WARN("UI texts are not drawn: {}", fontError);
    return true;
}

void GlRenderer::Render(Application& app, int width, int height, float dt) {
    Impl& m = *impl_;
    m.stats = RenderStats{};
    m.stats.passesTimed = m.timePasses;
    m.BeginPasses();
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (++m.frames % 600 == 0) m.CollectMeshes();
    // The UI's full-window tints first: every colour of the scene is written with them.
    m.ui.Prepare(app, width, height);
    const UiRenderer::Backdrop& tint = m.ui.backdrop();

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);

    // Depth and stencil now; the colour once, below: the camera's background where its viewport
    // fills the window, else black with the viewport's background inside (one full-screen
    // clear less a frame than black everywhere first).
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    bool colourCleared = false;

    RenderWorld* world = app.FindService<RenderWorld>();
    Camera* cam = Camera::main();
    if (!cam && world) {
        for (Camera* c : world->cameras()) {
            if (!cam || c->depth > cam->depth) cam = c;
        }
    }
    if (cam && world) {
        // The viewport rectangle, clamped to the window (the hit shake moves its edges).
        ViewportRect r = cam->rect;
        float x0 = std::clamp(r.xMin(), 0.0f, 1.0f), y0 = std::clamp(r.yMin(), 0.0f, 1.0f);
        float x1 = std::clamp(r.xMax(), 0.0f, 1.0f), y1 = std::clamp(r.yMax(), 0.0f, 1.0f);
        int vx = static_cast<int>(std::lround(x0 * static_cast<float>(width)));
        int vy = static_cast<int>(std::lround(y0 * static_cast<float>(height)));
        int vw = static_cast<int>(std::lround(x1 * static_cast<float>(width))) - vx;
        int vh = static_cast<int>(std::lround(y1 * static_cast<float>(height))) - vy;
        if (vw > 0 && vh > 0) {
            cam->aspect = static_cast<float>(vw) / static_cast<float>(vh);
            cam->pixelWidth = width;
            cam->pixelHeight = height;
            glViewport(vx, vy, vw, vh);
            if (vx != 0 || vy != 0 || vw != width || vh != height) {
                const Color black = tint.Apply(Color::Black());
                glClearColor(black.r, black.g, black.b, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                glEnable(GL_SCISSOR_TEST);
                glScissor(vx, vy, vw, vh);
            }
            const Color bg = tint.Apply(cam->backgroundColor);
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            colourCleared = true;
            m.EndPass(RenderPass::Clear);

            m.PoseCharacters(app, dt);
            const Transform& ct = cam->transform();
            glm::vec3 pos = ToGlm(ct.position());
            glm::vec3 fwd = ToGlm(ct.forward()), up = ToGlm(ct.up());
            float fov = std::isfinite(cam->fieldOfView) ? std::clamp(cam->fieldOfView, 1.0f, 179.0f)
                                                        : 60.0f;
            float nearP = cam->nearClipPlane > 1e-4f ? cam->nearClipPlane : 0.1f;
            float farP = cam->farClipPlane > nearP ? cam->farClipPlane : nearP + 100.0f;
            // Our world is left-handed (Y up, Z forward, X right on screen), as level designers
            // place things; the mirrored view turns front faces clockwise on screen.
            glm::mat4 view = glm::lookAtLH(pos, pos + fwd, up);
            glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(fov), cam->aspect, nearP, farP);
            m.viewProj = proj * view;
            m.camPos = pos;
            m.ExtractPlanes();

            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CW);
            glDisable(GL_BLEND);

            m.SetFrameUniforms(world, vw, vh);
            m.MeasureWatched(app, vx, height - vy - vh, vw, vh);
            // Under an opaque cover of the whole window (the start-up screen) every colour the
            // scene writes comes out as the cover's, which the clear above wrote already.
            if (tint.keep > 0.0f) m.DrawWorld(*world, *cam, fwd, up, ToGlm(ct.right()), vh);
            glDisable(GL_CULL_FACE);
            glDisable(GL_DEPTH_TEST);
        }
    }
    if (!colourCleared) {
        const Color black = tint.Apply(Color::Black());
        glClearColor(black.r, black.g, black.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m.EndPass(RenderPass::Clear);
    }
    glViewport(0, 0, width, height);
    m.font.BeginFrame();
    m.ui.Draw(width, height, m.stats);
    m.EndPass(RenderPass::Ui);
    glBindVertexArray(0);
}

void GlRenderer::WatchBoxes(std::vector<std::string> names) {
    impl_->watchNames = std::move(names);
    // Old boxes belong to the old names, so the list stays empty until the next frame with a
    // camera measures again.
    impl_->watched.clear();
}

const std::vector<ScreenBox>& GlRenderer::watchedBoxes() const {
    return impl_->watched;
}

// Copies the current framebuffer into rgba; on failure rgba is left as it was. Call it after
// Render and before the buffers are swapped, since the back buffer's content is undefined after
// that.
bool GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(height));
    // Tells GL to pack rows without padding, which the row size computed above relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads bottom row first; pictures are stored top row first.
    rgba.resize(raw.size());
    for (int y = 0; y < height; ++y) {
        // With a height of 3, picture row 0 comes from raw row 2 and row 2 from raw row 0.
        std::copy_n(raw.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)),
                    row, rgba.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y)));
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
    return true;
}

}  // namespace eng::gl
