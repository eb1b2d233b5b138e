/*
 * Moves the gauge's fill by a time-based step each frame, down while the sprint flag is set and up
 * otherwise.
 */
#include "game/character/Sprint.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Image.h"
#include "game/character/SprintButton.h"

void Sprint::Awake() {
    if (!input) input = &gameObject()->app().input();
}

void Sprint::Update() {
    if (!image || !input) return;
    // A 0.07 s frame moves the fill by 0.01.
    const float step = eng::Time::deltaTime() / kGaugeSeconds;
    float fill = image->fillAmount();
    if (input->sprint) {
        fill = std::max(0.0f, fill - step);
        if (fill <= 0.0f) {
            // Empty: sprinting switches off.
            if (sprintButton) {
                // The toggle's own state is cleared along with the flag; left true, the next press
                // would flip it to false and start no sprint.
                sprintButton->isSprint = false;
                sprintButton->OutputButtonStateValue(false);
            } else {
                input->sprint = false;
            }
        }
    } else if (fill != 1.0f) {
        fill = std::min(1.0f, fill + step);
    }
    image->SetFillAmount(fill);
}
