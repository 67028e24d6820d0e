/*
 * Times the loading of interstitials and decides when one may be shown. The interstitials of a
 * network share one Book with it, so a show by one of them counts against the frequency cap of
 * all. LoadAd sets a ready time, IsLoaded compares it with the clock and asks the cap, and Show
 * passes the unit back to the network.
 */
#include "platform/engine/services/TimedAdNetwork.h"

#include "platform/engine/core/Engine.h"

namespace engine {

double EngineRealTime() {
    Engine* e = Engine::TryCurrent();
    return e ? e->Clock().real : 0.0;
}

/// One interstitial of a TimedAdNetwork.
class TimedInterstitial : public Interstitial {
public:
    TimedInterstitial(std::shared_ptr<TimedAdNetwork::Book> book, std::string unitId)
        : book_(std::move(book)), unitId_(std::move(unitId)) {}

    void LoadAd(const AdRequest&) override {
        if (destroyed_ || !book_->network) return;
        shown_ = false;
        const std::optional<double> latency = book_->network->LoadLatency(unitId_);
        // A failed load also clears an earlier ready time, so IsLoaded stays false until another
        // load succeeds.
        readyAt_ = latency ? std::optional<double>(book_->clock() + *latency) : std::nullopt;
    }
    bool IsLoaded() const override {
        if (destroyed_ || shown_ || !readyAt_ || !book_->network) return false;
        const double now = book_->clock();
        // The tolerance absorbs rounding in the sum: 0.1 + 0.2 gives slightly more than 0.3, yet a
        // clock reading 0.3 counts as ready.
        return now >= *readyAt_ - 1e-9 && book_->cap.Allows(now);
    }
    void Show() override {
        if (!IsLoaded()) return;
        // A load is good for one show; LoadAd must run again before the next.
        shown_ = true;
        book_->cap.NoteShown(book_->clock());
        book_->network->PresentInterstitial(unitId_);
    }
    void Destroy() override {
        destroyed_ = true;
        readyAt_.reset();
    }

private:
    std::shared_ptr<TimedAdNetwork::Book> book_;
    std::string unitId_;
    std::optional<double> readyAt_;
    bool shown_ = false;
    bool destroyed_ = false;
};

TimedAdNetwork::TimedAdNetwork(const AdSettings& settings, RealClock clock)
    : settings_(settings), clock_(clock ? std::move(clock) : RealClock(EngineRealTime)) {
    book_ = std::make_shared<Book>(Book{
        AdFrequencyCap(settings.minIntervalSeconds, settings.firstDelaySeconds), clock_, this});
}

TimedAdNetwork::~TimedAdNetwork() {
    book_->network = nullptr;
}

void TimedAdNetwork::Initialize(std::string_view appId) {
    if (initialized_) return;
    initialized_ = true;
    appId_ = appId;
}

std::unique_ptr<Interstitial> TimedAdNetwork::CreateInterstitial(std::string_view unitId) {
    return std::make_unique<TimedInterstitial>(book_, std::string(unitId));
}

}  // namespace engine
