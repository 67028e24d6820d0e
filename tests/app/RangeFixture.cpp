/*
 * Builds a small level in memory from the caller's options and hands back a running engine that
 * the caller owns. The engine is set up first, on the source tree's content and a clock with a
 * fixed step, then the scene is put together as a JSON list of named templates with overrides, and
 * started last. Nothing here steps a frame; that is left to the test.
 */
#include "tests/app/RangeFixture.h"

#include <fmt/format.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include "app/RigCommands.h"
#include "app/Script.h"
#include "app/Types.h"
#include "app/UiCommands.h"
#include "game/arrow/ArrowObject.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "game/targets/BreakableDesctruction.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchRig.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"

namespace apptest {

using engine::Engine;
using engine::Vec3;
using Json = nlohmann::json;

/// The range: the game's player rig, level screens and tuning (look limits: yaw −45…45, pitch
/// −15…35), a ground and bottles on stands, as the level scenes place them; scene "L1" on the
/// manual clock, 60 frames per second.
std::unique_ptr<Engine> MakeRange(const RangeOptions& options) {
    // Comes before the scene is started, because the JSON below names component types as text.
    app::RegisterAllTypes();
    engine::EngineOptions eo;
    eo.contentRoot = std::string(ARROWTIME_SOURCE_DIR) + "/content";
    eo.clock = std::make_unique<engine::ManualClock>(1.0 / 60);
    auto e = std::make_unique<Engine>(std::move(eo));
    app::ConfigureHeadlessPlatform(*e, 1280, 720);
    // Stored before the scene starts, so its objects can find the gems from the beginning. With 0
    // the key is not written at all.
    if (options.blueGems > 0) e->Settings().SetInt("BlueDiamonds", options.blueGems);

    // The level tuning adds 5 arrows to ThisMaxArrow.
    Json objects = Json::array();
    for (const char* name : {"AudioRig", "PlayerRig", "LevelScreens"})
        objects.push_back({{"template", name}, {"name", name}});
    objects.push_back({{"template", "MeadowStage"}, {"name", "Stage"}});
    // The default of 10 arrows is written as 5, and 5 + 5 gives 10 again; fewer than 5 would write
    // a negative number. The target count follows the list, so it matches the bottles placed
    // below.
    objects.push_back({{"template", "LevelTuning"},
                       {"name", "LevelTuning"},
                       {"overrides",
                        {{":LevelPrefsManager",
                          {{"ThisMaxArrow", options.arrows - 5},
                           {"ThisMaxTargets", static_cast<int>(options.targets.size())},
                           {"ThisMinX", -45},
                           {"ThisMaxX", 45},
                           {"ThisMinY", -15},
                           {"ThisMaxY", 35}}}}}});
    for (const RangeTarget& t : options.targets) {
        const Vec3& p = t.position;
        objects.push_back({{"template", "TargetStand"},
                           {"name", t.name + "Stand"},
                           {"position", {p.x, p.y, p.z}}});
        // The position given is the stand's foot, so the bottle is raised 1.14: a foot at y = 0
        // puts it at y = 1.14. It takes the target's plain name, the stand the name with "Stand"
        // added.
        Json bottle = {
            {"template", "Bottle"}, {"name", t.name}, {"position", {p.x, p.y + 1.14f, p.z}}};
        // A speed of 0 or less adds no mover, and the bottle stays as its template makes it.
        if (t.moveSpeed > 0) {
            bottle["components"] = Json::array({{{"type", "PingPongDistance"},
                                                 {"MoveDirection", {1, 0, 0}},
                                                 {"MoveSpeed", t.moveSpeed},
                                                 {"MoveMaxDistance", 1.2}}});
        }
        objects.push_back(bottle);
    }
    e->StartSceneFromJson(Json{{"objects", objects}}, "L1", 1);
    return e;
}

}  // namespace apptest
