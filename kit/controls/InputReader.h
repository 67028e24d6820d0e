#pragma once
// InputReader: the player's input for this frame, read from the touch-control rig's buttons
// (by name) and look areas. It is fixed at the input stage of the frame (RigInput, step 2),
// before any first-frame, physics or per-frame step, so every component reads this frame's
// presses and releases whatever its execution order; the values stay the same for the whole
// frame. With no active rig every flag is clear and the look delta is zero.
//
// | field             | button        | kind                                       |
// |-------------------|---------------|--------------------------------------------|
// | `pausePress`      | "Pause"       | true in the frame the button goes down     |
// | `bulletTimePress` | "Bullet Time" | true in the frame the button goes down     |
// | `zoomHold`        | "Zoom"        | true while the button is held              |
// | `zoomPress`       | "Zoom"        | true in the frame the button goes down     |
// | `useHold`         | "Use"         | true while the button is held              |
// | `usePress`        | "Use"         | true in the frame the button goes down     |
// | `fireHold`        | "Fire"        | true while the button is held              |
// | `firePress`       | "Fire"        | true in the frame the button goes down     |
// | `fireRelease`     | "Fire"        | true in the frame the button goes up       |
// | `lookX`, `lookY`  | look areas    | this frame's turn, degrees (right, up)     |

#include "platform/engine/core/Component.h"

namespace kit {

using namespace engine;

class TouchRig;

class InputReader : public Component {
    ENGINE_COMPONENT(InputReader, Component)
public:
    static void Reflect(TypeBuilder<InputReader>& t);

    bool pausePress = false;
    bool bulletTimePress = false;
    bool zoomHold = false;
    bool zoomPress = false;
    bool useHold = false;
    bool usePress = false;
    bool fireHold = false;
    bool firePress = false;
    bool fireRelease = false;
    float lookX = 0;  ///< degrees this frame, + turns right
    float lookY = 0;  ///< degrees this frame, + looks up

    /// Fill the fields from the rig at each input stage. Clear it to drive the fields from code
    /// (a demo, a test): they then keep whatever was written.
    bool readFromRig = true;

    /// Sets every field from `rig` (null: all clear). RigInput calls it at the input stage.
    void ReadFrom(const TouchRig* rig);
    /// Clears every field.
    void Clear();

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace kit
