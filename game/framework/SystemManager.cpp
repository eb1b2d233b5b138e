/*
 * Copies the service pointers once, at start, so a service that sets its Instance later is not
 * seen until Init runs again.
 */
#include "game/framework/SystemManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/framework/AudioSvc.h"
#include "game/framework/ResSvc.h"
#include "game/framework/TimerSvc.h"

void SystemManager::Start() {
    Init();
}

void SystemManager::Init() {
    resSvc = ResSvc::Instance;
    timerSvc = TimerSvc::Instance;
    audioSvc = AudioSvc::Instance;
}

void SystemManager::DestroySystemManager() {
    gameObject()->app().Destroy(gameObject());
}
