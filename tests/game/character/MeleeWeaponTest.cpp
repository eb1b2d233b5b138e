// The hunter's melee weapon: one hit per swing, the blade that did not move, the wielder, the
// target layers, and the hider role's rule that a hunter without a lock neither hurts nor shows.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/character/MeleeWeapon.h"
#include "tests/game/character/CharacterScene.h"

using chartest::CharacterScene;

namespace {

struct WeaponScene : CharacterScene {
    MeleeWeapon* weapon = nullptr;
    eng::ParticleSystem* burst = nullptr;
    eng::ParticleSystem* trail = nullptr;
    static constexpr eng::Vec3 kBlade{10.0f, 1.0f, 0.0f};

    explicit WeaponScene(bool hider) : CharacterScene(hider) {
        app.BeginBuild();
        auto* go = app.CreateObject("Weapon");
        go->transform().SetPosition(kBlade);
        weapon = go->AddComponent<MeleeWeapon>();
        weapon->targetLayers = eng::LayerMask::GetMask({"Player"});
        AttackPoint point;
        point.radius = 0.3f;
        point.attackRoot = &go->transform();
        weapon->attackPoints.push_back(point);
        auto* hit = app.CreateObject("HitBurst");
        burst = hit->AddComponent<eng::ParticleSystem>();
        burst->playOnAwake = false;
        hit->SetActive(false);
        weapon->hitParticlePrefab = burst;
        auto* track = app.CreateObject("Trail", &go->transform());
        trail = track->AddComponent<eng::ParticleSystem>();
        trail->playOnAwake = false;
        weapon->hitTrackParticlePrefab = trail;
        app.EndBuild();
        Step();
    }
    // A swing, over a few physics steps.
    void Swing() {
        weapon->BeginAttackEvent();
        Step(3);
    }
    // Copies of the hit burst: the playing ones, or all kept ones when `inactiveToo`.
    int Bursts(bool inactiveToo = false) const {
        int n = 0;
        for (auto* ps : app.FindObjectsOfType<eng::ParticleSystem>(inactiveToo)) {
            if (ps->gameObject()->name().find("HitBurst (Clone)") != std::string::npos) ++n;
        }
        return n;
    }
};

}  // namespace

TEST(MeleeWeapon, OneHitPerSwingEvenWithTwoHidersOnTheBlade) {
    WeaponScene s(false);
    AiPlayer* a = s.AddAiHider("HiderA", {10.3f, 0.0f, 0.0f});
    AiPlayer* b = s.AddAiHider("HiderB", {9.7f, 0.0f, 0.0f});
    s.Swing();  // the blade stands still: the tiny forward sweep finds them
    // Both hiders start at 3 health and stand 0.3 to either side of the blade. The losses are
    // summed because the test doesn't fix which one is struck: 1 + 0 and 0 + 1 both pass.
    EXPECT_EQ((3 - a->hpValue) + (3 - b->hpValue), 1);
    EXPECT_FALSE(s.weapon->m_InAttack);
    EXPECT_EQ(s.Bursts(), 1);
    s.Swing();
    EXPECT_EQ((3 - a->hpValue) + (3 - b->hpValue), 2);
    // Closing the swing before any step deals nothing.
    s.weapon->BeginAttackEvent();
    s.weapon->EndAttackEvent();
    s.Step(3);
    EXPECT_EQ((3 - a->hpValue) + (3 - b->hpValue), 2);
}

