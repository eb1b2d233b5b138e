/*
 * Lays out the school as fixed world coordinates and builds it from boxes and simple meshes, on a
 * map of about 60 by 40 m centred on the origin, with north at +z. The first half gives the places
 * of the match: machines, starting points and the gate. The second half holds the tables of rooms
 * and walls and a Builder that turns them into objects, which BuildSchool runs in turn for floors,
 * walls, furniture, courtyard and light. Places, walls and furniture share coordinates but nothing
 * checks them against each other, so moving one means checking the others by hand.
 */
#include "content/game/SchoolLevel.h"

#include <string>
#include <vector>

#include "content/game/Shapes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"

namespace content::school {

namespace {

using eng::Color;
using eng::Vec3;
using shapes::Solid;

// ---------------------------------------------------------------- the places of the match

constexpr float kFenceInner = 0.2f;       // half the fence's thickness
// Has to agree with the cabinet depth in MachineModel, because the distance to the fence is worked
// out from it.
constexpr float kMachineDepth = 0.6f;     // a machine stands 0.6 m deep, 1.4 m wide
// Measured from the centre: with a half depth of 0.3 the point lies 0.7 m in front of the
// cabinet's face.
constexpr float kArrivalDistance = 1.0f;  // arrival point in front of the machine's centre

// A machine with its back to a fence: `outward` points from the machine to the fence.
MachineSpot AgainstFence(const char* name, float x, float z, Vec3 outward, float patrolDistance) {
    const Vec3 inward = -outward;
    MachineSpot s{};
    s.name = name;
    s.position = Vec3(x, 0.0f, z);
    // The model faces +z at yaw 0. A machine at the north fence has inward (0, 0, -1) and gets
    // 180, one at the east fence has (-1, 0, 0) and gets -90, and one at the south fence keeps 0.
    s.yaw = inward.x > 0.5f ? 90.0f : inward.x < -0.5f ? -90.0f : inward.z > 0.0f ? 0.0f : 180.0f;
    s.arrival = s.position + inward * kArrivalDistance;
    // For Machine_ClassOne at z 19.45 the arrival point is at 18.45 and, with a distance of 3, the
    // patrol point at 16.45.
    s.patrol = s.position + inward * patrolDistance;
    return s;
}

// Fence faces: north z 19.8, south z -19.8, east x 29.8. A machine's centre sits its half depth
// plus 5 cm in front of the face.
constexpr float kAgainstNorth = 20.0f - kFenceInner - kMachineDepth * 0.5f - 0.05f;
// The north value is 20 - 0.2 - 0.3 - 0.05 = 19.45. The fences lie symmetrically about z 0, so the
// south one is its negative.
constexpr float kAgainstSouth = -kAgainstNorth;
// Comes to 29.45, by the same sum from the east fence at 30.
constexpr float kAgainstEast = 30.0f - kFenceInner - kMachineDepth * 0.5f - 0.05f;

}  // namespace

// The classroom and lab machines stand on the x of their room's door, at the far end of the aisle
// that the furniture leaves open. The music room has no machine.
const std::array<MachineSpot, kMachineCount>& Machines() {
    static const std::array<MachineSpot, kMachineCount> spots = {
        AgainstFence("Machine_ClassOne", -22.5f, kAgainstNorth, Vec3::Forward(), 3.0f),
        AgainstFence("Machine_ClassTwo", 7.5f, kAgainstNorth, Vec3::Forward(), 3.0f),
        AgainstFence("Machine_Playground", kAgainstEast, -8.0f, Vec3::Right(), 3.0f),
        AgainstFence("Machine_FrontGate", -12.0f, kAgainstSouth, Vec3::Back(), 3.0f),
        AgainstFence("Machine_Lab", 22.5f, kAgainstNorth, Vec3::Forward(), 2.5f),
    };
    return spots;
}

// Inside the storeroom and on the x of its door at -27, so the way out is a straight line north.
Vec3 HiderSpawn() {
    return {-27.0f, 0.0f, -17.5f};
}
// On the gate's x, 3.4 m north of GatePosition.
Vec3 HunterSpawn() {
    return {0.0f, 0.0f, -15.5f};
}
Vec3 HunterAiStart() {
    return {16.0f, 0.0f, -12.0f};
}
// The first two stand in the corridor, the third in the music room behind the row of chairs, the
// fourth in the lab between the door and the benches. New furniture must keep clear of these
// points.
const std::array<Vec3, 4>& AiStudentStarts() {
    // Spread over the building, well away from the hunter at the gate.
    static const std::array<Vec3, 4> starts = {Vec3(-12.0f, 0.0f, 6.0f), Vec3(12.0f, 0.0f, 6.0f),
                                               Vec3(-7.5f, 0.0f, 16.0f), Vec3(22.5f, 0.0f, 10.0f)};
    return starts;
}
// Taken as the centre of a box of GateTriggerSize, this height of 1.0 puts the bottom on the
// ground and the top at 2.0.
Vec3 GatePosition() {
    return {0.0f, 1.0f, -18.9f};
}
// Around GatePosition the depth covers z -19.6 to -18.2, which is just inside the fence's inner
// face at -19.8. The width stays within the 4 m gap.
Vec3 GateTriggerSize() {
    return {3.6f, 2.0f, 1.4f};
}

namespace {

// ---------------------------------------------------------------- the table of the building

const Color kBuildingWall{0.93f, 0.88f, 0.78f};
// BuildWall compares a wall's colour with this constant and with kShedWood to choose the surface
// pattern. A wall given some other colour is plastered.
const Color kFenceBrick{0.66f, 0.32f, 0.26f};
const Color kShedWood{0.55f, 0.40f, 0.26f};
const Color kDeskWood{0.80f, 0.62f, 0.40f};
const Color kChairBlue{0.30f, 0.45f, 0.70f};
const Color kMetal{0.55f, 0.57f, 0.60f};
const Color kWhiteLine{0.95f, 0.95f, 0.92f};
const Color kLeafGreen{0.30f, 0.58f, 0.28f};
const Color kTrunkBrown{0.45f, 0.30f, 0.18f};

// Decides both the floor pattern in BuildFloors and the furniture method that BuildSchool calls.
enum class RoomKind { Corridor, Classroom, Music, Lab, Storeroom, Court };

struct Room {
    const char* name;
    // The inner faces of the surrounding walls, with x0 below x1 and z0 below z1. The partition at
    // x -15 is 0.2 thick, so ClassOne ends at -15.1 and MusicRoom begins at -14.9.
    float x0, x1, z0, z1;  // floor extent, metres
    Color floor;
    RoomKind kind;
};

// Moving a wall in Walls means adjusting the extents here too. The names become prefixes of the
// floor and furniture objects.
const Room kRooms[] = {
    {"Corridor", -29.8f, 29.8f, 4.15f, 7.9f, {0.78f, 0.78f, 0.74f}, RoomKind::Corridor},
    {"ClassOne", -29.8f, -15.1f, 8.1f, 19.8f, {0.72f, 0.55f, 0.38f}, RoomKind::Classroom},
    {"MusicRoom", -14.9f, -0.1f, 8.1f, 19.8f, {0.56f, 0.42f, 0.58f}, RoomKind::Music},
    {"ClassTwo", 0.1f, 14.9f, 8.1f, 19.8f, {0.70f, 0.52f, 0.36f}, RoomKind::Classroom},
    {"Lab", 15.1f, 29.8f, 8.1f, 19.8f, {0.66f, 0.78f, 0.80f}, RoomKind::Lab},
    {"Storeroom", -29.8f, -24.1f, -19.8f, -14.1f, {0.60f, 0.60f, 0.58f}, RoomKind::Storeroom},
    {"BasketballCourt", -22.0f, -6.0f, -12.0f, -2.0f, {0.80f, 0.46f, 0.26f}, RoomKind::Court},
};

struct Door {
    // World coordinate along the wall's run, not an offset from its start.
    float centre;
    float width;  // [limit: >= 2.4 so that an agent of 0.4 m passes]
};

struct Wall {
    const char* name;
    bool alongX;      // runs along x at z = `fixed`, else along z at x = `fixed`
    float fixed;      // metres
    // `from` must be the smaller value, since BuildWall walks upward from it.
    float from, to;   // extent along the run, metres
    float thickness;  // metres
    float height;     // metres
    Color color;
    // Must be sorted by centre and must not overlap, because BuildWall goes through them once from
    // `from` to `to`. Empty means one unbroken wall.
    std::vector<Door> doors;
};

// The north and south fences run on to 30.2 and cover the corners, while the east and west ones
// stop at 19.8 where those begin, so no two fence boxes overlap.
const std::vector<Wall>& Walls() {
    static const std::vector<Wall> walls = {
        // The school fence; the gap of the south fence is closed by the gate.
        {"FenceNorth", true, 20.0f, -30.2f, 30.2f, 0.4f, 2.4f, kFenceBrick, {}},
        {"FenceSouth", true, -20.0f, -30.2f, 30.2f, 0.4f, 2.4f, kFenceBrick, {{0.0f, 4.0f}}},
        {"FenceWest", false, -30.0f, -19.8f, 19.8f, 0.4f, 2.4f, kFenceBrick, {}},
        {"FenceEast", false, 30.0f, -19.8f, 19.8f, 0.4f, 2.4f, kFenceBrick, {}},
        // The building: its front with three entrances, the corridor wall with a door per room,
        // and the partitions between the rooms.
        {"BuildingFront",
         true,
         4.0f,
         -29.8f,
         29.8f,
         0.3f,
         3.0f,
         kBuildingWall,
         {{-20.0f, 2.6f}, {0.0f, 2.6f}, {20.0f, 2.6f}}},
        {"CorridorWall",
         true,
         8.0f,
         -29.8f,
         29.8f,
         0.2f,
         3.0f,
         kBuildingWall,
         {{-22.5f, 2.4f}, {-7.5f, 2.4f}, {7.5f, 2.4f}, {22.5f, 2.4f}}},
        {"PartitionWest", false, -15.0f, 8.1f, 19.8f, 0.2f, 3.0f, kBuildingWall, {}},
        {"PartitionMiddle", false, 0.0f, 8.1f, 19.8f, 0.2f, 3.0f, kBuildingWall, {}},
        {"PartitionEast", false, 15.0f, 8.1f, 19.8f, 0.2f, 3.0f, kBuildingWall, {}},
        // The storeroom in the courtyard's corner, its door facing the building.
        {"StoreroomEast", false, -24.0f, -19.8f, -13.9f, 0.2f, 2.6f, kShedWood, {}},
        {"StoreroomNorth", true, -14.0f, -29.8f, -24.1f, 0.2f, 2.6f, kShedWood, {{-27.0f, 2.4f}}},
    };
    return walls;
}

// ---------------------------------------------------------------- builders

struct Builder {
    eng::Application& app;
    eng::GameObject* root;

