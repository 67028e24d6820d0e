// The player controller's bullet-time, action-camera and shot operations. Bullet time itself
// (easing the time scale) is the regulator in the player's per-frame step; these only switch its
// flag and the view. A shot starts at the bow's release (ShotReleased) and owns the view until it
// returns it. Every shot's camera effects end through the same three calls, in this order:
// DisableCinemaCamPlayer (at once or after a real-time delay), DeActivateBulletTime(),
// RestoreActionCamTransform().

#include "game/core/ShotLog.h"
#include "game/core/WaitSeconds.h"
#include "game/player/FPSPlayer.h"
#include "game/player/LevelPrefsManager.h"
#include "kit/controls/CameraMover.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"

namespace game {

namespace {

/// Game time between the checks of a timed bullet time, s.
constexpr double kBulletTimeCheck = 0.1;
/// The level tuning's default action-camera field of view, for a level without tuning.
constexpr float kDefaultActionCamFov = 90;

/// The camera mover is the kit's component on the player that switches views.
kit::CameraMover* FindMover(const FPSPlayer& player) {
    kit::CameraMover* mover = player.Object().GetComponent<kit::CameraMover>();
    if (!mover) mover = player.Object().GetComponentInChildren<kit::CameraMover>(true);
    return mover;
}

void ToggleCinemaCamera(FPSPlayer& player, bool on) {
    kit::CameraMover* mover = FindMover(player);
    if (!mover) throw engine::MissingReference("kit::CameraMover");
    mover->ToggleCinemaCamera(on);
}

/// Ends the current shot's camera: the mover's leave when the camera is on; otherwise a shot
/// still waiting for its camera returns the view at once (nothing of the view has changed yet,
/// so only the level is judged).
void ReturnView(FPSPlayer& player) {
    if (player.ActionCamOn()) {
        ToggleCinemaCamera(player, false);
        return;
    }
    if (player.ViewShot() == 0) return;
    player.ViewReturned();
    player.CheckStats();
}

/// The delayed leave: the view returns after `time` s of real time, whatever the time scale,
/// unless a newer shot owns the view by then. Run on the player, so it ends with the player's
/// object.
engine::Sequence DelayedLeave(FPSPlayer* player, float time) {
    const int shot = player->ViewShot();
    co_await engine::WaitReal{WaitSeconds(time)};
    if (player->ViewShot() != shot) co_return;
    ReturnView(*player);
}

}  // namespace

int FPSPlayer::ShotReleased() {
    if (!bulletTimeActive) {
        bulletTimeActive = true;
        engine::Log::Write("Bullet Time Activated at fire one shot");
    }
    return BeginShot();
}

int FPSPlayer::BeginShot() {
    viewShot_ = ++lastShot_;
    viewShotStruck_ = false;
    return viewShot_;
}

void FPSPlayer::ShotStruck(int shot) {
    if (shot != 0 && shot == viewShot_) viewShotStruck_ = true;
}

bool FPSPlayer::ShotSkippable() const {
    // The plain fields first: the camera's flag takes a component lookup.
    return viewShot_ != 0 && viewShotStruck_ && ActionCamOn();
}

bool FPSPlayer::SkipShot() {
    if (!ShotSkippable()) return false;
    engine::Log::Write("Action camera skipped");
    DisableCinemaCamPlayer();
    DeActivateBulletTime();
    RestoreActionCamTransform();
    return true;
}

float FPSPlayer::ActionCamFov() const {
    const LevelPrefsManager* prefs = LevelPrefsManager::Instance.Get();
    return prefs ? prefs->ActionCamFov : kDefaultActionCamFov;
}

bool FPSPlayer::ActionCamOn() const {
    const kit::CameraMover* mover = FindMover(*this);
    return mover && mover->actionCamActive;
}

void FPSPlayer::UpdateHitTime() {
    hitTime = static_cast<float>(engine::Time::Game());
    hitMarkerState = false;
}

engine::Sequence FPSPlayer::ActivateBulletTime(float duration) {
    engine::Log::Write("ActivateBulletTime Called in FPSPlayer");
    // A running bullet time is not extended.
    if (bulletTimeActive) co_return;
    bulletTimeActive = true;
    const double start = engine::Time::Game();
    for (;;) {
        co_await engine::WaitGame{kBulletTimeCheck};
        if (engine::Time::Game() > start + WaitSeconds(duration)) {
            bulletTimeActive = false;
            co_return;
        }
    }
}

void FPSPlayer::DeActivateBulletTime() {
    if (!bulletTimeActive) return;
    engine::Log::Write("Deactivated the bullet time");
    bulletTimeActive = false;
}

void FPSPlayer::EnableCinemaCamPlayer() {
    engine::Log::Write("Enable Cinema Cam Called at Player");
    ToggleCinemaCamera(*this, true);
}

void FPSPlayer::DisableCinemaCamPlayer() {
    engine::Log::Write("Disable Cinema Cam Called at Player");
    ReturnView(*this);
}

void FPSPlayer::DisableCinemaCamPlayer(float time) {
    WriteLine("Disable Cinema Cam Called at Player with Time = ", time);
    StartSequence(DelayedLeave(this, time));
}

void FPSPlayer::RestoreActionCamTransform() {
    engine::Log::Write("Restor Action Cam Transform called");
}

}  // namespace game
