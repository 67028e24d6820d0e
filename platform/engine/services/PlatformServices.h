#pragma once
// PlatformServices: the engine's doorway to the device services: the ad network, the video
// adverts, URL opening and the device facts. Created on first use through
// Engine::Service<PlatformServices>() (or PlatformServices::Get()).
//
// Two set-ups, chosen before the first use with SetStartOptions:
//  - Recording (the default: tests and every headless run): RecordingAds, and URLs recorded
//    instead of opened; nothing touches the display.
//  - Live (windowed play): the house-ad service, whose cards cover the screen and hold the game
//    (see HouseAds), URLs opened with xdg-open, the sleep timeout applied to the display.
// The advert identifiers, the placement and the frequency cap come from the build settings of
// content/project.json (see ReadAdSettings).
//
// Main thread only.

#include <functional>
#include <memory>

#include "platform/engine/core/Engine.h"
#include "platform/engine/services/AdNetwork.h"
#include "platform/engine/services/DeviceFacts.h"
#include "platform/engine/services/UrlOpener.h"

namespace engine {

class HouseAds;
class RecordingAds;
class TimedAdNetwork;

enum class ServiceMode { Recording, Live };

struct ServiceOptions {
    ServiceMode mode = ServiceMode::Recording;
    /// When set, makes the ad network in place of the mode's own (a run carried on from its
    /// recording brings a network that goes live when the run does).
    std::function<std::unique_ptr<TimedAdNetwork>(const AdSettings&)> ads = nullptr;
};

/// The advert settings of a project's build settings: "adAppId", "interstitialUnitId",
/// "videoPlacement", "adMinIntervalSeconds", "adFirstDelaySeconds", "recordingAdLoadSeconds".
/// A value of the wrong type is a warning and keeps the default.
AdSettings ReadAdSettings(const Project& project);

class PlatformServices : public Subsystem {
public:
    explicit PlatformServices(Engine& engine);
    ~PlatformServices() override;

    /// The running engine's services, created on first use.
    static PlatformServices& Get();
    /// Options every PlatformServices created from now on starts with.
    static void SetStartOptions(const ServiceOptions& options);
    static const ServiceOptions& StartOptions();

    ServiceMode Mode() const { return mode_; }
    const AdSettings& Adverts() const { return settings_; }

    AdNetwork& Ads();
    VideoAds& Videos();
    UrlOpener& Urls() { return *urls_; }
    DeviceFacts& Device() { return *device_; }

    /// The recording network (Recording mode), or null.
    RecordingAds* Recording() const;
    /// The house-ad service (Live mode), or null.
    HouseAds* House() const;

    /// Whether an advert card is up and the game must be held: the app then runs HeldFrame()
    /// instead of Engine::Frame() (no frames, neither clock advances).
    bool HoldsGame() const;
    /// One step of the card while the game is held: input, the card's countdown and buttons,
    /// and a draw of the screen. It counts as a frame number (so input is taken afresh) but
    /// neither clock moves, and no component step, sequence or delayed call runs. When the card
    /// closes, the engine's clock source forgets the time it was up.
    void HeldFrame();

    /// Replaces the URL opener (tests inject a spawner).
    void SetUrlOpener(std::unique_ptr<UrlOpener> opener) { urls_ = std::move(opener); }
    /// Replaces the device facts (tests inject an environment).
    void SetDeviceFacts(std::unique_ptr<DeviceFacts> device) { device_ = std::move(device); }

private:
    Engine& engine_;
    ServiceMode mode_;
    AdSettings settings_;
    std::unique_ptr<TimedAdNetwork> ads_;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<DeviceFacts> device_;
};

}  // namespace engine
