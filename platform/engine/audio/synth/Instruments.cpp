#include "platform/engine/audio/synth/Instruments.h"

#include "platform/engine/audio/synth/Filters.h"
#include "platform/engine/audio/synth/Modal.h"
#include "platform/engine/audio/synth/Oscillators.h"
#include "platform/engine/audio/synth/Random.h"
#include "platform/engine/audio/synth/Resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace engine::synth {
namespace {

// Linear ramp over the first few milliseconds of a note, so no attack clicks.
float Attack(int frame, int attackFrames) {
    return frame < attackFrames ? static_cast<float>(frame) / attackFrames : 1.0f;
}

// Level after the key is let go: 1 while held, then an exponential fall.
class Release {
public:
    Release(int heldFrames, float tauSec, float sampleRate)
        : heldFrames_(heldFrames), decay_(tauSec, sampleRate) {}
    float Next(int frame) { return frame < heldFrames_ ? 1.0f : decay_.Next(); }

private:
    int heldFrames_;
    Decay decay_;
};

// One cycle of a steady tone, read with linear interpolation.
class Wavetable {
public:
    static constexpr int kSize = 1024;
    // Phase is a 32-bit fraction of a cycle: it wraps by itself, and the top 10 bits index.
    static constexpr int kFractionBits = 22;
    static uint32_t Increment(float hz, float sampleRate) {
        return static_cast<uint32_t>(static_cast<double>(hz) / sampleRate * 4294967296.0);
    }
    float At(uint32_t phase) const {
        const uint32_t index = phase >> kFractionBits;
        const float frac = static_cast<float>(phase & ((1u << kFractionBits) - 1)) *
                           (1.0f / static_cast<float>(1u << kFractionBits));
        return table_[index] + (table_[index + 1] - table_[index]) * frac;
    }
    /// Adds a harmonic (a whole number of cycles per table) of the given amplitude.
    void AddHarmonic(int harmonic, float amplitude) {
        Rotor rotor(static_cast<float>(harmonic) / kSize);
        for (int i = 0; i < kSize; ++i) table_[i] += amplitude * rotor.Next();
        table_[kSize] = table_[0];
    }

private:
    // One guard entry so At never wraps.
    std::array<float, kSize + 1> table_{};
};

// The pad's steady tone: a saw's harmonics (1/n) through a warm two-pole low-pass at 1.3 kHz
// and a gentle one-pole at 2.4 kHz. A table of it costs far less per sample than filtering saws.
Wavetable PadTone(float hz, float sr) {
    Wavetable table;
    for (int n = 1; n * hz < 0.45f * sr && n < Wavetable::kSize / 4; ++n) {
        const float f = static_cast<float>(n) * hz;
        const float warm = 1.0f / std::sqrt(1.0f + std::pow(f / 1300.0f, 4.0f));
        const float soft = 1.0f / std::sqrt(1.0f + (f / 2400.0f) * (f / 2400.0f));
        const float amplitude = warm * soft / static_cast<float>(n);
        if (amplitude < 1e-3f) break;
        table.AddHarmonic(n, amplitude);
    }
    return table;
}

}  // namespace

Mono ElectricPiano(float hz, float heldSec, int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    const int held = Frames(heldSec, sampleRate);
    Mono out(held + Frames(0.45f, sampleRate));
    const float inc = hz / sr;
    SineOsc carrier;
    Rotor modulator(inc);
    // The tine's short bright ping at the fourteenth harmonic, where it fits below Nyquist.
    Rotor tine(14.0f * inc < 0.45f ? 14.0f * inc : 0.0f);
    // Higher notes get less modulation and a shorter ring, as on the real instrument.
    const float weight = std::sqrt(std::clamp(261.6f / hz, 0.5f, 2.0f));
    Decay brightness(0.16f, sr), body(1.2f * weight, sr), tineEnv(0.025f, sr);
    Release release(held, 0.08f, sr);
    const int attack = Frames(0.003f, sampleRate);
    const int tineFrames = Frames(0.25f, sampleRate);
    const float depth = weight * 0.5f / std::numbers::pi_v<float>;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const float index = depth * (0.3f + 1.5f * brightness.Next());
        const float tone = SineCycles(carrier.Phase() + index * modulator.Next());
        carrier.Advance(inc);
        const float ping = i < tineFrames ? 0.1f * tineEnv.Next() * tine.Next() : 0.0f;
        out[i] = Attack(i, attack) * body.Next() * release.Next(i) * (tone + ping);
    }
    return out;
}

Mono Marimba(float hz, float /*heldSec*/, int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    const float tau = 0.42f * std::sqrt(std::clamp(440.0f / hz, 0.25f, 4.0f));
    Mono out(Frames(6.0f * tau, sampleRate), 0.0f);
    const std::array<Mode, 3> modes = {
        {{hz, 1.0f, tau}, {3.93f * hz, 0.28f, 0.2f * tau}, {9.2f * hz, 0.06f, 0.08f * tau}}};
    AddModes(out, 0, modes, sr);
    Rng rng(0x3A51);
    AddBurst(out, 0, {BiquadKind::Lowpass, 2200.0f, 0.7f, 0.12f, 0.002f}, sr, rng);
    return out;
}

