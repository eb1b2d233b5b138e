/*
 * Builds the menu scene object by object: first the lit room and the character display, then the
 * managers, then the advert bridge. The character models hang under one turning parent whose child
 * order is the character id, and CharacterModelManager is given that parent once it is filled.
 * Room and stand belong to a separate object, so the turning moves the models alone. Positions
 * take the floor's top as y 0, with the camera at negative z looking towards the wall at positive
 * z.
 */
#include "content/framework/MainScene.h"

#include "content/framework/SoundClips.h"
#include "content/framework/UiBuild.h"
#include "content/game/Models.h"
#include "content/game/Shapes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/adverts/ADManager.h"
#include "game/data/CharacterDataManager.h"
#include "game/data/LevelRewardManager.h"
#include "game/framework/AssetManager.h"
#include "game/framework/SoundManager.h"
#include "game/menus/CharacterModelManager.h"
#include "game/menus/ModelTurntable.h"

namespace content {

namespace {

using eng::Color;

// Both children of the canvas end up inactive, so the bridge shows nothing until other code
// activates one of them.
void BuildAdvertBridge(eng::Application& app) {
    eng::GameObject* root = app.CreateObject("ADManager");
    auto* ad = root->AddComponent<ADManager>();
    ad->Locale_area = gnhw::CN;  // the home-market build
    eng::GameObject* canvas = app.CreateObject("Canvas_AD", &root->transform());
    canvas->AddComponent<eng::ui::Canvas>()->sortingOrder = 100;  // above every panel
    eng::ui::RectTransform::Of(canvas);
    // The start logo, shown for 2.5 s in the home market.
    eng::GameObject* logo = ui::Fill(app, "Image", canvas);
    ui::AddImage(logo, eng::Color(0.95f, 0.95f, 0.92f));
    // The name is a child of the logo image, so it appears and disappears with it.
    ui::AddText(ui::Rect(app, "name", logo, {0.5f, 0.5f}, {}, {1200, 200}), "校园躲猫猫", 120,
                eng::Color(0.2f, 0.3f, 0.5f));
    logo->SetActive(false);
    // Placeholders of the platform's adverts: on the phone the platform draws them itself.
    eng::GameObject* test = ui::Fill(app, "ADTest", canvas);
    // bannerTest is the one entry with anchor y 0, which ties it to the bottom edge; the others
    // are placed from the middle.
    const struct {
        const char* name;
        eng::Vec2 anchor;
        eng::Vec2 size;
    } placeholders[] = {
        {"native", {0.5f, 0.5f}, {800, 500}},           {"nativeImg", {0.5f, 0.5f}, {800, 500}},
        {"InsertTest", {0.5f, 0.5f}, {1200, 800}},      {"bannerTest", {0.5f, 0.0f}, {1280, 140}},
        {"videoTest", {0.5f, 0.5f}, {1920, 1080}},      {"InsertVideo", {0.5f, 0.5f}, {1920, 1080}},
        {"gameCenterDialog", {0.5f, 0.5f}, {900, 600}},
    };
    for (const auto& p : placeholders) ui::Rect(app, p.name, test, p.anchor, {}, p.size);
    test->SetActive(false);
}

// The character display behind the menus: a classroom corner with a lit round stand, the
// seven characters of the match on it (one shown at a time) turning slowly.
void BuildDisplay(eng::Application& app) {
    // A reference into the RenderWorld service, not a copy: the values outlast this scene's
    // objects until other code writes them again.
    eng::RenderSettings& look = app.GetService<eng::RenderWorld>().settings;
    look.ambientColor = Color(0.50f, 0.50f, 0.58f);
    look.fog = false;

    eng::GameObject* camera = app.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    // Tilted 8 degrees down from 4.4 units away, the middle of the view crosses the stand's axis
    // at 1.55 - 4.4 * tan(8) = 0.93, about 0.7 above the stand's top.
    camera->transform().SetPositionAndRotation({0.0f, 1.55f, -4.4f},
                                               eng::Quat::Euler(8.0f, 0.0f, 0.0f));
    auto* lens = camera->AddComponent<eng::Camera>();
    lens->fieldOfView = 40.0f;
    lens->farClipPlane = 60.0f;
    lens->backgroundColor = Color(0.32f, 0.45f, 0.66f);

    eng::GameObject* sun = app.CreateObject("Directional Light");
    sun->transform().SetRotation(eng::Quat::Euler(42.0f, -25.0f, 0.0f));
    // The type is left at the Light default here, while the stand's lamp below sets Spot itself.
    auto* light = sun->AddComponent<eng::Light>();
    light->color = Color(1.0f, 0.96f, 0.88f);
    light->intensity = 1.05f;

    eng::GameObject* room = app.CreateObject("Display");
    eng::Transform* r = &room->transform();
    using shapes::Solid;
    // Floor boards, the back wall with a blackboard, a window strip and a skirting.
    shapes::Box(app, "Floor", r, {0.0f, -0.05f, 2.0f}, {16.0f, 0.1f, 12.0f},
                Color(0.62f, 0.46f, 0.32f), Solid::None);
    // The front face lies at z 4.5 - 0.1 = 4.4. The pieces below are centred just before it, so
    // their faces stand clear of the wall instead of flickering in the same plane.
    shapes::Box(app, "Wall", r, {0.0f, 3.0f, 4.5f}, {16.0f, 6.0f, 0.2f}, Color(0.90f, 0.86f, 0.74f),
                Solid::None);
    shapes::Box(app, "Skirting", r, {0.0f, 0.15f, 4.38f}, {16.0f, 0.3f, 0.05f},
                Color(0.45f, 0.32f, 0.22f), Solid::None);
    shapes::Box(app, "Blackboard", r, {0.0f, 2.6f, 4.37f}, {4.6f, 1.6f, 0.05f},
                Color(0.16f, 0.30f, 0.24f), Solid::None);
    shapes::Box(app, "BoardFrame", r, {0.0f, 1.75f, 4.34f}, {4.8f, 0.08f, 0.1f},
                Color(0.50f, 0.36f, 0.22f), Solid::None);
    for (float x : {-5.2f, 5.2f}) {
        shapes::Box(app, "Window", r, {x, 2.7f, 4.37f}, {2.2f, 1.8f, 0.05f},
                    Color(0.70f, 0.86f, 0.98f), Solid::None);
    }
    // The stand: a wide disc with a gold rim, lit from above.
    shapes::Visual(app, "Stand", r, eng::Mesh::Cylinder(1.0f, 0.24f, Color::White(), 40),
                   Color(0.20f, 0.26f, 0.42f), {0.0f, 0.12f, 0.0f});
    shapes::Visual(app, "Rim", r, eng::Mesh::Cylinder(1.08f, 0.08f, Color::White(), 40),
                   Color(1.0f, 0.80f, 0.30f), {0.0f, 0.04f, 0.0f});
    eng::GameObject* spot = app.CreateObject("StandLight", r);
    // The beam drops 4.26 to the stand's top and, at 70 degrees, moves forward about 1.55, so it
    // lands near z 0.35, about half its range away.
    spot->transform().SetPositionAndRotation({0.0f, 4.5f, -1.2f},
                                             eng::Quat::Euler(70.0f, 0.0f, 0.0f));
    auto* lamp = spot->AddComponent<eng::Light>();
    lamp->type = eng::LightType::Spot;
    lamp->spotAngle = 50.0f;
    lamp->range = 9.0f;
    lamp->intensity = 1.4f;
    lamp->color = Color(1.0f, 0.95f, 0.85f);

    // The models, child k for character id k, facing the camera on the turning stand.
    eng::GameObject* manager = app.CreateObject("CharacterModelManager");
    auto* models = manager->AddComponent<CharacterModelManager>();
    eng::GameObject* parent = app.CreateObject("characterParent", &manager->transform());
    // Height 0.24 is the top of the stand (centre 0.12 plus half of 0.24); change both together or
    // the models float or sink.
    parent->transform().SetPositionAndRotation({0.0f, 0.24f, 0.0f},
                                               eng::Quat::Euler(0.0f, 200.0f, 0.0f));
    parent->AddComponent<ModelTurntable>();
    // Ids are created in ascending order and nothing else goes under this parent, which keeps
    // child index and character id equal.
    for (int id = 0; id < models::kCharacterCount; ++id) {
        models::Character(app, id, &parent->transform(), "Model" + std::to_string(id));
    }
    models->characterParent = parent;
}

}  // namespace

// CharacterModelManager is added in BuildDisplay, before CharacterDataManager on a first build, so
// whatever it runs on creation cannot rely on the catalogue.
void BuildMainScene(eng::Application& app) {
    BuildDisplay(app);

    eng::GameObject* managers = app.CreateObject("Managers");
    auto* sound = managers->AddComponent<SoundManager>();
    // The clips arrive with their length only and compose their samples on first use, so filling
    // the array here stays cheap.
    sound->audioClipArr = SoundClips();
    managers->AddComponent<AssetManager>();
    managers->AddComponent<CharacterDataManager>();
    managers->AddComponent<LevelRewardManager>();

    BuildAdvertBridge(app);
}

}  // namespace content
