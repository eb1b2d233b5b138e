/*
 * Compares the human character's distance with the hunter's danger radius and turns the warning on
 * at once, off with a delay.
 */
#include "game/ai/hunter/DangerWarning.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/GameSys.h"

void UpdateDangerWarning(eng::Behaviour& hunter, float dangerDis, bool& isAroundPlayer,
                         std::function<void()> hide) {
    GameSys* sys = GameSys::Instance;
    if (!sys || !sys->player) return;
    const float d =
        eng::Distance(sys->player->transform().position(), hunter.transform().position());
    if (d < dangerDis) {
        sys->SetDangerView(true);
        isAroundPlayer = true;
    } else if (isAroundPlayer && d > dangerDis) {
        // Clearing the flag schedules the hiding once per departure; otherwise each frame outside
        // would cancel and restart the delay.
        isAroundPlayer = false;
        hunter.CancelInvoke("HideDangerView");
        hunter.Invoke("HideDangerView", kDangerLingerSeconds, std::move(hide));
    }
}