    // Makes an empty parent directly under the root. The builders below pass world coordinates as
    // local positions, so the root and the groups have to stay at the origin, unrotated and
    // unscaled.
    eng::Transform* Group(const char* name) {
        return &app.CreateObject(name, &root->transform())->transform();
    }

    void BuildWall(eng::Transform* parent, const Wall& w) {
        // The run split into segments between the doors.
        std::vector<std::pair<float, float>> pieces;
        // The end of what is already handled; the next piece starts here.
        float at = w.from;
        // BuildingFront with doors of 2.6 at -20, 0 and 20 gives four pieces: -29.8 to -21.3,
        // -18.7 to -1.3, 1.3 to 18.7 and 21.3 to 29.8. Openings go up the full height, as nothing
        // is built above them.
        for (const Door& d : w.doors) {
            const float a = d.centre - d.width * 0.5f, b = d.centre + d.width * 0.5f;
            // A door that begins right at the wall's start or at the previous door adds no piece,
            // which avoids a box without length.
            if (a > at) pieces.emplace_back(at, a);
            at = b;
        }
        // The rest after the last door, or the whole wall if it has none.
        if (w.to > at) pieces.emplace_back(at, w.to);
        int index = 0;
        for (auto [a, b] : pieces) {
            const float mid = (a + b) * 0.5f, len = b - a;
            // Half the height as centre puts the foot of the wall at y 0, the top of the ground
            // slab.
            const Vec3 centre = w.alongX ? Vec3(mid, w.height * 0.5f, w.fixed)
                                         : Vec3(w.fixed, w.height * 0.5f, mid);
            // The direction is expressed by swapping length and thickness, so wall pieces need no
            // rotation.
            const Vec3 size =
                w.alongX ? Vec3(len, w.height, w.thickness) : Vec3(w.thickness, w.height, len);
            eng::GameObject* piece =
                shapes::Box(app, std::string(w.name) + "_" + std::to_string(index++), parent,
                            centre, size, w.color, Solid::Obstacle);
            // Brick for the fence, planks for the shed, plaster for the building.
            if (w.color == kFenceBrick) {
                shapes::SetPattern(piece, eng::Pattern::Brick, 0.5f);
            } else if (w.color == kShedWood) {
                shapes::SetPattern(piece, eng::Pattern::Wood, 0.5f);
            } else {
                shapes::SetPattern(piece, eng::Pattern::Plaster, 0.25f);
            }
        }
    }

