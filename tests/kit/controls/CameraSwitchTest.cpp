// The camera mover's switch, the kit's side of it: entering turns the player's camera and the rig
// controls off and opens the action camera at the player's action-camera field of view, never
// narrower than 80 degrees; leaving gives them back, hands the view back to the player and only
// then asks for the level's outcome, and once the girl is hit keeps the rig controls off.

#include "kit/controls/CameraMover.h"
#include "platform/engine/render/Camera.h"
#include "tests/kit/controls/RigTestSupport.h"
#include "tests/kit/support/StandInGame.h"

namespace kittest {
namespace {

class CameraSwitchTest : public RigTest {
protected:
    CameraSwitchTest() {
        BuildRig();
        SceneObject& playerObject = engine->CreateObject("Player");
        player = &playerObject.AddComponent<kitstandin::StandInPlayer>();
        SceneObject& mainObject = engine->CreateObject("Main Camera", &playerObject.GetTransform());
        mainObject.SetTag("MainCamera");
        mainCamera = &mainObject.AddComponent<Camera>();
        mainCamera->fieldOfView = 60;
        SceneObject& actionObject = engine->CreateObject("Action Camera");
        actionObject.SetTag("MainCamera");
        actionCamera = &actionObject.AddComponent<Camera>();
        actionCamera->fieldOfView = 60;
        actionObject.SetActive(false);
        mover = &playerObject.AddComponent<kit::CameraMover>();
        mover->mainCamObj = &mainObject;
        mover->actionCamObj = &actionObject;
        mover->rigComponents = {Ref<kit::RigControl>(buttons.at("Fire")),
                                Ref<kit::RigControl>(look)};
        Frame();
    }

    bool RigControlsOn() const { return buttons.at("Fire")->Enabled() && look->Enabled(); }

    kitstandin::StandInPlayer* player = nullptr;
    Camera* mainCamera = nullptr;
    Camera* actionCamera = nullptr;
    kit::CameraMover* mover = nullptr;
};

TEST_F(CameraSwitchTest, EnteringOpensTheActionCameraAtThePlayersFieldOfViewFromEightyUp) {
    EXPECT_EQ(mover->FPSPlayerComponent.Get(), player) << "found on its own object";
    const struct {
        float asked;
        float opened;
    } cases[] = {{60, 80}, {80, 80}, {95, 95}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        player->actionCamFov = c.asked;
        mover->ToggleCinemaCamera(true);
        EXPECT_TRUE(mover->actionCamActive);
        EXPECT_TRUE(actionCamera->Object().ActiveSelf());
        EXPECT_FALSE(mainCamera->Enabled());
        EXPECT_FALSE(RigControlsOn());
        EXPECT_EQ(actionCamera->fieldOfView, c.opened);
        mover->ToggleCinemaCamera(false);
    }
}

TEST_F(CameraSwitchTest, LeavingHandsTheViewBackAndThenAsksForTheOutcome) {
    mover->ToggleCinemaCamera(true);
    EXPECT_TRUE(player->calls.empty()) << "entering asks the player nothing";
    player->zoomed = true;
    // A second entry while the camera is on leaves it.
    mover->ToggleCinemaCamera(true);
    EXPECT_FALSE(mover->actionCamActive);
    EXPECT_FALSE(actionCamera->Object().ActiveSelf());
    EXPECT_TRUE(mainCamera->Enabled());
    EXPECT_TRUE(RigControlsOn());
    EXPECT_FALSE(player->zoomed) << "a player without a weapon holder is unzoomed by the mover";
    EXPECT_EQ(player->calls, (std::vector<std::string>{"ViewReturned", "CheckStats"}));
    // Off already: nothing to leave.
    mover->ToggleCinemaCamera(false);
    EXPECT_EQ(player->calls.size(), 2u);
}

TEST_F(CameraSwitchTest, OnceTheGirlIsHitTheRigControlsStayOffOnTheWayBack) {
    mover->ToggleCinemaCamera(true);
    player->isGirlDead = true;
    mover->ToggleCinemaCamera(false);
    EXPECT_TRUE(mainCamera->Enabled());
    EXPECT_FALSE(RigControlsOn());
    EXPECT_EQ(player->calls, (std::vector<std::string>{"ViewReturned", "CheckStats"}));
}

}  // namespace
}  // namespace kittest
