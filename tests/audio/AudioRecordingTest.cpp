// The audio system on the silent device: what it records of each play, and the timeline of
// sources (start, end, loop, pause, hold at pitch 0) that headless game tests rely on.
#include <algorithm>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audiotest;

namespace {

// The audio pointer is null until StartSilent or Start has run, so each test opens a device before
// it touches any sound.
class Recording : public AudioTest {
protected:
    // Both tones last 1 s, which makes every expected end in these tests simply 1 s divided by the
    // pitch. The limits are parameters so that a test can set a small number of voices or a short
    // play history and reach it within a few plays.
    void StartSilent(int voices = 64, int playHistory = 1024) {
        AudioOptions o;
        o.device = AudioDeviceKind::Silent;
        o.synthesis = ClipSynthesis::OnFirstUse;
        o.voices = voices;
        o.playHistory = playHistory;
        Start(o);
        audio->AddClip(Tone("tone", 1000, 1.0f));
        audio->AddClip(Tone("other", 500, 1.0f));
    }

    // Names come in the order of ActiveSounds, duplicates included. Paused and held sounds are in
    // that list too, so a name here means the sound still exists, not that it is audible.
    std::vector<std::string> SoundingClips() const {
        std::vector<std::string> out;
        for (const ActiveSound& s : audio->ActiveSounds()) out.push_back(s.clip);
        return out;
    }
};

// Checks continue after a mismatch, and the trace names the expected play. The minimum and maximum
// distances are not compared, so a test that cares about them checks them itself.
void ExpectRecord(const PlayRecord& actual, const PlayRecord& expected) {
    SCOPED_TRACE("play of '" + expected.clip + "' by '" + expected.sourcePath + "'");
    EXPECT_EQ(actual.clip, expected.clip);
    EXPECT_EQ(actual.sourcePath, expected.sourcePath);
    EXPECT_NEAR(actual.volume, expected.volume, 1e-6);
    EXPECT_NEAR(actual.pitch, expected.pitch, 1e-6);
    EXPECT_EQ(actual.spatial, expected.spatial);
    EXPECT_NEAR(actual.position.x, expected.position.x, 1e-5);
    EXPECT_NEAR(actual.position.y, expected.position.y, 1e-5);
    EXPECT_NEAR(actual.position.z, expected.position.z, 1e-5);
    EXPECT_NEAR(actual.time, expected.time, 1e-6);
    EXPECT_NEAR(actual.realTime, expected.realTime, 1e-6);
    EXPECT_EQ(actual.oneShot, expected.oneShot);
}

}  // namespace

TEST_F(Recording, EveryPlayIsRecordedWithItsClipSourceVolumePitchPlaceAndTime) {
    StartSilent();
    SceneObject& bow = engine->CreateObject("Bow");
    bow.GetTransform().SetPosition({1, 2, 3});
    SceneObject& string = engine->CreateObject("String", &bow.GetTransform());
    // The local offset adds to the parent's position, so the record should show the world position
    // (1, 2, 3.5) and the path Bow/String.
    string.GetTransform().SetLocalPosition({0, 0, 0.5f});
    AudioSource& twang = string.AddComponent<AudioSource>();
    twang.SetVolume(0.8f);
    twang.SetPitch(1.25f);
    // Six frames of 1/60 s put both clocks at 0.1 s for the first play.
    engine->RunFrames(6);
    // The recorded volume is the source's volume times the one-shot's scale: 0.8 * 0.5 = 0.4.
    twang.PlayOneShot("tone", 0.5f);

    // Slow motion slows game time but sets no pitch: the 3D source plays at its own pitch.
    Time::SetScale(0.5f);
    // At half scale these six frames add 0.05 s of game time and 0.1 s of real time, so the
    // following plays are stamped 0.15 and 0.2.
    engine->RunFrames(6);
    AudioSource& target = AddSource("Target", "other", {0, 0, 10}, 1);
    target.Play();
    AudioSource::PlayClipAt("tone", {4, 0, -2}, 0.7f, 1, 0.9f, 2, 40);
    // Capturing starts after the valid plays, so the count covers the two unknown ones alone.
    LogCapture log;
    AudioSource::PlayClipAt("no_such_clip", {0, 0, 0});
    AudioSource::PlayClipAt("no_such_clip", {0, 0, 0});
    EXPECT_EQ(log.Errors().size(), 1u) << "an unknown clip is reported once, not on every play";

    // Plays of an unknown clip are expected here as well: the record tells what the game asked
    // for, not what sounded. PlayClipAt has no source object, hence the empty paths.
    const std::vector<PlayRecord> expected = {
        {"tone", "Bow/String", 0.4f, 1.25f, false, {1, 2, 3.5f}, 0.1, 0.1, true},
        {"other", "Target", 1.0f, 1.0f, true, {0, 0, 10}, 0.15, 0.2, false},
        {"tone", "", 0.7f, 0.9f, true, {4, 0, -2}, 0.15, 0.2, true},
        {"no_such_clip", "", 1.0f, 1.0f, true, {0, 0, 0}, 0.15, 0.2, true},
        {"no_such_clip", "", 1.0f, 1.0f, true, {0, 0, 0}, 0.15, 0.2, true},
    };
    // The size has to match before the loop below indexes both lists.
    ASSERT_EQ(audio->Plays().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) ExpectRecord(audio->Plays()[i], expected[i]);
    EXPECT_EQ(audio->Plays()[2].minDistance, 2);
    EXPECT_EQ(audio->Plays()[2].maxDistance, 40);
    // Five plays were recorded but three sound, as the unknown clip yields no active sound. The
    // first tone is still there because at pitch 1.25 it lasts 0.8 s and only 0.1 s has passed.
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"tone", "other", "tone"}));
}

