#pragma once
// RatePromptGate: what the rate prompt asks of the level before it opens: whether a shot owns
// the view now, for the prompt never covers a shot. The player's folder answers it (its types'
// registration sets one); without one no shot is ever in the way. Main thread only.

namespace game {

class RatePromptGate {
public:
    virtual ~RatePromptGate() = default;
    /// A shot owns the view now (from the bow's release until the shot hands the view back).
    virtual bool ShotOwnsView() = 0;
};

/// Registers the gate (the player's folder does it once at start-up); null clears it.
void SetRatePromptGate(RatePromptGate* gate);
/// Whether a shot owns the view now, by the registered gate (false without one).
bool ShotOwnsView();

}  // namespace game
