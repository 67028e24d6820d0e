/*
 * Decides how an interstitial's load turns out and puts up the promotional card that both kinds of
 * advert share. PutUpCard builds the card, fixes the moment it may be closed and mutes the sound.
 * Tick must then run repeatedly to count down, tell the video's caller and enable the button,
 * until Close ends the showing through TakeDownCard. The countdown reads wall_ because the
 * engine's clock stands still while a card holds the game.
 */
#include "platform/engine/services/HouseAds.h"

#include <chrono>
#include <cmath>

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/Localisation.h"
#include "platform/engine/ui/Sprite.h"

namespace engine {

namespace {

// The steady clock does not jump when the system time is changed; its starting point is arbitrary,
// so only differences between readings mean anything.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// A widget child of `parent` with a component of type W.
template <typename W>
W& AddWidget(Engine& engine, SceneObject& parent, std::string name) {
    SceneObject& o = engine.CreateObject(std::move(name), &parent.GetTransform());
    return o.AddComponent<W>();
}

/// A label showing the text of a localisation key, fitted to its box in every language.
Label& AddText(Engine& engine, SceneObject& parent, std::string name, std::string key, float size,
               Vec2 at) {
    Label& l = AddWidget<Label>(engine, parent, std::move(name));
    l.key = std::move(key);
    l.fontSize = size;
    l.size = {1000, size * 2.5f};
    l.wrap = true;
    l.shrinkToFit = true;
    l.GetTransform().SetLocalPosition({at.x, at.y, 0});
    return l;
}

}  // namespace

HouseAds::HouseAds(const AdSettings& settings, uint64_t seed, RealClock clock, WallClock wall)
    : TimedAdNetwork(settings, std::move(clock)),
      wall_(wall ? std::move(wall) : WallClock(SteadySeconds)),
      random_(seed ^ 0x5eed0fad5ULL) {}

HouseAds::~HouseAds() = default;

std::optional<double> HouseAds::LoadLatency(const std::string&) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // The draw lies in [0, 1), so a chance of 0 never fails and a chance of 1 always does.
    if (chance(random_) < Settings().houseLoadFailChance) return std::nullopt;
    const double lo = std::max(0.0, Settings().houseLoadMinSeconds);
    // Keeps the range valid for the distribution, which needs lo <= hi: a minimum of 2 with a
    // maximum of 1 gives 2 seconds.
    const double hi = std::max(lo, Settings().houseLoadMaxSeconds);
    return std::uniform_real_distribution<double>(lo, hi)(random_);
}

void HouseAds::PresentInterstitial(const std::string&) {
    PutUpCard(Settings().houseInterstitialCountdown);
}

void HouseAds::Show(std::string_view, Watched watched) {
    PutUpCard(Settings().houseVideoCountdown, std::move(watched));
}

bool HouseAds::CardShowing() const {
    return static_cast<bool>(card_);
}

double HouseAds::SecondsUntilClosable() const {
    if (!card_) return 0;
    return std::max(0.0, closableAt_ - wall_());
}

void HouseAds::PutUpCard(double countdown, Watched watched) {
    Engine* engine = Engine::TryCurrent();
    // While a card is up a second request is dropped, and its watched callback is never called.
    if (!engine || card_) return;
    SceneObject& root = engine->CreateObject(std::string(kCardName));
    root.DontDestroyOnLoad();
    Sprite& back = root.AddComponent<Sprite>();
    back.anchor = Anchor::Stretch;
    back.size = {0, 0};
    back.color = Color{0.08f, 0.10f, 0.16f, 0.97f};
    back.depth = kCardDepth;
    back.blocksPointer = true;

    // Our own promotion: the practice range on even cards, the later levels on odd ones.
    const bool practice = cardsShown_ % 2 == 0;
    AddText(*engine, root, "Label", "advert.label", 30, {0, 250});
    AddText(*engine, root, "Body", practice ? "advert.practice_promo" : "advert.levels_promo", 48,
            {0, 60});

    Button& close = AddWidget<Button>(*engine, root, "Close");
    close.size = {260, 80};
    close.GetTransform().SetLocalPosition({0, -160, 0});
    close.color = Color{0.98f, 0.74f, 0.22f, 1};
    close.isEnabled = false;
    close.AddClickHandler([this] { Close(); });
    Label& closeText = AddText(*engine, close.Object(), "Text", "", 30, {0, 0});
    closeText.size = {240, 70};
    closeText.color = Color{0.1f, 0.1f, 0.1f, 1};

    card_ = root;
    close_ = close;
    closeLabel_ = closeText;
    // A moment on the wall clock, not a remaining time: a 5-second card put up at 100 can be
    // closed from 105.
    closableAt_ = wall_() + std::max(0.0, countdown);
    watched_ = std::move(watched);
    // The game is silent under the card, as under a real network's advert.
    if (auto* sound = engine->FindService<AudioSystem>(); sound && !sound->IsMuted()) {
        sound->Mute(true);
        // Remembered so that TakeDownCard leaves the sound muted if it already was before the
        // card.
        mutedSound_ = true;
    }
    // No countdown gives -1, so the Tick below is sure to write the button's text. That call must
    // come after the references are set, as Tick returns early without them.
    lastShownCountdown_ = -1;
    ++cardsShown_;
    Tick();
}

void HouseAds::Tick() {
    if (!card_ || !close_ || !closeLabel_) return;
    const double left = SecondsUntilClosable();
    // Rounded up, so with 3.2 seconds left the text says 4, and the plain close text appears only
    // when the button works.
    const int whole = static_cast<int>(std::ceil(left));
    close_->isEnabled = left <= 0;
    if (left <= 0 && watched_) {
        // Moved out first: told once, and the handler may show another card.
        Watched watched = std::move(watched_);
        watched_ = nullptr;
        watched();
    }
    if (whole == lastShownCountdown_) return;
    lastShownCountdown_ = whole;
    Localisation& texts = Localisation::Get();
    closeLabel_->text =
        whole > 0 ? texts.Format("advert.close_in", whole) : texts.Get("button.close");
}

void HouseAds::Close() {
    // Checked here too because callers can reach Close() without the button.
    if (!card_ || SecondsUntilClosable() > 0) return;
    TakeDownCard();
}

Button* HouseAds::CloseButton() const {
    return close_.Get();
}

void HouseAds::TakeDownCard() {
    Engine* engine = Engine::TryCurrent();
    if (card_ && engine) engine->Destroy(*card_);
    card_.Reset();
    close_.Reset();
    closeLabel_.Reset();
    watched_ = nullptr;
    if (auto* sound = engine ? engine->FindService<AudioSystem>() : nullptr; sound && mutedSound_)
        sound->Mute(false);
    mutedSound_ = false;
    // The time the card was up is not the game's.
    if (engine) engine->Source().Skip();
}

}  // namespace engine
