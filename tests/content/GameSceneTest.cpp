// The match scene "Game" as the match reads it: every field set in the scene, the machines and
// their points, the characters and their animation, the intro's casting and hand-over.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/CutscenePlayer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PoseRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/AiInteractable.h"
#include "game/character/CharacterManager.h"
#include "game/character/FollowCamera.h"
#include "game/character/Machine.h"
#include "game/character/MeleeWeapon.h"
#include "game/character/RepairMachine.h"
#include "game/character/ThirdPersonController.h"
#include "game/match/CameraManager.h"
#include "game/match/CurePanel.h"
#include "game/match/GamePanel.h"
#include "game/match/GameSys.h"
#include "game/match/RepairPanel.h"
#include "game/match/RevivePanel.h"
#include "game/match/TimelineManager.h"
#include "tests/content/GameSceneFixture.h"

namespace {

using scenetest::GameScene;

int Layer(const char* name) {
    return eng::LayerMask::NameToLayer(name);
}

// Both the state and the function have to match on the same event, so a handler attached to some
// other state of the controller does not count.
bool HasEvent(const eng::AnimatorController& c, const std::string& state, const std::string& fn) {
    for (const auto& e : c.events()) {
        if (e.state == state && e.function == fn) return true;
    }
    return false;
}

// Checks of a table: a name and whether it holds; failures are reported by name.
using Checks = std::vector<std::pair<std::string, bool>>;
// Uses EXPECT, so one run reports each failing entry. The table's conditions are evaluated while
// it is built, before this function starts; a null pointer followed inside an entry would crash
// before a single name is printed, which is why the caller asserts the main objects first and
// joins tests with && in the entries.
void ExpectAll(const Checks& checks) {
    for (const auto& [what, ok] : checks) EXPECT_TRUE(ok) << what;
}

TEST(GameSceneTest, EverySceneFieldTheMatchReadsIsSet) {
    GameScene s;
    GameSys* sys = GameSys::Instance;
    ASSERT_NE(sys, nullptr);
    ASSERT_EQ(GameManager::Instance->gameSys.get(), sys) << "FindGameSys finds it";
    CharacterManager* cm = CharacterManager::Instance;
    ASSERT_NE(cm, nullptr);
    ThirdPersonController* tpc = ThirdPersonController::Instance;
    ASSERT_NE(tpc, nullptr);
    EnemyAI* enemy = EnemyAI::Instance;
    ASSERT_NE(enemy, nullptr);
    auto* player = s.Find("PlayerArmature");
    ASSERT_NE(player, nullptr);
    auto* endPoint = sys->endPoint;
    ASSERT_NE(endPoint, nullptr);
    auto* gateTrigger = endPoint->GetComponent<eng::BoxCollider>();

    ExpectAll({
        {"controller on \"GameSys\"", sys->gameObject()->name() == "GameSys"},
        {"pathTrans", sys->pathTrans != nullptr},
        {"player is PlayerArmature", sys->player == player},
        {"playerGo", sys->playerGo != nullptr},
        {"playerUI", sys->playerUI != nullptr},
        {"playerUI is the character's canvas", sys->playerUI == cm->canvas},
        {"repairPanel", sys->repairPanel != nullptr},
        {"repair panel closed when created", !sys->repairPanel->gameObject()->activeSelf()},
        {"gate named EndPoint", endPoint->name() == "EndPoint"},
        {"gate is a trigger", gateTrigger && gateTrigger->isTrigger()},
        {"gate hidden at start", !endPoint->activeSelf()},
        {"dangerousView hidden", sys->dangerousView && !sys->dangerousView->activeSelf()},
        {"tranferBg", sys->tranferBg != nullptr},
        {"startPosition", sys->startPosition != nullptr},
        {"hunterPosition", sys->hunterPosition != nullptr},
        {"countText hidden", sys->countText && !sys->countText->gameObject()->activeSelf()},
        {"startScene", sys->startScene != nullptr},
        {"timeline", sys->timeline != nullptr},
        {"five machines", sys->machines.size() == 5},
        {"five arrival points", sys->machinesTransList.size() == 5},
        {"five patrol points", sys->pathList.size() == 5},
        {"four AI students", sys->aiPlayers.size() == 4},
        // The human's character.
        {"player layer Player", player->layer() == Layer("Player")},
        {"player tag Player", player->CompareTag("Player")},
        {"capsule mover", player->GetComponent<eng::CharacterController>() != nullptr},
        {"machine reach", player->GetComponent<RepairMachine>() != nullptr},
        {"cameraTarget", tpc->cameraTarget != nullptr},
        {"camera pivot is the target", cm->cameraPivot == tpc->cameraTarget},
        {"ground layers hold Ground", tpc->GroundLayers.Contains(Layer("Ground"))},
        {"body under the root", cm->body && cm->body->transform().parent() == &player->transform()},
        {"revivePanel", cm->revivePanel != nullptr},
        {"curePanel", cm->curePanel != nullptr},
        {"initialPos", cm->initialPos != nullptr},
        {"twelve disguise forms", cm->propList.size() == 12},
        {"four hider models", cm->hiderModelList.size() == 4},
        {"three hunter models", cm->hunterModelList.size() == 3},
        {"model parents", cm->hiderModelListParent && cm->hunterModelListParent},
        {"three prop buttons", cm->propShopList.size() == 3},
        {"change button's dial", cm->changeCDImage != nullptr},
        {"scene-change marker",
         cm->sceneChange_btn && cm->sceneChange_btn->transform().childCount() > 0},
        {"buttons", cm->help_btn && cm->revive_btn && cm->repair_btn && cm->heal_btn &&
                        cm->attack_btn && cm->change_btn && cm->ui_Interact && cm->ui_Resrt},
        {"life points", cm->lifeValue > 0},
        // The hunter.
        {"hunter named Enemy", enemy->gameObject()->name() == "Enemy"},
        {"enemyBody", enemy->enemyBody != nullptr},
        {"hunter agent", enemy->agent != nullptr},
        {"hunter animation", enemy->animator && enemy->animator->controller},
        {"hunter capsule", enemy->gameObject()->GetComponent<eng::CapsuleCollider>() != nullptr},
        // The camera.
        {"main camera", eng::Camera::main() != nullptr},
        {"camera shake", CameraManager::Instance && CameraManager::Instance->selfCamera},
    });
}

// Parameters, states and events are tied to the code by plain strings, so a renamed one still
// compiles and shows up only here. The lookups return an index where 0 is a valid find, hence the
// comparisons with >= 0.
TEST(GameSceneTest, TheAnimationControllersCarryWhatTheCodeWritesAndTheEvents) {
    GameScene s;
    auto* playerAnim = s.Find("PlayerArmature")->GetComponent<eng::Animator>();
    ASSERT_TRUE(playerAnim && playerAnim->controller);
    const eng::AnimatorController& pc = *playerAnim->controller;
    for (const char* p : {"Speed", "MotionSpeed", "Grounded", "Jump", "FreeFall", "Repair", "Hurt",
                          "Death", "Heal", "Camera"}) {
        EXPECT_GE(pc.FindParameter(p), 0) << p;
    }
    EXPECT_GE(pc.FindState("Attack"), 0);
    // The same four events are required of the hunter's Attack state below, as the human's
    // character and the hunter both carry a MeleeWeapon whose blow is driven by them.
    for (const char* e : {"BeginAttackEvent", "StartTrackEvent", "AttackEvent", "EndAttackEvent"})
        EXPECT_TRUE(HasEvent(pc, "Attack", e)) << e;
    EXPECT_TRUE(HasEvent(pc, "Jump", "JumpSoundEvent"));

    const eng::AnimatorController& hc = *EnemyAI::Instance->animator->controller;
    for (const char* st : {"Run", "IdleLookAround", "Attack", "Dazzy"})
        EXPECT_GE(hc.FindState(st), 0) << st;
    EXPECT_GE(hc.FindParameter("isDazzy"), 0);
    for (const char* e : {"BeginAttackEvent", "StartTrackEvent", "AttackEvent", "EndAttackEvent"})
        EXPECT_TRUE(HasEvent(hc, "Attack", e)) << e;

    for (eng::Transform* t : GameSys::Instance->aiPlayers) {
        auto* anim = t->gameObject()->GetComponent<eng::Animator>();
        // An ASSERT, because the loop below follows the controller pointer; a student without one
        // ends the test with its name.
        ASSERT_TRUE(anim && anim->controller) << t->gameObject()->name();
        for (const char* p : {"BeAttack", "Death", "Repair", "Speed", "MotionSpeed"})
            EXPECT_GE(anim->controller->FindParameter(p), 0) << p;
    }
}

// Runs a complete attack through the real scene: Attack starts the animation, its events open and
// close the weapon's blow, and the student's loss of life is the proof. A break at any link, such
// as a missing event, a wrong layer mask or an unset attack point, leaves hpValue unchanged.
TEST(GameSceneTest, TheHuntersSwingHitsAStudentInFrontThroughItsEvents) {
    GameScene s;
    // The hunter's weapon: its points, effects and mask; its animation's events reach it.
    EnemyAI* enemy = EnemyAI::Instance;
    auto* weapon = enemy->gameObject()->GetComponent<MeleeWeapon>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->m_Owner, enemy->gameObject());
    EXPECT_TRUE(weapon->hitParticlePrefab && weapon->hitTrackParticlePrefab);
    EXPECT_TRUE(weapon->targetLayers.Contains(Layer("Player")));
    // Without this check an empty list would pass the loop below, which would then have nothing to
    // look at.
    ASSERT_FALSE(weapon->attackPoints.empty());
    for (const AttackPoint& p : weapon->attackPoints) EXPECT_NE(p.attackRoot, nullptr);
    auto* humanWeapon = s.Find("PlayerArmature")->GetComponent<MeleeWeapon>();
    ASSERT_NE(humanWeapon, nullptr);
    EXPECT_EQ(humanWeapon->m_Owner, s.Find("PlayerArmature"));
    EXPECT_FALSE(humanWeapon->attackPoints.empty());

