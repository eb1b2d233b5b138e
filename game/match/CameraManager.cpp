#include "game/match/CameraManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

void CameraManager::Awake() {
    Instance = this;
    selfCamera = gameObject()->GetComponent<eng::Camera>();
}

void CameraManager::Start() {
    right_ = changeRect.xMax();
    top_ = changeRect.yMax();
    fps = shakeFps;
    shakeTime = setShakeTime;
    frameTime = 0.03f;
}

void CameraManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CameraManager::shake() {
    isshakeCamera = true;
}

void CameraManager::Update() {
    if (!isshakeCamera || shakeTime <= 0) return;
    const float dt = eng::Time::deltaTime();
    shakeTime -= dt;
    if (shakeTime <= 0) {
        // Over: the left and bottom edges back at 0, the full screen again, and the settings
        // restored for the next hit.
        MoveEdges(0.0f, 0.0f);
        isshakeCamera = false;
        fps = shakeFps;
        shakeTime = setShakeTime;
        frameTime = 0.03f;
        shakeDelta = 0.005f;
        return;
    }
    frameTime += dt;
    if (fps > 0 && 1.0f / fps < frameTime) {
        frameTime = 0;
        eng::Random& random = gameObject()->app().random();
        const float left = shakeDelta * (shakeLevel * random.Value() - 1.0f);
        const float bottom = shakeDelta * (shakeLevel * random.Value() - 1.0f);
        MoveEdges(left, bottom);
    }
}

void CameraManager::MoveEdges(float left, float bottom) {
    // The right and top edges stay where they are: the picture is squeezed, not slid. They are
    // kept as edges rather than sizes so that the full screen comes back exactly.
    changeRect.x = left;
    changeRect.y = bottom;
    changeRect.width = right_ - left;
    changeRect.height = top_ - bottom;
    if (selfCamera) selfCamera->rect = changeRect;
}
