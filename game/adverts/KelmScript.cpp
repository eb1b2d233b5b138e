/*
 * Start compares today's day of the month with the stored one to decide whether the entry button
 * shows. Opening the dialog stores nothing; the day is written only when the advert manager calls
 * back after open.
 */
#include "game/adverts/KelmScript.h"

#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/adverts/ADManager.h"

namespace {
const char* const kKey = "kelm_gamecenter_day";
}

int KelmScript::Today() const {
    if (dayOfMonth) return dayOfMonth();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

void KelmScript::Start() {
    int d = Today();
    // A missing key reads as 0, which is no day of the month, so a first run shows the button.
    int r = gameObject()->app().prefs().GetInt(kKey, 0);
    LOG_INFO("=======recourdday:{}", r);
    if (btn1) btn1->SetActive(d != r);
}

void KelmScript::clickbtn() {
    if (gamecenterLayer) gamecenterLayer->SetActive(true);
}

void KelmScript::open() {
    if (!ADManager::_instance) return;
    eng::Ref<KelmScript> self(this);
    ADManager::_instance->enterKelmGameCenter([self] {
        if (self) self->OnEntered();
    });
}

void KelmScript::OnEntered() {
    LOG_INFO(" == enter==");
    if (btn1) btn1->SetActive(false);
    if (btn2) btn2->SetActive(false);
    if (ADManager::_instance) ADManager::_instance->androidToast("恭喜获得奖励");
    gameObject()->app().prefs().SetInt(kKey, Today());
}
