/*
 * Covers the data side of rendering without drawing anything: materials, mesh renderers, lights,
 * outlines, cameras and the RenderWorld registry that lists the active ones. Components enter and
 * leave the registry as their objects are activated, disabled or destroyed, and the sun is picked
 * from the lights listed there. Renderers may share a material until one asks for its own through
 * material(), which swaps in a private copy. The camera tests convert between viewport points,
 * pixels and world rays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderWorld.h"

using namespace eng;

namespace {

TEST(MaterialTest, AlphaScaleDecidesTheTranslucentPass) {
    Material m({0.2f, 0.4f, 0.6f, 1});
    EXPECT_TRUE(m.HasProperty("_AlphaScale"));
    EXPECT_FLOAT_EQ(m.GetFloat("_AlphaScale"), 1.0f);
    EXPECT_FALSE(m.IsTranslucent());
    m.SetFloat("_AlphaScale", 0.3f);
    EXPECT_TRUE(m.IsTranslucent());
    EXPECT_FLOAT_EQ(m.EffectiveAlpha(), 0.3f);
    m.SetFloat("_AlphaScale", NAN);  // ignored: the last good value stays
    EXPECT_FLOAT_EQ(m.GetFloat("_AlphaScale"), 0.3f);
    // Unlike NaN, a finite value out of range is not ignored; the effective alpha is limited to 1.
    m.SetFloat("_AlphaScale", 7);
    EXPECT_FLOAT_EQ(m.EffectiveAlpha(), 1.0f);
    EXPECT_FALSE(m.HasProperty("_Glossiness"));
    // A missing property yields the caller's fallback.
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness", 0.5f), 0.5f);
}

class RenderFixture : public ::testing::Test {
  protected:
    Application app;
    RenderWorld& world() { return app.GetService<RenderWorld>(); }
};

TEST_F(RenderFixture, MaterialIsCopiedOnWriteSharedMaterialIsShared) {
    auto shared = std::make_shared<Material>(Color{1, 0, 0, 1});
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() is what makes the copy, even before anything is written. From here on
    // a's slot holds that copy, so a->sharedMaterial() no longer returns the shared one.
    Material* own = a->material();
    own->SetFloat("_AlphaScale", 0.3f);
    EXPECT_EQ(a->material(), own);  // the copy is made once
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(shared->GetFloat("_AlphaScale"), 1.0f);
    EXPECT_EQ(b->sharedMaterial(), shared);
    // Writing the shared material reaches everyone still sharing it.
    shared->color = Color{0, 1, 0, 1};
    EXPECT_EQ(b->sharedMaterial()->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(a->material()->color, (Color{1, 0, 0, 1}));

    // The cloak sets a float on every material; a renderer with none gets a white one.
    auto* c = GameObject::Create("C")->AddComponent<MeshRenderer>();
    c->SetSharedMaterials({shared, shared});
    // Both slots start with the same material, yet each ends up with its own copy, and the shared
    // original stays at 1.
    c->SetFloatOnAll("_AlphaScale", 0.3f);
    ASSERT_EQ(c->materials().size(), 2u);
    EXPECT_NE(c->materials()[0], c->materials()[1]);
    for (Material* m : c->materials()) EXPECT_FLOAT_EQ(m->GetFloat("_AlphaScale"), 0.3f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_AlphaScale"), 1.0f);
    auto* empty = GameObject::Create("D")->AddComponent<MeshRenderer>();
    ASSERT_NE(empty->material(), nullptr);
}

TEST_F(RenderFixture, CopiedObjectMakesItsOwnMaterialOnFirstWrite) {
    auto* original = GameObject::Create("Chair");
    auto* r = original->AddComponent<MeshRenderer>();
    r->Set(Mesh::Box(), Color{0.5f, 0.3f, 0.1f, 1});
    r->material()->SetFloat("_AlphaScale", 0.5f);
    GameObject* copy = app.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    auto* cr = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->mesh, r->mesh);
    // The copied object must not write through to the original's material, so its first access
    // makes a separate one. The mesh, by contrast, stays shared between the two.
    cr->material()->SetFloat("_AlphaScale", 1.0f);
    EXPECT_FLOAT_EQ(r->material()->GetFloat("_AlphaScale"), 0.5f);
    EXPECT_EQ(world().renderers().size(), 2u);
}

TEST_F(RenderFixture, RegistryFollowsActivationEnablingAndDestruction) {
    auto* g = GameObject::Create("Lamp");
    auto* r = g->AddComponent<MeshRenderer>();
    auto* l = g->AddComponent<Light>();
    auto* o = g->AddComponent<Outline>();
    EXPECT_EQ(world().renderers().size(), 1u);
    EXPECT_EQ(world().lights().size(), 1u);
    EXPECT_EQ(world().outlines().size(), 1u);
    o->SetEnabled(false);  // the highlight switched off
    EXPECT_TRUE(world().outlines().empty());
    g->SetActive(false);
    EXPECT_TRUE(world().renderers().empty());
    EXPECT_TRUE(world().lights().empty());
    // Reactivating the object brings back the renderer and the light, but the outline has its own
    // enabled flag, still false, and stays out.
    g->SetActive(true);
    EXPECT_EQ(world().renderers().front(), r);
    EXPECT_EQ(world().lights().front(), l);
    EXPECT_TRUE(world().outlines().empty());
    app.Destroy(g);
    // The lists are checked after a step, by which time destruction must have removed the
    // components.
    app.Step(1.0 / 60);
    EXPECT_TRUE(world().renderers().empty());
    EXPECT_TRUE(world().lights().empty());
}

TEST_F(RenderFixture, SunIsTheBrightestDirectionalLight) {
    // The type is left at its default here and for the next light; the test relies on that default
    // being directional.
    auto* dim = GameObject::Create("Dim")->AddComponent<Light>();
    dim->intensity = 0.5f;
    auto* bright = GameObject::Create("Bright")->AddComponent<Light>();
    bright->intensity = 1.2f;
    auto* point = GameObject::Create("Lamp")->AddComponent<Light>();
    point->type = LightType::Point;
    // Brighter than both others, but a point light is never a candidate for the sun.
    point->intensity = 5;
    EXPECT_EQ(world().sun(), bright);
    bright->SetEnabled(false);
    EXPECT_EQ(world().sun(), dim);
}

TEST_F(RenderFixture, MainCameraIsTheEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* other = GameObject::Create("UiCamera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    auto* g = GameObject::Create("Main Camera");
    // The tag is set before the camera is added, so the camera has it from the start.
    g->SetTag("MainCamera");
    auto* cam = g->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    g->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

TEST_F(RenderFixture, ViewportEdgesMoveKeepingTheOppositeEdge) {
    ViewportRect r;
    // Moving the left edge to 0.01 shrinks the width to 0.99 so that the right edge stays at 1. A
    // negative minimum works the same way and makes the rectangle larger than the screen.
    r.SetXMin(0.01f);
    r.SetYMin(-0.005f);
    EXPECT_FLOAT_EQ(r.xMax(), 1.0f);
    EXPECT_FLOAT_EQ(r.yMax(), 1.0f);
    EXPECT_FLOAT_EQ(r.width, 0.99f);
    r.SetXMin(0);
    r.SetYMin(0);
    EXPECT_EQ(r, ViewportRect{});
    // A long shake of small random moves still lands back on the full screen exactly.
    Random rnd(3);
    for (int i = 0; i < 1000; ++i) {
        // For a random value between 0 and 1 this moves the edge between -0.005 and 0.01.
        r.SetXMin(0.005f * (3 * rnd.Value() - 1));
        r.SetYMin(0.005f * (3 * rnd.Value() - 1));
    }
    r.SetXMin(0);
    r.SetYMin(0);
    // The comparison is exact, so rounding must not build up in the width and height over the two
    // thousand moves.
    EXPECT_EQ(r, ViewportRect{});
}

TEST_F(RenderFixture, CameraRaysAndViewportPointsAgree) {
    auto* g = GameObject::Create("Cam");
    // A position off the origin and a turn about two axes, so that a mix-up of world and camera
    // space would show.
    g->transform().SetPosition({1, 2, 3});
    g->transform().SetRotation(Quat::Euler(20, 45, 0));
    auto* cam = g->AddComponent<Camera>();
    cam->fieldOfView = 50;
    cam->aspect = 2.0f;
    Ray centre = cam->ViewportPointToRay({0.5f, 0.5f});
    EXPECT_LT(Distance(centre.direction, g->transform().forward()), 1e-4f);
    for (Vec2 v : {Vec2{0.1f, 0.2f}, Vec2{0.9f, 0.7f}, Vec2{0.5f, 1.0f}}) {
        Ray r = cam->ViewportPointToRay(v);
        // Any point along the ray must project back to the viewport point it came from. The z
        // checked below is positive for a point in front of the camera.
        Vec3 p = cam->WorldToViewportPoint(r.GetPoint(10));
        EXPECT_NEAR(p.x, v.x, 1e-4f);
        EXPECT_NEAR(p.y, v.y, 1e-4f);
        EXPECT_GT(p.z, 0);
    }
    // The top edge of the viewport is half the vertical field of view above the axis.
    Ray top = cam->ViewportPointToRay({0.5f, 1.0f});
    EXPECT_NEAR(Angle(top.direction, centre.direction), 25.0f, 1e-2f);
    // A window pixel at the centre of a squeezed viewport is still the view axis.
    cam->rect = {0.5f, 0, 0.5f, 1};
    cam->pixelWidth = 1000;
    cam->pixelHeight = 500;
    // The viewport covers the right half of 1000 pixels, from 500 to 1000, so its middle is x =
    // 750; at full height the middle is y = 250.
    Ray px = cam->ScreenPointToRay({750, 250});
    EXPECT_LT(Distance(px.direction, centre.direction), 1e-4f);
    // Nonsense settings never give NaN rays.
    cam->fieldOfView = NAN;
    cam->aspect = 0;
    Ray bad = cam->ViewportPointToRay({0.3f, 0.3f});
    EXPECT_TRUE(std::isfinite(bad.direction.x) && std::isfinite(bad.direction.y));
}

}  // namespace

namespace {

TEST_F(RenderFixture, PartsFollowTheBodyMaterialAlsoInCopies) {
    auto* model = GameObject::Create("Model");
    auto* body = model->AddComponent<MeshRenderer>();
    body->Set(Mesh::Box(), Color::White());
    auto* arm = GameObject::Create("Arm", &model->transform())->AddComponent<MeshRenderer>();
    arm->Set(Mesh::Capsule(), Color::White());
    // The arm now draws with the body's material while keeping its own, which is why
    // drawMaterial() and sharedMaterial() disagree below.
    arm->materialsFrom = body;
    body->material()->SetFloat("_AlphaScale", 0.3f);  // the cloak on the body
    EXPECT_TRUE(arm->drawMaterial()->IsTranslucent());
    EXPECT_FALSE(arm->sharedMaterial()->IsTranslucent());

    GameObject* copy = app.Instantiate(model);
    ASSERT_NE(copy, nullptr);
    auto* copyBody = copy->GetComponent<MeshRenderer>();
    auto* copyArm = copy->transform().GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
    // The link must lead to the copied body. If it still led to the original, making the copied
    // body opaque would leave the copied arm see-through.
    EXPECT_EQ(copyArm->materialsFrom, copyBody);
    copyBody->material()->SetFloat("_AlphaScale", 1.0f);
    EXPECT_FALSE(copyArm->drawMaterial()->IsTranslucent());
    EXPECT_TRUE(arm->drawMaterial()->IsTranslucent());

    // A loop set up by mistake does not hang the renderer.
    body->materialsFrom = arm;
    // Body and arm now refer to each other, so following the links never reaches an end by itself;
    // the lookup has to give up and still return a material.
    EXPECT_NE(arm->drawMaterial(), nullptr);
}

}  // namespace
