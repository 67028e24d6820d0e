#pragma once
// AdFrequencyCap: the ad network's own limit on how often interstitials show: none in the first
// `firstDelay` seconds of a run and none within `minInterval` seconds after the last one shown,
// both on the engine's real clock. A zero turns that limit off.

#include <optional>

namespace engine {

class AdFrequencyCap {
public:
    AdFrequencyCap(double minInterval, double firstDelay)
        : minInterval_(minInterval), firstDelay_(firstDelay) {}

    /// Whether an interstitial may show at real time `now` (s since the run began).
    bool Allows(double now) const {
        if (firstDelay_ > 0 && now < firstDelay_) return false;
        if (minInterval_ > 0 && lastShown_ && now - *lastShown_ < minInterval_) return false;
        return true;
    }
    /// An interstitial was shown at real time `now`.
    void NoteShown(double now) { lastShown_ = now; }
    /// When the last interstitial was shown (real time), if one was.
    std::optional<double> LastShown() const { return lastShown_; }
    /// Takes over another cap's last showing (a network carrying on another's run).
    void SetLastShown(std::optional<double> at) { lastShown_ = at; }

private:
    double minInterval_;
    double firstDelay_;
    std::optional<double> lastShown_;
};

}  // namespace engine
