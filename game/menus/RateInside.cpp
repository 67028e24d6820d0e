/*
 * Decides at its first frame, from the active scene's number and the stored "Rated" value, whether
 * the prompt shows, and carries out the player's answer.
 */
#include "game/menus/RateInside.h"

#include "game/core/SettingsKeys.h"
#include "game/menus/StoreLinks.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

using namespace engine;

void RateInside::Reflect(TypeBuilder<RateInside>& t) {
    t.Field("RateDialog", &RateInside::RateDialog)
        .Method("RateUs", &RateInside::RateUs)
        .Method("RateLater", &RateInside::RateLater);
}

// `rated` matters only to the first group: with 1, scene 15 gives false but scene 40 still gives
// true.
bool RateInside::ShowsIn(int scene, int rated) {
    const bool untilRated = scene == 5 || scene == 15 || scene == 30;
    const bool always = scene == 40 || scene == 50 || scene == 60 || scene == 70;
    return (untilRated && rated != 1) || always;
}

void RateInside::OnFirstFrame() {
    const int scene = Game().ActiveScene().Number();
    const int rated = Game().Settings().GetInt(keys::kRated, 0);
    RateDialog->SetActive(ShowsIn(scene, rated));
}

void RateInside::RateUs() {
    RateDialog->SetActive(false);
    // The choice is stored before the link opens and does not depend on whether it opens.
    Game().Settings().SetInt(keys::kRated, 1);
    store::OpenBuildUrl(store::kStoreUrlKey);
}

void RateInside::RateLater() {
    RateDialog->SetActive(false);
}

}  // namespace game
