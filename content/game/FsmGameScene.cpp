/*
 * Supplies the state-machine hunter, students and human hook as a set of functions that the shared
 * scene builder calls while it assembles a match. Each takes a body made by the actor builders, or
 * the finished human character, and adds the AI component and the child objects it refers to. The
 * scene builder runs the human hook first, then the hunter, then the four students. A separate
 * helper adds the menu row for choosing the AI.
 */
#include "content/game/FsmGameScene.h"

#include "content/framework/UiBuild.h"
#include "content/game/Animators.h"
#include "content/game/Effects.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/ai/hunter/fsm/Enemy.h"
#include "game/menus/AiSwitch.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec3;

constexpr float kStudentEyeHeight = 1.4f;  // m above the feet
constexpr float kHunterEyeHeight = 1.7f;

// The position is local, so the child keeps its offset as the parent moves and turns.
eng::GameObject* Child(eng::Application& app, const char* name, eng::Transform* parent, Vec3 at) {
    eng::GameObject* go = app.CreateObject(name, parent);
    go->transform().SetLocalPosition(at);
    return go;
}

// A short burst in front of the hunter, shown by its strike sequence.
eng::GameObject* StrikeEffect(eng::Application& app, const char* name, eng::Transform* parent,
                              Color color) {
    eng::GameObject* go = Child(app, name, parent, {0.0f, 1.1f, 0.8f});
    effects::BurstLook look;
    look.count = 18;
    look.lifetime = 0.4f;
    look.speed = 2.0f;
    look.startSize = 0.15f;
    look.endSize = 0.05f;
    look.startColor = color;
    // Keeps the start colour and drops just the alpha, so the sparks fade without changing hue.
    look.endColor = Color(color.r, color.g, color.b, 0.0f);
    effects::AddBurst(go, look);
    go->SetActive(false);
    return go;
}

// The shared effects go unused because this hunter gets two bursts of its own. Its children are
// added after the body is built, which leaves "EnemyBody" as the first child.
void BuildFsmHunter(eng::Application& app, Vec3 at, float yawDegrees, int characterId,
                    const actors::Effects& /*fx*/) {
    eng::GameObject* go =
        actors::BuildHunterBody(app, at, yawDegrees, characterId, animators::HunterByTriggers());
    auto* enemy = go->AddComponent<Enemy>();
    enemy->eyes =
        &Child(app, "Eyes", &go->transform(), {0.0f, kHunterEyeHeight, 0.0f})->transform();
    enemy->slashFX = StrikeEffect(app, "SlashFX", &go->transform(), Color(1.0f, 1.0f, 1.0f, 0.9f));
    enemy->hitFX = StrikeEffect(app, "HitFX", &go->transform(), Color(1.0f, 0.2f, 0.15f, 0.9f));
}

eng::GameObject* BuildFsmStudent(eng::Application& app, const StudentSeat& seat, Vec3 at,
                                 float yawDegrees) {
    eng::GameObject* go =
        actors::BuildStudentBody(app, seat.name, seat.body, seat.character, at, yawDegrees);
    auto* ai = go->AddComponent<AIPlayer>();
    ai->aiType = seat.skill;
    // Inside the body: the student's direct children are its body and its disguise.
    eng::Transform* body = go->transform().GetChild(0);
    // The height is measured from the body's origin, so it matches the eyes as long as that origin
    // lies at the feet.
    ai->eyes = &Child(app, "Eyes", body, {0.0f, kStudentEyeHeight, 0.0f})->transform();
    return go;
}

// A human hunter's character carries the state-machine hunter's sight and lock (nothing
// else of it), so that the students see and flee it as they do the AI hunter.
void BuildHumanHunterSight(eng::Application& /*app*/, eng::GameObject* character) {
    // The scene builder calls this whichever side the human will play. Unlike the AI hunter, this
    // component is given no eyes child or strike effects.
    auto* sight = character->AddComponent<Enemy>();
    sight->spotsOnly = true;
}

}  // namespace

// All three entries are filled here; DirectCast leaves the human one empty, which is why the scene
// builder tests it before the call.
MatchCast FsmCast() {
    MatchCast cast;
    cast.hunter = BuildFsmHunter;
    cast.student = BuildFsmStudent;
    cast.human = BuildHumanHunterSight;
    return cast;
}

// Both parts hang from the window's top centre at the same height. Taken as centred, the label
// spans -260 to 0 and the button 30 to 230, leaving a gap of 30.
void AddAiChoiceRow(eng::Application& app, eng::GameObject* window, float y) {
    ui::AddText(ui::Rect(app, "ai_btn_label", window, {0.5f, 1.0f}, {-130, y}, {260, 60}), "对手AI",
                36);
    eng::GameObject* button = ui::Rect(app, "ai_btn", window, {0.5f, 1.0f}, {130, y}, {200, 72});
    ui::AddImage(button, Color(0.3f, 0.45f, 0.7f));
    button->AddComponent<eng::ui::Button>();
    auto* sw = button->AddComponent<AiSwitch>();
    sw->label = ui::AddText(ui::Fill(app, "Text", button), AiSwitch::kDirectLabel, 32);
}

// Builds this variant whatever the stored preference says; the choice by preference is made in
// RegisterGameScene.
void BuildFsmGameScene(eng::Application& app, const GameSceneOptions& options) {
    BuildGameScene(app, options, FsmCast());
}

}  // namespace content
