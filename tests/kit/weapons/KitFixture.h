#pragma once
// Shared fixture of the kit's weapon, screen and character tests: a headless engine whose frame
// is exactly one physics step (0.02 s), the silent audio device recording every play, and the
// small content of tests/kit/weapons/content (scenes "Start", "Range", "Next"; templates
// "Dart" (a pooled projectile), "Pieces" (a breakable's pieces), "Grunt" (a character) and
// "AmmoGui" (an ammunition display), and the player's displays and level fade shared from
// tests/support/player-templates). Objects are built in code.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"

namespace kitparts {

using namespace engine;

inline constexpr float kStep = 0.02f;

class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine& E() { return *engine_; }
    void Frames(int n) { engine_->RunFrames(n); }
    /// Runs frames until `seconds` of real time have passed (whole frames of kStep).
    void RunReal(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }

    SceneObject& Object(const std::string& name, const Vec3& position = {0, 0, 0},
                        Transform* parent = nullptr);
    /// A static box collider on its own object.
    SceneObject& StaticBox(const std::string& name, const Vec3& position, const Vec3& size);
    /// A dynamic body with a box collider (no gravity unless asked).
    SceneObject& BodyBox(const std::string& name, const Vec3& position, const Vec3& size,
                         bool gravity = false);

    std::unique_ptr<Engine> engine_;
    AudioSystem* audio_ = nullptr;
};

}  // namespace kitparts
