// The loadout's prop buttons and the effects of the six props.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/character/Machine.h"
#include "tests/content/disguise/DisguiseScene.h"

using disguisetest::Click;
using disguisetest::DisguiseScene;
using disguisetest::TraceLines;

namespace {

// The path also serves as the sprite's name, so a slot's icon can be recognised later by comparing
// sprite->name with the path.
void RegisterIcon(eng::Application& app, const std::string& path) {
    app.RegisterAsset<eng::ui::Sprite>(path, eng::ui::Sprite::Create(path, 4, 4));
}

}  // namespace

TEST(PropButtons, EachLoadoutPropIsOneButtonThatWorksOnce) {
    DisguiseScene s;
    RegisterIcon(s.app, "PeekIcon/yxcz_daoju_2");
    RegisterIcon(s.app, "PeekIcon/yxcz_daoju_7");
    CharacterManager* cm = s.cm;
    const auto& slots = cm->propShopList;

    cm->SetPropInGame({"speedShoes", "ITill"});
    EXPECT_EQ(cm->usePropInGameList, (std::vector<std::string>{"speedShoes", "ITill"}));
    ASSERT_TRUE(slots[0]->activeSelf());
    ASSERT_TRUE(slots[1]->activeSelf());
    EXPECT_FALSE(slots[2]->activeSelf()) << "a slot beyond the loadout keeps its scene state";
    EXPECT_EQ(slots[0]->GetComponent<eng::ui::Image>()->sprite->name, "PeekIcon/yxcz_daoju_2");
    EXPECT_EQ(slots[1]->GetComponent<eng::ui::Image>()->sprite->name, "PeekIcon/yxcz_daoju_7");

    ASSERT_TRUE(Click(slots[1]));
    EXPECT_TRUE(cm->iTill);
    EXPECT_FALSE(slots[1]->activeSelf());
    EXPECT_FALSE(Click(slots[1])) << "a hidden button does not press";
    ASSERT_TRUE(Click(slots[0]));
    EXPECT_FLOAT_EQ(s.tpc->MoveSpeed, 10.0f);
    EXPECT_FALSE(slots[0]->activeSelf());

    // The trace follows the order of the presses, not of the loadout: slot 1 was pressed first, so
    // ITill comes before speedShoes. The refused press on the hidden slot adds no line.
    const auto used = TraceLines("prop_used");
    ASSERT_EQ(used.size(), 2u);
    EXPECT_NE(used[0].find("\"key\":\"ITill\""), std::string::npos);
    EXPECT_NE(used[1].find("\"key\":\"speedShoes\""), std::string::npos);
}

TEST(PropButtons, UnknownKeysAndLongLoadoutsDoNoHarm) {
    DisguiseScene s;
    CharacterManager* cm = s.cm;
    const int life = cm->lifeValue;
    // Bad keys are not skipped: the empty key and rocket take slots 0 and 1, bloodBag takes slot
    // 2, and speedShoes finds no slot left.
    cm->SetPropInGame({"", "rocket", "bloodBag", "speedShoes"});  // four keys, three buttons
    for (eng::GameObject* slot : cm->propShopList) EXPECT_TRUE(slot->activeSelf());
    Click(cm->propShopList[0]);
    Click(cm->propShopList[1]);
    EXPECT_FALSE(cm->propShopList[1]->activeSelf());
    // An unknown key still uses up its button but has no effect and leaves no trace. bloodBag on
    // slot 2 stays unpressed, so lifeValue must not move.
    EXPECT_TRUE(TraceLines("prop_used").empty());
    EXPECT_EQ(cm->lifeValue, life);
    cm->OnPropClick("rocket");
    EXPECT_TRUE(TraceLines("prop_used").empty());

    // A second hand-over replaces the first: one press, one use.
    cm->SetPropInGame({"bloodBag"});
    // The press counts only if the new hand-over has shown slot 0 again and put bloodBag there in
    // place of the empty key.
    Click(cm->propShopList[0]);
    EXPECT_EQ(cm->lifeValue, life + 1);
    EXPECT_EQ(TraceLines("prop_used").size(), 1u);
}

TEST(Props, SpeedShoesTwiceHoldTenUntilFiveSecondsAfterTheSecondUse) {
    DisguiseScene s;
    ThirdPersonController* tpc = s.tpc;
    tpc->MoveSpeed = 4.0f;
    // Set beforehand, so that the false at the end can only come from the effect running out.
    tpc->sprintProp = true;
    s.cm->OnPropClick("speedShoes");
    EXPECT_FLOAT_EQ(tpc->MoveSpeed, 10.0f);
    s.Run(3.0);
    s.cm->OnPropClick("speedShoes");
    // The first use's end, due at 5 s, passes here without effect. The second's falls at 3 + 5 = 8
    // s, inside the next run from 7.9 to 8.1 s.
    s.Run(4.9);  // 7.9 s after the first use
    EXPECT_FLOAT_EQ(tpc->MoveSpeed, 10.0f);
    s.Run(0.2);
    EXPECT_FLOAT_EQ(tpc->MoveSpeed, 6.0f) << "6, not the 4 walked before";
    EXPECT_FALSE(tpc->sprintProp);
}

