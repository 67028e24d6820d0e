#pragma once
// FPSPlayer: the player controller, one on the player object of every level. Movement, looking,
// aiming and shooting are done by the first-person kit's components beside it; the controller
// ties them together and holds what the archery game adds: the arrow and target counts, bullet
// time, the switch to the action camera, pause, zoom and the level's outcome.
//
// The controller is the kit's Player (kit/Player.h): the kit's components know the player only
// as that base, which holds the player's kit components and the states the kit reads and writes
// (zoomed, isGirlDead, health, the ammunition display, ...); this class implements its
// operations.
//
// Almost every component of the game finds the level's player through the main camera's
// camera controller (its FPSPlayerComponent) and reads or writes the fields below and the kit
// Player's directly, so they are public and named as the rest of the game names them. Fields
// the game's code only reads come from the player template or the level (authored); the others
// start at the values given here.
//
// Sections: game state; kit references (beyond the kit Player's); templates and display
// instances; reticle and aim point; health, hunger and thirst; time, bullet time and pause; zoom;
// use input; audio; operations.
//
// The methods are defined beside this header, one file per part: set-up (FPSPlayer.cpp), the
// per-frame loop (FPSPlayerLoop.cpp), vitals (FPSPlayerVitals.cpp), use input (FPSPlayerUse.cpp),
// bullet time, the action camera and shots (FPSPlayerShots.cpp) and the level's outcome
// (FPSPlayerOutcome.cpp).

#include <string>
#include <vector>

#include "kit/Player.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Sequence.h"
#include "platform/engine/core/Template.h"
#include "platform/engine/core/Value.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Rect.h"
#include "platform/engine/render/TextureAsset.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
class ScreenImage;
class ScreenText;
class SceneObject;
class Transform;
}  // namespace engine

namespace kit {
class CharacterAI;
class NpcRegistry;
class TextDisplay;
class Weapon;
}  // namespace kit

namespace game {

class PlayerObject;
class ZoomManager;

class FPSPlayer : public kit::Player {
    ENGINE_COMPONENT(FPSPlayer, kit::Player)
public:
    static void Reflect(engine::TypeBuilder<FPSPlayer>& t);

    // --- Game state ---

    /// The girl, registered by her own first-frame step; the controller never reads it.
    engine::Ref<PlayerObject> GirlObject;
    /// The zoom slider's manager, found at the first frame; may stay empty.
    engine::Ref<ZoomManager> zoomManager;
    /// Targets still to break; may go to zero or below (all broken).
    int targets = 0;

    // --- The player's kit components and objects (filled at the first frame unless authored) ---
    // (Those the kit itself uses, from IronsightsComponent to WeaponPivotComponent, are the kit
    // Player's.)

    /// The camera controller's weapon object.
    engine::Ref<engine::SceneObject> weaponObj;
    /// The object named "NPC Manager".
    engine::Ref<engine::SceneObject> NPCMgrObj;
    engine::Ref<kit::NpcRegistry> NPCRegistryComponent;
    /// The last non-player character the use probe met.
    engine::Ref<kit::CharacterAI> AIComponent;
    /// The main camera's object; its transform is the camera's.
    engine::Ref<engine::SceneObject> mainCamTransform;
    /// The player's own transform (set at the first frame; lives as long as this component).
    engine::Transform* myTransform = nullptr;

    // --- Templates and authored objects ---

    /// Carries the level fade: the fade-in at the first frame, Die and RestartMap.
    engine::TemplateRef levelLoadFadeObj;
    /// Carries the kit's pain flash.
    engine::TemplateRef painFadeObj;
    /// Text displays of health, hunger, thirst and the help text.
    engine::TemplateRef healthGuiObj;
    engine::TemplateRef hungerGuiObj;
    engine::TemplateRef thirstGuiObj;
    engine::TemplateRef helpGuiObj;
    /// Each carries a screen image: the reticle and the hit marker.
    engine::TemplateRef CrosshairGuiObj;
    engine::TemplateRef hitmarkerGuiObj;
    /// Whose child particle systems show a blocked hit (authored).
    engine::Ref<engine::SceneObject> blockParticles;
    /// Distance of the block particles in front of the view, m (authored).
    float blockParticlesPos = 0;

