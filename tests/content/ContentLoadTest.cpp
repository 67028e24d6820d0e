// The content loaded by the engine with every component class of the game: every scene of the
// scene list loads and runs its first frames without an error line, every level's girl takes her
// pose from the pose table, and the menu of a fresh install offers only the first level.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/SettingsKeys.h"
#include "game/menus/LevelTileLook.h"
#include "game/player/FPSPlayer.h"
#include "game/targets/BreakableDesctruction.h"
#include "game/targets/PoseTable.h"
#include "kit/controls/CameraMover.h"
#include "kit/controls/InputReader.h"
#include "kit/controls/LookController.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "tests/content/ContentEngine.h"
#include "tests/content/ContentFiles.h"

namespace contenttest {
namespace {

using namespace engine;

std::unique_ptr<Engine> MakeEngine() {
    return MakeContentEngine();
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    const Json project = Project();
    for (const Json& s : project["scenes"]) names.push_back(s["name"]);
    return names;
}

class EveryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScene, LoadsAndRunsItsFirstFramesWithoutAnErrorLine) {
    auto engine = MakeEngine();
    LogCapture capture;
    ASSERT_NO_THROW(engine->StartScene(GetParam()));
    engine->RunFrames(3);
    for (const std::string& e : capture.Errors()) ADD_FAILURE() << e;
}

std::string SceneTestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = info.param;
    for (char& c : n) c = (c == '-') ? '_' : c;
    return n;
}

INSTANTIATE_TEST_SUITE_P(Content, EveryScene, ::testing::ValuesIn(SceneNames()), SceneTestName);

TEST(ContentGirl, EveryLevelsGirlTakesTheTriggerAndSpeedOfThePoseTable) {
    for (const std::string& scene : SceneNames()) {
        const game::PoseRow* row = game::FindPose(scene);
        if (!row) continue;
        SCOPED_TRACE(scene);
        auto engine = MakeEngine();
        engine->StartScene(scene);
        engine->RunFrames(30);
        SceneObject* girl = engine->FindObject("Girl");
        ASSERT_NE(girl, nullptr);
        auto* animator = girl->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        // The controller names each trigger's state after the trigger.
        EXPECT_EQ(animator->CurrentState(), row->trigger);
        EXPECT_FLOAT_EQ(animator->Speed(), row->speed.value_or(1.0f));
    }
}

TEST(ContentMenu, AFreshInstallOffersOnlyTheFirstLevel) {
    auto engine = MakeEngine();
    engine->StartScene("Init");
    for (int i = 0; i < 600 && engine->ActiveScene().Name() != "Menu"; ++i) engine->Frame();
    ASSERT_EQ(engine->ActiveScene().Name(), "Menu");
    engine->RunFrames(3);
    int buttons = 0;
    for (int n = 1;; ++n) {
        SceneObject* b =
            engine->FindObject("ScrollViewContainer/Content/B" + std::to_string(n), true);
        if (!b) break;
        ++buttons;
        EXPECT_EQ(b->GetComponent<Button>()->isEnabled, n == 1) << "B" << n;
    }
    EXPECT_GE(buttons, 8);
}