TEST(Props, ABloodBagHelpsOnlyAHider) {
    for (bool hider : {true, false}) {
        SCOPED_TRACE(hider ? "hider" : "hunter");
        DisguiseScene s({.hider = hider});
        s.cm->lifeValue = 0;
        // Starting at 0.4 leaves room below a full bar for the 0.2 gain: a hider ends at 0.6, a
        // hunter stays at 0.4.
        s.status->traAIPlayer->GetChild(4)
            ->GetChild(0)
            ->gameObject()
            ->GetComponent<eng::ui::Image>()
            ->SetFillAmount(0.4f);
        const float fill = s.HealthFill();
        s.cm->OnPropClick("bloodBag");
        s.Run(0.6);
        EXPECT_EQ(s.cm->lifeValue, hider ? 1 : 0);
        EXPECT_NEAR(s.HealthFill(), hider ? fill + 0.2f : fill, 1e-4f);
    }
}

TEST(Props, ThePillHalvesTheRestOfAHalfDecodedMachine) {
    for (bool pill : {true, false}) {
        SCOPED_TRACE(pill ? "with the pill" : "without");
        DisguiseScene s;
        auto* go = s.app.CreateObject("Machine0");
        go->SetLayer(disguisetest::Layer("Machine"));
        go->transform().SetPosition({0, 0, 30});
        Machine* machine = go->AddComponent<Machine>();
        eng::GameObject* mate = s.app.CreateObject("AIPlayer1");
        s.Step();
        // Half the work is already done, so the other half takes 20 s at normal speed and 10 s
        // with the pill. The pill is the player's, yet it speeds up the team-mate's repair too.
        machine->repairTimer = machine->repairTime / 2.0f;
        if (pill) s.cm->OnPropClick("ITill");
        machine->StartRepair(mate);
        const double expected = pill ? 10.0 : 20.0;
        // Completion is bracketed from 0.2 s before to 0.1 s after the expected moment: 9.8 and
        // 10.1 s with the pill, 19.8 and 20.1 s without.
        s.Run(expected - 0.2);
        EXPECT_FALSE(machine->RepairComplete);
        s.Run(0.3);
        EXPECT_TRUE(machine->RepairComplete);
    }
    // A fresh scene without a machine times the pill itself. Its 20 s outlast the 10 s repair
    // above, so that repair runs at the faster rate throughout.
    DisguiseScene s;
    s.cm->OnPropClick("ITill");
    s.Run(19.9);
    EXPECT_TRUE(s.cm->iTill);
    s.Run(0.2);
    EXPECT_FALSE(s.cm->iTill);
}

TEST(Props, ThePowderOutlinesTheOpponentsForFiveSeconds) {
    // Hider: the AI hunter's outline.
    {
        DisguiseScene s;
        EnemyAI* hunter = s.AddHunterAI({0, 0, 40});
        auto* outline = hunter->enemyBody->GetComponent<eng::Outline>();
        s.cm->OnPropClick("perspectivePowder");
        EXPECT_TRUE(outline->enabled());
        s.Run(4.9);
        EXPECT_TRUE(outline->enabled());
        s.Run(0.2);
        EXPECT_FALSE(outline->enabled());
    }
    // Hunter: every AI hider's outline.
    DisguiseScene s({.hider = false});
    std::vector<eng::Outline*> outlines;
    for (int i = 0; i < 2; ++i) {
        s.app.BeginBuild();
        auto* go = s.app.CreateObject("AIPlayer" + std::to_string(i + 1));
        s.app.CreateObject("body", &go->transform());
        outlines.push_back(go->AddComponent<eng::Outline>());
        // Outlines start disabled, so one that is enabled later was switched on by the powder. Two
        // hiders are used to show that the effect does not stop at the first.
        outlines.back()->SetEnabled(false);
        go->AddComponent<AiPlayer>()->isPause = true;
        s.app.EndBuild();
        s.sys->aiPlayers.push_back(&go->transform());
    }
    s.Step();
    s.cm->OnPropClick("perspectivePowder");
    for (eng::Outline* o : outlines) EXPECT_TRUE(o->enabled());
    s.Run(5.1);
    for (eng::Outline* o : outlines) EXPECT_FALSE(o->enabled());
}

TEST(Props, TheFlashDazzlesTheHunterAndTheCloakFadesThePlayer) {
    DisguiseScene s;
    EnemyAI* hunter = s.AddHunterAI({0, 0, 40});
    s.cm->OnPropClick("flashCamera");
    // Only the pending end calls are checked here, one on the hunter and one on the props
    // component; the dazzle is not run to its end at this point.
    EXPECT_TRUE(hunter->IsInvoking("EndDazzy"));
    EXPECT_TRUE(s.props->IsInvoking("EndFlashCamera"));

    // The cloak's end looks up the renderer on currentGo, so the model has to be set before the
    // prop is used.
    s.cm->currentGo = s.model;
    s.cm->OnPropClick("invisibleClothes");
    EXPECT_TRUE(s.cm->isInvisible);
    EXPECT_TRUE(s.modelRenderer->material()->IsTranslucent());
    s.Run(5.1);
    EXPECT_FALSE(s.cm->isInvisible);
    EXPECT_FALSE(s.modelRenderer->material()->IsTranslucent());
    EXPECT_EQ(TraceLines("prop_used").size(), 2u);
}
