// The two music loops, both four bars of 4/4 in C major / A minor.
//   music_menu:  96 bpm, C - Am - F - G, electric piano comping, round bass, a marimba tune,
//                soft kick, brushed snare and hats. 10 s.
//   music_level: 76 bpm, Am7 - Fmaj7 - C - G, slow pads, a harp arpeggio, a sparse piano tune
//                with echoes, shaker and a soft heartbeat kick. About 12.6 s.

#include "platform/engine/audio/synth/Instruments.h"
#include "platform/engine/audio/synth/LoopArrangement.h"
#include "platform/engine/audio/synth/Recipes.h"
#include "platform/engine/audio/synth/Resample.h"
#include "platform/engine/audio/synth/Reverb.h"
#include "platform/engine/audio/synth/Signal.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::synth {
namespace {

constexpr int kBars = 4;
constexpr int kBeatsPerBar = 4;
constexpr int kLoopBeats = kBars * kBeatsPerBar;

using Chord = std::array<float, 4>;

// Per bar: the chord's notes (a trailing 0 means a triad) and the bass root.
struct Bar {
    Chord chord;
    float root;
};

// Adds the room, brings the loop to the output rate and finishes it.
AudioClip Finish(std::string_view name, LoopArrangement& loop, const ReverbSettings& room,
                 int synthesisRate, int outputRate, float peak) {
    Stereo& mix = loop.Mix();
    AddReverbToLoop(mix, room, synthesisRate);
    return FinishLoop(name, synthesisRate, outputRate, std::move(mix), peak);
}

int NoteCount(const Chord& chord) {
    return chord[3] == 0.0f ? 3 : 4;
}

std::vector<Note> Comping(std::span<const Bar> bars) {
    // Hits on 1, the "and" of 2 and on 4: a gentle push without drums doing all the work. One
    // length for all, so each chord note is rendered once.
    constexpr std::array<std::array<float, 3>, 3> kHits = {
        {{0.0f, 1.25f, 0.9f}, {1.5f, 1.25f, 0.65f}, {3.0f, 1.25f, 0.75f}}};
    constexpr std::array<float, 4> kSpread = {-0.3f, 0.0f, 0.3f, 0.1f};
    std::vector<Note> notes;
    for (int b = 0; b < static_cast<int>(bars.size()); ++b) {
        for (const auto& [beat, length, velocity] : kHits) {
            for (int n = 0; n < NoteCount(bars[b].chord); ++n) {
                notes.push_back({b * 4.0f + beat, length, bars[b].chord[n], velocity, kSpread[n]});
            }
        }
    }
    return notes;
}

std::vector<Note> MenuBass(std::span<const Bar> bars) {
    std::vector<Note> notes;
    for (int b = 0; b < static_cast<int>(bars.size()); ++b) {
        const float root = bars[b].root;
        const float at = b * 4.0f;
        notes.push_back({at, 1.4f, root, 1.0f});
        notes.push_back({at + 1.5f, 0.45f, root, 0.7f});
        notes.push_back({at + 2.5f, 0.45f, root + 7.0f, 0.75f});
        notes.push_back({at + 3.0f, 0.9f, root, 0.85f});
    }
    return notes;
}

// The same figure every bar; velocities give the groove.
std::vector<Note> Pattern(std::span<const float> beats, std::span<const float> velocities,
                          float pan) {
    std::vector<Note> notes;
    for (int b = 0; b < kBars; ++b) {
        for (size_t i = 0; i < beats.size(); ++i) {
            notes.push_back({b * 4.0f + beats[i], 0.25f, 60.0f, velocities[i], pan});
        }
    }
    return notes;
}

std::vector<Note> MenuHats() {
    std::vector<float> beats, velocities;
    for (int i = 0; i < 8; ++i) {
        beats.push_back(0.5f * i);
        velocities.push_back(i % 2 == 0 ? 0.55f : 0.3f);
    }
    return Pattern(beats, velocities, 0.25f);
}

}  // namespace

AudioClip MakeMusicMenu(int outputRate) {
    const int sampleRate = HalfRate(outputRate);
    LoopArrangement loop(96.0f, kLoopBeats, sampleRate);
    constexpr std::array<Bar, kBars> kBarsMenu = {{{{60, 64, 67, 0}, 48},
                                                   {{60, 64, 69, 0}, 45},
                                                   {{60, 65, 69, 0}, 41},
                                                   {{59, 62, 67, 0}, 43}}};
    // The tune: G E G C' G | A G E E D | C D E A G | D E D B D, back round to G.
    constexpr std::array<Note, 20> kTune = {{
        {0.0f, 1.0f, 79},  {1.0f, 0.5f, 76},  {1.5f, 0.5f, 79},  {2.0f, 1.0f, 84},
        {3.0f, 1.0f, 79},  {4.0f, 1.0f, 81},  {5.0f, 0.5f, 79},  {5.5f, 0.5f, 76},
        {6.0f, 1.5f, 76},  {7.5f, 0.5f, 74},  {8.0f, 1.0f, 72},  {9.0f, 0.5f, 74},
        {9.5f, 0.5f, 76},  {10.0f, 1.0f, 81}, {11.0f, 1.0f, 79}, {12.0f, 0.5f, 74},
        {12.5f, 0.5f, 76}, {13.0f, 1.0f, 74}, {14.0f, 1.0f, 71}, {15.0f, 1.0f, 74},
    }};
    std::vector<Note> tune(kTune.begin(), kTune.end());
    for (Note& n : tune) n.pan = 0.15f;
    constexpr std::array<float, 2> kKickBeats = {0.0f, 2.0f};
    constexpr std::array<float, 2> kKickVel = {1.0f, 0.8f};
    constexpr std::array<float, 2> kSnareBeats = {1.0f, 3.0f};
    constexpr std::array<float, 2> kSnareVel = {0.8f, 0.9f};

    loop.AddPart(ElectricPiano, Comping(kBarsMenu), 0.16f);
    loop.AddPart(Bass, MenuBass(kBarsMenu), 0.33f);
    loop.AddPart(Marimba, tune, 0.3f);
    loop.AddPart(Kick, Pattern(kKickBeats, kKickVel, 0.0f), 0.5f);
    loop.AddPart(Snare, Pattern(kSnareBeats, kSnareVel, -0.1f), 0.12f);
    loop.AddPart(HiHat, MenuHats(), 0.07f);
    return Finish("music_menu", loop,
                  {.size = 1.0f, .feedback = 0.82f, .damping = 0.4f, .wet = 0.22f}, sampleRate,
                  outputRate, 0.75f);
}

