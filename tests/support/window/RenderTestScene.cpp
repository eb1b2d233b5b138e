#include "tests/support/window/RenderTestScene.h"

#include <cmath>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PoseRig.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ShadowBlob.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace render_test {

namespace {

// `pos` is relative to `parent`, or a world position when there is none. `c` goes to the renderer,
// separately from any colour built into the mesh itself.
GameObject* Solid(const char* name, std::shared_ptr<Mesh> mesh, Color c, Vec3 pos,
                  Transform* parent = nullptr) {
    auto* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(pos);
    g->AddComponent<MeshRenderer>()->Set(std::move(mesh), c);
    return g;
}

// A UI element placed by its top-left corner in window pixels of a 1280 x 720 canvas.
ui::RectTransform* Place(GameObject* g, int x, int y, int w, int h) {
    auto* rt = ui::RectTransform::Of(g);
    // Anchor and pivot both sit at the top-left corner, so the offset runs from corner to corner.
    // The canvas y axis points up, hence the negated y: x 1040, y 40 becomes (1040, -40), and a
    // size of 160 covers rows 40 to 200.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->anchoredPosition = {static_cast<float>(x), -static_cast<float>(y)};
    rt->sizeDelta = {static_cast<float>(w), static_cast<float>(h)};
    return rt;
}

// A filled image `name` of `color` at window pixels (x, y, w, h), filled to `amount` by `method`.
ui::Image* Filled(Transform* canvas, const char* name, int x, int y, int w, int h, Color color,
                  ui::Image::FillMethod method, float amount) {
    auto* g = GameObject::Create(name, canvas);
    Place(g, x, y, w, h);
    auto* image = g->AddComponent<ui::Image>();
    image->color = color;
    image->type = ui::Image::Type::Filled;
    image->fillMethod = method;
    image->SetFillAmount(amount);
    return image;
}

// `at` is the point on the ground between the feet. Head and arms hang from the body and follow
// its motion; the legs hang from the root, so they do not.
void BuildCharacter(Application& app, Vec3 at) {
    // A student in parts with joints at the hips, shoulders and neck, running.
    auto* root = GameObject::Create("Runner");
    root->transform().SetPosition(at);
    root->transform().SetRotation(Quat::Euler(0, -60, 0));
    const Color shirt{0.9f, 0.35f, 0.2f, 1}, skin{0.95f, 0.8f, 0.65f, 1},
        trousers{0.2f, 0.25f, 0.5f, 1};
    // The colour is built into the mesh and the renderer stays white. All parts end up sharing the
    // body's material, so a colour set on a single renderer could not tell skin from shirt.
    auto* body = Solid("Body", Mesh::Box({0.5f, 0.6f, 0.3f}, shirt), Color::White(), {0, 1.2f, 0},
                       &root->transform());
    auto* head = GameObject::Create("Head", &body->transform());
    head->transform().SetLocalPosition({0, 0.3f, 0});
    Solid("HeadMesh", Mesh::Sphere(0.2f, skin), Color::White(), {0, 0.2f, 0}, &head->transform());
    // Creates an empty joint and hangs the capsule half its length below it, so that turning the
    // joint swings the limb from its top end. A leg has its joint at 0.9 and length 0.9: the
    // capsule's centre is at 0.45 and the foot touches 0.
    auto limb = [&](const char* name, Transform* parent, Vec3 joint, Color c, float len) {
        auto* j = GameObject::Create(name, parent);
        j->transform().SetLocalPosition(joint);
        Solid("Mesh", Mesh::Capsule(0.08f, len, c), Color::White(), {0, -len * 0.5f, 0},
              &j->transform());
        return &j->transform();
    };
    auto* rig = root->AddComponent<PoseRig>();
    rig->body = &body->transform();
    rig->head = &head->transform();
    rig->leftArm = limb("LeftArm", &body->transform(), {-0.33f, 0.25f, 0}, skin, 0.6f);
    rig->rightArm = limb("RightArm", &body->transform(), {0.33f, 0.25f, 0}, skin, 0.6f);
    rig->leftLeg = limb("LeftLeg", &root->transform(), {-0.13f, 0.9f, 0}, trousers, 0.9f);
    rig->rightLeg = limb("RightLeg", &root->transform(), {0.13f, 0.9f, 0}, trousers, 0.9f);
    // Every part draws with the body's material, so a cloak on the body covers the model.
    auto* bodyRenderer = body->GetComponent<MeshRenderer>();
    // This has to run after the last part is attached, since it only reaches renderers that
    // already exist. The body is left out so that it does not refer to itself.
    for (auto* part : root->GetComponentsInChildren<MeshRenderer>()) {
        if (part != bodyRenderer) part->materialsFrom = bodyRenderer;
    }
    root->AddComponent<ShadowBlob>();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddFloat("Speed", 5.0f).AddState("Run", 0.8f, true);
    root->AddComponent<Animator>()->controller = controller;
    (void)app;
}

}  // namespace