    // A student 1.4 m in front of the hunter, the hunter locked on it: one swing, one blow.
    AiPlayer* student = GameSys::Instance->aiPlayers[0]->gameObject()->GetComponent<AiPlayer>();
    student->isPause = true;
    enemy->isPause = true;
    // Placed along the hunter's own facing, so the test holds wherever the scene puts it: a hunter
    // at (2, 0, 3) facing +z gets the student at (2, 0, 4.4).
    const eng::Vec3 at = enemy->transform().position() + enemy->transform().forward() * 1.4f;
    student->agent->Warp(at);
    s.loop.RunFrames(2);
    enemy->lockedPlayer = &student->transform();
    // Read after the two frames that follow the warp and right before the swing, so the difference
    // measured below belongs to this attack alone.
    const int hp = student->hpValue;
    enemy->Attack();
    // Run turns seconds into whole frames, rounded to the nearest; with frames of 1/50 s this is
    // 50. The second has to cover the swing up to its closing event.
    s.Run(1.0);
    // Equality rather than "less than": it fails when the swing misses and also when one swing
    // lands two blows.
    EXPECT_EQ(student->hpValue, hp - 1) << "the swing's events opened and closed the blow";
    // The suffix is part of the name searched for, so the scene's own HitBurst object cannot
    // satisfy this check.
    EXPECT_NE(s.app.Find("HitBurst (Clone)"), nullptr)
        << "the impact burst is a copy of the scene's";
    // Still false when the second is over, so the cool-down has to outlast what remains of the run
    // after the attack event. Running longer above could let it expire and fail this line.
    EXPECT_FALSE(enemy->canAtk) << "the attack event started the cool-down";
}

