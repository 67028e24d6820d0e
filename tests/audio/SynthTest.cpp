// Tests of the clip synthesiser: the analysis helpers on hand-made signals; the loop machinery
// (a loop must be exactly periodic, which a seam check on a busy mix cannot prove); every game
// clip against the quality rules (level, DC, clean edges, seamless loops, determinism) at
// several sample rates; properties the sound design promises (pitch directions, brightness
// order, stereo width, durations the game was designed around).

#include "platform/engine/audio/Synth.h"
#include "platform/engine/audio/synth/Filters.h"
#include "platform/engine/audio/synth/Instruments.h"
#include "platform/engine/audio/synth/LoopArrangement.h"
#include "platform/engine/audio/synth/Resample.h"
#include "platform/engine/audio/synth/Reverb.h"
#include "platform/engine/audio/synth/Signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr int kRate = 44100;
const std::vector<int> kRates = {kRate, synth::kMinSampleRate, 48000};

// The whole set at a rate, made once per test process (it is slow under the sanitizers).
const std::vector<AudioClip>& ClipsAt(int sampleRate) {
    static std::map<int, std::vector<AudioClip>> cache;
    auto it = cache.find(sampleRate);
    if (it == cache.end()) it = cache.emplace(sampleRate, synth::MakeGameClips(sampleRate)).first;
    return it->second;
}

// One clip, made alone and once per test process: each case of the per-clip rules runs in a
// process of its own, and making the whole set for it would cost twenty times its own clip.
// A clip made alone equals its entry in the set (OneClipAloneEqualsItsPlaceInTheSet).
const AudioClip& GameClip(const std::string& name, int sampleRate = kRate) {
    static std::map<std::pair<std::string, int>, AudioClip> cache;
    const auto key = std::make_pair(name, sampleRate);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::optional<AudioClip> made = synth::MakeClip(name, sampleRate);
    if (!made) {
        ADD_FAILURE() << "no clip named " << name;
        static const AudioClip empty;
        return empty;
    }
    return cache.emplace(key, std::move(*made)).first->second;
}

size_t FrameCount(const AudioClip& clip) {
    return clip.samples.size() / clip.channels;
}

float At(const AudioClip& clip, size_t frame, int channel) {
    return clip.samples[frame * clip.channels + channel];
}

// A sine (plus an optional constant) in every channel.
AudioClip Tone(float hz, float amplitude, float seconds, int channels = 1, float offset = 0.0f) {
    AudioClip clip;
    clip.channels = channels;
    const int frames = static_cast<int>(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        const double phase = 2.0 * std::numbers::pi * hz * i / kRate;
        for (int c = 0; c < channels; ++c) {
            clip.samples.push_back(offset + amplitude * static_cast<float>(std::sin(phase)));
        }
    }
    return clip;
}

// Frames [from, to) of a clip, as a clip of its own.
AudioClip Slice(const AudioClip& clip, float fromSec, float toSec) {
    AudioClip part = clip;
    const size_t from = static_cast<size_t>(fromSec * clip.sampleRate) * clip.channels;
    const size_t to =
        std::min(clip.samples.size(), static_cast<size_t>(toSec * clip.sampleRate) * clip.channels);
    part.samples.assign(clip.samples.begin() + from, clip.samples.begin() + to);
    return part;
}

// Largest |x[k + 1] - x[k]| of a channel over frames [from, to).
float LargestStep(const AudioClip& clip, int channel, size_t from, size_t to) {
    float largest = 0.0f;
    for (size_t k = from; k + 1 < to; ++k) {
        largest = std::max(largest, std::abs(At(clip, k + 1, channel) - At(clip, k, channel)));
    }
    return largest;
}

// Whether the wrap from the last frame to the first is no bigger a step than the signal takes
// anyway around it: within 1.5 times the largest step in the 2 ms either side of the seam.
bool SeamIsSmooth(const AudioClip& clip) {
    const size_t frames = FrameCount(clip);
    const size_t window = static_cast<size_t>(0.002 * clip.sampleRate);
    for (int c = 0; c < clip.channels; ++c) {
        const float seam = std::abs(At(clip, 0, c) - At(clip, frames - 1, c));
        const float around = std::max(LargestStep(clip, c, 0, window),
                                      LargestStep(clip, c, frames - window, frames));
        if (seam > 1.5f * around) return false;
    }
    return true;
}