TEST_F(Recording, SourcesKeepTheirTimelineOnRealTimeScaledByPitch) {
    StartSilent();
    struct Case {
        const char* what;
        float pitch;
        float timeScale;
        bool loop;
        double seconds;
        bool playing;
        // Compared only when playing is true; for a clip that has ended the value is a filler.
        SoundState state;
    };
    // The clip is 1 s long.
    const Case cases[] = {
        {"still playing before its end", 1, 1, false, 0.95, true, SoundState::Playing},
        {"ended after its length", 1, 1, false, 1.05, false, SoundState::Playing},
        {"pitch 2 still playing at 0.45 s", 2, 1, false, 0.45, true, SoundState::Playing},
        {"pitch 2 ends in half the time", 2, 1, false, 0.55, false, SoundState::Playing},
        {"time scale 0 does not stop audio time", 1, 0, false, 1.05, false, SoundState::Playing},
        {"pitch 0.5 under time scale 0.2 ends on real time", 0.5f, 0.2f, false, 2.05, false,
         SoundState::Playing},
        {"pitch 0 holds the clip", 0, 1, false, 5.0, true, SoundState::Held},
        {"a loop keeps playing", 1, 1, true, 5.0, true, SoundState::Playing},
    };
    // Times sit 0.05 s either side of the expected end: pitch 2 ends at 0.5 s, so 0.45 still plays
    // and 0.55 does not. Pitch 0.5 ends at 2 s of real time; counted in game time at scale 0.2,
    // 2.05 s would be only 0.41 s and the clip would still be playing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource& s = AddSource("S", "tone", {0, 0, 0}, 0);
        s.SetPitch(c.pitch);
        s.SetLoop(c.loop);
        Time::SetScale(c.timeScale);
        s.Play();
        Run(c.seconds);
        EXPECT_EQ(s.IsPlaying(), c.playing);
        const std::vector<ActiveSound> sounds = audio->ActiveSounds();
        // Counts every sound in the system, so a source left over from an earlier case would break
        // it.
        ASSERT_EQ(sounds.size(), c.playing ? 1u : 0u);
        if (c.playing) {
            EXPECT_EQ(sounds[0].state, c.state);
        }
        // Put the scale back and remove the source, so the next case starts with normal time and
        // no active sounds.
        Time::SetScale(1);
        engine->Destroy(s.Object());
        engine->Frame();
    }
}

TEST_F(Recording, PauseHoldsAndStopOrDeactivationEndsTheClipAndItsOneShots) {
    StartSilent();
    AudioSource& s = AddSource("S", "tone", {0, 0, 0}, 0);
    s.Play();
    s.PlayOneShot("other");
    s.Pause();
    // Twice the clip's length: if paused time counted, both sounds would be over by now.
    Run(2);
    EXPECT_FALSE(s.IsPlaying());
    // IsPlaying is false during a pause, yet the clip and its one-shot both stay listed.
    ASSERT_EQ(audio->ActiveSounds().size(), 2u);
    EXPECT_EQ(audio->ActiveSounds()[0].state, SoundState::Paused);
    s.UnPause();
    Run(0.5);
    EXPECT_TRUE(s.IsPlaying());
    // 0.5 + 0.55 = 1.05 s of unpaused time, just past the 1 s clip.
    Run(0.55);
    EXPECT_FALSE(s.IsPlaying())
        << "after a pause the clip continues where it was, so it ends 1 s after it began";

    s.Play();
    s.PlayOneShot("other");
    s.Stop();
    // No frame has run since Stop, so its effect must be immediate and cover the one-shot too.
    EXPECT_TRUE(SoundingClips().empty());

    // Deactivation stops everything; reactivating plays the clip again (play on awake).
    s.PlayOneShot("other");
    s.Play();
    s.Object().SetActive(false);
    EXPECT_TRUE(SoundingClips().empty());
    s.Object().SetActive(true);
    // Just the source's own clip returns; the one-shot cut off by the deactivation does not.
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"tone"}));

    s.PlayOneShot("other");
    engine->Destroy(s.Object());
    engine->Frame();
    EXPECT_TRUE(SoundingClips().empty());
}

