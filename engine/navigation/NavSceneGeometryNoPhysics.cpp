// Stand-in used only while engine_physics does not exist yet: without colliders there is
// nothing to read, so the scene bake finds no geometry (BakeFromBoxes still works).
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"

namespace eng {

std::vector<NavBox> NavMesh::CollectSceneBoxes(Application&) {
    LOG_WARN("navigation built without engine_physics: scene colliders cannot be baked");
    return {};
}

}  // namespace eng
