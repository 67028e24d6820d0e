// The touch-rig and look script commands (press, release, tap, look, aim) on a small range
// built from the game's real templates: the player rig, the level screens and breakable targets.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "app/RigCommands.h"
#include "app/Script.h"
#include "app/Types.h"
#include "app/UiCommands.h"
#include "game/actioncam/ActionCamTypes.h"
#include "game/arrow/ArrowObject.h"
#include "game/arrow/ArrowTypes.h"
#include "game/menus/MenuTypes.h"
#include "game/player/FPSPlayer.h"
#include "game/player/PlayerLookup.h"
#include "game/player/PlayerTypes.h"
#include "game/screens/ScreenTypes.h"
#include "game/targets/BreakableDesctruction.h"
#include "game/targets/TargetTypes.h"
#include "kit/KitTypes.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "kit/controls/TouchButton.h"
#include "kit/controls/TouchRig.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/animation/AnimationTypes.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "tests/app/RangeFixture.h"

namespace {

using apptest::MakeRange;
using apptest::RangeOptions;
using apptest::RangeTarget;
using engine::Engine;
using engine::Vec3;

/// Runs `script` for `seconds` of real time; `each` sees every frame after it ran. Returns the
/// runner's error, if any.
std::optional<std::string> RunScript(Engine& engine, const std::string& script, double seconds,
                                     const std::function<void(int frame)>& each = {}) {
    std::istringstream in(script);
    app::ScriptRunner runner(app::ParseScript(in));
    app::AddUiScriptCommands(runner);
    app::AddRigScriptCommands(runner);
    // Adding 0.5 rounds to the nearest frame, so a product that floating point leaves just under a
    // whole number does not lose its last frame; 1.5 s gives 90 frames.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    // Frames count from 1, so frame n runs at n / 60 s and a command at 0.5 s falls on frame 30.
    // The loop ends at the first script error, which leaves the engine at the frame where it
    // happened.
    for (int frame = 1; frame <= frames && !runner.Error(); ++frame) {
        // Commands go in before the engine's frame so that this same frame sees their input.
        // `each` then reads the state the frame left behind.
        runner.BeforeFrame(engine, frame / 60.0);
        engine.Frame();
        if (each) each(frame);
    }
    return runner.Error();
}

using namespace apptest;

class RigCommandsTest : public ::testing::Test {
protected:
    // Tests with a table of cases call this once per case. The old engine is destroyed before the
    // next is built, because the player lookup takes no engine and has to find the new one. A
    // failed ASSERT here returns from Open alone, not from the test that called it.
    void Open(RangeOptions options = {}) {
        engine.reset();
        engine = MakeRange(options);
        player = game::FindPlayer();
        ASSERT_NE(player, nullptr);
    }
    kit::InputReader& Input() { return *player->InputComponent; }
    kit::LookController& Look() { return *player->MouseLookComponent; }

