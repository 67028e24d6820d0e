#pragma once
// TimedAdNetwork: what the recording and the house ad networks share. An interstitial becomes
// loaded a latency after its load request (or fails), on a real clock the network is given;
// while the network's frequency cap holds it reports that it has not loaded; showing it asks
// the network to present it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/services/AdFrequencyCap.h"
#include "platform/engine/services/AdNetwork.h"

namespace engine {

/// Real seconds since the run began (the engine's real clock, or a test's).
using RealClock = std::function<double()>;
/// The running engine's real clock (0 when no engine runs).
double EngineRealTime();

class TimedAdNetwork : public AdNetwork, public VideoAds {
public:
    TimedAdNetwork(const AdSettings& settings, RealClock clock);
    ~TimedAdNetwork() override;

    void Initialize(std::string_view appId) override;
    bool Initialized() const override { return initialized_; }
    const std::string& AppId() const { return appId_; }
    std::unique_ptr<Interstitial> CreateInterstitial(std::string_view unitId) override;

    const AdSettings& Settings() const { return settings_; }
    double Now() const { return clock_(); }
    /// The frequency cap this network's interstitials share.
    AdFrequencyCap& Cap() { return book_->cap; }
    const AdFrequencyCap& Cap() const { return book_->cap; }

    /// The bookkeeping the network's interstitials share with it (they may outlive it).
    struct Book {
        AdFrequencyCap cap;
        RealClock clock;
        /// Null once the network is gone: interstitials then never show.
        TimedAdNetwork* network = nullptr;
    };

protected:
    /// Real seconds a load of `unitId` takes, or nothing when this load fails.
    virtual std::optional<double> LoadLatency(const std::string& unitId) = 0;
    /// Puts an interstitial on the screen (it has loaded and the cap allows it).
    virtual void PresentInterstitial(const std::string& unitId) = 0;

private:
    friend class TimedInterstitial;

    AdSettings settings_;
    RealClock clock_;
    std::shared_ptr<Book> book_;
    std::string appId_;
    bool initialized_ = false;
};

}  // namespace engine