    // The slab is 1 m thick with its top at y 0, and at 60.4 by 40.4 m it ends at the outer faces
    // of the fence.
    void BuildFloors(eng::Transform* parent) {
        // One walkable slab under the whole school; the rooms are painted on top of it.
        shapes::SetPattern(
            shapes::Box(app, "Ground", parent, {0.0f, -0.5f, 0.0f}, {60.4f, 1.0f, 40.4f},
                        {0.46f, 0.47f, 0.49f}, Solid::Walkable, "Ground"),
            eng::Pattern::Concrete, 0.25f);
        // Room floors are sheets 12 mm thick lying on the slab. They are not solid, so walking
        // stays on the single ground surface and meets no steps at the doors, and their raised top
        // avoids flickering against the slab.
        for (const Room& r : kRooms) {
            eng::GameObject* floor =
                shapes::Box(app, std::string(r.name) + "_Floor", parent,
                            {(r.x0 + r.x1) * 0.5f, 0.006f, (r.z0 + r.z1) * 0.5f},
                            {r.x1 - r.x0, 0.012f, r.z1 - r.z0}, r.floor, Solid::None);
            // Boards in the classrooms, tiles in the corridor and the lab, concrete elsewhere.
            switch (r.kind) {
                case RoomKind::Classroom:
                case RoomKind::Music:
                    shapes::SetPattern(floor, eng::Pattern::Wood, 0.5f);
                    break;
                case RoomKind::Corridor:
                case RoomKind::Lab:
                    shapes::SetPattern(floor, eng::Pattern::Tiles, 0.5f);
                    break;
                // Storeroom and court.
                default:
                    shapes::SetPattern(floor, eng::Pattern::Concrete, 0.5f);
                    break;
            }
        }
    }

