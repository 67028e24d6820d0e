/*
 * Moves a tween's factor between 0 and 1 and hands the curved result to the subclass's Apply.
 * Activation registers the tween with the UI system, Play sets a direction, and Advance steps the
 * factor until it meets the end in that direction, where Finish runs the handlers. The factor is
 * kept uncurved, so turning round midway continues from the same value.
 */
#include "platform/engine/ui/Tween.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine {

float EvaluateCurve(TweenCurve curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case TweenCurve::Linear:
            return t;
        case TweenCurve::EaseIn:
            return t * t;
        case TweenCurve::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case TweenCurve::EaseInOut:
            return t * t * (3 - 2 * t);
        case TweenCurve::Back: {
            // An ease-out that overshoots by about 10 % before it settles.
            constexpr float kOvershoot = 1.70158f;
            // As u runs from -1 to 0 the result goes from 0 to 1, passing it on the way: halfway,
            // u = -0.5 gives about 1.088.
            const float u = t - 1;
            return 1 + u * u * ((kOvershoot + 1) * u + kOvershoot);
        }
    }
    return t;
}

void Tween::Reflect(TypeBuilder<Tween>& t) {
    t.Field("duration", &Tween::duration)
        .Field("curve", &Tween::curve)
        .Field("ignoreTimeScale", &Tween::ignoreTimeScale)
        .Field("playOnActivate", &Tween::playOnActivate)
        .Field("onFinished", &Tween::onFinished)
        .Method("PlayForward", &Tween::PlayForward)
        .Method("PlayReverse", &Tween::PlayReverse)
        .Method("ResetToBeginning", &Tween::ResetToBeginning);
}

void Tween::PlayForward() {
    Play(1);
}

void Tween::PlayReverse() {
    Play(-1);
}

void Tween::Play(int direction) {
    direction_ = direction;
    playing_ = true;
    Apply(EvaluateCurve(curve, factor_));
}

void Tween::ResetToBeginning() {
    factor_ = direction_ > 0 ? 0.0f : 1.0f;
    Apply(EvaluateCurve(curve, factor_));
}

void Tween::AddFinishedHandler(std::function<void()> handler) {
    finishedHandlers_.push_back(std::move(handler));
}

void Tween::Advance(float seconds) {
    if (!playing_) return;
    // Frame times summed in floats fall a hair short of the duration: that hair is the end.
    constexpr float kEndTolerance = 1e-5f;
    // A 0.3 s tween given 0.015 s moves by 0.05; a duration of 0 or less goes the whole way in one
    // step.
    const float step = duration > 0 ? seconds / duration : 1.0f;
    factor_ = std::clamp(factor_ + static_cast<float>(direction_) * step, 0.0f, 1.0f);
    if (direction_ > 0 && factor_ > 1 - kEndTolerance) factor_ = 1;
    if (direction_ < 0 && factor_ < kEndTolerance) factor_ = 0;
    Apply(EvaluateCurve(curve, factor_));
    if ((direction_ > 0 && factor_ >= 1) || (direction_ < 0 && factor_ <= 0)) Finish();
}

void Tween::Finish() {
    // Cleared before the handlers run, so one of them can play the tween again.
    playing_ = false;
    InvokeAll(onFinished, *this, "onFinished");
    Engine& engine = Engine::Current();
    const size_t count = finishedHandlers_.size();
    for (size_t i = 0; i < count && i < finishedHandlers_.size(); ++i) {
        // Copied because a handler that adds another may reallocate the list while it runs; the
        // added one waits for the next finish.
        std::function<void()> handler = finishedHandlers_[i];
        engine.Guard(this, "finished handler", [&] { handler(); });
    }
}

void Tween::OnActivate() {
    UiSystem::Get().Register(*this);
    if (playOnActivate) {
        // Set before the reset, which would otherwise put a tween last played in reverse at 1.
        direction_ = 1;
        ResetToBeginning();
        PlayForward();
    }
}

void Tween::OnDeactivate() {
    if (UiSystem* ui = Engine::Current().FindService<UiSystem>()) ui->Unregister(*this);
}

}  // namespace engine
