#pragma once
// HouseAds: the default ad network, our own. Interstitials load with a short random latency on
// the engine's real clock and sometimes fail; the frequency cap of the build settings applies.
// Showing an interstitial or a video advert puts up a full-screen card of ours (a promotion of
// the game's other levels or of the practice range, drawn with the UI toolkit) whose close
// button works after a countdown: `houseInterstitialCountdown` seconds for an interstitial,
// `houseVideoCountdown` for a video. A video card counts as watched to its end when its
// countdown runs out while it is still up: its caller is told then, once; a card taken down
// before that (the network shut down with it up) tells nobody.
//
// While a card is up the game is held: the app runs PlatformServices::HeldFrame() instead of
// engine frames, so no frame runs and neither clock advances; the countdown therefore runs on
// the wall clock (injectable for tests). Closing the card makes the engine's clock forget the
// time it was up. The card lives among the objects that survive scene loads, so the scene load
// that follows an interstitial happens behind it.
//
// Main thread only.

#include <functional>
#include <random>
#include <string>

#include "platform/engine/core/Ref.h"
#include "platform/engine/services/TimedAdNetwork.h"

namespace engine {

class Button;
class Label;
class SceneObject;

class HouseAds : public TimedAdNetwork {
public:
    /// Wall-clock seconds (steady clock by default).
    using WallClock = std::function<double()>;
    /// Name of the card's root object.
    static constexpr std::string_view kCardName = "HouseAdCard";
    /// Depth of the card among the top-level widgets (above every game panel).
    static constexpr int kCardDepth = 100000;

    HouseAds(const AdSettings& settings, uint64_t seed, RealClock clock = nullptr,
             WallClock wall = nullptr);
    ~HouseAds() override;

    void Show(std::string_view placement, Watched watched) override;

    /// Whether a card is up.
    bool CardShowing() const;
    /// Seconds until the card can be closed (0 once it can).
    double SecondsUntilClosable() const;
    /// Updates the countdown and the close button (HeldFrame calls it).
    void Tick();
    /// Closes the card as its button does (nothing before the countdown ends).
    void Close();
    /// The card's close button, while a card is up.
    Button* CloseButton() const;
    /// Cards shown so far.
    int CardsShown() const { return cardsShown_; }

    /// What a network carries from one showing to the next: its draws, its cards, its cap.
    struct Tally {
        std::mt19937_64 random;
        int cardsShown = 0;
        std::optional<double> lastShown;
        bool operator==(const Tally&) const = default;
    };
    Tally Save() const { return {random_, cardsShown_, Cap().LastShown()}; }
    /// Carries on from a tally saved from a network of the same settings.
    void Restore(const Tally& tally) {
        random_ = tally.random;
        cardsShown_ = tally.cardsShown;
        Cap().SetLastShown(tally.lastShown);
    }

protected:
    std::optional<double> LoadLatency(const std::string& unitId) override;
    void PresentInterstitial(const std::string& unitId) override;
    /// A card counted as shown without being put up (its run was not on screen).
    void CountCard() { ++cardsShown_; }

private:
    void PutUpCard(double countdown, Watched watched = nullptr);
    void TakeDownCard();

    WallClock wall_;
    std::mt19937_64 random_;
    Ref<SceneObject> card_;
    Ref<Button> close_;
    Ref<Label> closeLabel_;
    /// Who hears that the video card up now was watched to its end (empty once told).
    Watched watched_;
    double closableAt_ = 0;
    int cardsShown_ = 0;
    int lastShownCountdown_ = -1;
    bool mutedSound_ = false;  ///< this card muted the game's sound
};

}  // namespace engine
