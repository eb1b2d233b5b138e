#include "game/match/CameraManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

void CameraManager::Awake() {
    Instance = this;
    selfCamera = gameObject()->GetComponent<eng::Camera>();
}

void CameraManager::Start() {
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
        // Over: back to the full screen, settings restored for the next hit.
        changeRect.SetXMin(0.0f);
        changeRect.SetYMin(0.0f);
        WriteRect();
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
        changeRect.SetXMin(shakeDelta * (shakeLevel * random.Value() - 1.0f));
        changeRect.SetYMin(shakeDelta * (shakeLevel * random.Value() - 1.0f));
        WriteRect();
    }
}

void CameraManager::WriteRect() {
    if (selfCamera) selfCamera->rect = changeRect;
}
