#pragma once
// Animator: plays an AnimatorController on the transforms below its object. It starts in the
// controller's entry state; a trigger moves it to the trigger's state with a short cross-fade
// from the pose it had at that moment. Each frame (per-frame step, after the game's own
// per-frame steps) it applies the pending triggers, advances the state's time by the frame time
// (game time) × the playback speed × the state's speed, and writes the local rotations and
// positions of the animated transforms. A looping state wraps at its clip's length; a state
// that does not loop holds its last pose. A disabled animator writes nothing: the pose freezes
// where it is, and it resumes from there when enabled again.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/FieldCodec.h"
#include "platform/engine/core/Transform.h"

namespace engine {

class Animator : public Component {
    ENGINE_COMPONENT(Animator, Component)
public:
    static void Reflect(TypeBuilder<Animator>& t);

    /// Runs after the game's per-frame steps, so a trigger set in one of them shows that frame.
    static constexpr int kExecutionOrder = 1000;

    /// The state machine (authored by controller name). Null: the animator does nothing.
    const AnimatorControllerHandle& Controller() const { return controller_; }
    /// Replaces the controller and enters its entry state (pending triggers are dropped).
    void SetController(AnimatorControllerHandle controller);

    /// Sets a trigger: at the animator's next update it moves to the trigger's state. A trigger
    /// the controller does not have is a warning line and changes nothing. A trigger whose
    /// state is already playing (and not fading in) is used up without a restart.
    void SetTrigger(std::string_view name);
    /// Clears a trigger that has not been used yet.
    void ResetTrigger(std::string_view name);

    /// Playback speed (authored as "speed", default 1): multiplies the frame time; negative
    /// plays backwards.
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    /// The state playing now (empty without a controller).
    const std::string& CurrentState() const;
    /// Time within the current state, s of animation time (wrapped for a looping state).
    float StateTime() const { return stateTime_; }
    /// A cross-fade into the current state is under way.
    bool IsInTransition() const { return fadeLength_ > 0 && fadeElapsed_ < fadeLength_; }

    void OnCreate() override;
    void OnFrame() override;

private:
    /// An animated transform of the current state, and its pose when the state began (where
    /// a cross-fade starts).
    struct Binding {
        const AnimationTrack* track = nullptr;
        Ref<SceneObject> target;
        Quat fromRotation{1, 0, 0, 0};
        Vec3 fromPosition{0, 0, 0};
    };

    void EnterState(int state, float fade);
    void Bind();
    void ApplyTriggers();
    void Advance(float dt);
    void WritePose();

    AnimatorControllerHandle controller_;
    float speed_ = 1;
    int state_ = -1;
    float stateTime_ = 0;
    float fadeLength_ = 0;
    float fadeElapsed_ = 0;
    std::vector<std::string> pendingTriggers_;
    std::vector<Binding> bindings_;
    /// Scratch of WritePose (kept between frames): the sampled values, one per binding, and
    /// the batch that writes them.
    struct Sampled {
        Quat rotation{1, 0, 0, 0};
        Vec3 position{0, 0, 0};
    };
    std::vector<Sampled> sampled_;
    std::vector<Transform::LocalPose> poses_;

    void SetControllerField(AnimatorControllerHandle controller);
    AnimatorControllerHandle ControllerField() const { return controller_; }
};

}  // namespace engine

/// Authored as a controller name; null leaves the animator without one.
template <>
struct engine::FieldCodec<engine::AnimatorControllerHandle> {
    static const char* Expected() { return "an animation controller name, or null"; }
    static void Read(const Json& j, AnimatorControllerHandle& v, LoadContext& ctx);
    static Json Write(const AnimatorControllerHandle& v);
};
