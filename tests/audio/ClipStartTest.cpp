// How the game's clips reach the audio system at its start: made ahead on other threads while
// the window opens, or, on the silent device, known by their facts without any samples.

#include "tests/audio/AudioTestSupport.h"

using namespace audiotest;

namespace {

TEST(ClipFacts, AreWhatEachRecipeMakesAtTheSilentDevicesRate) {
    for (const std::string& name : synth::ClipNames()) {
        SCOPED_TRACE(name);
        const AudioClip clip = *synth::MakeClip(name, synth::kFactsRate);
        const std::optional<synth::ClipFacts> facts = synth::FactsOf(name, synth::kFactsRate);
        ASSERT_TRUE(facts.has_value());
        EXPECT_EQ(facts->channels, clip.channels);
        EXPECT_EQ(facts->frames, static_cast<int64_t>(clip.samples.size()) / clip.channels)
            << "the recipe changed its length: write the new frame count in its table row";
        EXPECT_EQ(facts->loopable, clip.loopable);
    }
    EXPECT_FALSE(synth::FactsOf("bow_release", 48000)) << "known at one rate only";
    EXPECT_FALSE(synth::FactsOf("no_such_clip", synth::kFactsRate));
}

class ClipStart : public AudioTest {
protected:
    static AudioOptions Silent(int rate, ClipSynthesis synthesis) {
        AudioOptions options;
        options.device = AudioDeviceKind::Silent;
        options.silentRate = rate;
        options.synthesis = synthesis;
        return options;
    }

    /// The clip as the system holds it matches what its recipe makes at `rate`.
    void ExpectLikeItsRecipe(const std::string& name, int rate) {
        SCOPED_TRACE(name);
        const UploadedClip* held = audio->Clip(name);
        ASSERT_NE(held, nullptr);
        const AudioClip made = *synth::MakeClip(name, rate);
        EXPECT_EQ(held->sampleRate, rate);
        EXPECT_EQ(held->channels, made.channels);
        EXPECT_EQ(held->frames, static_cast<int64_t>(made.samples.size()) / made.channels);
        EXPECT_FLOAT_EQ(held->duration, made.Duration());
        EXPECT_EQ(held->loopable, made.loopable);
    }
};

TEST_F(ClipStart, TheSilentDeviceHoldsEveryClipAsLongAsItsSamplesWouldLast) {
    for (ClipSynthesis synthesis : {ClipSynthesis::AtStart, ClipSynthesis::OnFirstUse}) {
        Start(Silent(synth::kFactsRate, synthesis));
        for (const char* name : {"ui_click", "hit_marker", "music_level", "ambience_birds"})
            ExpectLikeItsRecipe(name, synth::kFactsRate);
        TearDown();
    }
}

TEST_F(ClipStart, AClipOnTheSilentDeviceEndsWhenItsLengthIsOver) {
    Start(Silent(synth::kFactsRate, ClipSynthesis::OnFirstUse));
    AudioSource& click = AddSource("Click", "ui_click", {0, 0, 0}, 0);
    click.Play();
    const double length = audio->Clip("ui_click")->duration;
    ASSERT_GT(length, 2 * kFrame);
    Run(length - 2 * kFrame);
    EXPECT_TRUE(click.IsPlaying());
    Run(3 * kFrame);
    EXPECT_FALSE(click.IsPlaying());
}

TEST_F(ClipStart, ClipsMadeAheadAreTakenAtTheirRateAndMadeAgainAtAnother) {
    // Made ahead at the rate the system then opens at.
    AudioSystem::SetStartOptions(Silent(22050, ClipSynthesis::AtStart));
    AudioSystem::PrepareGameClips();
    Start(Silent(22050, ClipSynthesis::AtStart));
    ExpectLikeItsRecipe("bow_release", 22050);
    ExpectLikeItsRecipe("music_menu", 22050);
    TearDown();
    // Made ahead at one rate, the device opening at another: the clips fit the device.
    AudioSystem::SetStartOptions(Silent(22050, ClipSynthesis::AtStart));
    AudioSystem::PrepareGameClips();
    Start(Silent(32000, ClipSynthesis::AtStart));
    ExpectLikeItsRecipe("bow_release", 32000);
    ExpectLikeItsRecipe("music_menu", 32000);
}

}  // namespace
