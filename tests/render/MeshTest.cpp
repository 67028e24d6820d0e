// Procedural meshes and chunks: validity, closed surfaces, outward faces, sizes, cutting.
//
// The geometric checks here are the test's own (edge welding, signed volume, the winding rule
// written out), so a mistake in the mesh helpers cannot hide the same mistake in a generator.

#include "platform/engine/core/Log.h"
#include "platform/engine/render/MeshLibrary.h"
#include "platform/engine/render/mesh/Mesh.h"
#include "platform/engine/render/mesh/MeshBuilder.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Bounds;
using engine::MeshAxis;
using engine::MeshBuilder;
using engine::MeshData;

constexpr float kPi = 3.14159265358979f;

// ---- the test's own geometry ---------------------------------------------------------------

/// Outward normal (unnormalised) of a triangle by our rule: counter-clockwise seen from outside
/// in a left-handed world, which in component arithmetic is cross(c - a, b - a).
glm::vec3 Outward(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // With a = (0,0,0), b = (1,0,0), c = (0,1,0) this gives (0,0,-1), a face looking towards -Z.
    // The length is twice the triangle's area, which the no-area check below relies on.
    return glm::cross(c - a, b - a);
}

// Turns a point into something a std::map can order. Adding 0.0f turns -0.0f into +0.0f, so both
// zeros give the same key. Nothing else is rounded: two corners count as one only if their floats
// are equal, so a generator has to repeat a shared corner exactly.
std::array<float, 3> Key(const glm::vec3& p) {
    return {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
}

std::string Describe(const glm::vec3& p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

/// Welds corners by exact position and checks that every edge is used by exactly two triangles,
/// once in each direction. Returns the first offending edge, or "" for a closed surface.
std::string WatertightProblem(const MeshData& mesh) {
    std::map<std::array<float, 3>, int> ids;
    std::vector<glm::vec3> where;
    auto id = [&](uint32_t index) {
        // The size is read before the insertion, so a new corner gets the next free number, 0, 1,
        // 2 and so on. That number is also its index in `where`, which is filled only for fresh
        // corners, so the two must grow together.
        auto [it, fresh] =
            ids.try_emplace(Key(mesh.positions[index]), static_cast<int>(ids.size()));
        if (fresh) where.push_back(mesh.positions[index]);
        return it->second;
    };
    std::map<std::pair<int, int>, int> directed;
    // Writing the bound as t + 2 < size skips an incomplete last triple and, unlike size - 2, does
    // not wrap round when there are no indices.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            ++directed[{id(mesh.indices[t + k]), id(mesh.indices[t + (k + 1) % 3])}];
    // The loop below finds nothing to complain about in an empty map, so without this line a mesh
    // with no triangles would count as closed.
    if (directed.empty()) return "no triangles";
    for (const auto& [edge, uses] : directed) {
        // find() is used rather than operator[], which would insert an entry with a count of 0 for
        // each missing reverse edge while the map is being walked.
        auto reverse = directed.find({edge.second, edge.first});
        int back = reverse == directed.end() ? 0 : reverse->second;
        // A hole leaves an edge with no way back (back is 0). A single flipped triangle runs along
        // its neighbour's edge in the same direction, so uses becomes 2. Parts that touch along an
        // edge also fail, because their corners are welded together.
        if (uses != 1 || back != 1)
            return "edge " + Describe(where[edge.first]) + " → " + Describe(where[edge.second]) +
                   " used " + std::to_string(uses) + "× this way and " + std::to_string(back) +
                   "× back";
    }
    return "";
}

// Counts the edges that belong to a single triangle, whichever way they run. The two ends are
// sorted, so A to B and B to A share one entry. A closed surface gives 0, while a lone triangle
// gives 3.
int BoundaryEdgeCount(const MeshData& mesh) {
    std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> uses;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            auto a = Key(mesh.positions[mesh.indices[t + k]]);
            auto b = Key(mesh.positions[mesh.indices[t + (k + 1) % 3]]);
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    }
    int boundary = 0;
    for (const auto& [edge, count] : uses) boundary += count == 1;
    return boundary;
}

// Adds up one signed tetrahedron per triangle. For a = (1,0,0), b = (0,0,1), c = (0,1,0), cross(c,
// b) is (1,0,0), so the triangle adds 1/6. The sum is the enclosed volume only for a closed
// surface, and it is negative when the faces point inwards. Doubles keep the rounding small when
// many small terms cancel.
double SignedVolume(const MeshData& mesh) {
    double sum = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        glm::dvec3 a(mesh.positions[mesh.indices[t]]), b(mesh.positions[mesh.indices[t + 1]]),
            c(mesh.positions[mesh.indices[t + 2]]);
        // Tetrahedron from the origin; outward faces by our rule add positive volume.
        sum += glm::dot(a, glm::cross(c, b)) / 6.0;
    }
    return sum;
}

// Gives a point inside a convex solid, since an average of its corners cannot leave it. For other
// shapes the point may lie outside. The mesh needs at least one position, or the division by zero
// yields NaN.
glm::vec3 VertexAverage(const MeshData& mesh) {
    glm::dvec3 sum(0.0);
    for (const glm::vec3& p : mesh.positions) sum += glm::dvec3(p);
    return glm::vec3(sum / double(mesh.positions.size()));
}

/// Every triangle has area, and each corner's vertex normal leans the way the face points.
void ExpectFacesAgreeWithNormals(const MeshData& mesh) {
    // A failed ASSERT returns from this helper only, so the calling test carries on with its next
    // check. It also keeps one bad mesh from printing a failure for each triangle.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 &a = mesh.positions[mesh.indices[t]],
                        &b = mesh.positions[mesh.indices[t + 1]],
                        &c = mesh.positions[mesh.indices[t + 2]];
        // Left unnormalised on purpose: a triangle with no area would turn into NaN, while here
        // its length is simply 0 and fails the next check. For the dot products below only the
        // sign matters.
        glm::vec3 face = Outward(a, b, c);
        ASSERT_GT(glm::length(face), 1e-12f) << "triangle " << t / 3 << " has no area";
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(mesh.normals[mesh.indices[t + k]], face), 0.0f)
                << "triangle " << t / 3 << " corner " << k << " normal points against the face";
    }
}

/// For a convex solid: every face looks away from an interior point.
void ExpectFacesLookAwayFrom(const MeshData& mesh, const glm::vec3& inside) {
    // Compares each face with the direction from the inner point to the triangle's centre. On a
    // hollow or notched shape a correct face may look back towards that point, so callers use this
    // for convex shapes only.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 &a = mesh.positions[mesh.indices[t]],
                        &b = mesh.positions[mesh.indices[t + 1]],
                        &c = mesh.positions[mesh.indices[t + 2]];
        glm::vec3 centre = (a + b + c) / 3.0f;
        ASSERT_GT(glm::dot(Outward(a, b, c), centre - inside), 0.0f)
            << "triangle " << t / 3 << " at " << Describe(centre) << " faces inwards";
    }
}

// Checks the bounds stored in the mesh, not ones worked out from its positions. It is
// FirstProblem() that has to notice when the stored bounds no longer fit the positions.
void ExpectBounds(const MeshData& mesh, const Bounds& expected, float tolerance) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.bounds.min[axis], expected.min[axis], tolerance) << "axis " << axis;
        EXPECT_NEAR(mesh.bounds.max[axis], expected.max[axis], tolerance) << "axis " << axis;
    }
}

// Takes half sizes: {0.5, 1, 1.5} describes a box of 1 by 2 by 3 centred on the origin.
Bounds Symmetric(glm::vec3 half) {
    return {-half, half};
}

// ---- shapes used by several tests ----------------------------------------------------------

std::vector<glm::vec2> PotProfile() {
    // Points are (radius, height), from the axis at the bottom to the axis at the top, so the
    // turned surface closes itself at both ends. The widest radius, 0.19, and the top, 0.37, are
    // the bounds ClosedCases() expects. The neck at 0.08 makes the shape non-convex.
    return {{0.0f, 0.0f},   {0.12f, 0.0f},  {0.17f, 0.06f}, {0.19f, 0.15f}, {0.16f, 0.25f},
            {0.09f, 0.31f}, {0.08f, 0.35f}, {0.10f, 0.37f}, {0.0f, 0.37f}};
}

