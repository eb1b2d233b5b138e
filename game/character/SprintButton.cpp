/*
 * Holds the toggle state and passes changes on. Only the press flips the state and the click
 * merely fires its own event, so a tap that delivers both toggles once.
 */
#include "game/character/SprintButton.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

void SprintButton::OnPointerDown() {
    isSprint = !isSprint;
    OutputButtonStateValue(isSprint);
}

void SprintButton::OnPointerClick() {
    OutputButtonClickEvent();
}

void SprintButton::StopSprint() {
    isSprint = false;
    OutputButtonStateValue(false);
}

// Sends the value without storing it: callers set isSprint first, as Sprint::Update does.
void SprintButton::OutputButtonStateValue(bool buttonState) {
    if (buttonStateOutputEvent) {
        buttonStateOutputEvent(buttonState);
    } else {
        // Unrouted, the toggle drives the player's input state directly.
        gameObject()->app().input().sprint = buttonState;
    }
}

void SprintButton::OutputButtonClickEvent() {
    if (buttonClickOutputEvent) buttonClickOutputEvent();
}
