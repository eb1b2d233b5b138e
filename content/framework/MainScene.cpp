#include "content/framework/MainScene.h"

#include "content/framework/SoundClips.h"
#include "content/framework/UiBuild.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/adverts/ADManager.h"
#include "game/data/CharacterDataManager.h"
#include "game/data/LevelRewardManager.h"
#include "game/framework/AssetManager.h"
#include "game/framework/SoundManager.h"

namespace content {

namespace {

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
    ui::AddText(ui::Rect(app, "name", logo, {0.5f, 0.5f}, {}, {1200, 200}), "校园躲猫猫", 120,
                eng::Color(0.2f, 0.3f, 0.5f));
    logo->SetActive(false);
    // Placeholders of the platform's adverts: on the phone the platform draws them itself.
    eng::GameObject* test = ui::Fill(app, "ADTest", canvas);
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

}  // namespace

void BuildMainScene(eng::Application& app) {
    app.CreateObject("Main Camera");

    eng::GameObject* managers = app.CreateObject("Managers");
    auto* sound = managers->AddComponent<SoundManager>();
    sound->audioClipArr = SoundClips();
    managers->AddComponent<AssetManager>();
    managers->AddComponent<CharacterDataManager>();
    managers->AddComponent<LevelRewardManager>();

    BuildAdvertBridge(app);
}

}  // namespace content
