// FPSPlayer: health, hunger and thirst with their displays, pain, blocking, death, the hit
// marker and the reticle switch.
#include <algorithm>
#include <cmath>

#include "game/player/FPSPlayer.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/MovementController.h"
#include "kit/screen/LevelFade.h"
#include "kit/screen/PainFlash.h"
#include "kit/screen/TextDisplay.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ScreenImage.h"
#include "platform/engine/render/ScreenText.h"

namespace game {

using namespace engine;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 0.92f, 0.016f, 1};
/// How long the hit marker shows after a hit, s of game time.
constexpr double kHitMarkerTime = 0.3;
/// How long a pain flash takes to fade, s of game time.
constexpr float kPainFlashTime = 0.75f;

/// The shown value of a statistic: the nearest whole number, exact halves to the even one.
float Shown(float value) {
    // 2.5 shows as 2 and 3.5 as 4 in the default rounding mode. Game rules use the unrounded
    // value, so 0.6 hit points show as 1 although anything below 1 counts as dead.
    return std::nearbyint(value);
}

/// Writes the shown value into the first display and the one at position 1.
void ShowValue(kit::TextDisplay* first, const std::vector<Ref<kit::TextDisplay>>& all,
               float value) {
    const float shown = Shown(value);
    if (first) first->shownValue = shown;
    if (all.size() > 1 && all[1]) all[1]->shownValue = shown;
}

/// A draw of the integer range operation from 100 to −100 kept at least 50 away from 0.
int KickAngle() {
    int v = Random::Range(100, -100);
    // A draw of 30 becomes 50 and -7 becomes -50, while 80 passes unchanged.
    if (v >= 1 && v <= 49) return 50;
    if (v <= -1 && v >= -49) return -50;
    return v;
}

}  // namespace

// Takes the blow through blocking, hit points, display, flash, sound and camera kick, in that
// order. The later stages work with the damage left after blocking and with the lowered hit
// points.
void FPSPlayer::ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) {
    // A dead player takes no more damage and does not die a second time. Negative points stay when
    // showHpUnderZero is set.
    if (hitPoints < 1) {
        if (!showHpUnderZero) hitPoints = 0;
        return;
    }
    // Must come first: it takes damage by reference and lowers it on a successful block.
    const bool blocked = BlockTest(damage, attacker, isMeleeAttack);

    // Stamped for an invulnerable player too, so a hit delays regeneration even when it costs
    // nothing.
    timeLastDamaged = static_cast<float>(Time::Game());
    if (!invulnerable) hitPoints -= damage;
    RefreshHealth();

    if (!blocked) {
        // The flash's alpha grows with the damage: 1 gives 0.2, and 5 gives 1.
        painFadeColor = Color{PainColor.r, PainColor.g, PainColor.b, damage / 5};
        FlashPain(painFadeColor);
    }
    PainSound(damage, blocked);
    CameraKick(damage, blocked);

    kit::Weapon* weapon = WeaponBehaviorComponent.Get();
    if (weapon && weapon->zoomIsBlock) {
        // After a hit that cancels the block, blockState stays as BlockTest left it, and
        // ZoomToggleStep then wants the button released first. Otherwise clearing it lets the
        // guard stay up.
        if (weapon->hitCancelsBlock) {
            zoomed = false;
        } else {
            blockState = false;
        }
    }
    if (hitPoints < 1) Object().SendMessage("Die");
}

// Unpacks a positional message: damage, attacker object, melee flag. A missing entry or one of
// another type keeps its default, so a short array is accepted. Damage may come as float or int.
void FPSPlayer::ApplyDamageEmerald(const std::vector<Value>& DamageArray) {
    float damage = 0;
    Transform* attacker = nullptr;
    bool melee = false;
    if (DamageArray.size() > 0) {
        if (auto* f = std::get_if<float>(&DamageArray[0])) damage = *f;
        if (auto* i = std::get_if<int>(&DamageArray[0])) damage = static_cast<float>(*i);
    }
    if (DamageArray.size() > 1) {
        if (auto* o = std::get_if<Ref<SceneObject>>(&DamageArray[1]); o && *o)
            attacker = &(*o)->GetTransform();
    }
    if (DamageArray.size() > 2) {
        if (auto* b = std::get_if<bool>(&DamageArray[2])) melee = *b;
    }
    ApplyDamage(damage, attacker, melee);
}

