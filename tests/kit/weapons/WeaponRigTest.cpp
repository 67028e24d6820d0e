// The bow on the touch-control rig: a real release of "Fire" looses the arrow; a hold that ends
// because the button went off under the finger (a panel, the camera switch) lets the draw down.
#include "kit/KitTypes.h"
#include "kit/weapons/Weapon.h"
#include "tests/kit/controls/RigTestSupport.h"

namespace {

using kit::Weapon;

class BowOnRig : public kittest::RigTest {
protected:
    void SetUp() override {
        kit::RegisterKitTypes();
        BuildRig();
        kit::InputReader& reader = MakeReader();
        engine::SceneObject& bowObject = engine->CreateObject("Bow", &reader.GetTransform());
        bow = &bowObject.AddComponent<Weapon>();
        bow->ammo = 3;
        bow->range = 1;
        Frame();
    }
    Weapon* bow = nullptr;
};

TEST_F(BowOnRig, ReleasingFireLoosesTheArrow) {
    Key("Space", true);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(bow->shooting);
    Key("Space", false);
    EXPECT_EQ(bow->shotsFired, 1);
    EXPECT_FALSE(bow->shooting);
}

TEST_F(BowOnRig, AFireButtonSwitchedOffDuringTheDrawLetsItDown) {
    Key("Space", true);
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_TRUE(bow->shooting);
    buttons.at("Fire")->isEnabled = false;
    Frame();
    EXPECT_FALSE(bow->shooting);
    Key("Space", false);
    buttons.at("Fire")->isEnabled = true;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(bow->shotsFired, 0);
    EXPECT_EQ(bow->ammo, 3);
}

}  // namespace
