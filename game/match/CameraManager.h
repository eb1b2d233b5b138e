// The camera shake of a hunter's hit: for `setShakeTime` seconds the match camera's viewport is
// squeezed by a few thousandths of the screen, its left and bottom edges jumping about
// `shakeFps` times a second (each edge between -shakeDelta and (shakeLevel - 1) x shakeDelta;
// -0.005 to +0.01 with the defaults), then it is restored to the full screen. A hit during a
// running shake keeps it running without lengthening it.
//
// Costs: nothing while idle; one viewport write per offset change while shaking.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class CameraManager : public eng::Behaviour {
  public:
    static inline CameraManager* Instance = nullptr;

    float shakeLevel = 3.0f;            // spread of the offsets [limit: >= 0]
    float setShakeTime = 0.2f;          // length of one shake, seconds [limit: > 0]
    float shakeFps = 45.0f;             // offset changes per second while shaking [limit: > 0]
    bool isshakeCamera = false;         // a shake is running
    float fps = 45.0f;                  // working rate; `shakeFps` when started
    float shakeTime = 0.2f;             // seconds left in this shake; `setShakeTime` when started
    float frameTime = 0.03f;            // seconds since the last offset change
    float shakeDelta = 0.005f;          // one offset step, viewport units
    eng::Camera* selfCamera = nullptr;  // the camera on this object, taken when created
    eng::ViewportRect changeRect;       // the viewport written to the camera

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Starts a shake (the hunter's weapon hit a hider).
    void shake();

  private:
    void MoveEdges(float left, float bottom);
    float right_ = 1.0f;  // the edges a shake never moves
    float top_ = 1.0f;
};
