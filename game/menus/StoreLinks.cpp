/*
 * Looks up a link in the project's build settings and passes it to the platform's URL opener.
 */
#include "game/menus/StoreLinks.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/services/PlatformServices.h"

namespace game::store {

std::string BuildUrl(std::string_view key) {
    const engine::Json& build = engine::Game().GetProject().Build();
    if (!build.is_object()) return {};
    auto it = build.find(std::string(key));
    // A number or other non-text value is treated like a missing key.
    if (it == build.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

bool OpenBuildUrl(std::string_view key) {
    const std::string url = BuildUrl(key);
    // An entry that is present but empty also ends here, with the warning and false.
    if (url.empty()) {
        engine::ErrorLog::Warn(fmt::format("project.json: no build setting \"{}\" to open", key));
        return false;
    }
    return engine::PlatformServices::Get().Urls().Open(url);
}

}  // namespace game::store
