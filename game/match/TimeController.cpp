/*
 * Turns held letter keys into time-scale changes each frame; the checks run in order, so a held D
 * overrides A and S.
 */
#include "game/match/TimeController.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

void TimeController::Update() {
    eng::Application& app = gameObject()->app();
    const eng::InputState& input = app.input();
    if (input.LetterHeld('a')) app.SetTimeScale(app.timeScale() - difference);
    if (input.LetterHeld('s')) app.SetTimeScale(app.timeScale() + difference);
    if (input.LetterHeld('d')) app.SetTimeScale(1.0f);
}
