// The hider's disguise: the change button and its cool-down, scene props and their videos, the
// copy of an aimed object, the cloak, and what the AI hunter makes of a disguised player.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/character/Machine.h"
#include "tests/content/disguise/DisguiseScene.h"

using disguisetest::Click;
using disguisetest::DisguiseScene;
using disguisetest::TraceLines;

namespace {

std::string DisguiseLine(int form) {
    return "\"form\":" + std::to_string(form);
}

}  // namespace

TEST(Disguise, TheChangeButtonTogglesOnceWithinItsCoolDown) {
    DisguiseScene s;
    CharacterManager* cm = s.cm;
    ASSERT_EQ(cm->propList.size(), 12u);
    const int form = cm->currentPropIndex;
    ASSERT_GE(form, 0);
    ASSERT_LT(form, 12);

    ASSERT_TRUE(Click(cm->change_btn));
    EXPECT_TRUE(cm->isProp);
    EXPECT_FALSE(s.body->activeSelf());
    EXPECT_EQ(s.ShownForm(), form);
    EXPECT_FLOAT_EQ(s.PivotHeight(), 0.6f);
    EXPECT_FLOAT_EQ(cm->changeTime, cm->changeCD);

    // A second press within the 2.5 s changes nothing.
    s.Run(1.0);
    Click(cm->change_btn);
    EXPECT_TRUE(cm->isProp);
    s.Run(1.3);
    Click(cm->change_btn);
    EXPECT_TRUE(cm->isProp) << "0.2 s of cool-down left still blocks";
    const float dial = cm->changeCDImage->fillAmount();
    EXPECT_NEAR(dial, cm->changeTime / cm->changeCD, 0.01f);
    EXPECT_GT(dial, 0.0f);

    // Once less than 0.1 s is left the press turns the hider back, and the cool-down runs again.
    s.Run(0.2);
    ASSERT_LT(cm->changeTime, CharacterManager::kChangeBlockedFrom);
    Click(cm->change_btn);
    EXPECT_FALSE(cm->isProp);
    EXPECT_TRUE(s.body->activeSelf());
    EXPECT_EQ(s.ShownForm(), -1);
    EXPECT_FLOAT_EQ(s.PivotHeight(), 1.375f);
    s.Step();
    Click(cm->change_btn);
    EXPECT_FALSE(cm->isProp) << "turning back started the cool-down again";

    const auto lines = TraceLines("disguise");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(DisguiseLine(form)), std::string::npos);
    EXPECT_NE(lines[1].find(DisguiseLine(-1)), std::string::npos);
}

TEST(Disguise, ASceneChangeStartsNoCoolDownAndBecomesTheChangeButtonsForm) {
    DisguiseScene s;
    CharacterManager* cm = s.cm;
    const int kind = (cm->currentPropIndex + 5) % 12;  // not the drawn form
    PropInteract* prop = s.AddSceneProp(kind, {0, 0, 10});
    eng::Ref<eng::GameObject> propGo(prop->gameObject());

    s.Teleport({0, 0, 10});
    EXPECT_TRUE(cm->sceneChange_btn->activeSelf());
    EXPECT_EQ(cm->currentPropInteract.get(), prop);
    EXPECT_TRUE(prop->outline->enabled());

    ASSERT_TRUE(Click(cm->sceneChange_btn));
    EXPECT_TRUE(cm->isProp);
    EXPECT_EQ(s.ShownForm(), kind);
    EXPECT_EQ(cm->currentPropIndex, kind);
    EXPECT_EQ(cm->changeNum, 2);
    EXPECT_LT(cm->changeTime, CharacterManager::kChangeBlockedFrom);
    EXPECT_FALSE(cm->sceneChange_btn->activeSelf());
    EXPECT_EQ(cm->currentPropInteract.get(), nullptr);
    s.Step();
    EXPECT_FALSE(propGo) << "the scene prop left the level";

    // No cool-down: the change button turns back at once, and then into the prop's kind.
    Click(cm->change_btn);
    EXPECT_FALSE(cm->isProp);
    s.Run(2.5);
    Click(cm->change_btn);
    EXPECT_EQ(s.ShownForm(), kind);

    // Another scene prop while the trigger reach of the gone one is over: nothing dangles.
    PropInteract* second = s.AddSceneProp(1, {10, 0, 10});
    s.Teleport({10, 0, 10});
    EXPECT_EQ(cm->currentPropInteract.get(), second);
}

