#pragma once
// Tween: animates one value of its scene object from `from` to `to` over `duration` seconds,
// along a curve. AlphaTween animates the object's widget alpha, ScaleTween its transform's
// scale.
//
// The tween's place is a factor from 0 (`from`) to 1 (`to`). PlayForward runs it towards 1 and
// PlayReverse towards 0, each from wherever it is now; ResetToBeginning puts it back at the
// start of its current direction (0 going forward, 1 going back) without starting or stopping
// it. Playing and resetting apply the value at once; a tween that is not playing leaves the
// value alone, so code may set it directly. Reaching the end stops the tween and calls the
// `onFinished` list, then the handlers added by code.
//
// Tweens advance at step 7 of the frame, on real time by default (`ignoreTimeScale`), so panels
// fade in and out while the time scale is 0; with it cleared they follow game time. A tween on
// an inactive object waits where it is.

#include <functional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/ClickEntry.h"

namespace engine {

/// How a tween's factor maps to the value.
enum class TweenCurve {
    Linear,
    EaseIn,     ///< starts slowly (quadratic)
    EaseOut,    ///< ends slowly (quadratic)
    EaseInOut,  ///< starts and ends slowly (smooth step)
    Back,       ///< overshoots the end a little and settles (a pop)
};

/// The curve's value at `t` (0..1); 0 at 0 and 1 at 1 for every curve.
float EvaluateCurve(TweenCurve curve, float t);

class Tween : public Component {
    ENGINE_COMPONENT(Tween, Component)
public:
    static void Reflect(TypeBuilder<Tween>& t);

    /// Seconds from one end to the other (0: jumps).
    float duration = 0.3f;
    TweenCurve curve = TweenCurve::Linear;
    /// Real time (true) or game time.
    bool ignoreTimeScale = true;
    /// Starts playing forward from the beginning each time the object becomes active.
    bool playOnActivate = false;
    std::vector<ClickEntry> onFinished;

    void PlayForward();
    void PlayReverse();
    void ResetToBeginning();
    /// Appends a handler called each time the tween reaches an end.
    void AddFinishedHandler(std::function<void()> handler);

    /// 0 (`from`) .. 1 (`to`).
    float Factor() const { return factor_; }
    bool IsPlaying() const { return playing_; }
    /// +1 forward, -1 reverse.
    int Direction() const { return direction_; }

    /// Moves the tween on by `seconds` (the UI system calls it at step 7 on the tween's clock).
    void Advance(float seconds);

    void OnActivate() override;
    void OnDeactivate() override;

protected:
    /// Writes the value for the curved factor (which may leave 0..1 on the Back curve).
    virtual void Apply(float curved) = 0;

private:
    void Play(int direction);
    void Finish();

    float factor_ = 0;
    int direction_ = 1;
    bool playing_ = false;
    std::vector<std::function<void()>> finishedHandlers_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TweenCurve, {engine::TweenCurve::Linear, "Linear"},
                  {engine::TweenCurve::EaseIn, "EaseIn"}, {engine::TweenCurve::EaseOut, "EaseOut"},
                  {engine::TweenCurve::EaseInOut, "EaseInOut"}, {engine::TweenCurve::Back, "Back"});