    // --- Display instances (created at the first frame) ---

    engine::Ref<engine::SceneObject> healthGuiObjInstance;
    engine::Ref<engine::SceneObject> hungerGuiObjInstance;
    engine::Ref<engine::SceneObject> thirstGuiObjInstance;
    engine::Ref<engine::SceneObject> helpGuiObjInstance;
    /// The text display on each display instance.
    engine::Ref<kit::TextDisplay> HealthText;
    engine::Ref<kit::TextDisplay> HungerText;
    engine::Ref<kit::TextDisplay> ThirstText;
    /// Every text display in each instance and its children; element 1 is updated with the
    /// first.
    std::vector<engine::Ref<kit::TextDisplay>> HealthText2;
    std::vector<engine::Ref<kit::TextDisplay>> HungerText2;
    std::vector<engine::Ref<kit::TextDisplay>> ThirstText2;
    /// The text object beside the first text display of each instance.
    engine::Ref<engine::ScreenText> healthGuiText;
    engine::Ref<engine::ScreenText> HungerGUIText;
    engine::Ref<engine::ScreenText> ThirstGUIText;
    /// The reticle's instance (its image is the kit Player's CrosshairGuiTexture).
    engine::Ref<engine::SceneObject> CrosshairGuiObjInstance;
    engine::Ref<engine::SceneObject> hitmarkerGuiObjInstance;
    engine::Ref<engine::ScreenImage> hitmarkerGuiTexture;

    // --- Reticle and aim point ---

    /// The reticle is shown at all (authored).
    bool crosshairEnabled = true;
    /// Reticle edge length, a fraction of the screen width (authored).
    float crosshairSize = 0.04f;
    /// Pixel inset of both reticle images, recomputed when the screen width changes.
    engine::Rect crossRect;
    /// Screen width at the last recomputation, pixels.
    float oldWidth = 0;
    /// The reticle image is enabled now.
    bool crosshairVisibleState = true;
    /// The pickup reticle is shown instead of the aiming reticle.
    bool crosshairTextureState = false;
    /// Reticle textures (authored).
    engine::TextureHandle aimingReticle;
    engine::TextureHandle hitmarkerReticle;
    engine::TextureHandle pickupReticle;
    engine::TextureHandle swapReticle;
    engine::TextureHandle noPickupReticle;
    /// The pickup reticle the use probe chose.
    engine::TextureHandle pickupTex;
    /// Show swapReticle for a weapon pickup that would replace a weapon.
    bool useSwapReticle = true;
    /// The aiming reticle's colour; its alpha is set every frame.
    engine::Color reticleColor{1, 1, 1, 1};
    engine::Color pickupReticleColor{1, 1, 1, 1};
    engine::Color hitmarkerColor{1, 1, 1, 1};
    /// Game time of the last weapon hit, s.
    float hitTime = -10;
    /// The hit marker has been shown for the last hit.
    bool hitMarkerState = false;
    /// Layers hit by the use probe, the command ray and the aim ray (authored).
    int rayMask = engine::kDefaultRaycastLayers;
    /// Use-probe length, m (plus the movement component's height modifier).
    float reachDistance = 2.1f;
    /// Last results of the use probe and of the command ray.
    engine::RaycastHit hit;
    engine::RaycastHit hit2;
    /// Aim point on the screen: pixels, and fractions of the screen.
    engine::Vec3 camCrosshairPos{0, 0, 0};
    engine::Vec3 crosshairPos{0, 0, 0};

    // --- Health, hunger and thirst ---

