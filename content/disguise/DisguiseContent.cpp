#include "content/disguise/DisguiseContent.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "content/framework/UiBuild.h"
#include "content/game/Effects.h"
#include "content/game/FsmGameScene.h"
#include "content/texts/LanguageSwitch.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterManager.h"
#include "game/character/PropInteract.h"
#include "game/character/PropType.h"
#include "game/character/RaySelectObject.h"
#include "game/menus/SettingPanel.h"

namespace content {

namespace {

using eng::Color;
using eng::MeshBuilder;
using eng::Quat;
using eng::Vec3;

// Sizes the name table and the mesh cache, and bounds the range checks. A new form also needs its
// own case in MakeForm, otherwise it comes out as the pile of books.
constexpr int kFormCount = 12;

// Indexed by prop type, so the order must match the cases of MakeForm and the values of PropType.
// The names end up on the forms, the scene props and the meshes.
constexpr const char* kFormNames[kFormCount] = {
    "Box",       "Dianziqin", "Lanqiu",     "Chair",    "Lvcao",  "Luntai",
    "Lajixiang", "Jita",      "Banggongyi", "Hongyizi", "Dengzi", "Shuyi",
};

// Indexed by the wrapped kind, in the order of the cases in MakeCopyable.
constexpr const char* kCopyableNames[kCopyableKinds] = {
    "TrafficCone", "PottedPlant", "SchoolBag", "Bucket", "CrateStack", "FireExtinguisher",
};

// Four legs of a seat `w` x `d` whose top is at `seatY`.
void AddLegs(MeshBuilder& b, float w, float d, float seatY, float leg, Color c) {
    // The two signs pick the four corners. A leg's centre lies one leg thickness in from the edge:
    // with w 0.45 and leg 0.05 it is at 0.175, so the leg's outer face at 0.2 stays inside the
    // seat's edge at 0.225.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            b.AddBox({sx * (w * 0.5f - leg), seatY * 0.5f, sz * (d * 0.5f - leg)},
                     {leg, seatY, leg}, c);
        }
    }
}

// A chair: legs, seat, back; `arms` adds armrests.
void AddChair(MeshBuilder& b, float w, float seatY, Color frame, Color seat, bool arms) {
    AddLegs(b, w, w, seatY, 0.05f, frame);
    // The slab is centred on seatY, so the surface one sits on is 0.03 higher.
    b.AddBox({0, seatY, 0}, {w, 0.06f, w}, seat);
    // The back runs from seatY + 0.03, the top of the seat, to seatY + 0.53, with its rear face
    // flush with the seat's edge. It stands at negative z, so a chair faces positive z.
    b.AddBox({0, seatY + 0.28f, -w * 0.5f + 0.03f}, {w, 0.5f, 0.06f}, seat);
    if (arms) {
        for (float sx : {-1.0f, 1.0f}) {
            b.AddBox({sx * (w * 0.5f - 0.03f), seatY + 0.18f, 0}, {0.06f, 0.06f, w}, frame);
            // The post rises from seatY to the middle of the rail at seatY + 0.18. Only the front
            // end needs one, because the rail's rear end runs into the back.
            b.AddBox({sx * (w * 0.5f - 0.03f), seatY + 0.09f, w * 0.5f - 0.05f},
                     {0.05f, 0.18f, 0.05f}, frame);
        }
    }
}