// Tests whether the raised weapon stops the blow. On success it plays the effects, sets blockState
// and reduces the caller's damage; on failure the damage is untouched.
bool FPSPlayer::BlockTest(float& damage, Transform* attacker, bool isMeleeAttack) {
    kit::Weapon* weapon = WeaponBehaviorComponent.Get();
    if (!attacker || !weapon || !weapon->zoomIsBlock || weapon->blockDefenseAmt <= 0 || !zoomed)
        return false;
    if (weapon->onlyBlockMelee && !isMeleeAttack) return false;
    // The guard does not count until fireRate has passed since the weapon's last attack began.
    if (!(Time::Game() > weapon->shootStartTime + weapon->fireRate)) return false;

    const Vec3 toAttacker = attacker->Position() - myTransform->Position();
    const float length = glm::length(toAttacker);
    // An attacker at the player's exact position would otherwise cause a division by zero.
    const Vec3 direction = length > 0 ? toAttacker / length : Vec3{0};
    // The cosine of the angle between the player's forward and the attacker: 1 is straight ahead,
    // 0 is to the side. A blockCoverage of 0.5 therefore covers just under 60 degrees either way.
    blockAngle = glm::dot(direction, myTransform->Forward());
    if (!(blockAngle > weapon->blockCoverage)) return false;

    if (otherfx && !weapon->blockSound.empty()) otherfx->PlayOneShot(weapon->blockSound, 1);
    if (blockParticles) {
        Transform& cam = mainCamTransform->GetTransform();
        Vec3 place;
        if (CameraControlComponent && CameraControlComponent->thirdPersonActive) {
            place = myTransform->Position() + cam.Forward() * blockParticlesPos +
                    myTransform->Up() * 0.5f;
        } else {
            const float extra = CameraControlComponent ? CameraControlComponent->zoomDistance +
                                                             CameraControlComponent->currentDistance
                                                       : 0.0f;
            place = cam.Position() + cam.Forward() * (blockParticlesPos + extra);
        }
        blockParticles->GetTransform().SetPosition(place);
        for (Transform* child : blockParticles->GetTransform().Children()) {
            ParticleSystem* system = child->Object().GetComponent<ParticleSystem>();
            if (!system) continue;
            blockParticleSys = system;
            // The emission rate serves as a burst count: 12.5 emits 13 particles at once.
            system->Emit(static_cast<int>(std::lround(system->emissionRate)));
        }
    }
    blockState = true;
    // A blockDefenseAmt of 0.75 turns 40 damage into 10.
    damage *= 1 - weapon->blockDefenseAmt;
    return true;
}

void FPSPlayer::FlashPain(Color color) {
    SceneObject& flash = Game().Instantiate(painFadeObj);
    if (auto* pain = flash.GetComponent<kit::PainFlash>())
        pain->StartFlash(color, painTexture, kPainFlashTime);
}

// gotHitTimer holds the earliest time for the next sound, so rapid hits do not pile up cries.
// Holding breath picks the drowning clip even for a blocked hit; other blocked hits are silent.
void FPSPlayer::PainSound(float damage, bool blocked) {
    const float now = static_cast<float>(Time::Game());
    if (!otherfx || !(now > gotHitTimer)) return;
    std::string clip;
    if (FPSWalkerComponent && FPSWalkerComponent->holdingBreath) {
        clip = painDrown;
    } else if (!blocked && !painBig.empty() && !painLittle.empty()) {
        // hitPoints is already reduced here, so the blow that takes the player below 40 gets the
        // big cry.
        clip = (damage > 30 || hitPoints < 40) ? painBig : painLittle;
    }
    // Leaves the timer alone, so a hit without a clip does not silence the next one.
    if (clip.empty()) return;
    otherfx->PlayOneShot(clip, 1);
    gotHitTimer = now + Random::Range(0.5f, 0.75f);
}

// Turns the camera part of the way towards a randomly offset rotation. Third person is left out.
void FPSPlayer::CameraKick(float damage, bool blocked) {
    if (!mainCamTransform) return;
    if (CameraControlComponent && CameraControlComponent->thirdPersonActive) return;
    const int a = KickAngle();
    const int b = KickAngle();
    Transform& cam = mainCamTransform->GetTransform();
    const Quat target =
        EulerToQuat(cam.LocalEuler() - Vec3{static_cast<float>(a), static_cast<float>(b), 0});
    // With painScreenKickAmt at 20, 12 damage gives 12 / 200 = 0.06, or 0.02 while zoomed with a
    // non-blocking weapon. A block replaces this with 0.025, and the clamp stops it at 0.15 of the
    // way.
    float k = damage / (painScreenKickAmt * 10);
    kit::Weapon* weapon = WeaponBehaviorComponent.Get();
    if (zoomed && weapon && !weapon->zoomIsBlock) k /= 3;
    if (blocked) k = 0.025f;
    k = Clamp(k, 0.0f, 0.15f);
    cam.SetLocalRotation(Slerp(cam.LocalRotation(), target, k));
}

// Adds to the hit points up to the maximum. Hunger and thirst pass negative amounts with the flag
// set, which lowers the points directly; the death test is then up to the caller.
void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    // Healing cannot revive a dead player.
    if (hitPoints < 1) return;
    if (hitPoints + healAmt > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (healAmt < 0 && !isHungryThirsty) {
        // A negative heal outside starvation and thirst is ordinary damage with its effects.
        ApplyDamage(-healAmt, nullptr, false);
    } else {
        hitPoints += healAmt;
    }
    RefreshHealth();
}

