#include "game/character/PropInteract.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Outline.h"
#include "game/character/CharacterManager.h"

void PropInteract::Awake() {
    outline = gameObject()->GetComponent<eng::Outline>();
}

void PropInteract::Interact() {
    LOG_INFO("interact{}", gameObject()->name());
    if (CharacterManager::Instance) {
        CharacterManager::Instance->ChangePropByType(static_cast<int>(propType));
    }
    // The prop leaves the level in any case, also when a video is declined.
    gameObject()->app().Destroy(gameObject());
}
