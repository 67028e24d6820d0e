// Which shadow casters the backend keeps in its cached depth map and which it draws again: the
// bookkeeping on the CPU, frame by frame (the pixels are checked in RenderSmokeTest).

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/engine/render/FrameBuilder.h"
#include "platform/engine/render/ShadowCache.h"

namespace engine {
namespace {

constexpr int kMap = 256;

/// A light box of ±10 m around the origin, seen straight down.
Mat4 LightBox(float shift = 0) {
    return glm::orthoLH_NO(-10.0f + shift, 10.0f + shift, -10.0f, 10.0f, -10.0f, 10.0f) *
           glm::lookAtLH(Vec3(0), Vec3(0, -1, 0), Vec3(0, 0, 1));
}

/// Three unit boxes in a row; each stands for a renderer of its own.
struct CasterRow {
    CasterRow() {
        for (int i = 0; i < 3; ++i) casters_.push_back(At(i, {-5.0f + 5.0f * i, 0, 0}));
    }
    MeshDraw At(int who, const Vec3& position) const {
        MeshDraw d;
        d.mesh = box_;
        d.model = glm::translate(Mat4(1.0f), position);
        d.source = &owners_[who];
        d.bounds = {position - Vec3(0.5f), position + Vec3(0.5f)};
        return d;
    }
    const ShadowPlan& Frame(float lightShift = 0) {
        return cache_.Plan(casters_, LightBox(lightShift), kMap);
    }
    /// Frames with nothing changing until the casters settle; returns the last plan.
    const ShadowPlan& Settle() {
        for (uint64_t i = 1; i < ShadowCache::kSettleFrames; ++i) Frame();
        return Frame();
    }
    static std::vector<size_t> Sorted(std::vector<size_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    static bool Covers(const TexelRect& outer, const TexelRect& inner) {
        return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
               outer.y1 >= inner.y1;
    }

    const MeshHandle box_ = std::make_shared<MeshAsset>("", MeshData{});
    char owners_[3] = {};
    std::vector<MeshDraw> casters_;
    ShadowCache cache_;
};

class ShadowCacheTest : public ::testing::Test, public CasterRow {};

TEST_F(ShadowCacheTest, StillCastersAreDrawnDirectlyUntilTheySettleThenOnceIntoTheCache) {
    for (uint64_t i = 1; i < ShadowCache::kSettleFrames; ++i) {
        const ShadowPlan& p = Frame();
        ASSERT_TRUE(p.direct) << "frame " << i;
        EXPECT_FALSE(p.rebuild);
        EXPECT_EQ(p.moving.size(), casters_.size());
    }
    const ShadowPlan& built = Frame();
    EXPECT_TRUE(built.rebuild);
    EXPECT_FALSE(built.direct);
    EXPECT_EQ(Sorted(built.cached), (std::vector<size_t>{0, 1, 2}));
    EXPECT_TRUE(built.moving.empty());
    for (int i = 0; i < 5; ++i) {
        const ShadowPlan& p = Frame();
        EXPECT_FALSE(p.rebuild || p.direct);
        EXPECT_EQ(p.cached.size(), casters_.size());
        EXPECT_TRUE(p.moving.empty());
        EXPECT_TRUE(p.restore.Empty()) << "nothing moved, nothing to copy back";
    }
}

TEST_F(ShadowCacheTest, AMovingCasterIsDrawnOverTheCacheWhichRestoresWhereItWasAndIs) {
    Settle();
    TexelRect before = ShadowCache::Footprint(casters_[1].bounds, LightBox(), kMap);
    for (int step = 1; step <= 4; ++step) {
        casters_[1] = At(1, {0, 0, 0.5f * step});
        const ShadowPlan& p = Frame();
        const TexelRect now = ShadowCache::Footprint(casters_[1].bounds, LightBox(), kMap);
        if (step == 1) {
            // The cache held it: made again without it.
            ASSERT_TRUE(p.rebuild);
            EXPECT_EQ(Sorted(p.cached), (std::vector<size_t>{0, 2}));
        } else {
            ASSERT_FALSE(p.rebuild || p.direct) << "step " << step;
            EXPECT_TRUE(Covers(p.restore, before)) << "its last shadow stays behind";
            EXPECT_TRUE(Covers(p.restore, now)) << "its new shadow lands on old depth";
            const TexelRect still = ShadowCache::Footprint(casters_[0].bounds, LightBox(), kMap);
            EXPECT_FALSE(Covers(p.restore, still)) << "copies more than the mover touches";
        }
        EXPECT_EQ(p.moving, (std::vector<size_t>{1}));
        before = now;
    }
    // Standing still again, it joins the cache once it has settled.
    bool rejoined = false;
    for (uint64_t i = 0; i <= ShadowCache::kSettleFrames && !rejoined; ++i) {
        const ShadowPlan& p = Frame();
        rejoined = p.rebuild && p.cached.size() == casters_.size();
    }
    EXPECT_TRUE(rejoined);
}

// Whatever leaves the cached map's picture out of date makes it drawn again, or drawn
// directly while nothing has settled.
TEST(ShadowCache, TheCacheIsMadeAgainWhenWhatItHoldsChanges) {
    struct Case {
        const char* what;
        void (*change)(CasterRow&);
        float lightShift;
        bool direct;  ///< nothing left settled
        std::vector<size_t> cached;
    };
    const Case cases[] = {
        {"a cached caster is gone", [](CasterRow& t) { t.casters_.pop_back(); }, 0, false, {0, 1}},
        {"a cached caster gets another mesh",
         [](CasterRow& t) { t.casters_[0].mesh = std::make_shared<MeshAsset>("", MeshData{}); },
         0,
         false,
         {1, 2}},
        {"a cached caster's mesh is replaced",
         [](CasterRow& t) { t.box_->Replace(MeshData{}); },
         0,
         true,
         {}},
        // Made again at once, not after the casters settle again under the new box.
        {"the light box moves", [](CasterRow&) {}, 0.5f, false, {0, 1, 2}},
        {"the light box moves and a caster with it",
         [](CasterRow& t) {
             t.casters_[2] = t.At(2, {5, 0, 1});
         },
         0.5f,
         false,
         {0, 1}},
    };
    for (const Case& c : cases) {
        CasterRow t;
        t.Settle();
        c.change(t);
        const ShadowPlan& p = t.Frame(c.lightShift);
        EXPECT_EQ(p.direct, c.direct) << c.what;
        EXPECT_EQ(p.rebuild, !c.direct) << c.what;
        EXPECT_EQ(CasterRow::Sorted(p.cached), c.cached) << c.what;
        EXPECT_EQ(p.cached.size() + p.moving.size(), t.casters_.size()) << c.what;
    }
}

// A caster that leaves the light box and comes back unchanged as the box moves along is still
// settled: the box's step takes it into the rebuilt map at once.
TEST_F(ShadowCacheTest, ACasterBackInTheBoxUnchangedIsCachedAtTheNextStep) {
    Settle();
    const std::vector<MeshDraw> all = casters_;
    casters_.pop_back();
    ASSERT_TRUE(Frame(0.5f).rebuild);
    casters_ = all;
    const ShadowPlan& back = Frame(1.0f);
    ASSERT_TRUE(back.rebuild);
    EXPECT_EQ(Sorted(back.cached), (std::vector<size_t>{0, 1, 2}));
    EXPECT_TRUE(back.moving.empty());
}

// A camera gliding sideways, a quarter texel a frame, under a slanted sun: its light box holds
// still for a whole step, then moves by one; the cache is made again on the frame of each step
// and draws nothing between steps. The box keeps the view covered and its texels their size.
TEST(ShadowCache, TheLightBoxMovesInStepsAndTheCacheIsMadeAgainOnlyAtEach) {
    constexpr float kFov = 60, kNear = 0.1f, kDistance = 20, kMargin = 5;
    const Vec3 sun = glm::normalize(Vec3(0, -1, 0.5f));
    FrameView view;
    view.width = 16;
    view.height = 9;
    float texel = 0;
    auto box = [&](float x) {
        view.position = {x, 2, -10};
        return FrameBuilder::FitShadowBox(view, kFov, kNear, kDistance, sun, kMap, kMargin, texel);
    };
    box(0);
    const float firstTexel = texel;
    const float perFrame = texel / 4;
    const int framesPerStep = FrameBuilder::kShadowBoxStep * 4;
    const int mapTexels = kMap + FrameBuilder::kShadowBoxStep;

    CasterRow row;
    for (uint64_t i = 1; i < ShadowCache::kSettleFrames; ++i)
        row.cache_.Plan(row.casters_, box(0), mapTexels);
    Mat4 last = box(0);
    int steps = 0, lastStep = -1;
    for (int f = 0; f < 3 * framesPerStep; ++f) {
        const float x = perFrame * static_cast<float>(f);
        const Mat4 light = box(x);
        const bool stepped = light != last;
        const ShadowPlan& p = row.cache_.Plan(row.casters_, light, mapTexels);
        if (f == 0 || stepped) {
            ASSERT_TRUE(p.rebuild) << "frame " << f;
            EXPECT_EQ(CasterRow::Sorted(p.cached), (std::vector<size_t>{0, 1, 2})) << "frame " << f;
        } else {
            ASSERT_FALSE(p.rebuild || p.direct) << "frame " << f;
            EXPECT_TRUE(p.moving.empty() && p.restore.Empty()) << "frame " << f;
        }
        if (stepped) {
            // A whole step of travel between two moves of the box (give or take a frame of
            // rounding), and the centre moved by exactly one step.
            if (lastStep >= 0) {
                EXPECT_NEAR(f - lastStep, framesPerStep, 1) << "frame " << f;
            }
            const Vec4 shift = light * Vec4(0, 0, 0, 1) - last * Vec4(0, 0, 0, 1);
            EXPECT_NEAR(std::abs(shift.x) * mapTexels / 2, FrameBuilder::kShadowBoxStep, 0.01f);
            ++steps;
            lastStep = f;
        }
        last = light;

        EXPECT_FLOAT_EQ(texel, firstTexel);
        EXPECT_NEAR(2.0f / light[0][0] / static_cast<float>(mapTexels), firstTexel, 1e-5f);
        // The near part of the view, corner to corner, stays inside the box.
        const float h = std::tan(glm::radians(kFov) / 2);
        for (float d : {kNear, kDistance}) {
            for (float sx : {-1.0f, 1.0f}) {
                for (float sy : {-1.0f, 1.0f}) {
                    const Vec3 corner = view.position + view.forward * d +
                                        view.right * (sx * d * h * 16 / 9) + view.up * (sy * d * h);
                    const Vec4 clip = light * Vec4(corner, 1);
                    EXPECT_LE(std::abs(clip.x), 1.0f) << "frame " << f;
                    EXPECT_LE(std::abs(clip.y), 1.0f) << "frame " << f;
                    EXPECT_LE(std::abs(clip.z), 1.0f) << "frame " << f;
                }
            }
        }
    }
    EXPECT_GE(steps, 2);
}

TEST(ShadowCacheFootprint, CoversTheProjectedBoxWithATexelToSpareClampedToTheMap) {
    // Straight down onto ±10 m: a metre is kMap / 20 texels, x east, z north.
    const float perMetre = kMap / 20.0f;
    const Bounds inside{{-1, 0, 2}, {3, 1, 4}};
    const TexelRect r = ShadowCache::Footprint(inside, LightBox(), kMap);
    EXPECT_LE(r.x0, (10 - 1) * perMetre - 1);
    EXPECT_GE(r.x1, (10 + 3) * perMetre + 1);
    EXPECT_LE(r.y0, (10 + 2) * perMetre - 1);
    EXPECT_GE(r.y1, (10 + 4) * perMetre + 1);
    EXPECT_LE(r.x1 - r.x0, 4 * perMetre + 4);

    const TexelRect edge = ShadowCache::Footprint({{8, 0, -30}, {30, 1, -8}}, LightBox(), kMap);
    EXPECT_EQ(edge.x1, kMap);
    EXPECT_EQ(edge.y0, 0);
    EXPECT_TRUE(ShadowCache::Footprint({{40, 0, 40}, {41, 1, 41}}, LightBox(), kMap).Empty());
}

}  // namespace
}  // namespace engine
