/*
 * Turns one frame of animation input into part rotations, and points a copied rig's part pointers
 * at the copy's parts. EvaluatePose replaces a non-finite time, speed or cycle with 0, then takes
 * the first case that matches: down, attack, hurt, repair or heal, dazzy, airborne, moving, idle.
 * An earlier case hides the later ones, so their order is part of the behaviour. Nothing is
 * remembered between calls; the caller advances the gait phase.
 */
#include "engine/render/PoseRig.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Transform.h"

namespace eng {

void PoseRig::RemapReferences(const CloneMap& map) {
    // Looping over the addresses of the fields rewrites the members themselves; unset parts stay
    // null.
    for (Transform** t : {&body, &head, &leftArm, &rightArm, &leftLeg, &rightLeg, &model}) {
        if (*t) *t = map.MapTransform(*t);
    }
}

namespace {

// Substring search without regard to case. An empty word matches any text, and a word longer than
// the text never does. The casts to unsigned char are needed because tolower is undefined for
// negative values.
bool Contains(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
        bool same = true;
        for (size_t k = 0; k < word.size() && same; ++k) {
            same = std::tolower(static_cast<unsigned char>(text[i + k])) ==
                   std::tolower(static_cast<unsigned char>(word[k]));
        }
        if (same) return true;
    }
    return false;
}

// A negative angle swings a hanging limb forwards, a positive one backwards.
Quat Pitch(float deg) {
    return Quat::AngleAxis(deg, Vec3::Right());
}
Quat Roll(float deg) {
    return Quat::AngleAxis(deg, Vec3::Forward());
}

}  // namespace

Pose EvaluatePose(const PoseInput& in, float runSpeed) {
    Pose p;
    const float t = std::isfinite(in.stateTime) ? in.stateTime : 0.0f;
    const float speed = std::isfinite(in.speed) ? std::max(in.speed, 0.0f) : 0.0f;
    const float phase = (std::isfinite(in.cycle) ? in.cycle : 0.0f) * 2.0f * kPi;
    const std::string_view s = in.state;

    if (in.down || Contains(s, "death") || Contains(s, "down") || Contains(s, "crawl")) {
        // Knocked down: lying face down, crawling slowly with arms and legs.
        p.rootRotation =
            Quat::AngleAxis(std::isfinite(in.downYaw) ? in.downYaw : 0.0f, Vec3::Up()) * Pitch(80);
        p.rootOffset = {0, 0.25f, 0};
        // The phase still advances when the body lies still, so the limbs keep a small 6 degree
        // movement.
        float c = std::sin(phase) * (speed > 0.05f ? 30.0f : 6.0f);
        p.leftArm = Pitch(-150 + c);
        p.rightArm = Pitch(-150 - c);
        p.leftLeg = Pitch(-c * 0.6f);
        p.rightLeg = Pitch(c * 0.6f);
        p.head = Pitch(-50);
        return p;
    }
    if (Contains(s, "attack")) {
        // The swing: raise the weapon arm, then strike down across the body.
        float k = std::clamp(t - std::floor(t), 0.0f, 1.0f);
        // The arm rises until k = 0.35, then the raise fades over 0.3 while the strike builds over
        // 0.25. At k = 0.5 raise is 0.5 and strike 0.6, so the right arm pitches -80 - 36 = -116
        // degrees.
        float raise = k < 0.35f ? k / 0.35f : std::max(0.0f, 1.0f - (k - 0.35f) / 0.3f);
        float strike = k < 0.35f ? 0.0f : std::min(1.0f, (k - 0.35f) / 0.25f);
        p.rightArm = Pitch(-160 * raise - 60 * strike) * Roll(-20 * strike);
        p.leftArm = Pitch(-30 * raise);
        p.body = Quat::AngleAxis(25 * raise - 35 * strike, Vec3::Up()) * Pitch(15 * strike);
        p.leftLeg = Pitch(-20 * strike);
        p.rightLeg = Pitch(15 * strike);
        return p;
    }
    if (in.hurt || Contains(s, "beattack") || Contains(s, "hurt") || Contains(s, "hit")) {
        // Half a sine wave: no flinch at time 0, the strongest at 0.5, back to rest at 1 and
        // after.
        float k = std::sin(std::clamp(t, 0.0f, 1.0f) * kPi);
        p.body = Pitch(-25 * k);
        p.head = Pitch(-20 * k);
        p.leftArm = Pitch(-50 * k) * Roll(-30 * k);
        p.rightArm = Pitch(-50 * k) * Roll(30 * k);
        return p;
    }
    if (in.repairing || Contains(s, "repair") || Contains(s, "heal")) {
        // Kneeling at the machine (or over the team-mate), hands busy in front.
        p.rootOffset = {0, -0.35f, 0};
        p.leftLeg = Pitch(-90);
        p.rightLeg = Pitch(-20);
        p.body = Pitch(20);
        float w = std::sin(phase * 3.0f) * 12.0f;
        // The repairing flag wins over a state name that contains "heal".
        bool heal = Contains(s, "heal") && !in.repairing;
        p.leftArm = Pitch(-75 + w) * Roll(heal ? 15.0f : 0.0f);
        p.rightArm = Pitch(-75 - w) * Roll(heal ? -15.0f : 0.0f);
        return p;
    }
    if (Contains(s, "dazzy")) {
        // Dazzled by the flash: arms over the eyes, swaying.
        p.leftArm = Pitch(-150) * Roll(-35);
        p.rightArm = Pitch(-150) * Roll(35);
        p.body = Roll(std::sin(phase) * 8.0f);
        return p;
    }
    if (in.airborne || Contains(s, "jump") || Contains(s, "freefall")) {
        p.leftLeg = Pitch(-50);
        p.rightLeg = Pitch(-15);
        p.leftArm = Pitch(-40) * Roll(-25);
        p.rightArm = Pitch(-40) * Roll(25);
        return p;
    }
    if (speed > 0.05f) {
        // Walk or run: legs and opposite arms swing, a run leans forward and swings wider.
        float run = std::clamp((speed - runSpeed * 0.6f) / (runSpeed * 0.6f), 0.0f, 1.0f);
        float legAmp = 28 + 20 * run, armAmp = 22 + 35 * run;
        float sw = std::sin(phase);
        p.leftLeg = Pitch(sw * legAmp);
        p.rightLeg = Pitch(-sw * legAmp);
        p.leftArm = Pitch(-sw * armAmp - 10 * run);
        p.rightArm = Pitch(sw * armAmp - 10 * run);
        p.body = Pitch(4 + 12 * run);
        // The body is highest as the legs pass each other and lowest at full stride, twice per
        // cycle.
        p.rootOffset = {0, std::fabs(std::cos(phase)) * (0.03f + 0.04f * run), 0};
        return p;
    }
    // Idle: breathing.
    float b = std::sin(phase * 0.25f);
    p.leftArm = Roll(-4 - 2 * b);
    p.rightArm = Roll(4 + 2 * b);
    p.head = Pitch(2 * b);
    return p;
}

}  // namespace eng
