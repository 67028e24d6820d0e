#pragma once
// VideoAdLauncher: shows the platform's video advert of the build's placement ("video") when a
// control of the scene asks for it. A video watched to its end earns one blue gem, written to the
// stored settings at once (no level's HUD holds a count while the menu shows); one closed early
// earns nothing.

#include "platform/engine/core/Component.h"

namespace game {

class VideoAdLauncher : public engine::Component {
    ENGINE_COMPONENT(VideoAdLauncher, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<VideoAdLauncher>& t);

    /// Shows the video advert without checking that it is ready.
    void ShowVideoAd();

    /// The reward of a video watched to its end: "BlueDiamonds" + 1, and the line
    /// "Video watched: blue gem".
    static void GrantWatchedReward();
};

}  // namespace game