    // Rows of desks facing the blackboard on the corridor wall; the centre aisle runs from
    // the door to the machine at the back.
    void Classroom(eng::Transform* parent, const Room& r) {
        // Only x follows the room; the z values below are absolute, so this layout fits rooms with
        // the z range 8.1 to 19.8.
        const float xc = (r.x0 + r.x1) * 0.5f;
        int n = 0;
        for (float row : {11.0f, 13.6f}) {
            // The inner desks reach to 0.9 m on either side of the centre, which leaves an aisle
            // 1.8 m wide. Desks or chairs moved inward would narrow the way to the machine.
            for (float col : {-4.5f, -1.5f, 1.5f, 4.5f}) {
                const std::string id = std::to_string(n++);
                shapes::SetPattern(shapes::Box(app, "Desk_" + id, parent, {xc + col, 0.375f, row},
                                               {1.2f, 0.75f, 0.6f}, kDeskWood, Solid::Obstacle),
                                   eng::Pattern::Wood, 1.0f);
                // The chair stands 2.5 cm clear of the desk, on the side away from the blackboard.
                // Behind it about 1.5 m stay free before the next row.
                shapes::Box(app, "Chair_" + id, parent, {xc + col, 0.225f, row + 0.55f},
                            {0.45f, 0.45f, 0.45f}, kChairBlue, Solid::Obstacle);
            }
        }
        // Starts 2.7 m from the room's centre and so stays clear of the door, which reaches 1.2 m
        // to each side.
        shapes::Box(app, "TeacherDesk", parent, {xc + 3.5f, 0.4f, 9.4f}, {1.6f, 0.8f, 0.7f},
                    {0.55f, 0.36f, 0.22f}, Solid::Obstacle);
        // The wall's face is at z 8.1, and the board begins 5 mm in front of it.
        shapes::Box(app, "Blackboard", parent, {xc + 3.5f, 1.6f, 8.13f}, {3.0f, 1.2f, 0.05f},
                    {0.12f, 0.30f, 0.20f}, Solid::None);
        shapes::Box(app, "Clock", parent, {xc - 3.5f, 2.3f, 8.13f}, {0.5f, 0.5f, 0.04f}, kWhiteLine,
                    Solid::None);
    }

