// The aim selection of the copy disguise, on the player's object: each frame a ray from the
// main camera through the centre of the screen (whole pixels) is cast against the layers
// "Default" and "Object", up to 100 m. What it hits becomes an enter, stay or exit event; an
// object whose tag contains "Object" is outlined while aimed at, becomes
// CharacterManager.selectedObj and offers the interact button. Aiming from one "Object" to
// another moves the outline over; aiming at a wall ("Default") clears the selection; aiming at
// the sky (nothing hit) keeps it.
//
// Only a human hider aims: in the hunter role the ray is not cast.
//
// Costs per frame: one ray query.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace eng {
class Collider;
}

class RaySelectObject : public eng::Behaviour {
  public:
    // Subscribers to one kind of ray event, called in subscription order with the collider.
    class ColliderEvent {
      public:
        using Handler = std::function<void(eng::Collider*)>;
        // Adds a handler; the id unsubscribes it.
        int Subscribe(Handler handler);
        // Removes the handler of `id` (unknown ids are ignored).
        void Unsubscribe(int id);
        // Calls every handler with `collider`.
        void Invoke(eng::Collider* collider) const;
        size_t count() const { return handlers_ ? handlers_->size() : 0; }

      private:
        // Replaced, never edited, on a (un)subscription: a call runs the list it started with.
        std::shared_ptr<const std::vector<std::pair<int, Handler>>> handlers_;
        int nextId_ = 1;
    };

    eng::Ray ray;                              // the last aim ray
    eng::RaycastHit hit;                       // the last hit
    ColliderEvent OnRayEnter;                  // the ray reached a new collider
    ColliderEvent OnRayStay;                   // the ray stays on the same collider
    ColliderEvent OnRayExit;                   // the ray left a collider
    eng::Ref<eng::Collider> previousCollider;  // hit in the last frame that hit anything

    static constexpr float kMaxDistance = 100.0f;  // reach of the aim, metres

    // Subscribes the outline-and-selection handlers.
    void Start() override;
    // CastMouseRay, in the hider role.
    void Update() override;
    void OnDestroy() override;

    // Casts the aim ray; only a hit goes on to CollisionProcess.
    void CastMouseRay();
    // Turns the current hit into enter, stay and exit events.
    void CollisionProcess(eng::Collider* current);

  private:
    int enterId_ = 0;
    int exitId_ = 0;
};
