#pragma once
// The first-person kit's component classes, registered so scene files can name them.

namespace kit {

/// Registers every kit class with the type registry: the player and projectile bases the game
/// implements (Player, Projectile), the controls (RegisterControlsTypes), the weapons (Weapon,
/// WeaponHolder, WeaponPivot, WeaponView, BowDrawView, WeaponEffects, ObjectPool), the screen
/// (LevelFade, PainFlash, TextDisplay), the damage receivers, the characters, the NPC
/// registry, the wave manager and the pickups. Idempotent; call it once at start-up, before
/// loading scenes.
void RegisterKitTypes();

}  // namespace kit