// Largest |sample| over the first or the last `seconds` of a clip.
float EdgePeak(const AudioClip& clip, float seconds, bool head) {
    const size_t count = static_cast<size_t>(seconds * clip.sampleRate) * clip.channels;
    float peak = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const size_t index = head ? i : clip.samples.size() - 1 - i;
        peak = std::max(peak, std::abs(clip.samples[index]));
    }
    return peak;
}

// ---------------------------------------------------------------------------------------------
// AnalyseClip on signals whose figures are known.

TEST(ClipAnalysis, SineReadsItsAmplitudeAndFrequency) {
    const ClipStats stats = AnalyseClip(Tone(440.0f, 0.5f, 1.0f));
    EXPECT_NEAR(stats.peak, 0.5f, 1e-3f);
    EXPECT_NEAR(stats.rms, 0.5f / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(stats.dcOffset, 0.0f, 1e-4f);
    EXPECT_NEAR(stats.zeroCrossingHz, 440.0f, 2.0f);
}

TEST(ClipAnalysis, OffsetShowsAsDc) {
    const ClipStats stats = AnalyseClip(Tone(100.0f, 0.2f, 1.0f, 1, -0.1f));
    EXPECT_NEAR(stats.dcOffset, -0.1f, 1e-3f);
    EXPECT_NEAR(stats.peak, 0.3f, 1e-3f);
}

TEST(ClipAnalysis, StereoTakesTheLouderChannel) {
    AudioClip clip = Tone(300.0f, 0.8f, 0.5f, 2);
    // Quieten the left channel and give it an offset; the right one carries the peak.
    for (size_t i = 0; i < clip.samples.size(); i += 2)
        clip.samples[i] = 0.1f * clip.samples[i] + 0.05f;
    const ClipStats stats = AnalyseClip(clip);
    EXPECT_NEAR(stats.peak, 0.8f, 1e-3f);
    EXPECT_NEAR(stats.dcOffset, 0.05f, 1e-3f);
    EXPECT_NEAR(AnalyseClip(Tone(300.0f, 0.8f, 0.5f, 2)).zeroCrossingHz,
                AnalyseClip(Tone(300.0f, 0.8f, 0.5f, 1)).zeroCrossingHz, 1e-3f);
}

TEST(ClipAnalysis, FaintWigglesDoNotCountAsCrossings) {
    // Half a second of a 200 Hz tone, then half a second of a tiny buzz at the Nyquist rate.
    AudioClip clip = Tone(200.0f, 0.5f, 0.5f);
    for (int i = 0; i < kRate / 2; ++i) clip.samples.push_back(i % 2 == 0 ? 1e-3f : -1e-3f);
    EXPECT_NEAR(AnalyseClip(clip).zeroCrossingHz, 100.0f, 2.0f);
}

TEST(ClipAnalysis, SeamOfWholeAndBrokenPeriods) {
    // 1 s of 441 Hz is exactly 441 cycles at 44.1 kHz; 440.25 Hz stops at a crest, a quarter
    // cycle short, so the loop would drop from the crest straight to zero.
    const AudioClip whole = Tone(441.0f, 0.5f, 1.0f);
    const AudioClip broken = Tone(440.25f, 0.5f, 1.0f);
    EXPECT_LT(AnalyseClip(whole).loopSeamJump, 0.04f);
    EXPECT_TRUE(SeamIsSmooth(whole));
    EXPECT_GT(AnalyseClip(broken).loopSeamJump, 0.4f);
    EXPECT_FALSE(SeamIsSmooth(broken));
}

TEST(ClipAnalysis, EmptyClipIsAllZero) {
    const ClipStats stats = AnalyseClip(AudioClip{});
    EXPECT_EQ(stats.peak, 0.0f);
    EXPECT_EQ(stats.rms, 0.0f);
    EXPECT_EQ(stats.zeroCrossingHz, 0.0f);
    EXPECT_EQ(AudioClip{}.Duration(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Loop machinery. A loop is periodic when moving its content round it moves the result round
// it the same way: a note tail cut at the end, or a reverb or filter that starts cold at frame
// 0, breaks that.

synth::Mono Rotated(const synth::Mono& m, int by) {
    synth::Mono out(m.size());
    const int n = static_cast<int>(m.size());
    for (int i = 0; i < n; ++i) out[((i + by) % n + n) % n] = m[i];
    return out;
}

float LargestDifference(const synth::Mono& a, const synth::Mono& b) {
    float largest = 0.0f;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// Six beats of 120 bpm at 22.05 kHz: a harp note and a piano note that ring over the seam, in
// a room, shifted by `shift` beats.
synth::Stereo ShortLoop(float shift) {
    constexpr int kLoopRate = 22050;
    synth::LoopArrangement loop(120.0f, 6, kLoopRate);
    const synth::Note harp[] = {{5.5f + shift, 0.5f, 67.0f, 1.0f, -0.5f}};
    const synth::Note piano[] = {{4.0f + shift, 1.5f, 60.0f, 0.8f, 0.4f}};
    loop.AddPart(synth::Harp, harp, 0.5f);
    loop.AddPart(synth::ElectricPiano, piano, 0.3f);
    synth::AddReverbToLoop(loop.Mix(), {.feedback = 0.85f, .wet = 0.5f}, kLoopRate);
    return loop.Mix();
}

TEST(LoopMachinery, MovingTheScoreMovesTheLoop) {
    const synth::Stereo original = ShortLoop(0.0f);
    const synth::Stereo earlier = ShortLoop(-3.0f);
    // Three beats at 120 bpm and 22.05 kHz are 33075 frames.
    const int shift = 33075;
    const float peak = synth::PeakOf(original.left.data(), original.Frames());
    ASSERT_GT(peak, 0.0f);
    EXPECT_LT(LargestDifference(Rotated(earlier.left, shift), original.left), 1e-4f * peak);
    EXPECT_LT(LargestDifference(Rotated(earlier.right, shift), original.right), 1e-4f * peak);
}

TEST(LoopMachinery, FiltersRunRoundTheLoop) {
    // A click just before the end of a loop: a resonant filter rings on past the seam.
    synth::Mono click(8000, 0.0f), moved(8000, 0.0f);
    click[7990] = 1.0f;
    moved[3990] = 1.0f;
    auto filter = [](synth::Mono& m) {
        synth::Biquad ring(synth::BiquadKind::Bandpass, 440.0f, 20.0f, 22050.0f);
        synth::RunRoundLoop(static_cast<int>(m.size()), 22050, [&](int i, bool write) {
            const float y = ring.Process(m[i]);
            if (write) m[i] = y;
        });
    };
    filter(click);
    filter(moved);
    EXPECT_GT(std::abs(click[100]), 1e-3f) << "the ringing should have wrapped to the start";
    EXPECT_LT(LargestDifference(Rotated(moved, 4000), click), 1e-6f);
}

TEST(LoopMachinery, DoublingTheRateKeepsTheLoopPeriodic) {
    synth::Mono loop(1000);
    for (size_t i = 0; i < loop.size(); ++i) {
        loop[i] = std::sin(0.05f * static_cast<float>(i * i % 997));
    }
    const synth::Mono doubled = synth::Upsample(loop, synth::Edges::Loop);
    const synth::Mono doubledMoved = synth::Upsample(Rotated(loop, 123), synth::Edges::Loop);
    ASSERT_EQ(doubled.size(), 2 * loop.size());
    EXPECT_EQ(LargestDifference(Rotated(doubled, 246), doubledMoved), 0.0f);
    // The original samples stay where they were; only the points between are new.
    for (size_t i = 0; i < loop.size(); ++i) ASSERT_EQ(doubled[2 * i], loop[i]);
}

TEST(LoopMachinery, DoublingAOneShotTreatsItsSurroundingsAsSilence) {
    // A one-shot that does not start or end at zero, doubled with silent edges, must come out
    // as the same sound set in a loop of silence and doubled round that loop.
    synth::Mono shot(64);
    for (size_t i = 0; i < shot.size(); ++i) shot[i] = 0.1f + 0.8f * static_cast<float>(i) / 63.0f;
    synth::Mono inSilence(32, 0.0f);
    inSilence.insert(inSilence.begin() + 16, shot.begin(), shot.end());
    const synth::Mono alone = synth::Upsample(shot, synth::Edges::Silence);
    const synth::Mono looped = synth::Upsample(inSilence, synth::Edges::Loop);
    ASSERT_EQ(alone.size(), 128u);
    EXPECT_EQ(LargestDifference(alone, synth::Mono(looped.begin() + 32, looped.begin() + 160)),
              0.0f);
    EXPECT_GT(LargestDifference(alone, synth::Upsample(shot, synth::Edges::Loop)), 0.01f);
}

// ---------------------------------------------------------------------------------------------
// The set as a whole.

TEST(ClipSet, HasEveryClipTheGameAsksFor) {
    const std::vector<std::string> expected = {"bow_draw",       "bow_release",
                                               "arrow_whoosh",   "hit_wood",
                                               "hit_stone",      "hit_flesh",
                                               "break_pottery",  "break_glass",
                                               "break_wood",     "hit_marker",
                                               "pain",           "death",
                                               "bullet_time_in", "bullet_time_out",
                                               "ui_click",       "gem_success",
                                               "gem_error",      "pop",
                                               "break_fruit",    "music_menu",
                                               "music_level",    "ambience_birds"};
    EXPECT_EQ(synth::ClipNames(), expected);
}

TEST(ClipSet, GameClipsFollowTheNames) {
    const std::vector<AudioClip>& clips = ClipsAt(kRate);
    ASSERT_EQ(clips.size(), synth::ClipNames().size());
    for (size_t i = 0; i < clips.size(); ++i) {
        EXPECT_EQ(clips[i].name, synth::ClipNames()[i]);
        EXPECT_EQ(clips[i].sampleRate, kRate) << clips[i].name;
    }
}

TEST(ClipSet, UnknownNamesGiveNothing) {
    for (const char* name : {"", "Bow_Draw", "bow_draw ", "music", "hit", "ambience_bird"}) {
        EXPECT_FALSE(synth::MakeClip(name).has_value()) << '"' << name << '"';
    }
}

TEST(ClipSet, SameSamplesOnEveryCall) {
    const std::vector<AudioClip> again = synth::MakeGameClips(kRate);
    const std::vector<AudioClip>& first = ClipsAt(kRate);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(again[i].samples == first[i].samples) << first[i].name;
    }
}

TEST(ClipSet, OneClipAloneEqualsItsPlaceInTheSet) {
    // Each recipe seeds itself: making a clip on its own must not depend on the others.
    for (const AudioClip& clip : ClipsAt(kRate)) {
        const std::optional<AudioClip> alone = synth::MakeClip(clip.name, kRate);
        ASSERT_TRUE(alone.has_value()) << clip.name;
        EXPECT_TRUE(alone->samples == clip.samples) << clip.name;
        EXPECT_EQ(alone->channels, clip.channels) << clip.name;
        EXPECT_EQ(alone->loopable, clip.loopable) << clip.name;
    }
}

TEST(ClipSet, ClipsMadeOnSeveralThreadsAtOnceMatch) {
    // The audio system makes clips on worker threads; a shared scratch buffer would mix them.
    const std::vector<std::string>& names = synth::ClipNames();
    std::vector<AudioClip> made(names.size());
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            for (size_t i = w; i < names.size(); i += 4) made[i] = *synth::MakeClip(names[i]);
        });
    }
    for (std::thread& t : workers) t.join();
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(made[i].samples == ClipsAt(kRate)[i].samples) << names[i];
    }
}

