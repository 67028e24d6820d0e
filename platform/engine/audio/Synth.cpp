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
};

// The game's clips in their published order; ClipNames and MakeGameClips follow it.
constexpr std::array<Recipe, 22> kRecipes = {{
    {"bow_draw", MakeBowDraw},
    {"bow_release", MakeBowRelease},
    {"arrow_whoosh", MakeArrowWhoosh},
    {"hit_wood", MakeHitWood},
    {"hit_stone", MakeHitStone},
    {"hit_flesh", MakeHitFlesh},
    {"break_pottery", MakeBreakPottery},
    {"break_glass", MakeBreakGlass},
    {"break_wood", MakeBreakWood},
    {"hit_marker", MakeHitMarker},
    {"pain", MakePain},
    {"death", MakeDeath},
    {"bullet_time_in", MakeBulletTimeIn},
    {"bullet_time_out", MakeBulletTimeOut},
    {"ui_click", MakeUiClick},
    {"gem_success", MakeGemSuccess},
    {"gem_error", MakeGemError},
    {"pop", MakePop},
    {"break_fruit", MakeBreakFruit},
    {"music_menu", MakeMusicMenu},
    {"music_level", MakeMusicLevel},
    {"ambience_birds", MakeAmbienceBirds},
}};

void CheckSampleRate(int sampleRate) {
    assert(sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate &&
           "clips are synthesised at 22050..192000 Hz; pass the device's output rate");
    (void)sampleRate;
}

AudioClip Make(const Recipe& recipe, int sampleRate) {
    AudioClip clip = recipe.make(sampleRate);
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

const std::vector<std::string>& ClipNames() {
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
    return static_cast<float>(samples.size() / channels) / static_cast<float>(sampleRate);
}

}  // namespace engine
