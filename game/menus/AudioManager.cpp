/*
 * Keeps one audio and advert object alive across scenes and routes advert calls to the ad network.
 * The creation step must run before the other methods are useful, since it fills `instance` and
 * initialises the network. An interstitial then goes through request, show and destroy, with the
 * held pointer as the shared state.
 */
#include "game/menus/AudioManager.h"

#include "game/core/SettingsKeys.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/services/AdNetwork.h"
#include "platform/engine/services/PlatformServices.h"

namespace game {

using namespace engine;

Ref<AudioManager> AudioManager::instance;

void AudioManager::Reflect(TypeBuilder<AudioManager>& t) {
    t.Field("audio1", &AudioManager::audio1)
        .Field("audio2", &AudioManager::audio2)
        .Field("isLauncer", &AudioManager::isLauncer)
        .Method("RequestInterstitial", &AudioManager::RequestInterstitial)
        .Method("ShowInterstitial", &AudioManager::ShowInterstitial)
        .Method("DestroyInterstitial", &AudioManager::DestroyInterstitial);
}

// Constructor and destructor are defined here because the header only forward-declares
// Interstitial, and unique_ptr needs the complete type to delete it.
AudioManager::AudioManager() = default;

AudioManager::~AudioManager() = default;

void AudioManager::OnCreate() {
    if (!instance) {
        instance = this;
        Object().DontDestroyOnLoad();
        PlatformServices& services = PlatformServices::Get();
        services.Ads().Initialize(services.Adverts().appId);
    } else if (instance != this) {
        // The first one stays for the whole run; this later copy goes at the end of the frame.
        Game().Destroy(Object());
    }
    // Runs for a later copy too, so both of its sources must be assigned even though its object is
    // about to go.
    ApplyStoredVolume();
}

void AudioManager::ApplyStoredVolume() {
    const float volume = Game().Settings().GetFloat(keys::kVol, keys::kVolDefault);
    audio2->SetVolume(volume);
    audio1->SetVolume(volume);
}

void AudioManager::RequestInterstitial() {
    PlatformServices& services = PlatformServices::Get();
    interstitial = services.Ads().CreateInterstitial(services.Adverts().interstitialUnitId);
    interstitial->LoadAd(AdRequest::Default());
}

void AudioManager::ShowInterstitial() {
    if (Game().ActiveScene().Number() < kFirstAdvertScene) return;
    // An advert still loading is skipped, not waited for.
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AudioManager::DestroyInterstitial() {
    if (!interstitial) return;
    // Destroy() must come before reset(), which gives up the pointer it is called through.
    interstitial->Destroy();
    interstitial.reset();
}

}  // namespace game
