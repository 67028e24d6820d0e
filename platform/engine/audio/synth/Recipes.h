#pragma once
// The recipe of every clip, one function each, grouped by family in the files of this folder.
// Each takes the sample rate and returns the finished clip named after it; each seeds its own
// random numbers, so a clip never depends on which clips were made before it.

#include "platform/engine/audio/Synth.h"

namespace engine::synth {

// BowSounds.cpp
AudioClip MakeBowDraw(int sampleRate);
AudioClip MakeBowRelease(int sampleRate);
AudioClip MakeArrowWhoosh(int sampleRate);

// ImpactSounds.cpp
AudioClip MakeHitWood(int sampleRate);
AudioClip MakeHitStone(int sampleRate);
AudioClip MakeHitFlesh(int sampleRate);
AudioClip MakePop(int sampleRate);
AudioClip MakeBreakFruit(int sampleRate);

// BreakSounds.cpp
AudioClip MakeBreakPottery(int sampleRate);
AudioClip MakeBreakGlass(int sampleRate);
AudioClip MakeBreakWood(int sampleRate);

// VoiceSounds.cpp
AudioClip MakePain(int sampleRate);
AudioClip MakeDeath(int sampleRate);

// UiSounds.cpp
AudioClip MakeHitMarker(int sampleRate);
AudioClip MakeUiClick(int sampleRate);
AudioClip MakeGemSuccess(int sampleRate);
AudioClip MakeGemError(int sampleRate);

// TimeSounds.cpp
AudioClip MakeBulletTimeIn(int sampleRate);
AudioClip MakeBulletTimeOut(int sampleRate);

// Music.cpp
AudioClip MakeMusicMenu(int sampleRate);
AudioClip MakeMusicLevel(int sampleRate);

// Ambience.cpp
AudioClip MakeAmbienceBirds(int sampleRate);

}  // namespace engine::synth
