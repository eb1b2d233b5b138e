/*
 * Serves both the menu and a running match, telling them apart by whether GameSys::Instance
 * exists. Closing hides the panel first, then brings the controls back and resumes the AI. Giving
 * up hides the match's own panels, ends the AI, records the end and starts loading the menu scene,
 * whose callback finally hides this panel. The mute state lives in the audio sources alone, so
 * each icon is set from what a toggle returns.
 */
#include "game/menus/SettingPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/Image.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/framework/AssetManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/ResSvc.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"
#include "game/match/GamePanel.h"
#include "game/match/GameSys.h"
#include "game/match/PlayerStatusPanel.h"
#include "game/match/SettlePanel.h"
#include "game/menus/MainPanel.h"

namespace {

void ShowIcon(eng::ui::Image* image, bool muted) {
    // Without the asset manager the image keeps its former sprite, even though the mute has
    // changed.
    if (!image || !AssetManager::instance) return;
    image->sprite = AssetManager::instance->GetIconSprite2D(muted ? SettingPanel::kIconOff
                                                                  : SettingPanel::kIconOn);
}

// Inverts a channel's mute; returns the new state (false without a channel).
bool ToggleMute(eng::AudioSource* source) {
    if (!source) return false;
    source->SetMute(!source->mute());
    // Read back from the source, so the icon shows the state the channel really has.
    return source->mute();
}

// The match in play: its controller and its controls exist.
GameSys* RunningMatch() {
    GameSys* gs = GameSys::Instance;
    // A controller without its controls counts as no match, so callers may use playerUI without
    // another check.
    return gs && gs->playerUI ? gs : nullptr;
}

}  // namespace

void SettingPanel::OnBtnClick(eng::GameObject* go) {
    if (!go) return;
    const std::string& name = go->name();
    if (name == "coutinue_btn") {
        gameObject()->SetActive(false);
        if (GameSys* gs = GameSys::Instance) {
            if (gs->playerUI) gs->playerUI->SetActive(true);
            gs->ResumeAI();
        }
    } else if (name == "return_btn") {
        // Only a match can be given up; the menu's panel has nothing to return from.
        if (!GameSys::Instance) return;
        // The AI is resumed before StopGameBySetting ends it, so the match is not torn down in its
        // paused state.
        GameSys::Instance->ResumeAI();
        StopGameBySetting();
    } else if (name == "music_btn") {
        OnMusicClick();
    } else if (name == "effect_btn") {
        OnEffectClick();
    } else if (name == "cancel_btn") {
        CloseAndResume();
    }
}

void SettingPanel::CloseAndResume() {
    gameObject()->SetActive(false);
    if (GameSys* gs = RunningMatch()) {
        gs->playerUI->SetActive(true);
        gs->ResumeAI();
    }
}

void SettingPanel::OnMusicClick() {
    SoundManager* sound = SoundManager::instance;
    // A missing channel reports false, which shows the sound-on icon.
    const bool muted = ToggleMute(sound ? sound->m_Bg : nullptr);
    ShowIcon(musicImage, muted);
}

void SettingPanel::OnEffectClick() {
    SoundManager* sound = SoundManager::instance;
    if (!sound) {
        ShowIcon(effectImage, false);
        return;
    }
    // The icon follows m_Effect alone. Each channel inverts its own state, so the three stay
    // together only as long as they start out equal.
    const bool muted = ToggleMute(sound->m_Effect);
    ToggleMute(sound->m_Other);
    ToggleMute(sound->m_Other1);
    ShowIcon(effectImage, muted);
}

void SettingPanel::StopGameBySetting() {
    GameSys* gs = GameSys::Instance;
    GameManager* gm = GameManager::Instance;
    if (gs && gs->playerUI) gs->playerUI->SetActive(false);
    // The reference set on the panel wins; the GameManager's is the fallback, and with neither the
    // step is skipped.
    GamePanel* hud = gamePanel ? gamePanel : (gm ? gm->gamePanel : nullptr);
    PlayerStatusPanel* status =
        playerStatusPanel ? playerStatusPanel : (gm ? gm->playerStatusPanel : nullptr);
    if (hud) hud->gameObject()->SetActive(false);
    if (status) status->gameObject()->SetActive(false);

    if (EnemyAI::Instance) EnemyAI::Instance->gameObject()->SetActive(false);
    // Whether an ending already reached the settlement (then that ending is the one recorded).
    const bool settled =
        gm && gm->settlePanel && gm->settlePanel->gameObject()->activeInHierarchy();
    if (gs) {
        // The AI ends whether or not the match was settled; only the record below depends on that.
        gs->EndAI();
        // Remembering the match makes the record single: a second press while the menu scene is
        // still loading finds gaveUp_ equal to gs and emits nothing.
        if (!settled && gaveUp_.get() != gs) {
            gaveUp_ = gs;
            gs->endReason = "give_up";
            eng::Trace::Emit("match_end").Bool("final", false).Str("reason", "give_up");
        }
    }
    LOG_INFO("打开面板");
    // The decoding, running and heartbeat loops belong to the match, not to the menu.
    if (SoundManager::instance) {
        SoundManager::instance->StopOtherMusic();
        SoundManager::instance->StopOther1Music();
    }

    // Both panels are held as Refs because either may be destroyed before the load completes.
    eng::Ref<SettingPanel> self(this);
    eng::Ref<MainPanel> menu(gm ? gm->mainPanel : nullptr);
    auto loaded = [self, menu] {
        if (menu) menu->gameObject()->SetActive(true);
        // This panel stays up until the scene has loaded, and is hidden only here.
        if (self) self->gameObject()->SetActive(false);
        if (SoundManager::instance) SoundManager::instance->PlayBgMusic(SoundName::mainBgm, 1.0f);
    };
    // Both ways of loading run the same callback, so the result does not depend on whether the
    // loader exists.
    if (ResSvc::Instance) {
        ResSvc::Instance->AsyncLoadScene("Main", loaded);
    } else {
        gameObject()->app().LoadSceneAsync("Main")->completed = loaded;
    }
}
