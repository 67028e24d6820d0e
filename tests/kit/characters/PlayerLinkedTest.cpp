// What the kit does to the level's player: the receivers' own starts of bullet time (a kill, a
// back-stab, a head-shot kill near enough), the bow's hit routine stamping the hit marker, the
// wave manager's bullet time at a wave's end, and the pickups' effects. The player controller is
// the game's stand-in, which records what it is asked: what the game's own controller then does
// is tested with the game.
#include "kit/characters/BreakableObject.h"
#include "kit/characters/CharacterAI.h"
#include "kit/characters/CharacterDamage.h"
#include "kit/characters/LocationDamage.h"
#include "kit/characters/Pickups.h"
#include "kit/characters/PlayerLink.h"
#include "kit/characters/WaveManager.h"
#include "kit/controls/InputReader.h"
#include "kit/screen/TextDisplay.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponEffects.h"
#include "kit/weapons/WeaponHolder.h"
#include "kit/weapons/WeaponPivot.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "tests/kit/support/StandInGame.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using namespace kit;

namespace {

class PlayerLinked : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        SceneObject& p = Object("Player", {0, 0, 0});
        player = &p.AddComponent<kitstandin::StandInPlayer>();
        player->ammoGuiObj = {"AmmoGui"};
        input = &p.AddComponent<InputReader>();
        // The sway test writes lookX itself, so the reader is kept off the rig.
        input->readFromRig = false;
        player->InputComponent = input;
        SceneObject& cam = Object("Main Camera", {0, 1.6f, 0}, &p.GetTransform());
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        SceneObject& pivotObject = Object("Weapon Pivot", {0, 1.4f, 0.3f}, &cam.GetTransform());
        pivot = &pivotObject.AddComponent<WeaponPivot>();
        SceneObject& weapons = Object("Weapons", {0, 1.4f, 0.3f}, &pivotObject.GetTransform());
        holder = &weapons.AddComponent<WeaponHolder>();
        weapons.AddComponent<WeaponEffects>();
        SceneObject& bowObject = Object("Bow", {0, 1.4f, 0.3f}, &weapons.GetTransform());
        bow = &bowObject.AddComponent<Weapon>();
        SceneObject& knifeObject = Object("Knife", {0, 1.4f, 0.3f}, &weapons.GetTransform());
        knife = &knifeObject.AddComponent<Weapon>();
        // Not carried at first, so the weapon pickup has something to give and totalWeapons can
        // rise to 2.
        knife->haveWeapon = false;
        knife->meleeSwingDelay = 0.2f;
        // The order sets the weapon numbers used later: bow 0, knife 1.
        holder->weaponOrder = {&bowObject, &knifeObject};
        holder->maxWeapons = 2;
        // Kept short: the pickup test waits 0.2 s and expects the switch to be over.
        holder->switchTime = 0.1f;
        player->PlayerWeaponsComponent = holder;
        player->WeaponBehaviorComponent = bow;
        player->WeaponPivotComponent = pivot;
        // Must come after the links above are set; tests rely on what this frame prepares, such as
        // the holder's AmmoText.
        Frames(1);
    }

    // Returns the damage component because that is what the tests hit. No frame is run here, so a
    // caller that hits at once does so before the AI has updated.
    CharacterDamage& Grunt(const Vec3& at) {
        SceneObject& npc = Object("Grunt", at);
        npc.SetLayer(13);
        npc.AddComponent<BoxCollider>().SetSize({0.6f, 1.8f, 0.4f});
        npc.AddComponent<CharacterAI>();
        return npc.AddComponent<CharacterDamage>();
    }
    // Counts as the player's hit unless the caller clears fromPlayer, as the kill-chance test
    // does.
    DamageHit Hit(float amount, bool melee = false) {
        DamageHit h;
        h.amount = amount;
        h.fromPlayer = true;
        h.melee = melee;
        return h;
    }

    kitstandin::StandInPlayer* player = nullptr;
    InputReader* input = nullptr;
    WeaponPivot* pivot = nullptr;
    WeaponHolder* holder = nullptr;
    Weapon* bow = nullptr;
    Weapon* knife = nullptr;
};

TEST_F(PlayerLinked, TheLevelsPlayerIsFound) {
    EXPECT_EQ(FindLevelPlayer(), player);
}

