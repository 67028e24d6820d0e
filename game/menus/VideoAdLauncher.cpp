#include "game/menus/VideoAdLauncher.h"

#include "game/core/SettingsKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/services/PlatformServices.h"

namespace game {

using namespace engine;

void VideoAdLauncher::Reflect(TypeBuilder<VideoAdLauncher>& t) {
    t.Method("ShowVideoAd", &VideoAdLauncher::ShowVideoAd);
}

void VideoAdLauncher::ShowVideoAd() {
    PlatformServices& services = PlatformServices::Get();
    // The reward needs nothing of this component: the video may end after the menu has gone.
    services.Videos().Show(services.Adverts().videoPlacement, &VideoAdLauncher::GrantWatchedReward);
}

void VideoAdLauncher::GrantWatchedReward() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    StoredSettings& settings = engine->Settings();
    settings.SetInt(keys::kBlueDiamonds, settings.GetInt(keys::kBlueDiamonds, 0) + 1);
    Log::Write("Video watched: blue gem");
}

}  // namespace game