std::vector<glm::vec2> BottleProfile() {
    return {{0.0f, 0.0f},   {0.07f, 0.0f},  {0.075f, 0.02f}, {0.075f, 0.18f},
            {0.03f, 0.24f}, {0.02f, 0.30f}, {0.0f, 0.30f}};
}

/// A hollow bowl: out along the base, up the outside, over the rim, down the inside.
std::vector<glm::vec2> BowlProfile() {
    return {{0.0f, 0.0f},   {0.10f, 0.0f},  {0.18f, 0.08f}, {0.20f, 0.16f},
            {0.18f, 0.16f}, {0.16f, 0.09f}, {0.09f, 0.03f}, {0.0f, 0.03f}};
}

/// A tall cup with a deep hollow: cuts across it meet the wall as a ring with a hole.
std::vector<glm::vec2> CupProfile() {
    return {{0.0f, 0.0f},   {0.06f, 0.0f},    {0.06f, 0.2f},
            {0.045f, 0.2f}, {0.045f, 0.015f}, {0.0f, 0.015f}};
}

// A circle of radius 0.1 centred 0.3 from the axis, which turns into a torus. Its radii run from
// 0.2 to 0.4, so the profile never meets the axis and has to close on itself instead.
std::vector<glm::vec2> RingProfile() {
    std::vector<glm::vec2> circle;
    for (int k = 0; k <= 12; ++k) {
        // The remainder makes point 12 reuse the angle of point 0, so the last point equals the
        // first exactly. An angle of 2π would give a sine slightly off zero, and the ends would
        // not weld.
        float a = 2.0f * kPi * float(k % 12) / 12.0f;
        circle.push_back({0.3f + 0.1f * std::cos(a), 0.1f * std::sin(a)});
    }
    return circle;
}