void BeginGroundView(Application& app, Vec3 eye, Vec3 target) {
    app.BeginBuild();
    app.GetService<RenderWorld>().settings.fog = false;
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition(eye);
    cam->transform().LookAt(target);
    cam->AddComponent<Camera>()->fieldOfView = 60;
    auto* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quat::Euler(50, 30, 0));
    sun->AddComponent<Light>()->intensity = 0.9f;
}

void BuildScene(Application& app) {
    app.BeginBuild();
    auto& world = app.GetService<RenderWorld>();
    world.settings.fogStart = 30;
    world.settings.fogEnd = 80;

    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 5.5f, -11});
    cam->transform().LookAt({0, 1, 2});
    cam->AddComponent<Camera>()->fieldOfView = 55;

    auto* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quat::Euler(50, 30, 0));
    sun->AddComponent<Light>()->intensity = 0.9f;
    auto* lamp = GameObject::Create("Lamp");
    lamp->transform().SetPosition({-3, 2, 0});
    auto* point = lamp->AddComponent<Light>();
    point->type = LightType::Point;
    point->color = {1, 0.8f, 0.4f, 1};
    point->intensity = 1.5f;
    point->range = 6;

    Solid("Floor", Mesh::Plane(40, 40), {0.55f, 0.6f, 0.5f, 1}, {0, 0, 0});
    Solid("BackWall", Mesh::Box({16, 3, 0.3f}), {0.85f, 0.8f, 0.7f, 1}, {0, 1.5f, 8});
    Solid("LeftWall", Mesh::Box({0.3f, 3, 16}), {0.8f, 0.75f, 0.65f, 1}, {-8, 1.5f, 0});
    Solid("RedBox", Mesh::Box({1, 1, 1}), {0.85f, 0.15f, 0.15f, 1}, {-4, 0.5f, 3});
    Solid("GreenBox", Mesh::Box({1.5f, 0.8f, 1}), {0.2f, 0.7f, 0.25f, 1}, {4, 0.4f, 4});
    auto* blue =
        Solid("BlueStudent", Mesh::Capsule(0.35f, 1.8f), {0.2f, 0.35f, 0.9f, 1}, {-1.5f, 0.9f, 1});
    blue->AddComponent<ShadowBlob>()->height = -0.88f;
    Solid("Pillar", Mesh::Cylinder(0.3f, 3), {0.6f, 0.6f, 0.65f, 1}, {5, 1.5f, 0});
    Solid("Cone", Mesh::Cone(0.5f, 1), {1.0f, 0.55f, 0.1f, 1}, {-5, 0.5f, -1});

    // The cloaked student: see-through.
    auto* ghost =
        Solid("Ghost", Mesh::Capsule(0.35f, 1.8f), {0.95f, 0.9f, 0.2f, 1}, {1.5f, 0.9f, 0});
    ghost->GetComponent<MeshRenderer>()->material()->SetFloat(Material::kAlphaScale, 0.3f);

    // The selected crate: magenta outline, seen through walls.
    auto* crate =
        Solid("Crate", Mesh::Box({1.2f, 1.2f, 1.2f}), {0.6f, 0.4f, 0.2f, 1}, {2.5f, 0.6f, 3.5f});
    auto* outline = crate->AddComponent<Outline>();
    outline->color = {1, 0, 1, 1};
    outline->width = 5;

    BuildCharacter(app, {-3, 0, -2});

    auto* smoke = GameObject::Create("Smoke");
    smoke->transform().SetPosition({0, 0.2f, 4});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->duration = 2;
    ps->rateOverTime = 40;
    ps->startLifetime = 1.5f;
    ps->startSpeed = 1.5f;
    ps->startSize = 0.5f;
    ps->endSize = 1.2f;
    ps->startColor = {0.95f, 0.95f, 0.95f, 0.9f};
    ps->endColor = {0.7f, 0.7f, 0.7f, 0};

    // UI: laid out for 1280 x 720 so the test can find its parts in the picture.
    auto* canvasObj = GameObject::Create("Canvas");
    auto* canvas = canvasObj->AddComponent<ui::Canvas>();
    canvas->SetReferenceResolution({1280, 720});
    ui::RectTransform::Of(canvasObj);

    auto icon = ui::Sprite::Create("PeekIcon/test", 64, 64, Color::Clear());
    icon->FillCircle(32, 32, 30, {1, 1, 1, 1});
    icon->FillCircle(32, 32, 18, {0.9f, 0.2f, 0.3f, 1});
    icon->DrawLine(10, 54, 54, 10, 4, {0.1f, 0.1f, 0.1f, 1});
    auto* iconObj = GameObject::Create("Icon", &canvasObj->transform());
    Place(iconObj, Layout::kIconX, Layout::kIconY, Layout::kIconSize, Layout::kIconSize);
    iconObj->AddComponent<ui::Image>()->sprite = icon;

    Transform* ui = &canvasObj->transform();
    Filled(ui, "ReviveTimer", Layout::kRadialX, Layout::kRadialY, Layout::kRadialSize,
           Layout::kRadialSize, {0, 1, 1, 1}, ui::Image::FillMethod::Radial360, 0.75f)
        ->fillOrigin = 0;
    Filled(ui, "HealthBar", Layout::kBarX, Layout::kBarY, Layout::kBarW, Layout::kBarH,
           {1, 0, 0, 1}, ui::Image::FillMethod::Horizontal, 0.5f);
    Filled(ui, "RepairColumn", Layout::kColumnX, Layout::kColumnY, Layout::kColumnW,
           Layout::kColumnH, {1, 1, 0, 1}, ui::Image::FillMethod::Vertical, 0.25f);

    auto* tipObj = GameObject::Create("Tip", &canvasObj->transform());
    Place(tipObj, Layout::kTextX, Layout::kTextY, Layout::kTextW, Layout::kTextH);
    auto* tip = tipObj->AddComponent<ui::Text>();
    tip->text = "你成功破译一台密码机<color=#00FF00>+100</color>";
    tip->fontSize = 40;
    tip->alignment = ui::TextAnchor::MiddleCenter;

    auto* buttonObj = GameObject::Create("StartButton", &canvasObj->transform());
    Place(buttonObj, Layout::kButtonX, Layout::kButtonY, Layout::kButtonW, Layout::kButtonH);
    buttonObj->AddComponent<ui::Image>()->color = {0.95f, 0.6f, 0.1f, 1};
    buttonObj->AddComponent<ui::Button>();
    auto* label = GameObject::Create("Label", &buttonObj->transform());
    ui::RectTransform::Of(label)->Stretch();
    auto* labelText = label->AddComponent<ui::Text>();
    labelText->text = "开始游戏";
    labelText->fontSize = 36;
    labelText->color = {0.1f, 0.1f, 0.1f, 1};
    labelText->alignment = ui::TextAnchor::MiddleCenter;
    app.EndBuild();
}

