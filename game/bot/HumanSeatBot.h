// The bot in the human's seat for headless runs. It plays only through what a person has: it
// writes the player's input state (move, sprint) and presses on-screen buttons by name. As a
// hider it walks the nav mesh to the nearest undecoded machine, repairs, struggles when knocked
// down, heals a downed team-mate it meets and leaves through the gate after the third machine;
// as the hunter it visits the machines, chases the nearest hider it can see and attacks in
// range. The idle bot only closes the guide: it stands still for the whole match. The careless
// bot plays, but never presses the struggle button when knocked down.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ai/MotionWatch.h"

namespace eng {
class Transform;
}
class GameSys;
class AiPlayer;
class AIPlayer;

class HumanSeatBot : public eng::Behaviour {
  public:
    enum class Mode { Play, Idle, Careless };
    Mode mode = Mode::Play;
    float repathInterval = 0.5f;  // seconds between path queries
    float attackRange = 1.3f;     // hunter: distance at which the attack button is pressed
    float sightRange = 14.0f;     // hunter: how far it notices a hider in the open
    // hider: a rescue is started only with the AI hunter further away than this, metres
    static constexpr float kSafeHealDistance = 8.0f;
    // Past its path's last corner, it plans again at once only when further than this from
    // that corner, metres.
    static constexpr float kStrayDistance = 1.0f;

    void Awake() override;
    void Update() override;

    // Where the bot is heading at the moment (for traces and tests).
    eng::Vec3 goal() const { return goal_; }

  private:
    void PlayHider();
    void PlayHunter();
    void StopMoving();
    // Follows the nav-mesh path to `target`, re-planning every `repathInterval`.
    void WalkTo(eng::Vec3 target, bool sprint = false);
    void Press(const char* button);
    // Presses the prop button carrying `key`, if the loadout has it and it is still unused.
    bool UseProp(const char* key);
    eng::Vec3 PlayerPosition() const;
    struct Hider;
    // The hider brains of the match's i-th AI hider `t`, looked up once and kept.
    const Hider& HiderAt(size_t i, eng::Transform* t);

    eng::Vec3 goal_;
    std::vector<eng::Vec3> corners_;
    size_t corner_ = 0;
    float repathTimer_ = 0;
    float pressCooldown_ = 0;
    eng::Vec3 lastPos_;
    float stuckTimer_ = 0;
    float sidestep_ = 90.0f;     // the way of the next sidestep, degrees off the way ahead
    float sidestepLeft_ = 0.0f;  // seconds left of the sidestep under way
    int patrolIndex_ = 0;
    float guideTimer_ = 0;
    float atMachineTimer_ = 0;  // standing at a machine without its repair button
    float stepOutTimer_ = 0;
    bool usedReveal_ = false;
    bool walking_ = false;  // WalkTo steered this frame (the bot means to move)
    MotionWatch motion_;
    struct Hider {
        eng::Transform* transform = nullptr;
        eng::Ref<AiPlayer> direct;
        eng::Ref<AIPlayer> fsm;
    };
    static constexpr size_t kHiderRoom = 8;  // more than a match's AI hiders
    std::vector<Hider> hiders_;              // by index in the match's AI hider list
    eng::Ref<GameSys> match_;  // the match the state above belongs to  // walking out of a
                               // machine's reach to come back
};
