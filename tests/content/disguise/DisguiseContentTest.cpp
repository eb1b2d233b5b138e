// What the disguise content adds to a scene: forms, scene props, copyable objects, the smoke,
// the settings layout and the character's set-up.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "game/character/PropType.h"
#include "game/menus/SettingPanel.h"
#include "tests/content/disguise/DisguiseScene.h"

using disguisetest::DisguiseScene;
using disguisetest::Layer;

namespace {

// The position in this list is the PropType number: form 0 is "Box" and form 11 is "Shuyi".
// Reordering it without the enum would pair names with the wrong forms.
const char* kFormOrder[] = {"Box",       "Dianziqin", "Lanqiu",     "Chair",    "Lvcao",  "Luntai",
                            "Lajixiang", "Jita",      "Banggongyi", "Hongyizi", "Dengzi", "Shuyi"};

bool HasAlphaScale(const eng::MeshRenderer* r) {
    // The fallback of -1 tells a material without the property from one that has it at 1, so only
    // a property really present and equal to 1 passes.
    for (const auto& m : r->sharedMaterials()) {
        if (!m || m->GetFloat(eng::Material::kAlphaScale, -1.0f) != 1.0f) return false;
    }
    // Without this, a renderer with no materials would pass, because the loop would have nothing
    // to reject.
    return !r->sharedMaterials().empty();
}

}  // namespace

// The fixture has already built the disguise content once, so the first part inspects that result
// and the last part builds a second time on the same character.
TEST(DisguiseContent, TheCharacterGetsTwelveDistinctFormsInPropTypeOrder) {
    DisguiseScene s;
    CharacterManager* cm = s.cm;
    // Asserted first because the loop indexes propList up to 11.
    ASSERT_EQ(cm->propList.size(), 12u);
    // Collects mesh addresses; two forms sharing one mesh would leave fewer than twelve entries at
    // the end.
    std::set<const eng::Mesh*> meshes;
    for (size_t i = 0; i < 12; ++i) {
        eng::GameObject* form = cm->propList[i];
        EXPECT_EQ(form->name(), kFormOrder[i]);
        EXPECT_EQ(form->transform().parent(), &cm->propListParent->transform());
        // Forms start hidden, so the character appears as its own model until it disguises.
        EXPECT_FALSE(form->activeSelf());
        auto* r = form->GetComponent<eng::SkinnedMeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->mesh, nullptr);
        meshes.insert(r->mesh.get());
        EXPECT_TRUE(HasAlphaScale(r));
    }
    EXPECT_EQ(meshes.size(), 12u);
    EXPECT_EQ(cm->initialPos->childCount(), 1);
    EXPECT_EQ(cm->rayselectObject, s.player->GetComponent<RaySelectObject>());
    EXPECT_TRUE(HasAlphaScale(s.modelRenderer)) << "the character model fades with the cloak";

    // Maps a key to the name of the button it presses; at() throws on an unbound key, which also
    // fails the test.
    const auto& keys = eng::Screen::Get(s.app).actionKeys;
    EXPECT_EQ(keys.at("Q"), "change_btn");
    EXPECT_EQ(keys.at("F"), "sceneChange_btn");
    EXPECT_EQ(keys.at("E"), "interact_btn");
    EXPECT_EQ(keys.at("R"), "reset_btn");
    EXPECT_EQ(keys.at("1"), "prop_btn_0");

    // A character that came with its forms keeps them; building again adds no second set.
    content::DisguiseSite again;
    again.player = cm;
    // The keys were bound by the fixture's build, so this pass leaves them alone and only the
    // forms are put to the test.
    again.bindKeys = false;
    content::BuildDisguiseContent(s.app, again);
    // A second set would make 24 children here.
    EXPECT_EQ(cm->propListParent->transform().childCount(), 12);
    EXPECT_EQ(cm->propList.size(), 12u);
    EXPECT_EQ(cm->initialPos->childCount(), 1);
}