std::vector<glm::vec2> StarOutline() {
    std::vector<glm::vec2> star;
    for (int k = 0; k < 10; ++k) {
        float a = 2.0f * kPi * float(k) / 10.0f;
        // Even points are tips at 0.3 and odd ones notches at 0.12, 36° apart, so the outline is
        // concave at each notch and cannot be filled by a plain fan from a tip.
        float r = k % 2 == 0 ? 0.3f : 0.12f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return star;
}

/// A plank end with chamfered corners, listed clockwise to show either order is accepted.
std::vector<glm::vec2> PlankOutline() {
    return {{-0.5f, 0.05f}, {-0.48f, 0.07f}, {0.48f, 0.07f},   {0.5f, 0.05f},
            {0.5f, -0.05f}, {0.48f, -0.07f}, {-0.48f, -0.07f}, {-0.5f, -0.05f}};
}

// The extrusion is expected to be centred on z = 0, so a depth of 0.05 runs from -0.025 to 0.025.
// The box starts at the first point and grows from there, so the outline must not be empty.
Bounds OutlineBounds(const std::vector<glm::vec2>& outline, float depth) {
    Bounds b{glm::vec3(outline[0], -depth / 2), glm::vec3(outline[0], depth / 2)};
    for (const glm::vec2& p : outline) {
        b.min = glm::min(b.min, glm::vec3(p, -depth / 2));
        b.max = glm::max(b.max, glm::vec3(p, depth / 2));
    }
    return b;
}

// A sphere stretched upwards by Append: 0.15 × 1.25 = 0.1875 is the half height ClosedCases()
// expects. It stays convex, and its normals have to follow the uneven scale.
MeshData Balloon() {
    MeshData balloon;
    balloon.Append(MeshBuilder::Sphere(0.15f, 20, 14),
                   glm::scale(glm::mat4(1.0f), {1.0f, 1.25f, 1.0f}));
    return balloon;
}

// ---- closed generators ---------------------------------------------------------------------

struct ClosedCase {
    // Also used as the name of the test instance, so it must be unique in the list and hold only
    // letters, digits and underscores.
    std::string name;
    // The mesh is built when a test calls this, not when the list of cases is made, so each test
    // gets a fresh mesh.
    std::function<MeshData()> make;
    // Turns on the check that the faces look away from the vertex average, which would wrongly
    // fail for a hollow or notched shape.
    bool convex;
    // Left empty, the size check is skipped. With round shapes, exact bounds need a segment count
    // divisible by 4: only then can corners lie on both ±X and ±Z. The sphere with 3 segments
    // therefore has no bounds here.
    std::optional<Bounds> bounds;
    float volume = 0.0f;           ///< expected m³; 0 when the shape has no simple formula
    // A faceted shape holds less than the round one it follows. A 20-sided cylinder has a base of
    // 10·sin(18°)·r² = 3.090·r² against 3.142·r², about 1.6% less, which fits its 3%. Fewer
    // segments need a wider tolerance.
    float volumeTolerance = 0.0f;  ///< relative
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const ClosedCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<ClosedCase> ClosedCases() {
    // Radius 0.3 and total height 1.6 leave 1.6 - 2 × 0.3 = 1.0 for the straight part. That part
    // holds π × 0.09 × 1.0 and the two half-sphere caps together 4/3 × π × 0.027, about 0.396 in
    // all. The axis makes no difference, so three cases share it.
    const float capsuleVolume = kPi * 0.09f * 1.0f + 4.0f / 3.0f * kPi * 0.027f;
    return {
        {"Box",
         [] {
             // The argument is the full size, not the half size: the bounds reach 0.5, 1 and 1.5,
             // and the volume is 1 × 2 × 3 = 6.
             return MeshBuilder::Box({1, 2, 3});
         },
         true, Symmetric({0.5f, 1, 1.5f}), 6.0f, 1e-5f},
        {"Sphere", [] { return MeshBuilder::Sphere(0.5f, 24, 16); }, true,
         Symmetric(glm::vec3(0.5f)), 4.0f / 3.0f * kPi * 0.125f, 0.03f},
        {"CoarseSphere", [] { return MeshBuilder::Sphere(1.0f, 3, 2); }, true, std::nullopt},
        {"CapsuleY", [] { return MeshBuilder::Capsule(0.3f, 1.6f, MeshAxis::Y, 16); }, true,
         Symmetric({0.3f, 0.8f, 0.3f}), capsuleVolume, 0.05f},
        {"CapsuleX", [] { return MeshBuilder::Capsule(0.3f, 1.6f, MeshAxis::X, 16); }, true,
         Symmetric({0.8f, 0.3f, 0.3f}), capsuleVolume, 0.05f},
        {"CapsuleZ", [] { return MeshBuilder::Capsule(0.3f, 1.6f, MeshAxis::Z, 16); }, true,
         Symmetric({0.3f, 0.3f, 0.8f}), capsuleVolume, 0.05f},
        {"CapsuleAllCaps", [] { return MeshBuilder::Capsule(0.25f, 0.5f, MeshAxis::Y, 8); }, true,
         Symmetric(glm::vec3(0.25f))},
        {"Cylinder", [] { return MeshBuilder::Cylinder(0.4f, 1.0f, 20, true); }, true,
         Symmetric({0.4f, 0.5f, 0.4f}), kPi * 0.16f, 0.03f},
        {"Cone", [] { return MeshBuilder::Cone(0.5f, 1.2f, 16); }, true,
         Symmetric({0.5f, 0.6f, 0.5f}), kPi * 0.25f * 1.2f / 3.0f, 0.04f},
        {"LatheBarrel",
         [] {
             std::vector<glm::vec2> p{{0, 0}, {0.25f, 0}, {0.3f, 0.2f}, {0.25f, 0.4f}, {0, 0.4f}};
             return MeshBuilder::Lathe(p, 24);
         },
         true, Bounds{{-0.3f, 0, -0.3f}, {0.3f, 0.4f, 0.3f}}},
        {"LatheBarrelTopDown",
         [] {
             // The barrel above with its points listed from the top down. Bounds and outward faces
             // must come out the same, so Lathe may not depend on the direction of the profile.
             std::vector<glm::vec2> p{{0, 0.4f}, {0.25f, 0.4f}, {0.3f, 0.2f}, {0.25f, 0}, {0, 0}};
             return MeshBuilder::Lathe(p, 24);
         },
         true, Bounds{{-0.3f, 0, -0.3f}, {0.3f, 0.4f, 0.3f}}},
        {"LatheTubeWithDiscs",
         [] {
             // Neither end touches the axis, yet the case expects a closed solid with the volume
             // of a full cylinder, π × 0.2² × 0.5. Lathe therefore has to add a disc at each end.
             // With 24 sides the volume is about 1.1% short, inside the 2%.
             std::vector<glm::vec2> p{{0.2f, 0}, {0.2f, 0.5f}};
             return MeshBuilder::Lathe(p, 24);
         },
         true, Bounds{{-0.2f, 0, -0.2f}, {0.2f, 0.5f, 0.2f}}, kPi * 0.04f * 0.5f, 0.02f},
        {"LathePot", [] { return MeshBuilder::Lathe(PotProfile(), 24); }, false,
         Bounds{{-0.19f, 0, -0.19f}, {0.19f, 0.37f, 0.19f}}},
        {"LatheBottle", [] { return MeshBuilder::Lathe(BottleProfile(), 20); }, false,
         Bounds{{-0.075f, 0, -0.075f}, {0.075f, 0.3f, 0.075f}}},
        {"LatheBowl", [] { return MeshBuilder::Lathe(BowlProfile(), 24); }, false,
         Bounds{{-0.2f, 0, -0.2f}, {0.2f, 0.16f, 0.2f}}},
        {"LatheRing", [] { return MeshBuilder::Lathe(RingProfile(), 24); }, false,
         Symmetric({0.4f, 0.1f, 0.4f})},
        {"ExtrudeStar", [] { return MeshBuilder::Extrude(StarOutline(), 0.05f); }, false,
         OutlineBounds(StarOutline(), 0.05f)},
        {"ExtrudePlank", [] { return MeshBuilder::Extrude(PlankOutline(), 0.2f); }, true,
         OutlineBounds(PlankOutline(), 0.2f)},
        {"Tree", [] { return MeshBuilder::Tree(4.0f, 7); }, false, std::nullopt},
        {"Rock", [] { return MeshBuilder::Rock(0.8f, 3); }, false, std::nullopt},
        {"Balloon", [] { return Balloon(); }, true, Symmetric({0.15f, 0.1875f, 0.15f})},
    };
}

class ClosedGenerator : public testing::TestWithParam<ClosedCase> {};

// Runs the mesh's own checks beside the test's. The edge check alone accepts a surface that is
// wholly inside out, so the sign of the volume settles which way it faces, and the helpers then
// look at single triangles.
TEST_P(ClosedGenerator, IsValidWatertightAndFacesOutwards) {
    const ClosedCase& c = GetParam();
    MeshData mesh = c.make();
    ASSERT_FALSE(mesh.Empty());
    // FirstProblem() returns text and is compared with "", so a failure prints what is wrong and
    // not just false.
    EXPECT_EQ(mesh.FirstProblem(), "");
    EXPECT_EQ(WatertightProblem(mesh), "");
    EXPECT_TRUE(mesh.IsClosed());
    EXPECT_GT(SignedVolume(mesh), 0.0) << "faces point inwards";
    ExpectFacesAgreeWithNormals(mesh);
    if (c.convex) ExpectFacesLookAwayFrom(mesh, VertexAverage(mesh));
}

// Compares the size with the figures in the case, then the engine's Volume() with the test's own
// sum. The first volume check is relative, to 1 part in 100,000; std::abs keeps the tolerance
// positive even if the mesh is inside out.
TEST_P(ClosedGenerator, HasTheRequestedSizeAndVolume) {
    const ClosedCase& c = GetParam();
    MeshData mesh = c.make();
    if (c.bounds) ExpectBounds(mesh, *c.bounds, 1e-5f);
    EXPECT_NEAR(mesh.Volume(), SignedVolume(mesh), 1e-5 * std::abs(SignedVolume(mesh)));
    // A case that gives no volume keeps the default 0 and skips this check.
    if (c.volume > 0.0f) {
        EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.volumeTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(MeshBuilder, ClosedGenerator, testing::ValuesIn(ClosedCases()),
                         [](const auto& info) { return info.param.name; });

// The winding rule written out: a camera at z = -5 looking along +Z (+X right, +Y up on screen)
// sees the box's near face counter-clockwise and its far face clockwise.
TEST(MeshWinding, NearFaceOfABoxIsCounterClockwiseOnScreen) {
    MeshData box = MeshBuilder::Box({1, 1, 1});
    int near = 0, far = 0;
    for (std::size_t t = 0; t + 2 < box.indices.size(); t += 3) {
        glm::vec3 a = box.positions[box.indices[t]], b = box.positions[box.indices[t + 1]],
                  c = box.positions[box.indices[t + 2]];
        // Twice the signed area of the triangle's x and y, positive when counter-clockwise with X
        // right and Y up. The corners (0,0), (1,0), (0,1) give 1 × 1 - 0 × 0 = 1.
        float screenArea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Exact comparison works because half of 1 is an exact float. Triangles on the four side
        // walls have corners at both depths, so neither branch takes them: from this camera they
        // have no screen area.
        if (a.z == -0.5f && b.z == -0.5f && c.z == -0.5f) {
            ++near;
            EXPECT_GT(screenArea, 0.0f);
        }
        if (a.z == 0.5f && b.z == 0.5f && c.z == 0.5f) {
            ++far;
            EXPECT_LT(screenArea, 0.0f);
        }
    }
    // Each square face is two triangles. The counts also prove that the checks inside the loop
    // were really reached.
    EXPECT_EQ(near, 2);
    EXPECT_EQ(far, 2);
    // The engine's own FaceNormal has to follow the same rule: cross((0,1,0), (1,0,0)) is
    // (0,0,-1), straight at the camera.
    EXPECT_GT(glm::dot(engine::FaceNormal({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), glm::vec3(0, 0, -1)),
              0.99f);
}

// ---- open generators -----------------------------------------------------------------------

struct OpenCase {
    std::string name;
    std::function<MeshData()> make;
    std::function<glm::vec3(glm::vec3)> outwardAt;  ///< which way a face at this point should look
    Bounds bounds;
    float tolerance;  ///< metres
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

// Lists surfaces that have an edge. As they enclose nothing, each case says which way its faces
// look: up, towards +Z, or away from the Y axis for the uncapped cylinder. Those directions need
// not have length 1, since only the sign of a dot product is used.
std::vector<OpenCase> OpenCases() {
    auto up = [](glm::vec3) { return glm::vec3(0, 1, 0); };
    auto toward = [](glm::vec3) { return glm::vec3(0, 0, 1); };
    return {
        {"Plane", [] { return MeshBuilder::Plane(2.0f, 3.0f, 4); }, up,
         Symmetric({1.0f, 0.0f, 1.5f}), 1e-6f},
        {"GroundPatch", [] { return MeshBuilder::GroundPatch(20.0f, 10.0f, 32, 0.4f, 11); }, up,
         Symmetric({10.0f, 0.4f, 5.0f}), 0.4f},
        {"OpenCylinder", [] { return MeshBuilder::Cylinder(0.3f, 2.0f, 12, false); },
         [](glm::vec3 p) { return glm::vec3(p.x, 0, p.z); }, Symmetric({0.3f, 1.0f, 0.3f}), 1e-6f},
        {"Ring", [] { return MeshBuilder::Ring(0.3f, 0.5f, 32); }, toward,
         Symmetric({0.5f, 0.5f, 0}), 1e-6f},
        {"Disc", [] { return MeshBuilder::Ring(0.0f, 0.5f, 12); }, toward,
         Symmetric({0.5f, 0.5f, 0}), 1e-6f},
    };
}

class OpenGenerator : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenGenerator, IsValidOpenAndFacesTheRightWay) {
    const OpenCase& c = GetParam();
    MeshData mesh = c.make();
    ASSERT_FALSE(mesh.Empty());
    EXPECT_EQ(mesh.FirstProblem(), "");
    // The test's own count of loose edges comes first, so the IsClosed() check after it is known
    // to be looking at a surface that is open.
    EXPECT_GT(BoundaryEdgeCount(mesh), 0);
    EXPECT_FALSE(mesh.IsClosed());
    ExpectFacesAgreeWithNormals(mesh);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                  c3 = mesh.positions[mesh.indices[t + 2]];
        // The third corner is called c3 because c is already the case. The direction is asked for
        // at the triangle's centre, which matters for the cylinder, where it changes from side to
        // side.
        ASSERT_GT(glm::dot(Outward(a, b, c3), c.outwardAt((a + b + c3) / 3.0f)), 0.0f)
            << "triangle " << t / 3;
    }
    // Within the tolerance: ground hills stay inside ±bump height; flat shapes are exact.
    for (int axis = 0; axis < 3; ++axis) {
        // No corner may lie outside the expected box, whatever the case's tolerance. The tolerance
        // below only says how far inside it the surface may stop. For the ground patch, at 0.4,
        // the lowest point may be anywhere from -0.4 to 0.
        EXPECT_GE(mesh.bounds.min[axis], c.bounds.min[axis] - 1e-6f);
        EXPECT_LE(mesh.bounds.max[axis], c.bounds.max[axis] + 1e-6f);
        EXPECT_NEAR(mesh.bounds.min[axis], c.bounds.min[axis], c.tolerance);
        EXPECT_NEAR(mesh.bounds.max[axis], c.bounds.max[axis], c.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(MeshBuilder, OpenGenerator, testing::ValuesIn(OpenCases()),
                         [](const auto& info) { return info.param.name; });

// A ring's hole is empty: every corner lies on the hole's edge or on the rim, and every triangle
// spans from one to the other.
TEST(RingMesh, LeavesItsHoleOpen) {
    const MeshData ring = MeshBuilder::Ring(0.3f, 0.5f, 16);
    for (const glm::vec3& p : ring.positions) {
        // The ring lies flat in the plane z = 0 around the origin, so a corner's length is its
        // radius.
        const float r = glm::length(p);
        EXPECT_TRUE(std::abs(r - 0.3f) < 1e-5f || std::abs(r - 0.5f) < 1e-5f) << r;
    }
    for (std::size_t t = 0; t + 2 < ring.indices.size(); t += 3) {
        // The starting values lie beyond both radii, 0.3 and 0.5, so the first corner replaces
        // them. A triangle with three corners on the rim would have low = 0.5 and fail: that is
        // how a filled hole would show.
        float low = 1, high = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const float r = glm::length(ring.positions[ring.indices[t + k]]);
            low = std::min(low, r);
            high = std::max(high, r);
        }
        EXPECT_LT(low, 0.31f) << "triangle " << t / 3;
        EXPECT_GT(high, 0.49f) << "triangle " << t / 3;
    }
}

TEST(GroundPatch, HasGentleHillsNotAFlatSheet) {
    MeshData ground = MeshBuilder::GroundPatch(20.0f, 20.0f, 40, 0.5f, 5);
    // Bumps of 0.5 may span up to 1.0 from lowest to highest. At least 0.2 is asked for, so that a
    // flat or nearly flat sheet fails.
    EXPECT_GT(ground.bounds.Size().y, 0.2f);
    float steepest = 1.0f;
    // The y of a unit normal is the cosine of the slope: 1 is level ground and 0.7 is about 45.6°.
    // The smallest y is therefore the steepest spot.
    for (const glm::vec3& n : ground.normals) steepest = std::min(steepest, n.y);
    EXPECT_GT(steepest, 0.7f) << "slopes steeper than about 45° are not gentle";
}

// ---- seeded props --------------------------------------------------------------------------

class PropSeed : public testing::TestWithParam<uint32_t> {};

// The tree must fill its height exactly, from 0 to 5, for each seed, so a seed may change the
// shape but not the size. The footprint check keeps the diagonal of its base box shorter than the
// tree is tall.
TEST_P(PropSeed, TreeStandsOnTheOriginAndReachesItsHeight) {
    MeshData tree = MeshBuilder::Tree(5.0f, GetParam());
    EXPECT_NEAR(tree.bounds.min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(tree.bounds.max.y, 5.0f, 1e-5f);
    EXPECT_LT(glm::length(glm::vec2(tree.bounds.Size().x, tree.bounds.Size().z)), 5.0f);
    // Has to stop the test on failure, because the loop below indexes the colours by vertex.
    ASSERT_EQ(tree.colors.size(), tree.positions.size());
    // Brown at the foot of the trunk, green at the top of the crown.
    for (std::size_t i = 0; i < tree.positions.size(); ++i) {
        // Only the lowest and highest 0.1 m are checked. Since the bounds reach 0 and 5, there is
        // a vertex in each band as long as they fit the positions.
        if (tree.positions[i].y < 0.1f) {
            EXPECT_GT(tree.colors[i].r, tree.colors[i].g);
        }
        if (tree.positions[i].y > 4.9f) {
            EXPECT_GT(tree.colors[i].g, tree.colors[i].r);
        }
    }
    EXPECT_EQ(WatertightProblem(tree), "");
}

// The rock is centred on the origin, so a corner's length is its distance from the middle. With
// radius 0.8 the farthest corner must lie between 0.48 and 0.8, and the nearest must be more than
// 10% closer than that, which an even sphere could not manage.
TEST_P(PropSeed, RockFitsInsideItsRadiusAndIsNotASphere) {
    const float radius = 0.8f;
    MeshData rock = MeshBuilder::Rock(radius, GetParam());
    float nearest = radius, farthest = 0.0f;
    for (const glm::vec3& p : rock.positions) {
        nearest = std::min(nearest, glm::length(p));
        farthest = std::max(farthest, glm::length(p));
    }
    EXPECT_LE(farthest, radius * (1.0f + 1e-5f));
    EXPECT_GT(farthest, 0.6f * radius);
    EXPECT_LT(nearest, 0.9f * farthest) << "no displacement at all";
    EXPECT_EQ(WatertightProblem(rock), "");
}

INSTANTIATE_TEST_SUITE_P(MeshBuilder, PropSeed, testing::Values(1u, 2u, 99u, 123456u));

// Builds each prop three times: twice with seed 42, which must match float for float, and once
// with 43. For the other seed only the positions have to differ; the indices are not compared.
TEST(SeededProps, SameSeedSameMeshOtherSeedOtherMesh) {
    const std::vector<std::function<MeshData(uint32_t)>> props{
        [](uint32_t s) { return MeshBuilder::Tree(4.0f, s); },
        [](uint32_t s) { return MeshBuilder::Rock(1.0f, s); },
        [](uint32_t s) { return MeshBuilder::GroundPatch(10.0f, 10.0f, 16, 0.5f, s); },
    };
    for (std::size_t i = 0; i < props.size(); ++i) {
        SCOPED_TRACE("prop " + std::to_string(i));
        MeshData a = props[i](42), b = props[i](42), c = props[i](43);
        EXPECT_EQ(a.positions, b.positions);
        EXPECT_EQ(a.indices, b.indices);
        EXPECT_NE(a.positions, c.positions);
    }
}

// ---- refused parameters --------------------------------------------------------------------

struct BadCase {
    std::string name;
    std::function<MeshData()> make;
    // The error must contain "MeshBuilder::", this name and a colon, for example
    // "MeshBuilder::Box:". The colon keeps a longer name from matching.
    std::string generator;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// Some cases sit just beyond a limit that ClosedCases() tests from the other side. A capsule of
// radius 0.5 needs a height of 1.0 for its caps, so 0.8 is refused, while radius 0.25 with height
// 0.5 is accepted. A sphere may have 3 segments but not 2.
std::vector<BadCase> BadCases() {
    using V = std::vector<glm::vec2>;
    // A NaN compares false with everything, so a guard such as r <= 0 lets it through. The NaN
    // cases show that the generators refuse it as well.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {
        {"FlatBox",
         [] {
             return MeshBuilder::Box({1, 0, 1});
         },
         "Box"},
        {"NegativeSphere", [] { return MeshBuilder::Sphere(-1.0f); }, "Sphere"},
        {"SphereTwoSegments", [] { return MeshBuilder::Sphere(1.0f, 2, 8); }, "Sphere"},
        {"CapsuleShorterThanItsCaps", [] { return MeshBuilder::Capsule(0.5f, 0.8f); }, "Capsule"},
        {"CapsuleThreeSegments", [] { return MeshBuilder::Capsule(0.1f, 1.0f, MeshAxis::Y, 3); },
         "Capsule"},
        {"CylinderNoRadius", [] { return MeshBuilder::Cylinder(0.0f, 1.0f); }, "Cylinder"},
        {"ConeNoHeight", [] { return MeshBuilder::Cone(1.0f, 0.0f); }, "Cone"},
        {"PlaneNoCells", [] { return MeshBuilder::Plane(1.0f, 1.0f, 0); }, "Plane"},
        {"LatheOnePoint",
         [] {
             return MeshBuilder::Lathe(V{{0.1f, 0.0f}});
         },
         "Lathe"},
        {"LatheNegativeRadius",
         [] {
             return MeshBuilder::Lathe(V{{0, 0}, {-0.1f, 0.5f}, {0, 1}});
         },
         "Lathe"},
        {"LatheOnTheAxis",
         [] {
             // Both radii are 0, so turning the profile sweeps no surface at all.
             return MeshBuilder::Lathe(V{{0, 0}, {0, 1}});
         },
         "Lathe"},
        {"LatheNaN",
         [nan] {
             return MeshBuilder::Lathe(V{{0, 0}, {nan, 0.5f}, {0, 1}});
         },
         "Lathe"},
        {"ExtrudeTwoPoints",
         [] {
             return MeshBuilder::Extrude(V{{0, 0}, {1, 0}}, 0.1f);
         },
         "Extrude"},
        {"ExtrudeCollinear",
         [] {
             // Three points are enough in number, but they lie on one line and enclose no area.
             return MeshBuilder::Extrude(V{{0, 0}, {1, 0}, {2, 0}}, 0.1f);
         },
         "Extrude"},
        {"ExtrudeNoDepth",
         [] {
             return MeshBuilder::Extrude(V{{0, 0}, {1, 0}, {0, 1}}, 0.0f);
         },
         "Extrude"},
        {"TreeNoHeight", [] { return MeshBuilder::Tree(0.0f, 1); }, "Tree"},
        {"RockNaN", [nan] { return MeshBuilder::Rock(nan, 1); }, "Rock"},
        {"GroundNegativeBumps", [] { return MeshBuilder::GroundPatch(1, 1, 4, -0.1f, 1); },
         "GroundPatch"},
        {"RingHoleWiderThanItsRim", [] { return MeshBuilder::Ring(0.6f, 0.5f); }, "Ring"},
        {"RingTwoSegments", [] { return MeshBuilder::Ring(0.2f, 0.5f, 2); }, "Ring"},
    };
}

class RefusedParameters : public testing::TestWithParam<BadCase> {};

TEST_P(RefusedParameters, GiveAnEmptyMeshAndOneErrorNamingTheGenerator) {
    // Echoing is a setting shared by all tests. It is off only while the expected error is logged
    // and is back on before the first ASSERT, which could leave the test early.
    engine::ErrorLog::SetEchoToStderr(false);
    engine::LogCapture capture;
    MeshData mesh = GetParam().make();
    engine::ErrorLog::SetEchoToStderr(true);
    EXPECT_TRUE(mesh.Empty());
    EXPECT_TRUE(mesh.positions.empty());
    // Exactly one error: a generator must stop at the first bad parameter and not log again
    // further on. The ASSERT also guards the [0] below.
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("MeshBuilder::" + GetParam().generator + ":"),
              std::string::npos)
        << capture.Errors()[0];
}

INSTANTIATE_TEST_SUITE_P(MeshBuilder, RefusedParameters, testing::ValuesIn(BadCases()),
                         [](const auto& info) { return info.param.name; });

// ---- MeshData helpers ----------------------------------------------------------------------

TEST(MeshDataAppend, CompoundOfMovedScaledAndMirroredPartsStaysClosedAndOutward) {
    const MeshData box = MeshBuilder::Box({1, 1, 1});
    MeshData prop;
    prop.Append(box);
    // Moved by 3, so the box runs from 2.5 to 3.5 and leaves a gap to the first one. The parts
    // must stay apart, since the edge check welds touching corners.
    prop.Append(box, glm::translate(glm::mat4(1.0f), {3, 0, 0}));
    // Turned first, then squashed: the faces end up oblique to the squash axes.
    glm::mat4 squashed = glm::scale(glm::translate(glm::mat4(1.0f), {0, 3, 0}), {1.0f, 2.0f, 0.5f});
    // Matrices apply from right to left: turn, squash, then lift. The volume stays 1 × 2 × 0.5 =
    // 1, and the top reaches 3 + 0.5 × 2 = 4.
    prop.Append(box, squashed * glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0, 1, 0)));
    // A scale of -1 turns the triangles inside out, so Append has to reverse their order.
    prop.Append(box, glm::scale(glm::translate(glm::mat4(1.0f), {-3, 0, 0}), {-1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(prop.FirstProblem(), "");
    EXPECT_EQ(WatertightProblem(prop), "");
    // A mirrored part that kept its winding would subtract its volume instead of adding it.
    EXPECT_NEAR(SignedVolume(prop), 4.0, 1e-4);
    ExpectBounds(prop, Bounds{{-3.5f, -0.5f, -0.5f}, {3.5f, 4.0f, 0.5f}}, 0.6f);
    EXPECT_NEAR(prop.bounds.max.y, 4.0f, 1e-5f);
    EXPECT_NEAR(prop.bounds.min.x, -3.5f, 1e-5f);
    // Flat faces keep normals perpendicular to them under non-uniform scale (inverse transpose).
    for (std::size_t t = 0; t + 2 < prop.indices.size(); t += 3) {
        glm::vec3 face = glm::normalize(Outward(prop.positions[prop.indices[t]],
                                                prop.positions[prop.indices[t + 1]],
                                                prop.positions[prop.indices[t + 2]]));
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(glm::dot(prop.normals[prop.indices[t + k]], face), 0.9999f);
    }
}

TEST(MeshDataAppend, ColouredAndUncolouredPartsMergeWithWhiteForTheUncoloured) {
    MeshData prop = MeshBuilder::Box({1, 1, 1});
    MeshData painted = MeshBuilder::Sphere(0.5f, 8, 6);
    painted.colors.assign(painted.positions.size(), glm::vec4(1, 0, 0, 1));
    // Taken before the Append: it is the index where the painted sphere's vertices will start,
    // because the added part goes behind what is already there.
    const std::size_t boxVertices = prop.positions.size();
    prop.Append(painted, glm::translate(glm::mat4(1.0f), {0, 2, 0}));
    ASSERT_EQ(prop.colors.size(), prop.positions.size());
    EXPECT_EQ(prop.colors.front(), glm::vec4(1.0f));
    EXPECT_EQ(prop.colors[boxVertices], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(prop.FirstProblem(), "");
}

// Source and target are one object here, so an Append that reads its argument while growing its
// own arrays would lose its place or never finish. The copy is moved by 2, clear of the cone's
// radius of 0.5, which puts the right edge at 2.5.
TEST(MeshDataAppend, AppendingAMeshToItselfDoublesIt) {
    MeshData mesh = MeshBuilder::Cone(0.5f, 1.0f, 8);
    const std::size_t vertices = mesh.positions.size(), triangles = mesh.TriangleCount();
    mesh.Append(mesh, glm::translate(glm::mat4(1.0f), {2, 0, 0}));
    EXPECT_EQ(mesh.positions.size(), 2 * vertices);
    EXPECT_EQ(mesh.TriangleCount(), 2 * triangles);
    EXPECT_EQ(WatertightProblem(mesh), "");
    EXPECT_NEAR(mesh.bounds.max.x, 2.5f, 1e-6f);
}

TEST(MeshDataNormals, SmoothNormalsOfASphereAreRadialAcrossSeamAndPoles) {
    MeshData sphere = MeshBuilder::Sphere(2.0f, 24, 16);
    // Overwrites the builder's correct normals, so the check below can only pass if
    // ComputeSmoothNormals() really works them out.
    for (glm::vec3& n : sphere.normals) n = glm::vec3(0, 0, 1);
    sphere.ComputeSmoothNormals();
    EXPECT_EQ(sphere.FirstProblem(), "");
    // Dividing by the radius, 2, makes the position the exact outward unit vector. A dot product
    // of 0.999 allows about 2.6° of error, also where several vertices share one place.
    for (std::size_t i = 0; i < sphere.positions.size(); ++i)
        ASSERT_GT(glm::dot(sphere.normals[i], sphere.positions[i] / 2.0f), 0.999f)
            << "vertex " << i << " at " << Describe(sphere.positions[i]);
}

TEST(MeshDataNormals, FlatShadingGivesEachTriangleItsFaceNormalAndKeepsTheSurface) {
    MeshData sphere = MeshBuilder::Sphere(1.0f, 12, 8);
    const double volume = SignedVolume(sphere);
    sphere.MakeFlat();
    EXPECT_EQ(sphere.FirstProblem(), "");
    // Corners are no longer shared: each triangle owns three vertices, so there are as many
    // positions as indices.
    EXPECT_EQ(sphere.positions.size(), sphere.indices.size());
    EXPECT_EQ(WatertightProblem(sphere), "");
    EXPECT_NEAR(SignedVolume(sphere), volume, 1e-6);
    for (std::size_t t = 0; t + 2 < sphere.indices.size(); t += 3) {
        // Reads the positions at t, t + 1 and t + 2 without going through the indices. That relies
        // on MakeFlat() storing the corners in triangle order.
        glm::vec3 face = glm::normalize(
            Outward(sphere.positions[t], sphere.positions[t + 1], sphere.positions[t + 2]));
        for (int k = 0; k < 3; ++k) ASSERT_GT(glm::dot(sphere.normals[t + k], face), 0.99999f);
    }
}

struct BrokenCase {
    std::string name;
    std::function<void(MeshData&)> breakIt;
    // A part of the message the case must produce. Where it includes an index, as in "index 5",
    // the message has to name the element that was damaged.
    std::string mentions;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenMesh : public testing::TestWithParam<BrokenCase> {};

// Starts from a sound, coloured box, damages one thing and expects FirstProblem() to name it. The
// ASSERT before the damage makes sure the message comes from breakIt and not from the box itself.
TEST_P(BrokenMesh, FirstProblemNamesWhatIsWrong) {
    MeshData mesh = MeshBuilder::Box({1, 1, 1});
    mesh.colors.assign(mesh.positions.size(), glm::vec4(1.0f));
    ASSERT_EQ(mesh.FirstProblem(), "");
    GetParam().breakIt(mesh);
    std::string problem = mesh.FirstProblem();
    EXPECT_FALSE(mesh.IsValid());
    EXPECT_NE(problem.find(GetParam().mentions), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(
    MeshData, BrokenMesh,
    testing::Values(
        BrokenCase{"StrayIndex", [](MeshData& m) { m.indices.push_back(0); }, "multiple of 3"},
        BrokenCase{"IndexOutOfRange", [](MeshData& m) { m.indices[5] = 999; }, "index 5"},
        BrokenCase{"MissingNormal", [](MeshData& m) { m.normals.pop_back(); }, "normals for"},
        BrokenCase{"LongNormal", [](MeshData& m) { m.normals[3] *= 2.0f; }, "normal 3 has length"},
        BrokenCase{"ZeroNormal", [](MeshData& m) { m.normals[4] = glm::vec3(0.0f); }, "normal 4"},
        BrokenCase{"NaNPosition",
                   [](MeshData& m) { m.positions[2].x = std::numeric_limits<float>::quiet_NaN(); },
                   "position 2 is not finite"},
        BrokenCase{"StaleBounds", [](MeshData& m) { m.positions[0].x += 5.0f; }, "bounds"},
        BrokenCase{"MissingUv", [](MeshData& m) { m.uvs.pop_back(); }, "uvs"},
        BrokenCase{"ShortColours", [](MeshData& m) { m.colors.resize(3); }, "colours"}),
    [](const auto& info) { return info.param.name; });

TEST(MeshDataClosed, IsClosedNeedsEveryEdgeTwiceAndConsistentWinding) {
    MeshData box = MeshBuilder::Box({1, 1, 1});
    EXPECT_TRUE(box.IsClosed());
    MeshData holed = box;
    // Drops the last triangle, which leaves its three edges with one user each.
    holed.indices.resize(holed.indices.size() - 3);
    EXPECT_FALSE(holed.IsClosed());
    MeshData flipped = box;
    // Reverses one triangle. No edge loses a user, but three now run the same way as their
    // neighbours, so counting edges without their direction would miss it.
    std::swap(flipped.indices[1], flipped.indices[2]);
    EXPECT_FALSE(flipped.IsClosed());
    EXPECT_FALSE(MeshData{}.IsClosed());
    MeshData inside = box;
    for (std::size_t i = 0; i < inside.indices.size(); i += 3)
        std::swap(inside.indices[i + 1], inside.indices[i + 2]);
    // Reversing all the triangles keeps them consistent with each other, so the box is still
    // closed. Only the sign of Volume() tells that it is inside out.
    EXPECT_TRUE(inside.IsClosed());
    EXPECT_NEAR(inside.Volume(), -1.0f, 1e-6f);
}

TEST(MeshDataCentroid, IsTheCentreOfMassNotTheVertexAverage) {
    // A cone's centre of mass is a quarter of the way up from its base; its vertices crowd the
    // apex and the rim, so their average sits elsewhere.
    MeshData cone = MeshBuilder::Cone(0.5f, 2.0f, 32);
    // The cone is centred on the origin, so its base is at -1. A quarter of its height of 2 is
    // 0.5, which puts the centre of mass at -0.5.
    EXPECT_NEAR(cone.Centroid().y, -1.0f + 0.5f, 1e-3f);
    EXPECT_NEAR(cone.Centroid().x, 0.0f, 1e-4f);
    MeshData moved;
    moved.Append(MeshBuilder::Box({1, 1, 1}), glm::translate(glm::mat4(1.0f), {10, -4, 2}));
    EXPECT_NEAR(glm::distance(moved.Centroid(), glm::vec3(10, -4, 2)), 0.0f, 1e-4f);
}

// ---- polygon triangulation -----------------------------------------------------------------

struct PolygonCase {
    std::string name;
    // The first loop is the outer outline and the others are holes in it. Either winding is
    // accepted, and the closing point is not repeated.
    std::vector<std::vector<glm::vec2>> loops;
};

void PrintTo(const PolygonCase& c, std::ostream* os) {
    *os << c.name;
}

// The shoelace formula, with the remainder joining the last point to the first. A square of half
// size 1 sums to 8 and gives 4. The absolute value makes the result the same for both windings.
double LoopArea(const std::vector<glm::vec2>& loop) {
    double sum = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const glm::vec2 &p = loop[i], &q = loop[(i + 1) % loop.size()];
        sum += double(p.x) * q.y - double(q.x) * p.y;
    }
    return std::abs(sum) * 0.5;
}

std::vector<glm::vec2> Square(glm::vec2 centre, float half, bool clockwise = false) {
    std::vector<glm::vec2> s{centre + glm::vec2(-half, -half), centre + glm::vec2(half, -half),
                             centre + glm::vec2(half, half), centre + glm::vec2(-half, half)};
    if (clockwise) std::reverse(s.begin(), s.end());
    return s;
}

std::vector<glm::vec2> Circle(int points, float radius) {
    std::vector<glm::vec2> c;
    for (int k = 0; k < points; ++k)
        c.push_back(radius *
                    glm::vec2(std::cos(2 * kPi * k / points), std::sin(2 * kPi * k / points)));
    return c;
}

std::vector<PolygonCase> PolygonCases() {
    // Three teeth on a bar, with an area of 5 + 3 × 2 = 11. A triangle drawn across a notch would
    // cover ground outside the outline.
    std::vector<glm::vec2> comb{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1},
                                {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    // A square with an extra point in the middle of each side. These points may not be dropped,
    // and three in a row may not form a triangle without area.
    std::vector<glm::vec2> sides{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    return {
        {"Square", {Square({0, 0}, 1)}},
        {"ClockwiseSquare", {Square({0, 0}, 1, true)}},
        {"LShape", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}},
        {"Comb", {comb}},
        {"PointsAlongTheSides", {sides}},
        {"Star", {StarOutline()}},
        {"Circle64", {Circle(64, 3.0f)}},
        {"SquareWithHole", {Square({0, 0}, 2), Square({0.3f, -0.2f}, 0.5f)}},
        {"SquareWithTwoHoles",
         {Square({0, 0}, 3), Square({-1.5f, 0}, 0.6f, true), Square({1.4f, 0.3f}, 0.8f)}},
        {"RingAroundCircle", {Circle(32, 2.0f), Circle(24, 1.0f)}},
    };
}

class Triangulation : public testing::TestWithParam<PolygonCase> {};

// Four checks work together: the number of triangles, a positive area for each, the total area,
// and one use of each outline edge. An overlap or a triangle outside the outline would upset the
// total, and a skipped point would upset the edges.
TEST_P(Triangulation, CoversThePolygonExactlyWithCounterClockwiseTriangles) {
    const auto& loops = GetParam().loops;
    std::vector<glm::vec2> points;
    double expectedArea = 0.0;
    std::map<std::pair<uint32_t, uint32_t>, int> boundary;
    for (std::size_t l = 0; l < loops.size(); ++l) {
        auto first = static_cast<uint32_t>(points.size()),
             n = static_cast<uint32_t>(loops[l].size());
        for (uint32_t i = 0; i < n; ++i) {
            // The triangulator numbers the points through all loops in order, so each loop's
            // indices are offset by the points before it. Sorting the pair lets the edge be found
            // whichever way a triangle uses it.
            uint32_t a = first + i, b = first + (i + 1) % n;
            boundary[{std::min(a, b), std::max(a, b)}] = 0;
        }
        points.insert(points.end(), loops[l].begin(), loops[l].end());
        expectedArea += (l == 0 ? 1.0 : -1.0) * LoopArea(loops[l]);
    }
    std::vector<uint32_t> triangles = engine::TriangulatePolygon(loops);
    // A polygon with n points and h holes splits into n - 2 + 2h triangles. The square with one
    // hole has 8 points, so 8 - 2 + 2 = 8 triangles and 24 indices.
    ASSERT_EQ(triangles.size(), 3 * (points.size() - 2 + 2 * (loops.size() - 1)));
    double area = 0.0;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        for (int k = 0; k < 3; ++k) ASSERT_LT(triangles[t + k], points.size());
        glm::vec2 a = points[triangles[t]], b = points[triangles[t + 1]],
                  c = points[triangles[t + 2]];
        double twice = double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x);
        EXPECT_GT(twice, 1e-9) << "triangle " << t / 3 << " is clockwise or has no area";
        area += twice * 0.5;
        for (int k = 0; k < 3; ++k) {
            uint32_t u = triangles[t + k], v = triangles[t + (k + 1) % 3];
            // Edges inside the polygon are not in the map and are passed over. Only outline and
            // hole edges are counted.
            auto it = boundary.find({std::min(u, v), std::max(u, v)});
            if (it != boundary.end()) ++it->second;
        }
    }
    EXPECT_NEAR(area, expectedArea, 1e-5 * expectedArea);
    // Every edge of every loop is an edge of exactly one triangle: no T-junctions, no gaps.
    for (const auto& [edge, uses] : boundary)
        EXPECT_EQ(uses, 1) << edge.first << "-" << edge.second;
}

INSTANTIATE_TEST_SUITE_P(Mesh, Triangulation, testing::ValuesIn(PolygonCases()),
                         [](const auto& info) { return info.param.name; });

// ---- chunks --------------------------------------------------------------------------------

struct Breakable {
    std::string name;
    std::function<MeshData()> make;
    bool convex;
};

void PrintTo(const Breakable& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Breakable> Breakables() {
    return {
        {"Pot", [] { return MeshBuilder::Lathe(PotProfile(), 24); }, false},
        {"Bottle", [] { return MeshBuilder::Lathe(BottleProfile(), 16); }, false},
        {"Bowl", [] { return MeshBuilder::Lathe(BowlProfile(), 24); }, false},
        {"Ring", [] { return MeshBuilder::Lathe(RingProfile(), 24); }, false},
        {"Cup", [] { return MeshBuilder::Lathe(CupProfile(), 20); }, false},
        {"Crate",
         [] {
             return MeshBuilder::Box({0.5f, 0.5f, 0.5f});
         },
         true},
        {"Fruit", [] { return MeshBuilder::Sphere(0.08f, 16, 12); }, true},
        {"Balloon", [] { return Balloon(); }, true},
        {"Rock", [] { return MeshBuilder::Rock(0.5f, 8); }, false},
    };
}

class ChunkCut : public testing::TestWithParam<std::tuple<Breakable, int>> {};

// Cuts each shape with a fixed seed and treats each piece as a solid of its own, then compares the
// sum with the whole. Volumes that add up show that no material was lost between the pieces or
// counted twice.
TEST_P(ChunkCut, GivesNClosedNonEmptyPiecesWhoseVolumesAddUp) {
    const auto& [shape, pieces] = GetParam();
    MeshData whole = shape.make();
    const double wholeVolume = SignedVolume(whole);
    std::vector<MeshData> chunks = engine::CutIntoChunks(whole, pieces, 1234);
    ASSERT_EQ(chunks.size(), static_cast<std::size_t>(pieces));
    double sum = 0.0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        SCOPED_TRACE("chunk " + std::to_string(i));
        const MeshData& chunk = chunks[i];
        EXPECT_EQ(chunk.FirstProblem(), "");
        EXPECT_EQ(WatertightProblem(chunk), "");
        double volume = SignedVolume(chunk);
        // Each piece must hold more than 1% of the whole. This also fails for a piece that is
        // inside out, since its volume is negative.
        EXPECT_GT(volume, 0.01 * wholeVolume) << "an empty or sliver chunk";
        sum += volume;
        for (const glm::vec3& p : chunk.positions) ASSERT_TRUE(whole.bounds.Contains(p, 1e-5f));
        EXPECT_TRUE(chunk.bounds.Contains(chunk.Centroid()));
        // The tolerance is a share of the whole and not of the piece, so a small piece is not held
        // to a stricter limit than a large one.
        EXPECT_NEAR(chunk.Volume(), volume, 1e-4 * wholeVolume);
        // A flat cut through a convex solid leaves convex pieces, so each piece's own centre of
        // mass serves as the inner point.
        if (shape.convex) ExpectFacesLookAwayFrom(chunk, chunk.Centroid());
    }
    EXPECT_NEAR(sum, wholeVolume, 1e-4 * wholeVolume);
}

INSTANTIATE_TEST_SUITE_P(
    Mesh, ChunkCut, testing::Combine(testing::ValuesIn(Breakables()), testing::Values(2, 5, 8)),
    [](const auto& info) {
        // Adds the number of pieces to the shape's name, as in "Pot5". The name alone would appear
        // three times, and test names must be unique.
        return std::get<0>(info.param).name + std::to_string(std::get<1>(info.param));
    });

TEST(ChunkCutting, SameSeedSameChunksOtherSeedOtherChunks) {
    MeshData pot = MeshBuilder::Lathe(PotProfile(), 24);
    std::vector<MeshData> a = engine::CutIntoChunks(pot, 6, 5),
                          b = engine::CutIntoChunks(pot, 6, 5);
    std::vector<MeshData> c = engine::CutIntoChunks(pot, 6, 6);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    ASSERT_EQ(c.size(), 6u);
    // One differing piece is enough: with another seed, some pieces may still come out alike.
    bool anyDifferent = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].positions, b[i].positions);
        EXPECT_EQ(a[i].indices, b[i].indices);
        anyDifferent = anyDifferent || a[i].positions != c[i].positions;
    }
    EXPECT_TRUE(anyDifferent);
}

TEST(ChunkCutting, CapsCarryTheCutPlaneNormalAndTheColourOfTheSurface) {
    MeshData fruit = MeshBuilder::Sphere(0.1f, 16, 12);
    fruit.colors.assign(fruit.positions.size(), glm::vec4(0.9f, 0.4f, 0.1f, 1.0f));
    std::vector<MeshData> halves = engine::CutIntoChunks(fruit, 2, 77);
    ASSERT_EQ(halves.size(), 2u);
    for (const MeshData& half : halves) {
        ASSERT_EQ(half.colors.size(), half.positions.size());
        // The whole sphere has one colour, so the new corners along the cut and on the cap must
        // carry that colour too, not white or black.
        for (const glm::vec4& c : half.colors)
            ASSERT_NEAR(glm::distance(c, glm::vec4(0.9f, 0.4f, 0.1f, 1.0f)), 0.0f, 1e-5f);
        // The flat cap: a set of triangles sharing one normal, which the sphere never has.
        std::map<std::array<float, 3>, int> normals;
        // Counts the vertices that share exactly the same normal. The cap's vertices all use the
        // cut plane's, so the largest group must reach 16, the sphere's segment count.
        for (const glm::vec3& n : half.normals) ++normals[Key(n)];
        int mostShared = 0;
        for (const auto& [n, count] : normals) mostShared = std::max(mostShared, count);
        EXPECT_GE(mostShared, 16);
    }
}

TEST(ChunkCutting, OneChunkIsACopy) {
    MeshData box = MeshBuilder::Box({1, 1, 1});
    std::vector<MeshData> one = engine::CutIntoChunks(box, 1, 3);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].positions, box.positions);
    EXPECT_EQ(one[0].indices, box.indices);
}

// Four refused calls must log four errors in the order they are made: entry 0 belongs to the open
// plane, and entry 3 to the box cut into 0 pieces. The echo is back on before the ASSERT can end
// the test.
TEST(ChunkCutting, RefusesOpenMeshesAndNoPiecesWithAnError) {
    engine::ErrorLog::SetEchoToStderr(false);
    engine::LogCapture capture;
    EXPECT_TRUE(engine::CutIntoChunks(MeshBuilder::Plane(1, 1, 2), 4, 1).empty());
    EXPECT_TRUE(engine::CutIntoChunks(MeshBuilder::Cylinder(0.2f, 1, 8, false), 4, 1).empty());
    EXPECT_TRUE(engine::CutIntoChunks(MeshData{}, 4, 1).empty());
    EXPECT_TRUE(engine::CutIntoChunks(MeshBuilder::Box({1, 1, 1}), 0, 1).empty());
    engine::ErrorLog::SetEchoToStderr(true);
    ASSERT_EQ(capture.Errors().size(), 4u);
    EXPECT_NE(capture.Errors()[0].find("closed"), std::string::npos) << capture.Errors()[0];
    EXPECT_NE(capture.Errors()[3].find("at least 1"), std::string::npos) << capture.Errors()[3];
}

}  // namespace

namespace engine {
namespace {

struct NamedMeshCase {
    const char* name;
    bool exists;
};

/// A vase turned from its profile, standing on the origin, 0.5 m tall.
MeshData Vase() {
    const std::vector<glm::vec2> profile = {{0.0f, 0.0f},   {0.12f, 0.0f}, {0.18f, 0.15f},
                                            {0.10f, 0.40f}, {0.12f, 0.5f}, {0.0f, 0.5f}};
    return MeshBuilder::Lathe(profile, 16);
}

// A name is a kind followed by numbers after colons, and a wrong count or a bad number finds
// nothing. A tree takes none or two but not three, a sphere needs both of its numbers, and a ring
// exactly one, which may be 0. Built-in shapes have no pieces, so "Tree.0" names nothing.
TEST(MeshLibraryNames, PropsTakeTheirSizesAfterColonsAndBadNumbersNameNothing) {
    const NamedMeshCase cases[] = {
        {"Tree", true},        {"Tree:6:3", true},
        {"Rock:0.8:2", true},  {"Ground:20:30:0.2:5", true},
        {"Tree:six", false},   {"Tree:4:1:9", false},
        {"Box:2", false},      {"Rock:", false},
        {"Nothing", false},    {"Box.0", false},
        {"Tree.0", false},     {"Ring:0.74", true},
        {"Ring:0", true},      {"Ring", false},
        {"Ring:0.5:3", false}, {"Sphere:12:8", true},
        {"Sphere:12", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MeshLibrary::Find(c.name) != nullptr, c.exists) << c.name;
    // Sizes reach the builder: a taller tree reaches higher.
    EXPECT_GT(MeshLibrary::Find("Tree:8:1")->LocalBounds().max.y,
              MeshLibrary::Find("Tree:2:1")->LocalBounds().max.y + 4);
}

TEST(MeshLibraryRecipes, MakeTheirMeshOnFirstLookupAndTheirChunkSetOnceForAllPieces) {
    // Counts how often the recipe runs. The checks below follow it from 0 to 3, so they depend on
    // the order of the lookups.
    int made = 0;
    MeshLibrary::RegisterRecipe(
        "TestVase",
        [&made] {
            ++made;
            return Vase();
        },
        5);
    EXPECT_EQ(made, 0) << "registering makes nothing yet";
    const MeshHandle whole = MeshLibrary::Find("TestVase");
    ASSERT_NE(whole, nullptr);
    // The second lookup returns the same handle, so the mesh is kept after the first and the count
    // stays at 1.
    EXPECT_EQ(MeshLibrary::Find("TestVase"), whole);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(whole->Data().positions, Vase().positions);

    const NamedMeshCase cases[] = {
        {"TestVase.0", true},  {"TestVase.4", true}, {"TestVase.5", false}, {"TestVase.-1", false},
        {"TestVase.x", false}, {"TestVase.", false}, {"TestVase:1", false}, {"TestVas.0", false},
    };
    // The recipe asks for 5 pieces, so the valid numbers are 0 to 4. Signs, letters, an empty
    // number and a misspelt recipe name find nothing.
    for (const auto& c : cases) EXPECT_EQ(MeshLibrary::Find(c.name) != nullptr, c.exists) << c.name;
    EXPECT_EQ(made, 2) << "the whole set is cut from one more mesh, not one per piece";

    // The chunks are the engine's cut of the recipe's mesh, and fit together into the whole.
    const std::vector<MeshData> expected = engine::CutIntoChunks(Vase(), 5, 7);
    ASSERT_EQ(expected.size(), 5u);
    float volume = 0;
    for (int i = 0; i < 5; ++i) {
        const MeshHandle piece = MeshLibrary::Find("TestVase." + std::to_string(i));
        ASSERT_NE(piece, nullptr) << i;
        EXPECT_EQ(piece->Data().positions, expected[i].positions) << i;
        EXPECT_TRUE(whole->LocalBounds().Contains(piece->LocalBounds().min, 1e-4f)) << i;
        EXPECT_TRUE(whole->LocalBounds().Contains(piece->LocalBounds().max, 1e-4f)) << i;
        volume += piece->Data().Volume();
    }
    EXPECT_NEAR(volume, whole->Data().Volume(), 1e-3f * whole->Data().Volume());
    EXPECT_EQ(made, 2);

    // Forgetting the registered meshes keeps the recipe: the next lookup makes the mesh again.
    MeshLibrary::ClearRegistered();
    EXPECT_NE(MeshLibrary::Find("TestVase"), nullptr);
    // Only the whole mesh is made again, which adds one run. The pieces are not looked up after
    // the clearing.
    EXPECT_EQ(made, 3);
}

// Both recipes are registered before the capture starts, and the three errors come from the three
// lookups, in that order. A piece of a broken recipe fails with an error of its own, and a mesh
// without triangles is refused too.
TEST(MeshLibraryRecipes, AnInvalidMeshIsRefusedAtLookupNamingTheRecipe) {
    MeshLibrary::RegisterRecipe(
        "Broken",
        [] {
            MeshData mesh = MeshBuilder::Box({1, 1, 1});
            // Leaves one normal fewer than there are positions, which is why the first error has
            // to mention "normals".
            mesh.normals.pop_back();
            return mesh;
        },
        3);
    MeshLibrary::RegisterRecipe("Nothing", [] { return MeshData{}; });
    engine::ErrorLog::SetEchoToStderr(false);
    engine::LogCapture capture;
    EXPECT_EQ(MeshLibrary::Find("Broken"), nullptr);
    EXPECT_EQ(MeshLibrary::Find("Broken.0"), nullptr);
    EXPECT_EQ(MeshLibrary::Find("Nothing"), nullptr);
    engine::ErrorLog::SetEchoToStderr(true);
    ASSERT_EQ(capture.Errors().size(), 3u);
    EXPECT_NE(capture.Errors()[0].find("\"Broken\""), std::string::npos) << capture.Errors()[0];
    EXPECT_NE(capture.Errors()[0].find("normals"), std::string::npos) << capture.Errors()[0];
    EXPECT_NE(capture.Errors()[2].find("no triangles"), std::string::npos) << capture.Errors()[2];
}

}  // namespace
}  // namespace engine
