#pragma once
// Weapon: the kit's weapon component; in this game, the bow. It turns the input reader's "Fire"
// into shots by these rules:
//  - no shot starts while the weapon is out of arrows: `ammo` below 1 (or `bulletsLeft` below 1
//    for a weapon that reloads from a magazine, `doReload`);
//  - a fire-on-release weapon (the bow) draws while "Fire" is held and shoots when it is
//    released; a hold that ends without a release (the button went off: a panel, the zoom
//    slider) or while the game is paused lets the draw down without a shot; while drawn,
//    `fireHoldMult` = held game time / `maxHoldTime`, capped at 1, so slow motion stretches the
//    draw in real time;
//  - a draw starts only when `fireRate` s of game time and kMinShotInterval s of real time have
//    passed since the last shot (the real-time part keeps a new shot from starting while the
//    previous one's 0.15 s action-camera delay is pending, whatever the time scale);
//  - `shooting` is set while the bow is drawn; clearing it from outside (the level's end)
//    drops the draw without a shot;
//  - each shot is one run of the fire sequence FireOneShot(), which completes within the frame
//    it starts in.
// A weapon without a projectile pool (`projectilePoolIndex` 0) shoots by ray; a weapon with a
// swing delay swings in melee; both hurt what they hit through HitObject.
//
// The fire sequence (kit/weapons/WeaponFire.cpp) composes the kit's shot steps declared below
// under "Shot steps" with the game's two parts of a shot: the player's start of the shot
// (Player::ShotReleased: bullet time, the view) and each projectile's hand-off
// (Projectile::HandOff: the arrow's flight and the action camera).

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Sequence.h"
#include "platform/engine/physics/Physics.h"

namespace engine {
class Collider;
}

namespace kit {

using namespace engine;

class CameraController;
class InputReader;
class LookController;
class MovementController;
class Player;
class Projectile;
class WeaponHolder;
class WeaponPivot;
class WeaponEffects;

class Weapon : public Component {
    ENGINE_COMPONENT(Weapon, Component)
public:
    static void Reflect(TypeBuilder<Weapon>& t);

    /// Least real time between two shots, s: longer than the 0.15 s action-camera delay.
    static constexpr double kMinShotInterval = 0.16;
    /// Spawn distance in front of the camera while the look component aims in its dead zone, m.
    static constexpr float kDeadZoneSpawnDistance = 0.5f;
    /// Spawn distance in third person, as a fraction of the player-to-camera distance.
    static constexpr float kThirdPersonSpawnFraction = 0.9f;

    // --- The shot (authored unless said otherwise) ---

    /// The projectile component of the last arrow launched; empty until the first shot
    /// (written by the arrow's hand-off; kept after that arrow has gone back to the pool).
    Ref<Projectile> CurrentArrowRef;
    int ammo = 10;                  ///< the arrow count (set by the level's tuning)
    int bulletsLeft = 0;            ///< the loaded count, spent instead of ammo with doReload
    bool doReload = false;          ///< reloads from a magazine (the bow does not)
    int projectilePoolIndex = 0;    ///< pool of the object pool to launch from; 0: shoot by ray
    int projectileCount = 1;        ///< projectiles per shot
    float projSpawnForward = 0.5f;  ///< spawn distance in front of the camera, m
    float projectileForce = 40;   ///< launch impulse (at full draw with pullProjectileForce), N·s
    float minimumProjForce = 10;  ///< impulse added to the drawn part, N·s
    bool pullProjectileForce = true;  ///< the impulse grows with the draw
    float projectileSpin = 0;         ///< largest random spin given at launch, rad/s; 0: none
    float shotSpread = 0;             ///< largest angle off the aim, degrees
    float fireHoldMult = 0;           ///< draw strength of this shot, 0..1 (written by the weapon)
    Ref<SceneObject> projectile;      ///< the object taken from the pool for the last shot
    Ref<Player> FPSPlayerComponent;   ///< the player (found at the first frame if empty)
    /// Where shots leave the weapon; its local position also places the action camera's follow
    /// rig (authored; the main camera when empty).
    Ref<SceneObject> shotOrigin;

    // --- Firing rules ---

    bool fireOnRelease = true;   ///< draws while held, shoots on release (the bow)
    float maxHoldTime = 1.2f;    ///< held game time that gives a full draw, s
    float fireRate = 0.6f;       ///< least game time between shots, s
    float shootStartTime = -10;  ///< game time of the last shot, s (written by the weapon)
    bool shooting = false;       ///< the bow is drawn now (written by the weapon and the level)
    int shotsFired = 0;          ///< shots started since creation (written by the weapon)
    std::string drawSound = "bow_draw";     ///< clip played when a draw starts
    std::string fireSound = "bow_release";  ///< clip played at each shot
    float soundVolume = 1;                  ///< volume of the draw and shot sounds

    // --- Zoom, reticle and blocking (read by the player controller) ---

    float zoomFOV = 40;  ///< field of view while zoomed, degrees (level tuning)
    bool canZoom = true;
    bool zoomIsBlock = false;  ///< zooming raises a block instead
    bool showZoomedCrosshair = true;
    bool showAimingCrosshair = true;
    bool unarmed = false;
    float blockDefenseAmt = 0;  ///< fraction of a blocked hit's damage taken away, 0..1
    bool onlyBlockMelee = false;
    float blockCoverage = 0.5f;  ///< least cosine between facing and attacker to block
    std::string blockSound;      ///< clip played on a blocked hit
    bool hitCancelsBlock = false;

    // --- Ray shots and melee ---