// The tiles' own look from the stored level keys: "L"+k = 1 once level k is completed, which is
// also what unlocks the tile after it.
TEST(ContentMenu, TheLevelTilesShowTheirNumbersAndTellCompletedCurrentAndLocked) {
    using State = game::LevelTileLook::State;
    constexpr State L = State::Locked, C = State::Current, D = State::Completed;
    const struct {
        const char* what;
        std::vector<int> completed;
        std::vector<State> states;  ///< B1, B2 ...; the rest locked
    } cases[] = {
        {"a first start", {}, {C}},
        {"L1 completed", {1}, {D, C}},
        {"L1 and L1-2 completed", {1, 2}, {D, D, C}},
        {"every level completed", {1, 2, 3, 4, 5, 6, 7, 8}, {D, D, D, D, D, D, D, D}},
        // Cannot arise in play; a completed level whose tile is still locked looks locked.
        {"a gap", {1, 3}, {D, C, L, C}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = MakeEngine();
        StoredSettings& settings = engine->Settings();
        // Past the first start, so the start-up keeps these keys.
        settings.SetInt(game::keys::kVersion1, 1);
        for (int k = 1; k < game::keys::kLevelKeyCount; ++k)
            settings.SetInt(game::keys::LevelKey(k), 0);
        for (int k : c.completed) settings.SetInt(game::keys::LevelKey(k), 1);
        engine->StartScene("Menu");
        // Past the launch overlay, which hides the list for its first seconds.
        engine->RunSeconds(3);
        int tiles = 0;
        for (int n = 1;; ++n) {
            SceneObject* b =
                engine->FindObject("ScrollViewContainer/Content/B" + std::to_string(n), true);
            if (!b) break;
            ++tiles;
            SCOPED_TRACE("B" + std::to_string(n));
            const State expected = static_cast<size_t>(n) <= c.states.size() ? c.states[n - 1] : L;
            const auto* look = b->GetComponent<game::LevelTileLook>();
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->Shown(), expected);
            const Transform* tag = b->GetTransform().Find("Tag");
            ASSERT_NE(tag, nullptr);
            EXPECT_TRUE(tag->Object().ActiveInHierarchy()) << "every tile shows its number";
            EXPECT_EQ(tag->Object().GetComponent<Label>()->text, std::to_string(n));
            EXPECT_EQ(b->GetTransform().Find("Done")->Object().ActiveSelf(), expected == D);
            EXPECT_EQ(b->GetTransform().Find("Glow")->Object().ActiveSelf(), expected == C);
            const Color colour = b->GetComponent<Button>()->color;
            const Color want = expected == L   ? look->lockedColor
                               : expected == C ? look->currentColor
                                               : look->completedColor;
            EXPECT_FLOAT_EQ(colour.r, want.r);
            EXPECT_FLOAT_EQ(colour.g, want.g);
            EXPECT_FLOAT_EQ(colour.b, want.b);
            const auto differ = [](Color a, Color b) {
                return a.r != b.r || a.g != b.g || a.b != b.b;
            };
            EXPECT_TRUE(differ(look->lockedColor, look->currentColor) &&
                        differ(look->currentColor, look->completedColor) &&
                        differ(look->completedColor, look->lockedColor))
                << "three looks told apart";
        }
        EXPECT_GE(tiles, 8);
    }
}

TEST(ContentMenu, TheFirstLevelButtonLoadsTheFirstLevel) {
    auto engine = MakeEngine();
    LogCapture capture;
    engine->StartScene("Init");
    for (int i = 0; i < 600 && engine->ActiveScene().Name() != "Menu"; ++i) engine->Frame();
    // Past the launch overlay, then a press of the first level's button.
    engine->RunSeconds(3);
    SceneObject* b1 = engine->FindObject("ScrollViewContainer/Content/B1");
    ASSERT_NE(b1, nullptr);
    b1->GetComponent<Button>()->Click();
    for (int i = 0; i < 60 * 10 && engine->ActiveScene().Name() != "L1"; ++i) engine->Frame();
    EXPECT_EQ(engine->ActiveScene().Name(), "L1");
    engine->RunFrames(3);
    for (const std::string& e : capture.Errors()) ADD_FAILURE() << e;
}

// A careful shooter, in process: the input reader is driven from code (its fields, as the rig
// would set them). For each target still standing it aims with the ballistic solution (the drop
// over the flight and, for a mover, where it will be), draws fully, looses and waits for the view
// to come back. Every level must complete within its arrows and without hitting the girl.
class CarefulShooter {
public:
    explicit CarefulShooter(Engine& engine) : engine_(engine) {
        SceneObject* playerObject = engine.FindObject("Player");
        player_ = playerObject->GetComponent<game::FPSPlayer>();
        input_ = playerObject->GetComponent<kit::InputReader>();
        mover_ = playerObject->GetComponent<kit::CameraMover>();
        look_ = engine.FindObject("Player/CameraRig")->GetComponent<kit::LookController>();
        camera_ = &engine.FindObject("Player/CameraRig/Main Camera")->GetTransform();
        input_->readFromRig = false;
    }

    bool LevelOver() const { return player_->targets <= 0 || player_->isGirlDead; }
    int Arrows() const { return player_->WeaponBehaviorComponent->ammo; }

    game::BreakableDesctruction* NextTarget() const {
        for (auto* t : engine_.FindComponents<game::BreakableDesctruction>()) {
            if (!t->Broken()) return t;
        }
        return nullptr;
    }

