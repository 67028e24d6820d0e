// "Fire" with two faces: a large one that zooming hides and a small one shown instead. Each
// shown face takes a finger for the same button; a hidden one takes none; the bound devices
// (here the controller's trigger) press "Fire" whichever face shows; a button that is off takes
// nothing from either face.

#include "tests/kit/controls/RigTestSupport.h"

namespace kittest {
namespace {

class FireFacesTest : public RigTest {
protected:
    FireFacesTest() {
        BuildRig();
        fire = buttons.at("Fire");
        // The large face is the button's own sprite area moved onto a child; the small one
        // sits elsewhere on the screen, hidden until the zoom shows it.
        large = &Face("Large", {-80, 80}, 100);
        small = &Face("Small", {-400, 300}, 60);
        small->SetActive(false);
        fire->faces = {Ref<SceneObject>(large), Ref<SceneObject>(small)};
        reader = &MakeReader();
        Frame();
    }

    SceneObject& Face(const char* name, Vec2 at, float size) {
        SceneObject& o = engine->CreateObject(name, &rigObject->GetTransform());
        Sprite& sprite = o.AddComponent<Sprite>();
        sprite.anchor = Anchor::BottomRight;
        sprite.size = {size, size};
        o.GetTransform().SetLocalPosition({at.x, at.y, 0});
        return o;
    }

    Vec2 Centre(const SceneObject& face) {
        ui->UpdateLayout();
        const Rect r = face.GetComponent<Widget>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    /// Whether a finger down at `at` holds "Fire" (and lets go again).
    bool FingerFires(Vec2 at) {
        Finger(0, PointerPhase::Down, at);
        const bool held = reader->fireHold;
        Finger(0, PointerPhase::Up, at);
        return held;
    }

    void Zoom(bool zoomed) {
        large->SetActive(!zoomed);
        small->SetActive(zoomed);
        ui->UpdateLayout();
    }

    kit::TouchButton* fire = nullptr;
    SceneObject* large = nullptr;
    SceneObject* small = nullptr;
    kit::InputReader* reader = nullptr;
};

TEST_F(FireFacesTest, EachShownFaceHoldsFireAndAHiddenOneNothing) {
    const Vec2 largeAt = Centre(*large);
    EXPECT_TRUE(FingerFires(largeAt));
    Zoom(true);
    const Vec2 smallAt = Centre(*small);
    EXPECT_FALSE(FingerFires(largeAt)) << "the large face is hidden while zoomed";
    EXPECT_TRUE(FingerFires(smallAt));
    EXPECT_EQ(fire->ShownArea(), small->GetComponent<Widget>());
    Zoom(false);
    EXPECT_FALSE(FingerFires(smallAt));
    EXPECT_TRUE(FingerFires(largeAt));
}

TEST_F(FireFacesTest, TheControllerFiresWhileZoomed) {
    Zoom(true);
    Pad(GamepadButton::RightTrigger, true);
    EXPECT_TRUE(reader->firePress && reader->fireHold);
    Pad(GamepadButton::RightTrigger, false);
    EXPECT_TRUE(reader->fireRelease);
}

TEST_F(FireFacesTest, AButtonThatIsOffTakesNothingFromEitherFace) {
    fire->isEnabled = false;
    EXPECT_FALSE(FingerFires(Centre(*large)));
    Zoom(true);
    EXPECT_FALSE(FingerFires(Centre(*small)));
    Pad(GamepadButton::RightTrigger, true);
    EXPECT_FALSE(reader->fireHold);
}

}  // namespace
}  // namespace kittest