    // Declared before the engine, so it is built first and destroyed last, and the capture spans
    // the whole life of each range.
    engine::LogCapture log;
    std::unique_ptr<Engine> engine;
    // Not owned: it points into the current engine and is stale once that engine is reset, until
    // Open looks the player up again. Input, Look and the bow are reached through it.
    game::FPSPlayer* player = nullptr;
};

/// Frames (1-based) in which `flag` of the input reader was set.
struct FlagLog {
    // A pointer to member lets one loop read five different flags from the same reader.
    bool kit::InputReader::*flag;
    std::vector<int> frames;
};

TEST_F(RigCommandsTest, PressesHoldsAndTapsReachTheInputReaderWithTheirFrameEdges) {
    Open();
    // The use button is offered only while something usable is in reach: a box just ahead.
    const engine::Transform* cam = player->GetTransform().Find("CameraRig/Main Camera");
    ASSERT_NE(cam, nullptr);
    engine::SceneObject& box = engine->CreateObject("Box");
    box.SetTag("Usable");
    box.GetTransform().SetPosition(cam->Position() + cam->Forward() * 1.5f);
    box.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    std::vector<FlagLog> flags = {{&kit::InputReader::firePress, {}},
                                  {&kit::InputReader::fireHold, {}},
                                  {&kit::InputReader::fireRelease, {}},
                                  {&kit::InputReader::usePress, {}},
                                  {&kit::InputReader::useHold, {}}};
    // Fire is held while Use is tapped: each button has its own pointer.
    const auto error =
        RunScript(*engine, "0.5 press Fire\n0.75 tap Use\n1 release Fire\n1 release Fire\n", 1.5,
                  [&](int frame) {
                      for (FlagLog& f : flags)
                          if (Input().*(f.flag)) f.frames.push_back(frame);
                  });
    EXPECT_EQ(error, std::nullopt);
    std::vector<int> held;
    for (int f = 30; f < 60; ++f) held.push_back(f);
    EXPECT_EQ(flags[0].frames, std::vector<int>{30});  // 0.5 s: frame 30
    EXPECT_EQ(flags[1].frames, held);
    EXPECT_EQ(flags[2].frames, std::vector<int>{60});
    EXPECT_EQ(flags[3].frames, std::vector<int>{45});  // a tap is one frame long
    EXPECT_EQ(flags[4].frames, std::vector<int>{45});
    for (auto& e : log.Errors()) ADD_FAILURE() << e;
}

// A press on a button that cannot take it is not a script error: the run has to finish without
// one, and the hold flag must stay clear in all 60 frames.
TEST_F(RigCommandsTest, AButtonThatIsOffOrHiddenTakesNoPress) {
    struct Case {
        const char* button;
        bool kit::InputReader::*hold;
        bool hide;  ///< deactivate the button's object, else turn the control off
    };
    const Case cases[] = {{"Use", &kit::InputReader::useHold, false},
                          {"Fire", &kit::InputReader::fireHold, false},
                          {"Fire", &kit::InputReader::fireHold, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.hide ? " hidden" : " off"));
        Open();
        // Looked up again for each case, since Open has just replaced the engine that the previous
        // button belonged to.
        kit::TouchButton* button = kit::TouchRig::Current()->FindButton(c.button);
        ASSERT_NE(button, nullptr);
        int heldFrames = 0;
        const std::string script =
            std::string("0.5 press \"") + c.button + "\"\n0.6 release \"" + c.button + "\"\n";
        const auto error = RunScript(*engine, script, 1, [&](int frame) {
            // Frame 20 comes before the press at 0.5 s (frame 30), so the button is already off or
            // hidden when the press arrives.
            if (frame == 20) {
                if (c.hide) {
                    button->Object().SetActive(false);
                } else {
                    button->SetControlEnabled(false);
                }
            }
            if (Input().*(c.hold)) ++heldFrames;
        });
        EXPECT_EQ(error, std::nullopt);
        EXPECT_EQ(heldFrames, 0);
    }
}

TEST_F(RigCommandsTest, LookTurnsTheViewAtOnceWithinTheLevelsLimits) {
    struct Case {
        float yaw, pitch;
        float wantYaw, wantPitch;
    };
    // The range's limits: yaw -45…45, pitch -15…35.
    const Case cases[] = {
        {10, 5, 10, 5}, {-20, 30, -20, 30}, {60, 0, 45, 0}, {-90, -40, -45, -15}, {0, 50, 0, 35}};
    // Each case gets a fresh range, so a view turned by one case cannot carry over into the next.
    // The last three cases ask for more than the limits allow and must stop at the limit: yaw 60
    // gives 45, and -90 with pitch -40 gives -45 and -15.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << c.yaw << " " << c.pitch);
        Open();
        std::vector<Vec3> forward;
        const auto error = RunScript(
            *engine, fmt::format("0.5 look {} {}\n", c.yaw, c.pitch), 0.6, [&](int frame) {
                // Frame 29 is the last before the command and frame 30 the one it runs in.
                // Sampling just these two shows that the whole turn happens within one frame
                // rather than easing in.
                if (frame == 29 || frame == 30)
                    forward.push_back(engine::Camera::Main()->GetTransform().Forward());
            });
        EXPECT_EQ(error, std::nullopt);
        EXPECT_FLOAT_EQ(Look().yaw, c.wantYaw);
        EXPECT_FLOAT_EQ(Look().pitch, c.wantPitch);
        ASSERT_EQ(forward.size(), 2u);
        EXPECT_NEAR(forward[0].x, 0, 1e-4);  // the authored view looks along +Z
        // The expected direction is a unit vector built from the limited angles. For yaw 10 and
        // pitch 5, x = 0.174 × 0.996 = 0.173, y = 0.087 and z = 0.985 × 0.996 = 0.981.
        const float yaw = c.wantYaw * engine::kDeg2Rad, pitch = c.wantPitch * engine::kDeg2Rad;
        EXPECT_NEAR(forward[1].x, std::sin(yaw) * std::cos(pitch),
                    1e-3);                                 // positive yaw turns right
        EXPECT_NEAR(forward[1].y, std::sin(pitch), 1e-3);  // positive pitch looks up
        EXPECT_NEAR(forward[1].z, std::cos(yaw) * std::cos(pitch), 1e-3);
    }
}

