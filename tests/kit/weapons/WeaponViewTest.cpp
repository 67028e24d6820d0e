// The bow in the hands: the nocked arrow and the string pulled back with the draw, the kick
// at a shot, the empty string until the bow may shoot again, and no arrow once none are left.
#include <glm/geometric.hpp>

#include "kit/controls/InputReader.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponView.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using kit::InputReader;
using kit::Weapon;
using kit::WeaponView;

namespace {

class BowView : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        SceneObject& player = Object("Player");
        input = &player.AddComponent<InputReader>();
        input->readFromRig = false;
        SceneObject& bowObject = Object("Bow", {0, 1.5f, 0.4f}, &player.GetTransform());
        bow = &bowObject.AddComponent<Weapon>();
        bow->ammo = 2;
        bow->maxHoldTime = 1;
        bow->fireRate = 0.5f;
        bow->range = 1;
        SceneObject& model = Object("Bow View", {0, 1.5f, 0.4f}, &bowObject.GetTransform());
        arrow = &Object("Nocked Arrow", {0, 1.5f, 0.5f}, &model.GetTransform());
        string = &Object("String", {0, 1.5f, 0.45f}, &model.GetTransform());
        view = &model.AddComponent<WeaponView>();
        view->nockedArrow = arrow;
        view->bowString = string;
        view->drawDistance = 0.3f;
        view->recoilAngle = 6;
        Frames(1);
    }
    float ArrowZ() const { return arrow->GetTransform().LocalPosition().z; }
    float StringZ() const { return string->GetTransform().LocalPosition().z; }

    InputReader* input = nullptr;
    Weapon* bow = nullptr;
    WeaponView* view = nullptr;
    SceneObject* arrow = nullptr;
    SceneObject* string = nullptr;
};

TEST_F(BowView, TheDrawPullsTheArrowAndTheStringBack) {
    const float arrowRest = ArrowZ();
    const float stringRest = StringZ();
    EXPECT_TRUE(view->ArrowNocked());
    EXPECT_TRUE(arrow->ActiveSelf());
    input->fireHold = true;
    Frames(26);
    // Half a second of a one-second full draw.
    EXPECT_NEAR(view->DrawShown(), 0.5f, 1e-4);
    EXPECT_NEAR(ArrowZ(), arrowRest - 0.15f, 1e-4);
    EXPECT_NEAR(StringZ(), stringRest - 0.15f, 1e-4);
    input->fireHold = false;
    Frames(1);
    // Loosed: the string snaps back, the arrow is gone and the bow kicks up.
    EXPECT_FLOAT_EQ(view->DrawShown(), 0);
    EXPECT_NEAR(StringZ(), stringRest, 1e-5);
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_GT(view->Recoil(), 5);
    EXPECT_LT(glm::dot(view->GetTransform().Forward(), bow->GetTransform().Forward()), 0.9999f);
    // A fresh arrow once the bow may shoot again; the kick has eased out.
    RunReal(0.6);
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_NEAR(ArrowZ(), arrowRest, 1e-5);
    EXPECT_LT(view->Recoil(), 0.1f);
}

TEST_F(BowView, NoArrowIsShownOnceNoneAreLeft) {
    bow->ammo = 0;
    Frames(1);
    EXPECT_FALSE(view->ArrowNocked());
    EXPECT_FALSE(arrow->ActiveSelf());
    bow->ammo = 3;
    Frames(1);
    EXPECT_TRUE(arrow->ActiveSelf());
}

}  // namespace
