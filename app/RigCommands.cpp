#include "app/RigCommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "app/ObjectPaths.h"
#include "app/ReplayRecorder.h"
#include "app/Script.h"
#include "app/Watch.h"
#include "game/arrow/ArrowObject.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "kit/controls/CameraController.h"
#include "kit/controls/LookController.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchRig.h"
#include "kit/weapons/ObjectPool.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/TypeInfo.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/ui/Widget.h"

namespace app {

using engine::Engine;
using engine::PointerPhase;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// The position in this list is also the button's pointer number offset in PointerFor, so
// reordering it changes which finger presses what.
constexpr std::array<std::string_view, 5> kRigButtons = {
    kit::TouchButton::kFire, kit::TouchButton::kZoom, kit::TouchButton::kUse,
    kit::TouchButton::kPause, kit::TouchButton::kBulletTime};

/// Longest flight the solver follows, s of game time (the arrow times out after 5 s of real time,
/// which is never less game time).
constexpr double kMaxFlight = 5;
/// The time scale a shot at a target flies in (bullet time's pace towards a target).
constexpr float kShotTimeScale = 0.2f;
/// Pitch scan for the lowest arc, degrees.
constexpr float kScanStep = 0.5f;
// Stops short of 90 degrees, where a shot has no horizontal direction left to measure its progress
// along.
constexpr float kScanLimit = 89;

bool ParseFloat(const std::string& s, float& out) {
    double v = 0;
    if (!ParseScriptNumber(s, v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

std::string Quoted(const std::string& name) {
    return fmt::format("\"{}\"", engine::Excerpt(name));
}

/// The `i` of "Type#i": digits only, within int; false for any other text.
bool ParseIndex(const std::string& digits, int& index) {
    const char* end = digits.data() + digits.size();
    const auto [stop, ec] = std::from_chars(digits.data(), end, index);
    return !digits.empty() && ec == std::errc() && stop == end && index >= 0 &&
           std::all_of(digits.begin(), digits.end(),
                       [](unsigned char ch) { return std::isdigit(ch); });
}

// Prefers the player's own look controller and falls back to one found in the scene, so looking
// can work without a player. May return null.
kit::LookController* PlayerLook(Engine& engine) {
    if (game::FPSPlayer* player = game::FindPlayer()) {
        if (kit::LookController* look = player->MouseLookComponent.Get()) return look;
    }
    return engine.FindComponent<kit::LookController>();
}

kit::Weapon* PlayerWeapon(Engine& engine) {
    if (game::FPSPlayer* player = game::FindPlayer()) {
        if (kit::Weapon* weapon = player->CurrentWeapon()) return weapon;
    }
    return engine.FindComponent<kit::Weapon>();
}

struct Range {
    float low, high;
};
// The limits may be stored either way round; a minimum of 60 and a maximum of -60 become -60 to
// 60. Clamping and the limit checks rely on low not exceeding high.
Range YawRange(const kit::LookController& l) {
    return {std::min(l.minimumX, l.maximumX), std::max(l.minimumX, l.maximumX)};
}
Range PitchRange(const kit::LookController& l) {
    return {std::min(l.minimumY, l.maximumY), std::max(l.minimumY, l.maximumY)};
}

Vec3 Horizontal(const Vec3& v) {
    return {v.x, 0, v.z};
}

/// The signed angle about the world's up axis from `a` to `b` (horizontal parts), degrees;
/// positive turns right.
float TurnBetween(const Vec3& a, const Vec3& b) {
    // From +Z to +X the cross product's y is 1 and the dot product 0, which gives +90 degrees.
    // With atan2 the result covers the full circle, and the vectors need not be normalised.
    const Vec3 ha = Horizontal(a), hb = Horizontal(b);
    return std::atan2(glm::cross(ha, hb).y, glm::dot(ha, hb)) * engine::kRad2Deg;
}

/// The shot as the bow's fire sequence would make it, for any look angles: the view's pose
/// relative to the look controller's object is kept as it is now.
class ShotModel {
public:
    std::string Build(Engine& engine, float draw) {
        look_ = PlayerLook(engine);
        if (!look_) return "no look controller in the level";
        kit::Weapon* weapon = PlayerWeapon(engine);
        if (!weapon) return "the player has no weapon";
        engine::Camera* camera = engine::Camera::Main();
        const engine::Transform& rig = look_->GetTransform();
        const engine::Transform* view = camera ? &camera->GetTransform() : nullptr;
        if (!view || (view != &rig && !view->IsChildOf(rig)))
            return "the player's view is not on (the action camera or a panel has it)";

        const Quat rigRotation = rig.Rotation();
        const Quat inverse = glm::inverse(rigRotation);
        rigPosition_ = rig.Position();
        parentBase_ = rigRotation * glm::inverse(Angles(look_->yaw, look_->pitch));
        viewOffset_ = inverse * (view->Position() - rigPosition_);
        viewForward_ = inverse * view->Forward();
        aim_ = inverse * weapon->LookDirection();

        const auto* controller = view->Object().GetComponent<kit::CameraController>();
        const game::FPSPlayer* player = game::AsFPSPlayer(weapon->FPSPlayerComponent.Get());
        thirdPerson_ = controller && controller->thirdPersonActive;
        playerPosition_ = player ? player->GetTransform().Position() : view->Position();
        spawnForward_ =
            look_->dzAiming ? kit::Weapon::kDeadZoneSpawnDistance : weapon->projSpawnForward;

        // The physics step is the authored one times the time scale, and every shot slows time:
        // the fire sequence turns bullet time on, and with the launch aimed at a target time
        // settles at a fifth of its pace within a few frames.
        step_ = player && player->initialFixedTime > 0 ? player->initialFixedTime
                                                       : engine.Clock().physicsStep;
        fullStep_ = step_;
        if (player && player->allowBulletTime) step_ *= kShotTimeScale;
        if (!(step_ > 0)) return "the physics step length is not positive";
        if (weapon->projectilePoolIndex == 0) {
            // A ray shot: straight from the view.
            ray_ = true;
            speed_ = 1;
            return {};
        }
        const kit::ObjectPool* pool = kit::ObjectPool::Find();
        engine::RigidBody* body = nullptr;
        if (pool) {
            for (engine::SceneObject* member : pool->Members(weapon->projectilePoolIndex)) {
                if ((body = member->GetComponent<engine::RigidBody>())) break;
            }
        }
        if (!body)
            return "the level has no arrow to shoot (no pooled projectile with a rigid body)";
        if (const auto* arrow = body->Object().GetComponent<game::ArrowObject>()) {
            launchMask_ = arrow->rayMask;
            launchRay_ = true;
        }
        if (!(body->Mass() > 0)) return "the arrow's mass is not positive";
        const float impulse = weapon->pullProjectileForce
                                  ? weapon->projectileForce * draw + weapon->minimumProjForce
                                  : weapon->projectileForce;
        speed_ = impulse / body->Mass();
        drag_ = body->drag;
        gravity_ = body->UseGravity() ? engine.Service<engine::PhysicsWorld>().Gravity() : Vec3(0);
        return {};
    }

    // Valid only once Build has found a look controller; the pointer is null before that.
    const kit::LookController& Look() const { return *look_; }

    /// Whether an arrow launched at these angles has its launch ray meet nothing: such a shot
    /// never slows time (its flight times out at once), so it flies on full physics steps.
    bool LaunchMeetsNothing(float yaw, float pitch) const {
        if (!launchRay_) return false;
        Vec3 spawn, velocity;
        Launch(yaw, pitch, spawn, velocity);
        if (!(glm::length(velocity) > 0)) return false;
        engine::RaycastHit hit;
        return !engine::Physics::Raycast(spawn, glm::normalize(velocity), hit,
                                         game::ArrowObject::kLaunchRayLength, launchMask_,
                                         engine::QueryTriggers::Collide);
    }
    /// Models the flight on full physics steps (time scale 1).
    void UseFullSteps() { step_ = fullStep_; }

    /// The launch for these angles: spawn point and velocity.
    void Launch(float yaw, float pitch, Vec3& spawn, Vec3& velocity) const {
        // The rig turns in place while the view swings around it by its offset, so the spawn point
        // changes with the angles. That is why SolveAim has to iterate.
        const Quat rotation = parentBase_ * Angles(yaw, pitch);
        const Vec3 viewPosition = rigPosition_ + rotation * viewOffset_;
        const Vec3 viewForward = rotation * viewForward_;
        if (ray_) {
            spawn = viewPosition;
            velocity = rotation * aim_;
        } else if (thirdPerson_) {
            // In third person the spawn point lies forward by a fraction of the view's distance
            // from the player, and the arrow follows the view's forward direction instead of the
            // weapon's.
            spawn = viewPosition + viewForward * (kit::Weapon::kThirdPersonSpawnFraction *
                                                  glm::length(viewPosition - playerPosition_));
            velocity = viewForward * speed_;
        } else {
            spawn = viewPosition + viewForward * spawnForward_;
            velocity = glm::normalize(rotation * aim_) * speed_;
        }
    }

    /// Height of the flight above `point` where it passes it (along the flight's horizontal
    /// line); nullopt when it never gets there.
    std::optional<float> Miss(float yaw, float pitch, const Vec3& point,
                              float* flight = nullptr) const {
        // Replays the flight step by step and interpolates within the step that passes the point.
        // The sign is what SolvePitch searches on: negative is below the point, positive above it.
        // The flight time is written only when the point is reached.
        Vec3 p, v;
        Launch(yaw, pitch, p, v);
        const Vec3 along = Horizontal(v);
        if (glm::length(along) < 1e-6f) return std::nullopt;
        const Vec3 u = glm::normalize(along);
        const float distance = glm::dot(Horizontal(point - p), u);
        // Only the part of the distance along the flight's heading counts; a point beside or
        // behind the launch is never passed.
        if (distance <= 0) return std::nullopt;
        float travelled = 0;
        // Bounds the loop: with a step of 0.004 s, about 1250 steps cover the longest flight.
        const int steps = static_cast<int>(kMaxFlight / step_);
        for (int i = 0; i < steps; ++i) {
            // The physics step: drag first, then gravity, then the move.
            const Vec3 before = p;
            // The floor at zero keeps strong drag from turning the velocity round: a drag times
            // step above 1 stops the arrow instead.
            v *= std::max(0.0f, 1.0f - drag_ * step_);
            v += gravity_ * step_;
            p += v * step_;
            const float now = glm::dot(Horizontal(p - before), u);
            if (travelled + now >= distance) {
                // The fraction of this step at which the point is passed. With 10 m to go, 9.5 m
                // covered and 1 m in this step it is 0.5, and both height and time are taken
                // halfway through the step.
                const float f = now > 0 ? (distance - travelled) / now : 0;
                if (flight) *flight = (static_cast<float>(i) + f) * step_;
                return before.y + (p.y - before.y) * f - point.y;
            }
            travelled += now;
            // Without forward progress the arrow cannot reach the point any more, so the remaining
            // steps are skipped.
            if (now <= 0) return std::nullopt;
        }
        return std::nullopt;
    }

private:
    // Look pitch counts upwards while the Euler x angle turns the view down, hence the minus sign.
    static Quat Angles(float yaw, float pitch) { return engine::EulerToQuat({-pitch, yaw, 0}); }

    const kit::LookController* look_ = nullptr;
    Vec3 rigPosition_{0};
    Quat parentBase_{1, 0, 0, 0};
    Vec3 viewOffset_{0}, viewForward_{0, 0, 1}, aim_{0, 0, 1}, playerPosition_{0};
    bool thirdPerson_ = false, ray_ = false;
    float spawnForward_ = 0, speed_ = 0, drag_ = 0, step_ = 0.02f, fullStep_ = 0.02f;
    bool launchRay_ = false;
    int launchMask_ = 0;
    Vec3 gravity_{0};
};

/// The model kept while a ShotModelReuse lives: built for `draw`, dropped when the look turns.
struct ReusedShotModel {
    std::optional<ShotModel> model;
    float draw = 0;
    /// The last aim solved with it: asked again for the same point and draw (the target chosen
    /// and then aimed at), it is the same answer.
    std::optional<LookAngles> lastAim;
    Vec3 lastPoint{0};
    float lastDraw = 0;
};
ReusedShotModel g_reusedModel;
/// Live ShotModelReuse objects (they nest).
int g_reuseDepth = 0;

void ForgetReusedModel() {
    g_reusedModel.model.reset();
    g_reusedModel.lastAim.reset();
}

/// The lowest arc's pitch for `yaw`, or nullopt when no pitch reaches the point.
std::optional<float> SolvePitch(const ShotModel& model, float yaw, const Vec3& point) {
    // The first pitch, from below, at which the flight passes at or above the point brackets the
    // lowest arc with the one before it.
    std::optional<float> lastMiss;
    // Gives 356 steps of half a degree, so both -89 and 89 are tried; the added 0.5 rounds the
    // quotient to the nearest whole number.
    const int steps = static_cast<int>(2 * kScanLimit / kScanStep + 0.5f);
    for (int i = 0; i <= steps; ++i) {
        const float pitch = -kScanLimit + i * kScanStep;
        const std::optional<float> miss = model.Miss(yaw, pitch, point);
        // Both neighbouring pitches must reach the point's distance. A pitch whose flight falls
        // short leaves no value, and so cannot form the lower end of a bracket.
        if (miss && *miss >= 0 && lastMiss && *lastMiss < 0) {
            float low = pitch - kScanStep, high = pitch;
            // Halves the bracket until it is as narrow as a float allows. A middle pitch that does
            // not get there counts as too low, which keeps the upper end at a pitch known to pass
            // at or above the point.
            for (int j = 0; j < 40; ++j) {
                const float mid = 0.5f * (low + high);
                const std::optional<float> m = model.Miss(yaw, mid, point);
                if (m && *m >= 0) {
                    high = mid;
                } else {
                    low = mid;
                }
            }
            return 0.5f * (low + high);
        }
        lastMiss = miss;
    }
    return std::nullopt;
}

/// The check of press, release and tap.
ScriptCheck CheckButton(const char* command) {
    return [command](const std::vector<std::string>& a) {
        return a.size() == 1 ? std::string() : fmt::format("expected {} BUTTON", command);
    };
}

std::string PressCommand(ScriptContext& c, const std::vector<std::string>& a,
                         RigPointers& pointers) {
    if (a.size() != 1) return "expected " + c.line.words[0] + " BUTTON";
    return PressRigButton(c.engine, pointers, a[0]);
}

std::string ParseLook(const std::vector<std::string>& a, float& yaw, float& pitch) {
    if (a.size() != 2) return "expected look YAW PITCH";
    if (!ParseFloat(a[0], yaw) || !ParseFloat(a[1], pitch))
        return "expected look angles in degrees";
    return {};
}

std::string LookCommand(ScriptContext& c, const std::vector<std::string>& a) {
    float yaw = 0, pitch = 0;
    if (std::string error = ParseLook(a, yaw, pitch); !error.empty()) return error;
    return SetLook(c.engine, yaw, pitch);
}

std::string ParseAim(const std::vector<std::string>& a, float& draw) {
    if (a.empty() || a.size() > 2) return "expected aim TARGET [DRAW]";
    draw = 1;
    if (a.size() == 2 && (!ParseFloat(a[1], draw) || draw < 0 || draw > 1))
        return "expected a draw from 0 to 1, not " + Quoted(a[1]);
    // The index of a Type#i target is checked now; the type and the object when the line runs.
    if (const auto hash = a[0].rfind('#'); hash != std::string::npos && hash > 0) {
        const std::string digits = a[0].substr(hash + 1);
        int index = 0;
        const bool allDigits =
            !digits.empty() && std::all_of(digits.begin(), digits.end(),
                                           [](unsigned char ch) { return std::isdigit(ch); });
        if (allDigits && !ParseIndex(digits, index))
            return fmt::format("expected Type#i with i from 0 to {}, not {}",
                               std::numeric_limits<int>::max(), Quoted(a[0]));
    }
    return {};
}

std::string AimCommand(ScriptContext& c, const std::vector<std::string>& a) {
    float draw = 1;
    if (std::string error = ParseAim(a, draw); !error.empty()) return error;
    std::string error;
    engine::SceneObject* target = ResolveTarget(c.engine, a[0], error);
    if (!target) return error;
    LookAngles angles;
    if (error = SolveAim(c.engine, TargetCentre(*target), draw, angles); !error.empty())
        return error;
    return SetLook(c.engine, angles.yaw, angles.pitch);
}

}  // namespace

// Standard buttons have fixed numbers, the first at the base and the fifth at base + 4. Other
// names get base + 10, base + 11 and so on in order of first use, and keep their number, because
// try_emplace leaves an existing entry as it is.
int RigPointers::PointerFor(const std::string& name) {
    for (size_t i = 0; i < kRigButtons.size(); ++i) {
        if (name == kRigButtons[i]) return kScriptRigPointerBase + static_cast<int>(i);
    }
    auto [it, added] =
        extraIds.try_emplace(name, kScriptRigPointerBase + 10 + static_cast<int>(extraIds.size()));
    return it->second;
}

std::string PressRigButton(Engine& engine, RigPointers& pointers, const std::string& name) {
    if (pointers.held.count(name)) return {};
    kit::TouchRig* rig = kit::TouchRig::Current();
    kit::TouchButton* button = rig ? rig->FindButton(name) : nullptr;
    if (!button) {
        // A standard button that is not on the screen now is pressed in vain, as by a player.
        if (std::find(kRigButtons.begin(), kRigButtons.end(), name) != kRigButtons.end()) return {};
        return "no touch button " + Quoted(name);
    }
    engine.Service<engine::UiSystem>().UpdateLayout();
    // The face shown now (the small fire control while zoomed); no screen area: nothing to put
    // a finger on.
    const engine::Widget* widget = button->ShownArea();
    if (!widget) return {};
    const engine::Rect r = widget->ScreenRect();
    const Vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const int id = pointers.PointerFor(name);
    engine.Service<engine::InputSystem>().InjectPointer(id, PointerPhase::Down, centre.x, centre.y);
    pointers.held[name] = {id, centre};
    return {};
}

// Lifts the finger where it went down, using the stored position, so this works even when the
// button has since moved or disappeared.
void ReleaseRigButton(Engine& engine, RigPointers& pointers, const std::string& name) {
    auto it = pointers.held.find(name);
    if (it == pointers.held.end()) return;
    engine.Service<engine::InputSystem>().InjectPointer(it->second.pointer, PointerPhase::Up,
                                                        it->second.at.x, it->second.at.y);
    pointers.held.erase(it);
}

std::string SetLook(Engine& engine, float yaw, float pitch) {
    kit::LookController* look = PlayerLook(engine);
    if (!look) return "no look controller in the level";
    // Nothing turns while time stands still (paused, a result panel), as for a player.
    if (!(engine.Clock().scale > 0)) return {};
    const Range x = YawRange(*look), y = PitchRange(*look);
    const float clampedYaw = engine::Clamp(yaw, x.low, x.high);
    const float clampedPitch = engine::Clamp(pitch, y.low, y.high);
    look->SetAngles(clampedYaw, clampedPitch);
    ForgetReusedModel();
    // The turn is no input event: a replay makes the same write.
    if (ReplayRecorder* recorder = ReplayRecorder::Active())
        recorder->Look(clampedYaw, clampedPitch);
    return {};
}

std::string ApplyLook(Engine& engine, float yaw, float pitch) {
    kit::LookController* look = PlayerLook(engine);
    if (!look) return "no look controller in the level";
    look->SetAngles(yaw, pitch);
    ForgetReusedModel();
    if (ReplayRecorder* recorder = ReplayRecorder::Active()) recorder->Look(yaw, pitch);
    return {};
}

engine::SceneObject* ResolveTarget(Engine& engine, const std::string& name, std::string& error) {
    ObjectLookup target = ResolveObject(engine, name);
    if (!target.object) error = std::move(target.error);
    return target.object;
}

// Takes the middle of the box around all live colliders: boxes from 0 to 2 and from 1 to 5 on an
// axis give 2.5. Child colliders are used only when the object has none of its own, and the
// object's position when no collider is live.
Vec3 TargetCentre(const engine::SceneObject& target) {
    std::vector<engine::Collider*> colliders = target.GetComponents<engine::Collider>();
    if (colliders.empty()) colliders = target.GetComponentsInChildren<engine::Collider>();
    bool any = false;
    Vec3 low(0), high(0);
    for (const engine::Collider* c : colliders) {
        if (!c->IsLive()) continue;
        const auto box = c->Bounds();
        // The first live box replaces the starting zeros; merging with them would pull the box
        // towards the world's origin.
        low = any ? glm::min(low, box.min) : box.min;
        high = any ? glm::max(high, box.max) : box.max;
        any = true;
    }
    return any ? (low + high) * 0.5f : target.GetTransform().Position();
}

namespace {

/// Yaw from the horizontal line to the point, pitch for the lowest arc at that yaw; the spawn
/// point moves with both, so a few rounds settle them. Starts from `yaw` and `pitch`.
std::string SolveAngles(const ShotModel& model, const Vec3& point, float draw, float& yaw,
                        float& pitch) {
    bool solved = false;
    for (int round = 0; round < 8; ++round) {
        Vec3 spawn, velocity;
        model.Launch(yaw, pitch, spawn, velocity);
        const Vec3 toPoint = point - spawn;
        if (glm::length(Horizontal(toPoint)) < 1e-3f)
            return "the target is straight above or below the view";
        const float turn = TurnBetween(velocity, toPoint);
        yaw += turn;
        const std::optional<float> p = SolvePitch(model, yaw, point);
        if (!p) return fmt::format("the target is out of reach of a shot drawn to {}", draw);
        const float change = std::fabs(*p - pitch) + std::fabs(turn);
        pitch = *p;
        solved = true;
        if (change < 1e-4f) break;
    }
    return solved ? std::string() : "no aim found";
}

}  // namespace

namespace {

/// A model of the shot now: the kept one when it was built for the same draw, else a fresh one
/// (kept in turn while reuse is on).
std::string ModelFor(Engine& engine, float draw, ShotModel& model) {
    if (g_reuseDepth > 0 && g_reusedModel.model && g_reusedModel.draw == draw) {
        model = *g_reusedModel.model;
        return {};
    }
    if (std::string error = model.Build(engine, draw); !error.empty()) return error;
    if (g_reuseDepth > 0) {
        g_reusedModel.model = model;
        g_reusedModel.draw = draw;
    }
    return {};
}

}  // namespace

ShotModelReuse::ShotModelReuse() {
    ++g_reuseDepth;
}

ShotModelReuse::~ShotModelReuse() {
    // Nothing kept outlives the outermost one: the objects it points into may go.
    if (--g_reuseDepth == 0) ForgetReusedModel();
}

namespace {

std::string SolveAimAfresh(Engine& engine, const Vec3& point, float draw, LookAngles& out) {
    // A copy: the kept model stays on the slowed steps when this one switches to full ones.
    ShotModel model;
    if (std::string error = ModelFor(engine, std::clamp(draw, 0.0f, 1.0f), model); !error.empty())
        return error;
    const kit::LookController& look = model.Look();
    float yaw = look.yaw, pitch = look.pitch;
    if (std::string error = SolveAngles(model, point, draw, yaw, pitch); !error.empty())
        return error;
    if (model.LaunchMeetsNothing(yaw, pitch)) {
        model.UseFullSteps();
        if (std::string error = SolveAngles(model, point, draw, yaw, pitch); !error.empty())
            return error;
    }
    const Range x = YawRange(look), y = PitchRange(look);
    // A turn may be written either way round.
    for (float wrap : {0.0f, 360.0f, -360.0f}) {
        if (yaw + wrap >= x.low - 1e-3f && yaw + wrap <= x.high + 1e-3f) {
            yaw += wrap;
            break;
        }
    }
    if (yaw < x.low - 1e-3f || yaw > x.high + 1e-3f || pitch < y.low - 1e-3f ||
        pitch > y.high + 1e-3f) {
        return fmt::format(
            "the aim (yaw {:.2f}, pitch {:.2f}) is outside the look limits (yaw {} to {}, pitch {} "
            "to {})",
            yaw, pitch, x.low, x.high, y.low, y.high);
    }
    out = {engine::Clamp(yaw, x.low, x.high), engine::Clamp(pitch, y.low, y.high), 0};
    model.Miss(out.yaw, out.pitch, point, &out.flight);
    return {};
}

}  // namespace

std::string SolveAim(Engine& engine, const Vec3& point, float draw, LookAngles& out) {
    ReusedShotModel& kept = g_reusedModel;
    if (g_reuseDepth > 0 && kept.lastAim && kept.lastPoint == point && kept.lastDraw == draw) {
        out = *kept.lastAim;
        return {};
    }
    std::string error = SolveAimAfresh(engine, point, draw, out);
    if (g_reuseDepth > 0 && error.empty()) {
        kept.lastAim = out;
        kept.lastPoint = point;
        kept.lastDraw = draw;
    }
    return error;
}

void AddRigScriptCommands(ScriptRunner& runner, std::shared_ptr<RigPointers> pointers) {
    if (!pointers) pointers = std::make_shared<RigPointers>();
    runner.AddCommand(
        "press",
        [pointers](ScriptContext& c, const std::vector<std::string>& a) {
            return PressCommand(c, a, *pointers);
        },
        CheckButton("press"));
    runner.AddCommand(
        "release",
        [pointers](ScriptContext& c, const std::vector<std::string>& a) -> std::string {
            if (a.size() != 1) return "expected release BUTTON";
            // Letting go a button that is not held is harmless; an unknown name is still an error.
            if (!pointers->held.count(a[0]) &&
                std::find(kRigButtons.begin(), kRigButtons.end(), a[0]) == kRigButtons.end()) {
                kit::TouchRig* rig = kit::TouchRig::Current();
                if (!rig || !rig->FindButton(a[0])) return "no touch button " + Quoted(a[0]);
            }
            ReleaseRigButton(c.engine, *pointers, a[0]);
            return {};
        },
        CheckButton("release"));
    runner.AddCommand(
        "tap",
        [pointers](ScriptContext& c, const std::vector<std::string>& a) -> std::string {
            if (a.size() != 1) return "expected tap BUTTON";
            const bool wasHeld = pointers->held.count(a[0]) > 0;
            if (std::string error = PressRigButton(c.engine, *pointers, a[0]); !error.empty())
                return error;
            if (!wasHeld && pointers->held.count(a[0])) {
                c.runner.Later(
                    [pointers, name = a[0]](Engine& e) { ReleaseRigButton(e, *pointers, name); });
            }
            return {};
        },
        CheckButton("tap"));
    runner.AddCommand("look", LookCommand, [](const std::vector<std::string>& a) {
        float yaw = 0, pitch = 0;
        return ParseLook(a, yaw, pitch);
    });
    runner.AddCommand("aim", AimCommand, [](const std::vector<std::string>& a) {
        float draw = 1;
        return ParseAim(a, draw);
    });
}

}  // namespace app