TEST(Disguise, TheFourthSceneChangeAsksForAVideoAndThePropGoesEitherWay) {
    DisguiseScene s({.adverts = true});
    CharacterManager* cm = s.cm;
    ASSERT_NE(s.ad->ggtype, 0);

    auto useProp = [&](int type, float x) {
        PropInteract* prop = s.AddSceneProp(type, {x, 0, 20});
        eng::Ref<eng::GameObject> go(prop->gameObject());
        s.Teleport({x, 0, 20});
        EXPECT_TRUE(cm->sceneChange_btn->activeSelf());
        Click(cm->sceneChange_btn);
        s.Step();
        EXPECT_FALSE(go) << "prop " << type << " is gone";
    };
    for (int i = 0; i < 3; ++i) useProp(i, 5.0f * static_cast<float>(i));
    EXPECT_EQ(cm->changeNum, 0);
    EXPECT_EQ(s.ShownForm(), 2);
    EXPECT_EQ(s.platform->CountCalls("showVideo"), 0);

    // The marker on the scene-change button shows that the next change costs a video.
    cm->ChangeHuman();
    s.AddSceneProp(7, {20, 0, 20});
    s.Teleport({20, 0, 20});
    EXPECT_TRUE(cm->sceneChange_btn->transform().GetChild(0)->gameObject()->activeSelf());

    // A declined video: the prop is gone, the hider stays human.
    Click(cm->sceneChange_btn);
    s.Step();
    EXPECT_EQ(s.platform->CountCalls("showVideo"), 1);
    EXPECT_FALSE(cm->isProp);
    s.ad->onVideoFailed();
    s.ad->onVideoClose();
    EXPECT_FALSE(cm->isProp);
    EXPECT_TRUE(s.app.Find("Prop_Jita_0") == nullptr);

    // A watched video: the change happens when it completes.
    useProp(9, 25.0f);
    EXPECT_EQ(s.platform->CountCalls("showVideo"), 2);
    EXPECT_FALSE(cm->isProp);
    s.ad->onVideoComplete();
    EXPECT_TRUE(cm->isProp);
    EXPECT_EQ(s.ShownForm(), 9);
    EXPECT_EQ(cm->changeNum, 0);
}

TEST(Disguise, ChangingAtAMachineStopsOnlyThePlayersOwnRepair) {
    for (bool ownRepair : {true, false}) {
        SCOPED_TRACE(ownRepair ? "the player repairs" : "a team-mate repairs");
        DisguiseScene s;
        auto* go = s.app.CreateObject("Machine0");
        go->SetLayer(disguisetest::Layer("Machine"));
        go->SetTag("Machine");
        go->transform().SetPosition({0, 0, 2});
        Machine* machine = go->AddComponent<Machine>();
        eng::GameObject* mate = s.app.CreateObject("AIPlayer1");
        s.Step();
        s.cm->currentMachine = machine;
        if (ownRepair) {
            s.tpc->RepairMachine();
        } else {
            machine->StartRepair(mate);
        }
        ASSERT_TRUE(machine->isStart);

        Click(s.cm->change_btn);
        EXPECT_TRUE(s.cm->isProp);
        EXPECT_FALSE(s.cm->repair);
        EXPECT_EQ(machine->isStart, !ownRepair);
        EXPECT_EQ(machine->repairPlayer, ownRepair ? nullptr : mate);
    }
}

