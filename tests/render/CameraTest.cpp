// Cameras: which one is the main camera, and the projection between world and screen.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSystem.h"
#include "tests/render/RenderTestSupport.h"

namespace rendertest {
namespace {

// ---- Main camera -----------------------------------------------------------------------------

struct CameraSetup {
    const char* name;
    const char* tag;
    // The defaults describe a live camera, so a case only spells out these fields when it switches
    // something off or nests it.
    bool enabled = true;
    bool active = true;
    // Looked up by name while the scene is being built, so the parent must stand earlier in the
    // same list.
    const char* parent = nullptr;  ///< an earlier camera's object to nest under
};

struct MainCameraCase {
    const char* what;
    std::vector<CameraSetup> cameras;  ///< in scene order as created
    // Null means that no camera is live, not that the case has no expectation.
    const char* expected;              ///< name of the main camera, or null
};

class MainCameraChoice : public ::testing::TestWithParam<MainCameraCase> {};

// Builds the listed cameras one by one and then asks once for the main one. A live tagged camera
// wins, then the first live one of any tag, and null is returned when none is live.
TEST_P(MainCameraChoice, PicksTheFirstLiveTaggedCameraInSceneOrder) {
    auto engine = MakeEngine();
    const MainCameraCase& c = GetParam();
    for (const CameraSetup& setup : c.cameras) {
        Transform* parent =
            setup.parent ? &engine->FindObject(setup.parent, true)->GetTransform() : nullptr;
        SceneObject& o = engine->CreateObject(setup.name, parent);
        o.SetTag(setup.tag);
        // A camera can be off in two ways, by its own component here or by its object being
        // inactive below. Either must take it out of the choice.
        o.AddComponent<Camera>().SetEnabled(setup.enabled);
        o.SetActive(setup.active);
    }
    Camera* main = Camera::Main();
    if (!c.expected) {
        EXPECT_EQ(main, nullptr) << c.what;
    } else {
        // Stops the test here on null, since the next line reads through the pointer.
        ASSERT_NE(main, nullptr) << c.what;
        EXPECT_EQ(main->Object().Name(), c.expected) << c.what;
    }
}

// In the nested case, Child is created last but sits under Rig, so scene order is Rig, Child, Late
// and Child wins over Late. The tests are named by index because the descriptions hold spaces and
// punctuation, which GoogleTest does not allow in names.
INSTANTIATE_TEST_SUITE_P(
    Render, MainCameraChoice,
    ::testing::Values(
        MainCameraCase{"no camera", {}, nullptr},
        MainCameraCase{"the tagged one wins over an earlier untagged one",
                       {{"Plain", "Untagged"}, {"Player", "MainCamera"}},
                       "Player"},
        MainCameraCase{"without a tagged camera the first live one",
                       {{"Off", "Untagged", false}, {"A", "Untagged"}, {"B", "Untagged"}},
                       "A"},
        MainCameraCase{"a disabled tagged camera is skipped",
                       {{"Player", "MainCamera", false}, {"Action", "MainCamera"}},
                       "Action"},
        MainCameraCase{"an inactive object's camera is skipped",
                       {{"Player", "MainCamera", true, false}, {"Plain", "Untagged"}},
                       "Plain"},
        MainCameraCase{"two tagged: the first in scene order, a child before the next root",
                       {{"Rig", "Untagged"},
                        {"Late", "MainCamera"},
                        {"Child", "MainCamera", true, true, "Rig"}},
                       "Child"},
        MainCameraCase{"only disabled cameras",
                       {{"A", "MainCamera", false}, {"B", "Untagged", false}},
                       nullptr}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Render, MainCameraFollowsCamerasBeingSwitchedOnAndOff) {
    // The action camera is enabled over the player's for a shot, then disabled again.
    auto engine = MakeEngine();
    SceneObject& player = engine->CreateObject("Player");
    player.SetTag("MainCamera");
    Camera& playerCamera = player.AddComponent<Camera>();
    SceneObject& action = engine->CreateObject("Action");
    action.SetTag("MainCamera");
    Camera& actionCamera = action.AddComponent<Camera>();
    // Both objects carry the tag, so from here on only the enabled flags decide between them.
    actionCamera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &playerCamera);
    playerCamera.SetEnabled(false);
    actionCamera.SetEnabled(true);
    // Main is asked again without a frame in between, so the answer must follow the flags at once.
    EXPECT_EQ(Camera::Main(), &actionCamera);
    actionCamera.SetEnabled(false);
    playerCamera.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &playerCamera);
    engine->Destroy(player);
    // Lets the destruction take effect before the last check.
    engine->Frame();
    // The action camera still exists and is tagged, but it was disabled above, so nothing live is
    // left.
    EXPECT_EQ(Camera::Main(), nullptr);
}

// ---- Projection ------------------------------------------------------------------------------

struct ProjectionCase {
    const char* what;
    Vec3 cameraPosition;
    Vec3 cameraEuler;  ///< degrees
    /// The world point, given in the camera's frame as (right, up, forward) metres.
    Vec3 pointInView;
    // The z part is the depth along the view direction, not the straight distance. The top-right
    // corner point is about 15.4 m from the camera, yet 10 is expected.
    Vec3 expectedScreen;  ///< pixels from the bottom-left, and the distance along the view
};

class WorldToScreen : public ::testing::TestWithParam<ProjectionCase> {};

// 1280 × 720 at a vertical field of view of 60°: at 10 m the screen's half-height is
// 10·tan 30° and its half-width that × 16/9.
const float kHalfHeight10 = 10.0f * std::tan(30.0f * kDeg2Rad);
// Gives about 5.77 for the half-height and 10.26 for the half-width. This line uses the constant
// above it and must stay after it, since globals in a file are initialised in the order they are
// defined.
const float kHalfWidth10 = kHalfHeight10 * 1280.0f / 720.0f;

// Checks both directions: a point goes to a pixel, and the ray through that pixel must lead back
// to the point.
TEST_P(WorldToScreen, MapsViewPointsToPixelsFromTheBottomLeft) {
    auto engine = MakeEngine();
    // The size and the 60° set below must match the figures behind kHalfHeight10 and kHalfWidth10,
    // or the corner cases no longer land on the corners.
    RenderSystem::Get().SetScreenSize(1280, 720);
    const ProjectionCase& c = GetParam();
    SceneObject& o = engine->CreateObject("Camera");
    o.GetTransform().SetPosition(c.cameraPosition);
    o.GetTransform().SetEuler(c.cameraEuler);
    Camera& camera = o.AddComponent<Camera>();
    camera.fieldOfView = 60;
    const Transform& t = o.GetTransform();
    // The point is built from the camera's own axes, so the expected pixel does not depend on
    // where the camera stands or looks. A point straight ahead stays at 640, 360 in each pose.
    const Vec3 world = t.Position() + t.Right() * c.pointInView.x + t.Up() * c.pointInView.y +
                       t.Forward() * c.pointInView.z;
    const Vec3 screen = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, c.expectedScreen.x, 0.05f) << c.what;
    EXPECT_NEAR(screen.y, c.expectedScreen.y, 0.05f) << c.what;
    EXPECT_NEAR(screen.z, c.expectedScreen.z, 1e-3f) << c.what;

