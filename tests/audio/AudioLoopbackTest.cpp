// What a player would hear, rendered through OpenAL's loopback device (48 kHz float stereo, HRTF
// and limiter off) and measured: distance law, pan side in the left-handed world, pitch against
// frequency and duration, pitch 0 as a pause, listener choice, volumes and the master volume.
#include <cmath>

#include "platform/engine/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audiotest;

namespace {

class Loopback : public AudioTest {
protected:
    void SetUp() override {
        AudioOptions o;
        o.device = AudioDeviceKind::Loopback;
        o.synthesis = ClipSynthesis::OnFirstUse;
        Start(o);
        ASSERT_EQ(audio->Device(), AudioDeviceKind::Loopback) << "the loopback device did not open";
        audio->AddClip(Tone("hum", 1000, 1.0f));
        audio->AddClip(Tone("beep", 1000, 0.25f));
        audio->AddClip(Tone("note", 1000, 0.3f));
    }

    /// What the next `seconds` of frames render.
    Stereo Capture(double seconds) {
        audio->TakeOutput();
        Run(seconds);
        return Split(audio->TakeOutput());
    }

    /// Level of a looping source after it has settled, both channels summed.
    double LevelOf(AudioSource& s) {
        s.SetLoop(true);
        s.Play();
        Run(0.05);
        const Stereo out = Capture(0.2);
        return Rms(out.left) + Rms(out.right);
    }

    void Remove(Component& c) {
        engine->Destroy(c.Object());
        engine->Frame();
    }
};

enum class Side { Left, Centre, Right };

Side SideOf(const Stereo& out) {
    const double l = Rms(out.left), r = Rms(out.right);
    EXPECT_GT(l + r, 0.01) << "nothing was heard";
    if (r > 2 * l) return Side::Right;
    if (l > 2 * r) return Side::Left;
    EXPECT_NEAR(l, r, 0.02 * (l + r)) << "neither centred nor clearly on one side";
    return Side::Centre;
}

const char* Name(Side s) {
    return s == Side::Left ? "left" : s == Side::Right ? "right" : "centre";
}

}  // namespace

TEST_F(Loopback, ThreeDSoundFollowsTheInverseClampedLawBetweenMinAndMaxDistance) {
    AddListener("Ears", {0, 0, 0});
    struct Case {
        float spatialBlend;
        float distance;  // m, straight ahead
        double gain;     // against the same kind of source at the minimum distance
    };
    const Case cases[] = {
        {1, 0.5f, 1.0},
        {1, 2, 0.5},
        {1, 5, 0.2},
        {1, 10, 0.1},
        {1, 20, 0.1},
        // 2D: no attenuation at any distance.
        {0, 20, 1.0},
    };
    auto level = [&](float blend, float distance) {
        AudioSource& s = AddSource("S", "hum", {0, 0, distance}, blend);
        s.minDistance = 1;
        s.maxDistance = 10;
        const double l = LevelOf(s);
        Remove(s);
        return l;
    };
    const double reference3d = level(1, 1), reference2d = level(0, 1);
    ASSERT_GT(reference3d, 0.05);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "blend " << c.spatialBlend << " at " << c.distance << " m");
        const double reference = c.spatialBlend > 0 ? reference3d : reference2d;
        EXPECT_NEAR(level(c.spatialBlend, c.distance) / reference, c.gain, 0.01);
    }
}