    // (hitPoints and maximumHitPoints are the kit Player's.)
    /// The health display is shown (authored).
    bool showHealth = true;
    bool showHpUnderZero = true;
    bool invulnerable = false;
    /// Authored.
    bool regenerateHealth = false;
    float maxRegenHealth = 100;
    /// s of game time after the last damage.
    float healthRegenDelay = 7;
    /// Health per second of game time.
    float healthRegenRate = 25;
    /// Game time of the last damage, s.
    float timeLastDamaged = 0;
    /// Earliest game time of the next pain sound, s.
    float gotHitTimer = -1;
    engine::Color PainColor{0.221f, 0, 0, 0.44f};
    /// Authored.
    engine::TextureHandle painTexture;
    /// The colour of the last pain flash.
    engine::Color painFadeColor{1, 1, 1, 1};
    float painScreenKickAmt = 0.016f;
    bool blockState = false;
    /// Dot product of the last block test.
    float blockAngle = 0;
    /// The particle system the last blocked hit emitted from.
    engine::Ref<engine::ParticleSystem> blockParticleSys;
    /// Authored.
    bool usePlayerHunger = false;
    float maxHungerPoints = 100;
    /// s of game time.
    float hungerInterval = 7;
    float hungerPoints = 0;
    /// Game times, s.
    float lastHungerTime = 0;
    float lastStarveTime = 0;
    /// s of game time.
    float starveInterval = 3;
    float starveDmgAmt = -5;
    /// Authored.
    bool usePlayerThirst = false;
    float maxThirstPoints = 100;
    /// s of game time.
    float thirstInterval = 7;
    float thirstPoints = 0;
    /// Game times, s.
    float lastThirstTime = 0;
    float lastThirstDmgTime = 0;
    /// s of game time.
    float thirstDmgInterval = 3;
    float thirstDmgAmt = -5;

    // --- Time, bullet time and pause ---

    /// The bullet-time regulator and its input run.
    bool allowBulletTime = true;
    /// Bullet time is on (several writers; the last write wins).
    bool bulletTimeActive = false;
    /// The time scale bullet time eases towards.
    float bulletTimeSpeed = 0.35f;
    /// Movement multiplier while bullet time is toggled on by its input.
    float sloMoMoveSpeed = 2;
    /// The entry sound has played and the exit sound is due.
    bool bullettimefxstate = false;
    /// The physics step length at the first frame, s.
    float initialFixedTime = 0;
    /// The pause panel holds the level.
    bool paused = false;
    /// Time scale saved when pausing.
    float pauseTime = 0;
    /// The pause input is honoured only while set.
    bool pauseHidesCursor = true;
    /// Set while the level restarts: the regulator leaves the time scale alone.
    bool restarting = false;
    /// The help display is created at the first frame.
    bool showHelpText = true;
    /// Dissolve the player template's root at the first frame.
    bool removeTemplateRoot = true;

    // --- Zoom ---

    // (zoomed is the kit Player's.)
    /// The zoom-out of the last zoom has been performed.
    bool zoomBtnState = true;
    /// Game time of the last zoom-out, s.
    float zoomStopTime = 0;
    /// Game time of the last zoom-input press, s.
    float zoomStart = -2;
    bool zoomStartState = false;
    /// Game time of the last zoom-input release, s.
    float zoomEnd = 0;
    bool zoomEndState = false;
    /// Tap window of the zoom toggle, s; set every frame from the aiming view's zoom mode.
    float zoomDelay = 0.4f;

    // --- Use input ---

    /// Game times of the last press and release of the use input, s.
    float usePressTime = 0;
    float useReleaseTime = 0;
    /// The use input is held.
    bool useState = false;
    /// The collider under the use probe when the use input was pressed.
    engine::Ref<engine::Collider> objToPickup;
    /// The use input has been released since its last action.
    bool pickUpBtnState = true;
    /// Read by the aiming view and the weapon component.
    bool canBackstab = false;
    /// The use probe found something the use input acts on this frame: an object tagged
    /// "Usable" or a character that follows on use.
    bool usableInReach = false;
    /// Game time of the last command to following characters, s.
    float moveCommandedTime = 0;

    // --- Audio (clips by name; all authored) ---

    /// The first and second audio source of the player object.
    engine::Ref<engine::AudioSource> otherfx;
    engine::Ref<engine::AudioSource> hitmarkfx;
    std::vector<engine::Ref<engine::AudioSource>> aSources;
    std::string enterBulletTimeFx;
    std::string exitBulletTimeFx;
    std::string hitMarker;
    std::string painLittle;
    std::string painBig;
    std::string painDrown;
    std::string die;
    std::string dieDrown;
    /// Played by the arrow at each launch.
    std::string SloMoShoot;

    // --- Operations ---