TEST_F(PlayerLinked, AKillByThePlayerStartsBulletTimeWithItsChance) {
    // Chances of 0 and 1 take the luck out of the draw. The middle case has a certain chance but a
    // kill that isn't the player's, so it shows that fromPlayer matters by itself.
    struct Case {
        float chance;
        bool fromPlayer;
        bool starts;
    } cases[] = {{0, true, false}, {1, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        player->bulletTimes.clear();
        CharacterDamage& grunt = Grunt({0, 0, 5});
        grunt.sloMoDeathChance = c.chance;
        grunt.deathBulletTime = 1.5f;
        DamageHit h = Hit(200);
        h.fromPlayer = c.fromPlayer;
        grunt.ApplyDamage(h);
        EXPECT_TRUE(grunt.dead);
        // Compares the whole list, so a second start or a wrong duration fails as well as a
        // missing one.
        EXPECT_EQ(player->bulletTimes, c.starts ? std::vector<float>{1.5f} : std::vector<float>{});
    }
}

TEST_F(PlayerLinked, ABackStabStartsBulletTimeWhenItsSlowMotionIsOn) {
    for (bool sloMo : {false, true}) {
        SCOPED_TRACE(sloMo);
        player->bulletTimes.clear();
        CharacterDamage& grunt = Grunt({0, 0, 1});
        grunt.sloMoBackstab = sloMo;
        grunt.backstabBulletTime = 2.5f;
        // Set by hand, as no frame runs before the hit for the AI to work it out.
        grunt.AIComponent->playerIsBehind = true;
        // One point of damage, so the death expected below comes from the back-stab and not from
        // the amount. The grunt dies with slow motion on or off; the switch affects just the
        // bullet time.
        grunt.ApplyDamage(Hit(1, true));
        EXPECT_TRUE(grunt.dead);
        EXPECT_EQ(player->bulletTimes, sloMo ? std::vector<float>{2.5f} : std::vector<float>{});
    }
}

TEST_F(PlayerLinked, AHeadShotKillStartsBulletTimeOnlyWithinFifteenMetres) {
    struct Case {
        float distance;
        bool starts;
    } cases[] = {{10, true}, {14.9f, true}, {20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        player->bulletTimes.clear();
        CharacterDamage& grunt = Grunt({0, 0, c.distance});
        // A child of the grunt: the hit goes to the head's LocationDamage, yet it is the grunt
        // above it that must die.
        SceneObject& head = Object("Head", {0, 1.6f, c.distance}, &grunt.GetTransform());
        auto& part = head.AddComponent<LocationDamage>();
        part.headShot = true;
        part.sloMoHeadshotChance = 1;
        part.headshotBulletTime = 0.75f;
        part.ApplyDamage(200, {0, 0, 1}, {0, 1.6f, 0}, nullptr, true, false);
        // Holds at 20 m too: distance withholds the bullet time, not the kill.
        EXPECT_TRUE(grunt.dead);
        EXPECT_EQ(player->bulletTimes, c.starts ? std::vector<float>{0.75f} : std::vector<float>{});
    }
}

TEST_F(PlayerLinked, ACharacterTellsWhetherThePlayerStandsBehindIt) {
    // The second case stands at x 1, z 2, about 2.24 m away, where straight away from the player
    // is a yaw of about 26.6 degrees; its 20 degrees is some 6.6 off and still counts. The last
    // has its back squarely turned but is 5 m away, so range alone rules it out.
    struct Case {
        const char* name;
        Vec3 at;
        float yaw;  ///< degrees; 0 faces away from the player (+Z)
        bool behind;
    } cases[] = {{"back turned, close", {0, 0, 2}, 0, true},
                 {"back turned at an angle", {1, 0, 2}, 20, true},
                 {"facing the player", {0, 0, 2}, 180, false},
                 {"side on", {0, 0, 2}, 90, false},
                 {"back turned, too far", {0, 0, 5}, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& npc = Object(c.name, c.at);
        npc.GetTransform().SetEuler({0, c.yaw, 0});
        auto& ai = npc.AddComponent<CharacterAI>();
        Frames(1);
        EXPECT_EQ(ai.playerIsBehind, c.behind);
        E().Destroy(npc);
    }
}

TEST_F(PlayerLinked, AFollowerWithoutAPointKeepsCloseToThePlayer) {
    auto& ai = Object("Ally", {0, 0, 10}).AddComponent<CharacterAI>();
    ai.followDistance = 2.5f;
    ai.Use();
    // From z 10 to 2.5 is 7.5 m, so six seconds are enough at an average of 1.25 m/s or more.
    RunReal(6);
    EXPECT_NEAR(ai.GetTransform().Position().z, 2.5f, 0.01f);
}

TEST_F(PlayerLinked, TheBowsHitRoutineStampsTheHitMarkerForLivingTargetsOnly) {
    // Raised by half the box's 1.8 m height, so the box reaches from the ground to 1.8 and the ray
    // at 1.6 meets it.
    CharacterDamage& grunt = Grunt({0, 0.9f, 6});
    grunt.hitPoints = 500;
    auto& crate = StaticBox("Crate", {3, 1.6f, 6}, {1, 1, 1}).AddComponent<BreakableObject>();
    crate.hitPoints = 500;
    bow->damage = 50;
    // Lets the new colliders settle into the scene before rays are cast at them.
    Frames(5);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.6f, 0}, {0, 0, 1}, hit, 20));
    bow->HitObject(hit, {0, 0, 1}, false);
    EXPECT_FLOAT_EQ(grunt.hitPoints, 450);
    EXPECT_EQ(player->calls, std::vector<std::string>{"UpdateHitTime"});

    // Drops the grunt's stamp, so the empty list below speaks for the crate alone. The crate still
    // loses its 50 points.
    player->calls.clear();
    ASSERT_TRUE(Physics::Raycast({3, 1.6f, 0}, {0, 0, 1}, hit, 20));
    bow->HitObject(hit, {0, 0, 1}, false);
    EXPECT_FLOAT_EQ(crate.hitPoints, 450);
    EXPECT_TRUE(player->calls.empty());
}

