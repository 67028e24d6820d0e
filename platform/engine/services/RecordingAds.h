#pragma once
// RecordingAds: the ad network of tests and headless runs. An interstitial reports loaded
// `recordingLoadSeconds` of real time after its load request (subject to the frequency cap of
// the settings), and every request and show is recorded; showing returns at once and nothing
// is drawn. A shown video plays until the caller says how it ended: FinishVideo (watched to its
// end) or CloseVideo (closed early).

#include <string>
#include <vector>

#include "platform/engine/services/TimedAdNetwork.h"

namespace engine {

class RecordingAds : public TimedAdNetwork {
public:
    /// What happened, in order.
    struct Record {
        enum class Kind { Request, Interstitial, Video };
        Kind kind;
        std::string id;   ///< unit identifier or placement
        double realTime;  ///< s
    };

    explicit RecordingAds(const AdSettings& settings, RealClock clock = nullptr);

    void Show(std::string_view placement, Watched watched) override;

    /// Whether a shown video has not ended yet.
    bool VideoPlaying() const { return videoPlaying_; }
    /// The playing video ends watched: its caller hears of it. Nothing when none plays.
    void FinishVideo();
    /// The playing video is closed early: its caller hears nothing. Nothing when none plays.
    void CloseVideo();

    const std::vector<Record>& Records() const { return records_; }
    /// How many records of a kind there are.
    int Count(Record::Kind kind) const;
    void Clear() { records_.clear(); }

protected:
    std::optional<double> LoadLatency(const std::string& unitId) override;
    void PresentInterstitial(const std::string& unitId) override;

private:
    std::vector<Record> records_;
    Watched watched_;
    bool videoPlaying_ = false;
};

}  // namespace engine
