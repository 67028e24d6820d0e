// Trail ribbons: width and fade from head to tail, facing the camera, and the component that
// records where its object went.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/core/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/TrailRenderer.h"
#include "tests/render/RenderTestSupport.h"

namespace rendertest {
namespace {

/// Cross-sections of a built ribbon: the two edge vertices at each, head first.
struct Section {
    Vec3 left, right;
    float u;
    float alpha;
    float Width() const { return glm::length(right - left); }
    Vec3 Centre() const { return (left + right) * 0.5f; }
};

std::vector<Section> Sections(const std::vector<WorldVertex>& triangles) {
    // Each segment is (a0, a1, b0, b0, a1, b1): a from the first section, b from the next.
    std::vector<Section> out;
    for (size_t i = 0; i + 5 < triangles.size(); i += 6) {
        const WorldVertex& a0 = triangles[i];
        const WorldVertex& a1 = triangles[i + 1];
        if (out.empty()) out.push_back({a0.position, a1.position, a0.uv.x, a0.color.a});
        out.push_back({triangles[i + 2].position, triangles[i + 5].position, triangles[i + 2].uv.x,
                       triangles[i + 2].color.a});
    }
    return out;
}

// A trail along +X, one point every 0.1 s of game time, the newest (the head) at x = 0 now.
std::vector<TrailPoint> StraightTrail(int count, double now, double spacing = 0.1) {
    std::vector<TrailPoint> points;
    for (int i = count - 1; i >= 0; --i) {
        points.push_back({{static_cast<float>(i), 0, 0}, now - i * spacing});
    }
    return points;
}

TEST(Render, TrailRibbonNarrowsFromStartWidthAtTheHeadToEndWidthAtTheTail) {
    TrailStyle style;
    style.startWidth = 0.4f;
    style.endWidth = 0.1f;
    style.lifetime = 0.35f;
    style.color = {1, 0.5f, 0.25f, 0.8f};
    style.endAlpha = 0;
    // Points aged 0, 0.1 ... 0.5 s: those past 0.35 s are dropped, the 0.3-0.4 segment cut at 0.35.
    const std::vector<TrailPoint> points = StraightTrail(6, 10.0);
    std::vector<WorldVertex> out;
    const int sections = BuildTrailRibbon(points, 10.0, style, {0, 0, -5}, out);
    ASSERT_EQ(sections, 5);
    const std::vector<Section> s = Sections(out);
    ASSERT_EQ(s.size(), 5u);
    // Oldest first: the cut tail, then ages 0.3, 0.2, 0.1 and the head.
    EXPECT_NEAR(s.front().Width(), 0.1f, 1e-5f);
    EXPECT_NEAR(s.front().Centre().x, 3.5f, 1e-4f);
    EXPECT_NEAR(s.front().alpha, 0.0f, 1e-5f);
    EXPECT_NEAR(s.back().Width(), 0.4f, 1e-5f);
    EXPECT_NEAR(s.back().alpha, 0.8f, 1e-5f);
    EXPECT_NEAR(s.back().u, 0.0f, 1e-6f);
    EXPECT_NEAR(s.front().u, 1.0f, 1e-6f);
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        const float age = static_cast<float>(s.size() - 1 - i) * 0.1f;
        const float t = age / style.lifetime;
        EXPECT_NEAR(s[i].Width(), 0.4f + (0.1f - 0.4f) * t, 1e-4f) << "section " << i;
        EXPECT_NEAR(s[i].alpha, 0.8f * (1 - t), 1e-4f) << "section " << i;
    }
}

TEST(Render, TrailRibbonFacesTheViewer) {
    TrailStyle style;
    style.startWidth = 0.2f;
    style.endWidth = 0.2f;
    style.lifetime = 10;
    // A trail that bends, seen from above and to the side.
    const std::vector<TrailPoint> points = {
        {{0, 0, 0}, 0.0}, {{1, 0, 0.5f}, 0.1}, {{2, 0.5f, 1.5f}, 0.2}, {{2.5f, 1, 3}, 0.3}};
    const Vec3 viewer{-2, 6, -3};
    std::vector<WorldVertex> out;
    BuildTrailRibbon(points, 0.3, style, viewer, out);
    const std::vector<Section> s = Sections(out);
    ASSERT_EQ(s.size(), points.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const Vec3 across = glm::normalize(s[i].right - s[i].left);
        const Vec3 sight = glm::normalize(s[i].Centre() - viewer);
        EXPECT_NEAR(glm::dot(across, sight), 0.0f, 1e-4f) << "section " << i;
        EXPECT_NEAR(glm::distance(s[i].Centre(), points[i].position), 0.0f, 1e-5f)
            << "section " << i;
    }
}

TEST(Render, TrailRibbonNeedsTwoLivePoints) {
    TrailStyle style;
    style.lifetime = 0.5f;
    std::vector<WorldVertex> out;
    EXPECT_EQ(BuildTrailRibbon(StraightTrail(1, 1.0), 1.0, style, {}, out), 0);
    // One live point and the dead one before it still make a ribbon: the tail is cut where
    // the age reaches the lifetime. Once both are dead there is nothing.
    std::vector<TrailPoint> old = {{{0, 0, 0}, 0.0}, {{1, 0, 0}, 0.9}};
    EXPECT_EQ(BuildTrailRibbon(old, 1.0, style, {0, 0, -5}, out), 2);
    EXPECT_EQ(BuildTrailRibbon(old, 2.0, style, {0, 0, -5}, out), 0);
    EXPECT_EQ(out.size(), 6u);
}

// A renderer keeps one working space for every trail it draws: a long trail, then short, cut
// or dead ones, must each come out exactly as they would from fresh lists.
TEST(Render, TrailRibbonBuiltInKeptScratchMatchesOneBuiltFresh) {
    TrailStyle style;
    style.startWidth = 0.4f;
    style.endWidth = 0.1f;
    style.lifetime = 0.35f;
    style.color = {1, 0.5f, 0.25f, 0.8f};
    struct Case {
        const char* name;
        std::vector<TrailPoint> points;
        double now;
    };
    const Case cases[] = {
        {"long, tail cut", StraightTrail(12, 10.0, 0.03), 10.0},
        {"short", StraightTrail(3, 5.0), 5.0},
        {"all dead", StraightTrail(4, 1.0), 3.0},
        {"one live after a dead one", {{{0, 0, 0}, 0.0}, {{1, 0, 2}, 0.9}}, 1.0},
        {"long again", StraightTrail(8, 2.0, 0.04), 2.0},
    };
    TrailRibbonScratch scratch;
    std::vector<WorldVertex> kept = {{{9, 9, 9}, {0, 0}, {1, 1, 1, 1}}};
    for (const Case& c : cases) {
        std::vector<WorldVertex> fresh = kept;
        const int freshSections = BuildTrailRibbon(c.points, c.now, style, {0, 1, -5}, fresh);
        const int keptSections =
            BuildTrailRibbon(c.points, c.now, style, {0, 1, -5}, kept, scratch);
        EXPECT_EQ(keptSections, freshSections) << c.name;
        ASSERT_EQ(kept.size(), fresh.size()) << c.name;
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].position, fresh[i].position) << c.name << " vertex " << i;
            EXPECT_EQ(kept[i].uv, fresh[i].uv) << c.name << " vertex " << i;
            EXPECT_EQ(kept[i].color, fresh[i].color) << c.name << " vertex " << i;
        }
    }
}

