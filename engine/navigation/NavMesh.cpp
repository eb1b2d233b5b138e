/*
 * Forwards the static API to the application's NavWorld service, which holds the mesh, the
 * settings and the bake figures. Calls without an Application argument go through World(), which
 * runs a pending bake first; those given one reach the service without that step.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/Application.h"
#include "engine/navigation/NavWorld.h"

namespace eng {

namespace {
NavWorld& World() {
    NavWorld& w = Application::Current().GetService<NavWorld>();
    w.EnsureBaked();
    return w;
}
}  // namespace

bool NavMesh::SamplePosition(Vec3 p, NavMeshHit& hit, float maxDistance) {
    return World().Sample(p, maxDistance, hit);
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    return World().Path(from, to, corners);
}

bool NavMesh::IsBaked() {
    return World().baked();
}

bool NavMesh::Bake(Application& app) {
    return app.GetService<NavWorld>().BakeScene();
}

// Runs Recast even for boxes just baked: only the scene bake may take kept data.
bool NavMesh::BakeFromBoxes(Application& app, const std::vector<NavBox>& boxes) {
    return app.GetService<NavWorld>().BakeBoxes(boxes);
}

void NavMesh::Clear(Application& app) {
    app.GetService<NavWorld>().Clear();
}

// The present mesh stays as baked, but NavWorld reads `snapDistance` and `maxAgents` live, so
// those two already apply to the next query or placement.
void NavMesh::SetBakeSettings(Application& app, const NavBakeSettings& settings) {
    app.GetService<NavWorld>().settings = settings;
}

const NavBakeSettings& NavMesh::BakeSettings(Application& app) {
    return app.GetService<NavWorld>().settings;
}

double NavMesh::LastBakeMilliseconds(Application& app) {
    return app.GetService<NavWorld>().lastBakeMs;
}

bool NavMesh::LastBakeReused(Application& app) {
    return app.GetService<NavWorld>().lastBakeReused;
}

int NavMesh::PolygonCount(Application& app) {
    return app.GetService<NavWorld>().polyCount;
}

}  // namespace eng
