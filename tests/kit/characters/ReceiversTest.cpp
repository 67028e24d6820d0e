// The damage receivers' models: hit points lowered by hits, and what happens at zero: a
// breakable breaks into its pieces, an explosive blasts what is near it (damage and a push that
// fall off with distance), a mine goes off when a body touches it, an apple falls, a character
// dies (a back-stab kills outright) and its body parts pass their hits on, multiplied.
#include <glm/geometric.hpp>

#include "kit/characters/Blast.h"
#include "kit/characters/BreakableObject.h"
#include "kit/characters/CharacterAI.h"
#include "kit/characters/CharacterDamage.h"
#include "kit/characters/ExplosiveObject.h"
#include "kit/characters/FallingApple.h"
#include "kit/characters/LocationDamage.h"
#include "kit/characters/MineObject.h"
#include "kit/characters/NpcRegistry.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/RigidBody.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using namespace kit;

namespace {

using Receivers = KitTest;

// 50 − 30 leaves 20 and the crate stands; the next 20 brings it to exactly 0, and that already
// breaks it.
TEST_F(Receivers, BreakableLosesHitPointsAndBreaksIntoItsPiecesAtZero) {
    SceneObject& crate = StaticBox("Crate", {0, 1, 4}, {1, 1, 1});
    // A Ref reads false once its object is destroyed, so it can still be asked after the crate is
    // gone, when the plain references `crate` and `breakable` no longer may be used.
    Ref<SceneObject> ref(&crate);
    auto& breakable = crate.AddComponent<BreakableObject>();
    breakable.hitPoints = 50;
    breakable.brokenObject = {"Pieces"};
    breakable.breakSound.clip = "break_wood";

    breakable.ApplyDamage(30);
    EXPECT_FLOAT_EQ(breakable.hitPoints, 20);
    EXPECT_TRUE(breakable.Intact());
    breakable.ApplyDamage(20);
    EXPECT_FALSE(breakable.Intact());
    // Breaking hides the crate within the call, while its removal is looked for two frames later.
    // That is why `breakable` can still be read here but not after Frames(2).
    EXPECT_FALSE(crate.ActiveSelf());
    ASSERT_EQ(audio_->Plays().size(), 1u);
    EXPECT_EQ(audio_->Plays()[0].clip, "break_wood");
    Frames(2);
    EXPECT_FALSE(ref);
    SceneObject* left = E().FindObject("Pieces/Left");
    SceneObject* right = E().FindObject("Pieces/Right");
    ASSERT_TRUE(left && right);
    // The pieces stand where the crate stood and fly apart.
    EXPECT_NEAR(left->GetTransform().Position().z, 4, 0.05f);
    // The signs matter as much as the speeds: Left must go towards −x and Right towards +x, so the
    // pieces part instead of crossing.
    EXPECT_LT(left->GetComponent<RigidBody>()->Velocity().x, -0.5f);
    EXPECT_GT(right->GetComponent<RigidBody>()->Velocity().x, 0.5f);
}

// The first hit takes 10 to −5. The second must change nothing; if it were counted the value would
// be −20. No frame runs in between, so the broken component is still there to be read.
TEST_F(Receivers, ABrokenObjectIgnoresFurtherHits) {
    auto& breakable = StaticBox("Vase", {0, 0, 0}, {1, 1, 1}).AddComponent<BreakableObject>();
    breakable.hitPoints = 10;
    breakable.ApplyDamage(15);
    breakable.ApplyDamage(15);
    EXPECT_FLOAT_EQ(breakable.hitPoints, -5);
}

TEST_F(Receivers, BlastFallsOffLinearlyToItsRadius) {
    struct Case {
        float distance, falloff;
    } cases[] = {{0, 1}, {1.5f, 0.75f}, {3, 0.5f}, {6, 0}, {9, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BlastFalloff(c.distance, 6), c.falloff) << c.distance;
    // A radius of 0 would mean a division by zero, so it has to give no effect at all.
    EXPECT_FLOAT_EQ(BlastFalloff(1, 0), 0);
}

TEST_F(Receivers, AnExplosionDamagesAndPushesWhatIsNearByDistance) {
    SceneObject& barrel = StaticBox("Barrel", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    // Held because the exploded barrel is gone one frame later, and `explosive` with it.
    Ref<SceneObject> ref(&barrel);
    auto& explosive = barrel.AddComponent<ExplosiveObject>();
    explosive.hitPoints = 30;
    explosive.explosionRadius = 6;
    explosive.explosionForce = 12;
    explosive.explosionDamage = 120;
    // Nearest faces at 1.75 m, 5.25 m and 9.75 m from the centre.
    auto& nearCrate =
        StaticBox("Near", {2, 0, 0}, {0.5f, 0.5f, 0.5f}).AddComponent<BreakableObject>();
    auto& farCrate =
        StaticBox("Far", {5.5f, 0, 0}, {0.5f, 0.5f, 0.5f}).AddComponent<BreakableObject>();
    auto& outCrate =
        StaticBox("Out", {10, 0, 0}, {0.5f, 0.5f, 0.5f}).AddComponent<BreakableObject>();
    // The ball's box reaches 0.25 towards the barrel, so its nearest face is 3 m away, half the
    // radius. Distance is measured to that face, not to the body's centre at 3.25.
    RigidBody& ball = *BodyBox("Ball", {0, 0, 3.25f}, {0.5f, 0.5f, 0.5f}).GetComponent<RigidBody>();
    RigidBody& remote =
        *BodyBox("Remote", {0, 0, 20}, {0.5f, 0.5f, 0.5f}).GetComponent<RigidBody>();
    for (auto* crate : {&nearCrate, &farCrate, &outCrate}) crate->hitPoints = 50;
    Frames(1);

    // 30 − 10 leaves 20, so the barrel holds; the following 25 takes it to −5 and sets it off
    // within that call.
    explosive.ApplyDamage(10);
    EXPECT_TRUE(explosive.Intact());
    explosive.ApplyDamage(25);
    EXPECT_FALSE(explosive.Intact());
    // The near crate takes 120 × (1 − 1.75 / 6) = 85, more than its 50 hit points.
    EXPECT_FALSE(nearCrate.Intact());
    // The far crate takes 120 × (1 − 0.875) = 15 and keeps 35.
    EXPECT_NEAR(farCrate.hitPoints, 50 - 120 * (1 - 5.25f / 6), 1e-3);
    EXPECT_FLOAT_EQ(outCrate.hitPoints, 50);
    // 12 N·s × (1 − 3/6) on 1 kg, away from the centre.
    EXPECT_NEAR(ball.Velocity().z, 6, 0.05f);
    // At 20 m the body is far outside the radius of 6, so it must get no push whatever.
    EXPECT_NEAR(glm::length(remote.Velocity()), 0, 1e-5);
    Frames(1);
    EXPECT_FALSE(ref);
}

// The chain runs without a frame passing: the first blast must have set off the second explosive
// by the time Explode returns. Radius and damage are left at their defaults, so the test needs
// those to carry across the 2.75 m to the second one's nearest face, yet not to the third, which
// is over 26 m from either blast.
TEST_F(Receivers, AnExplosionSetsOffAnotherExplosiveInReach) {
    auto& first = StaticBox("First", {0, 0, 0}, {0.5f, 0.5f, 0.5f}).AddComponent<ExplosiveObject>();
    auto& second =
        StaticBox("Second", {3, 0, 0}, {0.5f, 0.5f, 0.5f}).AddComponent<ExplosiveObject>();
    auto& third =
        StaticBox("Third", {30, 0, 0}, {0.5f, 0.5f, 0.5f}).AddComponent<ExplosiveObject>();
    first.Explode();
    EXPECT_FALSE(second.Intact());
    EXPECT_TRUE(third.Intact());
}

TEST_F(Receivers, AMineGoesOffWhenABodyTouchesItOrAnyHitReachesIt) {
    SceneObject& mine = Object("Mine", {0, 0, 0});
    mine.AddComponent<BoxCollider>().SetSize({1, 0.2f, 1});
    // As a trigger the mine notices the rock without holding it up like a solid box.
    mine.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& trap = mine.AddComponent<MineObject>();
    Ref<SceneObject> mineRef(&mine);
    BodyBox("Rock", {0, 1.5f, 0}, {0.3f, 0.3f, 0.3f}, true);
    // The rock's underside starts at 1.35 and the mine's top is at 0.1, a fall of 1.25 m. These
    // first frames must end before it gets there.
    Frames(20);
    EXPECT_TRUE(trap.Intact());
    // The rock reaches it after about half a second; an exploded mine is removed.
    Frames(40);
    EXPECT_FALSE(mineRef);

    auto& other = StaticBox("Other Mine", {30, 0, 0}, {1, 0.2f, 1}).AddComponent<MineObject>();
    // One point is enough, and the test gives this mine no hit points of its own to wear down.
    other.ApplyDamage(1);
    EXPECT_FALSE(other.Intact());
}

TEST_F(Receivers, AnyHitMakesTheAppleFall) {
    SceneObject& apple = Object("Apple", {0, 3, 0});
    apple.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
    RigidBody& body = apple.AddComponent<RigidBody>();
    // A kinematic body ignores gravity, which keeps the apple hanging at height 3 until a hit
    // turns the flag off.
    body.SetKinematic(true);
    auto& fruit = apple.AddComponent<FallingApple>();
    Frames(10);
    EXPECT_NEAR(apple.GetTransform().Position().y, 3, 1e-5);
    DamageHit tiny;
    tiny.amount = 0.01f;
    fruit.ApplyDamage(tiny);
    EXPECT_FALSE(fruit.Intact());
    EXPECT_FALSE(body.IsKinematic());
    // With g near 9.8 the drop is about 1.2 m, which takes the apple from 3 to roughly 1.8, below
    // the limit of 2.
    RunReal(0.5);
    // About g t² / 2 after half a second.
    EXPECT_LT(apple.GetTransform().Position().y, 2);
}

// One living character, set up as the game would find it: a body with 100 hit points and, as its
// child, a head that doubles what hits it. The tests strike either the body or the head and look
// at the body's state.
class Characters : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        Object("NPC Manager").AddComponent<NpcRegistry>();
        SceneObject& npc = Object("Grunt", {0, 0, 5});
        npc.SetLayer(13);
        npc.AddComponent<BoxCollider>().SetSize({0.6f, 1.8f, 0.4f});
        RigidBody& rb = npc.AddComponent<RigidBody>();
        rb.SetKinematic(true);
        rb.SetUseGravity(false);
        ai = &npc.AddComponent<CharacterAI>();
        body = &npc.AddComponent<CharacterDamage>();
        body->hitPoints = 100;
        // Kept short so that the death test can look just before and just after the removal.
        body->bodyRemoveTime = 1;
        SceneObject& head = Object("Head", {0, 1.7f, 5}, &npc.GetTransform());
        head.SetLayer(13);
        head.AddComponent<BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
        part = &head.AddComponent<LocationDamage>();
        part->damageMultiplier = 2;
        part->headShot = true;
        npcRef = &npc;
        // Nothing above links the head to the body or to the AI. By the end of this frame the head
        // has found both itself, which the body part test relies on.
        Frames(1);
    }
    // A blow from a player standing at the origin and striking along +z, towards the character at
    // z = 5. Tests change single fields of the result when they need another attacker.
    DamageHit Hit(float amount, bool melee = false) {
        DamageHit h;
        h.amount = amount;
        h.direction = {0, 0, 1};
        h.attackerPosition = {0, 1.6f, 0};
        h.fromPlayer = true;
        h.melee = melee;
        return h;
    }
    CharacterAI* ai = nullptr;
    CharacterDamage* body = nullptr;
    LocationDamage* part = nullptr;
    Ref<SceneObject> npcRef;
};

TEST_F(Characters, HitsLowerHitPointsAndTheCharacterDiesAtZero) {
    body->ApplyDamage(Hit(40));
    body->ApplyDamage(Hit(40));
    EXPECT_FLOAT_EQ(body->hitPoints, 20);
    EXPECT_FALSE(body->dead);
    ASSERT_EQ(NpcRegistry::Find()->Characters().size(), 1u);

    // 20 − 30 gives −10, and the death shows at once in three places: the damage component, the AI
    // and the registry, which must not go on listing a dead character.
    body->ApplyDamage(Hit(30));
    EXPECT_TRUE(body->dead);
    EXPECT_TRUE(ai->dead);
    EXPECT_TRUE(NpcRegistry::Find()->Characters().empty());
    // Limp: its body falls under the blow.
    EXPECT_FALSE(npcRef->GetComponent<RigidBody>()->IsKinematic());
    // A dead character takes no more damage; otherwise this would read −40.
    body->ApplyDamage(Hit(30));
    EXPECT_FLOAT_EQ(body->hitPoints, -10);
    // The body is removed after bodyRemoveTime of game time.
    RunReal(0.9);
    EXPECT_TRUE(npcRef);
    // 0.9 s and 0.2 s lie on either side of the removal time of 1 s.
    RunReal(0.2);
    EXPECT_FALSE(npcRef);
}

TEST_F(Characters, ABodyPartPassesItsHitsOnMultiplied) {
    EXPECT_EQ(part->CharacterDamageComponent.Get(), body);
    EXPECT_EQ(part->AIComponent(), ai);
    // The long argument list and the DamageHit form must act alike. Each 25 is doubled to 50, so
    // the first leaves 50 and the second reaches 0.
    part->ApplyDamage(25, {0, 0, 1}, {0, 1.6f, 0}, nullptr, true, false);
    EXPECT_FLOAT_EQ(body->hitPoints, 50);
    part->ApplyDamage(Hit(25));
    EXPECT_TRUE(body->dead);
    // The head answers for the whole character: once the body is dead, the part no longer counts
    // as intact.
    EXPECT_FALSE(part->Intact());
}

// All three conditions are needed, and each of the first three cases lacks one. They share one
// body, so the killing case must come last. The harmless hits take 1 each and leave 97, which
// shows that the back-stab's single point kills regardless of hit points.
TEST_F(Characters, AMeleeHitOfThePlayerFromBehindKillsOutright) {
    struct Case {
        const char* name;
        bool behind, melee, fromPlayer;
        bool kills;
    } cases[] = {{"arrow from behind", true, false, true, false},
                 {"melee from the front", false, true, true, false},
                 {"someone else's blow from behind", true, true, false, false},
                 {"back-stab", true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame runs between setting this flag and the hit, so the hit reads the value given
        // here.
        ai->playerIsBehind = c.behind;
        DamageHit h = Hit(1, c.melee);
        h.fromPlayer = c.fromPlayer;
        body->ApplyDamage(h);
        EXPECT_EQ(body->dead, c.kills);
    }
}

}  // namespace
