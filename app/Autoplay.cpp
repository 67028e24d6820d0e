#include "app/Autoplay.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "app/RigCommands.h"
#include "app/Script.h"
#include "app/UiCommands.h"
#include "game/arrow/ArrowObject.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "game/screens/ArrowsOverGUIManager.h"
#include "game/screens/GameOverGUIManager.h"
#include "game/screens/LevelCompletionGUIManager.h"
#include "game/targets/BreakableDesctruction.h"
#include "kit/controls/CameraMover.h"
#include "kit/controls/LookController.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchRig.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Widget.h"

namespace app {

using engine::Engine;

namespace {

/// Frames the player must stand still before a shot (it may still be settling on the ground).
constexpr int kStillFrames = 5;
/// How far the player may move in a frame and still stand still, m.
constexpr float kStillDistance = 1e-4f;
/// Frames a command runner is kept for its follow-ups (a click's release, a tap's).
constexpr int kFollowUpFrames = 3;
/// Frames to wait for the bow to react to a press or a release before starting over.
constexpr int kReactFrames = 30;
/// Real time after a shot before its cycle may be over: past the action camera's delay, s.
constexpr double kCycleStart = 0.3;
/// Longest a shot's cycle is waited for, s of real time.
constexpr double kLongestWait = 20;
/// Slower than this a target stands still, m/s of game time.
constexpr float kStillSpeed = 0.01f;
/// Draws that may fail to start in a row before the bot gives up.
constexpr int kMaxFailedDraws = 5;

const std::string kTargetType = "BreakableDesctruction";

kit::Weapon* Bow(game::FPSPlayer* player) {
    return player ? player->CurrentWeapon() : nullptr;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

/// What the bot looks up in the scene, found again every so often (a scene walk per frame
/// would cost more than the rest of the bot) and at once when something found has gone.
struct Autoplay::SceneCache {
    static constexpr long long kRefreshFrames = 30;
    long long foundAt = -kRefreshFrames;
    std::vector<engine::Ref<game::BreakableDesctruction>> targets;
    engine::Ref<kit::CameraMover> mover;
    engine::Ref<engine::SceneObject> rateLater;

    void Refresh(Engine& engine) {
        const long long frame = engine.Clock().frame;
        const bool gone =
            std::any_of(targets.begin(), targets.end(), [](const auto& t) { return !t; });
        if (!gone && mover && frame - foundAt < kRefreshFrames) return;
        foundAt = frame;
        // In the order `Type#i` counts them.
        targets.clear();
        const engine::TypeInfo& type = engine::TypeOf<game::BreakableDesctruction>();
        engine.VisitObjects([&](const engine::SceneObject& o) {
            for (engine::Component* c : o.Components()) {
                if (c->Type().IsA(type))
                    targets.emplace_back(*static_cast<game::BreakableDesctruction*>(c));
            }
            return true;
        });
        mover = engine.FindComponent<kit::CameraMover>();
        rateLater = engine.FindObject("RateLaterButton", true);
    }
};

std::vector<game::BreakableDesctruction*> Autoplay::Targets(Engine& engine) {
    cache_->Refresh(engine);
    std::vector<game::BreakableDesctruction*> out;
    for (const auto& t : cache_->targets) out.push_back(t.Get());
    return out;
}

bool Autoplay::ActionCamOn(Engine& engine) {
    cache_->Refresh(engine);
    return cache_->mover && cache_->mover->actionCamActive;
}

Autoplay::Autoplay(std::function<void(const std::string&)> print)
    : print_(std::move(print)),
      pointers_(std::make_shared<RigPointers>()),
      cache_(std::make_unique<SceneCache>()) {}

Autoplay::~Autoplay() = default;

bool Autoplay::Command(Engine& engine, const std::string& line) {
    std::istringstream in("0 " + line + "\n");
    auto runner = std::make_unique<ScriptRunner>(ParseScript(in));
    AddUiScriptCommands(*runner);
    AddRigScriptCommands(*runner, pointers_);
    runner->BeforeFrame(engine, 0);
    if (runner->Error()) {
        Fail(*runner->Error());
        return false;
    }
    pending_.push_back({std::move(runner), kFollowUpFrames});
    return true;
}

void Autoplay::Fail(const std::string& why) {
    error_ = "autoplay: " + why;
    finished_ = true;
}

nlohmann::ordered_json Stamped(Engine& engine) {
    nlohmann::ordered_json line;
    line["t"] = engine.Clock().real;
    line["frame"] = engine.Clock().frame;
    return line;
}

void Autoplay::Finish(Engine& engine, const std::string& outcome) {
    nlohmann::ordered_json line = Stamped(engine);
    line["outcome"] = outcome;
    line["arrows"] = shots_;
    line["game"] = engine.Clock().game;
    outcome_ = outcome;
    finished_ = true;
    if (print_) print_(engine::DumpJson(line));
}

void Autoplay::ReportShot(Engine& engine) {
    const auto targets = Targets(engine);
    const bool broken =
        target_ >= 0 && target_ < static_cast<int>(targets.size()) && targets[target_]->Broken();
    nlohmann::ordered_json line = Stamped(engine);
    line["shot"] = shots_;
    line["target"] = targetPath_;
    line["broken"] = broken;
    if (print_) print_(engine::DumpJson(line));
}

void Autoplay::DismissRatePrompt(Engine& engine) {
    // The prompt shows by scene number at the level's start; "later" puts it away for now.
    cache_->Refresh(engine);
    engine::SceneObject* later = cache_->rateLater.Get();
    const bool up = later && later->ActiveInHierarchy() && later->GetComponent<engine::Button>();
    if (!up) {
        rateDismissed_ = false;
        return;
    }
    if (rateDismissed_) return;
    rateDismissed_ = Command(engine, "click " + Quoted(later->Path()));
}

bool Autoplay::Ready(Engine& engine) {
    game::FPSPlayer* player = game::FindPlayer();
    kit::Weapon* bow = Bow(player);
    if (!player || !bow || !player->MouseLookComponent) return false;
    if (!(engine.Clock().scale > 0) || player->paused || player->restarting) return false;
    if (ActionCamOn(engine) || stillFrames_ < kStillFrames) return false;
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Transform& rig = player->MouseLookComponent->GetTransform();
    if (!camera || !(&camera->GetTransform() == &rig || camera->GetTransform().IsChildOf(rig)))
        return false;
    const kit::TouchRig* touch = kit::TouchRig::Current();
    const kit::TouchButton* fire = touch ? touch->FindButton(kit::TouchButton::kFire) : nullptr;
    if (!fire || !fire->Responsive()) return false;
    return bow->ReadyToFire() && !bow->shooting;
}

void Autoplay::TrackTargets(Engine& engine) {
    const double game = engine.Clock().game;
    if (game <= trackedGameTime_) return;
    const auto targets = Targets(engine);
    std::map<const void*, Track> next;
    for (game::BreakableDesctruction* t : targets) {
        Track track;
        track.centre = TargetCentre(t->Object());
        if (auto it = tracks_.find(t); it != tracks_.end()) {
            track.velocity =
                (track.centre - it->second.centre) / static_cast<float>(game - trackedGameTime_);
            track.misses = it->second.misses;
        }
        next[t] = track;
    }
    tracks_.swap(next);
    trackedGameTime_ = game;
}

bool Autoplay::LeadTarget(Engine& engine) {
    // A moving target is met where it will be when the arrow arrives (both move in game time).
    const auto targets = Targets(engine);
    if (target_ < 0 || target_ >= static_cast<int>(targets.size())) return true;
    auto it = tracks_.find(targets[target_]);
    if (it == tracks_.end() || glm::length(it->second.velocity) < kStillSpeed) return true;
    LookAngles angles;
    float flight = 0;
    for (int round = 0; round < 4; ++round) {
        const engine::Vec3 point = it->second.centre + it->second.velocity * flight;
        if (!SolveAim(engine, point, 1, angles).empty()) return true;  // keep the aim at its centre
        flight = angles.flight;
    }
    const std::string error = SetLook(engine, angles.yaw, angles.pitch);
    if (!error.empty()) Fail(error);
    return error.empty();
}

int Autoplay::PickTarget(Engine& engine, std::string& why) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return -1;
    const engine::Vec3 from = camera->GetTransform().Position();
    struct Candidate {
        int index;
        float distance;
        engine::Vec3 centre;
        int misses;
    };
    std::vector<Candidate> candidates;
    const auto targets = Targets(engine);
    for (size_t i = 0; i < targets.size(); ++i) {
        const game::BreakableDesctruction* target = targets[i];
        if (target->Broken() || !target->IsLive()) continue;
        const engine::Vec3 centre = TargetCentre(target->Object());
        auto it = tracks_.find(target);
        candidates.push_back({static_cast<int>(i), glm::length(centre - from), centre,
                              it != tracks_.end() ? it->second.misses : 0});
    }
    // The nearest first; a target missed before waits behind those missed less often.
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.misses != b.misses ? a.misses < b.misses : a.distance < b.distance;
        });
    for (const Candidate& c : candidates) {
        LookAngles angles;
        const std::string error = SolveAim(engine, c.centre, 1, angles);
        if (error.empty()) return c.index;
        if (why.empty())
            why = fmt::format("{} ({}): {}", targets[c.index]->Object().Name(), kTargetType, error);
    }
    if (candidates.empty()) why = "no unbroken target left while the level still counts targets";
    return -1;
}

