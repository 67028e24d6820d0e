// The player's vitals: damage, blocking, healing, hunger and thirst, death, the displays.
#include <gtest/gtest.h>

#include "game/player/FPSPlayer.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/MovementController.h"
#include "kit/screen/LevelFade.h"
#include "kit/screen/PainFlash.h"
#include "kit/screen/TextDisplay.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ScreenText.h"
#include "tests/game/support/PlayerLevel.h"

using namespace engine;
using gametest::LevelOptions;
using gametest::PlayerLevel;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 0.92f, 0.016f, 1};

/// A started level whose player is ready to be hurt.
struct Vitals {
    PlayerLevel level;
    game::FPSPlayer& p;
    // Members are initialised in declaration order, so level has to stay declared above p, which
    // binds to the player that level creates.
    Vitals() : level(), p(*level.player) {
        level.Start();
        // Sounds recorded while the level started are dropped, so the play counts in the tests
        // cover only what the test itself causes.
        level.ClearPlays();
    }
    int Flashes() {
        return static_cast<int>(level.engine->FindComponents<kit::PainFlash>().size());
    }
    float Shown() const { return p.HealthText->shownValue; }
    float ShownTwin() const { return p.HealthText2.at(1)->shownValue; }
    Color HealthColour() const { return p.healthGuiText->color; }
    /// The angle between two rotations, degrees.
    static float Angle(const Quat& a, const Quat& b) {
        // The dot product of two unit quaternions is the cosine of half the angle, hence the
        // doubling: 0.5 gives 60 and so 120 degrees. The absolute value treats q and -q as the
        // same rotation, and the cap at 1 keeps a rounding excess from turning acos into NaN.
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }
};

/// The rotation the kick aims at, drawn the way the kick draws it (after the pain sound's
/// throttle draw) from a generator seeded with `seed`.
Quat KickTarget(uint64_t seed, const Quat& from, bool soundDraw) {
    // The draws below advance the shared generator, so a test has to seed it again with the same
    // value before the hit it wants to predict.
    Random::Seed(seed);
    // A hit that plays no pain sound skips this draw. Passing the wrong flag would shift both kick
    // draws by one and predict a different target.
    if (soundDraw) Random::Range(0.5f, 0.75f);
    auto draw = [] {
        // Small draws are pushed out to 50 in their own direction, but zero stays zero: 30 becomes
        // 50, -12 becomes -50, 73 stays 73 and 0 stays 0.
        int v = Random::Range(100, -100);
        if (v >= 1 && v <= 49) return 50;
        if (v <= -1 && v >= -49) return -50;
        return v;
    };
    // The order of these two draws matters: the first goes to x and the second to y. Z is left as
    // it was.
    const int a = draw();
    const int b = draw();
    return EulerToQuat(QuatToEuler(from) - Vec3{static_cast<float>(a), static_cast<float>(b), 0});
}

/// The level fade that leaves the level, or null.
kit::LevelFade* FadeOut(Engine& engine) {
    // A level can also hold the fade that brought it in, so the direction decides, not mere
    // presence. The first match is returned.
    for (kit::LevelFade* f : engine.FindComponents<kit::LevelFade>()) {
        if (!f->fadeIn) return f;
    }
    return nullptr;
}

}  // namespace

TEST(PlayerVitals, DamageLowersHealthFlashesPlaysPainAndKicksTheCamera) {
    Vitals v;
    Transform& cam = v.level.camera->GetTransform();
    const Quat before = cam.LocalRotation();
    // The target is worked out before the hit, from the rotation the camera has at that moment.
    // The generator is then seeded again so that ApplyDamage sees the same draws.
    const Quat target = KickTarget(7, before, true);
    Random::Seed(7);
    v.p.ApplyDamage(10, nullptr, false);
    EXPECT_EQ(v.p.hitPoints, 90);
    EXPECT_EQ(v.Shown(), 90);
    EXPECT_EQ(v.ShownTwin(), 90);
    EXPECT_EQ(v.HealthColour(), v.p.HealthText->normalColor);
    EXPECT_EQ(v.Flashes(), 1);
    EXPECT_FLOAT_EQ(v.p.painFadeColor.a, 2);
    EXPECT_FLOAT_EQ(v.p.painFadeColor.r, 0.221f);
    auto* flash = v.level.engine->FindComponent<kit::PainFlash>();
    EXPECT_FLOAT_EQ(flash->painColor.a, 2);
    EXPECT_EQ(v.level.PlaysOf("pain"), 1);
    // The kick moves the camera 15 percent of the way to the target in one step. The second angle
    // check makes sure it really moved, since comparing with the target alone would also pass if
    // the target were the starting rotation.
    const Quat expected = Slerp(before, target, 0.15f);
    EXPECT_LT(Vitals::Angle(cam.LocalRotation(), expected), 0.01f);
    EXPECT_GT(Vitals::Angle(cam.LocalRotation(), before), 1.0f);
}

