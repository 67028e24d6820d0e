#pragma once
// PlayerLevel: a headless level with the player rig built in code, for the game's tests.
//
//   PlayerLevel level;                        // engine, scene "L1" (scene number 1), rig built
//   level.prefs->ThisMaxArrow = 20;           // authored values: set them before Start()
//   level.Start();                            // creation steps, then one frame (first frames)
//   level.input->zoomHold = true; level.Frame();
//
// The engine runs on a manual clock (1/60 s per frame), a throwaway settings store, the silent
// audio device (every play is recorded: Plays()) and the content in tests/game/support/content:
// its scene list is 0 "Init", 1 "L1", 2 "L1-2" … 7 "L1-7", 8 "Menu" (each level scene is a
// file holding one object, "Ground"), and its templates are the player's level fade, pain
// flash, displays, reticle and hit marker, shared with the other player fixtures from
// tests/support/player-templates.
//
// The rig (object names in quotes; the roots are built inactive and come alive in Start()):
//   "Player Template" (dissolved at the first frame, removeTemplateRoot)
//     "Player"  layer 8: FPSPlayer, AimingView, InputReader, MovementController, 2 AudioSources
//       "Camera Pivot": LookController
//         "Main Camera"  tag "MainCamera": Camera, CameraController (weaponObj "Weapons")
//           "Weapon Pivot": WeaponPivot
//             "Weapons": WeaponHolder (weaponOrder ["Bow"]), WeaponEffects
//               "Bow": Weapon (the player's WeaponBehaviorComponent)
//   "Action Camera" (inactive): Camera, FollowCamera (the player's autoCam)
//   "NPC Manager": NpcRegistry
//   "Touch Rig": TouchRig
//     "Fire", "Zoom", "Use", "Pause", "Bullet Time": TouchButton
//     "Zoom Slider": Slider (60 … 60, value 60), ZoomManager (FireButton: the "Fire" above)
//       "Fire": TouchButton (the fire control beside the zoom slider)
//   "Level Prefs": LevelPrefsManager
//   "HUD": HUD; children "Targets" and "Arrows": Label (its TargetLabel and ArrowsLabel)
//   "Pause Panel": Widget, GamePauseGUIManager
// Options leave out the parts a test does not want. By default the input reader is driven from
// code (readFromRig false): write its flags, and clear presses after the frame (Tap does).

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace engine {
class Slider;
class Camera;
}  // namespace engine
namespace kit {
class AimingView;
class CameraController;
class FollowCamera;
class InputReader;
class LookController;
class MovementController;
class TouchButton;
class TouchRig;
class Weapon;
class WeaponHolder;
class WeaponPivot;
}  // namespace kit
namespace game {
class FPSPlayer;
class GamePauseGUIManager;
class HUD;
class LevelPrefsManager;
class ZoomManager;
}  // namespace game

namespace gametest {

struct LevelOptions {
    /// The scene the level starts as (its number and name come from the fixture's scene list).
    int sceneNumber = 1;
    bool touchRig = true;
    /// The zoom slider and its ZoomManager in the touch rig.
    bool zoomManager = true;
    bool levelPrefs = true;
    bool hud = true;
    bool pausePanel = true;
    /// Let the touch rig fill the input reader (drive it with InjectKey) instead of code.
    bool inputFromRig = false;
};

class PlayerLevel {
public:
    /// Seconds of real time per frame.
    static constexpr double kFrame = 1.0 / 60.0;

    explicit PlayerLevel(LevelOptions options = {});
    ~PlayerLevel();
    PlayerLevel(const PlayerLevel&) = delete;
    PlayerLevel& operator=(const PlayerLevel&) = delete;

    /// Brings the rig to life (creation steps) and runs one frame (the first-frame steps).
    void Start();
    /// Builds the rig again into the active scene (after a scene load replaced it); Start()
    /// brings it to life. The pointers below then name the new rig.
    void BuildRig();

    void Frame(int count = 1) { engine->RunFrames(count); }
    /// Runs frames until `seconds` of real time have passed.
    void Run(double seconds) { engine->RunSeconds(seconds); }
    /// Sets a press flag of the input reader for one frame.
    void Tap(bool kit::InputReader::*press);
    /// Presses or releases a key (applied at the next frame), for tests with inputFromRig.
    void Key(const char* keyName, bool down);

    /// Every sound played since the start (or ClearPlays).
    const std::vector<engine::PlayRecord>& Plays() const;
    /// How many recorded plays used `clip`.
    int PlaysOf(const std::string& clip) const;
    void ClearPlays();

    LevelOptions options;
    std::unique_ptr<engine::Engine> engine;
    engine::AudioSystem* audio = nullptr;

    // The rig (null for parts the options leave out).
    engine::SceneObject* playerObject = nullptr;
    game::FPSPlayer* player = nullptr;
    kit::AimingView* aiming = nullptr;
    kit::InputReader* input = nullptr;
    kit::MovementController* walker = nullptr;
    kit::LookController* look = nullptr;
    engine::Camera* camera = nullptr;
    kit::CameraController* cameraController = nullptr;
    kit::WeaponPivot* pivot = nullptr;
    kit::WeaponHolder* holder = nullptr;
    kit::Weapon* bow = nullptr;
    kit::FollowCamera* actionCamera = nullptr;
    kit::TouchRig* rig = nullptr;
    kit::TouchButton* fireButton = nullptr;
    kit::TouchButton* zoomedFireButton = nullptr;
    engine::Slider* zoomSlider = nullptr;
    game::ZoomManager* zoomManager = nullptr;
    game::LevelPrefsManager* prefs = nullptr;
    game::HUD* hud = nullptr;
    game::GamePauseGUIManager* pausePanel = nullptr;

private:
    void BuildPlayer();
    void BuildRigControls();
    void BuildLevelParts();
    engine::SceneObject& Root(const char* name);

    std::vector<engine::Ref<engine::SceneObject>> roots_;
};

/// Adds a HUD with its two labels ("Targets", "Arrows") to `object`. (Its own file: the UI
/// toolkit's Label and the render module's ScreenText cannot share a translation unit yet.)
game::HUD& AddHud(engine::Engine& engine, engine::SceneObject& object);

/// The fixture's content folder (project.json, scenes, templates).
std::string FixtureContentRoot();

}  // namespace gametest
