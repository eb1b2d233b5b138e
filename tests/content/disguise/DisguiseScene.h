// A small match scene for the disguise and the props: a floor, the main camera, the game
// manager, the advert bridge (on a scripted platform when adverts are wanted), the effect pool,
// the match controller, the prop effects, the status panel and the human's character
// "PlayerArmature" with its disguise buttons, prop buttons and one hider model. The disguise
// content (forms, buttons, the aim selection) is added by content::BuildDisguiseContent, the way
// the match scene does it; helpers add scene props, copyable objects, walls and the AI hunter.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/disguise/DisguiseContent.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/FakePhoneBridge.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/adverts/ADManager.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/CharacterManager.h"
#include "game/character/PropInteract.h"
#include "game/character/PropManager.h"
#include "game/character/RaySelectObject.h"
#include "game/character/ThirdPersonController.h"
#include "game/data/PlayerData.h"
#include "game/framework/AssetManager.h"
#include "game/framework/GameManager.h"
#include "game/match/GameSys.h"
#include "game/match/PlayerStatusPanel.h"
#include "tests/support/game/MatchSceneParts.h"

namespace disguisetest {

using matchscene::Click;
using matchscene::Layer;
using testing_support::TraceLines;

struct DisguiseScene : matchscene::HumanScene {
    eng::FakePhoneBridge* platform = nullptr;
    ADManager* ad = nullptr;
    eng::GameObject* model = nullptr;            // the hider model, "Hider_0"
    eng::MeshRenderer* modelRenderer = nullptr;  // its first child's renderer
    PropManager* props = nullptr;
    PlayerStatusPanel* status = nullptr;
    content::DisguiseBuilt built;

    struct Options {
        bool hider = true;
        bool adverts = false;  // a platform that shows videos (the test answers them)
        uint64_t seed = 1;
    };

    DisguiseScene() : DisguiseScene(Options{}) {}
    explicit DisguiseScene(Options o) : HumanScene(eng::AppConfig{o.seed, ""}) {
        if (o.adverts) {
            platform = &eng::FakePhoneBridge::Install(app);
            platform->SetActivityInt("getGGtype", 1);
        }
        content::RegisterDisguiseTemplates(app);
        app.BeginBuild();

        matchscene::AddFloor(app);

        AddMainCamera()->AddComponent<eng::Camera>();
        // Looking at the sky until a test aims: the aim selects nothing.
        camera->transform().SetPosition({0.0f, 1.0f, -50.0f});
        camera->transform().LookAt({0.0f, 60.0f, 0.0f});

        gm = matchscene::AddGameManager(app, o.hider);
        gm->gameObject()->AddComponent<AssetManager>();
        ad = app.CreateObject("ADManager")->AddComponent<ADManager>();

        AddPlayer();
        // One hider model whose first child carries the renderer the cloak fades.
        auto* models = app.CreateObject("HiderModels", &body->transform());
        model = app.CreateObject("Hider_0", &models->transform());
        modelRenderer = app.CreateObject("ModelBody", &model->transform())
                            ->AddComponent<eng::SkinnedMeshRenderer>();
        modelRenderer->mesh = eng::Mesh::Box();
        modelRenderer->SetSharedMaterial(std::make_shared<eng::Material>());
        cm->hiderModelListParent = models;
        cm->hiderModelList = {model};

        auto* canvas = app.CreateObject("PlayerCanvas", &player->transform());
        cm->canvas = canvas;
        auto button = [&](const std::string& name) {
            eng::GameObject* go = app.CreateObject(name, &canvas->transform());
            go->AddComponent<eng::ui::Image>();
            go->AddComponent<eng::ui::Button>();
            return go;
        };
        cm->help_btn = button("help_btn");
        cm->revive_btn = button("revive_btn");
        cm->repair_btn = button("repair_btn");
        cm->heal_btn = button("heal_btn");
        cm->attack_btn = button("attack_btn");
        cm->change_btn = button("change_btn");
        app.CreateObject("CoolDown", &cm->change_btn->transform())->AddComponent<eng::ui::Image>();
        cm->sceneChange_btn = button("sceneChange_btn");
        app.CreateObject("VideoMark", &cm->sceneChange_btn->transform())->SetActive(false);
        cm->ui_Interact = button("interact_btn");
        cm->ui_Resrt = button("reset_btn");
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* slot = button("prop_btn_" + std::to_string(i));
            slot->SetActive(false);
            cm->propShopList.push_back(slot);
        }

        auto* statusGo = app.CreateObject("PlayerStatusPanel");
        status = statusGo->AddComponent<PlayerStatusPanel>();
        status->traAIPlayer = matchscene::MakeStatusEntry("entry", statusGo);
        statusGo->SetActive(false);
        gm->playerStatusPanel = status;

        props = app.CreateObject("PropManager")->AddComponent<PropManager>();
        AddGameSys();

        content::DisguiseSite site;
        site.player = cm;
        built = content::BuildDisguiseContent(app, site);

        app.EndBuild();
        Step();
    }

    // The human's health bar on the status panel.
    float HealthFill() const { return matchscene::FillOf(status->traAIPlayer); }

    // The form shown, or -1 when none is.
    int ShownForm() const {
        int shown = -1;
        for (size_t i = 0; i < cm->propList.size(); ++i) {
            if (cm->propList[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        }
        return shown;
    }
    float PivotHeight() const { return cm->cameraPivot->transform().localPosition().y; }

    // A scene prop of `type` at `at`, built as the level builds them.
    PropInteract* AddSceneProp(int type, eng::Vec3 at) {
        content::DisguiseSite site;
        site.props = {{at, 0.0f, type}};
        PropInteract* prop = content::BuildDisguiseContent(app, site).props.at(0);
        Step();
        return prop;
    }

    // A copyable object of `kind` at `at`; `tag` replaces its "Object" tag when given.
    eng::GameObject* AddCopyable(eng::Vec3 at, float yaw = 0.0f, int kind = 0,
                                 const char* tag = nullptr) {
        content::DisguiseSite site;
        site.copyables = {{at, yaw, kind}};
        eng::GameObject* go = content::BuildDisguiseContent(app, site).copyables.at(0);
        if (tag) go->SetTag(tag);
        return go;
    }

    // A solid box on "Default" (walls block the aim and the sight).
    eng::GameObject* AddWall(const std::string& name, eng::Vec3 centre, eng::Vec3 size) {
        auto* go = app.CreateObject(name);
        go->transform().SetPosition(centre);
        go->AddComponent<eng::BoxCollider>()->SetSize(size);
        return go;
    }

    // The AI hunter standing still at `at`, looking along +z, with an outline on its body.
    EnemyAI* AddHunterAI(eng::Vec3 at) { return SteppedScene::AddHunterAI(at, true); }

    // Points the main camera from `from` at `to`.
    void Aim(eng::Vec3 from, eng::Vec3 to) {
        camera->transform().SetPosition(from);
        camera->transform().LookAt(to);
    }
};

}  // namespace disguisetest