TEST(ClipSet, NoTwoClipsAreTheSame) {
    std::set<std::vector<float>> seen;
    for (const AudioClip& clip : ClipsAt(kRate)) {
        EXPECT_TRUE(seen.insert(clip.samples).second) << clip.name << " repeats another clip";
    }
}

TEST(ClipSet, ExactlyTheMusicAndAmbienceLoop) {
    const std::set<std::string> loops = {"music_menu", "music_level", "ambience_birds"};
    for (const AudioClip& clip : ClipsAt(kRate)) {
        EXPECT_EQ(clip.loopable, loops.count(clip.name) == 1) << clip.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Quality rules, for every clip at every sample rate.

struct ClipCase {
    std::string name;
    int sampleRate;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name << " at " << c.sampleRate;
}

class EveryClip : public ::testing::TestWithParam<ClipCase> {
protected:
    const AudioClip& Clip() const { return GameClip(GetParam().name, GetParam().sampleRate); }
};

std::vector<ClipCase> AllCases() {
    std::vector<ClipCase> cases;
    for (int rate : kRates) {
        for (const std::string& name : synth::ClipNames()) cases.push_back({name, rate});
    }
    return cases;
}

TEST_P(EveryClip, IsWellFormed) {
    const AudioClip& clip = Clip();
    EXPECT_EQ(clip.sampleRate, GetParam().sampleRate);
    EXPECT_TRUE(clip.channels == 1 || clip.channels == 2);
    ASSERT_FALSE(clip.samples.empty());
    EXPECT_EQ(clip.samples.size() % clip.channels, 0u);
}

TEST_P(EveryClip, IsAudibleWithoutClipping) {
    const AudioClip& clip = Clip();
    for (float v : clip.samples) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_LE(std::abs(v), 1.0f);
    }
    const ClipStats stats = AnalyseClip(clip);
    EXPECT_LE(stats.peak, 0.98f);
    EXPECT_GE(stats.peak, 0.3f) << "normalised far below a usable level";
    EXPECT_GE(stats.rms, 0.02f) << "nearly silent";
    EXPECT_LE(std::abs(stats.dcOffset), 1e-3f);
}

TEST_P(EveryClip, JoinsWithoutAClick) {
    const AudioClip& clip = Clip();
    if (clip.loopable) {
        EXPECT_TRUE(SeamIsSmooth(clip)) << "jump " << AnalyseClip(clip).loopSeamJump;
        return;
    }
    // A one-shot starts from and ends in silence; a tenth of a millisecond in, it is still
    // barely moving (a few ms of fade at most reach full level).
    EXPECT_LE(std::abs(clip.samples.front()), 1e-3f);
    EXPECT_LE(std::abs(clip.samples.back()), 1e-3f);
    EXPECT_LE(EdgePeak(clip, 1e-4f, true), 0.05f);
    EXPECT_LE(EdgePeak(clip, 1e-4f, false), 0.05f);
}

TEST_P(EveryClip, LastsAsLongAtAnyRate) {
    const AudioClip& clip = Clip();
    const float reference = GameClip(GetParam().name, kRate).Duration();
    EXPECT_NEAR(clip.Duration(), reference, 0.01f * reference);
}

INSTANTIATE_TEST_SUITE_P(AllRates, EveryClip, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<ClipCase>& info) {
                             return info.param.name + "_" + std::to_string(info.param.sampleRate);
                         });

