// The player's capsule: it stands on the ground, its inputs move it, it collides, and its sprint
// and stance states behave as the player controller expects.

#include "kit/controls/MovementController.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/RigidBody.h"
#include "tests/kit/controls/RigTestSupport.h"

namespace kittest {
namespace {

// A flat floor with the player's capsule already at rest on it. Tests set the controller's input
// fields directly, as an input reader would, and let the engine run for a while before measuring.
class MovementTest : public RigTest {
protected:
    MovementTest() {
        engine->Service<PhysicsWorld>();
        // The box is 1 thick and centred at −0.5, which puts the floor's surface at height 0. The
        // height checks rely on that.
        StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
        SceneObject& o = engine->CreateObject("Player");
        o.GetTransform().SetPosition({0, 1.2f, 0});
        movement = &o.AddComponent<kit::MovementController>();
        // Settle on the ground.
        engine->RunSeconds(1);
    }

    // The position is the box's centre and the size its full extent. Without a RigidBody the box
    // stays where it is put.
    BoxCollider& StaticBox(const std::string& name, Vec3 position, Vec3 size) {
        SceneObject& o = engine->CreateObject(name);
        o.GetTransform().SetPosition(position);
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }

    Vec3 Position() const { return movement->GetTransform().Position(); }

    kit::MovementController* movement = nullptr;
};

// With the floor at 0 and the transform at the capsule's middle, the resting height is half the
// standing height.
TEST_F(MovementTest, TheCapsuleIsARealBodyStandingOnTheGround) {
    ASSERT_TRUE(movement->body);
    ASSERT_TRUE(movement->capsule);
    EXPECT_EQ(movement->Capsule(), movement->capsule.Get());
    EXPECT_TRUE(movement->grounded);
    // Half the standing height above the ground's top, give or take the contact margin.
    EXPECT_NEAR(Position().y, movement->standHeight / 2, 0.06f);
}

TEST_F(MovementTest, InputsMoveItAtWalkingSpeedTimesTheMultiplier) {
    const Vec3 start = Position();
    movement->inputY = 1;
    engine->RunSeconds(1);
    EXPECT_NEAR(Position().z - start.z, movement->walkSpeed, 0.3f);
    EXPECT_NEAR(Position().x - start.x, 0, 0.05f);
    // Inputs stay in force until changed, so the forward one has to be cleared before the sideways
    // run is measured.
    movement->inputY = 0;
    movement->inputX = 1;
    movement->moveSpeedMult = 2;
    const Vec3 mid = Position();
    engine->RunSeconds(0.5);
    // Half a second at twice the walking speed covers the same distance as one second at the plain
    // speed, hence the bare walkSpeed.
    EXPECT_NEAR(Position().x - mid.x, movement->walkSpeed, 0.3f);
    // inputX is still 1 as far as the test has set it, so Stop must end the motion by itself. The
    // short run afterwards lets the capsule come to rest before its position is taken.
    movement->Stop();
    engine->RunSeconds(0.2);
    const Vec3 stopped = Position();
    engine->RunSeconds(0.5);
    EXPECT_NEAR(glm::length(Position() - stopped), 0, 0.01f);
}

TEST_F(MovementTest, AWallStopsItAndItStaysUpright) {
    StaticBox("Wall", {0, 1, 2}, {4, 2, 0.2f});
    movement->inputY = 1;
    engine->RunSeconds(2);
    // The wall's near face is at 2 − 0.1 = 1.9, and the capsule's centre must stay a radius short
    // of it, with 0.05 allowed for contact. The lower limit of 1 rules out passing because the
    // capsule never walked.
    EXPECT_LT(Position().z, 2 - 0.1f - movement->radius + 0.05f);
    EXPECT_GT(Position().z, 1);
    const Vec3 up = movement->GetTransform().Up();
    // An up vector this close to vertical allows a tilt of less than one degree.
    EXPECT_GT(up.y, 0.9999f);
}

TEST_F(MovementTest, SprintNeedsRunningAllowedAndCancelSprintStopsIt) {
    movement->inputY = 1;
    movement->inputSprint = true;
    engine->RunSeconds(0.2);
    EXPECT_TRUE(movement->sprintActive);
    movement->canRun = false;
    engine->RunSeconds(0.1);
    EXPECT_FALSE(movement->sprintActive);
    // Taking canRun away merely suspends the sprint: with the input still held, it resumes as soon
    // as running is allowed again. cancelSprint below is stricter and lasts until the input is let
    // go.
    movement->canRun = true;
    engine->RunSeconds(0.1);
    ASSERT_TRUE(movement->sprintActive);
    const Vec3 a = Position();
    engine->RunSeconds(1);
    EXPECT_NEAR(Position().z - a.z, movement->sprintSpeed, 0.3f);

    movement->cancelSprint = true;
    engine->RunSeconds(0.1);
    EXPECT_FALSE(movement->sprintActive);
    EXPECT_GT(movement->sprintStopTime, 0);
    const float stopped = movement->sprintStopTime;
    // Still cancelled while the sprint input is held; letting go ends the cancellation.
    engine->RunSeconds(0.5);
    EXPECT_FALSE(movement->sprintActive);
    // The stop time marks the moment the sprint ended. It must not be written again in each later
    // frame that stays cancelled, hence the exact comparison.
    EXPECT_EQ(movement->sprintStopTime, stopped);
    movement->inputSprint = false;
    engine->RunSeconds(0.1);
    EXPECT_FALSE(movement->cancelSprint);
    movement->inputSprint = true;
    engine->RunSeconds(0.1);
    EXPECT_TRUE(movement->sprintActive);
}

TEST_F(MovementTest, CrouchAndProneShortenTheCapsuleAndResetStatesStandsUp) {
    movement->inputCrouch = true;
    engine->RunSeconds(0.5);
    EXPECT_TRUE(movement->crouched);
    EXPECT_FLOAT_EQ(movement->capsule->Height(), movement->crouchHeight);
    // The modifier is the difference from standing height, so it is negative when crouched and
    // returns to 0 upright.
    EXPECT_FLOAT_EQ(movement->playerHeightMod, movement->crouchHeight - movement->standHeight);
    // The test goes prone straight from the crouch, without standing up in between; the new stance
    // must replace the old one, not add to it.
    movement->inputProne = true;
    engine->RunSeconds(0.5);
    EXPECT_TRUE(movement->proneMove);
    EXPECT_FALSE(movement->crouched);
    EXPECT_FLOAT_EQ(movement->capsule->Height(), movement->proneHeight);
    // The test never clears the crouch and prone inputs itself, so neither may bring its stance
    // back in the half second after the reset.
    movement->ResetStates();
    engine->RunSeconds(0.5);
    EXPECT_FALSE(movement->proneMove);
    EXPECT_FALSE(movement->crouched);
    EXPECT_FLOAT_EQ(movement->capsule->Height(), movement->standHeight);
    EXPECT_FLOAT_EQ(movement->playerHeightMod, 0);
    EXPECT_TRUE(movement->grounded);
}

TEST_F(MovementTest, JumpLeavesTheGroundAndLandsAgain) {
    const float ground = Position().y;
    // The input is set once and not cleared here, yet it must give a single jump: two seconds
    // later the capsule has to be resting at its old height, not bouncing on.
    movement->inputJump = true;
    engine->RunSeconds(0.25);
    EXPECT_TRUE(movement->jumping);
    EXPECT_GT(Position().y, ground + 0.5f);
    engine->RunSeconds(2);
    EXPECT_FALSE(movement->jumping);
    EXPECT_NEAR(Position().y, ground, 0.05f);
}

}  // namespace
}  // namespace kittest