TEST(PlayerVitals, BigHitsAndLowHealthPlayTheBigPain) {
    struct Case {
        float health, damage;
        const char* clip;
    };
    // The first row is the baseline. The second changes the damage to 31 and the third lowers the
    // health to 39, so either condition is enough alone for the big sound. The total of one play
    // shows that it replaces the normal sound and is not added to it.
    for (const Case& c :
         {Case{100, 10, "pain"}, Case{100, 31, "hit_flesh"}, Case{39, 5, "hit_flesh"}}) {
        Vitals v;
        v.p.hitPoints = c.health;
        v.p.ApplyDamage(c.damage, nullptr, false);
        EXPECT_EQ(v.level.PlaysOf(c.clip), 1) << c.health << " " << c.damage;
        EXPECT_EQ(v.level.Plays().size(), 1u);
    }
}

TEST(PlayerVitals, TwoHitsCloseTogetherPlayOnePainSound) {
    Vitals v;
    v.p.ApplyDamage(5, nullptr, false);
    // The throttle is drawn between 0.5 and 0.75 s. The second hit, at 0.2 s, falls inside any
    // such wait, and the third, at 1.0 s, falls after the longest. The flash is not throttled, so
    // two hits give two flashes.
    v.level.Run(0.2);
    v.p.ApplyDamage(5, nullptr, false);
    EXPECT_EQ(v.level.PlaysOf("pain"), 1);
    EXPECT_EQ(v.Flashes(), 2);
    v.level.Run(0.8);
    v.p.ApplyDamage(5, nullptr, false);
    EXPECT_EQ(v.level.PlaysOf("pain"), 2);
}

TEST(PlayerVitals, HealthColourBands) {
    struct Case {
        float health;
        bool normal;
        Color colour;
    };
    // The rows sit on the edges of the bands: 25 is red, 26 and 40 are yellow, and 41 has the
    // normal colour again. Each value is reached by one hit from 100, so 26 comes from a damage of
    // 74.
    for (const Case& c : {Case{26, false, kYellow}, Case{25, false, kRed}, Case{40, false, kYellow},
                          Case{41, true, {}}}) {
        Vitals v;
        v.p.ApplyDamage(100 - c.health, nullptr, false);
        ASSERT_EQ(v.p.hitPoints, c.health);
        EXPECT_EQ(v.HealthColour(), c.normal ? v.p.HealthText->normalColor : c.colour) << c.health;
    }
}

TEST(PlayerVitals, ShownValuesRoundHalvesToEven) {
    for (auto [health, shown] :
         {std::pair{72.5f, 72.0f}, {73.5f, 74.0f}, {72.4f, 72.0f}, {72.6f, 73.0f}}) {
        Vitals v;
        v.p.hitPoints = 100;
        // A negative heal with the hunger flag set lowers health to an exact fraction without the
        // effects of a hit: 72.5 - 100 is -27.5. Rounding halves up would show 73 for it, so this
        // row tells the two rules apart.
        v.p.HealPlayer(health - 100, true);
        EXPECT_EQ(v.Shown(), shown) << health;
        EXPECT_EQ(v.ShownTwin(), shown) << health;
    }
}