void Autoplay::BeforeFrame(Engine& engine) {
    // The aims solved below (candidates, the aim command, the lead) share one model of the shot.
    const ShotModelReuse reuse;
    // Follow-ups of earlier commands first, as the script runner does.
    for (Pending& p : pending_) {
        p.runner->BeforeFrame(engine, 0);
        --p.frames;
    }
    while (!pending_.empty() && pending_.front().frames <= 0) pending_.pop_front();
    if (finished_) return;

    game::FPSPlayer* player = game::FindPlayer();
    if (player) {
        const engine::Vec3 at = player->GetTransform().Position();
        const bool still = havePosition_ && std::fabs(at.x - lastPosition_[0]) <= kStillDistance &&
                           std::fabs(at.y - lastPosition_[1]) <= kStillDistance &&
                           std::fabs(at.z - lastPosition_[2]) <= kStillDistance;
        stillFrames_ = still ? stillFrames_ + 1 : 0;
        lastPosition_[0] = at.x;
        lastPosition_[1] = at.y;
        lastPosition_[2] = at.z;
        havePosition_ = true;
    }
    TrackTargets(engine);
    DismissRatePrompt(engine);
    if (finished_) return;
    kit::Weapon* bow = Bow(player);
    const double now = engine.Clock().real;
    ++framesInState_;
    auto enter = [&](State s) {
        state_ = s;
        framesInState_ = 0;
    };

    switch (state_) {
        case State::WaitReady: {
            if (!bow || !bow->HasAmmo() || !Ready(engine)) return;
            if (player->targets <= 0 || player->isGirlDead)
                return;  // decided: AfterFrame ends the run
            std::string why;
            target_ = PickTarget(engine, why);
            if (target_ < 0) return Fail(why);
            shotsBefore_ = bow->shotsFired;
            targetPath_ = Targets(engine)[target_]->Object().Path();
            if (!Command(engine, fmt::format("aim {}#{} 1", kTargetType, target_))) return;
            if (!Command(engine, "press Fire")) return;
            enter(State::Drawing);
            return;
        }
        case State::Drawing: {
            if (!bow) return enter(State::WaitReady);
            const bool full =
                bow->shooting && engine.Clock().game - bow->DrawStartTime() >= bow->maxHoldTime;
            if (full) {
                if (!LeadTarget(engine)) return;
                if (!Command(engine, "release Fire")) return;
                return enter(State::WaitShot);
            }
            if (!bow->shooting && framesInState_ > kReactFrames) {
                // The draw never started (the button went off meanwhile): let go and start over.
                Command(engine, "release Fire");
                if (++failedDraws_ >= kMaxFailedDraws)
                    return Fail("the bow does not draw when \"Fire\" is held");
                return enter(State::WaitReady);
            }
            return;
        }
        case State::WaitShot:
            if (bow && bow->shotsFired > shotsBefore_) {
                failedDraws_ = 0;
                ++shots_;
                shotRealTime_ = now;
                return enter(State::WaitCycle);
            }
            if (framesInState_ > kReactFrames) enter(State::WaitReady);
            return;
        case State::WaitCycle: {
            // Over once the view is back and the arrow is done: a shot whose camera never
            // entered (its launch ray met nothing) still flies on to its target.
            const bool over = now - shotRealTime_ >= kCycleStart && !ActionCamOn(engine) &&
                              player && player->ViewShot() == 0 && !ArrowStillFlying(engine, bow);
            if (!over && now - shotRealTime_ <= kLongestWait) return;
            ReportShot(engine);
            const auto targets = Targets(engine);
            if (target_ >= 0 && target_ < static_cast<int>(targets.size()) &&
                !targets[target_]->Broken()) {
                if (auto it = tracks_.find(targets[target_]); it != tracks_.end())
                    ++it->second.misses;
            }
            return enter(State::WaitReady);
        }
    }
}

