/*
 * Works out a level tile's state and restyles its button to match. The first frame settles whether
 * the level is completed; each late step combines that with the button's enabled flag, repaints
 * when the state changes, and then animates the glow of a current tile.
 */
#include "game/menus/LevelTileLook.h"

#include <cmath>
#include <optional>

#include "game/core/SettingsKeys.h"
#include "game/menus/LevelsManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Button.h"

namespace game {

using namespace engine;

namespace {

constexpr float kTwoPi = 6.2831853f;

// A tile without the named child is left as it is.
void ShowChild(const SceneObject& tile, std::string_view name, bool shown) {
    if (Transform* child = tile.GetTransform().Find(name)) child->Object().SetActive(shown);
}

}  // namespace

void LevelTileLook::Reflect(TypeBuilder<LevelTileLook>& t) {
    t.Field("lockedColor", &LevelTileLook::lockedColor)
        .Field("currentColor", &LevelTileLook::currentColor)
        .Field("completedColor", &LevelTileLook::completedColor)
        .Field("pulseSeconds", &LevelTileLook::pulseSeconds);
}

void LevelTileLook::OnFirstFrame() {
    const std::optional<int> scene = LevelsManager::SceneNumberFromName(Object().Name());
    // A name that yields no scene number leaves the tile not completed.
    completed_ = scene && Game().Settings().GetInt(keys::LevelKey(*scene), 0) == 1;
}

void LevelTileLook::OnLateFrame() {
    Button* button = GetComponent<Button>();
    if (!button) return;
    // A tile's completion counts only while it is unlocked: locked tiles all look alike.
    const State state = !button->isEnabled ? State::Locked
                        : completed_       ? State::Completed
                                           : State::Current;
    // state_ starts as Locked, so without applied_ a tile locked from the start would never get
    // its colour.
    if (state != state_ || !applied_) {
        applied_ = true;
        state_ = state;
        button->color = state == State::Locked    ? lockedColor
                        : state == State::Current ? currentColor
                                                  : completedColor;
        ShowChild(Object(), kDone, state == State::Completed);
        ShowChild(Object(), kGlow, state == State::Current);
    }
    // The second test also keeps a zero period out of the fmod and the division below.
    if (state != State::Current || pulseSeconds <= 0) return;
    if (Transform* glow = GetTransform().Find(kGlow)) {
        if (auto* widget = glow->Object().GetComponent<Widget>()) {
            // With a period of 1.6 s, 0.4 s gives phase 0.25 and alpha 1.0; 1.2 s gives phase 0.75
            // and alpha 0.1.
            const float phase =
                static_cast<float>(std::fmod(Time::Real(), pulseSeconds)) / pulseSeconds;
            widget->alpha = 0.55f + 0.45f * std::sin(phase * kTwoPi);
        }
    }
}

}  // namespace game