    /// Stamps a weapon hit for the hit marker: hitTime = game time now, hitMarkerState cleared.
    void UpdateHitTime() override;
    /// Bullet time for `duration` s of game time. Returns the sequence; the caller starts it
    /// on this component (StartSequence). It does nothing when bullet time is already on;
    /// otherwise it sets bulletTimeActive and, checking every 0.1 s of game time, clears it
    /// once the duration has passed (even if another writer set it again meanwhile).
    engine::Sequence ActivateBulletTime(float duration) override;
    /// Clears bulletTimeActive when set; the regulator then brings the time scale back to 1.
    void DeActivateBulletTime();

    // Action camera (FPSPlayerShots.cpp).
    void EnableCinemaCamPlayer();
    /// Ends the action camera now (the camera mover's leave, which judges the level). A shot
    /// whose camera has not entered yet returns the view all the same: the level is judged and
    /// the shot's pending entry is dropped.
    void DisableCinemaCamPlayer();
    /// Ends the action camera after `time` s of real time, on behalf of the shot that owns the
    /// view now: if a newer shot owns the view by then, the call is stale and does nothing.
    void DisableCinemaCamPlayer(float time);
    void RestoreActionCamTransform();

    // Shots and the view (FPSPlayerShots.cpp). A shot owns the view from its release until it
    // returns the view (the camera's leave, or the return of a shot whose camera never entered).

    /// The bow's release (kit Player): switches bullet time on (logged) unless it is on, then
    /// begins the shot (BeginShot) and returns its number.
    int ShotReleased() override;
    /// Starts a shot (once per release); returns its number (never 0).
    int BeginShot();
    /// The number of the shot that owns the view now; 0 while the player has it.
    int ViewShot() const { return viewShot_; }
    /// Whether calls made on behalf of `shot` still concern the view: a shot that has returned
    /// the view, or that a newer shot replaced, is stale. Shot 0 (an arrow launched outside the
    /// bow's fire sequence) is never stale.
    bool ShotIsCurrent(int shot) const { return shot == 0 || shot == viewShot_; }
    /// The action camera is on.
    bool ActionCamOn() const;
    /// The player has the view: no shot owns it and the action camera is off. A break then is
    /// judged at once.
    bool HasView() const { return viewShot_ == 0 && !ActionCamOn(); }
    /// The camera mover's leave hands the view back (called before it judges the level).
    void ViewReturned() override { viewShot_ = 0; }
    /// The arrow of `shot` hit or broke something (it stuck, or a target broke as it passed);
    /// a stale shot's arrow changes nothing.
    void ShotStruck(int shot);
    /// The rest of the current shot's action camera may be skipped: its arrow has hit or broken
    /// something and the camera is still on.
    bool ShotSkippable() const;
    /// Skips the rest of the current shot's action camera when ShotSkippable(): the shot ends
    /// as its own endings end it (the three ending calls), so bullet time ends, the level is
    /// judged and the shot's pending delayed leave is stale. Returns whether it skipped.
    bool SkipShot();
    /// The level tuning's action-camera field of view (LevelPrefsManager), 90 degrees without
    /// one.
    float ActionCamFov() const override;

    // Level outcome (FPSPlayerOutcome.cpp).
    void CheckStats() override;
    /// The level's result is decided: the girl hit, or no target left (judged or about to be).
    /// Gems are no longer taken: arrows could not change it.
    bool LevelDecided() const { return isGirlDead || targets <= 0 || levelCompleted_; }
    void UpdateHUDTargets();
    void RestartMap(const std::string& name);

    // Vitals (FPSPlayerVitals.cpp).

    /// Hurts the player: `attacker` (may be null) is tested for a block with a zoomed blocking
    /// weapon; the pain flash, a pain sound and the camera kick follow; death below 1 health.
    void ApplyDamage(float damage, engine::Transform* attacker, bool isMeleeAttack);
    /// ApplyDamage for senders that pack the arguments: the damage (a float), the attacker (an
    /// object whose transform attacks, or empty) and the melee flag (a bool). Missing or
    /// mistyped elements count as 0, no attacker and false.
    void ApplyDamageEmerald(const std::vector<engine::Value>& DamageArray);
    void HealPlayer(float healAmt, bool isHungryThirsty) override;
    void UpdateHunger(float hungerAmt);
    void UpdateThirst(float thirstAmt);
    void Die();
    void UpdateHitmarker();
    void UpdateReticle(bool reticleType);

