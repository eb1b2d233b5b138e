// The reward boxes: the ordinary and the super box of the free chests, the level-up box of the
// settlement and the prop store's coin reward. Each box draws its gifts from fixed pools, writes
// them into the save data as it draws them and saves once all are drawn; the reveal that
// follows (one slot every 0.2 s) only shows what is saved already. Closing a box opened from a
// match closes the match's panels and returns to "Main" with the menu music.
//
// Ordinary pool, r uniform in 0..99: below 60 one of the six props (uniform); 60-64 1000
// coins; 65-79 100-199 coins; 80-94 200-299 coins; 95-99 1999 coins. A fragment goes to an
// entry still below 3; when every entry is at 3 the gift becomes 100 coins instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"
#include "game/framework/WindowManager.h"

namespace eng {
class GameObject;
namespace ui {
struct Sprite;
}  // namespace ui
}  // namespace eng

class GamePanel;
class MainPanel;
class PlayerStatusPanel;
class SettlePanel;

class AwardPanel : public WindowManager {
  public:
    AwardPanel* awardPanel = nullptr;    // itself, set when started
    SettlePanel* settlePanel = nullptr;  // the match's panels, closed with a box from a match
    GamePanel* gamePanel = nullptr;
    PlayerStatusPanel* statusPanel = nullptr;
    MainPanel* mainPanel = nullptr;  // opened after the return to "Main"
    bool isGame = false;             // this box was opened from a match
    // The three gift slots: child 0 of child 0 is the icon, the first text under a slot its
    // caption.
    std::vector<eng::GameObject*> props;
    std::vector<eng::GameObject*> propList;       // slots of the current box, in reveal order
    std::shared_ptr<eng::ui::Sprite> imageMoney;  // icon of a coin gift
    std::vector<std::shared_ptr<eng::ui::Sprite>> imageCharacterClip;  // fragment icons by entry
    std::vector<int>* characterClip = nullptr;  // the save data's characterChip itself
    int money = 0;                              // coins of the box being opened

    // Coins given in place of a fragment once every fragment entry is full.
    static constexpr int kFullFragmentsCoins = 100;

    void Start() override;
    // Each opening hides the slots and asks for an interstitial advert 0.8 s later.
    void OnEnable() override;

    // Slot 0 from the ordinary pool, slot 1 a fragment.
    void GetOrdinaryBox();
    // Slots 0 and 1 from the ordinary pool, slot 2 a fragment.
    void GetSuperBox();
    // Above level 20: 500 coins, the ordinary pool, a fragment; up to 20: the super box.
    void GetLevelUpBox(int level);
    // 2000 coins in one slot, shown at once.
    void GetMoney();
    // The box was opened from a match.
    void IsGame();
    // The close control: closes the box; from a match, also the match and back to "Main".
    void CloseAwardPanel();
    // Adds the box's coins and the fragment counts to the save data and saves.
    void SaveData();

    void OrdinaryPool(eng::GameObject* gift);
    void GetCharacterClip(eng::GameObject* gift, int num);
    void GetMoneyByNum(eng::GameObject* gift, int num);

  private:
    void BeginBox();
    void EndBox(bool reveal);
    void ShowGift(eng::GameObject* gift, const std::shared_ptr<eng::ui::Sprite>& icon,
                  const std::string& caption);
    void GiveProp(eng::GameObject* gift, int draw);
    std::vector<int>& Clips();
    eng::GameObject* Slot(int index) const;
    std::vector<int> spareClips_;  // stands in for the save data's array when there is none
    eng::Sequence GiftAni();
};
