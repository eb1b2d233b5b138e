/*
 * Builds a stage of three figures and a caption, then a cutscene player whose three tracks drive
 * one figure, the main camera and the fade backdrop. The camera track moves nothing by itself: its
 * clips carry shot names, and the clipStarted handler looks each name up in kShots and places the
 * camera there. When the player stops, a second handler points the follow camera at the character,
 * which ends the intro's hold on the view.
 */
#include "content/game/Intro.h"

#include <string>
#include <vector>

#include "content/framework/UiBuild.h"
#include "content/game/Animators.h"
#include "content/game/Models.h"
#include "engine/animation/Animator.h"
#include "engine/animation/CutscenePlayer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/character/FollowCamera.h"
#include "game/match/TimelineManager.h"

namespace content::intro {

namespace {

using eng::Vec3;

struct Shot {
    const char* name;
    Vec3 position;
    Vec3 lookAt;
};

// The wide shot from above the gate, then the hunters lined up in the courtyard, seen from the
// gate with the school behind them.
const Shot kShots[] = {
    {"School", {0.0f, 26.0f, -38.0f}, {0.0f, 0.0f, 2.0f}},
    {"LineUp", {0.0f, 1.9f, -17.6f}, {0.0f, 1.3f, -12.5f}},
};

constexpr float kLineUpAt = 1.6f;  // seconds: the cut to the hunters
constexpr float kSwingAt = 2.0f;   // the chosen hunter swings
constexpr float kFadeAt = 3.5f;    // the backdrop comes up for the hand-over

// A name that matches no shot leaves the camera where it is. The view direction is lookAt minus
// position, so the two points of a shot must differ.
void PlaceCamera(eng::GameObject* camera, const std::string& shot) {
    for (const Shot& s : kShots) {
        if (shot != s.name) continue;
        camera->transform().SetPosition(s.position);
        camera->transform().SetRotation(eng::Quat::LookRotation(s.lookAt - s.position));
    }
}

}  // namespace

Intro BuildIntro(eng::Application& app, eng::GameObject* mainCamera, FollowCamera* follow,
                 eng::Transform* cameraTarget, eng::GameObject* fade) {
    Intro intro;
    intro.startScene = app.CreateObject("StartScene");

    // The three hunters in catalogue order (4, 5, 6), facing the gate and the camera.
    std::vector<eng::GameObject*> figures;
    const char* const names[3] = {"Figure_Rabbit", "Figure_Deceiver", "Figure_Vampire"};
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* f = app.CreateObject(names[i], &intro.startScene->transform());
        // X runs -2.4, 0, 2.4, which centres the row on the LineUp camera at x 0. That camera
        // stands at z -17.6, hence the half turn towards negative z.
        f->transform().SetPosition({-2.4f + 2.4f * static_cast<float>(i), 0.0f, -12.5f});
        f->transform().SetRotation(eng::Quat::Euler(0.0f, 180.0f, 0.0f));
        f->AddComponent<eng::Animator>()->controller = animators::Figure();
        models::Character(app, 4 + i, &f->transform(), "Model");
        figures.push_back(f);
    }
    eng::GameObject* caption = app.CreateObject("IntroCaption", &intro.startScene->transform());
    caption->AddComponent<eng::ui::Canvas>()->sortingOrder = -5;
    eng::ui::RectTransform::Of(caption);
    ui::AddText(ui::Rect(app, "Title", caption, {0.5f, 0.82f}, {}, {1400, 160}),
                "放学后，别被抓到！", 84, eng::Color(1.0f, 0.92f, 0.4f));

    intro.timeline = app.CreateObject("Timeline");
    auto* director = intro.timeline->AddComponent<eng::CutscenePlayer>();
    director->duration = kIntroSeconds;
    director->playOnAwake = true;
    eng::CutsceneTrack& enemy = director->AddTrack("Enemy", eng::CutsceneTrackKind::Animation);
    // Clips take a start and a length: Idle covers 0 to 2.0 s and Attack 2.0 to 3.0 s, so the
    // swing is over half a second before the fade begins.
    enemy.AddClip(0.0f, kSwingAt, "Idle");
    enemy.AddClip(kSwingAt, 1.0f, "Attack");
    enemy.binding = figures[0];
    eng::CutsceneTrack& camera = director->AddTrack("Camera", eng::CutsceneTrackKind::Signal);
    camera.AddClip(0.0f, kLineUpAt, kShots[0].name);
    // The length is what remains of the intro, 4.0 - 1.6 = 2.4 s. A change to kIntroSeconds
    // therefore stretches this shot and the fade, but not the swing.
    camera.AddClip(kLineUpAt, kIntroSeconds - kLineUpAt, kShots[1].name);
    camera.binding = mainCamera;
    eng::CutsceneTrack& backdrop = director->AddTrack("Fade", eng::CutsceneTrackKind::Activation);
    backdrop.AddClip(kFadeAt, kIntroSeconds - kFadeAt);
    backdrop.binding = fade;
    backdrop.postPlayback = eng::ActivationPostPlayback::Active;  // the match hides it

    // Camera work: each shot places the camera; at the end the follow camera takes over.
    const eng::Ref<eng::GameObject> cameraRef(mainCamera);
    // The handlers run after this function has returned, so they hold references they can test
    // before use.
    const eng::Ref<FollowCamera> followRef(follow);
    director->clipStarted.push_back(
        [cameraRef](const eng::CutsceneTrack& track, const eng::CutsceneClip& clip) {
            if (track.name == "Camera" && cameraRef) PlaceCamera(cameraRef.get(), clip.payload);
        });
    director->stopped.push_back([followRef, cameraTarget](eng::CutscenePlayer&) {
        if (!followRef) return;
        // The target is set before Snap, so that the snap works from the character and not from an
        // earlier target.
        followRef->target = cameraTarget;
        followRef->Snap();
    });
    // Sets the first shot at once, so the opening view does not wait for the first clip event.
    PlaceCamera(mainCamera, kShots[0].name);

    // The list keeps catalogue order: index 0 is character 4 and index 2 is character 6.
    intro.timeline->AddComponent<TimelineManager>()->enemyList = figures;
    return intro;
}

}  // namespace content::intro