TEST(PlayerVitals, InvulnerableTakesNoHealthButShowsTheHit) {
    Vitals v;
    v.p.invulnerable = true;
    // A damage of 50 would kill at 5 health, so the missing fade-out shows that no death was
    // started, while the flash and the sound still report the hit.
    v.p.hitPoints = 5;
    v.p.ApplyDamage(50, nullptr, false);
    EXPECT_EQ(v.p.hitPoints, 5);
    EXPECT_EQ(v.Shown(), 5);
    EXPECT_EQ(v.Flashes(), 1);
    EXPECT_EQ(v.level.PlaysOf("hit_flesh"), 1);
    EXPECT_EQ(FadeOut(*v.level.engine), nullptr);
}

TEST(PlayerVitals, DamageBelowOneHealthOnlyClamps) {
    Vitals v;
    v.p.hitPoints = 100;
    // This leaves 0.5 health, which is below one but not zero and is shown as 0. The hit then only
    // sets health to 0: it does not go to -9.5, and there is no flash or sound.
    v.p.HealPlayer(-99.5f, true);
    ASSERT_EQ(v.Shown(), 0);
    v.p.showHpUnderZero = false;
    v.p.ApplyDamage(10, nullptr, false);
    EXPECT_EQ(v.p.hitPoints, 0);
    EXPECT_EQ(v.Flashes(), 0);
    EXPECT_TRUE(v.level.Plays().empty());
}

TEST(PlayerVitals, ABlockedHitTakesAQuarterWithoutFlashOrPain) {
    Vitals v;
    kit::Weapon& bow = *v.level.bow;
    bow.zoomIsBlock = true;
    bow.blockDefenseAmt = 0.75f;
    bow.blockCoverage = 0.5f;
    v.p.zoomed = true;
    SceneObject& attacker = v.level.engine->CreateObject("Attacker");
    attacker.GetTransform().SetPosition(v.level.playerObject->GetTransform().Position() +
                                        Vec3{0, 0, 3});
    Transform& cam = v.level.camera->GetTransform();
    const Quat before = cam.LocalRotation();
    // No pain sound plays for a blocked hit, so the throttle draw is left out of the prediction.
    const Quat target = KickTarget(11, before, false);
    Random::Seed(11);
    v.p.ApplyDamage(20, &attacker.GetTransform(), false);
    // The defence of 0.75 lets a quarter of the damage through: 20 * 0.25 is 5, and 100 - 5 is 95.
    EXPECT_EQ(v.p.hitPoints, 95);
    EXPECT_NEAR(v.p.blockAngle, 1, 1e-5);
    EXPECT_EQ(v.Flashes(), 0);
    EXPECT_TRUE(v.level.Plays().empty());
    EXPECT_FALSE(v.p.blockState);
    // A blocked hit still kicks the camera, but by 2.5 percent of the way to the target where an
    // open hit moves it 15 percent.
    EXPECT_LT(Vitals::Angle(cam.LocalRotation(), Slerp(before, target, 0.025f)), 0.01f);
}

TEST(PlayerVitals, AHitFromBehindIsNotBlocked) {
    Vitals v;
    v.level.bow->zoomIsBlock = true;
    v.level.bow->blockDefenseAmt = 0.75f;
    v.p.zoomed = true;
    SceneObject& attacker = v.level.engine->CreateObject("Attacker");
    // Only the side changes: the attacker stands three units behind instead of in front. The
    // weapon still blocks while zoomed, yet the full 20 comes off.
    attacker.GetTransform().SetPosition(v.level.playerObject->GetTransform().Position() -
                                        Vec3{0, 0, 3});
    v.p.ApplyDamage(20, &attacker.GetTransform(), false);
    EXPECT_EQ(v.p.hitPoints, 80);
    EXPECT_EQ(v.Flashes(), 1);
}

