// Scene colliders as bake input: boxes keep their orientation; spheres and capsules bake as
// their world bounds (near enough for pillars, bins and the like).
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"

namespace eng {

std::vector<NavBox> NavMesh::CollectSceneBoxes(Application& app) {
    std::vector<NavBox> boxes;
    for (Collider* c : app.FindObjectsOfType<Collider>()) {
        if (c->navArea == NavArea::None || !c->isActiveAndEnabled()) continue;
        NavBox b;
        b.area = c->navArea;
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            const Transform& t = box->gameObject()->transform();
            Vec3 scale = t.lossyScale();
            b.center = t.TransformPoint(box->center());
            b.halfExtents =
                Vec3(std::fabs(box->size().x * scale.x), std::fabs(box->size().y * scale.y),
                     std::fabs(box->size().z * scale.z)) *
                0.5f;
            b.rotation = t.rotation();
        } else {
            Vec3 mn, mx;
            c->GetWorldBounds(mn, mx);
            b.center = (mn + mx) * 0.5f;
            b.halfExtents = (mx - mn) * 0.5f;
        }
        boxes.push_back(b);
    }
    return boxes;
}

}  // namespace eng