    void MusicRoom(eng::Transform* parent, const Room& r) {
        const float xc = (r.x0 + r.x1) * 0.5f;
        shapes::Box(app, "Piano", parent, {xc - 5.0f, 0.55f, 18.9f}, {1.6f, 1.1f, 0.6f},
                    {0.08f, 0.08f, 0.10f}, Solid::Obstacle);
        // Pushed 1 cm into the piano's front at z 18.6, so no gap shows.
        shapes::Box(app, "PianoKeys", parent, {xc - 5.0f, 0.78f, 18.55f}, {1.4f, 0.06f, 0.12f},
                    kWhiteLine, Solid::None);
        shapes::Box(app, "Drums", parent, {xc + 4.5f, 0.4f, 17.5f}, {1.4f, 0.8f, 1.0f},
                    {0.75f, 0.15f, 0.15f}, Solid::Obstacle);
        int n = 0;
        // Steps of 2 m with chairs 0.45 wide leave gaps of 1.55 m to walk through. The middle
        // chair stands in line with the door.
        for (float x : {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f}) {
            shapes::Box(app, "MusicChair_" + std::to_string(n++), parent, {xc + x, 0.225f, 13.0f},
                        {0.45f, 0.45f, 0.45f}, {0.85f, 0.55f, 0.20f}, Solid::Obstacle);
        }
        shapes::Box(app, "Bookshelf", parent, {r.x0 + 0.35f, 1.0f, 14.0f}, {0.5f, 2.0f, 3.0f},
                    {0.50f, 0.33f, 0.20f}, Solid::Obstacle);
    }

    void Lab(eng::Transform* parent, const Room& r) {
        const float xc = (r.x0 + r.x1) * 0.5f;
        int n = 0;
        for (float z : {12.0f, 15.0f}) {
            // The benches are 3 m wide, so their inner ends leave 4 m free between them, on the
            // line from the door to the machine.
            for (float x : {-3.5f, 3.5f}) {
                const std::string id = std::to_string(n++);
                shapes::Box(app, "LabBench_" + id, parent, {xc + x, 0.45f, z}, {3.0f, 0.9f, 1.0f},
                            {0.85f, 0.85f, 0.88f}, Solid::Obstacle);
                for (float dx : {-0.8f, 0.0f, 0.8f}) {
                    // The bench top is at 0.9 and a flask is 0.3 high, so a centre at 1.05 stands
                    // it on the bench. Flasks share one name and are scenery without a Solid
                    // setting.
                    shapes::Visual(app, "Flask", parent, eng::Mesh::Cylinder(0.08f, 0.3f),
                                   {0.45f, 0.80f, 0.95f}, {xc + x + dx, 1.05f, z});
                }
            }
        }
        shapes::Box(app, "Skeleton", parent, {r.x1 - 0.5f, 0.9f, 9.0f}, {0.5f, 1.8f, 0.5f},
                    {0.95f, 0.93f, 0.85f}, Solid::Obstacle);
    }

