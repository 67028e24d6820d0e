#pragma once
// WeaponHolder: the weapons the player carries, on the camera controller's weapon object. The
// weapon order lists the weapon objects by number (each carries a Weapon); the current one is
// active, the others inactive. Selecting another weapon switches over `switchTime` s of game
// time: the old weapon goes away at once, the new one comes up at the end, and `switching` is
// set in between (no shot starts, the use probe waits).
//
// The holder also performs the kit's cancellation of the player's pending actions, which the
// camera switch asks for when the view comes back from the action camera: every timed sequence
// of the holder and of the current weapon stops, a drawn bow and its strength are dropped, the
// movement component's jump, crouch, prone and sprint states are reset, the aiming view goes
// back to its default field of view and clears its reloading flag, and the player's `zoomed`
// flag is cleared.
//
// At its first frame the holder makes the player's ammunition display (the player's
// `ammoGuiObj`, shown only with the player's `showAmmo`); its late step shows the current
// weapon's arrow count there.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Sequence.h"

namespace kit {

using namespace engine;

class Player;
class TextDisplay;
class Weapon;

class WeaponHolder : public Component {
    ENGINE_COMPONENT(WeaponHolder, Component)
public:
    static void Reflect(TypeBuilder<WeaponHolder>& t);

    /// The weapon objects by number (authored); each carries a Weapon.
    std::vector<Ref<SceneObject>> weaponOrder;
    /// Number of the current weapon in `weaponOrder` (authored start weapon).
    int currentWeapon = 0;
    /// Weapons carried that count towards the total (kept by the holder).
    int totalWeapons = 1;
    /// Most weapons that count towards the total the player may carry (authored).
    int maxWeapons = 2;
    /// A weapon switch is under way.
    bool switching = false;
    /// Game time a switch takes, s.
    float switchTime = 0.4f;
    /// The player (found at the first frame if empty).
    Ref<Player> FPSPlayerComponent;
    /// The ammunition display made at the first frame, or empty.
    Ref<SceneObject> ammoGuiObjInstance;
    Ref<TextDisplay> AmmoText;

    /// The Weapon of the current weapon object, or null.
    Weapon* CurrentWeapon() const;
    /// The Weapon of weapon number `number`, or null when there is none.
    Weapon* WeaponAt(int number) const;
    /// Switches to weapon `number` when it exists, is carried and is not the current one.
    /// Returns whether a switch started.
    bool SelectWeapon(int number);
    /// Gives the player weapon `number` (a weapon pickup): it becomes carried and current. With
    /// the holder full and the new weapon counting towards the total, the current weapon is
    /// dropped in exchange (it stops being carried). Returns false for an unknown number.
    bool GiveWeapon(int number);
    /// Recounts `totalWeapons` from the carried weapons.
    void CountWeapons();

    /// Cancels the player's pending actions (see the top of this file).
    void CancelPlayerActions();

    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    void SelectWeaponByName(int number) { SelectWeapon(number); }
    Sequence SwitchTo(int number);
    void ShowOnly(int number);
    void MakeAmmoDisplay();
};

}  // namespace kit