namespace {

bool Shown(const engine::Component* panelManager) {
    return panelManager && panelManager->Object().ActiveSelf();
}

/// What the game decided, as it shows it: the result panel that is up (none yet: null).
const char* ShownOutcome() {
    if (Shown(game::LevelCompletionGUIManager::Instance.Get())) return "completed";
    if (Shown(game::GameOverGUIManager::Instance.Get())) return "game over";
    if (Shown(game::ArrowsOverGUIManager::Instance.Get())) return "arrows over";
    return nullptr;
}

}  // namespace

bool Autoplay::ArrowStillFlying(Engine& engine, const kit::Weapon* bow) {
    const game::ArrowObject* arrow = bow ? game::CurrentArrow(*bow) : nullptr;
    if (!arrow || arrow->hit || !arrow->Object().ActiveInHierarchy()) return false;
    const auto targets = Targets(engine);
    const bool aimedBroken =
        target_ >= 0 && target_ < static_cast<int>(targets.size()) && targets[target_]->Broken();
    return !aimedBroken;
}

void Autoplay::AfterFrame(Engine& engine) {
    if (finished_) return;
    const char* outcome = ShownOutcome();
    if (!outcome) return;
    // The last shot's line comes before the outcome it led to.
    if (state_ == State::WaitCycle) {
        ReportShot(engine);
        state_ = State::WaitReady;
    }
    Finish(engine, outcome);
}

}  // namespace app