Mono Bass(float hz, float heldSec, int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    const int held = Frames(heldSec, sampleRate);
    Mono out(held + Frames(0.25f, sampleRate));
    const float inc = hz / sr;
    Rotor first(inc), second(2.0f * inc), third(3.0f * inc);
    Decay pluck(0.12f, sr);
    Release release(held, 0.05f, sr);
    const int attack = Frames(0.006f, sampleRate);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        // The pluck adds upper harmonics and level that fade into a rounder sustain.
        const float p = pluck.Next();
        const float edge = 0.15f + 0.35f * p;
        const float tone = first.Next() + edge * second.Next() + 0.5f * edge * third.Next();
        out[i] = Attack(i, attack) * (0.75f + 0.25f * p) * release.Next(i) * tone;
    }
    return out;
}

Mono Harp(float hz, float /*heldSec*/, int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(1.6f, sampleRate));
    Rng rng(0x4A49);
    PluckedString string(
        {.freqHz = hz, .decaySec = 1.6f, .brightness = 0.35f, .pickPosition = 0.27f}, sr, rng);
    const int attack = Frames(0.002f, sampleRate);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        out[i] = Attack(i, attack) * string.Next();
    }
    return out;
}

Stereo PadChord(std::span<const float> midi, float heldSec, int outputRate) {
    // The pad is dark enough to be made at half the rate it is asked for.
    const int sampleRate = outputRate % 2 == 0 && outputRate >= 16000 ? outputRate / 2 : outputRate;
    const float sr = static_cast<float>(sampleRate);
    const int held = Frames(heldSec, sampleRate);
    Stereo out(held + Frames(1.5f, sampleRate));
    std::vector<Wavetable> tones;
    for (float m : midi) tones.push_back(PadTone(MidiToHz(m), sr));
    // Each side detunes its notes the other way, which is what makes the pad wide.
    constexpr std::array<float, 2> kDetune = {0.9965f, 1.0035f};
    const float attackFrames = 0.8f * sr;
    Mono swell(out.Frames());
    {
        Release release(held, 0.3f, sr);
        for (int i = 0; i < out.Frames(); ++i) {
            const float rise =
                SineCycles(0.25f * std::min(1.0f, static_cast<float>(i) / attackFrames));
            swell[i] = rise * rise * release.Next(i);
        }
    }
    for (int side = 0; side < 2; ++side) {
        Mono& dst = side == 0 ? out.left : out.right;
        // One note at a time, so each pass keeps its phase in a register.
        for (size_t n = 0; n < tones.size(); ++n) {
            uint32_t phase = 0x5EC0'0000u * static_cast<uint32_t>(n + side);
            const uint32_t inc =
                Wavetable::Increment(MidiToHz(midi[n]) * kDetune[(n + side) % 2], sr);
            for (int i = 0; i < out.Frames(); ++i) {
                dst[i] += tones[n].At(phase);
                phase += inc;
            }
        }
        for (int i = 0; i < out.Frames(); ++i) dst[i] *= swell[i];
    }
    ToOutputRate(out, sampleRate, outputRate, Edges::Silence);
    return out;
}

Mono Kick(float /*hz*/, float /*heldSec*/, int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(0.7f, sampleRate), 0.0f);
    SineOsc osc;
    Decay level(0.13f, sr), drop(0.03f, sr);
    const int attack = Frames(0.002f, sampleRate);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const float hz = 48.0f + 72.0f * drop.Next();
        out[i] = Attack(i, attack) * level.Next() * osc.Next(hz / sr);
    }
    Rng rng(0x4B1C);
    AddBurst(out, 0, {BiquadKind::Lowpass, 3000.0f, 0.7f, 0.25f, 0.002f}, sr, rng);
    return out;
}

Mono Snare(float /*hz*/, float /*heldSec*/, int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(0.4f, sampleRate), 0.0f);
    Rng rng(0x5A4E);
    AddBurst(out, 0, {BiquadKind::Bandpass, 2100.0f, 0.6f, 1.0f, 0.065f}, sr, rng);
    constexpr std::array<Mode, 2> kShell = {{{190.0f, 0.35f, 0.04f}, {335.0f, 0.18f, 0.03f}}};
    AddModes(out, 0, kShell, sr);
    return out;
}

Mono HiHat(float /*hz*/, float /*heldSec*/, int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(0.2f, sampleRate), 0.0f);
    Rng rng(0x4A7);
    AddBurst(out, 0, {BiquadKind::Highpass, 7500.0f, 0.7f, 1.0f, 0.022f}, sr, rng);
    return out;
}

Mono Shaker(float /*hz*/, float /*heldSec*/, int sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    Mono out(Frames(0.16f, sampleRate));
    Rng rng(0x54A);
    Biquad bright(BiquadKind::Bandpass, 5500.0f, 1.2f, sr);
    Decay fall(0.03f, sr);
    const int swellFrames = Frames(0.012f, sampleRate);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const float level = i < swellFrames ? static_cast<float>(i) / swellFrames : fall.Next();
        out[i] = level * bright.Process(rng.Bipolar());
    }
    return out;
}

}  // namespace engine::synth
