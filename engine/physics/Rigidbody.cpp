/*
 * Has the application's physics world, if there is one, refresh its movers for this object when
 * the component wakes or is destroyed.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void Rigidbody::Awake() {
    if (auto* w = gameObject()->app().FindService<PhysicsWorld>()) w->RefreshMovers(gameObject());
}

void Rigidbody::OnDestroy() {
    if (auto* w = gameObject()->app().FindService<PhysicsWorld>()) {
        w->RefreshMovers(gameObject(), this);
    }
}

}  // namespace eng
