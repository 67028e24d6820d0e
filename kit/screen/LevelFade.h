#pragma once
// LevelFade: the full-screen fade every level starts and ends with, drawn as a ScreenFade of
// the fade colour over everything on the screen. It is started with a scene name, a colour, a
// length and a fade-in flag:
//  - fade-in (a level's start): the alpha runs from 1 to 0 over the length, then the fade's
//    object removes itself; no scene is loaded and no advert is shown;
//  - fade-out (every way out of a level): the alpha runs from 0 to 1 over the length, then the
//    game is asked to offer its interstitial advert (kit/GameLink.h), the named scene is
//    loaded, and one second of game time
//    later the fade's object removes itself if it is still there (it normally goes with the
//    old scene), taking its screen layer with it.
// Both run on game time: the frame's game-time step is added to the elapsed time each frame.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/render/ScreenFade.h"

namespace kit {

using namespace engine;

class LevelFade : public Component {
    ENGINE_COMPONENT(LevelFade, Component)
public:
    static void Reflect(TypeBuilder<LevelFade>& t);

    /// Draw order of the fade among the screen's fades (it covers the pain flash).
    static constexpr int kFadeOrder = 1000;

    std::string sceneName;        ///< the scene a fade-out loads
    Color fadeColor{0, 0, 0, 1};  ///< red, green and blue of the fade; its alpha is animated
    float fadeLength = 2;         ///< s of game time
    bool fadeIn = false;          ///< true: fade in from the colour; false: fade out to it

    /// Starts the fade (stopping one already running on this object). A fade-out with an empty
    /// or unknown scene name still fades and removes itself; the load is the engine's error line.
    void StartFade(std::string scene, Color color, float length, bool fadeInFlag);

    /// The alpha drawn now, 0..1.
    float Alpha() const;
    /// Whether a fade is under way.
    bool Running() const { return running_; }

    void OnCreate() override;
    void OnDeactivate() override { running_ = false; }

private:
    Sequence FadeInSequence(float length);
    Sequence FadeOutSequence(std::string scene, float length);
    void SetAlpha(float alpha);

    Ref<ScreenFade> screen_;
    bool running_ = false;
};

}  // namespace kit
