/*
 * Turns whatever collider lies under the screen centre into enter, stay and exit events, to which
 * the handlers set up in Start react by switching the outline, the selection and the interact
 * button. Control runs from Update through CastMouseRay and CollisionProcess to
 * ColliderEvent::Invoke. previousCollider carries the last hit from one frame to the next and
 * decides which event is raised.
 */
#include "game/character/RaySelectObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Outline.h"
#include "engine/render/Screen.h"
#include "game/character/CharacterManager.h"
#include "game/framework/GameManager.h"

namespace {

bool TagNamesObject(const eng::Collider* c) {
    return c && c->gameObject()->tag().find("Object") != std::string::npos;
}

void SetOutline(eng::Collider* c, bool on) {
    if (auto* outline = c->gameObject()->GetComponent<eng::Outline>()) outline->SetEnabled(on);
}

}  // namespace

// Ids count up from 1 and are not reused, so the 0 that enterId_ and exitId_ hold before Start
// matches no handler.
int RaySelectObject::ColliderEvent::Subscribe(Handler handler) {
    const int id = nextId_++;
    auto next = handlers_ ? std::make_shared<std::vector<std::pair<int, Handler>>>(*handlers_)
                          : std::make_shared<std::vector<std::pair<int, Handler>>>();
    next->emplace_back(id, std::move(handler));
    handlers_ = std::move(next);
    return id;
}

void RaySelectObject::ColliderEvent::Unsubscribe(int id) {
    if (!handlers_) return;
    auto next = std::make_shared<std::vector<std::pair<int, Handler>>>(*handlers_);
    std::erase_if(*next, [id](const auto& h) { return h.first == id; });
    handlers_ = std::move(next);
}

void RaySelectObject::ColliderEvent::Invoke(eng::Collider* collider) const {
    // A handler may unsubscribe while it runs: the call holds the list it started with.
    const auto snapshot = handlers_;
    if (!snapshot) return;
    for (const auto& h : *snapshot) h.second(collider);
}

void RaySelectObject::Start() {
    // The handlers capture nothing and look up CharacterManager::Instance on each event, so they
    // hold no pointer that could outlive the manager.
    enterId_ = OnRayEnter.Subscribe([](eng::Collider* c) {
        if (!TagNamesObject(c)) return;
        SetOutline(c, true);
        if (CharacterManager* cm = CharacterManager::Instance) {
            cm->selectedObj = c;
            cm->InteravtButtonActive(true);
        }
    });
    exitId_ = OnRayExit.Subscribe([](eng::Collider* c) {
        if (!TagNamesObject(c)) return;
        SetOutline(c, false);
        if (CharacterManager* cm = CharacterManager::Instance) {
            cm->selectedObj = nullptr;
            cm->InteravtButtonActive(false);
        }
    });
}

void RaySelectObject::OnDestroy() {
    OnRayEnter.Unsubscribe(enterId_);
    OnRayExit.Unsubscribe(exitId_);
}

void RaySelectObject::Update() {
    // Copying objects is the hider's disguise: the hunter gets no interact button.
    if (GameManager::Instance && !GameManager::Instance->isHidden) return;
    CastMouseRay();
}

void RaySelectObject::CastMouseRay() {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    const eng::Screen& screen = eng::Screen::Get(gameObject()->app());
    // Integer division: a width of 1919 aims at x = 959.
    const eng::Vec2 centre{static_cast<float>(screen.width / 2),
                           static_cast<float>(screen.height / 2)};
    ray = camera->ScreenPointToRay(centre);
    static const eng::LayerMask mask = eng::LayerMask::GetMask({"Default", "Object"});
    eng::RaycastHit found;
    // A miss returns before previousCollider changes, so coming back to the same object from the
    // sky raises stay, not enter.
    if (!eng::Physics::Raycast(ray.origin, ray.direction, found, kMaxDistance, mask)) return;
    hit = found;
    CollisionProcess(hit.collider);
}

void RaySelectObject::CollisionProcess(eng::Collider* current) {
    // A collider destroyed since the last hit reads as none: it gets no exit.
    eng::Collider* previous = previousCollider.get();
    if (current) {
        if (current == previous) {
            OnRayStay.Invoke(current);
        } else {
            // Exit must come before enter: the exit handler clears selectedObj and hides the
            // button, so the other order would wipe the selection just made on the new object.
            if (previous) OnRayExit.Invoke(previous);
            OnRayEnter.Invoke(current);
        }
    } else if (previous) {
        OnRayExit.Invoke(previous);
    }
    // Stored last, so handlers that read previousCollider during the events still find the former
    // collider.
    previousCollider = current;
}