namespace {

std::vector<Note> Arpeggio(std::span<const Bar> bars) {
    // Up through the chord and back, in eighths, an octave above the pad.
    constexpr std::array<int, 8> kOrder = {0, 1, 2, 3, 2, 1, 2, 1};
    std::vector<Note> notes;
    for (int b = 0; b < static_cast<int>(bars.size()); ++b) {
        const Chord& c = bars[b].chord;
        for (int i = 0; i < 8; ++i) {
            const int index = kOrder[i] % NoteCount(c);
            const float velocity = i == 0 ? 0.9f : (i % 2 == 0 ? 0.65f : 0.5f);
            const float pan = -0.4f + 0.8f * static_cast<float>(kOrder[i]) / 3.0f;
            notes.push_back({b * 4.0f + 0.5f * i, 0.5f, c[index] + 12.0f, velocity, pan});
        }
    }
    return notes;
}

// Adds two echoes of every note, ping-ponging left and right, three eighths apart.
std::vector<Note> WithEchoes(std::span<const Note> notes) {
    std::vector<Note> all(notes.begin(), notes.end());
    for (const Note& n : notes) {
        all.push_back({n.beat + 0.75f, n.lengthBeats, n.midi, 0.38f * n.velocity, -0.6f});
        all.push_back({n.beat + 1.5f, n.lengthBeats, n.midi, 0.16f * n.velocity, 0.6f});
    }
    return all;
}

}  // namespace

AudioClip MakeMusicLevel(int outputRate) {
    const int sampleRate = HalfRate(outputRate);
    LoopArrangement loop(76.0f, kLoopBeats, sampleRate);
    constexpr std::array<Bar, kBars> kBarsLevel = {{{{57, 60, 64, 67}, 45},
                                                    {{53, 60, 64, 69}, 41},
                                                    {{55, 60, 64, 67}, 48},
                                                    {{55, 59, 62, 67}, 43}}};
    for (int b = 0; b < kBars; ++b) {
        const Chord& c = kBarsLevel[b].chord;
        loop.AddStereo(PadChord({c.data(), static_cast<size_t>(NoteCount(c))},
                                4.0f * loop.BeatSec(), sampleRate),
                       b * 4.0f, 0.11f);
    }
    std::vector<Note> bass;
    for (int b = 0; b < kBars; ++b) {
        bass.push_back({b * 4.0f, 2.4f, kBarsLevel[b].root, 1.0f});
        bass.push_back({b * 4.0f + 2.5f, 1.3f, kBarsLevel[b].root + 7.0f, 0.7f});
    }
    // The tune: E D C | A C | G E | D B, long notes over the harp.
    constexpr std::array<Note, 10> kTune = {{{0.0f, 2.0f, 76, 1.0f, 0.1f},
                                             {2.0f, 1.0f, 74, 0.8f, 0.1f},
                                             {3.0f, 1.0f, 72, 0.8f, 0.1f},
                                             {4.0f, 3.0f, 69, 0.9f, 0.1f},
                                             {7.0f, 1.0f, 72, 0.7f, 0.1f},
                                             {8.0f, 2.0f, 79, 1.0f, 0.1f},
                                             {10.0f, 2.0f, 76, 0.8f, 0.1f},
                                             {12.0f, 3.0f, 74, 0.9f, 0.1f},
                                             {15.0f, 1.0f, 71, 0.7f, 0.1f},
                                             {15.5f, 0.5f, 74, 0.5f, 0.1f}}};
    constexpr std::array<float, 8> kShakeBeats = {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f};
    constexpr std::array<float, 8> kShakeVel = {0.5f,  0.25f, 0.35f, 0.25f,
                                                0.45f, 0.25f, 0.35f, 0.3f};
    constexpr std::array<float, 2> kKickBeats = {0.0f, 2.5f};
    constexpr std::array<float, 2> kKickVel = {1.0f, 0.55f};

    loop.AddPart(Bass, bass, 0.22f);
    loop.AddPart(Harp, Arpeggio(kBarsLevel), 0.2f);
    loop.AddPart(ElectricPiano, WithEchoes(kTune), 0.17f);
    loop.AddPart(Shaker, Pattern(kShakeBeats, kShakeVel, 0.3f), 0.05f);
    loop.AddPart(Kick, Pattern(kKickBeats, kKickVel, 0.0f), 0.3f);
    return Finish("music_level", loop,
                  {.size = 1.2f, .feedback = 0.85f, .damping = 0.45f, .wet = 0.32f}, sampleRate,
                  outputRate, 0.7f);
}

}  // namespace engine::synth
