#pragma once
// AudioManager: the one persistent audio and advert component. The first one created lives for
// the whole run (its object survives scene loads); a later copy in another scene removes itself.
// It holds the two sources whose volume the player sets, applies the stored volume when it is
// created, carries the launch flag the level-select screen reads, and owns the interstitial
// advert: it initialises the ad network once, requests an interstitial when a later level
// starts, shows it when the player leaves such a level through the level fade, and destroys it
// when the menu goes away.
//
// Callers reach it through `instance` and skip the advert calls while it is empty.

#include <memory>

#include "platform/engine/core/Component.h"

namespace engine {
class AudioSource;
class Interstitial;
}  // namespace engine

namespace game {

class AudioManager : public engine::Component {
    ENGINE_COMPONENT(AudioManager, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<AudioManager>& t);

    /// Levels with a scene number at or above this request and show interstitials.
    static constexpr int kFirstAdvertScene = 6;

    AudioManager();
    ~AudioManager() override;

    /// The one live instance; empty until the first instance's creation step.
    static engine::Ref<AudioManager> instance;

    /// First persistent source; its volume follows the stored volume (authored).
    engine::Ref<engine::AudioSource> audio1;
    /// Second persistent source; its volume follows the stored volume and is the one the volume
    /// slider saves (authored).
    engine::Ref<engine::AudioSource> audio2;
    /// Launch flag: true from creation until the first level load clears it.
    bool isLauncer = true;

    /// Creation step: the first instance registers itself, survives scene loads and initialises
    /// the ad network; a later copy removes its object. Both apply the stored volume.
    void OnCreate() override;

    /// Creates a new interstitial for the build's unit identifier and starts loading it with a
    /// default request; the previous one is no longer held.
    void RequestInterstitial();
    /// Shows the interstitial when the active scene's number is kFirstAdvertScene or more and
    /// it has loaded; nothing otherwise.
    void ShowInterstitial();
    /// Destroys the current interstitial; nothing when none is held.
    void DestroyInterstitial();

    /// Whether an interstitial is held (requested and not destroyed).
    bool HasInterstitial() const { return interstitial != nullptr; }

private:
    void ApplyStoredVolume();

    /// The interstitial of the current level, owned here; replaced by each request.
    std::unique_ptr<engine::Interstitial> interstitial;
};

}  // namespace game