TEST(PlayerVitals, HealingTable) {
    struct Case {
        float health, amount;
        bool hungryThirsty;
        float after;
        int flashes;
    };
    // In order: healing stops at 200; a loss with the hunger flag may go below zero and makes no
    // flash; the same kind of loss without the flag counts as a hit and flashes; a plain heal adds
    // up; and health below one is not healed at all.
    for (const Case& c :
         {Case{180, 50, false, 200, 0}, Case{3, -5, true, -2, 0}, Case{100, -20, false, 80, 1},
          Case{50, 10, false, 60, 0}, Case{0.5f, 10, false, 0.5f, 0}}) {
        Vitals v;
        v.p.hitPoints = c.health;
        v.p.HealPlayer(c.amount, c.hungryThirsty);
        EXPECT_FLOAT_EQ(v.p.hitPoints, c.after) << c.health << " " << c.amount;
        EXPECT_EQ(v.Flashes(), c.flashes) << c.health << " " << c.amount;
    }
}

TEST(PlayerVitals, HungerAndThirstStayWithinTheirRange) {
    struct Case {
        float points, amount, after;
    };
    for (const Case& c : {Case{100, 1, 100}, Case{20, -30, 0}, Case{10, 5, 15}}) {
        Vitals v;
        // Game time moves on first, so the update times checked below cannot match merely because
        // they still hold a value from the start.
        v.level.Run(0.5);
        v.p.hungerPoints = c.points;
        v.p.thirstPoints = c.points;
        v.p.UpdateHunger(c.amount);
        v.p.UpdateThirst(c.amount);
        EXPECT_EQ(v.p.hungerPoints, c.after);
        EXPECT_EQ(v.p.thirstPoints, c.after);
        EXPECT_FLOAT_EQ(v.p.lastHungerTime, static_cast<float>(Time::Game()));
        EXPECT_FLOAT_EQ(v.p.lastThirstTime, static_cast<float>(Time::Game()));
        EXPECT_EQ(v.p.HungerText->shownValue, c.after);
    }
}

TEST(PlayerVitals, HungerColourBands) {
    // The points are added to a total that starts at zero, so each amount is also the final value.
    // Up to 65 is normal, 66 to 85 yellow, and 86 is already red.
    for (auto [points, band] : {std::pair{66.0f, 1}, {86.0f, 2}, {65.0f, 0}, {85.0f, 1}}) {
        Vitals v;
        v.p.UpdateHunger(points);
        v.p.UpdateThirst(points);
        const Color expected = band == 0 ? v.p.HungerText->normalColor : band == 1 ? kYellow : kRed;
        EXPECT_EQ(v.p.HungerGUIText->color, expected) << points;
        // Hunger and thirst each have a normal colour of their own, so the lowest band cannot
        // reuse the expected value taken from the hunger text.
        EXPECT_EQ(v.p.ThirstGUIText->color, band == 0 ? v.p.ThirstText->normalColor : expected)
            << points;
    }
}

TEST(PlayerVitals, HungerTicksEveryIntervalWhileUsed) {
    PlayerLevel level;
    level.player->usePlayerHunger = true;
    level.player->hungerInterval = 1;
    level.Start();
    EXPECT_TRUE(level.player->hungerGuiObjInstance->ActiveSelf());
    // Three whole intervals of one second fit into 3.5 s, and the spare half second keeps frame
    // rounding from deciding the count. Thirst stays at zero because its own flag is off.
    level.Run(3.5);
    EXPECT_EQ(level.player->hungerPoints, 3);
    EXPECT_EQ(level.player->thirstPoints, 0);
    level.player->usePlayerHunger = false;
    level.Frame();
    EXPECT_FALSE(level.player->hungerGuiObjInstance->ActiveSelf());
}

TEST(PlayerVitals, StarvingAtThreeHealthDiesInTheSameFrame) {
    PlayerLevel level;
    level.player->usePlayerThirst = true;
    level.Start();
    game::FPSPlayer& p = *level.player;
    p.thirstPoints = p.maxThirstPoints;
    // The last update is placed far beyond the game time, so that thirst does not tick again
    // during the run and only the damage from being at the maximum is seen.
    p.lastThirstTime = 1e6f;
    p.hitPoints = 3;
    level.Run(3.1);
    // Health drops from 3 by 5 in a single step. HealingTable shows that such a loss makes no
    // flash by itself, so the one flash expected below does not come from the drop.
    EXPECT_FLOAT_EQ(p.hitPoints, -2);
    EXPECT_EQ(level.PlaysOf("pain"), 0);
    EXPECT_EQ(level.PlaysOf("hit_flesh"), 0);
    EXPECT_EQ(level.engine->FindComponents<kit::PainFlash>().size(), 1u);
    EXPECT_EQ(level.PlaysOf("death"), 1);
    kit::LevelFade* fadeOut = FadeOut(*level.engine);
    ASSERT_NE(fadeOut, nullptr);
}