// machines, machinesTransList and pathList are parallel lists: entry i of each belongs to the same
// machine. The distances below prove the pairing, so reordering one list without the others fails
// here.
TEST(GameSceneTest, TheMachinesHaveUniqueNamesAndWhatTheCharactersMeet) {
    GameScene s;
    GameSys* sys = GameSys::Instance;
    std::set<std::string> names;
    for (size_t i = 0; i < sys->machines.size(); ++i) {
        Machine* m = sys->machines[i];
        eng::GameObject* go = m->gameObject();
        names.insert(go->name());
        EXPECT_EQ(go->transform().parent()->gameObject()->name(), "Machine");
        EXPECT_EQ(go->layer(), Layer("Machine")) << go->name();
        EXPECT_TRUE(go->CompareTag("Machine")) << go->name();
        EXPECT_NE(go->GetComponent<eng::Outline>(), nullptr) << go->name();
        // The sphere exists only once the machine has started, which the single frame run by the
        // fixture after loading the scene provides.
        EXPECT_NE(m->checkCollider, nullptr) << "the trigger sphere added when started";
        EXPECT_GT(go->GetComponentsInChildren<eng::MeshRenderer>().size(), 0u) << go->name();
        // The arrival point stands in front of its machine, the patrol point further out.
        const float arrive =
            eng::Distance(sys->machinesTransList[i]->position(), go->transform().position());
        EXPECT_LT(arrive, 1.5f) << go->name();
        EXPECT_LT(eng::Distance(sys->pathList[i]->position(), go->transform().position()), 4.0f)
            << "patrol point " << i << " pairs with machine " << i;
        // A student's machine search (5 m around its body) finds only its own machine.
        for (size_t j = 0; j < sys->machines.size(); ++j) {
            if (j == i) continue;
            // Measured from the arrival point, where a student stands to work. The own machine is
            // under 1.5 m away and the others over 6 m, which leaves a metre of margin beyond the
            // 5 m search.
            EXPECT_GT(eng::Distance(sys->machinesTransList[i]->position(),
                                    sys->machines[j]->transform().position()),
                      6.0f)
                << i << " and " << j;
        }
    }
    // A set drops duplicates, so five names prove both that there are five machines and that no
    // two share a name.
    EXPECT_EQ(names.size(), 5u);
}

