// The match controller of the "Game" scene, on the object named "GameSys" and published in
// GameSys.Instance while its scene is loaded. It owns the rules of one match: it collects the
// cipher machines and the patrol path, hands the match from the intro to the guide, the
// count-down and play, starts, pauses and stops the AI, counts decoded machines and eliminated
// hiders, opens the school gate after the third machine and ends the match with a result.
//
// Phases (they follow from the calls; no phase variable is kept):
//   intro       scene loaded                   -> EndCG (end of the cut-scene)
//   guide       EndCG opens the HUD            -> the guide's close button: IntoGame
//   count-down  IntoGame                       -> 3 s later InvokeGame
//   play        InvokeGame: clock and AI run   -> an ending
//   ending      the result's tip; for the hunter's endings a 3 s delayed call
//   settled     GameManager.StopGame opens the settlement
// Endings and their `endReason`: "gate" and "knocked_out" (the human hider's character),
// "clock" (EndGame from the HUD's clock), "machines" (third machine, human hunter, 3 s after the
// tip), "eliminations" (fourth elimination, 3 s after the tip), "give_up" (settings panel).
// Once the match is over (EndAI), endings still pending are dropped, so a late one can never
// reopen the settlement after it was confirmed.
//
// Machines are matched by object name, so machine objects need unique names.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Sequence.h"
#include "game/framework/SystemManager.h"

namespace eng {
class GameObject;
class Transform;
namespace ui {
class Text;
}
}  // namespace eng

class Enemy;
class GamePanel;
class Machine;
class RepairPanel;

class GameSys : public SystemManager {
  public:
    static inline GameSys* Instance = nullptr;

    bool startGame = false;  // play has begun (InvokeGame)
    int repairTotal = 0;     // machines completed (GetRepairedMachine); drives the gate
    int repairNum = 0;       // machines decoded (AddRepairNum); tips, hunter's loss, settlement
    bool final = true;       // result from the human's side: true won, false lost
    int aiDeathNum = 0;      // hiders eliminated (the human hunter's score)
    bool addRepair = false;  // a machine was decoded; the HUD clears it and lights an icon
    std::vector<Machine*> machines;              // active machines under "Machine", hierarchy order
    eng::Transform* pathTrans = nullptr;         // parent of the patrol points (scene)
    std::vector<eng::Transform*> aiPlayers;      // the four AI hiders, fixed order (scene)
    std::vector<Machine*> machinesList;          // machines not yet decoded
    std::vector<eng::Transform*> machinesTrans;  // transforms of all machines; never shrinks
    std::vector<eng::Transform*> pathList;       // patrol points; entry i pairs with machine i
    std::vector<eng::Transform*> machinesTransList;  // arrival point of each machine (scene)
    RepairPanel* repairPanel = nullptr;              // the repair bar, closed when created (scene)
    GamePanel* gamePanel = nullptr;                  // the HUD registers itself when it opens
    eng::GameObject* player = nullptr;               // the human's character (scene)
    Enemy* enemy = nullptr;  // the state-machine hunter beside a human hider, if the scene has one
    eng::GameObject* playerGo = nullptr;        // activated when play is entered (scene)
    eng::GameObject* playerUI = nullptr;        // the on-screen controls of the match (scene)
    eng::GameObject* endPoint = nullptr;        // the school gate exit, shown at the third machine
    eng::GameObject* dangerousView = nullptr;   // red overlay when the hunter is near a hider
    eng::GameObject* tranferBg = nullptr;       // transition backdrop, hidden when the intro ends
    eng::GameObject* startPosition = nullptr;   // spawn point of a human hider (scene)
    eng::GameObject* hunterPosition = nullptr;  // spawn point of a human hunter (scene)
    int countTime = 3;                          // seconds of the start count-down
    eng::ui::Text* countText = nullptr;         // the big count-down number (scene)
    bool isShowDanger = false;                  // the danger overlay's heartbeat is on
    eng::GameObject* startScene = nullptr;      // objects of the intro (scene)
    eng::GameObject* timeline = nullptr;        // the intro cut-scene object (scene)
    int min = 10;                               // whole minutes left on the clock
    int sce = 0;                                // seconds left within the current minute
    // How the match ended, set by every ending before it calls GameManager.StopGame: "gate",
    // "knocked_out", "clock", "eliminations", "machines" or "give_up".
    std::string endReason;

    // Publishes Instance, collects the machines and the path, closes the repair bar.
    void Awake() override;
    // Base start; hides the gate; a human hider's model is shown.
    void Start() override;
    void OnDestroy() override;

    // The intro is over: the HUD and the status panel open, the character is placed.
    void EndCG();
    // Records the first match of the role, shows "3" and the guide page of the role.
    void IsFirstGame();
    // The guide was closed: the count-down runs and play begins 3 s later.
    void IntoGame();
    // Play begins: the clock and the AI start.
    void InvokeGame();
    // AI control over `aiPlayers` (entries without AiPlayer are skipped) and the AI hunter.
    void StartAI();
    void PauseAI();
    void ResumeAI();
    // Deactivates every AI hider; the match is over, so pending endings are dropped.
    void EndAI();
    // A machine completed: counted, the gate opens at the third, the lists drop it.
    void GetRepairedMachine(Machine* machine);
    // A machine was decoded: tips, the hunter's loss at the third, the HUD's task line.
    void AddRepairNum(int addNum);
    // A hider was eliminated: tips, the hunter's win at the fourth, the HUD's task line.
    void AddKillNum(int addNum);
    // Drops the first AI hider whose object has `player`'s name.
    void RemovePlayer(eng::Transform* player);
    // The clock ran out (false): the match ends at once.
    void EndGame(bool isWin);
    void EndGameLostDelay();
    void EndGameWinDelay();
    // The danger overlay, and the heartbeat when it turns on (human hider only).
    void SetDangerView(bool isActive);
    // Stops the HUD's clock.
    void StopCountDown();
    int GetRepairNum() const { return repairNum; }
    // The match has ended (settled, given up or past its end): no further ending, decode or tip.
    bool IsOver() const { return ended_; }

  private:
    eng::Sequence CountDownA();
    eng::Sequence CountDown();
    void SetCanMove(bool canMove);
    void StopGame();
    bool ended_ = false;  // EndAI ran: the match is over
};
