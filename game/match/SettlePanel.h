// The result screen of a match, opened by GameManager.StopGame. It shows won or lost, the
// human's avatar and one row per decoded machine (hider) or eliminated hider (hunter), then
// adds the match's points to the saved level progress while the bar fills, gaining at most one
// level per settlement (the remainder is kept, even when it is 1000 or more).
//
// Points: 900 for a win, 500 for a loss, plus 100 per row. A level takes 1000 progress points.
// Fills show progress / 1000 rounded to two decimals, a half to the even neighbour.
//
// The confirm button opens the level-up box when a level was gained, otherwise returns to
// "Main" with the menu music. A confirm pressed while the result is still being counted first
// completes the settlement at once, so the match's points and its level-up box are never lost.
//
// It lives in the persistent "GameManager" template: the same panel serves every match.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Tween.h"
#include "game/framework/WindowManager.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
class Text;
struct Sprite;
}  // namespace ui
}  // namespace eng

class AwardPanel;
class GameSys;
class MainPanel;

class SettlePanel : public WindowManager {
  public:
    // Set by the authors on the panel.
    AwardPanel* awardPanel = nullptr;         // the reward-box panel
    MainPanel* mainPanel = nullptr;           // the main menu panel
    eng::ui::Image* levelPrg = nullptr;       // the progress bar (fill 0..1)
    eng::ui::Text* textLevelPrg = nullptr;    // progress points
    eng::ui::Text* textLevel = nullptr;       // current level
    eng::ui::Text* nextLevel = nullptr;       // next level
    eng::ui::Image* playerHead = nullptr;     // avatar of the human's character
    eng::GameObject* aiPlayer = nullptr;      // shown only to a human hider
    eng::ui::Image* resultFinal = nullptr;    // the result banner
    eng::GameObject* youxishengli = nullptr;  // victory decoration
    eng::GameObject* youxishibai = nullptr;   // defeat decoration
    eng::ui::Text* textReason = nullptr;  // why a lost match was lost (one line; hidden on a win)
    // The result rows (at least four); each row's child 0 holds a text.
    std::vector<eng::GameObject*> resultMachine;
    std::vector<std::shared_ptr<eng::ui::Sprite>> imageFinal;  // 0: win banner, 1: loss banner

    // Working values of the settlement being shown.
    eng::Ref<GameSys> gameSys;           // the match that just ended, taken at each opening
    int levelData = 0;                   // level shown and saved
    int levelPrgData = 0;                // progress shown and saved
    int levelNum = 0;                    // points of this match
    bool AddLevel = false;               // a level was gained in this settlement
    SettlePanel* settlePanel = nullptr;  // itself, set when started

    void Start() override;
    // Each opening: InitInfo, and an interstitial advert 0.8 s later.
    void OnEnable() override;

    // Fills the screen from the saved progress and the match's result; starts the count.
    void InitInfo();
    // The confirm button: the level-up box, or back to "Main".
    void OpenAwardPanel();
    // Writes levelData and levelPrgData to the save data and saves the file.
    void SaveData();

    // progress / 1000 rounded to two decimals, a half to the even neighbour.
    static float PrgFill(int progress);

    // The line that names why a match ended in a loss ("" for a reason that needs none).
    static std::string LossReason(const std::string& endReason, bool hider);

  private:
    eng::Sequence ResultAni(int count);
    // The progress step: the match's points go into the bar and the save data.
    void GetLevelPrg();
    // A total below one level is kept as the progress and saved (the bar tweened there or set
    // at once); false when the total makes a level.
    bool BankBelowLevel(int total, bool animate);
    // The second half of a level-up, once the bar has filled.
    void ApplyLevelUp();
    // The confirm came early: everything not done yet happens now.
    void CompleteNow();
    // Saves once per settlement and leaves its trace.
    void Finish();
    // Rows of the result: the machines decoded (hider) or the hiders eliminated (hunter).
    int RowCount(int hiderCount) const;
    void ShowRow(int index);
    void BackToMain();

    bool won_ = true;               // the result read at the opening
    int hiderCount_ = 0;            // machines decoded, read at the opening
    int kills_ = 0;                 // eliminations, read at the opening (then from the match)
    int pendingTotal_ = 0;          // progress + points while a level-up fills the bar
    bool progressBegun_ = false;    // the progress step has started
    bool saved_ = false;            // this settlement's points are in the save data
    eng::ui::Tween progressTween_;  // the bar filling before a level-up
};
