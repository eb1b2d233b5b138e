/*
 * Each callback writes one fixed log line and changes no state.
 */
#include "game/match/TransferAnim.h"

#include "engine/core/Log.h"

void TransferAnim::OnGraphStop() {
    LOG_INFO("TransferAnim: OnGraphStop");
}

void TransferAnim::OnBehaviourPause() {
    LOG_INFO("TransferAnim: OnBehaviourPause");
}
