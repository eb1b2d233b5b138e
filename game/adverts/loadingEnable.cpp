/*
 * One timed call, set at the start, does the work.
 */
#include "game/adverts/loadingEnable.h"

#include "engine/core/GameObject.h"

void loadingEnable::Start() {
    Invoke("Hide", 2.0f, [this] { gameObject()->SetActive(false); });
}
