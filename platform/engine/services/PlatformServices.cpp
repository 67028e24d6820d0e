/*
 * Chooses and owns the advert network, URL opener and device facts, and steps the screen while an
 * advert card holds the game. The start options live in a static outside any instance; the
 * constructor reads them once, so later changes leave an existing instance alone. The app asks
 * HoldsGame() and, while it is true, calls HeldFrame() in place of an engine frame.
 */
#include "platform/engine/services/PlatformServices.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/services/HouseAds.h"
#include "platform/engine/services/RecordingAds.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine {

namespace {

ServiceOptions& StartOptionsStorage() {
    static ServiceOptions options;
    return options;
}

void ReadString(const Json& build, const char* key, std::string& out) {
    auto it = build.find(key);
    if (it == build.end()) return;
    if (it->is_string()) {
        out = it->get<std::string>();
    } else {
        ErrorLog::Warn(fmt::format(
            "project.json: build setting \"{}\" should be text; keeping \"{}\"", key, out));
    }
}

// A missing key keeps the default silently; a negative or non-numeric value keeps it with a
// warning. Zero is accepted because it turns a limit off: for adMinIntervalSeconds, -5 leaves 90
// and 0 means no limit.
void ReadSeconds(const Json& build, const char* key, double& out) {
    auto it = build.find(key);
    if (it == build.end()) return;
    if (it->is_number() && it->get<double>() >= 0) {
        out = it->get<double>();
    } else {
        ErrorLog::Warn(fmt::format(
            "project.json: build setting \"{}\" should be seconds >= 0; keeping {}", key, out));
    }
}

}  // namespace

AdSettings ReadAdSettings(const Project& project) {
    AdSettings s;
    const Json& build = project.Build();
    if (!build.is_object()) return s;
    ReadString(build, "adAppId", s.appId);
    ReadString(build, "interstitialUnitId", s.interstitialUnitId);
    ReadString(build, "videoPlacement", s.videoPlacement);
    ReadSeconds(build, "adMinIntervalSeconds", s.minIntervalSeconds);
    ReadSeconds(build, "adFirstDelaySeconds", s.firstDelaySeconds);
    ReadSeconds(build, "recordingAdLoadSeconds", s.recordingLoadSeconds);
    // The house network's load times, fail chance and countdowns have no key here and keep the
    // defaults of AdSettings.
    return s;
}

PlatformServices::PlatformServices(Engine& engine)
    : engine_(engine),
      mode_(StartOptionsStorage().mode),
      settings_(ReadAdSettings(engine.GetProject())) {
    const bool live = mode_ == ServiceMode::Live;
    if (live) {
        ads_ = std::make_unique<HouseAds>(settings_, Random::kDefaultSeed);
        urls_ = std::make_unique<UrlOpener>();
    } else {
        ads_ = std::make_unique<RecordingAds>(settings_);
        // Recorded, never opened.
        urls_ = std::make_unique<UrlOpener>([](const std::vector<std::string>&) { return true; });
    }
    device_ = std::make_unique<DeviceFacts>(live);
    // Replaces only the network; URLs and device facts still follow the mode. The function must
    // return a network, as Ads() and Videos() dereference ads_ directly.
    if (const auto& make = StartOptionsStorage().ads) ads_ = make(settings_);
}

PlatformServices::~PlatformServices() = default;

PlatformServices& PlatformServices::Get() {
    return Engine::Current().Service<PlatformServices>();
}

void PlatformServices::SetStartOptions(const ServiceOptions& options) {
    StartOptionsStorage() = options;
}

const ServiceOptions& PlatformServices::StartOptions() {
    return StartOptionsStorage();
}

AdNetwork& PlatformServices::Ads() {
    return *ads_;
}

VideoAds& PlatformServices::Videos() {
    return *ads_;
}

RecordingAds* PlatformServices::Recording() const {
    return dynamic_cast<RecordingAds*>(ads_.get());
}

HouseAds* PlatformServices::House() const {
    // Goes by the network's actual type, not the mode, so one supplied through the start options
    // counts if it derives from HouseAds.
    return dynamic_cast<HouseAds*>(ads_.get());
}

bool PlatformServices::HoldsGame() const {
    const HouseAds* house = House();
    return house && house->CardShowing();
}

void PlatformServices::HeldFrame() {
    HouseAds* house = House();
    if (!house) return;
    // The input system takes its queue once per frame number; a held frame gets a number of
    // its own (the clocks stay where they are) so the player's taps reach the card.
    ++engine_.Clock().frame;
    // Input comes before the countdown step, and the draw comes last so that it shows the text
    // Tick has just set.
    if (auto* input = engine_.FindService<InputSystem>()) input->OnInput();
    if (auto* ui = engine_.FindService<UiSystem>()) ui->OnInput();
    house->Tick();
    if (auto* render = engine_.FindService<RenderSystem>()) render->OnRender();
}

}  // namespace engine