// Positive amounts make the player hungrier and negative ones feed. The result stays between 0 and
// the maximum: 98 + 5 with a maximum of 100 gives 100.
void FPSPlayer::UpdateHunger(float hungerAmt) {
    if (hitPoints < 1) return;
    hungerPoints = std::max(0.0f, std::min(maxHungerPoints, hungerPoints + hungerAmt));
    RefreshHunger();
    // NeedStep counts its interval from here, so a meal also puts off the next hunger point.
    lastHungerTime = static_cast<float>(Time::Game());
}

// Same rules as UpdateHunger: clamped points, and a stamp that restarts the thirst interval.
void FPSPlayer::UpdateThirst(float thirstAmt) {
    if (hitPoints < 1) return;
    thirstPoints = std::max(0.0f, std::min(maxThirstPoints, thirstPoints + thirstAmt));
    RefreshThirst();
    lastThirstTime = static_cast<float>(Time::Game());
}

void FPSPlayer::RefreshHealth() {
    ShowValue(HealthText.Get(), HealthText2, hitPoints);
    if (!healthGuiText || !HealthText) return;
    // Compared unrounded: 25.4 shows as 25 but is still yellow.
    if (hitPoints <= 25) {
        healthGuiText->color = kRed;
    } else if (hitPoints <= 40) {
        healthGuiText->color = kYellow;
    } else {
        healthGuiText->color = HealthText->normalColor;
    }
}

namespace {

/// Hunger and thirst: normal up to 65, yellow up to 85, red above.
void ColourNeed(ScreenText* text, const kit::TextDisplay* display, float points) {
    if (!text || !display) return;
    if (points <= 65) {
        text->color = display->normalColor;
    } else if (points <= 85) {
        text->color = kYellow;
    } else {
        text->color = kRed;
    }
}

}  // namespace

void FPSPlayer::RefreshHunger() {
    ShowValue(HungerText.Get(), HungerText2, hungerPoints);
    ColourNeed(HungerGUIText.Get(), HungerText.Get(), hungerPoints);
}

void FPSPlayer::RefreshThirst() {
    ShowValue(ThirstText.Get(), ThirstText2, thirstPoints);
    ColourNeed(ThirstGUIText.Get(), ThirstText.Get(), thirstPoints);
}

void FPSPlayer::Die() {
    // Lets BulletTimeStep ease the time scale back to 1 when bullet time is allowed.
    bulletTimeActive = false;
    if (otherfx) {
        const bool drowning = FPSWalkerComponent && FPSWalkerComponent->drowning;
        const std::string& clip = drowning ? dieDrown : die;
        if (!clip.empty()) otherfx->PlayOneShot(clip, 1);
    }
    if (FPSWalkerComponent) {
        // Clears the movement input so that the last direction held does not carry on after death.
        FPSWalkerComponent->inputX = 0;
        FPSWalkerComponent->inputY = 0;
        FPSWalkerComponent->cancelSprint = true;
    }
    SceneObject& fade = Game().Instantiate(levelLoadFadeObj);
    if (auto* levelFade = fade.GetComponent<kit::LevelFade>()) {
        // The name handed over is that of the scene now active.
        levelFade->StartFade(Game().ActiveScene().Name(), Color{0, 0, 0, 1}, 2, false);
    }
}

// Shows the marker while hitTime is recent. hitMarkerState makes the sound play once, so further
// hits inside the window prolong the marker without a new sound.
void FPSPlayer::UpdateHitmarker() {
    if (!hitmarkerGuiTexture) return;
    if (Time::Game() < hitTime + kHitMarkerTime) {
        kit::Weapon* weapon = CurrentWeapon();
        // Melee weapons and melee strikes of other weapons do not bring up the marker.
        const bool melee = weapon && (weapon->meleeSwingDelay != 0 || weapon->meleeActive);
        if (!hitMarkerState && !melee) {
            hitmarkerGuiTexture->SetEnabled(true);
            if (hitmarkfx && !hitMarker.empty()) hitmarkfx->PlayOneShot(hitMarker, 1);
            hitMarkerState = true;
        }
    } else {
        hitMarkerState = false;
        hitmarkerGuiTexture->SetEnabled(false);
    }
}

// True restores the aiming image, false shows pickupTex, which the caller must have chosen
// beforehand. crosshairTextureState records that the pickup image is up, so callers can tell
// whether there is anything to restore.
void FPSPlayer::UpdateReticle(bool reticleType) {
    if (!CrosshairGuiTexture) return;
    if (reticleType) {
        CrosshairGuiTexture->texture = aimingReticle;
        CrosshairGuiTexture->color = reticleColor;
        crosshairTextureState = false;
    } else {
        CrosshairGuiTexture->texture = pickupTex;
        CrosshairGuiTexture->color = pickupReticleColor;
        crosshairTextureState = true;
    }
}

}  // namespace game
