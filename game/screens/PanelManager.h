#pragma once
// PanelManager: what the four panel managers (ArrowsOverGUIManager, GameOverGUIManager,
// GamePauseGUIManager, LevelCompletionGUIManager) have in common. Each sits on its panel's scene
// object, which carries the panel's widget (and, but for the pause panel, its alpha tween). The
// object is authored active so the creation step runs; the first-frame step takes the player,
// lets the manager collect the controls it hides while the panel is up, and hides the panel.
//
// While a result panel is up its back key is taken and does nothing: every one of its buttons
// leaves the level (or, on the arrows-over panel, a gem decides). The pause panel resumes on it.

#include <string>

#include "game/screens/PanelControls.h"
#include "platform/engine/core/Component.h"

namespace game {

class FPSPlayer;

class PanelManager : public engine::Component {
    ENGINE_COMPONENT(PanelManager, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<PanelManager>& t);

    /// Taken at the first-frame step from the main camera's camera controller.
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    /// The panel's return button (authored; no behaviour reads it).
    engine::Ref<engine::SceneObject> LobbyBtnObj;
    /// Deactivated while the panel is up (authored).
    HiddenObjects ObjectsToHide;

    /// Takes the player, collects the controls (CollectControls) and hides the panel.
    void OnFirstFrame() override;
    /// The back key while the panel is up: taken, no action.
    void OnFrame() override;

protected:
    /// The first-frame step's part that differs between panels: what the panel switches off
    /// while it is up, collected before the panel hides.
    virtual void CollectControls() = 0;
    /// Activates the panel and fades it in (the back key counts from the next frame).
    void OpenPanel();
    /// A leaving button: fades the panel out, switches its buttons off and leaves the level for
    /// the scene `sceneName` through the player's RestartMap.
    void FadeOutAndLeave(const std::string& sceneName);

    panels::BackKey backKey_;
};

}  // namespace game