void BuildCubes(Application& app, int count) {
    app.BeginBuild();
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 14, -22});
    cam->transform().LookAt({0, 0, 4});
    cam->AddComponent<Camera>();
    auto* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quat::Euler(50, 30, 0));
    sun->AddComponent<Light>();
    // One mesh serves the whole grid, so it is passed by copy in the loop, not moved.
    auto cube = Mesh::Box({0.8f, 0.8f, 0.8f});
    // The smallest square that holds `count`: 10 cubes give side 4, in rows of 4, 4 and 2. For 0
    // the side is 0, but the loop that divides by it does not run.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        int x = i % side, z = i / side;
        auto* g = GameObject::Create("Cube");
        // A spacing of 1.2 exceeds the cube's diagonal of about 1.13, so neighbours stay apart at
        // any turn. Rows start at z -4 and run away from the camera.
        g->transform().SetPosition(
            {(static_cast<float>(x) - side * 0.5f) * 1.2f, 0.4f, static_cast<float>(z) * 1.2f - 4});
        g->transform().SetRotation(Quat::Euler(0, static_cast<float>(i * 7 % 90), 0));
        // Colours repeat every 12 cubes, from blue towards red; cube 6 has h 0.5, giving red and
        // blue 0.65 each.
        float h = static_cast<float>(i % 12) / 12.0f;
        g->AddComponent<MeshRenderer>()->Set(cube, {0.3f + 0.7f * h, 0.5f, 1.0f - 0.7f * h, 1});
    }
    app.EndBuild();
}

}  // namespace render_test