// ---------------------------------------------------------------------------------------------
// What the sound design promises.

TEST(ClipDesign, DurationsFitTheirUse) {
    struct Range {
        const char* name;
        float minSec, maxSec;
    };
    // From the design: the draw about 0.6 s, the twang 0.5 s, the whoosh 0.7 s, the bullet-time
    // swells about a second, the loops 8 to 16 s; impacts, ticks and clicks short.
    const Range ranges[] = {{"bow_draw", 0.45f, 0.8f},
                            {"bow_release", 0.35f, 0.65f},
                            {"arrow_whoosh", 0.5f, 0.9f},
                            {"bullet_time_in", 0.8f, 1.5f},
                            {"bullet_time_out", 0.8f, 1.5f},
                            {"music_menu", 8.0f, 16.0f},
                            {"music_level", 8.0f, 16.0f},
                            {"ambience_birds", 8.0f, 16.0f},
                            {"hit_wood", 0.1f, 0.5f},
                            {"hit_stone", 0.1f, 0.5f},
                            {"hit_flesh", 0.1f, 0.5f},
                            {"hit_marker", 0.02f, 0.15f},
                            {"ui_click", 0.01f, 0.1f},
                            {"pop", 0.05f, 0.4f},
                            {"break_fruit", 0.3f, 0.8f},
                            {"pain", 0.2f, 0.6f},
                            {"death", 0.8f, 2.5f}};
    for (const Range& r : ranges) {
        const float duration = GameClip(r.name).Duration();
        EXPECT_GE(duration, r.minSec) << r.name;
        EXPECT_LE(duration, r.maxSec) << r.name;
    }
}

