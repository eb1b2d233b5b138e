/*
 * Builds the characters, disguise forms and cipher machine out of coloured primitives that
 * MeshBuilder merges into a few meshes. For a character, an id picks a row of the look table,
 * MakeMeshes turns that row into part meshes around their joints, and Character hangs those parts
 * on a PoseRig and scales the whole to its height. Meshes are made on first use and kept in
 * function-local statics, so later models of the same kind share them and only add game objects
 * and renderers. These caches are filled without a lock, so calls have to come from one thread at
 * a time.
 */
#include "content/game/Models.h"

#include <array>
#include <memory>

#include "content/game/Shapes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PoseRig.h"

namespace content::models {

namespace {

using eng::Color;
using eng::MeshBuilder;
using eng::Quat;
using eng::Vec3;

// Proportions of a 1.6 m student; taller characters are the same rig scaled up.
constexpr float kHip = 0.75f;        // hip joints above the feet
// Also the y of the top of the torso box in body space; the shoulder joints sit 4 cm below it.
constexpr float kTorso = 0.50f;      // hips to shoulders
constexpr float kNeck = 0.53f;       // hips to the neck joint
constexpr float kShoulderX = 0.25f;  // shoulder joints from the middle
constexpr float kArm = 0.56f;        // arm length
constexpr float kLegX = 0.10f;       // hip joints from the middle
// The proportions add up to the 1.6 m that Character divides by: hips 0.75, neck joint 0.53 above
// them, head centre 0.175 above that and radius 0.145 give 1.60. Changing one of them means
// changing the divisor too.
constexpr float kHeadR = 0.145f;     // head radius

// Despite the name this value selects more than a hat: MakeMeshes also uses it to choose the torso
// details and the shape of the skull. A new value needs a case in the body switch and in the hair
// switch.
enum class Headwear { Buns, LongHair, SpaceHat, ShortHair, RabbitEars, Faceless, SlickedHair };

// One row of the character table. The rows are filled by position, so a field added or moved here
// must be added or moved in each row as well.
struct Look {
    float height;  // metres
    // Scales the 0.40 m torso and the shoulder distance together, so the arms stay against the
    // sides; head, arms and legs ignore it.
    float width;   // torso width factor
    // The last two colours serve whatever the headwear needs: hair also paints the rabbit's ear
    // linings and nose, and detail paints a tie, bow, collar, hat or cape.
    Color skin, top, bottom, hair, detail;
    Headwear headwear;
    bool skirt;
    // Gives red eyes, thicker arms, darker shoes, a higher runSpeed and a weapon in the right
    // hand.
    bool hunter;
};

// The row index is the character id, so the order of the rows is fixed. The table is static, so
// the returned reference stays valid for the rest of the run.
const Look& LookOf(int id) {
    static const std::array<Look, kCharacterCount> looks = {{
        // 0 迪西: pink top, dark skirt, two buns.
        {1.58f,
         1.0f,
         {1.0f, 0.86f, 0.74f},
         {0.95f, 0.55f, 0.70f},
         {0.25f, 0.22f, 0.35f},
         {0.45f, 0.28f, 0.16f},
         {1.0f, 1.0f, 1.0f},
         Headwear::Buns,
         true,
         false},
        // 1 小丽: the student council's purple blazer, long black hair, a red bow.
        {1.62f,
         0.95f,
         {1.0f, 0.87f, 0.76f},
         {0.62f, 0.48f, 0.90f},
         {0.20f, 0.20f, 0.30f},
         {0.08f, 0.07f, 0.08f},
         {0.90f, 0.15f, 0.20f},
         Headwear::LongHair,
         true,
         false},
        // 2 崔西: a sky-blue jumpsuit and her outsized space hat.
        {1.56f,
         1.0f,
         {0.98f, 0.84f, 0.70f},
         {0.40f, 0.75f, 0.95f},
         {0.36f, 0.66f, 0.88f},
         {0.85f, 0.55f, 0.25f},
         {0.95f, 0.95f, 0.98f},
         Headwear::SpaceHat,
         false,
         false},
        // 3 斯蒂文: a green blazer over grey trousers, a tie, short hair.
        {1.66f,
         1.08f,
         {0.96f, 0.82f, 0.68f},
         {0.35f, 0.65f, 0.40f},
         {0.40f, 0.40f, 0.44f},
         {0.15f, 0.12f, 0.10f},
         {0.85f, 0.75f, 0.20f},
         Headwear::ShortHair,
         false,
         false},
        // 4 疯狂兔: the rabbit costume, white with pink, long ears.
        {2.0f,
         1.25f,
         {0.96f, 0.96f, 0.96f},
         {0.92f, 0.92f, 0.92f},
         {0.88f, 0.88f, 0.90f},
         {0.98f, 0.70f, 0.78f},
         {0.85f, 0.10f, 0.10f},
         Headwear::RabbitEars,
         false,
         true},
        // 5 欺诈者: tall and thin, a long black coat, a smooth white head without a face.
        {2.1f,
         0.95f,
         {0.92f, 0.92f, 0.90f},
         {0.18f, 0.18f, 0.22f},
         {0.12f, 0.12f, 0.15f},
         {0.92f, 0.92f, 0.90f},
         {0.30f, 0.30f, 0.35f},
         Headwear::Faceless,
         false,
         true},
        // 6 吸血鬼: pale, black suit, a red-lined cape and a high collar.
        {1.9f,
         1.1f,
         {0.88f, 0.88f, 0.92f},
         {0.10f, 0.08f, 0.10f},
         {0.12f, 0.10f, 0.12f},
         {0.06f, 0.05f, 0.06f},
         {0.60f, 0.05f, 0.10f},
         Headwear::SlickedHair,
         false,
         true},
    }};
    // Both -1 and 7 end up at row 0, which is a student; Character relies on that when it indexes
    // its weapon cache.
    return looks[static_cast<size_t>(id >= 0 && id < kCharacterCount ? id : 0)];
}

// The meshes of one character at the 1.6 m rig size, each modelled with its joint at the origin so
// that rotating the part's transform turns it about the joint.
struct CharacterMeshes {
    std::shared_ptr<eng::Mesh> body, head, leftArm, rightArm, leftLeg, rightLeg;
};

// Builds the parts unscaled; the height in the look is left to Character, which applies it to the
// root.
CharacterMeshes MakeMeshes(int id) {
    const Look& k = LookOf(id);
    // Torso width in metres: the rabbit's factor 1.25 gives 0.50, the vampire's 1.1 gives 0.44.
    const float w = 0.40f * k.width;
    CharacterMeshes m;

    // Body, from the hip pivot up: torso, belt, the role's details.
    MeshBuilder body;
    // Boxes are placed by their centre, so half the torso height puts the bottom on the hip pivot
    // and the top at 0.50.
    body.AddBox({0, kTorso * 0.5f, 0}, {w, kTorso, 0.24f}, k.top);
    // Slightly wider and 1 cm deeper than the torso, so the belt's faces stand clear of the
    // shirt's instead of flickering in the same plane.
    body.AddBox({0, 0.02f, 0}, {w * 1.02f, 0.06f, 0.25f}, k.bottom);
    // Centred 8 cm below the hips and 0.34 high, the skirt runs from 0.09 above the pivot to 0.25
    // below it.
    if (k.skirt) body.AddCone({0, -0.08f, 0}, w * 0.7f, 0.34f, k.bottom);
    // The torso's front face is at z 0.12. Flat details centred at 0.125 and 0.01 thick start on
    // that face and stand 1 cm proud; a change to the torso depth must move them too.
    switch (k.headwear) {
        case Headwear::ShortHair:  // the tie and the blazer's lapels
            body.AddBox({0, kTorso * 0.55f, 0.125f}, {0.06f, 0.34f, 0.01f}, k.detail);
            body.AddBox({-0.08f, kTorso * 0.75f, 0.125f}, {0.08f, 0.16f, 0.01f}, {1, 1, 1});
            body.AddBox({0.08f, kTorso * 0.75f, 0.125f}, {0.08f, 0.16f, 0.01f}, {1, 1, 1});
            break;
        case Headwear::LongHair:  // the bow at the collar
            body.AddBox({0, kTorso * 0.9f, 0.125f}, {0.14f, 0.06f, 0.02f}, k.detail);
            break;
        case Headwear::SpaceHat:  // the jumpsuit's badge and zip
            body.AddSphere({0.1f, kTorso * 0.75f, 0.125f}, 0.04f, {0.95f, 0.30f, 0.25f}, 8, 6);
            body.AddBox({0, kTorso * 0.5f, 0.122f}, {0.02f, kTorso * 0.9f, 0.01f}, k.detail);
            break;
        case Headwear::RabbitEars:  // round belly and a tail
            // With w at 0.50 the belly has radius 0.18 and reaches z 0.28, so it bulges 16 cm out
            // of the torso's front.
            body.AddSphere({0, kTorso * 0.4f, 0.1f}, w * 0.36f, {0.98f, 0.85f, 0.88f});
            body.AddSphere({0, 0.05f, -0.16f}, 0.08f, {1, 1, 1}, 8, 6);
            break;
        case Headwear::Faceless:  // the coat hangs down to the knees
            // Spans the pivot down to -0.50, which leaves the hem 0.25 above the feet before
            // scaling. It belongs to the body mesh, so it follows the body and not the legs.
            body.AddBox({0, -0.25f, 0}, {w * 1.1f, 0.5f, 0.26f}, k.top);
            body.AddBox({0, kTorso * 0.4f, 0.122f}, {0.02f, kTorso * 0.8f, 0.01f}, k.detail);
            break;
        case Headwear::SlickedHair:  // the cape and its high collar
            // The cape runs from y -0.375 to 0.575. Its inner face at z -0.135 stays 1.5 cm behind
            // the torso's back at -0.12, so the two don't cut into each other.
            body.AddBox({0, kTorso * 0.2f, -0.15f}, {w * 1.5f, kTorso + 0.45f, 0.03f}, k.detail);
            // The two collar halves mirror each other: x and the yaw both change sign.
            body.AddBox({-0.12f, kTorso + 0.08f, -0.06f}, {0.10f, 0.20f, 0.03f}, k.detail,
                        Quat::Euler(0, 20, 0));
            body.AddBox({0.12f, kTorso + 0.08f, -0.06f}, {0.10f, 0.20f, 0.03f}, k.detail,
                        Quat::Euler(0, -20, 0));
            body.AddBox({0, kTorso * 0.8f, 0.122f}, {0.10f, 0.12f, 0.01f}, {0.95f, 0.95f, 0.95f});
            break;
        case Headwear::Buns:  // a white collar
            body.AddBox({0, kTorso * 0.93f, 0.1f}, {w * 0.6f, 0.05f, 0.06f}, k.detail);
            break;
    }
    m.body = body.Build("Body");

    // Head, from the neck pivot up.
    MeshBuilder head;
    // Centre of the skull, 3 cm above the neck joint at its lowest point. The head details below
    // are offsets from here, so moving it moves them along.
    const Vec3 hc{0, kHeadR + 0.03f, 0};
    // The neck reaches y 0.06 while the skull starts at 0.03, and this overlap hides the joint
    // between them.
    head.AddCylinder({0, 0.03f, 0}, 0.05f, 0.06f, k.skin, {}, 8);
    const Color eye = k.hunter ? Color(0.90f, 0.08f, 0.08f) : Color(0.08f, 0.08f, 0.12f);
    // The head is made in two passes: this switch sets the skull and the face, the next one puts
    // hair or a hat over it.
    switch (k.headwear) {
        case Headwear::Faceless:
            head.AddCapsule(hc + Vec3(0, 0.05f, 0), kHeadR * 0.9f, 0.42f, k.skin);
            break;
        case Headwear::RabbitEars:
            head.AddSphere(hc + Vec3(0, 0.04f, 0), kHeadR * 1.45f, k.skin);
            // Each ear and its pink lining share the same x, y and roll, so they have to be
            // changed together or the lining slides off the ear.
            head.AddCapsule(hc + Vec3(-0.09f, 0.36f, 0), 0.055f, 0.42f, k.skin,
                            Quat::Euler(0, 0, 12));
            head.AddCapsule(hc + Vec3(0.09f, 0.36f, 0), 0.055f, 0.42f, k.skin,
                            Quat::Euler(0, 0, -12));
            head.AddBox(hc + Vec3(-0.09f, 0.36f, 0.04f), {0.05f, 0.28f, 0.02f}, k.hair,
                        Quat::Euler(0, 0, 12));
            head.AddBox(hc + Vec3(0.09f, 0.36f, 0.04f), {0.05f, 0.28f, 0.02f}, k.hair,
                        Quat::Euler(0, 0, -12));
            head.AddSphere(hc + Vec3(0, 0.0f, kHeadR * 1.4f), 0.035f, k.hair, 8, 6);  // nose
            head.AddBox(hc + Vec3(0, -0.08f, kHeadR * 1.32f), {0.07f, 0.06f, 0.02f}, {1, 1, 1});
            // The enlarged head has radius 0.21 and its centre is 4 cm higher, so the eyes sit
            // further forward than on the other heads to break through the surface.
            head.AddSphere(hc + Vec3(-0.07f, 0.07f, kHeadR * 1.3f), 0.03f, eye, 8, 6);
            head.AddSphere(hc + Vec3(0.07f, 0.07f, kHeadR * 1.3f), 0.03f, eye, 8, 6);
            break;
        default:
            head.AddSphere(hc, kHeadR, k.skin);
            // The eye centre at z 0.1305 lies just inside the skull, whose surface there is at
            // about 0.136; the radius of 0.022 makes it bulge out.
            head.AddSphere(hc + Vec3(-0.05f, 0.01f, kHeadR * 0.9f), 0.022f, eye, 8, 6);
            head.AddSphere(hc + Vec3(0.05f, 0.01f, kHeadR * 0.9f), 0.022f, eye, 8, 6);
            break;
    }
    switch (k.headwear) {
        case Headwear::Buns:
            // The hair is a slightly larger sphere pushed up and back, which leaves the face free:
            // beside the eyes its surface is at z of about 0.12, behind the skin at about 0.136.
            // Moving it forward would cover the eyes.
            head.AddSphere(hc + Vec3(0, 0.03f, -0.02f), kHeadR * 1.04f, k.hair);
            head.AddSphere(hc + Vec3(-0.13f, 0.12f, -0.02f), 0.065f, k.hair, 10, 8);
            head.AddSphere(hc + Vec3(0.13f, 0.12f, -0.02f), 0.065f, k.hair, 10, 8);
            break;
        case Headwear::LongHair:
            head.AddSphere(hc + Vec3(0, 0.03f, -0.02f), kHeadR * 1.05f, k.hair);
            // Falls from 6 cm above the head centre to 30 cm below it, behind the neck.
            head.AddBox(hc + Vec3(0, -0.12f, -0.09f), {0.30f, 0.36f, 0.08f}, k.hair);
            break;
        case Headwear::SpaceHat:
            head.AddSphere(hc + Vec3(0, 0.10f, 0), kHeadR * 1.45f, k.detail);
            // The brim's radius of 0.29 stands 8 cm beyond the dome's 0.21.
            head.AddCylinder(hc + Vec3(0, 0.04f, 0), kHeadR * 2.0f, 0.03f, k.detail);
            head.AddBox(hc + Vec3(0, 0.16f, kHeadR * 1.3f), {0.14f, 0.06f, 0.02f},
                        {0.95f, 0.30f, 0.25f});
            head.AddSphere(hc + Vec3(0, 0.38f, 0), 0.04f, {0.95f, 0.30f, 0.25f}, 8, 6);
            break;
        case Headwear::ShortHair:
            head.AddSphere(hc + Vec3(0, 0.05f, -0.02f), kHeadR * 0.98f, k.hair);
            break;
        case Headwear::SlickedHair:
            head.AddSphere(hc + Vec3(0, 0.05f, -0.03f), kHeadR * 0.98f, k.hair);
            // The half turn about x points the cone's tip down, making a peak of hair over the
            // forehead.
            head.AddCone(hc + Vec3(0, 0.11f, 0.1f), 0.04f, 0.06f, k.hair, Quat::Euler(180, 0, 0));
            head.AddBox(hc + Vec3(0, -0.07f, kHeadR * 0.85f), {0.06f, 0.02f, 0.02f},
                        {0.95f, 0.95f, 0.95f});  // fangs
            break;
        // These two got their whole head in the first switch. They are listed instead of using a
        // default, so a compiler that checks enum switches can report a new headwear left out
        // here.
        case Headwear::RabbitEars:
        case Headwear::Faceless:
            break;
    }
    m.head = head.Build("Head");

    // Arms and legs hang from their joints (-y).
    const float armR = k.hunter ? 0.07f : 0.055f;
    MeshBuilder arm;
    arm.AddCapsule({0, -kArm * 0.45f, 0}, armR, kArm * 0.9f, k.top);
    // The hand, 0.532 below the shoulder joint. Character attaches the weapon at the same -kArm *
    // 0.95f, so the two values must stay equal.
    arm.AddSphere({0, -kArm * 0.95f, 0}, armR * 1.1f, k.skin, 8, 6);
    m.leftArm = arm.Build("LeftArm");
    // The arm is symmetric about its own x, so both sides can share one mesh; the side comes only
    // from the joint position. The legs do the same.
    m.rightArm = m.leftArm;
    MeshBuilder leg;
    leg.AddCapsule({0, -kHip * 0.48f, 0}, 0.075f, kHip * 0.92f, k.bottom);
    // The shoe's sole lands at y -0.75, exactly the hip height, so the feet touch the ground. Its
    // centre is 5 cm forward, which lets the toes point to +z.
    leg.AddBox({0, -kHip + 0.04f, 0.05f}, {0.12f, 0.08f, 0.22f},
               k.hunter ? Color(0.15f, 0.12f, 0.12f) : Color(0.20f, 0.20f, 0.22f));
    m.leftLeg = leg.Build("LeftLeg");
    m.rightLeg = m.leftLeg;
    return m;
}

// What a hunter swings, held in the right hand and pointing forward: the rabbit's mallet, the
// Deceiver's iron bar, the vampire's cane.
std::shared_ptr<eng::Mesh> MakeWeapon(int id) {
    MeshBuilder b;
    // The origin of a weapon is the grip, and the shafts below are centred at half their length so
    // that they start there and run forward.
    const Quat along = Quat::Euler(90, 0, 0);  // a cylinder's axis turned from y to z
    switch (id) {
        case 4:
            b.AddCylinder({0, 0, 0.3f}, 0.03f, 0.6f, {0.55f, 0.35f, 0.20f}, along, 8);
            // The mallet's head covers z 0.53 to 0.71 and so swallows the end of the 0.6 m shaft.
            b.AddBox({0, 0, 0.62f}, {0.3f, 0.18f, 0.18f}, {0.70f, 0.45f, 0.25f});
            break;
        case 5:
            b.AddBox({0, 0, 0.4f}, {0.05f, 0.05f, 0.8f}, {0.30f, 0.30f, 0.34f});
            break;
        // Reached for the vampire, id 6; Character asks for weapons for hunters only.
        default:
            b.AddCylinder({0, 0, 0.35f}, 0.025f, 0.7f, {0.08f, 0.08f, 0.08f}, along, 8);
            b.AddSphere({0, 0, 0.72f}, 0.05f, {0.85f, 0.85f, 0.90f}, 8, 6);
            break;
    }
    return b.Build("Weapon");
}

// Returns the cached meshes, making them on the first request for an id. The reference points into
// a static array and stays valid.
const CharacterMeshes& MeshesOf(int id) {
    static std::array<CharacterMeshes, kCharacterCount> cache;
    // Clamped before it is used as an index, so an unknown id shares slot 0 with student 0 instead
    // of reading outside the array.
    const int i = id >= 0 && id < kCharacterCount ? id : 0;
    CharacterMeshes& m = cache[static_cast<size_t>(i)];
    // The body stands for the whole set, because MakeMeshes fills the parts together.
    if (!m.body) m = MakeMeshes(i);
    return m;
}

// Creates one child object with a renderer at a joint and returns its transform, which serves both
// as the rig's handle and as the parent of further parts.
eng::Transform* Part(eng::Application& app, const char* name, eng::Transform* parent,
                     const std::shared_ptr<eng::Mesh>& mesh, Vec3 joint, bool skinned = false) {
    eng::GameObject* go = app.CreateObject(name, parent);
    go->transform().SetLocalPosition(joint);
    eng::MeshRenderer* r = skinned ? go->AddComponent<eng::SkinnedMeshRenderer>()
                                   : go->AddComponent<eng::MeshRenderer>();
    r->mesh = mesh;
    // The colours were given to the MeshBuilder for each primitive, so the material is plain white
    // and doesn't tint them.
    r->SetSharedMaterial(shapes::Paint(Color::White()));
    return &go->transform();
}

}  // namespace

float CharacterHeight(int id) {
    return LookOf(id).height;
}

// Creates new objects on each call but takes the meshes from the cache, so a second character of
// the same id costs no mesh building.
eng::GameObject* Character(eng::Application& app, int id, eng::Transform* parent,
                           const std::string& name) {
    const Look& look = LookOf(id);
    const CharacterMeshes& m = MeshesOf(id);
    eng::GameObject* root = app.CreateObject(name, parent);
    // A 2.0 m rabbit gets 1.25 and a 1.58 m student 0.9875. The scale sits on the root, so joints,
    // parts and weapon grow together.
    const float s = look.height / 1.6f;
    root->transform().SetLocalScale({s, s, s});
    auto* rig = root->AddComponent<eng::PoseRig>();
    // Positions are in the parent's unscaled space. Head and arms hang from the body and follow
    // when it leans; the legs hang from the root and stay put.
    rig->body = Part(app, "Body", &root->transform(), m.body, {0, kHip, 0}, true);
    rig->head = Part(app, "Head", rig->body, m.head, {0, kNeck, 0});
    // The torso's half width is 0.20 times the factor, so at factor 1 a student's arm at 0.25 with
    // radius 0.055 just meets the side at 0.20.
    const float shoulder = kShoulderX * look.width;
    rig->leftArm = Part(app, "LeftArm", rig->body, m.leftArm, {-shoulder, kTorso - 0.04f, 0});
    rig->rightArm = Part(app, "RightArm", rig->body, m.rightArm, {shoulder, kTorso - 0.04f, 0});
    rig->leftLeg = Part(app, "LeftLeg", &root->transform(), m.leftLeg, {-kLegX, kHip, 0});
    rig->rightLeg = Part(app, "RightLeg", &root->transform(), m.rightLeg, {kLegX, kHip, 0});
    rig->runSpeed = look.hunter ? 3.5f : 3.0f;
    if (look.hunter) {
        static std::array<std::shared_ptr<eng::Mesh>, kCharacterCount> weapons;
        // The raw id is a valid index here: an id outside the table falls back to row 0, which is
        // no hunter, and never enters this branch.
        auto& mesh = weapons[static_cast<size_t>(id)];
        if (!mesh) mesh = MakeWeapon(id);
        // Parented to the right arm at the hand, so the weapon swings with the arm without any
        // code of its own.
        Part(app, "Weapon", rig->rightArm, mesh, {0, -kArm * 0.95f, 0});
    }
    return root;
}

// ---------------------------------------------------------------- disguise forms

namespace {

// The index is the form type, so the order must match the cases in MakeForm. The names serve for
// both the mesh and the game object.
const char* const kFormNames[kFormCount] = {
    "Box",       "Dianziqin", "Lanqiu",     "Chair",    "Lvcao",  "Luntai",
    "Lajixiang", "Jita",      "Banggongyi", "Hongyizi", "Dengzi", "Shuyi",
};

// Needs a type within 0 to 11, since the name lookup at the end isn't checked; Form clamps before
// calling.
std::shared_ptr<eng::Mesh> MakeForm(int type) {
    MeshBuilder b;
    const Color wood{0.72f, 0.52f, 0.32f}, dark{0.15f, 0.15f, 0.17f}, metal{0.6f, 0.62f, 0.66f};
    switch (type) {
        case 0:  // a cardboard box with its tape
            b.AddBox({0, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, {0.78f, 0.60f, 0.38f});
            b.AddBox({0, 0.605f, 0}, {0.12f, 0.01f, 0.6f}, {0.85f, 0.80f, 0.65f});
            break;
        case 1:  // an electronic keyboard on its stand
            b.AddBox({0, 0.75f, 0}, {1.0f, 0.1f, 0.32f}, dark);
            b.AddBox({0, 0.81f, 0.05f}, {0.9f, 0.02f, 0.16f}, {0.95f, 0.95f, 0.95f});
            b.AddBox({-0.3f, 0.35f, 0}, {0.05f, 0.7f, 0.05f}, metal, Quat::Euler(0, 0, 15));
            b.AddBox({0.3f, 0.35f, 0}, {0.05f, 0.7f, 0.05f}, metal, Quat::Euler(0, 0, -15));
            break;
        case 2:  // a basketball
            b.AddSphere({0, 0.35f, 0}, 0.35f, {0.92f, 0.45f, 0.12f});
            // A disc 5 mm wider than the ball, of which only a thin dark seam shows around the
            // middle.
            b.AddCylinder({0, 0.35f, 0}, 0.355f, 0.02f, dark);
            break;
        case 3:  // a classroom chair
        case 9:  // a red chair
        {
            // Types 3 and 9 share one shape and differ only in the colour of seat and back.
            const Color c = type == 9 ? Color(0.85f, 0.15f, 0.15f) : Color(0.30f, 0.45f, 0.70f);
            b.AddBox({0, 0.45f, 0}, {0.45f, 0.05f, 0.45f}, c);
            b.AddBox({0, 0.75f, -0.2f}, {0.45f, 0.5f, 0.05f}, c);
            for (float x : {-0.19f, 0.19f})
                for (float z : {-0.19f, 0.19f})
                    b.AddBox({x, 0.22f, z}, {0.04f, 0.45f, 0.04f}, metal);
            break;
        }
        case 4:  // a clump of grass
            for (int i = 0; i < 7; ++i) {
                // Seven steps of 51.4 degrees make a full turn. The first blade stands in the
                // middle and the other six around it at 0.22 m.
                const float a = static_cast<float>(i) * 51.4f;
                const Vec3 at = Quat::Euler(0, a, 0) * Vec3(0, 0, i == 0 ? 0.0f : 0.22f);
                b.AddCone(at + Vec3(0, 0.3f, 0), 0.12f, 0.6f,
                          Color(0.25f + 0.03f * static_cast<float>(i), 0.62f, 0.25f), {}, 6);
            }
            break;
        case 5:  // a tyre lying flat
            b.AddCylinder({0, 0.15f, 0}, 0.42f, 0.3f, dark);
            // The hub is 1 cm taller than the tyre, so it shows 5 mm above and below instead of
            // sharing the tyre's end faces.
            b.AddCylinder({0, 0.15f, 0}, 0.22f, 0.31f, metal);
            break;
        case 6:  // a green rubbish bin with its lid
            b.AddCylinder({0, 0.42f, 0}, 0.28f, 0.84f, {0.20f, 0.55f, 0.30f});
            b.AddCylinder({0, 0.87f, 0}, 0.31f, 0.06f, {0.15f, 0.42f, 0.22f});
            break;
        case 7:  // a guitar standing up
            b.AddSphere({0, 0.22f, 0}, 0.2f, wood);
            b.AddSphere({0, 0.5f, 0}, 0.15f, wood);
            b.AddBox({0, 0.9f, 0}, {0.06f, 0.6f, 0.04f}, {0.40f, 0.25f, 0.15f});
            b.AddCylinder({0, 0.35f, 0.16f}, 0.06f, 0.02f, dark, Quat::Euler(90, 0, 0));
            break;
        case 8:  // an office chair
            b.AddBox({0, 0.5f, 0}, {0.5f, 0.08f, 0.5f}, dark);
            b.AddBox({0, 0.85f, -0.22f}, {0.48f, 0.6f, 0.06f}, dark);
            b.AddCylinder({0, 0.27f, 0}, 0.04f, 0.45f, metal);
            b.AddBox({0, 0.04f, 0}, {0.6f, 0.04f, 0.08f}, metal);
            b.AddBox({0, 0.04f, 0}, {0.08f, 0.04f, 0.6f}, metal);
            break;
        case 10:  // a round stool
            b.AddCylinder({0, 0.45f, 0}, 0.2f, 0.05f, wood);
            for (int i = 0; i < 3; ++i) {
                const Vec3 at =
                    Quat::Euler(0, static_cast<float>(i) * 120.0f, 0) * Vec3(0, 0, 0.14f);
                b.AddBox(at + Vec3(0, 0.22f, 0), {0.04f, 0.44f, 0.04f}, wood);
            }
            break;
        // Type 11. The books stack without gaps, at 0 to 0.12, 0.12 to 0.22 and 0.22 to 0.32, each
        // upper one turned a little.
        default:  // a pile of books
            b.AddBox({0, 0.06f, 0}, {0.5f, 0.12f, 0.36f}, {0.20f, 0.35f, 0.70f});
            b.AddBox({0.02f, 0.17f, 0}, {0.46f, 0.10f, 0.34f}, {0.80f, 0.25f, 0.20f},
                     Quat::Euler(0, 8, 0));
            b.AddBox({-0.02f, 0.27f, 0}, {0.42f, 0.10f, 0.32f}, {0.95f, 0.80f, 0.30f},
                     Quat::Euler(0, -6, 0));
            break;
    }
    return b.Build(kFormNames[type]);
}

}  // namespace

const char* FormName(int type) {
    return kFormNames[type >= 0 && type < kFormCount ? type : 0];
}

eng::GameObject* Form(eng::Application& app, int type, eng::Transform* parent) {
    static std::array<std::shared_ptr<eng::Mesh>, kFormCount> cache;
    // Clamped once here because the cache, the name table and MakeForm all index with it.
    const int t = type >= 0 && type < kFormCount ? type : 0;
    auto& mesh = cache[static_cast<size_t>(t)];
    if (!mesh) mesh = MakeForm(t);
    eng::GameObject* go = app.CreateObject(kFormNames[t], parent);
    auto* r = go->AddComponent<eng::SkinnedMeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(shapes::Paint(Color::White()));
    return go;
}

// ---------------------------------------------------------------- the machine

eng::GameObject* MachineModel(eng::Application& app, eng::Transform* parent) {
    static std::shared_ptr<eng::Mesh> cabinet, screen;
    // Both meshes are built in the same pass, so testing the cabinet is enough.
    if (!cabinet) {
        MeshBuilder b;
        const Color body{0.28f, 0.34f, 0.44f}, trim{0.18f, 0.20f, 0.26f};
        b.AddBox({0, 0.55f, 0}, {1.4f, 1.1f, 0.6f}, body);
        b.AddBox({0, 1.13f, 0}, {1.44f, 0.06f, 0.64f}, trim);
        b.AddBox({0, 0.62f, 0.33f}, {1.0f, 0.12f, 0.1f}, trim, Quat::Euler(-20, 0, 0));  // keys
        // Eight keys at steps of 0.12 run from x -0.42 to 0.42 and so are centred. They share the
        // tilt of the slab they lie on.
        for (int i = 0; i < 8; ++i) {
            b.AddBox({-0.42f + 0.12f * static_cast<float>(i), 0.67f, 0.355f}, {0.08f, 0.03f, 0.06f},
                     {0.85f, 0.85f, 0.80f}, Quat::Euler(-20, 0, 0));
        }
        b.AddCylinder({0.55f, 1.4f, -0.15f}, 0.02f, 0.5f, {0.6f, 0.6f, 0.62f});  // antenna
        b.AddSphere({0.55f, 1.66f, -0.15f}, 0.05f, {0.95f, 0.25f, 0.20f}, 8, 6);
        cabinet = b.Build("MachineCabinet");
        // The screen is a mesh of its own because it needs the glowing material while the cabinet
        // keeps the painted one.
        MeshBuilder s;
        s.AddBox({0, 0, 0}, {0.9f, 0.3f, 0.02f}, {0.25f, 0.95f, 0.55f});
        for (int i = 0; i < 4; ++i) {
            // The marks reach z 0.0145, 4.5 mm in front of the screen's face at 0.01, which keeps
            // them visible.
            s.AddBox({-0.3f + 0.2f * static_cast<float>(i), 0.02f, 0.012f}, {0.12f, 0.12f, 0.005f},
                     {0.05f, 0.35f, 0.15f});
        }
        screen = s.Build("MachineScreen");
    }
    eng::GameObject* root = app.CreateObject("Model", parent);
    auto* r = root->AddComponent<eng::MeshRenderer>();
    r->mesh = cabinet;
    r->SetSharedMaterial(shapes::Paint(Color::White()));
    // Placed so that the screen's face stands 1.5 cm in front of the cabinet's at z 0.30. Visual
    // hands back the renderer, whose material is then replaced.
    shapes::Visual(app, "Screen", &root->transform(), screen, Color::White(), {0, 0.92f, 0.305f})
        ->SetSharedMaterial(shapes::Glow(Color::White()));
    return root;
}

}  // namespace content::models
