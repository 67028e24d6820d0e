#include "platform/engine/services/RecordingAds.h"

#include <algorithm>

namespace engine {

RecordingAds::RecordingAds(const AdSettings& settings, RealClock clock)
    : TimedAdNetwork(settings, std::move(clock)) {}

void RecordingAds::Show(std::string_view placement, Watched watched) {
    records_.push_back({Record::Kind::Video, std::string(placement), Now()});
    // A new video replaces one still playing, which then never ends watched.
    watched_ = std::move(watched);
    videoPlaying_ = true;
}

void RecordingAds::FinishVideo() {
    if (!videoPlaying_) return;
    videoPlaying_ = false;
    // Moved out first: the caller may show the next video from inside its handler.
    Watched watched = std::move(watched_);
    watched_ = nullptr;
    if (watched) watched();
}

void RecordingAds::CloseVideo() {
    videoPlaying_ = false;
    watched_ = nullptr;
}

int RecordingAds::Count(Record::Kind kind) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [kind](const Record& r) { return r.kind == kind; }));
}

std::optional<double> RecordingAds::LoadLatency(const std::string& unitId) {
    records_.push_back({Record::Kind::Request, unitId, Now()});
    return Settings().recordingLoadSeconds;
}

void RecordingAds::PresentInterstitial(const std::string& unitId) {
    records_.push_back({Record::Kind::Interstitial, unitId, Now()});
}

}  // namespace engine
