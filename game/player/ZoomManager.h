#pragma once
// ZoomManager: the zoom control of the touch interface, on the zoom slider of the touch rig.
// While the player is zoomed in the slider is shown and sets the bow's zoom field of view, and
// the large fire button is hidden; zooming out resets the slider to its maximum (the weakest
// magnification) and hides it, and the fire button comes back.
//
// A zoomed shot: the manager's object (the slider) also carries the small fire control that
// the rig reads as "Fire" while the large one is hidden; keyboard, mouse and controller fire
// stay live throughout, since they act through the rig's "Fire" button too.

#include <string>

#include "platform/engine/core/Component.h"

namespace engine {
class Slider;
class SceneObject;
}  // namespace engine
namespace kit {
class Weapon;
}

namespace game {

class FPSPlayer;

class ZoomManager : public engine::Component {
    ENGINE_COMPONENT(ZoomManager, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<ZoomManager>& t);

    /// The large fire button of the touch rig (authored); may be empty.
    engine::Ref<engine::SceneObject> FireButton;

    /// Shows the slider and hides the fire button. Called by the player's zoom toggle.
    void ZoomIn();
    /// Resets the slider to its maximum, hides it and shows the fire button again.
    void ZoomOut();

    /// Its first-frame step runs after the player's (FPSPlayer::kExecutionOrder is lower).
    static constexpr int kExecutionOrder = 0;

    /// The slider this manager drives (empty before the first frame).
    engine::Slider* Slider() const { return ZoomSlider.Get(); }

    /// Takes the slider, hides it, and binds its value to the bow's zoom field of view.
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<engine::Slider> ZoomSlider;
    /// The bow at the first frame, whose zoom field of view the slider sets.
    engine::Ref<kit::Weapon> weapon_;
    /// The activation and deactivation lines.
    std::string enabledLine_;
    std::string disabledLine_;
};

}  // namespace game