// An arrow-like object moving along +Z at 10 m/s, with a trail whose points live 0.25 s.
class MovingTrail : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = MakeEngine();
        AddObjectLookingAt(*engine_, "Camera", {5, 0, 0}, {0, 0, 0}).AddComponent<Camera>();
        arrow_ = &engine_->CreateObject("Arrow");
        trail_ = &arrow_->AddComponent<TrailRenderer>();
        trail_->startWidth = 0.3f;
        trail_->endWidth = 0.0f;
        trail_->time = 0.25f;
    }
    void Fly(int frames) {
        for (int i = 0; i < frames; ++i) {
            z_ += 10.0f / 60.0f;
            arrow_->GetTransform().SetPosition({0, 0, z_});
            engine_->Frame();
        }
    }
    std::vector<Section> Drawn() const {
        return Sections(RenderSystem::Get().LastFrame().worldVertices);
    }

    std::unique_ptr<Engine> engine_;
    SceneObject* arrow_ = nullptr;
    TrailRenderer* trail_ = nullptr;
    float z_ = 0;
};

TEST_F(MovingTrail, RibbonRunsFromTheObjectBackOverItsLifetime) {
    Fly(60);
    const std::vector<Section> s = Drawn();
    ASSERT_GE(s.size(), 3u);
    // The head is where the object is; the tail where it was 0.25 s ago (2.5 m back).
    EXPECT_NEAR(s.back().Centre().z, z_, 1e-4f);
    EXPECT_NEAR(s.back().Width(), 0.3f, 1e-4f);
    EXPECT_NEAR(s.front().Centre().z, z_ - 2.5f, 0.02f);
    EXPECT_NEAR(s.front().Width(), 0.0f, 1e-4f);
}

TEST_F(MovingTrail, ReEnablingStartsAFreshRibbonWhereTheObjectIsNow) {
    Fly(30);
    trail_->SetEnabled(false);
    // A pooled arrow jumps back to the bow while its trail is off.
    z_ = -50;
    Fly(1);
    EXPECT_TRUE(RenderSystem::Get().LastFrame().worldVertices.empty());
    trail_->SetEnabled(true);
    Fly(3);
    for (const Section& s : Drawn()) {
        EXPECT_GT(s.Centre().z, -50.0f) << "no section may reach back to the last flight";
        EXPECT_LT(s.Centre().z, z_ + 1e-4f);
    }
    EXPECT_GE(Drawn().size(), 2u);
}

TEST_F(MovingTrail, TrailPointsAgeOnGameTime) {
    Fly(30);
    // Time stands still: the ribbon keeps its length however long the real pause.
    Time::SetScale(0);
    const size_t before = trail_->Points().size();
    for (int i = 0; i < 120; ++i) engine_->Frame();
    EXPECT_EQ(trail_->Points().size(), before);
    EXPECT_NEAR(Drawn().front().Centre().z, z_ - 2.5f, 0.02f);
}

}  // namespace
}  // namespace rendertest
