// The controller skips the rest of a shot in a real level: its A, pressed once the arrow has
// stuck, hands the view back at once (the executable's scripts have no controller).
#include <gtest/gtest.h>

#include "game/player/FPSPlayer.h"
#include "kit/controls/CameraMover.h"
#include "kit/controls/LookController.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "tests/content/ContentEngine.h"

namespace contenttest {
namespace {

using namespace engine;

TEST(ShotSkipByController, APressedAfterTheStickEndsTheCameraAtOnce) {
    auto engine = MakeContentEngine();
    engine->StartScene("L1");
    engine->RunSeconds(0.5);
    SceneObject& playerObject = *engine->FindObject("Player");
    game::FPSPlayer& player = *playerObject.GetComponent<game::FPSPlayer>();
    kit::CameraMover& mover = *playerObject.GetComponent<kit::CameraMover>();
    InputSystem& input = engine->Service<InputSystem>();
    input.InjectGamepadConnected(true);
    // Into the ground just ahead: the arrow sticks as the camera comes in.
    engine->FindObject("Player/CameraRig")->GetComponent<kit::LookController>()->SetAngles(0, -30);
    input.InjectGamepadButton(GamepadButton::RightTrigger, true);
    engine->RunSeconds(0.5);
    input.InjectGamepadButton(GamepadButton::RightTrigger, false);
    for (int frame = 0; frame < 120 && !player.ShotSkippable(); ++frame) engine->Frame();
    ASSERT_TRUE(player.ShotSkippable());
    ASSERT_TRUE(mover.actionCamActive);

    input.InjectGamepadButton(GamepadButton::A, true);
    engine->Frame();
    EXPECT_FALSE(mover.actionCamActive);
    EXPECT_FALSE(player.bulletTimeActive);
    EXPECT_EQ(player.ViewShot(), 0);
}

}  // namespace
}  // namespace contenttest