TEST_F(Recording, WhenVoicesRunOutTheOldestOneShotGivesWayButSourcesKeepTheirs) {
    // With two voices, the looping music holds one and the one-shots compete for the other.
    StartSilent(2);
    AudioSource& music = AddSource("Music", "tone", {0, 0, 0}, 0);
    music.SetLoop(true);
    music.Play();
    AudioSource::PlayClipAt("other", {1, 0, 0});
    AudioSource::PlayClipAt("tone", {2, 0, 0});
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"tone", "tone"}));
    // Both remaining clips are called tone, so the position proves that the second is the later
    // one-shot.
    EXPECT_EQ(audio->ActiveSounds()[1].position.x, 2);

    AudioSource& voice = AddSource("Voice", "other", {0, 0, 0}, 0);
    // This takes the voice of the last one-shot, after which both voices belong to sources and the
    // next play finds none to take.
    voice.Play();
    AudioSource& late = AddSource("Late", "other", {0, 0, 0}, 0);
    LogCapture log;
    late.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_FALSE(late.IsPlaying());
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(audio->Plays().size(), 5u) << "a play that found no voice is still recorded";
}

// A long session plays sounds without end: the record keeps the latest ones, in order, in the
// room it took at the first play.
TEST_F(Recording, TheRecordKeepsTheLatestPlaysInTheRoomItTookFirst) {
    StartSilent(64, 8);
    AudioSource::PlayClipAt("tone", {0, 0, 0});
    // Address of the storage after the first play. If it stays the same, the record has not been
    // reallocated.
    const PlayRecord* room = audio->Plays().data();
    for (int i = 1; i < 40; ++i) {
        // The x coordinate carries the play's number and the clip name its parity, so each record
        // can be identified later.
        AudioSource::PlayClipAt(i % 2 ? "other" : "tone", {static_cast<float>(i), 0, 0});
        const std::vector<PlayRecord>& plays = audio->Plays();
        ASSERT_LE(plays.size(), 8u) << "after play " << i;
        // The record must grow by one per play up to 6 entries and may then vary between 6 and 8,
        // which leaves room for dropping more than one old entry at a time.
        ASSERT_GE(plays.size(), std::min<size_t>(static_cast<size_t>(i) + 1, 6))
            << "after play " << i;
        EXPECT_EQ(plays.data(), room) << "after play " << i;
        // Oldest first, ending with the play just made, none missing between.
        for (size_t k = 0; k < plays.size(); ++k) {
            // Counts back from the newest play: with i = 10 and 8 entries, k = 0 is play 3 and k =
            // 7 is play 10.
            const int number = i - static_cast<int>(plays.size() - 1 - k);
            EXPECT_EQ(plays[k].position.x, static_cast<float>(number)) << "after play " << i;
            EXPECT_EQ(plays[k].clip, number % 2 ? "other" : "tone") << "after play " << i;
        }
    }
}

TEST_F(Recording, AMissingSoundCardMeansSilentPlayWithOneWarning) {
    // Must exist before Start, since the warning is raised while the device is being opened.
    LogCapture log;
    AudioOptions o;
    o.device = AudioDeviceKind::Output;
    o.deviceName = "Arrowtime test: a sound card that is not there";
    o.synthesis = ClipSynthesis::OnFirstUse;
    Start(o);
    EXPECT_EQ(audio->Device(), AudioDeviceKind::Silent);
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_TRUE(log.Errors().empty());

    audio->AddClip(Tone("tone", 1000, 1.0f));
    AudioSource& s = AddSource("S", "tone", {0, 0, 0}, 0);
    s.Play();
    // The silent fallback still runs the timeline: half way through the 1 s clip the source is
    // playing.
    Run(0.5);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(audio->Plays().size(), 1u);
}

TEST_F(Recording, AnAuthoredSourcePlaysOnAwakeWithItsFieldsAndTheEnabledListenerIsHeard) {
    StartSilent();
    engine->StartSceneFromJson(Json::parse(R"({"objects": [
        {"name": "Player", "components": [{"type": "AudioListener", "enabled": false}]},
        {"name": "ActionCam", "components": [{"type": "AudioListener"}]},
        {"name": "Brook", "position": [3, 0, 4], "components": [{"type": "AudioSource",
            "clip": "tone", "volume": 0.5, "pitch": 0.75, "loop": true, "mute": true,
            "spatialBlend": 1, "minDistance": 2, "maxDistance": 20}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "other", "playOnAwake": false}]}
    ]})"));
    // Brook alone is recorded, as Quiet has playOnAwake off. Its play is stamped 0 on both clocks
    // and keeps the authored volume 0.5 despite the mute, which shows up only in the active
    // sound's volume below.
    ASSERT_EQ(audio->Plays().size(), 1u);
    ExpectRecord(audio->Plays()[0], {"tone", "Brook", 0.5f, 0.75f, true, {3, 0, 4}, 0, 0, false});
    // At pitch 0.75 one pass lasts about 1.33 s, so after 5 s only looping can keep the sound
    // alive.
    Run(5);
    const std::vector<ActiveSound> sounds = audio->ActiveSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(sounds[0].loop);
    EXPECT_EQ(sounds[0].volume, 0) << "muted";
    ASSERT_NE(audio->Listener(), nullptr);
    EXPECT_EQ(audio->Listener()->Object().Name(), "ActionCam");
}