    void Storeroom(eng::Transform* parent, const Room& r) {
        // Takes up x -24.7 to -24.2 along the east wall, well away from HiderSpawn and the door at
        // x -27.
        shapes::Box(app, "Shelf", parent, {r.x1 - 0.35f, 0.9f, -17.0f}, {0.5f, 1.8f, 2.6f},
                    {0.45f, 0.32f, 0.20f}, Solid::Obstacle);
        shapes::Box(app, "Crate", parent, {r.x0 + 0.6f, 0.4f, -19.1f}, {0.8f, 0.8f, 0.8f},
                    {0.70f, 0.55f, 0.30f}, Solid::Obstacle);
        // Centre height equals the radius, so the ball rests on the ground.
        shapes::Visual(app, "Balls", parent, eng::Mesh::Sphere(0.25f), {0.90f, 0.50f, 0.20f},
                       {r.x0 + 1.6f, 0.25f, -19.3f});
    }

    void Court(eng::Transform* parent, const Room& r) {
        const float xc = (r.x0 + r.x1) * 0.5f, zc = (r.z0 + r.z1) * 0.5f;
        // The lines are 4 mm thick around y 0.016, so their underside at 0.014 floats 2 mm above
        // the court's sheet at 0.012.
        const float w = r.x1 - r.x0, d = r.z1 - r.z0, y = 0.016f;
        // The painted lines: border, centre line, centre circle (a thin ring of boxes).
        shapes::Box(app, "LineNorth", parent, {xc, y, r.z1 - 0.05f}, {w, 0.004f, 0.1f}, kWhiteLine,
                    Solid::None);
        // Border lines are moved in by half their width of 0.1, which keeps them inside the court.
        // Where they cross they have the same height and colour, so the overlap doesn't show.
        shapes::Box(app, "LineSouth", parent, {xc, y, r.z0 + 0.05f}, {w, 0.004f, 0.1f}, kWhiteLine,
                    Solid::None);
        shapes::Box(app, "LineWest", parent, {r.x0 + 0.05f, y, zc}, {0.1f, 0.004f, d}, kWhiteLine,
                    Solid::None);
        shapes::Box(app, "LineEast", parent, {r.x1 - 0.05f, y, zc}, {0.1f, 0.004f, d}, kWhiteLine,
                    Solid::None);
        shapes::Box(app, "LineCentre", parent, {xc, y, zc}, {0.1f, 0.004f, d}, kWhiteLine,
                    Solid::None);
        // Sixteen pieces on a circle of radius 1.8 are about 0.707 m apart along the ring, so the
        // length of 0.72 closes it with a slight overlap. A new radius needs a new length.
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * 22.5f;
            const Vec3 at = Vec3(xc, y, zc) + eng::Quat::Euler(0.0f, a, 0.0f) * Vec3(0, 0, 1.8f);
            // The box gets the same yaw as its position on the ring, which lays its long side
            // along the circle.
            shapes::Box(app, "LineCircle", parent, at, {0.72f, 0.004f, 0.1f}, kWhiteLine,
                        Solid::None, "Default", a);
        }
        // Two hoops on posts at the ends.
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? r.x0 + 0.5f : r.x1 - 0.5f;
            // Sign that turns the offsets below towards the middle of the court for either end.
            const float inward = side == 0 ? 1.0f : -1.0f;
            const std::string id = side == 0 ? "West" : "East";
            shapes::Box(app, "HoopPost" + id, parent, {x, 1.5f, zc}, {0.25f, 3.0f, 0.25f}, kMetal,
                        Solid::Obstacle);
            shapes::Box(app, "Backboard" + id, parent, {x + inward * 0.4f, 3.0f, zc},
                        {0.06f, 1.05f, 1.8f}, kWhiteLine, Solid::None);
            // The board's front is 0.43 m from the post's centre and the rim's near edge 0.47 m,
            // so the rim hangs 4 cm in front of the board. Only the post is an obstacle.
            shapes::Visual(app, "Rim" + id, parent, eng::Mesh::Cylinder(0.23f, 0.03f),
                           {0.95f, 0.40f, 0.10f}, {x + inward * 0.7f, 2.8f, zc});
        }
    }

