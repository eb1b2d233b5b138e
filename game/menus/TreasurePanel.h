// The free chests: three free ordinary boxes per calendar date, and a super box for each
// rewarded video (no daily limit). The boxes left today are kept under "Freenumber" in the
// preference store and the date of the last refill under "FreeDate"; the refill counter `day2`
// (1 on a new save) in the save data. A refill happens at the first opening on a later date,
// and on a new save also at the second opening of its first day, while the counter is 1.
#pragma once

#include "game/framework/WindowManager.h"

namespace eng::ui {
class Text;
}

class AwardPanel;

class TreasurePanel : public WindowManager {
  public:
    TreasurePanel* treasurePanel = nullptr;  // itself, set when started
    AwardPanel* awardPanel = nullptr;        // opens the boxes
    int day = 1;                             // copy of the save data's day2
    int number = 0;                          // free boxes left today
    int lastDay = 0;                         // the stored date (days since 1970)
    int today = 0;                           // the date the panel opened on
    eng::ui::Text* explain = nullptr;        // the hint line

    static constexpr int kDailyBoxes = 3;
    static constexpr const char* kDateKey = "FreeDate";
    static constexpr const char* kNumberKey = "Freenumber";
    static constexpr const char* kLimit = "今日已达上限";

    void Start() override;
    void OnEnable() override;

    void OpenOrdinaryBox();
    void OpenSuperBox();
    void CloseTreasurePanel();
    // The boxes left today, refilled as described above.
    void GetNumber();
    // A free ordinary box when one is left.
    void EarnOrdinaryRewards();
    // A super box after a rewarded video.
    void EarnSuperRewards();

    bool DetectTime() const;
};