TEST(Disguise, ACopyOfTheSelectedObjectIsWornAndASecondCopyKeepsOnlyTheNewest) {
    DisguiseScene s;
    CharacterManager* cm = s.cm;
    eng::GameObject* cone = s.AddCopyable({3, 0, 3}, 30.0f, 0);
    cone->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    eng::GameObject* plant = s.AddCopyable({-3, 0, 3}, -45.0f, 1);
    s.Step();
    eng::Transform* initialPos = cm->initialPos;
    ASSERT_EQ(initialPos->childCount(), 1) << "the fixed first child";

    cm->selectedObj = cone->GetComponent<eng::Collider>();
    cm->ui_Interact->SetActive(true);
    s.app.input().interact = true;
    ASSERT_TRUE(Click(cm->ui_Interact));
    ASSERT_EQ(initialPos->childCount(), 2);
    eng::GameObject* copy = initialPos->GetChild(1)->gameObject();
    EXPECT_TRUE(cm->isObject);
    EXPECT_FALSE(s.body->activeSelf());
    EXPECT_FALSE(cm->ui_Interact->activeSelf());
    EXPECT_TRUE(cm->ui_Resrt->activeSelf());
    EXPECT_FALSE(s.app.input().interact);
    EXPECT_EQ(copy->layer(), disguisetest::Layer("Player"));
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->transform().localPosition(), eng::Vec3::Zero());
    EXPECT_NEAR(eng::Angle(copy->transform().localRotation() * eng::Vec3::Forward(),
                           cone->transform().rotation() * eng::Vec3::Forward()),
                0.0f, 0.01f);
    EXPECT_EQ(copy->transform().localScale(), cone->transform().localScale());
    EXPECT_FALSE(copy->GetComponent<eng::Outline>()->enabled()) << "the disguise does not glow";
    EXPECT_NE(copy->GetComponent<eng::MeshRenderer>(), nullptr);

    // Two more copies, the second in the same frame: only the newest stays.
    cm->selectedObj = plant->GetComponent<eng::Collider>();
    cm->ChangeSelectedObject();
    cm->selectedObj = cone->GetComponent<eng::Collider>();
    cm->ChangeSelectedObject();
    ASSERT_EQ(initialPos->childCount(), 2);
    EXPECT_EQ(initialPos->GetChild(1)->gameObject()->name(), cone->name() + " (Clone)");
    s.Step();
    EXPECT_EQ(initialPos->childCount(), 2);
    EXPECT_EQ(s.app.FindObjectsOfType<eng::Outline>().size(), 3u)
        << "cone, plant and one copy (the hunter is absent)";
    EXPECT_NE(s.app.Find("PottedPlant_0"), nullptr) << "the original stays in the level";

    // The reset button drops the copy and shows the body.
    ASSERT_TRUE(Click(cm->ui_Resrt));
    EXPECT_FALSE(cm->isObject);
    EXPECT_EQ(initialPos->childCount(), 1);
    EXPECT_TRUE(s.body->activeSelf());
    EXPECT_FALSE(cm->ui_Resrt->activeSelf());

    // Nothing selected (or the selection gone): the interact button changes nothing.
    cm->selectedObj = plant->GetComponent<eng::Collider>();
    s.app.Destroy(plant);
    s.Step();
    cm->ChangeSelectedObject();
    EXPECT_FALSE(cm->isObject);
    EXPECT_EQ(initialPos->childCount(), 1);
}

TEST(Disguise, TheThreeAppearancesExcludeEachOther) {
    DisguiseScene s;
    CharacterManager* cm = s.cm;
    eng::GameObject* cone = s.AddCopyable({3, 0, 3});
    s.Step();
    auto copies = [&] { return cm->initialPos->childCount() - 1; };

    // A form, then a copy: the form goes.
    cm->ChangePropByScene(4);
    cm->selectedObj = cone->GetComponent<eng::Collider>();
    cm->ChangeSelectedObject();
    EXPECT_FALSE(cm->isProp);
    EXPECT_EQ(s.ShownForm(), -1);
    EXPECT_TRUE(cm->isObject);
    EXPECT_EQ(copies(), 1);

    // A copy, then the change button: back to the body, the copy dropped.
    Click(cm->change_btn);
    EXPECT_FALSE(cm->isObject);
    EXPECT_FALSE(cm->isProp);
    EXPECT_TRUE(s.body->activeSelf());
    EXPECT_EQ(copies(), 0);
    EXPECT_FALSE(cm->ui_Resrt->activeSelf());

    // A copy, then a scene prop's form: the copy goes.
    cm->ChangeSelectedObject();
    cm->ChangePropByScene(6);
    EXPECT_FALSE(cm->isObject);
    EXPECT_EQ(copies(), 0);
    EXPECT_EQ(s.ShownForm(), 6);
    EXPECT_FALSE(s.body->activeSelf());

    // Bad kinds change nothing.
    cm->ChangePropByScene(12);
    cm->ChangePropByType(-1);
    EXPECT_EQ(s.ShownForm(), 6);
    EXPECT_EQ(cm->changeNum, 3);
}