// Bursts for the first blows are copied before play; a burst plays for its duration and its
// particles' lifetime, then is put away; the next hit plays a put-away copy again rather than
// copying the template once more.
TEST(MeleeWeapon, HitBurstsArePutAwayOncePlayedOutAndReused) {
    WeaponScene s(false);
    AiPlayer* a = s.AddAiHider("HiderA", {10.3f, 0.0f, 0.0f});
    a->hpValue = 10;
    EXPECT_EQ(s.Bursts(true), 3) << "copied before the first blow";
    EXPECT_EQ(s.Bursts(), 0) << "and put away";
    const size_t beforeBlows = s.app.objectCount();
    s.Swing();
    s.Swing();  // while the first burst still plays
    EXPECT_EQ(s.Bursts(), 2);
    EXPECT_EQ(s.app.objectCount(), beforeBlows) << "the first two blows copy nothing";
    const double playsFor = s.burst->duration + s.burst->startLifetime;
    s.Run(playsFor + 0.1);
    EXPECT_EQ(s.Bursts(), 0) << "both played out";
    EXPECT_EQ(s.Bursts(true), 3) << "kept for reuse";
    const size_t objects = s.app.objectCount();
    s.Swing();
    EXPECT_EQ(s.Bursts(), 1);
    EXPECT_EQ(s.app.objectCount(), objects) << "a kept copy plays again";
    eng::ParticleSystem* played = nullptr;
    for (auto* ps : s.app.FindObjectsOfType<eng::ParticleSystem>()) {
        if (ps != s.trail) played = ps;
    }
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(played->isPlaying());
    EXPECT_EQ(played->gameObject()->transform().position(), WeaponScene::kBlade);
    // Put away with its wielder.
    s.weapon->gameObject()->SetActive(false);
    EXPECT_EQ(s.Bursts(), 0);
    EXPECT_EQ(a->hpValue, 7);
}

TEST(MeleeWeapon, TheWielderIsNeverHit) {
    WeaponScene s(false);
    AiPlayer* owner = s.AddAiHider("HunterSelf", {10.0f, 0.0f, 0.0f});
    s.weapon->SetOwner(owner->gameObject());
    s.Swing();
    EXPECT_EQ(owner->hpValue, 3);
    // A hit is what closes a swing early, so skipping the wielder leaves it open.
    EXPECT_TRUE(s.weapon->m_InAttack);
    EXPECT_EQ(s.Bursts(), 0);
}

TEST(MeleeWeapon, AHiderOutsideTheTargetLayersIsSparedAndTheSwingStaysOpen) {
    WeaponScene s(false);
    AiPlayer* spared = s.AddAiHider("OffLayer", {10.0f, 0.0f, 0.0f});
    spared->gameObject()->SetLayer(chartest::Layer("Prop"));
    s.Swing();
    EXPECT_EQ(spared->hpValue, 3);
    EXPECT_TRUE(s.weapon->m_InAttack);
    AiPlayer* target = s.AddAiHider("OnLayer", {20.0f, 0.0f, 0.0f});
    // The target is created ten units away and then moved onto the blade, with no new
    // BeginAttackEvent. The swing left open by the spared hider is the one that takes it from 3 to
    // 2.
    target->transform().SetPosition({10.2f, 0.0f, 0.0f});
    s.Step(3);
    EXPECT_EQ(target->hpValue, 2);
    EXPECT_EQ(spared->hpValue, 3);
    EXPECT_FALSE(s.weapon->m_InAttack);
}

TEST(MeleeWeapon, AsHiderTheHunterWithoutALockNeitherHurtsNorShows) {
    WeaponScene s(true);
    EnemyAI* hunter = s.AddHunterAI({12.0f, 0.0f, 0.0f});
    s.player->transform().SetPosition({10.0f, 0.0f, 0.0f});
    s.cm->lifeValue = 2;
    s.Step(2);

    s.Swing();
    s.weapon->StartTrackEvent();
    EXPECT_EQ(s.cm->lifeValue, 2);
    EXPECT_EQ(s.Bursts(), 0);
    EXPECT_FALSE(s.trail->isPlaying());

    // The swing opened above is still running, since nothing was hit. Setting the lock is enough
    // for the next steps to take one life, 2 to 1, but the trail needs a fresh StartTrackEvent
    // because the earlier call was ignored.
    hunter->lockedPlayer = &s.player->transform();
    s.weapon->StartTrackEvent();
    EXPECT_TRUE(s.trail->isPlaying());
    s.Step(3);
    EXPECT_EQ(s.cm->lifeValue, 1);
    EXPECT_TRUE(s.tpc->isHurt);
    EXPECT_EQ(s.Bursts(), 1);
    EXPECT_FALSE(s.weapon->m_InAttack);
}