    float damage = 50;                    ///< hit points a ray shot or swing takes
    float force = 3;                      ///< impulse on a struck body, N·s
    float range = 100;                    ///< ray shot reach, m
    float meleeRange = 2;                 ///< swing reach, m
    int rayMask = kDefaultRaycastLayers;  ///< layers ray shots and swings hit
    float meleeSwingDelay = 0;            ///< s of game time from the swing to its hit; 0: no melee
    bool meleeActive = false;             ///< a swing is under way (written by the weapon)

    // --- Magazine ---

    int bulletsPerClip = 1;
    int bulletsToReload = 1;          ///< rounds loaded per reload
    float reloadLastTime = 1.2f;      ///< reload length, s of game time
    float reloadLastStartTime = -10;  ///< game time the last reload started, s
    bool lastReload = false;          ///< a reload is under way

    // --- Inventory (read through the weapon holder) ---

    bool haveWeapon = true;        ///< the player carries this weapon
    bool dropWillDupe = false;     ///< picking its pickup up again would duplicate it
    bool addsToTotalWeaps = true;  ///< counts towards the holder's total

    // --- The fire sequence (kit/weapons/WeaponFire.cpp) ---

    /// The fire sequence: one shot. Started by the weapon's own rules (a running one is
    /// stopped first); runs within the frame it starts in: the player's start of the shot, the
    /// shot effects, one arrow spent, each projectile placed, taken from the pool, handed to its
    /// projectile component and launched.
    Sequence FireOneShot();

    // --- Shot steps (the kit's parts of a shot, in the order the fire sequence uses them) ---

    /// Where and along what a projectile leaves: position, rotation and shot direction.
    struct ShotPlacement {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 direction{0, 0, 1};  ///< world, unit; the aim with this shot's spread
    };
    /// The shot's effects: the shot sound and the weapon view's release (recoil).
    void PlayShotEffects();
    /// Spends one arrow: `bulletsLeft` with doReload, else `ammo`.
    void SpendArrow();
    /// The placement of the next projectile now: first person, the main camera's position +
    /// its forward × (kDeadZoneSpawnDistance while the look component aims in its dead zone,
    /// else projSpawnForward), with the camera's rotation and the aim with spread; third person,
    /// kThirdPersonSpawnFraction × the player-to-camera distance, along the camera's forward.
    ShotPlacement PlacementNow() const;
    /// Takes an object from pool `projectilePoolIndex` at `placement`; stores it in `projectile`.
    /// Null (and `projectile` empty) when the level has no pool or the pool cannot hand one out.
    SceneObject* TakeProjectile(const ShotPlacement& placement);
    /// Makes the physics ignore collisions between `object`'s colliders and the player's capsule.
    void IgnorePlayerBody(SceneObject& object) const;
    /// Zeroes `object`'s body's velocity and spin and applies the launch impulse along
    /// `direction`: projectileForce × fireHoldMult + minimumProjForce with pullProjectileForce,
    /// else projectileForce; adds a random spin up to projectileSpin.
    void Launch(SceneObject& object, const Vec3& direction) const;
    /// The launch impulse of this shot, N·s.
    float LaunchImpulse() const;
    /// A shot by ray (a weapon without a projectile pool, or a swing with `melee`): casts from
    /// the origin point along the look direction with spread, `range` (or `meleeRange`) long on
    /// `rayMask`, and hands a hit to HitObject.
    void CastShot(bool melee);

    // --- Other operations ---

    /// Drops a drawn bow and its strength (the player's actions are being cancelled).
    void CancelDraw();
    /// The hit routine of ray shots and swings: pushes the struck body, damages the receivers
    /// on the struck object (stamping the player's hit marker after a character, body part,
    /// falling apple or mine) and shows the impact effect. `melee` marks a swing.
    void HitObject(const RaycastHit& hit, const Vec3& direction, bool melee);

    /// Whether a shot may start now (arrows left, fire rate passed on both clocks, not
    /// switching weapons or reloading).
    bool ReadyToFire() const;
    /// Whether the weapon has an arrow (or a round) to shoot.
    bool HasAmmo() const;
    /// The direction the weapon aims along (world, unit): the weapon pivot's child forward when
    /// there is a pivot, else the main camera's forward.
    Vec3 LookDirection() const;
    /// Where shots leave the weapon (world, m): the shot origin, else the main camera.
    Vec3 OriginPoint() const;
    /// Game time the current draw began, s (meaningful while `shooting`).
    double DrawStartTime() const { return drawStartTime_; }

    // Kit components the weapon works with (found at the first frame; null when absent).
    InputReader* Input() const;
    WeaponHolder* Holder() const;
    WeaponEffects* Effects() const;
    WeaponPivot* Pivot() const;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    void FindPlayer();
    void UpdateDraw();
    /// Whether the end of the hold this frame is a release that shoots.
    bool Loosed(const InputReader& input) const;
    void StartDraw();
    void ReleaseDraw();
    void Shoot();
    Vec3 Spread(const Vec3& direction) const;
    Sequence MeleeSwing();
    Sequence Reload();

    Ref<InputReader> input_;
    Ref<WeaponHolder> holder_;
    Ref<WeaponEffects> effects_;
    Ref<WeaponPivot> pivot_;
    bool drawing_ = false;            ///< a draw of this weapon is under way
    bool needsNewPress_ = false;      ///< a dropped draw waits for "Fire" to come up
    double drawStartTime_ = 0;        ///< game time the draw began, s
    double lastShotRealTime_ = -1e9;  ///< real time of the last shot, s
};

}  // namespace kit
