// A scene with the advert bridge on a scripted platform (or none, as on the desktop).
#pragma once

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/FakePhoneBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/adverts/ADManager.h"

// Builds the scene in its constructor, in an order that matters: the application, then the
// platform and its answer, then the bridge with its market and children before EndBuild. Tests
// reach the parts through the public pointers; platform stays null for the desktop.
struct AdvertFixture {
    static constexpr double kFrame = 1.0 / 60.0;
    std::unique_ptr<eng::Application> app = std::make_unique<eng::Application>();
    eng::FakePhoneBridge* platform = nullptr;
    ADManager* ad = nullptr;

    // type < 0: no platform behind the bridge (the desktop).
    explicit AdvertFixture(int type, gnhw market = gnhw::CN, const char* dataDir = "") {
        // Replaces the default application before anything is installed in it; later, platform and
        // ad would point into the destroyed one.
        if (dataDir && *dataDir)
            app = std::make_unique<eng::Application>(eng::AppConfig{1, dataDir});
        if (type >= 0) {
            platform = &eng::FakePhoneBridge::Install(*app);
            platform->SetActivityInt("getGGtype", type);
        }
        app->BeginBuild();
        eng::GameObject* root = app->CreateObject("ADManager");
        ad = root->AddComponent<ADManager>();
        ad->Locale_area = market;
        eng::GameObject* canvas = app->CreateObject("Canvas_AD", &root->transform());
        canvas->AddComponent<eng::ui::Canvas>();
        app->CreateObject("Image", &canvas->transform());
        eng::GameObject* test = app->CreateObject("ADTest", &canvas->transform());
        for (const char* n : {"native", "nativeImg", "InsertTest", "bannerTest", "videoTest",
                              "InsertVideo", "gameCenterDialog"}) {
            // A real size, since a banner of height 0 would give the half-height check nothing to
            // measure.
            eng::GameObject* g = app->CreateObject(n, &test->transform());
            auto* rect = eng::ui::RectTransform::Of(g);
            rect->sizeDelta = {600, 100};
            rect->anchoredPosition = {0, 300};
        }
        app->EndBuild();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Step(kFrame);
    }
    // Rounds to the nearest frame, as a product like 14.9 * 60 may fall just under 894 and be cut
    // to 893.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    int Calls(const char* method) const { return platform ? platform->CountCalls(method) : 0; }
};
