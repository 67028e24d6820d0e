#pragma once
// VideoAdLauncher: shows the platform's video advert of the build's placement ("video") when a
// control of the scene asks for it. Nothing is done with the advert's outcome.

#include "platform/engine/core/Component.h"

namespace game {

class VideoAdLauncher : public engine::Component {
    ENGINE_COMPONENT(VideoAdLauncher, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<VideoAdLauncher>& t);

    /// Shows the video advert without checking that it is ready.
    void ShowVideoAd();
};

}  // namespace game
