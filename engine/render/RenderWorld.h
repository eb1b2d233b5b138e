// The render world: every live renderer, light, camera, outline, shadow blob and particle
// system of an application, plus the scene-wide look (ambient light, fog). Components register
// themselves while they are active and enabled, so a backend walks only what it draws and a
// headless run pays nothing per frame but the particle step.
//
// The particle step runs as a Tweens-phase hook (after Update, so a Play() in Update shows the
// same frame), headless too, so tests and game code can read particle state.
// Costs: registering and unregistering are O(n) in the components of that kind (swap-free
// erase keeps the order stable); the particle step is linear in live particles.
#pragma once

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Math.h"

namespace eng {

class MeshRenderer;
class Light;
class Camera;
class Outline;
class ParticleSystem;
class ShadowBlob;

// How the whole scene reads; set by the scene set-up.
struct RenderSettings {
    Color ambientColor{0.42f, 0.45f, 0.52f, 1};  // added to every lit surface
    bool fog = true;                             // fade distant surfaces into fogColor
    Color fogColor{0.62f, 0.70f, 0.80f, 1};      // also a good sky colour
    float fogStart = 25.0f;                      // metres from the camera [limit: >= 0]
    float fogEnd = 90.0f;                        // metres; fully fogged [limit: > fogStart]
};

class RenderWorld : public Service {
  public:
    explicit RenderWorld(Application& app);

    RenderSettings settings;

    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Outline*>& outlines() const { return outlines_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<ShadowBlob*>& shadowBlobs() const { return blobs_; }

    // Called by the components themselves from OnEnable / OnDisable.
    void Add(MeshRenderer* r) { renderers_.push_back(r); }
    void Remove(MeshRenderer* r) { Erase(renderers_, r); }
    void Add(Light* l) { lights_.push_back(l); }
    void Remove(Light* l) { Erase(lights_, l); }
    void Add(Camera* c) { cameras_.push_back(c); }
    void Remove(Camera* c) { Erase(cameras_, c); }
    void Add(Outline* o) { outlines_.push_back(o); }
    void Remove(Outline* o) { Erase(outlines_, o); }
    void Add(ParticleSystem* p) { particles_.push_back(p); }
    void Remove(ParticleSystem* p) { Erase(particles_, p); }
    void Add(ShadowBlob* b) { blobs_.push_back(b); }
    void Remove(ShadowBlob* b) { Erase(blobs_, b); }

    // The brightest enabled directional light (the sun), or nullptr.
    Light* sun() const;

    // Advances every playing particle system by the frame's scaled time.
    void StepParticles(float dt);

  private:
    template <class T>
    static void Erase(std::vector<T*>& v, T* p) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i] == p) {
                v.erase(v.begin() + static_cast<long>(i));
                return;
            }
        }
    }
    static constexpr size_t kRoom = 64;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::vector<Outline*> outlines_;
    std::vector<ParticleSystem*> particles_;
    std::vector<ShadowBlob*> blobs_;
};

}  // namespace eng