TEST(ClipDesign, PositionalSoundsAreMonoAndMusicIsStereo) {
    // OpenAL only places mono buffers in the world; a stereo one would play unplaced.
    for (const char* name : {"arrow_whoosh", "hit_wood", "hit_stone", "hit_flesh", "break_pottery",
                             "break_glass", "break_wood", "pain", "death", "pop", "break_fruit"}) {
        EXPECT_EQ(GameClip(name).channels, 1) << name;
    }
    for (const char* name : {"music_menu", "music_level"}) {
        EXPECT_EQ(GameClip(name).channels, 2) << name;
    }
}

TEST(ClipDesign, StereoLoopsAreWide) {
    // Panned parts and the stereo room make the sides differ; a copied channel would not.
    for (const char* name : {"music_menu", "music_level", "ambience_birds"}) {
        const AudioClip& clip = GameClip(name);
        double mid = 0.0, side = 0.0;
        for (size_t i = 0; i < FrameCount(clip); ++i) {
            const double l = At(clip, i, 0), r = At(clip, i, 1);
            mid += (l + r) * (l + r);
            side += (l - r) * (l - r);
        }
        EXPECT_GT(side, 0.01 * mid) << name;
    }
}

TEST(ClipDesign, ChimeIsHighAndErrorBuzzIsLow) {
    const float chime = AnalyseClip(GameClip("gem_success")).zeroCrossingHz;
    const float buzz = AnalyseClip(GameClip("gem_error")).zeroCrossingHz;
    EXPECT_GT(chime, 600.0f);
    EXPECT_LT(buzz, 250.0f);
}