TEST(PlayerVitals, DeathReloadsTheLevelThroughTheFade) {
    PlayerLevel level(LevelOptions{.sceneNumber = 3});
    level.Start();
    game::FPSPlayer& p = *level.player;
    // Slow motion and forward input are switched on first, so that the checks after the hit can
    // show that death clears them.
    p.bulletTimeActive = true;
    level.walker->inputY = 1;
    p.ApplyDamage(150, nullptr, false);
    EXPECT_FALSE(p.bulletTimeActive);
    EXPECT_EQ(level.PlaysOf("death"), 1);
    EXPECT_EQ(level.walker->inputY, 0);
    EXPECT_TRUE(level.walker->cancelSprint);
    kit::LevelFade* fadeOut = FadeOut(*level.engine);
    ASSERT_NE(fadeOut, nullptr);
    EXPECT_EQ(fadeOut->sceneName, "L1-3");
    EXPECT_EQ(fadeOut->fadeLength, 2);
    // The fade takes 2 s. At 1.5 s the old level must still be there, and at 2.5 s the reload must
    // have happened.
    level.Run(1.5);
    EXPECT_NE(level.engine->FindObject("Player"), nullptr);
    level.Run(1.0);
    // The level file came back: its ground, and none of the rig built in code.
    EXPECT_EQ(level.engine->ActiveScene().Name(), "L1-3");
    EXPECT_EQ(level.engine->ActiveScene().Number(), 3);
    EXPECT_EQ(level.engine->FindObject("Player"), nullptr);
    EXPECT_NE(level.engine->FindObject("Ground"), nullptr);
}

TEST(PlayerVitals, ApplyDamageEmeraldUnpacksItsArguments) {
    Vitals v;
    // The list holds the damage, an empty value in place of an attacker, and a flag, in the order
    // ApplyDamage takes them: 100 - 12 is 88. The empty list afterwards must change nothing, not
    // even fail on a missing argument.
    v.p.ApplyDamageEmerald({Value{12.0f}, Value{}, Value{false}});
    EXPECT_EQ(v.p.hitPoints, 88);
    v.p.ApplyDamageEmerald({});
    EXPECT_EQ(v.p.hitPoints, 88);
}

TEST(PlayerVitals, TheHitMarkerShowsOncePerHitForThreeTenths) {
    Vitals v;
    v.level.Frame();
    v.p.hitTime = static_cast<float>(Time::Game());
    // A recent hit time together with a cleared state announces a new hit. The state then keeps
    // the sound from playing again in the five frames that follow, and it is cleared once the
    // marker goes, ready for the next hit.
    v.p.hitMarkerState = false;
    v.level.Frame();
    EXPECT_TRUE(v.p.hitmarkerGuiTexture->Enabled());
    v.level.Frame(5);
    EXPECT_EQ(v.level.PlaysOf("hit_marker"), 1);
    v.level.Run(0.35);
    EXPECT_FALSE(v.p.hitmarkerGuiTexture->Enabled());
    EXPECT_FALSE(v.p.hitMarkerState);
}

TEST(PlayerVitals, RegenerationWaitsAfterTheLastDamage) {
    PlayerLevel level;
    level.player->regenerateHealth = true;
    level.player->healthRegenDelay = 1;
    level.Start();
    level.player->ApplyDamage(50, nullptr, false);
    // The delay of 1 s counts from the damage, so at 0.9 s nothing has come back yet. Three more
    // seconds are enough to refill all 50 points.
    level.Run(0.9);
    EXPECT_EQ(level.player->hitPoints, 50);
    level.Run(3);
    EXPECT_NEAR(level.player->hitPoints, 100, 0.5f);
}
