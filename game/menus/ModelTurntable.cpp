/*
 * Adds up yaw from the frame time and writes it as a pure yaw rotation, so a pitch or roll set on
 * the object is lost at the first update.
 */
#include "game/menus/ModelTurntable.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

void ModelTurntable::Update() {
    // The first update starts from the object's present yaw, so the display does not jump to 0.
    if (!begun_) {
        begun_ = true;
        yaw_ = gameObject()->transform().localEulerAngles().y;
    }
    // The remainder keeps the angle small over long sessions: 359.9 plus a step of 0.25 becomes
    // 0.15.
    yaw_ = std::fmod(yaw_ + degreesPerSecond * eng::Time::deltaTime(), 360.0f);
    gameObject()->transform().SetLocalRotation(eng::Quat::Euler(0.0f, yaw_, 0.0f));
}
