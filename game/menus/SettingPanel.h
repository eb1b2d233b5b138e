// The settings and pause panel. In the menu it offers the music and sound-effect switches; in a
// match the HUD's settings button opens it as the pause menu (the HUD hides the controls and
// pauses the AI first), and it adds continue and give up. Buttons report to OnBtnClick through
// the panel base and act by name:
//   "coutinue_btn"  close, controls back, the AI resumes
//   "return_btn"    the AI resumes, then the match is given up (StopGameBySetting)
//   "music_btn"     music channel muted / unmuted, icon switched
//   "effect_btn"    the three effect channels muted / unmuted together, icon switched
//   "cancel_btn"    close; in a match also controls back and the AI resumes
// The mute states are not stored: every start of the game begins with sound on.
// Giving up grants nothing: no settlement, no points, no save; the trace records the end once
// (match_end, reason "give_up") and the menu scene loads with its music.
#pragma once

#include "engine/core/Object.h"
#include "game/framework/WindowManager.h"

namespace eng::ui {
class Image;
}

class GamePanel;
class GameSys;
class PlayerStatusPanel;

class SettingPanel : public WindowManager {
  public:
    eng::ui::Image* musicImage = nullptr;            // icon of the music switch (scene)
    eng::ui::Image* effectImage = nullptr;           // icon of the effect switch (scene)
    GamePanel* gamePanel = nullptr;                  // the match HUD (scene; else the hub's)
    PlayerStatusPanel* playerStatusPanel = nullptr;  // the status panel (scene; else the hub's)

    static constexpr const char* kIconOn = "PeekIcon/sz_kai";    // sound on
    static constexpr const char* kIconOff = "PeekIcon/sz_guan";  // muted

    // Acts on the pressed button's name; any other name does nothing.
    void OnBtnClick(eng::GameObject* go) override;
    // Inverts the music channel's mute and shows its icon.
    void OnMusicClick();
    // Inverts the mute of the effect, running and heartbeat channels and shows the icon.
    void OnEffectClick();
    // Gives the match up: controls and match panels closed, the AI stopped, back to "Main".
    void StopGameBySetting();

  private:
    // Closes the panel; in a match the controls come back and the AI resumes.
    void CloseAndResume();
    eng::Ref<GameSys> gaveUp_;  // the match whose give-up was already recorded
};
