// The match HUD: the clock, the two task lines, the row of decoded-machine icons and the
// settings button. It lives in the persistent "GameManager" template and is opened by the match
// controller at the end of the intro, closed by GameManager.StopGame.
//
// The clock: GameSys.min and GameSys.sce hold the time left (10:00 at the start). CountDown(true)
// ticks once a second, the first tick at once (09:59 when play begins); the tick after 00:00,
// 600 s after play began, ends the match as lost. Closing the panel stops the clock.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/framework/EventListener.h"
#include "game/framework/WindowManager.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}  // namespace ui
}  // namespace eng

class GameSys;

class GamePanel : public WindowManager {
  public:
    GamePanel* gamePanel = nullptr;              // itself, set when started
    eng::Ref<GameSys> gameSys;                   // the match controller, taken at each opening
    std::vector<eng::GameObject*> repairMachie;  // decoded-machine icons, shown one by one (scene)
    int repairIndex = 0;                         // icons shown
    eng::ui::Text* timeMin = nullptr;            // minutes of the clock (scene)
    eng::ui::Text* timeSce = nullptr;            // seconds of the clock (scene)
    bool isStart = false;                        // the clock runs
    eng::GameObject* playerTaskUI = nullptr;     // task block: child 0 and 1 are the lines, each
                                                 // with its text as child 1 (scene)
    eng::GameObject* settingPanel = nullptr;     // the in-match settings panel (scene)
    eng::GameObject* guidePanel = nullptr;       // guide: child 0 hider page, child 1 hunter page

    // Each opening: registers with the match controller, shows the guide, resets the clock
    // display, the icons and the task lines.
    void OnEnable() override;
    // Base start steps; subscribes the task lines to "Event_UpdateRepairNum".
    void Start() override;
    // Lights one machine icon each time the controller flags a decoded machine.
    void FixedUpdate() override;
    void OnDestroy() override;

    // Starts (true) or stops (false) the clock.
    void CountDown(bool start);
    // One tick of the clock.
    void SetTime();
    // Rewrites the task lines with the task count of the human's role.
    void InitTaskInfo(int count);
    // The settings button: shows the settings, hides the controls, pauses the AI.
    void SettingClick();
    // The physics-step check behind FixedUpdate.
    void ListenStatus();

  private:
    std::string taskLine_;  // the task line being built
    eng::Sequence Clock();
    EventListener::EventCallBack<int> taskListener_;
    bool subscribed_ = false;
};