TEST(ClipDesign, ImpactsGoFromDullToBright) {
    const float flesh = AnalyseClip(GameClip("hit_flesh")).zeroCrossingHz;
    const float wood = AnalyseClip(GameClip("hit_wood")).zeroCrossingHz;
    const float stone = AnalyseClip(GameClip("hit_stone")).zeroCrossingHz;
    EXPECT_LT(flesh, wood);
    EXPECT_LT(wood, stone);
}

TEST(ClipDesign, BreaksGoFromWetFruitToRingingGlassAndAPopIsTheShortest) {
    const float fruit = AnalyseClip(GameClip("break_fruit")).zeroCrossingHz;
    const float pottery = AnalyseClip(GameClip("break_pottery")).zeroCrossingHz;
    const float glass = AnalyseClip(GameClip("break_glass")).zeroCrossingHz;
    EXPECT_LT(fruit, pottery);
    EXPECT_LT(pottery, glass);
    const float pop = GameClip("pop").Duration();
    for (const char* name : {"break_fruit", "break_pottery", "break_glass", "break_wood"})
        EXPECT_LT(pop, GameClip(name).Duration()) << name;
}

TEST(ClipDesign, BulletTimeSinksGoingInAndRisesComingOut) {
    for (int rate : kRates) {
        const AudioClip& in = GameClip("bullet_time_in", rate);
        const AudioClip& out = GameClip("bullet_time_out", rate);
        const float inHalf = 0.5f * in.Duration(), outHalf = 0.5f * out.Duration();
        EXPECT_GT(AnalyseClip(Slice(in, 0.0f, inHalf)).zeroCrossingHz,
                  1.5f * AnalyseClip(Slice(in, inHalf, in.Duration())).zeroCrossingHz)
            << rate;
        EXPECT_LT(1.5f * AnalyseClip(Slice(out, 0.0f, outHalf)).zeroCrossingHz,
                  AnalyseClip(Slice(out, outHalf, out.Duration())).zeroCrossingHz)
            << rate;
    }
}

TEST(ClipDesign, DeathOutlastsPain) {
    const AudioClip& pain = GameClip("pain");
    const AudioClip& death = GameClip("death");
    EXPECT_GT(death.Duration(), 2.0f * pain.Duration());
}

}  // namespace
}  // namespace engine
