/*
 * Checks the advert type 0.01 s after each enabling and deactivates the object at type 0.
 */
#include "game/adverts/ADGGType.h"

#include "engine/core/GameObject.h"
#include "game/adverts/ADManager.h"

void ADGGType::OnEnable() {
    Invoke("HideWithoutAdverts", 0.01f, [this] {
        if (!ADManager::_instance || ADManager::_instance->ggtype == 0)
            gameObject()->SetActive(false);
    });
}
