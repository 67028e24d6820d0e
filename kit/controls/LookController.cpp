/*
 * Turns look input into the rotation of the camera rig in two stages: input moves the wanted
 * angles, and the shown angles follow them. OnFrame runs both stages, while SetAngles and
 * PlayerMovedNow set the shown angles equal to the wanted ones. Each path ends in Apply, the one
 * place that writes the transform.
 */
#include "kit/controls/LookController.h"

#include <cmath>

#include "kit/controls/InputReader.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

void LookController::Reflect(TypeBuilder<LookController>& t) {
    t.Field("minimumX", &LookController::minimumX)
        .Field("maximumX", &LookController::maximumX)
        .Field("minimumY", &LookController::minimumY)
        .Field("maximumY", &LookController::maximumY)
        .Field("yaw", &LookController::yaw)
        .Field("pitch", &LookController::pitch)
        .Field("smoothing", &LookController::smoothing)
        .Field("dzAiming", &LookController::dzAiming)
        .Field("inputReader", &LookController::inputReader)
        .Method("PlayerMovedNow", &LookController::PlayerMovedNow);
}

void LookController::OnCreate() {
    // Taken once, before any look rotation is applied; taking it again later would fold the
    // current yaw and pitch into the base.
    baseRotation_ = GetTransform().LocalRotation();
}

void LookController::OnFirstFrame() {
    // An assigned reader wins, then one on this object or its parents, then one found through the
    // engine. With none, the view takes no input but is still clamped.
    if (!inputReader) inputReader = Object().GetComponentInParent<InputReader>();
    if (!inputReader) inputReader = Engine::Current().FindComponent<InputReader>();
    // The wanted angles start from the authored ones, so the first frame does not swing the view
    // to zero.
    targetYaw = yaw;
    targetPitch = pitch;
}

void LookController::SetAngles(float newYaw, float newPitch) {
    targetYaw = yaw = Clamp(newYaw, minimumX, maximumX);
    targetPitch = pitch = Clamp(newPitch, minimumY, maximumY);
    Apply();
}

void LookController::PlayerMovedNow() {
    playerMovedTime = static_cast<float>(Engine::Current().Clock().game);
    yaw = targetYaw;
    pitch = targetPitch;
    Apply();
}

void LookController::OnFrame() {
    const TimeState& clock = Engine::Current().Clock();
    // Limits may change at any time (the level's tuning writes them at its first frame).
    const float lowX = std::min(minimumX, maximumX), highX = std::max(minimumX, maximumX);
    // Sorting lets a pair written in reverse still work: 40 and -40 give the range -40 to 40.
    const float lowY = std::min(minimumY, maximumY), highY = std::max(minimumY, maximumY);
    // Only new input stops at time scale 0; the clamping and smoothing below still run.
    if (clock.scale > 0 && inputReader) {
        targetYaw += inputReader->lookX;
        targetPitch += inputReader->lookY;
    }
    // Clamping the stored angle keeps a push past the limit from piling up: at a limit of 60,
    // turning back by 5 shows 55 at once.
    targetYaw = Clamp(targetYaw, lowX, highX);
    targetPitch = Clamp(targetPitch, lowY, highY);
    if (smoothing <= 0) {
        yaw = targetYaw;
        pitch = targetPitch;
    } else {
        // With smoothing 10 and a 0.1 s frame, k is about 0.63, so a gap of 10 degrees shrinks to
        // about 3.7.
        const float k = 1.0f - std::exp(-smoothing * clock.realDelta);
        yaw += (targetYaw - yaw) * k;
        pitch += (targetPitch - pitch) * k;
    }
    Apply();
}

void LookController::Apply() {
    // Positive pitch looks up, which is a negative turn about X in the engine's convention.
    const Quat rotation = baseRotation_ * EulerToQuat({-pitch, yaw, 0});
    // Written only when it changes: a transform write counts as a move for the physics.
    if (rotation != GetTransform().LocalRotation()) GetTransform().SetLocalRotation(rotation);
}

}  // namespace kit
