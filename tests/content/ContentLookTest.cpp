// The look of the levels as the player sees it: every target reads as a target from where the
// player stands, through the player's own camera, unzoomed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/targets/BreakableDesctruction.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSystem.h"
#include "tests/content/ContentEngine.h"
#include "tests/content/ContentFiles.h"

namespace contenttest {
namespace {

using namespace engine;

/// The least height of a target's ring on a 720 px tall screen, pixels.
constexpr float kMinRingPixels = 12;

/// The scenes that are levels: those with a level tuning (read from the files, so every world's
/// levels are here as soon as the scene list names them).
std::vector<std::string> Levels() {
    std::vector<std::string> out;
    const Json project = Project();
    for (const Json& s : project["scenes"]) {
        const std::string name = s["name"];
        for (const Node& root : SceneRoots(name)) {
            if (root.templateName == "LevelTuning") out.push_back(name);
        }
    }
    return out;
}

/// The screen box of a renderer's mesh as `camera` sees it: width and height in pixels.
Vec2 ScreenSize(const Camera& camera, const MeshRenderer& renderer) {
    Vec2 low(1e9f), high(-1e9f);
    const Transform& t = renderer.GetTransform();
    for (const Vec3& p : renderer.Mesh()->Data().positions) {
        const Vec3 s = camera.WorldToScreenPoint(t.TransformPoint(p));
        EXPECT_GT(s.z, 0) << "behind the camera";
        low = glm::min(low, Vec2(s));
        high = glm::max(high, Vec2(s));
    }
    return high - low;
}

class EveryLevelsTargets : public ::testing::TestWithParam<std::string> {};

// The mesh may be a few pixels across (an apple at 20 m); its ring never is, and the ring is a
// look only: no collider, and it goes when the target breaks.
TEST_P(EveryLevelsTargets, WearARingAtLeastTwelvePixelsTallFromThePlayersCamera) {
    auto engine = MakeContentEngine();
    engine->StartScene(GetParam());
    engine->RunFrames(30);
    const SceneObject* eye = engine->FindObject("Player/CameraRig/Main Camera");
    ASSERT_NE(eye, nullptr);
    const Camera* camera = eye->GetComponent<Camera>();
    ASSERT_EQ(Camera::Main(), camera) << "the player's camera is the view at the start";
    const float toScreen720 = 720.0f / static_cast<float>(RenderSystem::Get().ScreenHeight());
    const auto targets = engine->FindComponents<game::BreakableDesctruction>();
    ASSERT_FALSE(targets.empty());
    for (game::BreakableDesctruction* target : targets) {
        const std::string path = target->Object().Path();
        Transform* ring = target->GetTransform().Find("Ring");
        ASSERT_NE(ring, nullptr) << path;
        const MeshRenderer* renderer = ring->Object().GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << path;
        ASSERT_TRUE(renderer->IsLive()) << path;
        const Vec2 size = ScreenSize(*camera, *renderer) * toScreen720;
        EXPECT_GE(std::min(size.x, size.y), kMinRingPixels) << path;
        EXPECT_TRUE(ring->Object().GetComponentsInChildren<Collider>().empty()) << path;
        SceneObject& ringObject = ring->Object();
        target->Crushing();
        EXPECT_FALSE(ringObject.ActiveInHierarchy()) << path << ": the ring outlives the break";
    }
}

INSTANTIATE_TEST_SUITE_P(Content, EveryLevelsTargets, ::testing::ValuesIn(Levels()),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
}  // namespace contenttest
