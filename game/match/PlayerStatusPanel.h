// One entry per hider of the match: portrait, name, health bar and three markers (attacked,
// downed, repairing). As a hider the human's entry is the fourth, named "我"; as the hunter the
// fourth entry follows the fourth AI hider. Opening the panel also hands each AI hider its
// character from the catalogue. "Event_UpdatePlayerStatus" (a hider's object name) refreshes
// that hider's entry: every such event is shown as a hit (one hit takes 0.34 of the bar, so
// three empty it), then the markers follow the hider's state.
//
// Entry layout, by child index: 0 portrait, 1 attacked marker, 2 downed marker, 3 repairing
// marker, 4 health bar (its child 0 is the filled image), 5 name text. Every fill tween ends
// within 0 to 1.
//
// State-machine students (AIPlayer) send no status events: their entries get portrait and name
// at each opening and then follow the student every frame (the bar shows the blows it can still
// take, the attacked marker its beating, the downed marker its death, the repairing marker its
// repair).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/data/CharacterData.h"
#include "game/framework/EventListener.h"
#include "game/framework/WindowManager.h"

namespace eng {
class Transform;
namespace ui {
class Image;
}  // namespace ui
}  // namespace eng

class AIPlayer;
class AiPlayer;
class CharacterManager;
class GameSys;

class PlayerStatusPanel : public WindowManager {
  public:
    PlayerStatusPanel* playerStatusPanel = nullptr;  // itself, set when started
    eng::Ref<GameSys> gameSys;                       // the match controller, taken at each opening
    eng::Transform* traAIPlayer1 = nullptr;          // entries of the first three AI hiders (scene)
    eng::Transform* traAIPlayer2 = nullptr;
    eng::Transform* traAIPlayer3 = nullptr;
    eng::Transform* traAIPlayer = nullptr;  // fourth entry: the human hider or the 4th AI hider
    eng::Ref<AiPlayer> aIPlayer1;           // the AI hiders shown (of the current match)
    eng::Ref<AiPlayer> aIPlayer2;
    eng::Ref<AiPlayer> aIPlayer3;
    eng::Ref<AiPlayer> aIPlayer4;
    eng::Ref<CharacterManager> chaPlayer;  // the human hider (hider role)
    // Entry of each shown hider; filled at each opening, entries of an earlier match replaced.
    std::map<const AiPlayer*, eng::Transform*> aiPlayerDic;
    std::map<const CharacterManager*, eng::Transform*> chaPlayerDic;
    CharacterData playerData;  // the human hider's character

    // Base start steps; subscribes UpdatePlayerStatus to "Event_UpdatePlayerStatus".
    void Start() override;
    // Each opening fills the entries for this match (InitInfo).
    void OnEnable() override;
    void OnDestroy() override;
    // Clears a repairing marker as soon as its hider stops repairing (leaving the machine sends
    // no status event).
    void Update() override;

    void InitInfo();
    // The hider whose object is named `name` changed: hit display, then its markers.
    void UpdatePlayerStatus(const std::string& name);
    // The human got up: the downed marker goes and the bar refills.
    void Revive();
    // A blood bag: the downed marker goes and the bar gains 0.2.
    void AddBlood();

  private:
    // A state-machine student and its entry.
    struct FsmSeat {
        eng::Ref<AIPlayer> student;
        eng::Transform* entry = nullptr;
    };
    std::vector<FsmSeat> fsmSeats_;
    static void FollowFsmStudent(const AIPlayer& student, eng::Transform* entry);
    void UpdateAi(AiPlayer* ai, eng::Transform* entry);
    void UpdateHuman(CharacterManager* cha, eng::Transform* entry);
    static eng::ui::Image* Fill(eng::Transform* entry);
    static void FinishRunningFill(eng::ui::Image* fill);
    static void ShowChild(eng::Transform* entry, int index, bool show);
    void TweenFill(eng::Transform* entry, float to, float seconds, std::function<void()> done);
    // What an AI hider's entry does when the fill of its last hit has run down (one at a time:
    // a new hit first finishes the running fill), kept here so the fill's completion is small.
    struct HitEnd {
        eng::Transform* entry = nullptr;
        eng::Ref<AiPlayer> who;
        bool revived = false;
    };
    HitEnd& HitEndOf(eng::Transform* entry);
    std::vector<HitEnd> hitEnds_;
    eng::Sequence HideAttacked(eng::Transform* entry);
    static constexpr int kWarmHideFrames = 8;
    EventListener::EventCallBack<std::string> statusListener_;
    bool subscribed_ = false;
};