TEST_F(Loopback, ASourceIsHeardOnTheSideItIsOnInTheLeftHandedWorld) {
    struct Case {
        const char* what;
        Vec3 listener;
        float yaw;  // degrees; positive turns +Z towards +X
        Vec3 source;
        float spatialBlend;
        Side side;
    };
    const Case cases[] = {
        {"+X is on the right", {0, 0, 0}, 0, {3, 0, 0}, 1, Side::Right},
        {"-X is on the left", {0, 0, 0}, 0, {-3, 0, 0}, 1, Side::Left},
        {"+Z is straight ahead", {0, 0, 0}, 0, {0, 0, 3}, 1, Side::Centre},
        {"turned round, +X is on the left", {0, 0, 0}, 180, {3, 0, 0}, 1, Side::Left},
        {"facing +X, +Z is on the left", {0, 0, 0}, 90, {0, 0, 3}, 1, Side::Left},
        {"facing +X, -Z is on the right", {0, 0, 0}, 90, {0, 0, -3}, 1, Side::Right},
        {"the listener's position counts", {5, 0, 0}, 0, {3, 0, 0}, 1, Side::Left},
        {"2D is centred wherever it is", {0, 0, 0}, 0, {3, 0, 0}, 0, Side::Centre},
    };
    AudioListener& ears = AddListener("Ears", {0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ears.GetTransform().SetPositionAndRotation(c.listener, EulerToQuat({0, c.yaw, 0}));
        AudioSource& s = AddSource("S", "hum", c.source, c.spatialBlend);
        s.minDistance = 3;
        s.SetLoop(true);
        s.Play();
        const Side side = SideOf(Capture(0.1));
        EXPECT_EQ(side, c.side) << "heard on the " << Name(side);
        Remove(s);
    }
}

TEST_F(Loopback, PitchScalesTheFrequencyAndTheLengthOfWhatIsHeard) {
    // The beep is 0.25 s of 1 kHz.
    for (float pitch : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        AudioSource& s = AddSource("S", "beep", {0, 0, 0}, 0);
        s.SetPitch(pitch);
        audio->TakeOutput();
        s.Play();
        const Stereo out = Capture(1.0);
        const auto [from, to] = SoundingSpan(out.left);
        EXPECT_NEAR(static_cast<double>(to - from) / kRate, 0.25 / pitch, 0.003);
        EXPECT_NEAR(ZeroCrossingHz(out.left, from, to), 1000.0 * pitch, 10.0 * pitch);
        Remove(s);
    }
}

TEST_F(Loopback, APitchChangeOnAPlayingSourceTakesEffectAtOnce) {
    AudioSource& s = AddSource("S", "hum", {0, 0, 0}, 0);
    s.SetLoop(true);
    s.Play();
    Run(0.1);
    // A change that waited a frame would leave 1/12 of each window at the old pitch: 4-8 % off.
    for (float pitch : {2.0f, 0.5f, 1.5f}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        s.SetPitch(pitch);
        const Stereo out = Capture(12 * kFrame);
        EXPECT_NEAR(ZeroCrossingHz(out.left, 0, out.left.size()), 1000.0 * pitch, 20.0 * pitch);
    }
}

TEST_F(Loopback, PitchZeroPausesWithNoDcLevelAndTheClipResumesWhereItWas) {
    // The note is 0.3 s long.
    AudioSource& s = AddSource("S", "note", {0, 0, 0}, 0);
    s.Play();
    const Stereo before = Capture(0.1);
    EXPECT_EQ(SoundingSpan(before.left).second, before.left.size())
        << "sounding until the pitch drops";

    s.SetPitch(0);
    const Stereo held = Capture(0.2);
    EXPECT_LT(Peak(held.left) + Peak(held.right), 1e-6f)
        << "OpenAL at pitch 0 holds its last sample";
    EXPECT_TRUE(s.IsPlaying());

    s.SetPitch(1);
    const Stereo after = Capture(0.5);
    const auto [from, to] = SoundingSpan(after.left);
    EXPECT_LE(from, 2u) << "resumes at once";
    EXPECT_NEAR(static_cast<double>(to - from) / kRate, 0.2, 0.003)
        << "the 0.2 s left, not a restart";
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(Loopback, ThePlatformHearsThroughTheEnabledListener) {
    AudioListener& west = AddListener("West", {-5, 0, 0});
    AudioListener& east = AddListener("East", {5, 0, 0});
    east.SetEnabled(false);
    AudioSource& s = AddSource("S", "hum", {0, 0, 0}, 1);
    s.SetLoop(true);
    s.Play();
    EXPECT_EQ(SideOf(Capture(0.1)), Side::Right);
    EXPECT_TRUE(west.IsHeard());

    // The switch the game makes between the player camera and the action camera.
    west.SetEnabled(false);
    east.SetEnabled(true);
    EXPECT_EQ(SideOf(Capture(0.1)), Side::Left);
    EXPECT_EQ(audio->Listener(), &east);

    // With none enabled the platform keeps hearing from where the last listener was.
    east.SetEnabled(false);
    EXPECT_EQ(SideOf(Capture(0.1)), Side::Left);

    // Two enabled: the one enabled last is heard, and a warning says so once.
    LogCapture log;
    east.SetEnabled(true);
    west.SetEnabled(true);
    EXPECT_EQ(SideOf(Capture(0.1)), Side::Right);
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(Loopback, VolumeOneShotScaleMasterVolumeAndMuteSetTheLevel) {
    struct Case {
        float volume;
        float scale;
        float master;  // < 0: leave the master volume as it is
        bool muted;
        double gain;  // against the first row
    };
    const Case cases[] = {
        {1, 1, 1, false, 1.0},    {0.5f, 1, -1, false, 0.5},
        {1, 2, -1, false, 2.0},  // a one-shot may be louder than its source
        {1, 1, 0.5f, false, 0.5}, {1, 1, -1, true, 0.0},
        {1, 1, 0.25f, true, 0.0},  // a master change while muted stays muted
        {1, 1, -1, false, 0.25},   // unmuting brings back the master volume
    };
    AddListener("Ears", {0, 0, 0});
    AudioSource& s = AddSource("S", "hum", {0, 0, 0}, 0);
    double reference = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " scale " << c.scale
                                        << " master " << c.master << (c.muted ? " muted" : ""));
        s.SetVolume(c.volume);
        audio->Mute(c.muted);
        if (c.master >= 0) audio->SetMasterVolume(c.master);
        s.PlayOneShot("hum", c.scale);
        Run(0.05);
        const Stereo out = Capture(0.2);
        const double level = Rms(out.left) + Rms(out.right);
        if (reference == 0) reference = level;
        EXPECT_NEAR(level / reference, c.gain, 0.01);
        s.Stop();
    }
}

TEST_F(AudioTest, EveryGameClipIsSynthesisedAndUploadedAtStartUp) {
    LogCapture log;
    AudioOptions o;
    o.device = AudioDeviceKind::Loopback;
    Start(o);
    ASSERT_EQ(audio->Device(), AudioDeviceKind::Loopback);
    EXPECT_TRUE(log.Errors().empty());
    for (const std::string& name : synth::ClipNames()) {
        SCOPED_TRACE(name);
        const UploadedClip* clip = audio->Clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->sampleRate, kRate) << "clips are made at the device's rate";
        EXPECT_GT(clip->frames, 0);
        EXPECT_NE(clip->buffer, 0u);
    }
}