TEST_F(RigCommandsTest, AnAimedShotHitsTheTargetsCentre) {
    struct Case {
        Vec3 stand;
        float draw;
        const char* release;  ///< when Fire is let go (pressed at 0.5 s)
    };
    const Case cases[] = {{{1.5f, 0, 5}, 1, "2"},
                          {{-4, 0, 15}, 1, "2"},
                          {{6, 0, 30}, 1, "2"},
                          {{-2, 1, 22}, 1, "2"},
                          {{2, 0, 12}, 0.5f, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stand at " << c.stand.x << " " << c.stand.y << " "
                                        << c.stand.z << " draw " << c.draw);
        Open({10, {{"Target", c.stand}, {"Decoy", {c.stand.x + 1.5f, c.stand.y, c.stand.z + 3}}}});
        engine::SceneObject* target = engine->FindObject("Target");
        ASSERT_NE(target, nullptr);
        const Vec3 centre = app::TargetCentre(*target);
        const std::string script =
            fmt::format("0.5 aim Target {}\n0.5 press Fire\n{} release Fire\n", c.draw, c.release);
        auto* breakable = target->GetComponent<game::BreakableDesctruction>();
        ASSERT_NE(breakable, nullptr);
        kit::Weapon& bow = *player->CurrentWeapon();
        float shotDraw = -1;
        // The flight's closest pass by the centre (the arrow flies on through a target it breaks).
        float closest = 1e9f;
        std::optional<Vec3> last;
        const auto error = RunScript(*engine, script, 6, [&](int) {
            if (bow.shotsFired == 1 && shotDraw < 0) shotDraw = bow.fireHoldMult;
            game::ArrowObject* arrow = game::CurrentArrow(bow);
            // A launch ray that meets nothing (a far target under an arcing shot) times the
            // flight out at once; the arrow flies on all the same until it goes back to the pool.
            if (!arrow || arrow->hit || !arrow->Object().ActiveInHierarchy()) return;
            const Vec3 at = arrow->GetTransform().Position();
            if (last) {
                const Vec3 d = at - *last;
                const float f =
                    glm::dot(d, d) > 0
                        ? std::clamp(glm::dot(centre - *last, d) / glm::dot(d, d), 0.0f, 1.0f)
                        : 0;
                const Vec3 pass = *last + d * f - centre;
                closest = std::min(closest, glm::length(pass));
            }
            last = at;
        });
        EXPECT_EQ(error, std::nullopt);
        EXPECT_EQ(bow.shotsFired, 1);
        EXPECT_NEAR(shotDraw, c.draw, 1e-3);
        EXPECT_TRUE(breakable->Broken());
        EXPECT_FALSE(
            engine->FindObject("Decoy")->GetComponent<game::BreakableDesctruction>()->Broken());
        EXPECT_LT(closest, 0.04f);  // well inside the bottle
        for (auto& e : log.Errors()) ADD_FAILURE() << e;
    }
}

