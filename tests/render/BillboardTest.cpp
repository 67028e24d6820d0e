// Billboards: they face the main camera, and a floor on their screen height grows them when they
// are far and leaves them at their authored size when they are near.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <ostream>
#include <string>

#include "platform/engine/render/Billboard.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSystem.h"
#include "tests/render/RenderTestSupport.h"

namespace rendertest {
namespace {

struct FloorCase {
    const char* what;   ///< also the case's name
    float distance;     ///< metres in front of the camera
    float sideways;     ///< metres to the camera's right
    float parentScale;  ///< the billboard hangs under a parent of this even scale
    float fieldOfView;  ///< degrees
    bool grows;         ///< whether the floor decides its size there
};

void PrintTo(const FloorCase& c, std::ostream* os) {
    *os << c.what;
}

class BillboardFloor : public ::testing::TestWithParam<FloorCase> {};

// A 0.2 m marker with a floor of 1/45 of the screen height (16 px of 720).
TEST_P(BillboardFloor, KeepsItsScreenHeightAtLeastTheFloorAndIsAuthoredSizeOtherwise) {
    const FloorCase& c = GetParam();
    auto engine = MakeEngine();
    SceneObject& eye = AddObjectLookingAt(*engine, "Eye", {0, 1.6f, 0}, {0, 1.6f, 10});
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>().fieldOfView = c.fieldOfView;
    SceneObject& parent = engine->CreateObject("Target");
    parent.GetTransform().SetPosition({c.sideways, 1.6f, c.distance});
    parent.GetTransform().SetLocalScale(Vec3(c.parentScale));
    SceneObject& ring = engine->CreateObject("Ring", &parent.GetTransform());
    const float authored = 0.2f / c.parentScale;
    ring.GetTransform().SetLocalScale(Vec3(authored));
    Billboard& billboard = ring.AddComponent<Billboard>();
    billboard.minScreenHeight = 1.0f / 45.0f;
    engine->RunFrames(2);

    const Camera& camera = *eye.GetComponent<Camera>();
    const Transform& t = ring.GetTransform();
    const float worldHeight = t.LossyScale().y;
    const Vec3 top = camera.WorldToScreenPoint(t.Position() + t.Up() * (0.5f * worldHeight));
    const Vec3 bottom = camera.WorldToScreenPoint(t.Position() - t.Up() * (0.5f * worldHeight));
    const float pixels = glm::length(Vec2(top - bottom));
    const float floor = RenderSystem::Get().ScreenHeight() / 45.0f;
    EXPECT_GE(pixels, floor * 0.98f) << c.what;
    if (c.grows) {
        EXPECT_NEAR(pixels, floor, floor * 0.05f) << c.what;
        EXPECT_GT(billboard.Growth(), 1.0f) << c.what;
    } else {
        EXPECT_FLOAT_EQ(t.LocalScale().y, authored) << c.what;
        EXPECT_FLOAT_EQ(billboard.Growth(), 1.0f) << c.what;
    }
    // It faces the camera whatever its size: its forward axis points at the eye.
    const Vec3 toEye = glm::normalize(eye.GetTransform().Position() - t.Position());
    EXPECT_GT(glm::dot(t.Forward(), toEye), 0.9999f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Render, BillboardFloor,
                         ::testing::Values(FloorCase{"far ahead", 30, 0, 1, 60, true},
                                           FloorCase{"far and off to the side", 25, 8, 1, 60, true},
                                           FloorCase{"far under a scaled parent", 30, 0, 2.5f, 60,
                                                     true},
                                           FloorCase{"near", 4, 0, 1, 60, false},
                                           FloorCase{"far but zoomed in", 30, 0, 1, 15, false}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& ch : name) ch = ch == ' ' ? '_' : ch;
                             return name;
                         });

// Without a floor it only turns; with no camera it leaves its object alone.
TEST(Billboard, WithoutAFloorOnlyTurnsAndWithoutACameraDoesNothing) {
    auto engine = MakeEngine();
    SceneObject& ring = engine->CreateObject("Ring");
    ring.GetTransform().SetPosition({0, 0, 50});
    ring.AddComponent<Billboard>();
    engine->RunFrames(1);
    EXPECT_EQ(ring.GetTransform().Rotation(), Quat(1, 0, 0, 0));
    SceneObject& eye = AddObjectLookingAt(*engine, "Eye", {3, 0, 0}, {0, 0, 50});
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    engine->RunFrames(1);
    EXPECT_EQ(ring.GetTransform().LocalScale(), Vec3(1));
    EXPECT_GT(glm::dot(ring.GetTransform().Forward(), glm::normalize(Vec3(3, 0, -50))), 0.9999f);
}

}  // namespace
}  // namespace rendertest
