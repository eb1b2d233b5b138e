// A small level built in code for the physics tests: boxes, spheres and capsule movers on an
// application of their own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

namespace physics_test {

using namespace eng;

struct PhysicsFixture : ::testing::Test {
    Application app;

    BoxCollider* Box(const std::string& name, Vec3 center, Vec3 size, int layer = 0,
                     bool trigger = false) {
        auto* b = Shape<BoxCollider>(name, center, layer, trigger);
        b->SetSize(size);
        return b;
    }
    SphereCollider* Sphere(const std::string& name, Vec3 center, float radius, int layer = 0,
                           bool trigger = false) {
        auto* s = Shape<SphereCollider>(name, center, layer, trigger);
        s->SetRadius(radius);
        return s;
    }
    // A new object `name` at `center` on `layer` with a collider of type C.
    template <class C>
    C* Shape(const std::string& name, Vec3 center, int layer, bool trigger) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->transform().SetPosition(center);
        auto* c = g->AddComponent<C>();
        c->SetTrigger(trigger);
        return c;
    }
    // A 40 x 40 m floor whose top is at y = 0.
    BoxCollider* Floor() {
        return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, LayerMask::NameToLayer("Ground"));
    }
    // A character standing with its feet at `feet`.
    CharacterController* Character(const std::string& name, Vec3 feet) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(LayerMask::NameToLayer("Player"));
        g->transform().SetPosition(feet);
        return g->AddComponent<CharacterController>();
    }
    // Lets the character settle on the ground the way the game presses it down every frame.
    static void Settle(CharacterController* cc, int frames = 10) {
        for (int i = 0; i < frames; ++i) cc->Move({0, -2.0f / 60.0f, 0});
    }
    static Vec3 Feet(const CharacterController* cc) {
        return const_cast<CharacterController*>(cc)->transform().position();
    }
};

}  // namespace physics_test
