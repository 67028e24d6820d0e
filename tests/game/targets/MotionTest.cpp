// The back-and-forth mover and the scenery motion, all in game time.

#include <gtest/gtest.h>

#include "game/player/FPSPlayer.h"
#include "game/targets/PingPongDistance.h"
#include "game/targets/Rotate.h"
#include "game/targets/TexturePan.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/render/MeshRenderer.h"
#include "tests/game/targets/TargetsLevel.h"

namespace game::targetstest {
namespace {

/// One frame's step at the default speed, the most a leg may overshoot, m.
constexpr float kStepTolerance = 0.3f / 60 + 1e-4f;

class MotionTest : public TargetsTest {
protected:
    PingPongDistance& Mover(const Vec3& direction, const Vec3& euler = {0, 0, 0},
                            const Vec3& scale = {1, 1, 1}) {
        SceneObject& o = level->engine->CreateObject("Mover");
        o.GetTransform().SetPosition({0, 1, 0});
        o.GetTransform().SetEuler(euler);
        o.GetTransform().SetLocalScale(scale);
        auto& mover = o.AddComponent<PingPongDistance>();
        mover.MoveDirection = direction;
        return mover;
    }
    Vec3 Offset(const PingPongDistance& m) const {
        return m.GetTransform().Position() - Vec3(0, 1, 0);
    }
};

struct LegCase {
    const char* name;
    Vec3 direction;
    Vec3 euler;
    Vec3 scale;
    Vec3 axis;       ///< world direction of the first leg
    double legTime;  ///< s of game time per leg
};

void PrintTo(const LegCase& c, std::ostream* os) {
    *os << c.name;
}

class MoverLegTest : public MotionTest, public ::testing::WithParamInterface<LegCase> {};

TEST_P(MoverLegTest, ShuttlesAgainstThenWithItsDirection) {
    const LegCase& c = GetParam();
    Build();
    Start();
    PingPongDistance& mover = Mover(c.direction, c.euler, c.scale);
    Real(c.legTime / 2);
    EXPECT_NEAR(glm::length(Offset(mover) - c.axis * 0.15f), 0, kStepTolerance * 2);
    Real(c.legTime / 2);
    EXPECT_NEAR(glm::length(Offset(mover) - c.axis * 0.3f), 0, kStepTolerance * 2);
    Real(c.legTime / 2);
    EXPECT_NEAR(glm::length(Offset(mover) - c.axis * 0.15f), 0, kStepTolerance * 3);
    Real(c.legTime / 2);
    EXPECT_NEAR(glm::length(Offset(mover)), 0, kStepTolerance * 3);
}

INSTANTIATE_TEST_SUITE_P(
    Legs, MoverLegTest,
    ::testing::Values(LegCase{"Defaults", {1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {-1, 0, 0}, 1.0},
                      // A longer direction is a faster mover, not a longer leg.
                      LegCase{"LongDirection", {0, 2, 0}, {0, 0, 0}, {1, 1, 1}, {0, -1, 0}, 0.5},
                      // Its own axes: turned a quarter about Y, its x axis points along world -z.
                      LegCase{"Rotated", {1, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, 1.0},
                      LegCase{"Scaled", {1, 0, 0}, {0, 0, 0}, {3, 3, 3}, {-1, 0, 0}, 1.0}),
    [](const ::testing::TestParamInfo<LegCase>& info) { return info.param.name; });

TEST_F(MotionTest, MoverFollowsGameTime) {
    Build();
    Start();
    PingPongDistance& mover = Mover({1, 0, 0});
    HoldTimeScale(0.01f);
    Real(1);
    EXPECT_NEAR(Offset(mover).x, -0.003f, 1e-4f);
    HoldTimeScale(0);
    const Vec3 at = Offset(mover);
    Real(1);
    EXPECT_EQ(Offset(mover), at);
    Player().bulletTimeActive = false;
    Time::SetScale(1);
    Real(0.5);
    EXPECT_NEAR(Offset(mover).x, -0.153f, kStepTolerance * 2);
}

TEST_F(MotionTest, ADisabledMoverStopsForGood) {
    Build();
    Start();
    PingPongDistance& mover = Mover({1, 0, 0});
    Real(0.5);
    mover.SetEnabled(false);
    const Vec3 at = Offset(mover);
    Real(0.5);
    EXPECT_EQ(Offset(mover), at);
    mover.SetEnabled(true);
    Real(0.5);
    EXPECT_EQ(Offset(mover), at);
}

TEST_F(MotionTest, AMoverWithNoDistanceNeverMovesAndTheFramesGoOn) {
    Build();
    Start();
    PingPongDistance& mover = Mover({1, 0, 0});
    mover.MoveMaxDistance = 0;
    const uint64_t frame = Time::Frame();
    Real(0.5);
    EXPECT_EQ(Offset(mover), Vec3(0, 0, 0));
    EXPECT_GT(Time::Frame(), frame + 20);
}

struct ScaleCase {
    const char* name;
    float timeScale;
    double realSeconds;
    float degrees;  ///< turned by Rotate at 90 degrees per game second
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneryTest : public MotionTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(SceneryTest, TurnsAndPansInGameTime) {
    const ScaleCase& c = GetParam();
    Build();
    Start();
    SceneObject& o = level->engine->CreateObject("Banner");
    o.AddComponent<Rotate>().speed = 90;
    auto& renderer = o.AddComponent<MeshRenderer>();
    renderer.SetMesh("Plane");
    o.AddComponent<TexturePan>().scrollSpeed = 0.5f;
    level->Frame();  // the first frame takes the renderer
    HoldTimeScale(c.timeScale);
    const Quat start = o.GetTransform().Rotation();
    const double gameStart = Time::Game();
    Real(c.realSeconds);
    const float turned =
        glm::degrees(glm::angle(glm::inverse(start) * o.GetTransform().Rotation()));
    // 90 degrees per second of game time; the run ends on a frame boundary, within one frame
    // (1.5 degrees of game time at most) of the time asked for.
    EXPECT_NEAR(turned, 90 * (Time::Game() - gameStart), 0.05);
    EXPECT_NEAR(turned, c.degrees, 0.6f);
    // The offset follows the clock, not the frames.
    EXPECT_FLOAT_EQ(renderer.GetMaterial().textureOffset.y,
                    static_cast<float>(Time::Game()) * 0.5f);
    EXPECT_EQ(renderer.GetMaterial().textureOffset.x, 0);
    EXPECT_NEAR(Time::Game() - gameStart, c.realSeconds * c.timeScale, 0.02);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SceneryTest,
                         ::testing::Values(ScaleCase{"Normal", 1, 1, 90},
                                           ScaleCase{"BulletTime", 0.35f, 2.857, 90},
                                           ScaleCase{"Stopped", 0, 2, 0}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             return info.param.name;
                         });

TEST_F(MotionTest, TexturePanAtGameTimeTen) {
    Build();
    Start();
    SceneObject& o = level->engine->CreateObject("River");
    auto& renderer = o.AddComponent<MeshRenderer>();
    o.AddComponent<TexturePan>().scrollSpeed = 0.5f;
    while (Time::Game() < 10 - 1e-9) level->Frame();
    EXPECT_NEAR(renderer.GetMaterial().textureOffset.y, 5, 0.01f);
}

}  // namespace
}  // namespace game::targetstest