    void Courtyard(eng::Transform* parent) {
        int n = 0;
        // Trees are read from TreeCrowns, so the visible trees always match what other users of
        // that table see.
        for (const TreeCrown& crown : TreeCrowns()) {
            const Vec3 at{crown.centre.x, 0.0f, crown.centre.z};
            const std::string id = std::to_string(n++);
            // The trunk is 2.2 m high and the crown starts at 1.6, so the trunk's top disappears
            // in the leaves. The trunk is the tree's only obstacle.
            shapes::Box(app, "Tree_" + id, parent, at + Vec3(0, 1.1f, 0), {0.4f, 2.2f, 0.4f},
                        kTrunkBrown, Solid::Obstacle);
            shapes::Visual(app, "Crown_" + id, parent,
                           eng::Mesh::Sphere(crown.radius, eng::Color::White(), 12, 8), kLeafGreen,
                           crown.centre);
            shapes::SetPattern(
                shapes::Box(app, "TreeBed_" + id, parent, at + Vec3(0, 0.008f, 0),
                            {2.2f, 0.016f, 2.2f}, {0.36f, 0.55f, 0.27f}, Solid::None),
                eng::Pattern::Grass, 0.5f);
        }
        for (float x : {-10.0f, 10.0f}) {
            const std::string id = x < 0 ? "West" : "East";
            // Covers 3 m to each side of x -10 or 10 and thus leaves the entrances at -20, 0 and
            // 20 open.
            shapes::Box(app, "FlowerBed" + id, parent, {x, 0.25f, 2.7f}, {6.0f, 0.5f, 1.2f},
                        {0.50f, 0.36f, 0.24f}, Solid::Obstacle);
            for (int i = 0; i < 6; ++i) {
                // Six flowers at 1 m steps from x - 2.5 to x + 2.5, in alternating colours. At
                // height 0.62 with radius 0.22 they sink 10 cm into the bed.
                shapes::Visual(app, "Flower", parent,
                               eng::Mesh::Sphere(0.22f, eng::Color::White(), 8, 6),
                               i % 2 ? Color(0.95f, 0.35f, 0.45f) : Color(0.98f, 0.85f, 0.30f),
                               {x - 2.5f + static_cast<float>(i), 0.62f, 2.7f});
            }
        }
        shapes::Box(app, "BenchEast", parent, {16.0f, 0.25f, -2.0f}, {2.0f, 0.5f, 0.6f},
                    {0.62f, 0.42f, 0.25f}, Solid::Obstacle);
        shapes::Box(app, "BenchSouth", parent, {4.0f, 0.25f, -11.0f}, {2.0f, 0.5f, 0.6f},
                    {0.62f, 0.42f, 0.25f}, Solid::Obstacle);
        shapes::Box(app, "FlagPole", parent, {6.0f, 2.5f, -17.0f}, {0.15f, 5.0f, 0.15f}, kMetal,
                    Solid::Obstacle);
        // Begins 2.5 cm beside the pole, whose east side is at x 6.075.
        shapes::Box(app, "Flag", parent, {6.7f, 4.5f, -17.0f}, {1.2f, 0.8f, 0.03f},
                    {0.85f, 0.12f, 0.12f}, Solid::None);
        // The school gate closing the gap of the south fence: two leaves between two pillars.
        for (float x : {-2.3f, 2.3f}) {
            // Each pillar covers 2.0 to 2.6 from the middle, so it starts at the edge of the gap
            // in FenceSouth and hides the fence's cut end.
            shapes::Box(app, x < 0 ? "GatePillarWest" : "GatePillarEast", parent, {x, 1.5f, -20.0f},
                        {0.6f, 3.0f, 0.6f}, {0.75f, 0.72f, 0.68f}, Solid::Obstacle);
        }
        // One box as wide as the gap, from pillar to pillar. It is a solid obstacle, and without
        // it the map would be open to the south.
        shapes::Box(app, "SchoolGate", parent, {0.0f, 1.1f, -20.0f}, {4.0f, 2.2f, 0.15f},
                    {0.25f, 0.27f, 0.30f}, Solid::Obstacle);
        shapes::Box(app, "GateSign", parent, {0.0f, 2.7f, -19.9f}, {3.0f, 0.5f, 0.08f},
                    {0.90f, 0.80f, 0.30f}, Solid::None);
        // Windows along the front of the building (painted on the wall).
        for (float x : {-27.0f, -15.0f, -9.0f, -3.0f, 3.0f, 9.0f, 15.0f, 27.0f}) {
            // The wall's outer face is at z 3.85, and the panes lie against it and stand out 4 cm.
            // Their x values avoid the three entrances.
            shapes::Box(app, "Window", parent, {x, 1.8f, 3.83f}, {2.0f, 1.0f, 0.04f},
                        {0.60f, 0.80f, 0.95f}, Solid::None);
        }
    }

