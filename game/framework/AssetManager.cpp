/*
 * Caches sprites and pools game objects by resource name. A request asks Take for an idle object
 * and instantiates a template only when there is none. Either way the object sits at the front of
 * the idle list until the request removes it as its last step, and recycling appends it again.
 * Objects in use are therefore in no list, and the manager does not track them.
 */
#include "game/framework/AssetManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Sprite.h"

AssetManager* AssetManager::instance = nullptr;

void AssetManager::Awake() {
    if (!instance) instance = this;
}

void AssetManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::shared_ptr<eng::ui::Sprite> AssetManager::GetIconSprite2D(const std::string& path) {
    auto it = iconDic.find(path);
    if (it != iconDic.end()) return it->second;
    auto sprite = gameObject()->app().LoadAsset<eng::ui::Sprite>(path);
    iconDic[path] = sprite;
    return sprite;
}

// Returns the object that has been idle longest but leaves it in the list; the caller must erase
// the front entry. Dead entries are removed first, so that front() is one that can be used.
eng::GameObject* AssetManager::Take(std::vector<eng::Ref<eng::GameObject>>& idle,
                                    eng::Transform* parent, eng::Vec3 pos) {
    // Pooled objects that went with their scene are gone for good.
    idle.erase(
        std::remove_if(idle.begin(), idle.end(),
                       [](const eng::Ref<eng::GameObject>& r) { return !r || r->isDestroying(); }),
        idle.end());
    if (idle.empty()) return nullptr;
    eng::GameObject* obj = idle.front().get();
    if (parent) obj->transform().SetParent(parent, false);
    obj->transform().SetLocalPosition(pos);
    return obj;
}

eng::GameObject* AssetManager::GetEffect(const std::string& path, eng::Transform* parent,
                                         eng::Vec3 pos) {
    auto& idle = effectDic[path];
    eng::GameObject* obj = Take(idle, parent, pos);
    if (!obj) {
        obj = gameObject()->app().Instantiate("Effect/" + path, parent);
        if (!obj) return nullptr;
        // The list is empty here, since Take found nothing, so the new object becomes the front
        // entry that the erase below removes.
        idle.emplace_back(obj);
        obj->transform().SetLocalPosition(pos);
        obj->SetName(path);
    }
    obj->SetActive(true);
    idle.erase(idle.begin());
    return obj;
}

// `path` must be the name the object was taken under, as it selects the pool. Recycle once per
// use: a second entry would let two requests receive the same object.
void AssetManager::RecycleEffect(const std::string& path, eng::GameObject* obj) {
    if (!obj) return;
    eng::GameObject* point = gameObject()->app().Find("EffectPoint");
    obj->transform().SetParent(point ? &point->transform() : nullptr);
    obj->SetActive(false);
    effectDic[path].emplace_back(obj);
}

eng::GameObject* AssetManager::GetThrowProp(const std::string& path, eng::Vec3 pos,
                                            eng::Transform* parent) {
    auto& idle = throwPropDic[path];
    eng::GameObject* obj = Take(idle, parent, pos);
    if (!obj) {
        obj = gameObject()->app().Instantiate("ThrowProp/" + path, parent);
        if (!obj) return nullptr;
        idle.emplace_back(obj);
        // The rotation and the "stars" offset are set on creation only; a reused object gets `pos`
        // from Take and no new rotation.
        obj->transform().SetLocalPosition(path == "stars" ? eng::Vec3(0.2f, 0, 0) : pos);
        obj->transform().SetLocalRotation(eng::Quat::Euler(90, 0, 0));
        obj->SetName(path);
    }
    obj->SetActive(true);
    idle.erase(idle.begin());
    return obj;
}

void AssetManager::RecycleThrowProp(const std::string& path, eng::GameObject* obj, bool isRig) {
    if (!obj) return;
    eng::GameObject* list = gameObject()->app().Find("ThrowPropList");
    obj->transform().SetParent(list ? &list->transform() : nullptr);
    // Comes after the change of parent because the position is local: zero now means the origin of
    // the list object.
    obj->transform().SetLocalPosition(eng::Vec3::Zero());
    if (isRig) {
        if (auto* body = obj->GetComponent<eng::Rigidbody>()) {
            // Our bodies are moved by code only: no gravity, kinematic, nothing to zero.
            body->useGravity = false;
            body->isKinematic = true;
        }
    }
    LOG_INFO("{}", path);
    throwPropDic[path].emplace_back(obj);
}
