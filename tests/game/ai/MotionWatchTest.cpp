#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "game/ai/MotionWatch.h"

namespace {

// What the watch counts as a wall crossing: a walk through a wall of the level counts; a walk
// through a disguise another player wears (a copy of a prop tagged "Player") does not, nor
// round a wall.
TEST(MotionWatchTest, CountsWallsOfTheLevelNotDisguisesOthersWear) {
    struct Case {
        const char* what;
        bool worn;   // the box in the way is a disguise another player wears
        float side;  // the walk passes this far from the box's centre, along z
        int crossings;
    } cases[] = {
        {"through a wall", false, 0.0f, 1},
        {"through a worn disguise", true, 0.0f, 0},
        {"round the wall's end", false, 3.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Application app;
        eng::GameObject* box = app.CreateObject(c.worn ? "PottedPlant_1 (Clone)" : "Wall");
        if (c.worn) box->SetTag("Player");
        box->transform().SetPosition({0, 1.5f, 0});
        auto* solid = box->AddComponent<eng::BoxCollider>();
        solid->SetSize({0.2f, 3.0f, 4.0f});
        solid->navArea = eng::NavArea::Obstacle;
        eng::GameObject* walker = app.CreateObject("PlayerArmature");
        app.Step(1.0 / 60.0);

        eng::Trace::CaptureInMemory(true);
        eng::Trace::ClearCaptured();
        MotionWatch watch;
        for (int i = 0; i <= 60; ++i) {  // x from -3 to 3, 10 cm a frame
            watch.Feed(*walker, "bot", {-3.0f + 0.1f * i, 0.0f, c.side}, true, 1.0f / 60.0f);
        }
        watch.Flush(walker->name(), "bot");
        const std::string lines = eng::Trace::Captured();
        eng::Trace::CaptureInMemory(false);
        EXPECT_NE(lines.find("\"wallCrossings\":" + std::to_string(c.crossings)), std::string::npos)
            << lines;
    }
}

}  // namespace
