// The positional one-shot player: a clip once at a world position with its volume, spatial
// blend and pitch, recorded by the audio system; and the authored form of a one-shot.
#include "kit/weapons/OneShotAudio.h"
#include "platform/engine/core/SceneBuilder.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using kit::OneShotAudio;
using kit::OneShotSound;

namespace {

using OneShot = KitTest;

// Plays each row of the table after clearing the record, so the single entry found belongs to that
// row.
TEST_F(OneShot, PlaysTheClipOnceAtThePositionWithItsSettings) {
    struct Case {
        const char* clip;
        Vec3 position;
        float volume, spatialBlend, pitch;
        // Expected flag: a blend of 0 is not spatial, while 1 and also the partial 0.5 are.
        bool spatial;
    } cases[] = {{"hit_wood", {1, 2, 3}, 0.8f, 1, 1.2f, true},
                 {"pop", {-4, 0, 9}, 0.25f, 0, 0.5f, false},
                 {"hit_stone", {0, 0, 0}, 1, 0.5f, 1, true}};
    // Moves game time off zero, so that the time check below can tell a real stamp from a zero
    // default.
    Frames(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        audio_->ClearPlays();
        OneShotAudio::Play(c.clip, c.position, c.volume, c.spatialBlend, c.pitch, 2, 60);
        // Must hold before the first entry is read; the reference taken next serves only until the
        // record is cleared for the following row.
        ASSERT_EQ(audio_->Plays().size(), 1u);
        const PlayRecord& p = audio_->Plays()[0];
        EXPECT_EQ(p.clip, c.clip);
        EXPECT_EQ(p.sourcePath, "");
        EXPECT_TRUE(p.oneShot);
        EXPECT_NEAR(p.volume, c.volume, 1e-6);
        EXPECT_NEAR(p.pitch, c.pitch, 1e-6);
        EXPECT_EQ(p.spatial, c.spatial);
        EXPECT_NEAR(glm::length(p.position - c.position), 0, 1e-6);
        EXPECT_NEAR(p.time, Time::Game(), 1e-9);
    }
}

TEST_F(OneShot, AnAuthoredSoundPlaysWithItsOwnSettings) {
    OneShotSound s;
    s.clip = "hit_flesh";
    s.volume = 0.6f;
    s.spatialBlend = 0;
    s.pitch = 0.9f;
    OneShotAudio::Play(s, {5, 0, 0});
    ASSERT_EQ(audio_->Plays().size(), 1u);
    EXPECT_EQ(audio_->Plays()[0].clip, "hit_flesh");
    EXPECT_NEAR(audio_->Plays()[0].volume, 0.6f, 1e-6);
    EXPECT_NEAR(audio_->Plays()[0].pitch, 0.9f, 1e-6);
    EXPECT_FALSE(audio_->Plays()[0].spatial);
}

TEST_F(OneShot, AnEmptyClipPlaysNothing) {
    // Both overloads are tried, since a scene may leave the authored sound unset and code may pass
    // an empty name.
    OneShotAudio::Play(OneShotSound{}, {0, 0, 0});
    OneShotAudio::Play("", {0, 0, 0}, 1, 1, 1, 1, 500);
    EXPECT_TRUE(audio_->Plays().empty());
}

TEST_F(OneShot, ReadsFromSceneFilesWithDefaultsForLeftOutKeys) {
    // Reading needs a load context, but a one-shot holds no object references, so this one drops
    // deferred references and knows no templates.
    struct NoRefs final : LoadContext {
        void DeferReference(std::string, std::function<void(SceneObject&)>) override {}
        bool TemplateExists(const std::string&) const override { return false; }
    } ctx;
    OneShotSound s;
    // Only three keys are given. The sound is freshly made, so the volume, blend and minimum
    // distance checked below are its defaults, all 1.
    FieldCodec<OneShotSound>::Read(Json{{"clip", "pop"}, {"pitch", 2}, {"maxDistance", 40}}, s,
                                   ctx);
    EXPECT_EQ(s.clip, "pop");
    EXPECT_FLOAT_EQ(s.pitch, 2);
    EXPECT_FLOAT_EQ(s.maxDistance, 40);
    EXPECT_FLOAT_EQ(s.volume, 1);
    EXPECT_FLOAT_EQ(s.spatialBlend, 1);
    EXPECT_FLOAT_EQ(s.minDistance, 1);
    // The clip is the one key that may not be left out: a volume alone is an error.
    EXPECT_THROW(FieldCodec<OneShotSound>::Read(Json{{"volume", 1}}, s, ctx), FieldError);
    // A bare string is refused too; the clip name has to come inside an object.
    EXPECT_THROW(FieldCodec<OneShotSound>::Read(Json("pop"), s, ctx), FieldError);
}

}  // namespace