TEST(Disguise, TheCloakEndFindsTheRendererOfTheCurrentModel) {
    DisguiseScene s;
    CharacterManager* cm = s.cm;
    cm->currentGo = s.model;
    cm->skinMeshRender = nullptr;

    cm->Invisible();
    EXPECT_TRUE(cm->isInvisible);
    EXPECT_FLOAT_EQ(s.modelRenderer->material()->GetFloat("_AlphaScale", 1.0f), 0.3f);
    // The renderer is forgotten meanwhile; the end looks it up on the model in use.
    cm->skinMeshRender = nullptr;
    s.Run(2.0);
    cm->Invisible();  // a second cloak adds a second end; the first one due ends both
    s.Run(2.9);
    EXPECT_TRUE(cm->isInvisible);
    s.Run(0.2);
    EXPECT_FALSE(cm->isInvisible);
    EXPECT_EQ(cm->skinMeshRender, s.modelRenderer);
    EXPECT_FLOAT_EQ(s.modelRenderer->material()->GetFloat("_AlphaScale", 0.0f), 1.0f);
    EXPECT_FALSE(s.modelRenderer->material()->IsTranslucent());
}

TEST(Disguise, TheHunterLosesAndLocksADisguisedHiderOnlyByChance) {
    DisguiseScene s({.seed = 11});
    EnemyAI* hunter = s.AddHunterAI({0, 0, 0});
    CharacterManager* cm = s.cm;
    s.Teleport({0, 0, 2});
    eng::Transform* me = &s.player->transform();
    eng::Transform* elsewhere = &s.app.CreateObject("Elsewhere")->transform();

    // Taking a form: the hunter drops its target on one draw in two.
    int drops = 0;
    for (int i = 0; i < 200; ++i) {
        hunter->lockedPlayer = me;
        eng::Random script = s.app.random();
        const bool drop = script.Range(0, 10) >= 5;
        cm->ChangePropByScene(i % 12);
        ASSERT_EQ(hunter->lockedPlayer, drop ? nullptr : me);
        drops += drop ? 1 : 0;
    }
    EXPECT_GT(drops, 60);
    EXPECT_LT(drops, 140);
    ASSERT_TRUE(cm->isProp);

    // In view and disguised: rolled only while lockTimer is below 0.1.
    int locks = 0;
    for (int i = 0; i < 200; ++i) {
        hunter->lockedPlayer = elsewhere;
        hunter->lockTimer = 0.05f;
        eng::Random script = s.app.random();
        const bool lock = script.Range(0, 10) >= 5;
        eng::Transform* got = hunter->GetClosestPlayer();
        ASSERT_EQ(got, lock ? me : nullptr);
        ASSERT_EQ(hunter->lockedPlayer, lock ? me : nullptr);
        locks += lock ? 1 : 0;
    }
    EXPECT_GT(locks, 60);
    EXPECT_LT(locks, 140);
    hunter->lockedPlayer = elsewhere;
    hunter->lockTimer = 0.1f;
    eng::Random before = s.app.random();
    EXPECT_EQ(hunter->GetClosestPlayer(), nullptr);
    EXPECT_EQ(hunter->lockedPlayer, elsewhere);
    EXPECT_EQ(before.NextU32(), s.app.random().NextU32()) << "no roll while the lock holds";

    // Back to human by the change button: seen and locked at once.
    Click(cm->change_btn);
    ASSERT_FALSE(cm->isProp);
    EXPECT_EQ(hunter->GetClosestPlayer(), me);
}
