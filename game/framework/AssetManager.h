// Media by resource path: UI sprites loaded once and cached (what the load returned is cached,
// a missing sprite included), and object pools of effects ("Effect/<name>" templates) and
// thrown props ("ThrowProp/<name>"). A pooled object is handed out, used, and recycled under
// "EffectPoint" or "ThrowPropList" to be reused by the next request of its name; objects that
// are never recycled are never reused. Idle objects destroyed with their scene drop out of
// the pool by themselves.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class Transform;
namespace ui {
struct Sprite;
}
}  // namespace eng

class AssetManager : public eng::Behaviour {
  public:
    static AssetManager* instance;

    std::map<std::string, std::shared_ptr<eng::ui::Sprite>> iconDic;
    std::map<std::string, std::vector<eng::Ref<eng::GameObject>>> effectDic;
    std::map<std::string, std::vector<eng::Ref<eng::GameObject>>> throwPropDic;

    // Publishes itself unless a live instance is published already (then it stays unpublished).
    void Awake() override;
    void OnDestroy() override;

    // The cached sprite of `path` ("PeekIcon/..."), loaded on the first request.
    std::shared_ptr<eng::ui::Sprite> GetIconSprite2D(const std::string& path);
    // An effect from the pool, active, at local position `pos` under `parent` (none: `pos` is
    // the world position). nullptr when there is no template "Effect/<path>".
    eng::GameObject* GetEffect(const std::string& path, eng::Transform* parent, eng::Vec3 pos);
    // Back to the pool: under "EffectPoint", deactivated.
    void RecycleEffect(const std::string& path, eng::GameObject* obj);
    // A thrown prop from the pool, like GetEffect; a new one lies 90 degrees about x, and
    // "stars" sits at (0.2, 0, 0) whatever `pos` says.
    eng::GameObject* GetThrowProp(const std::string& path, eng::Vec3 pos, eng::Transform* parent);
    // Back to the pool under "ThrowPropList" at its origin (still active); with `isRig` its
    // body stops falling and is left to code.
    void RecycleThrowProp(const std::string& path, eng::GameObject* obj, bool isRig);

  private:
    eng::GameObject* Take(std::vector<eng::Ref<eng::GameObject>>& idle, eng::Transform* parent,
                          eng::Vec3 pos);
};