    // The ray through that pixel passes through the point again.
    const CameraRay ray = camera.ScreenPointToRay(screen);
    const Vec3 toPoint = world - ray.origin;
    // The cross product shrinks to zero as the ray lines up with the direction to the point.
    EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(toPoint))), 0.0f, 1e-4f)
        << c.what;
    // The cross product is also zero for a ray pointing the opposite way, so this check rules that
    // out.
    EXPECT_GT(glm::dot(ray.direction, t.Forward()), 0.0f) << c.what;
}

// Pixels grow linearly from the centre: x = 640 + 640 × right / half-width at that depth. At 5 m
// the half-width is half of the one at 10 m, so kHalfWidth10 / 2 lands exactly on the right edge,
// 1280. The last two cases use a moved and turned camera to catch errors that the origin hides.
INSTANTIATE_TEST_SUITE_P(
    Render, WorldToScreen,
    ::testing::Values(ProjectionCase{"centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {640, 360, 10}},
                      ProjectionCase{"top-right corner",
                                     {0, 0, 0},
                                     {0, 0, 0},
                                     {kHalfWidth10, kHalfHeight10, 10},
                                     {1280, 720, 10}},
                      ProjectionCase{"bottom-left corner",
                                     {0, 0, 0},
                                     {0, 0, 0},
                                     {-kHalfWidth10, -kHalfHeight10, 10},
                                     {0, 0, 10}},
                      ProjectionCase{"top-left corner",
                                     {0, 0, 0},
                                     {0, 0, 0},
                                     {-kHalfWidth10, kHalfHeight10, 10},
                                     {0, 720, 10}},
                      ProjectionCase{"right edge, halfway up, nearer",
                                     {0, 0, 0},
                                     {0, 0, 0},
                                     {kHalfWidth10 / 2, 0, 5},
                                     {1280, 360, 5}},
                      ProjectionCase{"moved and turned camera: centre",
                                     {3, 2, -7},
                                     {-20, 90, 0},
                                     {0, 0, 25},
                                     {640, 360, 25}},
                      ProjectionCase{"moved and turned camera: bottom-right",
                                     {3, 2, -7},
                                     {15, 200, 0},
                                     {kHalfWidth10, -kHalfHeight10, 10},
                                     {1280, 0, 10}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Render, WorldToScreenFollowsTheWorldAxesOfALeftHandedView) {
    // Looking along +Z with +Y up, world +X is to the right of the screen centre.
    auto engine = MakeEngine();
    // Puts the screen centre at 400, 300, the values compared below.
    RenderSystem::Get().SetScreenSize(800, 600);
    // The camera keeps its default pose and field of view. The checks therefore only ask to which
    // side of the centre a point falls, and that the other coordinate stays on the centre line.
    Camera& camera = engine->CreateObject("Camera").AddComponent<Camera>();
    const Vec3 right = camera.WorldToScreenPoint({1, 0, 10});
    const Vec3 up = camera.WorldToScreenPoint({0, 1, 10});
    const Vec3 behind = camera.WorldToScreenPoint({0, 0, -10});
    EXPECT_GT(right.x, 400.0f);
    EXPECT_NEAR(right.y, 300.0f, 1e-3f);
    EXPECT_GT(up.y, 300.0f);
    EXPECT_NEAR(up.x, 400.0f, 1e-3f);
    // A point behind the camera gets a negative depth, and that sign is how a caller can tell it
    // from one in front.
    EXPECT_LT(behind.z, 0.0f);
}

}  // namespace
}  // namespace rendertest