TEST_F(PlayerLinked, TheEndOfAWaveStartsOneSecondOfBulletTime) {
    SceneObject& spawner = Object("Waves", {0, 0, 10});
    auto& waves = spawner.AddComponent<WaveManager>();
    waves.npcTemplate = {"Grunt"};
    waves.waveSizes = {2, 1};
    waves.timeBetweenWaves = 1;
    Frames(1);
    ASSERT_TRUE(waves.waveActive);
    ASSERT_EQ(waves.Alive(), 2);
    auto grunts = E().FindComponents<CharacterDamage>();
    ASSERT_EQ(grunts.size(), 2u);
    // One of two is down, so the wave must stay active and no bullet time may start yet.
    grunts[0]->ApplyDamage(Hit(100));
    Frames(1);
    EXPECT_TRUE(waves.waveActive);
    EXPECT_TRUE(player->bulletTimes.empty());
    grunts[1]->ApplyDamage(Hit(100));
    Frames(1);
    EXPECT_FALSE(waves.waveActive);
    EXPECT_EQ(player->bulletTimes, std::vector<float>{1});
    // Just past the one-second pause between waves. currentWave counts from 0, so 1 is the second
    // wave, with its single grunt.
    RunReal(1.1);
    EXPECT_EQ(waves.currentWave, 1);
    EXPECT_EQ(waves.Alive(), 1);
    // Looked up afresh, because the second wave's grunt did not exist at the first lookup.
    for (CharacterDamage* g : E().FindComponents<CharacterDamage>()) g->ApplyDamage(Hit(100));
    Frames(1);
    EXPECT_TRUE(waves.wavesComplete);
    // The last wave earns its bullet time like the first, so the list holds two entries.
    EXPECT_EQ(player->bulletTimes, (std::vector<float>{1, 1}));
}

TEST_F(PlayerLinked, AmmoAndWeaponPickupsApplyTheirEffectAndVanish) {
    bow->ammo = 3;
    SceneObject& quiver = Object("Quiver", {0, 0, 2});
    quiver.SetTag("Usable");
    auto& ammo = quiver.AddComponent<AmmoPickup>();
    ammo.ammoToAdd = 5;
    // Taken while the quiver exists, since the plain reference can't be used once it is destroyed;
    // this one then reads false. The ammo is added within the call, but the removal is checked a
    // frame later.
    Ref<SceneObject> quiverRef(&quiver);
    quiver.SendMessageUpwards("PickUpItem", Ref<SceneObject>(&player->Object()), false);
    EXPECT_EQ(bow->ammo, 8);
    Frames(1);
    EXPECT_FALSE(quiverRef);

    SceneObject& rack = Object("Knife Pickup", {1, 0, 2});
    auto& give = rack.AddComponent<WeaponPickup>();
    give.weaponNumber = 1;
    // Keeps the pickup in the scene so that it can be tried a second time below.
    give.removeOnUse = false;
    give.PickUpItem(&player->Object());
    EXPECT_TRUE(knife->haveWeapon);
    EXPECT_EQ(holder->totalWeapons, 2);
    EXPECT_TRUE(holder->switching);
    RunReal(0.2);
    EXPECT_EQ(holder->currentWeapon, 1);
    EXPECT_FALSE(holder->switching);
    EXPECT_TRUE(knife->Object().ActiveSelf());
    EXPECT_FALSE(bow->Object().ActiveSelf());
    // A weapon carried already is not given twice by a pickup that stays.
    EXPECT_TRUE(give.used);
    // Cleared so a refusal shows: used would turn true again if the knife were given twice.
    give.used = false;
    give.PickUpItem(&player->Object());
    EXPECT_FALSE(give.used);
}

