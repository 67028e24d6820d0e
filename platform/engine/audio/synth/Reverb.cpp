#include "platform/engine/audio/synth/Reverb.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine::synth {
namespace {

// Delay lengths in frames at 44.1 kHz; mutually prime-ish so the echoes do not line up.
constexpr std::array<int, 6> kCombs = {1116, 1277, 1422, 1188, 1356, 1491};
constexpr std::array<int, 2> kAllpassLeft = {556, 341};
constexpr std::array<int, 2> kAllpassRight = {579, 364};
// Input level into the combs, so the wet tail sits near the dry level at wet = 1.
constexpr float kInputGain = 0.05f;

template <class Line, size_t N>
void Allocate(std::array<Line, N>& lines, const std::array<int, N>& lengths, float scale) {
    for (size_t i = 0; i < N; ++i) {
        lines[i].buffer.assign(std::max(1, static_cast<int>(lengths[i] * scale)), 0.0f);
    }
}

// Runs body(bufferIndex, blockIndex, runLength) over count frames of a circular buffer in
// contiguous runs, so the inner loops carry no wrap test.
template <class Body>
void ForRuns(int& pos, int size, int count, Body&& body) {
    for (int done = 0; done < count;) {
        const int run = std::min(count - done, size - pos);
        body(pos, done, run);
        done += run;
        pos += run;
        if (pos == size) pos = 0;
    }
}

// One stretch of an all-pass that does not wrap. The shortest all-pass is longer than a block,
// so nothing in a run reads what the run wrote: no carried dependency, and it vectorises.
void AllpassRun(float* __restrict delay, float* __restrict io, int run) {
    int k = 0;
    for (; k + 8 <= run; k += 8) {
        for (int j = 0; j < 8; ++j) {
            const float delayed = delay[k + j];
            delay[k + j] = io[k + j] + delayed * 0.5f;
            io[k + j] = delayed - io[k + j];
        }
    }
    for (; k < run; ++k) {
        const float delayed = delay[k];
        delay[k] = io[k] + delayed * 0.5f;
        io[k] = delayed - io[k];
    }
}

}  // namespace

Reverb::Reverb(const ReverbSettings& s, int sampleRate)
    : feedback_(std::clamp(s.feedback, 0.0f, 0.95f)), damping_(std::clamp(s.damping, 0.0f, 1.0f)) {
    assert(s.size > 0.0f && "a reverb needs a positive size");
    const float scale = s.size * static_cast<float>(sampleRate) / 44100.0f;
    Allocate(combs_, kCombs, scale);
    Allocate(allpassLeft_, kAllpassLeft, scale);
    Allocate(allpassRight_, kAllpassRight, scale);
    // The longest comb loses -20 log10(feedback) dB per trip round it; damping only shortens it.
    const float tripSec = static_cast<float>(kCombs[5]) * s.size / 44100.0f;
    ringOutSec_ = 96.0f / (-20.0f * std::log10(std::max(feedback_, 0.01f))) * tripSec;
}

void Reverb::Combs(const float* in, float* left, float* right, int count) {
    const float keep = damping_, take = 1.0f - damping_, feedback = feedback_;
    // Scalar copies of the six filter states, so they live in registers.
    float f0 = combs_[0].filtered, f1 = combs_[1].filtered, f2 = combs_[2].filtered;
    float f3 = combs_[3].filtered, f4 = combs_[4].filtered, f5 = combs_[5].filtered;
    for (int done = 0; done < count;) {
        // A run in which no comb wraps.
        int run = count - done;
        for (const Line& c : combs_) run = std::min(run, static_cast<int>(c.buffer.size()) - c.pos);
        float* p0 = combs_[0].buffer.data() + combs_[0].pos;
        float* p1 = combs_[1].buffer.data() + combs_[1].pos;
        float* p2 = combs_[2].buffer.data() + combs_[2].pos;
        float* p3 = combs_[3].buffer.data() + combs_[3].pos;
        float* p4 = combs_[4].buffer.data() + combs_[4].pos;
        float* p5 = combs_[5].buffer.data() + combs_[5].pos;
        for (int k = 0; k < run; ++k) {
            const float x = in[done + k];
            auto tap = [&](float* p, float& f) {
                const float out = p[k];
                f = out * take + f * keep;
                p[k] = x + f * feedback;
                return out;
            };
            const float l = tap(p0, f0) + tap(p1, f1) + tap(p2, f2);
            const float r = tap(p3, f3) + tap(p4, f4) + tap(p5, f5);
            left[done + k] = l;
            right[done + k] = r;
        }
        for (Line& c : combs_) {
            c.pos += run;
            if (c.pos == static_cast<int>(c.buffer.size())) c.pos = 0;
        }
        done += run;
    }
    combs_[0].filtered = f0;
    combs_[1].filtered = f1;
    combs_[2].filtered = f2;
    combs_[3].filtered = f3;
    combs_[4].filtered = f4;
    combs_[5].filtered = f5;
}

void Reverb::Allpass(Line& line, float* io, int count) {
    float* buffer = line.buffer.data();
    ForRuns(line.pos, static_cast<int>(line.buffer.size()), count,
            [&](int at, int from, int run) { AllpassRun(buffer + at, io + from, run); });
}

void Reverb::Process(float* left, float* right, int count, float wet) {
    std::array<float, kBlock> in, l, r;
    for (int start = 0; start < count; start += kBlock) {
        const int n = std::min(kBlock, count - start);
        for (int i = 0; i < n; ++i) in[i] = (left[start + i] + right[start + i]) * kInputGain;
        Combs(in.data(), l.data(), r.data(), n);
        for (Line& a : allpassLeft_) Allpass(a, l.data(), n);
        for (Line& a : allpassRight_) Allpass(a, r.data(), n);
        if (wet == 0.0f) continue;
        for (int i = 0; i < n; ++i) {
            left[start + i] += wet * l[i];
            right[start + i] += wet * r[i];
        }
    }
}

void AddReverb(Stereo& sound, const ReverbSettings& settings, int sampleRate) {
    Reverb room(settings, sampleRate);
    room.Process(sound.left.data(), sound.right.data(), sound.Frames(), settings.wet);
}

void AddReverbToLoop(Stereo& loop, const ReverbSettings& settings, int sampleRate) {
    const int n = loop.Frames();
    if (n == 0) return;
    Reverb room(settings, sampleRate);
    // First the room hears enough of the loop's end for its memory to be the steady state.
    int warmup = Frames(room.RingOutSec(), sampleRate);
    int pos = (n - warmup % n) % n;
    while (warmup > 0) {
        const int run = std::min(warmup, n - pos);
        room.Process(loop.left.data() + pos, loop.right.data() + pos, run, 0.0f);
        warmup -= run;
        pos = 0;
    }
    room.Process(loop.left.data(), loop.right.data(), n, settings.wet);
}

}  // namespace engine::synth
