/*
 * Runs one interaction per focus: OnFoucsed arms the object for a character, Update measures the
 * distance each frame and calls the virtual Interact once, and OnDeFoucsed disarms it.
 */
#include "game/character/Interactable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/character/CharacterManager.h"

void Interactable::Start() {
    if (CharacterManager::Instance && CharacterManager::Instance->body) {
        player = &CharacterManager::Instance->body->transform();
    }
    if (!interactableTrans) interactableTrans = &transform();
}

void Interactable::Update() {
    if (!isFocus || hasInteracted || !player || !interactableTrans) return;
    // The reach is inclusive: with radius 3, a distance of exactly 3.0 interacts and 3.01 waits.
    if (eng::Distance(player->position(), interactableTrans->position()) <= radius) {
        Interact();
        hasInteracted = true;
    }
}

void Interactable::Interact() {
    LOG_INFO("interact{}", gameObject()->name());
}

void Interactable::exitInteract() {}

void Interactable::OnFoucsed(eng::Transform* t) {
    // A null `t` leaves the object in focus but idle, since Update returns without a player.
    player = t;
    isFocus = true;
    hasInteracted = false;
    hasExitInteracted = false;
}

void Interactable::OnDeFoucsed() {
    player = nullptr;
    isFocus = false;
    hasInteracted = false;
    hasExitInteracted = true;
}