    // --- Steps ---

    /// Asks for the interstitial advert in later levels (scene number above 5).
    void OnCreate() override;
    /// Sets the player up: kit references, audio, time scale, layer pairs, the fade-in, the
    /// displays and the reticle, and the zoom manager of the touch rig.
    void OnFirstFrame() override;
    /// The level's main loop: pause, bullet-time regulator, zoom toggle, vitals, reticle, use.
    void OnFrame() override;
    /// Moves the reticle to where the weapon aims.
    void OnLateFrame() override;

    /// Runs before every other component's first-frame step (the zoom manager hides its own
    /// object at its first frame, and the player must have found it by then).
    static constexpr int kExecutionOrder = -100;

    /// The weapon holder's current weapon, else the player's own weapon component; may be null.
    kit::Weapon* CurrentWeapon() const;

private:
    // Set-up (FPSPlayer.cpp).
    void FindKitComponents();
    void CreateReticle();
    void CreateDisplays();
    engine::SceneObject& MakeDisplay(const engine::TemplateRef& tmpl, float value,
                                     engine::Ref<kit::TextDisplay>& first,
                                     std::vector<engine::Ref<kit::TextDisplay>>& all,
                                     engine::Ref<engine::ScreenText>& text);
    void FindZoomManager();

    // Per-frame loop (FPSPlayerLoop.cpp).
    void PauseStep();
    void BulletTimeStep();
    void ZoomWindowStep();
    void VitalsStep();
    /// Hunger or thirst: the display, the tick every `tickInterval`, and the damage every
    /// `damageInterval` while the statistic is at its maximum.
    void NeedStep(bool use, engine::Ref<engine::SceneObject>& display, const float& points,
                  float maxPoints, const float& lastTick, float tickInterval, float& lastDamage,
                  float damageInterval, float damageAmt, void (FPSPlayer::*update)(float));
    void ZoomToggleStep();
    void ReticleGeometryStep();
    void ReticleVisibilityStep();
    void ReticleOpacityStep();
    /// The weapon pivot's child forward direction (the main camera's without a pivot).
    engine::Vec3 PivotForward() const;

    // Vitals (FPSPlayerVitals.cpp).
    bool BlockTest(float& damage, engine::Transform* attacker, bool isMeleeAttack);
    void FlashPain(engine::Color color);
    void PainSound(float damage, bool blocked);
    void CameraKick(float damage, bool blocked);
    void RefreshHealth();
    void RefreshHunger();
    void RefreshThirst();

    // Use input (FPSPlayerUse.cpp).
    void UseStep();
    bool ProbeSkipped() const;
    /// A ray along the aim (the use probe's start in third person when `probe`), `reach` m long.
    bool AimRay(float reach, engine::RaycastHit& result, bool probe) const;
    /// Casts the use probe into `hit`; false (and `hit` cleared) when nothing is within reach.
    bool Probe();
    /// From the eye the probe and the command ray are one ray, cast once by Probe: its hit
    /// beyond the probe's reach (valid while `aimBeyondReach_` says so, until NothingInReach).
    engine::RaycastHit aimBeyond_;
    bool aimBeyondReach_ = false;
    void NothingInReach();
    /// The command ray's hit (the shared eye ray's, or a ray of its own in third person).
    bool CommandRay(engine::RaycastHit& result);
    void SomethingInReach();
    /// Shows the active rig's use button, and offers it, exactly while `usable`.
    void OfferUse(bool usable);
    /// Sends the following characters to `point` through the NPC registry.
    void CommandFollowers(const engine::Vec3& point);
    engine::TextureHandle PickupReticleFor(const engine::SceneObject& object) const;

    // Shots (FPSPlayerShots.cpp).
    /// The shot that owns the view (0: none) and the number of the last shot begun.
    int viewShot_ = 0;
    int lastShot_ = 0;
    /// The shot that owns the view has hit or broken something.
    bool viewShotStruck_ = false;

    // Outcome (FPSPlayerOutcome.cpp).
    /// The level was completed: the unlock key is written once.
    bool levelCompleted_ = false;
};

}  // namespace game
