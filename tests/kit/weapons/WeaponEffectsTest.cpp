// The impact effects: chosen by the struck collider's surface tag, the girl bleeding as flesh,
// the default for any other tag, the melee set of sounds, and the particle bursts, kept and
// shown again once their particles are gone.
#include "kit/weapons/WeaponEffects.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/ParticleSystem.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using kit::WeaponEffects;

namespace {

class Effects : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        effects = &Object("Weapons").AddComponent<WeaponEffects>();
    }
    /// A wall with the surface tag `tag`, and the effect an arrow hit on it shows.
    const PlayRecord& Hit(const std::string& tag, bool melee) {
        SceneObject& wall = StaticBox("Wall " + tag, {0, 1, 5}, {4, 2, 0.2f});
        wall.SetTag(tag);
        audio_->ClearPlays();
        effects->ImpactEffects(*wall.GetComponent<BoxCollider>(), {0, 1, 4.9f}, false, melee,
                               {0, 0, -1});
        EXPECT_EQ(audio_->Plays().size(), 1u);
        return audio_->Plays().back();
    }
    WeaponEffects* effects = nullptr;
};

TEST_F(Effects, EachSurfaceTagHasItsOwnEffectAndOtherTagsTheDefault) {
    for (std::string_view tag : WeaponEffects::kSurfaceTags) {
        EXPECT_EQ(effects->EffectFor(tag).tag, tag);
    }
    EXPECT_EQ(&effects->EffectFor("PlayerObject"), &effects->EffectFor("Flesh"));
    EXPECT_EQ(&effects->EffectFor("Untagged"), &effects->defaultEffect);
    EXPECT_EQ(&effects->EffectFor("wood"), &effects->defaultEffect);
    EXPECT_EQ(&effects->EffectFor(""), &effects->defaultEffect);
}

TEST_F(Effects, AHitPlaysTheSurfaceSoundAtThePointAndMeleePlaysItsOwn) {
    struct Case {
        const char* tag;
        bool melee;
    } cases[] = {{"Wood", false},
                 {"Wood", true},
                 {"Metal", false},
                 {"PlayerObject", false},
                 {"Untagged", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.melee ? " melee" : ""));
        const kit::SurfaceEffect& effect = effects->EffectFor(c.tag);
        const kit::OneShotSound& sound = c.melee ? effect.meleeSound : effect.sound;
        const PlayRecord& p = Hit(c.tag, c.melee);
        EXPECT_EQ(p.clip, sound.clip);
        EXPECT_NEAR(p.pitch, sound.pitch, 1e-6);
        EXPECT_NEAR(p.volume, sound.volume, 1e-6);
        EXPECT_NEAR(glm::length(p.position - Vec3{0, 1, 4.9f}), 0, 1e-5);
    }
    // The melee set differs from the shots' somewhere on every surface.
    const kit::SurfaceEffect& wood = effects->EffectFor("Wood");
    EXPECT_NE(wood.sound.pitch, wood.meleeSound.pitch);
}

TEST_F(Effects, TheBurstFacesOffTheSurfaceAndLeavesAfterItsParticles) {
    Hit("Stone", false);
    SceneObject* burst = effects->lastBurst.Get();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->Name(), "Impact Stone");
    EXPECT_GT(burst->GetComponent<ParticleSystem>()->ParticleCount(), 0);
    EXPECT_NEAR(glm::dot(burst->GetTransform().Forward(), Vec3{0, 0, -1}), 1, 1e-4);
    const float life = effects->EffectFor("Stone").lifetime;
    RunReal(life + 0.2);
    EXPECT_FALSE(effects->lastBurst);
    EXPECT_FALSE(burst->ActiveInHierarchy()) << "a finished burst leaves the frame";
}

// Impacts show in kept burst objects: a finished one shows the next impact (named for its
// surface, with a burst of its own), while one still showing is left to finish.
TEST_F(Effects, ALaterImpactReusesAFinishedBurstAndOverlappingImpactsGetTheirOwn) {
    Hit("Stone", false);
    SceneObject* first = effects->lastBurst.Get();
    ASSERT_NE(first, nullptr);
    auto* firstParticles = first->GetComponent<ParticleSystem>();
    std::vector<Vec3> firstVelocities;
    for (const Particle& p : firstParticles->Particles()) firstVelocities.push_back(p.velocity);

    Hit("Wood", false);
    SceneObject* second = effects->lastBurst.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the stone burst is still showing";
    EXPECT_GT(firstParticles->ParticleCount(), 0);

    RunReal(effects->EffectFor("Wood").lifetime + 0.2);
    Hit("Metal", false);
    SceneObject* third = effects->lastBurst.Get();
    ASSERT_TRUE(third == first || third == second);
    EXPECT_TRUE(third->ActiveInHierarchy());
    EXPECT_EQ(third->Name(), "Impact Metal");
    auto* particles = third->GetComponent<ParticleSystem>();
    EXPECT_EQ(particles->ParticleCount(), effects->EffectFor("Metal").particles)
        << "none left over from the earlier burst";
    EXPECT_EQ(particles->maxParticles, effects->EffectFor("Metal").particles);
    // The same object at the same point does not repeat the earlier burst's directions.
    if (third == first) {
        EXPECT_NE(particles->Particles().front().velocity / effects->EffectFor("Metal").speed,
                  firstVelocities.front() / effects->EffectFor("Stone").speed);
    }
}

}  // namespace
