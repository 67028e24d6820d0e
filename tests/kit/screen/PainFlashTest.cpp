// The pain flash and the text display.
#include <algorithm>

#include "kit/screen/PainFlash.h"
#include "kit/screen/TextDisplay.h"
#include "platform/engine/render/ScreenText.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using kit::PainFlash;
using kit::TextDisplay;

namespace {

using ScreenParts = KitTest;

TEST_F(ScreenParts, PainFlashFadesItsColourOverItsTimeThenRemovesItself) {
    struct Case {
        float alpha;  ///< the colour's alpha (damage / 5, unclamped)
        double at;    ///< s of game time since the start
        // The fade works on the unclamped alpha and only the result is limited to 1: 2.0 at 0.5 s
        // gives 2.0 * 0.5 = 1.0, and at 0.75 s gives 2.0 * 0.25 = 0.5.
        float shown;
    } cases[] = {{0.5f, 0.5, 0.25f}, {2.0f, 0.5, 1.0f}, {2.0f, 0.75, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        SceneObject& o = Object("Pain");
        Ref<SceneObject> ref(&o);
        PainFlash& flash = o.AddComponent<PainFlash>();
        flash.StartFlash({0.22f, 0, 0, c.alpha}, nullptr, 1);
        EXPECT_NEAR(flash.Alpha(), std::min(c.alpha, 1.0f), 1e-6);
        RunReal(c.at);
        // The tolerance grows with the alpha, because a stronger flash loses more in each frame:
        // 0.022 for an alpha of 2.
        EXPECT_NEAR(flash.Alpha(), c.shown, 0.011f * std::max(c.alpha, 1.0f));
        // Runs the rest of the 1 s flash and two frames more, after which ref must be empty.
        RunReal(1 - c.at + 2 * kStep);
        EXPECT_FALSE(ref);
    }
}

TEST_F(ScreenParts, TextDisplayWritesItsLabelAndWholeValue) {
    SceneObject& o = Object("Health");
    TextDisplay& display = o.AddComponent<TextDisplay>();
    display.label = "Health: ";
    display.shownValue = 42.4f;
    Frames(1);
    ASSERT_NE(display.Text(), nullptr);
    EXPECT_EQ(display.Text()->text, "Health: 42");
    // A negative value is written as it is, not raised to 0.
    display.shownValue = -3;
    Frames(1);
    EXPECT_EQ(display.Text()->text, "Health: -3");
}

}  // namespace
