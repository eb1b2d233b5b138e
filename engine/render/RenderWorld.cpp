#include "engine/render/RenderWorld.h"

#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

namespace eng {

RenderWorld::RenderWorld(Application& app) {
    // Room for the lights and particle systems of a scene and the effects shown in play (a
    // hit burst, a disguise puff), so one that switches on in play grows no list.
    lights_.reserve(kRoom);
    particles_.reserve(kRoom);
    Application* a = &app;
    app.AddHook(Phase::Tweens, [this, a] { StepParticles(a->deltaTime()); });
}

Light* RenderWorld::sun() const {
    Light* best = nullptr;
    for (Light* l : lights_) {
        if (l->type != LightType::Directional) continue;
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

void RenderWorld::StepParticles(float dt) {
    if (dt <= 0) return;
    for (ParticleSystem* p : particles_) p->Simulate(dt);
}

namespace detail {
// Registration helpers shared by the components: they find the render world of their own
// application, and never create one while the application is shutting down.
RenderWorld* RenderWorldOf(const Component& c, bool create) {
    if (!c.gameObject()) return nullptr;
    Application& app = c.gameObject()->app();
    return create ? &app.GetService<RenderWorld>() : app.FindService<RenderWorld>();
}
}  // namespace detail

}  // namespace eng
