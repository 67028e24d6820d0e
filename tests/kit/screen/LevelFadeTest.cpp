// The level fade: the fade-in's alpha from 1 to 0 over its length, and the fade-out on game
// time: alpha from 0 to 1 over its length, then the named scene loaded and the fade removed.
#include "kit/screen/LevelFade.h"
#include "platform/engine/core/Log.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using kit::LevelFade;

namespace {

class Fade : public KitTest {
protected:
    LevelFade& MakeFade() {
        SceneObject& o = Object("Level Fade");
        object = &o;
        return o.AddComponent<LevelFade>();
    }
    // Becomes empty when the object is destroyed, so a test can check the removal. The LevelFade
    // reference from MakeFade must not be used after that.
    Ref<SceneObject> object;
};

TEST_F(Fade, FadeInRunsFromOpaqueToClearOverTwoSecondsThenRemovesItself) {
    LevelFade& fade = MakeFade();
    fade.StartFade("", {0, 0, 0, 1}, 2, true);
    EXPECT_TRUE(fade.Running());
    // One step of 0.02 s changes the alpha of a 2 s fade by 0.01, so 0.011 allows for one frame
    // either way.
    EXPECT_NEAR(fade.Alpha(), 1, 0.011);
    struct Sample {
        double at;  ///< s since the start
        float alpha;
    } samples[] = {{0.5, 0.75f}, {1.0, 0.5f}, {1.5, 0.25f}};
    double now = 0;
    for (const Sample& s : samples) {
        // Sample times count from the start, so only the difference is run: 0.5 s, or 25 frames,
        // each time.
        RunReal(s.at - now);
        now = s.at;
        ASSERT_TRUE(object);
        EXPECT_NEAR(fade.Alpha(), s.alpha, 0.011) << s.at;
    }
    RunReal(0.5 + 2 * kStep);
    EXPECT_FALSE(object);
    EXPECT_EQ(E().ActiveScene().Name(), "Range");
}

TEST_F(Fade, FadeOutDarkensOnGameTimeThenLoadsItsSceneAndGoesWithTheOldOne) {
    LevelFade& fade = MakeFade();
    Time::SetScale(0.5f);
    fade.StartFade("Next", {0, 0, 0, 1}, 2, false);
    EXPECT_NEAR(fade.Alpha(), 0, 0.011);
    // Two seconds of real time are one of game time: half way.
    RunReal(2);
    ASSERT_TRUE(object);
    EXPECT_NEAR(fade.Alpha(), 0.5f, 0.011);
    EXPECT_EQ(E().ActiveScene().Name(), "Range");
    // 3.9 s of real time are 1.95 s of game time, just short of the 2 s length, so the scene must
    // not have changed yet.
    RunReal(1.9);
    EXPECT_EQ(E().ActiveScene().Name(), "Range");
    RunReal(0.1 + 2 * kStep);
    EXPECT_EQ(E().ActiveScene().Name(), "Next");
    EXPECT_FALSE(object);
    Time::SetScale(1);
}

TEST_F(Fade, AFadeOutThatOutlivesTheOldSceneRemovesItselfASecondLater) {
    LevelFade& fade = MakeFade();
    // The object now survives the scene change, so the fade has to remove itself instead of going
    // with the old scene.
    object->DontDestroyOnLoad();
    fade.StartFade("Next", {0, 0, 0, 1}, 2, false);
    RunReal(2 + 2 * kStep);
    EXPECT_EQ(E().ActiveScene().Name(), "Next");
    ASSERT_TRUE(object);
    EXPECT_FLOAT_EQ(fade.Alpha(), 1);
    RunReal(1 + 2 * kStep);
    EXPECT_FALSE(object);
}

TEST_F(Fade, AFadeOutToAnUnknownSceneStaysPutAndRemovesItself) {
    // Created before the fade runs out, so that it catches the error logged when the scene is not
    // found.
    LogCapture log;
    LevelFade& fade = MakeFade();
    fade.StartFade("Nowhere", {0, 0, 0, 1}, 1, false);
    RunReal(1 + 2 * kStep);
    EXPECT_EQ(E().ActiveScene().Name(), "Range");
    EXPECT_FALSE(log.Errors().empty());
    RunReal(1 + 2 * kStep);
    EXPECT_FALSE(object);
}

TEST_F(Fade, TheFadeStandsStillWhileTheGameIsPaused) {
    LevelFade& fade = MakeFade();
    fade.StartFade("Next", {0, 0, 0, 1}, 2, false);
    RunReal(1);
    const float alpha = fade.Alpha();
    Time::SetScale(0);
    // 250 frames run at scale 0. At normal speed the second left in the fade would have passed and
    // "Next" would be loaded.
    RunReal(5);
    EXPECT_FLOAT_EQ(fade.Alpha(), alpha);
    EXPECT_EQ(E().ActiveScene().Name(), "Range");
    Time::SetScale(1);
}

}  // namespace
