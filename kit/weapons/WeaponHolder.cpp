/*
 * Decides which of the carried weapon objects is active and moves between them in a timed
 * sequence. SelectWeapon checks the request and starts SwitchTo, which hides everything, waits,
 * and only then changes `currentWeapon`. GiveWeapon settles what is carried before it goes through
 * the same path. CancelPlayerActions may stop a switch halfway, so it also restores the state that
 * SwitchTo would have left at its end.
 */
#include "kit/weapons/WeaponHolder.h"

#include "kit/Player.h"
#include "kit/characters/PlayerLink.h"
#include "kit/controls/AimingView.h"
#include "kit/controls/MovementController.h"
#include "kit/screen/TextDisplay.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

void WeaponHolder::Reflect(TypeBuilder<WeaponHolder>& t) {
    t.Field("weaponOrder", &WeaponHolder::weaponOrder)
        .Field("currentWeapon", &WeaponHolder::currentWeapon)
        .Field("totalWeapons", &WeaponHolder::totalWeapons)
        .Field("maxWeapons", &WeaponHolder::maxWeapons)
        .Field("switching", &WeaponHolder::switching)
        .Field("switchTime", &WeaponHolder::switchTime)
        .Field("FPSPlayerComponent", &WeaponHolder::FPSPlayerComponent)
        .Field("ammoGuiObjInstance", &WeaponHolder::ammoGuiObjInstance)
        .Field("AmmoText", &WeaponHolder::AmmoText)
        .Method("SelectWeapon", &WeaponHolder::SelectWeaponByName)
        .Method("CancelPlayerActions", &WeaponHolder::CancelPlayerActions);
}

// Gives null for a number out of range, an empty slot or an object without a Weapon, so callers
// can pass unchecked numbers and test only the result.
Weapon* WeaponHolder::WeaponAt(int number) const {
    if (number < 0 || number >= static_cast<int>(weaponOrder.size())) return nullptr;
    SceneObject* object = weaponOrder[number].Get();
    return object ? object->GetComponent<Weapon>() : nullptr;
}

Weapon* WeaponHolder::CurrentWeapon() const {
    return WeaponAt(currentWeapon);
}

void WeaponHolder::CountWeapons() {
    int total = 0;
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) {
        const Weapon* w = WeaponAt(i);
        if (w && w->haveWeapon && w->addsToTotalWeaps) ++total;
    }
    totalWeapons = total;
}

void WeaponHolder::OnFirstFrame() {
    // The player must be found first, since MakeAmmoDisplay does nothing without one.
    if (!FPSPlayerComponent) FPSPlayerComponent = FindLevelPlayer();
    CountWeapons();
    ShowOnly(currentWeapon);
    MakeAmmoDisplay();
}

void WeaponHolder::MakeAmmoDisplay() {
    Player* player = FPSPlayerComponent.Get();
    // The last test keeps a second call from making a second display.
    if (!player || player->ammoGuiObj.Empty() || ammoGuiObjInstance) return;
    SceneObject& display = Engine::Current().Instantiate(player->ammoGuiObj);
    ammoGuiObjInstance = &display;
    AmmoText = display.GetComponentInChildren<TextDisplay>();
    // A hidden display is still created, so `AmmoText` is set and its value stays current.
    if (!player->showAmmo) display.SetActive(false);
}

void WeaponHolder::OnLateFrame() {
    TextDisplay* text = AmmoText.Get();
    const Weapon* weapon = CurrentWeapon();
    if (!text || !weapon) return;
    // Weapons that reload show what is left in `bulletsLeft`; the others show `ammo`.
    text->shownValue = static_cast<float>(weapon->doReload ? weapon->bulletsLeft : weapon->ammo);
}

// A number that matches no slot, such as -1, hides every weapon.
void WeaponHolder::ShowOnly(int number) {
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) {
        if (SceneObject* object = weaponOrder[i].Get()) object->SetActive(i == number);
    }
}

bool WeaponHolder::SelectWeapon(int number) {
    Weapon* next = WeaponAt(number);
    // During a switch `currentWeapon` is still the old number, so asking for the old weapon
    // returns false and the switch goes on.
    if (!next || !next->haveWeapon || number == currentWeapon) return false;
    // Stops a switch already under way, so that only the newest one sets `currentWeapon`. The wait
    // starts over: a second choice 0.3 s into a 0.4 s switch comes up 0.7 s after the first.
    StopAllSequences();
    StartSequence(SwitchTo(number));
    return true;
}

bool WeaponHolder::GiveWeapon(int number) {
    Weapon* next = WeaponAt(number);
    if (!next) return false;
    if (!next->haveWeapon) {
        Weapon* current = CurrentWeapon();
        // Carried flags can be changed from outside, so the total is refreshed before it is
        // compared with the limit.
        CountWeapons();
        // A full holder trades the weapon in the hands for the new one.
        if (next->addsToTotalWeaps && totalWeapons >= maxWeapons && current && current != next) {
            current->haveWeapon = false;
        }
        next->haveWeapon = true;
        CountWeapons();
    }
    // Must follow the carried flag being set, because SelectWeapon refuses a weapon that isn't
    // carried.
    if (number != currentWeapon) SelectWeapon(number);
    return true;
}

// If this is stopped during the wait, the lines after it never run: `switching` stays set and all
// weapons stay hidden until a new switch or CancelPlayerActions puts that right.
Sequence WeaponHolder::SwitchTo(int number) {
    switching = true;
    // The old weapon is still the current one here; after the wait CurrentWeapon would return the
    // new one.
    if (Weapon* old = CurrentWeapon()) old->CancelDraw();
    ShowOnly(-1);
    co_await WaitGame{switchTime};
    currentWeapon = number;
    ShowOnly(number);
    switching = false;
}

void WeaponHolder::CancelPlayerActions() {
    // A switch cut short leaves the weapon it was going to.
    const bool wasSwitching = switching;
    StopAllSequences();
    switching = false;
    // SwitchTo had hidden every weapon, so without this the hands would stay empty.
    // `currentWeapon` still names the weapon held before the switch.
    if (wasSwitching) ShowOnly(currentWeapon);
    if (Weapon* weapon = CurrentWeapon()) {
        weapon->StopAllSequences();
        weapon->CancelDraw();
        weapon->meleeActive = false;
        weapon->lastReload = false;
    }
    Player* player = FPSPlayerComponent.Get();
    if (!player) return;
    if (MovementController* movement = player->FPSWalkerComponent.Get()) movement->ResetStates();
    if (AimingView* view = player->IronsightsComponent.Get()) view->ResetView();
    player->zoomed = false;
}

}  // namespace kit
