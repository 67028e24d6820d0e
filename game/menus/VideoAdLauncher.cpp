/*
 * Passes the video placement from the advert settings to the platform's video service when asked,
 * and keeps no state of its own.
 */
#include "game/menus/VideoAdLauncher.h"

#include "platform/engine/services/PlatformServices.h"

namespace game {

using namespace engine;

void VideoAdLauncher::Reflect(TypeBuilder<VideoAdLauncher>& t) {
    t.Method("ShowVideoAd", &VideoAdLauncher::ShowVideoAd);
}

void VideoAdLauncher::ShowVideoAd() {
    PlatformServices& services = PlatformServices::Get();
    services.Videos().Show(services.Adverts().videoPlacement);
}

}  // namespace game
