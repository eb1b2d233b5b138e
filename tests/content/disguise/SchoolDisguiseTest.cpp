// The disguise content placed in the real school: every scene prop stands free of the level's
// solid things and turns the human hider into its kind when the hider walks into its reach.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/disguise/DisguiseContent.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/character/CharacterManager.h"
#include "game/character/PropInteract.h"
#include "game/framework/GameManager.h"

namespace {

// Boots the game as a player would reach it: first scene, then the level as a hider. built is
// filled by searching the loaded level, so the checks cover what the scene really holds.
struct School {
    eng::Application app;
    CharacterManager* cm = nullptr;
    content::DisguiseBuilt built;

    School() {
        content::RegisterAll(app);
        app.LoadScene(content::kFirstScene);
        Step(3);
        // The side is chosen before the level loads, on the GameManager that the first scene
        // brought up and that is still used after the change of scene.
        GameManager::Instance->isHidden = true;
        app.LoadScene("Game");
        GameManager::Instance->FindGameSys();
        Step(1);
        cm = CharacterManager::Instance;
        // The scene places the school's scene props and copyable objects itself.
        for (PropInteract* p : app.FindObjectsOfType<PropInteract>()) built.props.push_back(p);
        const int objectLayer = eng::LayerMask::NameToLayer("Object");
        for (eng::Collider* c : app.FindObjectsOfType<eng::Collider>()) {
            eng::GameObject* go = c->gameObject();
            // Both the layer and the tag must match; the tag need only contain the word, so
            // SchoolObject passes and Crate does not. An object with two colliders would be listed
            // twice, which merely repeats its check.
            if (go->layer() == objectLayer && go->tag().find("Object") != std::string::npos) {
                built.copyables.push_back(go);
            }
        }
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) app.Step(1.0 / 60);
    }
};

}  // namespace

TEST(SchoolDisguise, EveryScenePropStandsFreeAndTurnsTheHiderIntoItsKind) {
    School s;
    ASSERT_NE(s.cm, nullptr);
    ASSERT_EQ(s.cm->propList.size(), 12u);
    ASSERT_GE(s.built.props.size(), 12u) << "the school carries at least twelve scene props";
    ASSERT_FALSE(s.built.copyables.empty());
    // Ground, the props and the player are left out because they are expected at these spots;
    // everything else counts as an obstacle.
    const eng::LayerMask solids = ~eng::LayerMask::GetMask({"Ground", "Prop", "Player"});
    eng::GameObject* player = s.cm->gameObject();

    for (size_t i = 0; i < s.built.props.size(); ++i) {
        PropInteract* prop = s.built.props[i];
        const eng::Vec3 at = prop->transform().position();
        const int kind = static_cast<int>(prop->propType);
        SCOPED_TRACE(prop->gameObject()->name());
        // The sphere sits 1 m above the prop's origin and so covers heights from 0.4 to 1.6 m,
        // clear of low things at floor level.
        for (eng::Collider* c : eng::Physics::OverlapSphere(at + eng::Vec3{0, 1.0f, 0}, 0.6f,
                                                            solids, eng::QueryTriggers::Ignore)) {
            ADD_FAILURE() << "in the way: " << c->gameObject()->name();
        }

        // Each scene change uses up one of three free ones, and the next would ask for a video.
        // Refilling the count and turning back to human gives every prop the same start.
        s.cm->changeNum = 3;
        s.cm->ChangeHuman();
        // About 0.42 m to the side of the prop, near enough to be in its reach.
        player->transform().SetPosition(at + eng::Vec3{0.3f, 0.05f, 0.3f});
        s.Step(2);
        ASSERT_EQ(s.cm->currentPropInteract.get(), prop);
        ASSERT_TRUE(s.cm->sceneChange_btn->activeSelf());
        s.cm->SetChangeClick();
        EXPECT_TRUE(s.cm->isProp);
        EXPECT_EQ(s.cm->currentPropIndex, kind);
        EXPECT_TRUE(s.cm->propList[static_cast<size_t>(kind)]->activeSelf());
        player->transform().SetPosition({0, 0.05f, -30});  // outside the school, between props
        s.Step(2);
    }
    for (eng::GameObject* go : s.built.copyables) {
        SCOPED_TRACE(go->name());
        eng::Vec3 mn, mx;
        go->GetComponent<eng::Collider>()->GetWorldBounds(mn, mx);
        const eng::Vec3 centre = (mn + mx) * 0.5f;
        // The mask still includes the Object layer, so the sphere finds the copyable's own
        // collider, which has to be excused.
        for (eng::Collider* c :
             eng::Physics::OverlapSphere(centre, 0.3f, solids, eng::QueryTriggers::Ignore)) {
            if (c->gameObject() != go) ADD_FAILURE() << "inside " << c->gameObject()->name();
        }
    }
}
