#pragma once
// LookController: turns the view. It sits on the parent of the main camera (the player's camera
// rig) and sets that object's local rotation from `yaw` and `pitch`, in degrees, relative to the
// rotation the object had when it was created: positive yaw turns right, positive pitch looks
// up. The look delta of the player's input reader moves the wanted angles, which are clamped to
// the limits (`minimumX` … `maximumX` for yaw, `minimumY` … `maximumY` for pitch); `yaw` and
// `pitch` follow them with exponential smoothing (`smoothing` per second; 0 follows at once).
// Nothing turns while the time scale is 0 (paused, a result panel).
//
// The limits are level tuning: the level writes them at its first frame; this component never
// sets them after construction.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace kit {

using namespace engine;

class InputReader;

class LookController : public Component {
    ENGINE_COMPONENT(LookController, Component)
public:
    static void Reflect(TypeBuilder<LookController>& t);

    /// Horizontal turn limits, degrees.
    float minimumX = -360;
    float maximumX = 360;
    /// Vertical tilt limits, degrees.
    float minimumY = -60;
    float maximumY = 60;
    /// The angles shown now, degrees.
    float yaw = 0;
    float pitch = 0;
    /// The angles the input asks for (clamped to the limits), degrees.
    float targetYaw = 0;
    float targetPitch = 0;
    /// Rate at which yaw and pitch close on the wanted angles, 1/s of real time; 0: at once.
    float smoothing = 0;
    /// Dead-zone aiming: the weapon aims within a dead zone of the view (written by the weapon
    /// pivot; read by the weapon and the player's aim point).
    bool dzAiming = false;
    /// Game time of the last "the player moved now", s.
    float playerMovedTime = 0;
    /// The input reader whose look delta turns the view (the player's, found at the first frame
    /// when empty).
    Ref<InputReader> inputReader;

    /// The player was moved (the view came back from the action camera): the smoothing starts
    /// again from here, the shown angles jump to the wanted ones.
    void PlayerMovedNow();
    /// Sets the wanted and shown angles at once (clamped to the limits), degrees.
    void SetAngles(float newYaw, float newPitch);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Apply();
    Quat baseRotation_{1, 0, 0, 0};
};

}  // namespace kit