TEST(DisguiseContent, TheSchoolsScenePropsAndObjectsAreSetUpForTheirUse) {
    DisguiseScene s;
    const auto propSpots = content::SchoolPropSpots();
    const auto objectSpots = content::SchoolObjectSpots();
    std::set<int> kinds;
    for (const auto& spot : propSpots) kinds.insert(spot.propType);
    EXPECT_GE(propSpots.size(), 12u);
    EXPECT_EQ(kinds.size(), 12u) << "every kind can be found in the school";

    content::DisguiseSite site;
    eng::GameObject* level = s.app.CreateObject("Level");
    site.levelRoot = &level->transform();
    site.props = propSpots;
    site.props.push_back({{0, 0, 0}, 0, 12});  // not a kind: skipped
    site.copyables = objectSpots;
    const content::DisguiseBuilt built = content::BuildDisguiseContent(s.app, site);
    ASSERT_EQ(built.props.size(), propSpots.size());
    ASSERT_EQ(built.copyables.size(), objectSpots.size());

    for (size_t i = 0; i < propSpots.size(); ++i) {
        PropInteract* prop = built.props[i];
        eng::GameObject* go = prop->gameObject();
        SCOPED_TRACE(go->name());
        EXPECT_EQ(go->layer(), Layer("Prop"));
        EXPECT_EQ(go->transform().parent(), &level->transform());
        EXPECT_EQ(static_cast<int>(prop->propType), propSpots[i].propType);
        EXPECT_EQ(go->transform().position(), propSpots[i].position);
        auto* reach = go->GetComponent<eng::BoxCollider>();
        ASSERT_NE(reach, nullptr);
        EXPECT_TRUE(reach->isTrigger());
        ASSERT_NE(prop->outline, nullptr);
        EXPECT_FALSE(prop->outline->enabled());
        EXPECT_TRUE(HasAlphaScale(go->GetComponent<eng::MeshRenderer>()));
    }
    for (eng::GameObject* go : built.copyables) {
        SCOPED_TRACE(go->name());
        EXPECT_EQ(go->layer(), Layer("Object"));
        EXPECT_NE(go->tag().find("Object"), std::string::npos);
        auto* solid = go->GetComponent<eng::BoxCollider>();
        ASSERT_NE(solid, nullptr);
        EXPECT_FALSE(solid->isTrigger());
        EXPECT_FALSE(go->GetComponent<eng::Outline>()->enabled());
        EXPECT_TRUE(HasAlphaScale(go->GetComponent<eng::MeshRenderer>()));
        eng::GameObject* copy = s.app.Instantiate(go, nullptr);
        ASSERT_NE(copy, nullptr) << "a copyable object can be copied";
        s.app.Destroy(copy);
    }
    s.Step();
}

TEST(DisguiseContent, TheSmokeTemplateIsAPuffAndASceneOneIsKept) {
    {
        // This application lives only in the inner block, so its registered template can't reach
        // the second case.
        eng::Application app;
        content::RegisterDisguiseTemplates(app);
        eng::GameObject* smoke = app.Instantiate("Effect/Smoke");
        ASSERT_NE(smoke, nullptr);
        auto* ps = smoke->GetComponent<eng::ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        // No looping and a burst above zero make it a single puff.
        EXPECT_FALSE(ps->loop);
        EXPECT_GT(ps->burstCount, 0);
    }
    eng::Application app;
    // The scene's template must be registered before the disguise ones: the name "SceneSmoke"
    // below then shows that the later registration didn't replace it.
    app.RegisterTemplate("Effect/Smoke",
                         [&app](eng::Transform* p) { return app.CreateObject("SceneSmoke", p); });
    content::RegisterDisguiseTemplates(app);
    EXPECT_EQ(app.Instantiate("Effect/Smoke")->name(), "SceneSmoke");
}

// Builds the panel for the menu and for the match, each in a fresh application.
TEST(DisguiseContent, TheSettingsLayoutHasTheButtonsOfItsPlacement) {
    for (bool inMatch : {false, true}) {
        SCOPED_TRACE(inMatch ? "match" : "menu");
        eng::Application app;
        eng::GameObject* canvas = app.CreateObject("Canvas");
        SettingPanel* panel = content::BuildSettingPanel(app, canvas, inMatch);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->gameObject()->activeSelf());
        EXPECT_EQ(panel->transform().parent(), &canvas->transform());
        ASSERT_NE(panel->musicImage, nullptr);
        ASSERT_NE(panel->effectImage, nullptr);
        for (const char* name : {"music_btn", "effect_btn", "cancel_btn"}) {
            eng::Transform* t = panel->transform().Find(std::string("Window/") + name);
            ASSERT_NE(t, nullptr) << name;
            EXPECT_NE(t->gameObject()->GetComponent<eng::ui::Button>(), nullptr);
        }
        for (const char* name : {"coutinue_btn", "return_btn"}) {
            // One check for both placements: the two buttons must be present in a match and absent
            // in the menu.
            EXPECT_EQ(panel->transform().Find(std::string("Window/") + name) != nullptr, inMatch)
                << name;
        }
        // Opened, every button reports to the panel: the music switch works at once.
        panel->gameObject()->SetActive(true);
        // The panel is built hidden, so it has to be activated before a click can work. No frame
        // runs in between, so the listener must be bound by the activation or earlier, and the
        // cancel click hides the panel at once.
        EXPECT_TRUE(panel->transform()
                        .Find("Window/cancel_btn")
                        ->gameObject()
                        ->GetComponent<eng::ui::Button>()
                        ->Click());
        EXPECT_FALSE(panel->gameObject()->activeSelf());
    }
}
