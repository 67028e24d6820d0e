#include "kit/screen/LevelFade.h"

#include <algorithm>

#include "kit/GameLink.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Time.h"

namespace kit {

void LevelFade::Reflect(TypeBuilder<LevelFade>& t) {
    t.Field("sceneName", &LevelFade::sceneName)
        .Field("fadeColor", &LevelFade::fadeColor)
        .Field("fadeLength", &LevelFade::fadeLength)
        .Field("fadeIn", &LevelFade::fadeIn);
}

void LevelFade::OnCreate() {
    // A ScreenFade already on the object keeps its own order and colour; one added here starts
    // transparent.
    ScreenFade* fade = GetComponent<ScreenFade>();
    if (!fade) {
        fade = &Object().AddComponent<ScreenFade>();
        fade->order = kFadeOrder;
        fade->color = {fadeColor.r, fadeColor.g, fadeColor.b, 0};
    }
    screen_ = fade;
}

void LevelFade::StartFade(std::string scene, Color color, float length, bool fadeInFlag) {
    sceneName = std::move(scene);
    fadeColor = color;
    fadeLength = length;
    fadeIn = fadeInFlag;
    // Two sequences would fight over the alpha, and the older one would destroy the object in the
    // middle of the new fade.
    StopAllSequences();
    running_ = true;
    if (fadeIn) {
        StartSequence(FadeInSequence(length));
    } else {
        StartSequence(FadeOutSequence(sceneName, length));
    }
}

float LevelFade::Alpha() const {
    const ScreenFade* fade = screen_.Get();
    return fade ? fade->color.a : 0.0f;
}

void LevelFade::SetAlpha(float alpha) {
    if (ScreenFade* fade = screen_.Get()) {
        fade->color = {fadeColor.r, fadeColor.g, fadeColor.b, Clamp01(alpha)};
    }
}

Sequence LevelFade::FadeInSequence(float length) {
    SetAlpha(1);
    double elapsed = 0;
    while (elapsed < length) {
        // Real time: a shot loosed while the level fades in drops into bullet time, which must
        // not keep the screen dim through the whole action camera. A long frame (the level's
        // load) counts no more than a game frame would.
        elapsed += std::min(Time::RealDelta(), TimeState::kMaxDelta);
        SetAlpha(1.0f - static_cast<float>(elapsed / length));
        co_await NextFrame{};
    }
    SetAlpha(0);
    running_ = false;
    Engine::Current().Destroy(Object());
}

Sequence LevelFade::FadeOutSequence(std::string scene, float length) {
    SetAlpha(0);
    double elapsed = 0;
    while (elapsed < length) {
        elapsed += Time::Delta();
        SetAlpha(static_cast<float>(elapsed / length));
        co_await NextFrame{};
    }
    SetAlpha(1);
    if (GameLink* link = CurrentGameLink()) link->ShowInterstitial();
    Engine::Current().LoadScene(scene);
    co_await WaitGame{1};
    // Still here: the fade outlived the old scene (it was kept across the load, or the load
    // failed), so it takes itself off the screen.
    running_ = false;
    Engine::Current().Destroy(Object());
}

}  // namespace kit
