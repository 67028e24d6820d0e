#pragma once
// The advert interfaces the game uses: an ad network for interstitials and a video advert
// service. The game owns each interstitial it creates; the network keeps no reference to it
// beyond shared bookkeeping (the frequency cap), so destroying or dropping one at any time is
// safe.
//
// Loading happens "in the background": an interstitial becomes loaded some real time after its
// load request, measured on the engine's real clock when it is asked (IsLoaded), so nothing
// runs between frames and tests on the manual clock are exact.
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// A request for an advert: the default one carries no targeting, keywords or extras.
struct AdRequest {
    /// The default request.
    static AdRequest Default() { return {}; }
};

/// One interstitial advert: created for a unit identifier, loaded with a request, shown once.
class Interstitial {
public:
    virtual ~Interstitial() = default;
    /// Starts loading; a second call restarts the load.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Whether it has loaded and may be shown now (false while the network's frequency cap
    /// holds, after it failed to load, after it was shown, and after Destroy).
    virtual bool IsLoaded() const = 0;
    /// Shows it when it has loaded; nothing otherwise.
    virtual void Show() = 0;
    /// Releases it; it is never loaded again.
    virtual void Destroy() = 0;
};

/// The ad network.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    /// Initialises the network with the application identifier (once; later calls are ignored).
    virtual void Initialize(std::string_view appId) = 0;
    virtual bool Initialized() const = 0;
    /// A new interstitial for a unit identifier, not yet loading.
    virtual std::unique_ptr<Interstitial> CreateInterstitial(std::string_view unitId) = 0;
};

/// The platform's video advert service.
class VideoAds {
public:
    /// Told once when a shown video has been watched to its end; never for one closed early.
    using Watched = std::function<void()>;
    virtual ~VideoAds() = default;
    /// Shows the video advert of a placement by name; `watched` (may be empty) hears of its end.
    virtual void Show(std::string_view placement, Watched watched) = 0;
};

/// The advert settings of the build (content/project.json, "build").
struct AdSettings {
    std::string appId;
    std::string interstitialUnitId;
    std::string videoPlacement = "video";
    /// No interstitial within this many real seconds after the last one shown; 0: no limit.
    double minIntervalSeconds = 90;
    /// No interstitial in the first this many real seconds of a run; 0: no limit.
    double firstDelaySeconds = 120;
    /// Recording network: real seconds from a load request to "loaded".
    double recordingLoadSeconds = 1;
    /// House network: the load latency is drawn from [min, max] real seconds.
    double houseLoadMinSeconds = 0.3;
    double houseLoadMaxSeconds = 1.5;
    /// House network: the chance that a load fails, 0..1.
    double houseLoadFailChance = 0.1;
    /// House network: real seconds before the close button of an interstitial / a video card
    /// can be used.
    double houseInterstitialCountdown = 5;
    double houseVideoCountdown = 15;
};

}  // namespace engine