TEST(GameSceneTest, TheStudentsAreSetUpInTheOrderTheMatchReadsThem) {
    GameScene s;
    GameSys* sys = GameSys::Instance;
    std::set<AIPlayerType> skills;
    std::set<std::string> names;
    for (size_t i = 0; i < sys->aiPlayers.size(); ++i) {
        eng::GameObject* go = sys->aiPlayers[i]->gameObject();
        names.insert(go->name());
        AiPlayer* ai = go->GetComponent<AiPlayer>();
        ASSERT_NE(ai, nullptr) << go->name();
        skills.insert(ai->aiType);
        EXPECT_TRUE(go->CompareTag("Player")) << go->name();
        EXPECT_EQ(go->layer(), Layer("Player")) << go->name();
        EXPECT_EQ(go->transform().childCount(), 1)
            << "a second child would be taken for a disguise";
        EXPECT_NE(go->GetComponent<eng::NavMeshAgent>(), nullptr);
        EXPECT_NE(go->GetComponent<AiInteractable>(), nullptr);
        EXPECT_NE(go->GetComponent<eng::Outline>(), nullptr);
        bool trigger = false;
        for (auto* c : go->GetComponents<eng::Collider>()) trigger = trigger || c->isTrigger();
        EXPECT_TRUE(trigger) << go->name();
        EXPECT_EQ(go->activeSelf(), i < 3) << "entry 3 joins only when the human hunts";
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(skills.size(), 3u) << "a mix of skills";
    // Entries 0, 1, 2, 3 play characters 2, 1, 3, 0; the bodies carry their names, as the tips
    // name them.
    EXPECT_EQ(sys->aiPlayers[0]->GetChild(0)->gameObject()->name(), "崔西");
    EXPECT_EQ(sys->aiPlayers[1]->GetChild(0)->gameObject()->name(), "小丽");
    EXPECT_EQ(sys->aiPlayers[2]->GetChild(0)->gameObject()->name(), "斯蒂文");
    EXPECT_EQ(sys->aiPlayers[3]->GetChild(0)->gameObject()->name(), "迪西");
}

// The third argument is the chosen hider, so index 2 has to reappear as the one active entry of
// hiderModelList and as currentGo.
TEST(GameSceneTest, TheCharacterModelsAreDistinctAndTheChosenOneIsShown) {
    GameScene s(true, 4, 2);
    CharacterManager* cm = CharacterManager::Instance;
    // Compares mesh addresses, not contents: two models drawing the same shared mesh would
    // collapse into one entry and bring the size below 4 + 3 = 7.
    std::set<const eng::Mesh*> bodies;
    for (auto* list : {&cm->hiderModelList, &cm->hunterModelList}) {
        for (eng::GameObject* m : *list) {
            ASSERT_NE(m, nullptr);
            ASSERT_GT(m->transform().childCount(), 0);
            auto* r = m->transform().GetChild(0)->gameObject()->GetComponent<eng::MeshRenderer>();
            ASSERT_NE(r, nullptr) << "the body renderer is the model's first child";
            bodies.insert(r->mesh.get());
        }
    }
    EXPECT_EQ(bodies.size(), 7u);
    for (size_t i = 0; i < cm->hiderModelList.size(); ++i)
        EXPECT_EQ(cm->hiderModelList[i]->activeSelf(), i == 2) << i;
    EXPECT_EQ(cm->currentGo, cm->hiderModelList[2]);
    // The hunters are hidden through their common parent, so the active flags of the single models
    // say nothing about what is visible here.
    EXPECT_FALSE(cm->hunterModelListParent->activeSelf());
}

// Checks the scene on both sides of the hand-over. The first half needs the cut-scene still
// running, one frame after the load; the second needs it finished, so a longer intro would also
// need a longer Run between them.
TEST(GameSceneTest, TheIntroPlaysThenHandsTheMatchToTheGuide) {
    GameScene s;
    GameSys* sys = GameSys::Instance;
    auto* tm = sys->timeline->GetComponent<TimelineManager>();
    ASSERT_NE(tm, nullptr);
    ASSERT_EQ(tm->enemyList.size(), 3u);
    ASSERT_NE(tm->director, nullptr);
    EXPECT_TRUE(tm->director->isPlaying()) << "the cut-scene plays from the first frame";
    eng::CutsceneTrack* track = tm->director->FindTrack("Enemy");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->kind, eng::CutsceneTrackKind::Animation);
    EXPECT_FALSE(track->clips.empty());
    // The binding is compared with entry 0 of enemyList, the object already in the track, because
    // casting replaces it only for a human hunter.
    EXPECT_EQ(track->binding.get(), tm->enemyList[0]) << "a hider's intro keeps the first hunter";
    EXPECT_FALSE(tm->endCG);

    s.Run(5.0);
    EXPECT_TRUE(tm->endCG);
    EXPECT_FALSE(sys->timeline->activeSelf());
    EXPECT_FALSE(sys->startScene->activeSelf());
    EXPECT_FALSE(sys->tranferBg->activeSelf());
    EXPECT_TRUE(sys->playerUI->activeSelf());
    EXPECT_TRUE(GameManager::Instance->gamePanel->gameObject()->activeSelf());
    // A tolerance instead of equality, as the character has been simulated for some frames since
    // it was placed and may have settled a little.
    EXPECT_LT(eng::Distance(sys->player->transform().position(),
                            sys->startPosition->transform().position()),
              0.5f);
    auto* follow = eng::Camera::main()->gameObject()->GetComponent<FollowCamera>();
    ASSERT_NE(follow, nullptr);
    // target is a Transform while cameraTarget is an object, so the address of that object's
    // transform is what has to match.
    EXPECT_EQ(follow->target, &ThirdPersonController::Instance->cameraTarget->transform())
        << "the follow camera took over when the cut-scene stopped";
}