TEST_F(PlayerLinked, AHealthPickupHealsOnlyBelowFullHealth) {
    player->hitPoints = 50;
    player->maximumHitPoints = 100;
    SceneObject& kit = Object("Medkit", {0, 0, 2});
    auto& health = kit.AddComponent<HealthPickup>();
    health.healthToAdd = 25;
    health.removeOnUse = false;
    health.PickUpItem(&player->Object());
    EXPECT_EQ(player->calls, std::vector<std::string>{"HealPlayer"});
    EXPECT_EQ(player->heals, std::vector<float>{25});
    EXPECT_TRUE(health.used);
    player->hitPoints = 100;
    // Same check as for the knife: at 100 of 100 the flag stays false and heals keeps its one
    // entry.
    health.used = false;
    health.PickUpItem(&player->Object());
    EXPECT_FALSE(health.used);
    EXPECT_EQ(player->heals, std::vector<float>{25});
}

TEST_F(PlayerLinked, TheHolderShowsTheCurrentWeaponsArrowsOnTheAmmunitionDisplay) {
    ASSERT_TRUE(holder->AmmoText);
    bow->ammo = 7;
    Frames(1);
    EXPECT_FLOAT_EQ(holder->AmmoText->shownValue, 7);
    EXPECT_TRUE(holder->ammoGuiObjInstance->ActiveSelf());
}

TEST_F(PlayerLinked, TheWeaponSwaysWithTheLookAndAimsWhereItPoints) {
    struct Case {
        bool leading;
        // Without leading mode the weapon lags behind the turn, so the yaw is negative; with it
        // the weapon runs ahead. Multiplying by the sign lets one comparison serve both.
        float sign;  ///< of the sway's yaw after a turn to the right
    } cases[] = {{false, -1}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leading);
        pivot->swayLeadingMode = c.leading;
        input->lookX = 5;
        Frames(1);
        // The look lasts a single frame; left at 5 it would keep feeding the sway, which has to
        // die away below.
        input->lookX = 0;
        EXPECT_GT(pivot->Sway().x * c.sign, 1);
        EXPECT_LE(std::abs(pivot->Sway().x), pivot->maxSway);
        // The bow aims along the swayed weapon, off the camera's forward.
        const Vec3 aim = bow->LookDirection();
        EXPECT_NEAR(glm::dot(aim, pivot->AimForward()), 1, 1e-5);
        EXPECT_GT(aim.x * c.sign, 0.01f);
        // Also brings the weapon back to rest, so the next case starts without leftover sway.
        RunReal(2);
        EXPECT_NEAR(pivot->Sway().x, 0, 1e-3);
    }
}

TEST_F(PlayerLinked, ThePivotPublishesDeadZoneAiming) {
    pivot->deadzoneLooking = true;
    Frames(1);
    EXPECT_TRUE(player->dzAiming);
    EXPECT_TRUE(player->raycastCrosshair);
    pivot->deadzoneLooking = false;
    // Dead-zone zooming alone doesn't count until the player is zoomed. The last check runs no
    // frame, so DeadZoneAiming must answer from the player's current state, not from the published
    // flag.
    pivot->deadzoneZooming = true;
    Frames(1);
    EXPECT_FALSE(player->dzAiming);
    player->zoomed = true;
    EXPECT_TRUE(pivot->DeadZoneAiming());
}

TEST_F(PlayerLinked, CancellingThePlayersActionsDropsTheDrawAndTheZoom) {
    player->zoomed = true;
    bow->shooting = true;
    bow->fireHoldMult = 0.7f;
    // No frame follows, so the call itself must clear the player's zoom and the bow's
    // half-finished draw.
    holder->CancelPlayerActions();
    EXPECT_FALSE(player->zoomed);
    EXPECT_FALSE(bow->shooting);
    EXPECT_FLOAT_EQ(bow->fireHoldMult, 0);
}

}  // namespace