// The type must be 0 to 11, since the name table is read with it unchecked at the end; BuildForm
// and BuildDisguiseContent see to that before they get here. Models stand on y = 0 around the
// origin, so an object's position is its foot.
std::shared_ptr<eng::Mesh> MakeForm(int type) {
    MeshBuilder b;
    const Color wood{0.72f, 0.52f, 0.32f}, dark{0.14f, 0.14f, 0.16f}, metal{0.62f, 0.64f, 0.68f};
    switch (type) {
        case 0:  // cardboard box with its tape
            b.AddBox({0, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, {0.78f, 0.60f, 0.38f});
            // The tape spans 0.597 to 0.607 in height and is 0.62 long on a 0.6 box. It sticks out
            // a little on purpose: faces in the same plane as the cardboard would flicker.
            b.AddBox({0, 0.602f, 0}, {0.12f, 0.01f, 0.62f}, {0.85f, 0.80f, 0.62f});
            break;
        case 1:  // electronic keyboard on an X stand
            for (float sx : {-0.35f, 0.35f}) {
                // Two bars leaning 30 degrees either way form the X. A 0.8 bar at that angle
                // reaches about 0.36 above and below its centre, so the foot meets the floor and
                // the top ends inside the keyboard's body.
                b.AddBox({sx, 0.36f, 0}, {0.04f, 0.8f, 0.04f}, metal, Quat::Euler(30, 0, 0));
                b.AddBox({sx, 0.36f, 0}, {0.04f, 0.8f, 0.04f}, metal, Quat::Euler(-30, 0, 0));
            }
            b.AddBox({0, 0.74f, 0}, {1.1f, 0.09f, 0.34f}, dark);
            b.AddBox({0, 0.79f, 0.05f}, {1.0f, 0.02f, 0.16f}, Color::White());
            for (int i = 0; i < 14; ++i) {
                // Fourteen white keys make two octaves. Leaving out the third and seventh gap of
                // each seven gives the usual groups of two and three black keys, ten in all.
                if (i % 7 == 2 || i % 7 == 6) continue;
                b.AddBox({-0.46f + 0.07f * static_cast<float>(i), 0.805f, 0.01f},
                         {0.035f, 0.02f, 0.09f}, dark);
            }
            break;
        case 2:  // basketball with its seams
            b.AddSphere({0, 0.3f, 0}, 0.3f, {0.93f, 0.45f, 0.12f});
            // Each slab is 0.61 long through a ball 0.6 across, so its ends stand 5 mm proud of
            // the surface. At 0.6 or less they would vanish inside the ball.
            b.AddBox({0, 0.3f, 0}, {0.61f, 0.015f, 0.04f}, dark);
            b.AddBox({0, 0.3f, 0}, {0.04f, 0.61f, 0.04f}, dark);
            b.AddBox({0, 0.3f, 0}, {0.04f, 0.015f, 0.61f}, dark);
            break;
        case 3:  // classroom chair
            AddChair(b, 0.45f, 0.45f, metal, {0.30f, 0.45f, 0.70f}, false);
            break;
        case 4: {  // patch of grass: a low mound and blades
            b.AddCylinder({0, 0.04f, 0}, 0.45f, 0.08f, {0.30f, 0.50f, 0.22f});
            int n = 0;
            // The bound is 0.31 rather than 0.3 because adding 0.15 repeatedly can land just above
            // 0.3 and lose the last row. Five steps each way give 25 blades.
            for (float x = -0.3f; x <= 0.31f; x += 0.15f) {
                for (float z = -0.3f; z <= 0.31f; z += 0.15f) {
                    // The remainder runs 0, 3, 2, 1, giving heights 0.25, 0.49, 0.41, 0.33 and
                    // then again. Rows of five shift the pattern by one each time, so the patch
                    // looks uneven yet is the same in every run.
                    const float h = 0.25f + 0.08f * static_cast<float>((n++ * 7) % 4);
                    b.AddCone({x, 0.08f + h * 0.5f, z}, 0.06f, h, {0.36f, 0.68f, 0.28f});
                }
            }
            break;
        }
        case 5:  // tyre lying flat with its hub
            b.AddCylinder({0, 0.13f, 0}, 0.42f, 0.26f, dark);
            // The hub is 0.27 high against the tyre's 0.26, so its top shows 1 cm above the
            // rubber.
            b.AddCylinder({0, 0.135f, 0}, 0.2f, 0.27f, metal);
            break;
        case 6:  // rubbish bin with a lid
            b.AddCylinder({0, 0.4f, 0}, 0.28f, 0.8f, {0.20f, 0.55f, 0.30f});
            b.AddCylinder({0, 0.83f, 0}, 0.31f, 0.06f, {0.15f, 0.42f, 0.22f});
            b.AddBox({0, 0.88f, 0}, {0.2f, 0.04f, 0.05f}, dark);
            break;
        case 7: {  // guitar standing on its body
            // A sphere of diameter 1, so the scales below read directly as the width, height and
            // depth of the guitar's two bulges.
            const auto bulb = eng::Mesh::Sphere(0.5f, Color::White(), 14, 10);
            const Color body{0.80f, 0.45f, 0.18f};
            b.Add(*bulb, {0, 0.3f, 0}, {}, {0.5f, 0.55f, 0.16f}, body);
            b.Add(*bulb, {0, 0.62f, 0}, {}, {0.38f, 0.38f, 0.14f}, body);
            // Turning the cylinder by 90 degrees about x points its axis along z, which lays the
            // sound hole flat against the front.
            b.AddCylinder({0, 0.45f, 0.075f}, 0.07f, 0.01f, dark, Quat::Euler(90, 0, 0));
            b.AddBox({0, 1.0f, 0}, {0.07f, 0.62f, 0.04f}, {0.45f, 0.28f, 0.14f});
            b.AddBox({0, 1.36f, 0}, {0.11f, 0.14f, 0.04f}, dark);
            break;
        }
        case 8:  // office chair: five-star base, gas lift, seat, tall back
            for (int i = 0; i < 5; ++i) {
                // Five turns of 72 degrees fill the circle. The same rotation moves the arm's
                // centre and turns the arm, so each one points outwards from the column; the
                // castor at its end just touches the floor.
                const Quat q = Quat::Euler(0, 72.0f * static_cast<float>(i), 0);
                b.AddBox(q * Vec3(0, 0.05f, 0.18f), {0.05f, 0.04f, 0.36f}, dark, q);
                b.AddSphere(q * Vec3(0, 0.03f, 0.34f), 0.03f, dark, 8, 6);
            }
            b.AddCylinder({0, 0.26f, 0}, 0.03f, 0.4f, metal);
            b.AddBox({0, 0.48f, 0}, {0.5f, 0.08f, 0.48f}, dark);
            b.AddBox({0, 0.85f, -0.22f}, {0.46f, 0.6f, 0.06f}, dark);
            break;
        case 9:  // red armchair
            AddChair(b, 0.55f, 0.42f, {0.45f, 0.12f, 0.10f}, {0.85f, 0.15f, 0.15f}, true);
            break;
        case 10:  // round stool on three legs
            for (int i = 0; i < 3; ++i) {
                const Quat q = Quat::Euler(0, 120.0f * static_cast<float>(i), 0);
                // The lean is applied in the leg's own frame and then turned with the leg. With
                // the two rotations swapped, all three legs would lean the same way in the world
                // instead of evenly about the centre.
                b.AddBox(q * Vec3(0, 0.22f, 0.12f), {0.04f, 0.44f, 0.04f}, wood,
                         q * Quat::Euler(10, 0, 0));
            }
            b.AddCylinder({0, 0.46f, 0}, 0.18f, 0.05f, wood);
            break;
        default:  // a pile of books
            // The books fill 0 to 0.08, 0.08 to 0.16, 0.16 to 0.24 and 0.24 to 0.30. Changing one
            // thickness means moving the centres of those above it.
            b.AddBox({0, 0.04f, 0}, {0.42f, 0.08f, 0.3f}, {0.20f, 0.35f, 0.65f});
            b.AddBox({0.02f, 0.12f, 0}, {0.38f, 0.08f, 0.28f}, {0.75f, 0.20f, 0.20f},
                     Quat::Euler(0, 8, 0));
            b.AddBox({-0.01f, 0.2f, 0}, {0.4f, 0.08f, 0.3f}, {0.25f, 0.60f, 0.30f},
                     Quat::Euler(0, -6, 0));
            b.AddBox({0, 0.27f, 0}, {0.32f, 0.06f, 0.24f}, {0.90f, 0.80f, 0.30f},
                     Quat::Euler(0, 15, 0));
            break;
    }
    return b.Build(std::string("Form_") + kFormNames[type]);
}

// The kind must be 0 to 5, which BuildCopyable ensures by wrapping it. As with the forms, the
// models stand on y = 0.
std::shared_ptr<eng::Mesh> MakeCopyable(int kind) {
    MeshBuilder b;
    switch (kind) {
        case 0:  // traffic cone on its square foot
            b.AddBox({0, 0.02f, 0}, {0.4f, 0.04f, 0.4f}, {0.95f, 0.40f, 0.10f});
            b.AddCone({0, 0.36f, 0}, 0.16f, 0.64f, {0.98f, 0.45f, 0.12f});
            // The white band covers heights 0.36 to 0.44, where the cone's radius falls from 0.08
            // to 0.06; a radius of 0.115 therefore wraps right round it.
            b.AddCylinder({0, 0.4f, 0}, 0.115f, 0.08f, Color::White());
            break;
        case 1:  // potted plant
            b.AddCylinder({0, 0.18f, 0}, 0.2f, 0.36f, {0.70f, 0.38f, 0.22f});
            b.AddSphere({0, 0.58f, 0}, 0.28f, {0.28f, 0.60f, 0.25f}, 12, 8);
            b.AddSphere({0.12f, 0.78f, 0.05f}, 0.16f, {0.32f, 0.66f, 0.28f}, 10, 6);
            break;
        case 2:  // school bag
            b.AddBox({0, 0.22f, 0}, {0.34f, 0.44f, 0.18f}, {0.20f, 0.40f, 0.80f});
            b.AddBox({0, 0.14f, 0.1f}, {0.26f, 0.2f, 0.04f}, {0.25f, 0.48f, 0.88f});
            b.AddBox({0, 0.47f, 0}, {0.12f, 0.06f, 0.04f}, {0.12f, 0.12f, 0.14f});
            break;
        case 3:  // mop bucket
            b.AddCylinder({0, 0.18f, 0}, 0.2f, 0.36f, {0.95f, 0.80f, 0.15f});
            b.AddBox({0, 0.42f, 0}, {0.38f, 0.02f, 0.02f}, {0.3f, 0.3f, 0.3f});
            // The leaning mop handle ends about 0.16 above the floor, below the bucket's rim at
            // 0.36, so it appears to stand in the bucket.
            b.AddCylinder({0.05f, 0.6f, 0}, 0.015f, 0.9f, {0.60f, 0.45f, 0.30f},
                          Quat::Euler(0, 0, 10));
            break;
        case 4:  // two crates, one upon the other
            b.AddBox({0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, {0.62f, 0.46f, 0.28f});
            // The upper crate's centre is 0.5 for the crate below plus half its own 0.4.
            b.AddBox({0.04f, 0.7f, -0.02f}, {0.4f, 0.4f, 0.4f}, {0.68f, 0.52f, 0.32f},
                     Quat::Euler(0, 12, 0));
            break;
        default:  // fire extinguisher
            b.AddCylinder({0, 0.3f, 0}, 0.1f, 0.6f, {0.85f, 0.10f, 0.10f});
            b.AddCylinder({0, 0.65f, 0}, 0.04f, 0.1f, {0.15f, 0.15f, 0.15f});
            b.AddBox({0.06f, 0.7f, 0}, {0.14f, 0.03f, 0.03f}, {0.15f, 0.15f, 0.15f});
            break;
    }
    return b.Build(std::string("Copyable_") + kCopyableNames[kind]);
}

// Builds a mesh on the first request and hands out the cached one afterwards. The reference points
// into a static array, so it stays valid between calls. The index is not checked here, and filling
// a slot takes no lock, so calls belong on one thread.
const std::shared_ptr<eng::Mesh>& FormMesh(int type) {
    static std::array<std::shared_ptr<eng::Mesh>, kFormCount> cache;
    auto& mesh = cache[static_cast<size_t>(type)];
    if (!mesh) mesh = MakeForm(type);
    return mesh;
}

const std::shared_ptr<eng::Mesh>& CopyableMesh(int kind) {
    static std::array<std::shared_ptr<eng::Mesh>, kCopyableKinds> cache;
    auto& mesh = cache[static_cast<size_t>(kind)];
    if (!mesh) mesh = MakeCopyable(kind);
    return mesh;
}

// The one material of the disguise's models: vertex colours carry the parts' colours, and the
// cloak's "_AlphaScale" is there from the start.
std::shared_ptr<eng::Material> DisguiseMaterial() {
    // The initialiser runs once, on the first call. Forms, scene props and copyable objects are
    // all given this one material.
    static const std::shared_ptr<eng::Material> material = [] {
        auto m = std::make_shared<eng::Material>(Color::White(), "Disguise");
        m->SetFloat(eng::Material::kAlphaScale, 1.0f);
        return m;
    }();
    return material;
}

void GiveAlphaScale(eng::GameObject* model) {
    if (!model) return;
    for (eng::MeshRenderer* r : model->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        for (const auto& m : r->sharedMaterials()) {
            // Only materials without the property are set, so building again on a live scene does
            // not reset a value that is already in use.
            if (m && !m->HasProperty(eng::Material::kAlphaScale)) {
                m->SetFloat(eng::Material::kAlphaScale, 1.0f);
            }
        }
    }
}

// Mesh bounds of a model, for its collider and trigger.
void Bounds(const eng::Mesh& mesh, Vec3& size, Vec3& centre) {
    // Both results are in the model's own space. For the cardboard box with its tape the size is
    // 0.6 x 0.607 x 0.62 and the centre is at height 0.3035.
    size = mesh.boundsMax() - mesh.boundsMin();
    centre = (mesh.boundsMax() + mesh.boundsMin()) * 0.5f;
}

eng::GameObject* Place(eng::Application& app, const std::string& name, eng::Transform* parent,
                       Vec3 at, float yaw) {
    eng::GameObject* go = app.CreateObject(name, parent);
    go->transform().SetPosition(at);
    go->transform().SetRotation(Quat::Euler(0, yaw, 0));
    return go;
}

eng::MeshRenderer* AddModel(eng::GameObject* go, const std::shared_ptr<eng::Mesh>& mesh) {
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(DisguiseMaterial());
    return r;
}

eng::Outline* AddOutline(eng::GameObject* go, Color color) {
    auto* outline = go->AddComponent<eng::Outline>();
    outline->color = color;
    outline->SetEnabled(false);
    return outline;
}

PropInteract* BuildSceneProp(eng::Application& app, eng::Transform* parent,
                             const DisguisePropSpot& spot, int index) {
    static const int propLayer = eng::LayerMask::NameToLayer("Prop");
    eng::GameObject* go =
        Place(app, std::string("Prop_") + kFormNames[spot.propType] + "_" + std::to_string(index),
              parent, spot.position, spot.yawDegrees);
    go->SetLayer(propLayer);
    // The reach of the prop: a trigger around it, a little wider than the model.
    const auto& mesh = FormMesh(spot.propType);
    Vec3 size, centre;
    Bounds(*mesh, size, centre);
    auto* reach = go->AddComponent<eng::BoxCollider>();
    reach->SetTrigger(true);
    reach->SetSize({size.x + 1.2f, 2.0f, size.z + 1.2f});
    reach->SetCenter({centre.x, 1.0f, centre.z});
    AddModel(go, mesh);
    AddOutline(go, Color(0.55f, 0.85f, 1.0f, 1.0f));
    auto* prop = go->AddComponent<PropInteract>();
    prop->propType = static_cast<PropType>(spot.propType);
    return prop;
}

eng::GameObject* BuildCopyable(eng::Application& app, eng::Transform* parent,
                               const CopyableSpot& spot, int index) {
    static const int objectLayer = eng::LayerMask::NameToLayer("Object");
    const int kind = ((spot.kind % kCopyableKinds) + kCopyableKinds) % kCopyableKinds;
    eng::GameObject* go =
        Place(app, std::string(kCopyableNames[kind]) + "_" + std::to_string(index), parent,
              spot.position, spot.yawDegrees);
    go->SetLayer(objectLayer);
    go->SetTag("Object");
    const auto& mesh = CopyableMesh(kind);
    Vec3 size, centre;
    Bounds(*mesh, size, centre);
    auto* solid = go->AddComponent<eng::BoxCollider>();
    solid->SetSize(size);
    solid->SetCenter(centre);
    solid->navArea = eng::NavArea::Obstacle;
    AddModel(go, mesh);
    AddOutline(go, Color(1.0f, 0.85f, 0.2f, 1.0f));
    return go;
}

// A missing button is skipped, and an object without a Button component gets one. Listeners add
// up, so binding the same character twice would run each operation twice per click.
void OnClick(eng::GameObject* button, std::function<void()> fn) {
    if (!button) return;
    auto* b = button->GetComponent<eng::ui::Button>();
    if (!b) b = button->AddComponent<eng::ui::Button>();
    b->onClick.AddListener(std::move(fn));
}

// Binds the disguise buttons to the character (through a reference: a late click after the
// scene went does nothing).
void BindButtons(eng::Application& app, CharacterManager* cm, bool keys) {
    eng::Ref<CharacterManager> ref(cm);
    // Turns a member function into a click handler. The reference and the function pointer are
    // captured by value, as the handler lives on long after this function has returned.
    auto run = [ref](void (CharacterManager::*op)()) {
        return [ref, op] {
            if (CharacterManager* c = ref.get()) (c->*op)();
        };
    };
    OnClick(cm->change_btn, run(&CharacterManager::ChangeProp));
    OnClick(cm->sceneChange_btn, run(&CharacterManager::SetChangeClick));
    OnClick(cm->ui_Interact, run(&CharacterManager::ChangeSelectedObject));
    OnClick(cm->ui_Resrt, run(&CharacterManager::ReturnToAdultForm));
    if (!keys) return;
    eng::Screen& screen = eng::Screen::Get(app);
    // A key is tied to the button's name, not to the object, so the button must already have its
    // final name. A missing button leaves its key unbound.
    auto bind = [&screen](const char* key, eng::GameObject* button) {
        if (button) screen.BindKey(key, button->name());
    };
    bind("Q", cm->change_btn);
    bind("F", cm->sceneChange_btn);
    bind("E", cm->ui_Interact);
    bind("R", cm->ui_Resrt);
    const char* slots[] = {"1", "2", "3"};
    // At most three shop slots get a key; a list of two binds only "1" and "2". No click handler
    // is added to them here.
    for (size_t i = 0; i < cm->propShopList.size() && i < 3; ++i)
        bind(slots[i], cm->propShopList[i]);
}

// Each step fills in only what the character lacks, so a character that comes fully equipped keeps
// its own parts. The parent must exist before the forms, and the forms before the list taken from
// them.
void SetUpCharacter(eng::Application& app, CharacterManager* cm, DisguiseBuilt& built) {
    eng::GameObject* player = cm->gameObject();
    // The forms, unless the character came with them.
    if (!cm->propListParent) {
        cm->propListParent = app.CreateObject("PropList", &player->transform());
    }
    // A single child is enough to count as a set of forms; nothing is added to a partial one. New
    // forms are made in ascending type and hidden, so a child's place equals its prop type.
    if (cm->propListParent->transform().childCount() == 0) {
        for (int t = 0; t < kFormCount; ++t) {
            BuildForm(app, t, &cm->propListParent->transform(), false);
        }
    }
    built.forms = cm->propListParent;
    // The list is rebuilt from the children, so entry 2 is the third child, the basketball in a
    // set built here. Clearing first avoids doubled entries.
    cm->propList.clear();
    for (eng::Transform* child : cm->propListParent->transform().children()) {
        cm->propList.push_back(child->gameObject());
    }
    // Copies hang after the fixed first child of their parent.
    if (!cm->initialPos) {
        cm->initialPos = &app.CreateObject("InitialPos", &player->transform())->transform();
    }
    if (cm->initialPos->childCount() == 0) app.CreateObject("Anchor", cm->initialPos);

    if (!cm->rayselectObject) {
        // A component already on the player is reused before a new one is added, so the character
        // never gets a second selector here.
        cm->rayselectObject = player->GetComponent<RaySelectObject>();
        if (!cm->rayselectObject) cm->rayselectObject = player->AddComponent<RaySelectObject>();
    }
    for (eng::GameObject* model : cm->hiderModelList) GiveAlphaScale(model);
    for (eng::GameObject* model : cm->hunterModelList) GiveAlphaScale(model);
}

eng::GameObject* BuildSmoke(eng::Application& app, eng::Transform* parent) {
    eng::GameObject* go = app.CreateObject("Smoke", parent);
    // The radius is set on what AddBurst returns, leaving the general smoke preset as it is.
    effects::AddBurst(go, effects::kSmoke)->shapeRadius = 0.3f;
    return go;
}

// A button with a caption.
eng::GameObject* PanelButton(eng::Application& app, const std::string& name,
                             eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos,
                             eng::Vec2 size, const std::string& caption, Color color) {
    eng::GameObject* go = ui::Rect(app, name, parent, anchor, pos, size);
    ui::AddImage(go, color);
    go->AddComponent<eng::ui::Button>();
    // The caption sits on a child that fills the button; an empty caption creates no child at all.
    if (!caption.empty()) ui::AddText(ui::Fill(app, "Text", go), caption, 34);
    return go;
}

}  // namespace

eng::GameObject* BuildForm(eng::Application& app, int propType, eng::Transform* parent,
                           bool active) {
    // An out-of-range type becomes the cardboard box, so the caller always gets an object. Scene
    // props differ: their bad types are dropped.
    const int t = propType >= 0 && propType < kFormCount ? propType : 0;
    eng::GameObject* go = app.CreateObject(kFormNames[t], parent);
    // Forms use a skinned renderer where scene props have a plain one, though both show the same
    // cached mesh.
    auto* r = go->AddComponent<eng::SkinnedMeshRenderer>();
    r->mesh = FormMesh(t);
    r->SetSharedMaterial(DisguiseMaterial());
    go->SetActive(active);
    return go;
}

DisguiseBuilt BuildDisguiseContent(eng::Application& app, const DisguiseSite& site) {
    DisguiseBuilt built;
    // Without a player the character's part is skipped and the forms pointer stays null; props and
    // objects are still placed.
    if (CharacterManager* cm = site.player) {
        SetUpCharacter(app, cm, built);
        BindButtons(app, cm, site.bindKeys);
    }
    int index = 0;
    for (const DisguisePropSpot& spot : site.props) {
        // A skipped spot uses up no index, so types 3, 12, 5 give "Prop_Chair_0" and
        // "Prop_Luntai_1". The result can be shorter than the spot list, so match entries by the
        // prop's type, not by position.
        if (spot.propType < 0 || spot.propType >= kFormCount) continue;
        built.props.push_back(BuildSceneProp(app, site.levelRoot, spot, index++));
    }
    // Numbering starts afresh for the objects. None is dropped, since kinds wrap, so result and
    // spot list match entry by entry.
    index = 0;
    for (const CopyableSpot& spot : site.copyables) {
        built.copyables.push_back(BuildCopyable(app, site.levelRoot, spot, index++));
    }
    return built;
}

void RegisterDisguiseTemplates(eng::Application& app) {
    // The first registration wins, so a scene that wants its own puff must register it before this
    // call.
    if (app.HasTemplate("Effect/Smoke")) return;
    // The template keeps this address and uses it whenever a puff is made, so the application must
    // outlive the template.
    eng::Application* a = &app;
    app.RegisterTemplate("Effect/Smoke",
                         [a](eng::Transform* parent) { return BuildSmoke(*a, parent); });
}

SettingPanel* BuildSettingPanel(eng::Application& app, eng::GameObject* parent, bool inMatch) {
    eng::GameObject* root = ui::Fill(app, "SettingPanel", parent);
    // Closed from the start: the panel wires its buttons when it first opens, all of them.
    root->SetActive(false);
    ui::AddImage(root, Color(0, 0, 0, 0.55f));
    auto* panel = root->AddComponent<SettingPanel>();

    // The match window is 120 taller to make room for the two lower buttons. At 650 they lie 520
    // to 600 below the top; at 530 they would lie 400 to 480 below it and cover the row at 410.
    eng::GameObject* window =
        ui::Rect(app, "Window", root, {0.5f, 0.5f}, {}, {720, inMatch ? 650.0f : 530.0f});
    ui::AddImage(window, Color(0.16f, 0.2f, 0.3f, 0.96f));
    ui::AddText(ui::Rect(app, "Title", window, {0.5f, 1.0f}, {0, -50}, {400, 60}), "设置", 44);

    auto iconOn = app.LoadAsset<eng::ui::Sprite>(SettingPanel::kIconOn);
    // Builds a label and its switch at the same height and returns the switch's image, which the
    // panel keeps. No listener is attached here. Rows follow each other 90 apart, from -140 to
    // -410.
    auto row = [&](const char* label, const char* button, float y) {
        ui::AddText(ui::Rect(app, std::string(button) + "_label", window, {0.5f, 1.0f}, {-130, y},
                             {260, 60}),
                    label, 36);
        eng::GameObject* sw = ui::Rect(app, button, window, {0.5f, 1.0f}, {130, y}, {144, 72});
        eng::ui::Image* icon = ui::AddImage(sw, Color::White());
        icon->sprite = iconOn;  // every start of the game begins with sound on
        sw->AddComponent<eng::ui::Button>();
        return icon;
    };
    panel->musicImage = row("音乐", "music_btn", -140);
    panel->effectImage = row("音效", "effect_btn", -230);
    LanguageSwitch::AddRow(app, window, -320);
    AddAiChoiceRow(app, window, -410);

    if (inMatch) {
        PanelButton(app, "coutinue_btn", window, {0.5f, 0.0f}, {-170, 90}, {300, 80}, "继续游戏",
                    Color(0.25f, 0.65f, 0.35f));
        PanelButton(app, "return_btn", window, {0.5f, 0.0f}, {170, 90}, {300, 80}, "返回大厅",
                    Color(0.75f, 0.3f, 0.25f));
    }
    // Present in both placements and anchored to the window's top right corner, so it keeps its
    // place at either height.
    PanelButton(app, "cancel_btn", window, {1.0f, 1.0f}, {-50, -50}, {72, 72}, "X",
                Color(0.5f, 0.5f, 0.55f));
    return panel;
}

std::vector<DisguisePropSpot> SchoolPropSpots() {
    using T = PropType;
    // Puts the foot on the ground at height 0 and stores the enum as a number, which the builder
    // uses as the index of names and meshes.
    auto spot = [](float x, float z, float yaw, T type) {
        return DisguisePropSpot{{x, 0.0f, z}, yaw, static_cast<int>(type)};
    };
    // The order gives the props their numbers: the second box and chair at the end become
    // "Prop_Box_12" and "Prop_Chair_13". Inserting a spot earlier renames those after it.
    return {
        spot(-28.0f, -15.5f, 20.0f, T::Box),        // the storeroom, by the hider spawn
        spot(-9.0f, 16.0f, 0.0f, T::Dianziqin),     // music room
        spot(-17.0f, -4.0f, 0.0f, T::Lanqiu),       // basketball court
        spot(-27.5f, 16.5f, 180.0f, T::Chair),      // class one, back of the room
        spot(12.0f, -8.0f, 0.0f, T::Lvcao),         // courtyard lawn
        spot(20.0f, -10.0f, 0.0f, T::Luntai),       // courtyard
        spot(-12.0f, 7.2f, 0.0f, T::Lajixiang),     // corridor, against the wall
        spot(-1.5f, 10.0f, 200.0f, T::Jita),        // music room, by the door
        spot(13.5f, 10.0f, 160.0f, T::Banggongyi),  // class two, the teacher's corner
        spot(18.0f, 18.0f, 90.0f, T::Hongyizi),     // lab
        spot(-4.0f, -14.0f, 0.0f, T::Dengzi),       // courtyard, near the gate
        spot(26.0f, -6.0f, 30.0f, T::Shuyi),        // courtyard, east
        spot(10.0f, 6.5f, 10.0f, T::Box),           // corridor
        spot(-20.0f, -16.0f, 0.0f, T::Chair),       // courtyard, south-west
    };
}

// Each entry is position, heading and kind. The first six take kinds 0 to 5 once each, then a
// plant and a traffic cone come again, named "PottedPlant_6" and "TrafficCone_7" by their place in
// the list.
std::vector<CopyableSpot> SchoolObjectSpots() {
    return {
        {{-6.0f, 0.0f, -6.0f}, 0.0f, 0},  {{18.0f, 0.0f, -5.0f}, 0.0f, 1},
        {{-20.0f, 0.0f, 6.0f}, 90.0f, 2}, {{-10.0f, 0.0f, -17.0f}, 0.0f, 3},
        {{26.0f, 0.0f, 5.5f}, 0.0f, 4},   {{-5.0f, 0.0f, 11.0f}, 0.0f, 5},
        {{28.0f, 0.0f, 18.0f}, 45.0f, 1}, {{2.0f, 0.0f, -8.0f}, 0.0f, 0},
    };
}

}  // namespace content
