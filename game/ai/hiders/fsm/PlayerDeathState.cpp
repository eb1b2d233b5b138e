/*
 * Takes a student out of the match in its entry action: Act and Reason are empty, so this state
 * asks for no transition of its own. Entry first settles the student itself and then, if there is
 * a GameSys, the match's list and kill count.
 */
#include "game/ai/hiders/fsm/PlayerDeathState.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/framework/GameManager.h"
#include "game/match/GameSys.h"

PlayerDeathState::PlayerDeathState(PlayerFSMSystem* fsm) : PlayerFSMState(fsm) {
    stateID = PlayerStateID::Death;
}

void PlayerDeathState::DoBeforeEnter() {
    AIPlayer* ai = Owner();
    if (!ai) return;
    if (ai->animator) ai->animator->SetBool("Death", true);
    ai->gameObject()->SetTag("Untagged");
    if (ai->agent) ai->agent->SetIsStopped(true);
    const std::string& who = ai->gameObject()->name();
    eng::Trace::Emit("knocked_down").Str("who", who);
    GameSys* sys = GameSys::Instance;
    // Without a GameSys the student still lies down and the knock-down is still recorded; only
    // list and count are skipped.
    if (!sys) return;
    sys->RemovePlayer(&ai->transform());
    // Beside a human hunter a student out of the match is one elimination.
    if (GameManager::Instance && !GameManager::Instance->isHidden) {
        sys->AddKillNum(1);
        eng::Trace::Emit("eliminated").Str("who", who).Int("aiDeathNum", sys->aiDeathNum);
    }
}

void PlayerDeathState::Act(eng::GameObject* /*npc*/) {}

void PlayerDeathState::Reason(eng::GameObject* /*npc*/) {}
