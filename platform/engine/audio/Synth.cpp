/*
 * Serves clips from one constant table that pairs each name with its recipe function and its known
 * channel count, length and loop flag. MakeGameClips runs every row, MakeClip runs the row whose
 * name matches exactly, and FactsOf answers from the table without running a recipe. Both lookups
 * scan the rows in order.
 */
#include "platform/engine/audio/Synth.h"

#include "platform/engine/audio/synth/Recipes.h"

#include <array>
#include <cassert>

namespace engine {
namespace synth {
namespace {

struct Recipe {
    std::string_view name;
    AudioClip (*make)(int sampleRate);
    /// What the recipe makes at kFactsRate, without its samples (SynthTest checks every row
    /// against the recipe).
    int channels;
    // Counted per channel, so a stereo clip holds twice as many floats; 22050 frames at kFactsRate
    // last 0.5 s.
    int64_t frames;
    bool loopable;
};

// The game's clips in their published order; ClipNames and MakeGameClips follow it.
constexpr std::array<Recipe, 22> kRecipes = {{
    {"bow_draw", MakeBowDraw, 1, 27342, false},
    {"bow_release", MakeBowRelease, 1, 22050, false},
    {"arrow_whoosh", MakeArrowWhoosh, 1, 30870, false},
    {"hit_wood", MakeHitWood, 1, 14994, false},
    {"hit_stone", MakeHitStone, 1, 13230, false},
    {"hit_flesh", MakeHitFlesh, 1, 13230, false},
    {"break_pottery", MakeBreakPottery, 1, 37485, false},
    {"break_glass", MakeBreakGlass, 1, 57330, false},
    {"break_wood", MakeBreakWood, 1, 33075, false},
    {"hit_marker", MakeHitMarker, 2, 3969, false},
    {"pain", MakePain, 1, 18522, false},
    {"death", MakeDeath, 1, 66150, false},
    {"bullet_time_in", MakeBulletTimeIn, 2, 61740, false},
    {"bullet_time_out", MakeBulletTimeOut, 2, 52920, false},
    {"ui_click", MakeUiClick, 2, 2205, false},
    {"gem_success", MakeGemSuccess, 2, 52920, false},
    {"gem_error", MakeGemError, 2, 19845, false},
    {"pop", MakePop, 1, 13230, false},
    {"break_fruit", MakeBreakFruit, 1, 26460, false},
    {"music_menu", MakeMusicMenu, 2, 441000, true},
    {"music_level", MakeMusicLevel, 2, 557052, true},
    {"ambience_birds", MakeAmbienceBirds, 2, 529200, true},
}};

void CheckSampleRate(int sampleRate) {
    assert(sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate &&
           "clips are synthesised at 22050..192000 Hz; pass the device's output rate");
    (void)sampleRate;
}

AudioClip Make(const Recipe& recipe, int sampleRate) {
    AudioClip clip = recipe.make(sampleRate);
    // Lookups match the table's name while the clip carries its own, so the two must agree.
    assert(clip.name == recipe.name && "a recipe named its clip differently from its table row");
    return clip;
}

}  // namespace

std::vector<AudioClip> MakeGameClips(int sampleRate) {
    CheckSampleRate(sampleRate);
    std::vector<AudioClip> clips;
    clips.reserve(kRecipes.size());
    for (const Recipe& recipe : kRecipes) clips.push_back(Make(recipe, sampleRate));
    return clips;
}

std::optional<AudioClip> MakeClip(std::string_view name, int sampleRate) {
    CheckSampleRate(sampleRate);
    for (const Recipe& recipe : kRecipes) {
        if (recipe.name == name) return Make(recipe, sampleRate);
    }
    return std::nullopt;
}

std::optional<ClipFacts> FactsOf(std::string_view name, int sampleRate) {
    // Tested before the name, so nullopt at another rate does not tell whether the clip exists.
    if (sampleRate != kFactsRate) return std::nullopt;
    for (const Recipe& recipe : kRecipes) {
        if (recipe.name == name) return ClipFacts{recipe.channels, recipe.frames, recipe.loopable};
    }
    return std::nullopt;
}

const std::vector<std::string>& ClipNames() {
    // Built on the first call; C++ initialises a static local once even when threads race to it.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Recipe& recipe : kRecipes) n.emplace_back(recipe.name);
        return n;
    }();
    return names;
}

}  // namespace synth

float AudioClip::Duration() const {
    if (channels <= 0 || sampleRate <= 0) return 0.0f;
    // Whole frames are counted first: 88200 stereo samples make 44100 frames, or 1 s at 44100 Hz.
    // The check above keeps both divisors positive.
    return static_cast<float>(samples.size() / channels) / static_cast<float>(sampleRate);
}

}  // namespace engine
