#pragma once
// LevelScreenLayout: builds a level's in-level screens in code, under its own scene object, in
// its creation step: the HUD with its target and arrow counters, and the four panels with
// their titles, messages, buttons (icons and localised labels), alpha tweens and click lists,
// the gem buttons with their counts on the arrows-over panel, and the level-completed panel's
// celebration effect. A level places one object with this component instead of authoring the
// screens object by object; because it builds in its creation step, the HUD and the panel
// managers register their singletons with the rest of the level's creation steps.
//
// Every panel hides the HUD's counters and the objects of `extraObjectsToHide` while it is up;
// the level-completed panel also hides the touch rig (its manager adds it at its first frame).
//
// Localisation keys used: hud.targets, hud.arrows, panel.game_over.title,
// panel.game_over.message, panel.paused.title, panel.completed.title, panel.completed.message,
// panel.arrows_over.title, panel.arrows_over.message, button.retry, button.menu, button.resume,
// gem.blue_hint, gem.purple_hint.

#include "game/screens/PanelControls.h"
#include "platform/engine/core/Component.h"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace game {

class ArrowsOverGUIManager;
class GameOverGUIManager;
class GamePauseGUIManager;
class GemCountDisplay;
class HUD;
class LevelCompletionGUIManager;

/// What BuildLevelScreens made.
struct LevelScreens {
    HUD* hud = nullptr;
    GemCountDisplay* gems = nullptr;
    GameOverGUIManager* gameOver = nullptr;
    GamePauseGUIManager* pause = nullptr;
    LevelCompletionGUIManager* completed = nullptr;
    ArrowsOverGUIManager* arrowsOver = nullptr;
    /// The HUD's counters (hidden while a panel is up).
    engine::SceneObject* counters = nullptr;
};

/// Builds the HUD and the four panels under `root` (live objects; their creation steps run
/// before this returns). `extraObjectsToHide` joins every panel's hidden-objects list.
LevelScreens BuildLevelScreens(engine::SceneObject& root,
                               const HiddenObjects& extraObjectsToHide = {});

class LevelScreenLayout : public engine::Component {
    ENGINE_COMPONENT(LevelScreenLayout, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<LevelScreenLayout>& t);

    /// Other level controls every panel hides while it is up (authored).
    HiddenObjects extraObjectsToHide;

    /// Builds the screens under this object.
    void OnCreate() override;

    /// What the creation step built.
    const LevelScreens& Built() const { return built_; }

private:
    LevelScreens built_;
};

}  // namespace game
