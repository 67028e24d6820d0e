// The tone curve: authored colours below its knee pass unchanged (scaled by the exposure), and
// brighter ones roll off towards white, never past it, keeping their hue.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/engine/render/RenderSettings.h"

namespace engine {
namespace {

struct ToneCase {
    const char* what;
    Vec3 in;
    float exposure;
    Vec3 out;  ///< what it must give; a negative first channel: only the shape rules apply
};

class ToneCurve : public ::testing::TestWithParam<ToneCase> {};

TEST_P(ToneCurve, PassesTheDarksAndRollsOffTheBrightsKeepingTheHue) {
    const ToneCase& c = GetParam();
    EnvironmentSettings env;
    env.exposure = c.exposure;
    const Vec3 out = env.ToneMapped(c.in);
    if (c.out.r >= 0) {
        EXPECT_NEAR(out.r, c.out.r, 1e-5f) << c.what;
        EXPECT_NEAR(out.g, c.out.g, 1e-5f) << c.what;
        EXPECT_NEAR(out.b, c.out.b, 1e-5f) << c.what;
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(out[k], 0.0f) << c.what;
        EXPECT_LE(out[k], 1.0f) << c.what;
    }
    // The same direction in colour space: the hue and saturation stay.
    const Vec3 scaled = glm::max(c.in * c.exposure, Vec3(0));
    if (glm::length(scaled) > 0) {
        EXPECT_GT(glm::dot(glm::normalize(out), glm::normalize(scaled)), 0.99999f) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Render, ToneCurve,
    ::testing::Values(ToneCase{"dark", {0.1f, 0.2f, 0.3f}, 1, {0.1f, 0.2f, 0.3f}},
                      ToneCase{"at the knee", {0.7f, 0.35f, 0.1f}, 1, {0.7f, 0.35f, 0.1f}},
                      ToneCase{
                          "exposure below the knee", {0.8f, 0.4f, 0.2f}, 0.5f, {0.4f, 0.2f, 0.1f}},
                      ToneCase{"negative light is black", {-0.2f, 0.3f, 0.1f}, 1, {0, 0.3f, 0.1f}},
                      ToneCase{"a highlight", {1.3f, 1.2f, 1.0f}, 1, {-1, 0, 0}},
                      ToneCase{"far too bright", {40, 20, 10}, 1, {-1, 0, 0}},
                      ToneCase{"exposure pushes over", {0.6f, 0.6f, 0.6f}, 2, {-1, 0, 0}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ToneCurve, IsContinuousAtTheKneeAndRisesAllTheWay) {
    EnvironmentSettings env;
    float last = 0;
    for (float x = 0.0f; x < 8.0f; x += 0.01f) {
        const float y = env.ToneMapped(Vec3(x, 0, 0)).r;
        EXPECT_GE(y, last - 1e-6f) << x;
        EXPECT_LT(y - last, 0.0101f) << "a jump at " << x;
        last = y;
    }
    EXPECT_GT(last, 0.99f) << "bright light comes close to white";
}

}  // namespace
}  // namespace engine
