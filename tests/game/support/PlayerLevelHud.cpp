/*
 * Builds a HUD on the given object and gives it two child objects with labels, so code that writes
 * through the HUD finds both pointers set.
 */
#include "game/screens/HUD.h"
#include "platform/engine/ui/Label.h"
#include "tests/game/support/PlayerLevel.h"

namespace gametest {

using namespace engine;

game::HUD& AddHud(Engine& engine, SceneObject& object) {
    auto& hud = object.AddComponent<game::HUD>();
    hud.TargetLabel = &engine.CreateObject("Targets", &object.GetTransform()).AddComponent<Label>();
    hud.ArrowsLabel = &engine.CreateObject("Arrows", &object.GetTransform()).AddComponent<Label>();
    return hud;
}

}  // namespace gametest
