// Watches how one actor moves, for the figures of a run (the trace and `--report`): a "stuck"
// episode is a stretch of 8 s or more in which the actor means to move but stays within 0.5 m of
// where it began; a "wall_cross" is a stretch of its way, sampled every half metre, that passes
// through a solid of the level (an obstacle of the nav bake) at knee height. At the end of its
// match the actor sends a "motion" line with the seconds watched and stuck, so stuck time reads
// as a share of play time per actor kind.
//
// Nothing is measured while no trace reader is open: the game pays one branch a frame. With one,
// each half metre walked costs a small overlap test and two line tests.
#pragma once

#include <string>

#include "engine/core/Math.h"

class MotionWatch {
  public:
    static constexpr float kStuckRadius = 0.5f;   // staying this close counts as not moving, m
    static constexpr float kStuckSeconds = 8.0f;  // shortest stretch that counts as stuck, s
    static constexpr float kSampleStep = 0.5f;    // way between two wall checks, m
    static constexpr float kProbeHeight = 0.35f;  // height of the wall check above the feet, m

    // One frame of play: where the actor's feet are and whether it means to move.
    void Feed(const std::string& who, const char* kind, eng::Vec3 feet, bool wantsMove, float dt);
    // The actor's match is over: ends an open episode and sends the "motion" line (once).
    void Flush(const std::string& who, const char* kind);

  private:
    void EndEpisode(const std::string& who, const char* kind);

    bool active_ = false;  // fed since the last flush
    float watched_ = 0.0f, stuckTotal_ = 0.0f;
    int crossings_ = 0;
    bool anchored_ = false;  // an episode candidate is open at anchor_
    eng::Vec3 anchor_;
    float still_ = 0.0f;  // seconds meant to move within kStuckRadius of anchor_
    bool hasClear_ = false;
    eng::Vec3 lastClear_;  // the last sample that stood clear of every solid
};