// Hunter index 6 corresponds to entry 2 of both enemyList and hunterModelList, an offset of 4; the
// fixture's default index 4 would correspond to entry 0. Entry 2 is used so that a binding left at
// the first hunter fails.
TEST(GameSceneTest, AHumanHuntersIntroShowsTheChosenHunter) {
    GameScene s(false, 6);
    auto* tm = GameSys::Instance->timeline->GetComponent<TimelineManager>();
    ASSERT_NE(tm, nullptr);
    // Checked before the run, because the casting has to be in place while the cut-scene plays,
    // not just by its end.
    EXPECT_EQ(tm->director->FindTrack("Enemy")->binding.get(), tm->enemyList[2]);
    s.Run(5.0);
    GameSys* sys = GameSys::Instance;
    // A human hunter begins at hunterPosition; the hider's test above measures the same distance
    // from startPosition.
    EXPECT_LT(eng::Distance(sys->player->transform().position(),
                            sys->hunterPosition->transform().position()),
              0.5f);
    EXPECT_TRUE(sys->aiPlayers[3]->gameObject()->activeSelf()) << "the fourth student joins";
    EXPECT_TRUE(CharacterManager::Instance->hunterModelList[2]->activeSelf());
}

}  // namespace

namespace {

// The court's centre circle: every painted segment lies along the ring (its long side on the
// tangent), so the ring reads as a circle and not as spokes.
TEST(GameSceneTest, TheCourtsCentreCircleIsARingNotSpokes) {
    GameScene s;
    std::vector<eng::Transform*> segments;
    for (eng::MeshRenderer* r : s.app.FindObjectsOfType<eng::MeshRenderer>()) {
        if (r->gameObject()->name() == "LineCircle") segments.push_back(&r->transform());
    }
    // Guards the averaging below against division by zero, and keeps an empty or renamed set of
    // segments from passing with nothing checked.
    ASSERT_GE(segments.size(), 8u);
    eng::Vec3 centre{};
    for (eng::Transform* t : segments) centre = centre + t->position();
    // The mean of the positions is the circle's centre as long as the segments are spread evenly
    // round it; a gap on one side would pull it off and tilt the radial directions.
    centre = centre * (1.0f / static_cast<float>(segments.size()));
    for (eng::Transform* t : segments) {
        eng::Vec3 radial = t->position() - centre;
        radial.y = 0.0f;
        const eng::Vec3 along = t->rotation() * eng::Vec3::Right();  // the segment's long side
        // A dot product of unit vectors is the cosine of their angle, so below 0.05 means within
        // about 3 degrees of a right angle. For a segment due +x of the centre, radial is (1, 0,
        // 0) and its long side has to run along z. A spoke gives 1 or -1, and fabs catches both.
        EXPECT_LT(std::fabs(eng::Dot(radial.Normalized(), along)), 0.05f)
            << "a segment at " << t->position().x << ", " << t->position().z;
    }
}

// Knocked down, the player's body lies towards the camera behind it, above the floor, so it
// neither sinks into the floor nor lies inside the machine it faces; the AI students lie
// forward as before.
TEST(GameSceneTest, APlayerKnockedDownLiesBackTowardsTheCameraAboveTheFloor) {
    // Evaluates the pose directly from the rig's settings instead of knocking the player down in a
    // match, so each hider model is checked, including those not shown.
    GameScene s;
    for (eng::GameObject* model : CharacterManager::Instance->hiderModelList) {
        auto* rig = model->GetComponent<eng::PoseRig>();
        ASSERT_NE(rig, nullptr);
        eng::PoseInput in;
        in.down = true;
        in.downYaw = rig->downYaw;
        const eng::Pose pose = eng::EvaluatePose(in, rig->runSpeed);
        // The head's place in the model once down: model space, +z ahead of the character.
        const eng::Vec3 neck = rig->head->parent()->localPosition() + rig->head->localPosition();
        // The root rotation swings the head about the model's origin and the offset then shifts
        // it. A head 1.4 m up, tipped straight back by 90 degrees, lands at z = -1.4 before the
        // offset, well past the limit of -0.8 below.
        const eng::Vec3 head = pose.rootOffset + pose.rootRotation * neck;
        EXPECT_LT(head.z, -0.8f) << model->name() << ": head behind the feet, towards the camera";
        EXPECT_GT(head.y, 0.1f) << model->name() << ": above the floor";
    }
    eng::GameObject* student = s.Find("AIPlayer1");
    ASSERT_NE(student, nullptr);
    // Searches the children too, since a student's body is a child object, whereas the player's
    // models carry the rig themselves.
    auto* aiRig = student->GetComponentInChildren<eng::PoseRig>();
    ASSERT_NE(aiRig, nullptr);
    EXPECT_FLOAT_EQ(aiRig->downYaw, 0.0f);
}

// The follow camera knows the school: the fence's inside and the tree crowns to look past.
TEST(GameSceneTest, TheFollowCameraKnowsTheLevelsBoxAndTheTreeCrowns) {
    GameScene s;
    auto* follow = eng::Camera::main()->gameObject()->GetComponent<FollowCamera>();
    ASSERT_NE(follow, nullptr);
    // Fails for a box left unset, where both corners are equal, as well as for swapped corners.
    EXPECT_LT(follow->levelMin.x, follow->levelMax.x);
    EXPECT_LT(follow->levelMax.x, 30.0f) << "inside the fence";
    // An exact count, so adding or removing an occluder in the level has to be matched here.
    EXPECT_EQ(follow->occluders.size(), 5u);
}

}  // namespace
