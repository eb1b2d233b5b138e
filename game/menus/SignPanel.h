// The seven-day sign-in calendar: one gift per calendar date, 200 coins on days 1 to 6 and
// character 5 on day 7, also to be taken through a rewarded video. The date of the last
// sign-in is kept under "SignData" in the preference store, the next day's number (`day`, 1 on
// a new save, 8 once all seven are taken) in the save data.
//
// Day cells (set in the scene): child 0 the today highlight, child 3 the taken mark; the cell's
// own button takes the sign-in. A gift is available on a later date than the stored one, or
// while the counter is still 1.
#pragma once

#include <vector>

#include "game/framework/WindowManager.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class SignPanel : public WindowManager {
  public:
    SignPanel* signPanel = nullptr;        // itself, set when started
    std::vector<eng::Transform*> gifts;    // [7] the day cells in day order
    int day = 1;                           // copy of the save data's day
    int lastDay = 0;                       // the stored date (days since 1970)
    int today = 0;                         // the date the panel opened on
    eng::GameObject* Doublebtn = nullptr;  // the video sign-in button

    static constexpr int kCoins = 200;    // gift of days 1 to 6
    static constexpr int kCharacter = 5;  // gift of day 7
    static constexpr const char* kKey = "SignData";

    void Start() override;
    void OnEnable() override;

    // A day cell's button: takes today's gift when available.
    void SignInCurrentGitf(eng::Transform* gift);
    // The video button: the same gift after a rewarded video.
    void DoubleGitf();
    void CloseSignPanel();

    bool DetectTime() const;
    // Lays the cells out by `day`: taken, today's, later.
    void LayOutCells();

  private:
    void TakeGift(eng::Transform* cell);
    static void MarkTaken(eng::Transform* cell);
};