    void Shoot(const Transform& target) {
        Aim(target);
        engine_.RunFrames(2);
        input_->fireHold = true;
        input_->firePress = true;
        engine_.Frame();
        input_->firePress = false;
        // A full draw: the bow's hold time at time scale 1.
        engine_.RunFrames(75);
        Aim(target);
        input_->fireHold = false;
        input_->fireRelease = true;
        engine_.Frame();
        input_->fireRelease = false;
        // Until the view is back from the action camera and time runs normally again.
        for (int i = 0; i < 60 * 15; ++i) {
            engine_.Frame();
            if (i > 30 && !mover_->actionCamActive &&
                (Time::Scale() >= 1.0f || Time::Scale() == 0.0f))
                break;
        }
    }

private:
    static constexpr float kFullDrawSpeed =
        52;  ///< m/s: (force + minimum force) / the arrow's mass

    void Aim(const Transform& target) {
        const Vec3 before = target.Position();
        const double start = Time::Game();
        engine_.Frame();
        const float elapsed = static_cast<float>(std::max(1e-6, Time::Game() - start));
        const Vec3 velocity = (target.Position() - before) / elapsed;
        const Vec3 eye = camera_->Position();
        Vec3 aim = target.Position();
        float flight = glm::length(aim - eye) / kFullDrawSpeed;
        aim += velocity * flight;
        const Vec3 d = aim - eye;
        const float across = std::sqrt(d.x * d.x + d.z * d.z);
        flight = across / kFullDrawSpeed;
        const float drop = 0.5f * 9.81f * flight * flight;
        look_->SetAngles(glm::degrees(std::atan2(d.x, d.z)),
                         glm::degrees(std::atan2(d.y + drop, across)));
    }

    Engine& engine_;
    game::FPSPlayer* player_;
    kit::InputReader* input_;
    kit::CameraMover* mover_;
    kit::LookController* look_;
    Transform* camera_;
};

std::vector<std::string> LevelNames() {
    std::vector<std::string> out;
    for (const std::string& s : SceneNames()) {
        if (game::FindPose(s)) out.push_back(s);
    }
    return out;
}

class EveryLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryLevel, CompletesUnderACarefulShooterWithinItsArrowsWithoutHittingTheGirl) {
    {
        const std::string scene = GetParam();
        auto engine = MakeEngine();
        LogCapture capture;
        engine->StartScene(scene);
        engine->RunFrames(60);
        CarefulShooter shooter(*engine);
        while (!shooter.LevelOver() && shooter.Arrows() > 0) {
            game::BreakableDesctruction* target = shooter.NextTarget();
            ASSERT_NE(target, nullptr);
            shooter.Shoot(target->GetTransform());
        }
        auto* player = engine->FindObject("Player")->GetComponent<game::FPSPlayer>();
        EXPECT_FALSE(player->isGirlDead);
        EXPECT_LE(player->targets, 0);
        engine->RunSeconds(3);
        // Completed: the unlock key of the level's scene number is written.
        EXPECT_EQ(
            engine->Settings().GetInt("L" + std::to_string(engine->ActiveScene().Number()), 0), 1);
        for (const std::string& e : capture.Errors()) ADD_FAILURE() << e;
    }
}

// The girl's limbs are solid and tagged for the hit ray: an arrow into her torso ends the level,
// and a real second later she falls as a ragdoll.
TEST(ContentGirl, AnArrowIntoHerTorsoKillsHerAndSheFallsAsARagdoll) {
    auto engine = MakeEngine();
    LogCapture capture;
    engine->StartScene("L1");
    engine->RunFrames(60);
    CarefulShooter shooter(*engine);
    SceneObject* torso = engine->FindObject("Girl/Hips/Spine");
    ASSERT_NE(torso, nullptr);
    shooter.Shoot(torso->GetTransform());
    EXPECT_TRUE(engine->FindObject("Player")->GetComponent<game::FPSPlayer>()->isGirlDead);
    engine->RunSeconds(2);
    int falling = 0;
    engine->VisitObjects([&](const SceneObject& o) {
        const auto* body = o.GetComponent<RigidBody>();
        if (body && o.Tag() == "PlayerObject" && !body->IsKinematic()) ++falling;
        return true;
    });
    EXPECT_EQ(falling, 15);
    for (const std::string& e : capture.Errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(Content, EveryLevel, ::testing::ValuesIn(LevelNames()), SceneTestName);

}  // namespace
}  // namespace contenttest