TEST_F(RigCommandsTest, AimsSolvedWithTheModelKeptMatchFreshOnesExactly) {
    // Near and far targets, two draws, the same aim twice and turns of the view in between: a
    // kept model or answer that ignored the draw or outlived a turn would be wrong.
    Open({10, {{"Near", {1.5f, 0, 5}}, {"Far", {6, 0, 30}}}});
    const Vec3 near = app::TargetCentre(*engine->FindObject("Near"));
    const Vec3 far = app::TargetCentre(*engine->FindObject("Far"));
    struct Step {
        const Vec3* point;
        float draw;
        bool turnFirst;  ///< turn the view before this solve
    };
    const Step steps[] = {{&far, 1, false},    {&near, 1, false},   {&near, 0.5f, false},
                          {&far, 1, false},    {&far, 1, true},     {&near, 0.5f, false},
                          {&near, 0.5f, true}, {&near, 0.5f, false}};
    auto solveAll = [&](bool keep) {
        // The same start for both passes: the turns set the view, the start puts it back.
        EXPECT_EQ(app::SetLook(*engine, 0, 0), "");
        std::optional<app::ShotModelReuse> reuse;
        if (keep) reuse.emplace();
        std::vector<app::LookAngles> out;
        float turn = 0;
        for (const Step& s : steps) {
            if (s.turnFirst) {
                turn += 7;
                EXPECT_EQ(app::SetLook(*engine, turn, turn * 0.5f), "");
            }
            app::LookAngles angles;
            EXPECT_EQ(app::SolveAim(*engine, *s.point, s.draw, angles), "");
            out.push_back(angles);
        }
        return out;
    };
    // A frame first, so that the view's transforms are settled before either pass.
    engine->Frame();
    const std::vector<app::LookAngles> fresh = solveAll(false);
    const std::vector<app::LookAngles> kept = solveAll(true);
    ASSERT_EQ(fresh.size(), kept.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "solve " << i);
        EXPECT_EQ(fresh[i].yaw, kept[i].yaw);
        EXPECT_EQ(fresh[i].pitch, kept[i].pitch);
        EXPECT_EQ(fresh[i].flight, kept[i].flight);
    }
    // The draws really solve differently: the half draw arcs higher to the same point.
    EXPECT_GT(fresh[2].pitch, fresh[1].pitch);
}

TEST_F(RigCommandsTest, CommandErrorsNameTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"0.1 press Jump\n", "script line 1: 0.1 press Jump: no touch button \"Jump\""},
        {"0.1 release Jump\n", "no touch button \"Jump\""},
        {"\n0.1 tap Fire Zoom\n", "script line 2: 0.1 tap Fire Zoom: expected tap BUTTON"},
        {"0.1 look 10\n", "expected look YAW PITCH"},
        {"0.1 look ten 5\n", "expected look angles in degrees"},
        {"0.1 aim Nowhere\n", "no object \"Nowhere\""},
        {"0.1 aim Target 1.5\n", "expected a draw from 0 to 1, not \"1.5\""},
        {"0.1 aim Weapon#7\n", "no Weapon number 7 in the level"},
        {"0.1 aim Gizmo#0\n", "unknown type \"Gizmo\""},
        // Unreachable aims: behind the player, too steep for the pitch limit, too far.
        {"0.1 aim Behind\n", "outside the look limits"},
        {"0.1 aim High\n", "outside the look limits"},
        {"0.1 aim Far\n", "out of reach"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Measured from the origin, Behind needs a yaw of 180 degrees against a limit of 45, and
        // High rises 12 m over 4 m, about 72 degrees against a limit of 35. Far lies straight
        // ahead, so it is distance, not the look limits, that must refuse it.
        Open({10,
              {{"Target", {0, 0, 10}},
               {"Behind", {0, 0, -10}},
               {"High", {0, 12, 4}},
               {"Far", {0, 0, 600}}}});
        const auto error = RunScript(*engine, c.script, 0.5);
        // An ASSERT, because the next line dereferences the error.
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    }
}

}  // namespace
