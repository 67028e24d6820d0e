// Characters and the NPC registry: characters join the registry, the use command toggles
// following, followers (and only they) walk to a commanded point on the ground and stop there,
// and a dead character leaves the registry and takes no more commands.
#include <glm/geometric.hpp>

#include "kit/characters/CharacterAI.h"
#include "kit/characters/NpcRegistry.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using kit::CharacterAI;
using kit::NpcRegistry;

namespace {

class Npcs : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        Object("Decoy").AddComponent<NpcRegistry>();
        registry = &Object("NPC Manager").AddComponent<NpcRegistry>();
        a = &Object("Ally A", {0, 0, 4}).AddComponent<CharacterAI>();
        b = &Object("Ally B", {2, 0, 4}).AddComponent<CharacterAI>();
        Frames(1);
    }
    NpcRegistry* registry = nullptr;
    CharacterAI* a = nullptr;
    CharacterAI* b = nullptr;
};

TEST_F(Npcs, CharactersJoinTheRegistryOnTheNpcManager) {
    EXPECT_EQ(NpcRegistry::Find(), registry);
    EXPECT_EQ(registry->Characters(), (std::vector<CharacterAI*>{a, b}));
}

TEST_F(Npcs, UseTogglesFollowingForThoseThatFollowOnUse) {
    a->Use();
    EXPECT_TRUE(a->followPlayer);
    a->Use();
    EXPECT_FALSE(a->followPlayer);
    b->followOnUse = false;
    b->Use();
    EXPECT_FALSE(b->followPlayer);
}

TEST_F(Npcs, FollowersWalkToTheCommandedPointAndStopThere) {
    a->Use();
    a->walkSpeed = 2;
    const Vec3 point{0, 0, 10};
    EXPECT_EQ(registry->MoveFollowers(point), 1);
    EXPECT_TRUE(a->HasTarget());
    EXPECT_FALSE(b->HasTarget());
    RunReal(1);
    // Two metres of the six in one second of game time, facing the way it walks.
    EXPECT_NEAR(a->GetTransform().Position().z, 6, 0.05f);
    EXPECT_NEAR(glm::dot(a->GetTransform().Forward(), Vec3{0, 0, 1}), 1, 1e-3);
    RunReal(3);
    EXPECT_FALSE(a->HasTarget());
    EXPECT_NEAR(glm::length(a->GetTransform().Position() - point), a->stopDistance, 0.01f);
    EXPECT_NEAR(glm::length(b->GetTransform().Position() - Vec3{2, 0, 4}), 0, 1e-5);
}

TEST_F(Npcs, ADeadCharacterLeavesTheRegistryAndTakesNoCommands) {
    a->Use();
    a->Die();
    EXPECT_FALSE(a->followPlayer);
    EXPECT_EQ(registry->Characters(), (std::vector<CharacterAI*>{b}));
    EXPECT_FALSE(a->GoTo({0, 0, 9}));
    a->Use();
    EXPECT_FALSE(a->followPlayer);
}

TEST_F(Npcs, ARemovedCharacterLeavesTheRegistry) {
    E().Destroy(b->Object());
    Frames(1);
    EXPECT_EQ(registry->Characters(), (std::vector<CharacterAI*>{a}));
}

}  // namespace