    void Sun() {
        eng::GameObject* sun = app.CreateObject("Directional Light", &root->transform());
        // Tilted 50 degrees and turned by 30, so the light falls at a slant to the walls rather
        // than along them.
        sun->transform().SetRotation(eng::Quat::Euler(50.0f, 30.0f, 0.0f));
        auto* light = sun->AddComponent<eng::Light>();
        light->type = eng::LightType::Directional;
        light->color = Color(1.0f, 0.97f, 0.90f);
        light->intensity = 1.0f;
        // A reference into the shared RenderWorld, so building the school replaces the ambient
        // light and fog for the whole application, and nothing here puts the old values back.
        eng::RenderSettings& look = app.GetService<eng::RenderWorld>().settings;
        look.ambientColor = Color(0.45f, 0.47f, 0.53f);
        look.fog = true;
        look.fogColor = Color(0.62f, 0.72f, 0.84f);
        // The map's diagonal is about 72 m, so the fog touches only the longest views within the
        // school.
        look.fogStart = 45.0f;
        look.fogEnd = 130.0f;
    }
};

}  // namespace

// Centre and radius of each crown in world space. Courtyard also takes x and z as the place of the
// trunk and the bed, so moving a crown moves the whole tree.
const std::array<TreeCrown, 5>& TreeCrowns() {
    static const std::array<TreeCrown, 5> crowns = {
        TreeCrown{{8.0f, 3.2f, -6.0f}, 1.6f}, TreeCrown{{14.0f, 3.2f, -14.0f}, 1.6f},
        TreeCrown{{23.0f, 3.2f, -16.0f}, 1.6f}, TreeCrown{{-26.0f, 3.2f, -4.0f}, 1.6f},
        TreeCrown{{24.0f, 3.2f, 0.5f}, 1.6f}};
    return crowns;
}

// Creates a complete new school under its own root on each call and returns that root. The meshes
// and objects are made at once, so the level is finished when the call returns.
eng::GameObject* BuildSchool(eng::Application& app) {
    Builder b{app, app.CreateObject("School")};
    b.BuildFloors(b.Group("Floors"));
    eng::Transform* walls = b.Group("Walls");
    for (const Wall& w : Walls()) b.BuildWall(walls, w);
    for (const Room& r : kRooms) {
        // Each room gets a group, the corridor an empty one. The joined name is a temporary that
        // lives until Group has returned.
        eng::Transform* furniture = b.Group((std::string(r.name) + "_Furniture").c_str());
        switch (r.kind) {
            case RoomKind::Classroom:
                b.Classroom(furniture, r);
                break;
            case RoomKind::Music:
                b.MusicRoom(furniture, r);
                break;
            case RoomKind::Lab:
                b.Lab(furniture, r);
                break;
            case RoomKind::Storeroom:
                b.Storeroom(furniture, r);
                break;
            case RoomKind::Court:
                b.Court(furniture, r);
                break;
            // The corridor stays unfurnished; two of the starting points in AiStudentStarts lie in
            // it.
            case RoomKind::Corridor:
                break;
        }
    }
    b.Courtyard(b.Group("Courtyard"));
    b.Sun();
    // The builder holds only a reference and a pointer, so its end here doesn't touch the objects
    // it created.
    return b.root;
}

}  // namespace content::school
