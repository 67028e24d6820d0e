/*
 * Plays a controller's clips by writing sampled local rotations and positions to the transforms
 * they name. Triggers are only queued when set; the next frame applies them, advances the clocks
 * and then writes the pose, in that order. Entering a state rebuilds the bindings, which pair the
 * clip's tracks with transforms and remember the pose each had, so a fade blends from that fixed
 * pose and not from the old clip still running. The codec at the end turns an authored controller
 * name into a shared handle and back.
 */
#include "platform/engine/animation/Animator.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"

namespace engine {

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Property("controller", &Animator::ControllerField, &Animator::SetControllerField)
        .Property("speed", &Animator::Speed, &Animator::SetSpeed)
        .ExecutionOrder(kExecutionOrder);
}

// Goes through SetController so that a controller set by reflection also resets playback.
void Animator::SetControllerField(AnimatorControllerHandle controller) {
    SetController(std::move(controller));
}

void Animator::SetController(AnimatorControllerHandle controller) {
    controller_ = std::move(controller);
    pendingTriggers_.clear();
    // Bindings point at tracks inside the old controller's clips, so they go with it; -1 means
    // that no state has been entered yet.
    bindings_.clear();
    state_ = -1;
    stateTime_ = 0;
    fadeLength_ = 0;
    fadeElapsed_ = 0;
    // Before creation the hierarchy may not be complete yet: the entry state waits for OnCreate.
    if (controller_ && IsLive()) EnterState(controller_->entry, 0);
}

const std::string& Animator::CurrentState() const {
    static const std::string kNone;
    if (!controller_) return kNone;
    // Until a state is entered, this reports the entry state.
    return controller_->states[static_cast<size_t>(state_ < 0 ? controller_->entry : state_)].name;
}

void Animator::SetTrigger(std::string_view name) {
    if (!controller_ || !controller_->FindTrigger(name)) {
        ErrorLog::Warn(fmt::format(
            "{}: Animator: the controller {} has no trigger \"{}\"", Path(),
            controller_ ? "\"" + controller_->name + "\"" : std::string("(none)"), name));
        return;
    }
    pendingTriggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    // Removes every queued copy, since one name can be queued several times before a frame uses
    // it.
    std::erase(pendingTriggers_, std::string(name));
}

void Animator::OnCreate() {
    if (controller_ && state_ < 0) EnterState(controller_->entry, 0);
}

void Animator::OnFrame() {
    if (!controller_) return;
    if (state_ < 0) EnterState(controller_->entry, 0);
    ApplyTriggers();
    Advance(Time::Delta());
    WritePose();
}

void Animator::ApplyTriggers() {
    // Swapped out first: entering a state never adds triggers, but keeps the loop simple.
    std::vector<std::string> triggers;
    triggers.swap(pendingTriggers_);
    for (const std::string& name : triggers) {
        const AnimatorTrigger* trigger = controller_->FindTrigger(name);
        if (!trigger) continue;
        // A state still fading in is restarted by its own trigger, from the partly blended pose.
        // When several triggers apply in one frame the last state entered stays, and its fade
        // still starts from the transforms' present pose, because nothing is written in between.
        if (trigger->state == state_ && !IsInTransition()) continue;
        EnterState(trigger->state, trigger->fade);
    }
}

void Animator::EnterState(int state, float fade) {
    // Must be read before state_ is overwritten. The first state after a controller is set has no
    // predecessor, so it starts at full weight even if a fade is asked for.
    const bool blend = fade > 0 && state_ >= 0;
    state_ = state;
    stateTime_ = 0;
    fadeLength_ = blend ? fade : 0;
    fadeElapsed_ = 0;
    Bind();
}

void Animator::Bind() {
    bindings_.clear();
    const AnimatorState& state = controller_->states[static_cast<size_t>(state_)];
    Transform& root = GetTransform();
    for (const AnimationTrack& track : state.clip->tracks) {
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) {
            ErrorLog::Warn(fmt::format(
                "{}: Animator: clip \"{}\" animates \"{}\", which is not below this object", Path(),
                state.clip->name, track.path));
            continue;
        }
        // The pose at the moment of the switch is where the cross-fade starts.
        bindings_.push_back({&track, Ref<SceneObject>(target->Object()), target->LocalRotation(),
                             target->LocalPosition()});
    }
}

void Animator::Advance(float dt) {
    const AnimatorState& state = controller_->states[static_cast<size_t>(state_)];
    // The fade runs on this scaled time too: at playback speed 1 and state speed 2, a fade of 0.25
    // lasts 0.125 s of game time.
    const float delta = dt * speed_ * state.speed;
    const float length = state.clip->length;
    stateTime_ += delta;
    if (state.loop && length > 0) {
        stateTime_ = std::fmod(stateTime_, length);
        // fmod keeps the sign of the time, so backward play needs this shift: with length 2, 0.1 -
        // 0.3 = -0.2 becomes 1.8. Forward, 2.2 has already become 0.2.
        if (stateTime_ < 0) stateTime_ += length;
    } else {
        stateTime_ = Clamp(stateTime_, 0.0f, length);
    }
    // The absolute value lets a fade finish during backward play as well.
    if (fadeLength_ > 0) fadeElapsed_ = std::min(fadeLength_, fadeElapsed_ + std::abs(delta));
}

void Animator::WritePose() {
    // The new state's share of the pose: 0.05 into a fade of 0.25 gives 0.2.
    const float weight = fadeLength_ > 0 ? Clamp01(fadeElapsed_ / fadeLength_) : 1.0f;
    // Sampled first and written as one batch: the bones lie under one another, and one batch
    // marks each moved subtree once instead of once per bone above it.
    sampled_.resize(bindings_.size());
    poses_.clear();
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        SceneObject* target = b.target.Get();
        if (!target) continue;
        Sampled& out = sampled_[i];
        Transform::LocalPose pose{&target->GetTransform(), nullptr, nullptr};
        if (!b.track->rotation.empty()) {
            const Quat q = b.track->SampleRotation(stateTime_);
            out.rotation = weight < 1 ? Slerp(b.fromRotation, q, weight) : q;
            // The batch holds pointers into sampled_, so that vector gets its full size before the
            // loop and must not grow inside it.
            pose.rotation = &out.rotation;
        }
        if (!b.track->position.empty()) {
            const Vec3 p = b.track->SamplePosition(stateTime_);
            out.position = weight < 1 ? Lerp(b.fromPosition, p, weight) : p;
            pose.position = &out.position;
        }
        poses_.push_back(pose);
    }
    Transform::SetLocalPoses(poses_);
}

void FieldCodec<AnimatorControllerHandle>::Read(const Json& j, AnimatorControllerHandle& v,
                                                LoadContext&) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) throw FieldError(Expected());
    try {
        // Assigned only when the lookup succeeds, so a failed load leaves v as it was.
        v = AnimationLibrary::Controller(j.get<std::string>());
    } catch (const LoadError& e) {
        throw FieldError(std::string("an animation controller that loads; ") + e.what());
    }
}

Json FieldCodec<AnimatorControllerHandle>::Write(const AnimatorControllerHandle& v) {
    if (!v) return nullptr;
    return v->name;
}

}  // namespace engine
