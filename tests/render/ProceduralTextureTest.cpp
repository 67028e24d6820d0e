// Procedural textures: sizes, determinism per seed, seams of the tileable ones, refusals.

#include "platform/engine/core/Log.h"
#include "platform/engine/render/TextureAsset.h"
#include "platform/engine/render/texture/ProceduralTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::ProceduralTextures;
using engine::TextureData;

// One row feeds the three EveryTexture tests. `seeded` and `tiles` decide which of them skip the
// row, and `name` becomes the test name suffix, so it must be unique and hold only characters
// gtest accepts in a name.
struct TextureCase {
    std::string name;
    std::function<TextureData(int width, int height, uint32_t seed)> make;
    bool seeded;
    bool tiles;
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of TextureCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const TextureCase& c, std::ostream* os) {
    *os << c.name;
}

// Fields not named in an initializer keep their defaults, so the tests run on the default look of
// each generator apart from size and seed. Generators without a seed take the argument unnamed and
// drop it.
std::vector<TextureCase> TextureCases() {
    return {
        {"Checker",
         [](int w, int h, uint32_t) {
             return ProceduralTextures::Checker({.width = w, .height = h, .cells = 4});
         },
         false, false},
        {"Noise",
         [](int w, int h, uint32_t s) {
             return ProceduralTextures::Noise({.width = w, .height = h, .seed = s});
         },
         true, true},
        {"Wood",
         [](int w, int h, uint32_t s) {
             return ProceduralTextures::Wood({.width = w, .height = h, .seed = s});
         },
         true, true},
        {"Grass",
         [](int w, int h, uint32_t s) {
             return ProceduralTextures::Grass({.width = w, .height = h, .seed = s});
         },
         true, true},
        {"Stone",
         [](int w, int h, uint32_t s) {
             return ProceduralTextures::Stone({.width = w, .height = h, .seed = s});
         },
         true, true},
        {"Cloth",
         [](int w, int h, uint32_t s) {
             return ProceduralTextures::Cloth({.width = w, .height = h, .seed = s});
         },
         true, false},
        {"Gradient",
         [](int w, int h, uint32_t) {
             return ProceduralTextures::Gradient({.width = w, .height = h});
         },
         false, false},
    };
}

/// Mean absolute RGB difference between two columns (or two rows with `rows`), 0..765.
double LineDifference(const TextureData& t, int a, int b, bool rows) {
    // A row has `width` pixels to walk along, a column has `height`.
    const int length = rows ? t.width : t.height;
    double sum = 0.0;
    for (int i = 0; i < length; ++i) {
        glm::u8vec4 p = rows ? t.At(i, a) : t.At(a, i);
        glm::u8vec4 q = rows ? t.At(i, b) : t.At(b, i);
        // Alpha is left out, which is why the sum for a pixel ends at 3 * 255 = 765.
        for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
    }
    return sum / length;
}

/// How much the step from the last of the first `count` lines back to line 0 looks like a seam:
/// 0 when it is as small as the average step between neighbouring lines, 1 when it is as large as
/// the average difference between lines a quarter to a half of the texture apart.
double SeamStrength(const TextureData& t, bool rows, int count) {
    double neighbours = 0.0;
    for (int i = 0; i + 1 < count; ++i) neighbours += LineDifference(t, i, i + 1, rows);
    neighbours /= count - 1;
    double far = 0.0;
    int samples = 0;
    // The modulo wraps within the first `count` lines, so a measure of part of a texture never
    // reads past that part. For 512 lines this takes 64 starts times 19 gaps (128, 135 ... 254),
    // 1216 pairs.
    for (int i = 0; i < count; i += 8)
        for (int gap = count / 4; gap <= count / 2; gap += 7, ++samples)
            far += LineDifference(t, i, (i + gap) % count, rows);
    far /= samples;
    // With neighbours at 10, far at 60 and a closing step of 20 the result is (20 - 10) / (60 -
    // 10) = 0.2. It turns negative when the closing step is smaller than the average one. A flat
    // texture gives 0 / 0, a NaN that fails both EXPECT_LT and EXPECT_GT.
    return (LineDifference(t, count - 1, 0, rows) - neighbours) / (far - neighbours);
}

class EveryTexture : public testing::TestWithParam<TextureCase> {};

TEST_P(EveryTexture, HasTheAskedSizeAndIsTheSameEveryTime) {
    // Not square, so swapped width and height show.
    TextureData a = GetParam().make(96, 64, 9), b = GetParam().make(96, 64, 9);
    EXPECT_EQ(a.width, 96);
    EXPECT_EQ(a.height, 64);
    // Fatal on a mismatch, because the loop below and its averages count on exactly 96 * 64 pixels
    // of four bytes.
    ASSERT_EQ(a.rgba.size(), 96u * 64u * 4u);
    EXPECT_EQ(a.rgba, b.rgba);
    double mean = 0.0, square = 0.0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        EXPECT_EQ(a.rgba[i + 3], 255);
        mean += a.rgba[i + 1];
        square += double(a.rgba[i + 1]) * a.rgba[i + 1];
    }
    mean /= 96 * 64;
    // Standard deviation of the green channel, as the root of the mean square minus the squared
    // mean. Half the pixels at 100 and half at 110 give sqrt(11050 - 11025) = 5, which passes.
    double spread = std::sqrt(square / (96 * 64) - mean * mean);
    EXPECT_GT(spread, 3.0) << "a flat texture";
}

TEST_P(EveryTexture, SeededOnesDifferBetweenSeeds) {
    if (!GetParam().seeded) GTEST_SKIP() << "has no seed";
    TextureData a = GetParam().make(64, 64, 1), b = GetParam().make(64, 64, 2);
    int different = 0;
    // A pixel counts once however many of its colour channels differ. More than 1024 of the 4096
    // pixels must change, so a seed that moves just a few details fails.
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        different += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] ||
                     a.rgba[i + 2] != b.rgba[i + 2];
    EXPECT_GT(different, 64 * 64 / 4);
}

TEST_P(EveryTexture, TileableOnesContinueAcrossBothEdges) {
    if (!GetParam().tiles) GTEST_SKIP() << "not meant to tile, or tested on its own below";
    for (uint32_t seed : {1u, 5u}) {
        TextureData t = GetParam().make(512, 512, seed);
        for (bool rows : {false, true}) {
            SCOPED_TRACE(std::string(rows ? "bottom to top" : "right to left") + ", seed " +
                         std::to_string(seed));
            EXPECT_LT(SeamStrength(t, rows, 512), 0.35);
            // The same texture cut short does show a seam, so the measure can see one here.
            EXPECT_GT(SeamStrength(t, rows, 320), 0.35);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ProceduralTextures, EveryTexture, testing::ValuesIn(TextureCases()),
                         [](const auto& info) { return info.param.name; });

// The weave has hard edges between threads, so the seam measure above does not suit it; the
// over-and-under order is checked cell by cell instead, across both edges.
TEST(Cloth, WeaveAlternatesOverAndUnderAcrossTheEdgesToo) {
    // Each thread is 64 / 8 = 8 pixels wide, so the samples fall at 4, 12 ... 60, clear of the
    // thread borders.
    const int threads = 8, size = 64, cell = size / threads;
    // Pure red warp and pure blue weft let a comparison of two channels tell which thread lies on
    // top.
    TextureData cloth = ProceduralTextures::Cloth({.width = size,
                                                   .height = size,
                                                   .threads = threads,
                                                   .warp = {1, 0, 0, 1},
                                                   .weft = {0, 0, 1, 1}});
    for (int j = 0; j < threads; ++j) {
        for (int i = 0; i < threads; ++i) {
            glm::u8vec4 centre = cloth.At(i * cell + cell / 2, j * cell + cell / 2);
            bool warpOnTop = centre.r > centre.b;
            // The even thread count carries the pattern over the edge: cell 7 is odd and cell 0 of
            // the next repeat is even, so they alternate like neighbours inside. An odd count
            // could pass this check and still put two like cells side by side at the edge.
            EXPECT_EQ(warpOnTop, (i + j) % 2 == 0) << "cell " << i << ", " << j;
        }
    }
}

TEST(Gradient, RunsFromBottomColourOnRowZeroToTopColourAndDoesNotTile) {
    engine::GradientParams params{
        .width = 2, .height = 100, .bottom = {1, 0, 0, 1}, .top = {0, 0, 1, 1}};
    TextureData sky = ProceduralTextures::Gradient(params);
    EXPECT_EQ(sky.At(0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(sky.At(1, 99), glm::u8vec4(0, 0, 255, 255));
    // Equal neighbours are allowed, since rounding to bytes may give two rows the same value.
    for (int y = 1; y < 100; ++y) {
        EXPECT_LE(sky.At(0, y).r, sky.At(0, y - 1).r);
        EXPECT_GE(sky.At(0, y).b, sky.At(0, y - 1).b);
    }
    // The seam measure sees that a gradient does not tile.
    EXPECT_GT(SeamStrength(sky, true, 100), 1.0);
}

// A square is 64 / 4 = 16 pixels wide, so 15 is the last pixel of the origin square and 16 the
// first of the next. The diagonal neighbour at (16, 16) is back to the first colour.
TEST(Checker, OriginSquareHasTheFirstColourAndNeighboursTheSecond) {
    engine::CheckerParams params{
        .width = 64, .height = 64, .cells = 4, .colorA = {1, 1, 1, 1}, .colorB = {0, 0, 0, 1}};
    TextureData checker = ProceduralTextures::Checker(params);
    EXPECT_EQ(checker.At(0, 0), glm::u8vec4(255, 255, 255, 255));
    EXPECT_EQ(checker.At(15, 15), glm::u8vec4(255, 255, 255, 255));
    EXPECT_EQ(checker.At(16, 0), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(checker.At(0, 16), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(checker.At(16, 16), glm::u8vec4(255, 255, 255, 255));
}

// From black to white, the red channel alone shows the position in the range. The noise need not
// touch 0 and 255, but must reach into roughly the lowest and highest quarter.
TEST(Noise, UsesTheRangeBetweenItsTwoColours) {
    TextureData noise = ProceduralTextures::Noise(
        {.width = 128, .height = 128, .low = {0, 0, 0, 1}, .high = {1, 1, 1, 1}, .seed = 4});
    int lo = 255, hi = 0;
    for (std::size_t i = 0; i < noise.rgba.size(); i += 4) {
        lo = std::min<int>(lo, noise.rgba[i]);
        hi = std::max<int>(hi, noise.rgba[i]);
    }
    EXPECT_LT(lo, 64);
    EXPECT_GT(hi, 192);
}

// `make` takes no arguments because each case fixes its own bad parameter. `generator` is the
// function name expected in the error text.
struct BadTexture {
    std::string name;
    std::function<TextureData()> make;
    std::string generator;
};

void PrintTo(const BadTexture& c, std::ostream* os) {
    *os << c.name;
}

class RefusedTexture : public testing::TestWithParam<BadTexture> {};

TEST_P(RefusedTexture, GivesAnEmptyTextureAndOneErrorNamingTheGenerator) {
    engine::ErrorLog::SetEchoToStderr(false);
    engine::LogCapture capture;
    TextureData t = GetParam().make();
    // Echoing is a static setting shared with other tests, so it is restored before the
    // assertions: a failing ASSERT leaves the function at once and would skip a later reset.
    engine::ErrorLog::SetEchoToStderr(true);
    EXPECT_TRUE(t.Empty());
    EXPECT_TRUE(t.rgba.empty());
    // Must be fatal, as the next check reads element 0.
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("ProceduralTextures::" + GetParam().generator + ":"),
              std::string::npos)
        << capture.Errors()[0];
}

// Each case spoils a single field and leaves the rest at their defaults, so the refusal can be
// traced to that field.
INSTANTIATE_TEST_SUITE_P(
    ProceduralTextures, RefusedTexture,
    testing::Values(
        BadTexture{"ZeroWidth", [] { return ProceduralTextures::Noise({.width = 0}); }, "Noise"},
        BadTexture{
            "TooTall",
            [] { return ProceduralTextures::Grass({.height = ProceduralTextures::kMaxSize + 1}); },
            "Grass"},
        BadTexture{"NoCells", [] { return ProceduralTextures::Checker({.cells = 0}); }, "Checker"},
        BadTexture{"NoOctaves", [] { return ProceduralTextures::Noise({.octaves = 0}); }, "Noise"},
        BadTexture{"NoRings", [] { return ProceduralTextures::Wood({.rings = 0}); }, "Wood"},
        BadTexture{"NoStones", [] { return ProceduralTextures::Stone({.stones = 0}); }, "Stone"},
        BadTexture{"NoThreads", [] { return ProceduralTextures::Cloth({.threads = -2}); }, "Cloth"},
        BadTexture{"NegativeGradient", [] { return ProceduralTextures::Gradient({.height = -1}); },
                   "Gradient"}),
    [](const auto& info) { return info.param.name; });

}  // namespace

namespace engine {
namespace {

// The counter is captured by reference and shows when the generator runs. Width() is the first use
// and triggers it; Height() and Data() must then reuse the same pixels, or `made` would pass 1.
// The zero check has to come before any of these calls.
TEST(LazyTexture, PixelsAreMadeOnceOnFirstUse) {
    int made = 0;
    const TextureAsset texture("Lazy", std::function<TextureData()>([&made] {
                                   ++made;
                                   return ProceduralTextures::Checker({});
                               }));
    EXPECT_EQ(made, 0) << "nothing is generated until something looks";
    const int width = texture.Width();
    EXPECT_GT(width, 0);
    EXPECT_EQ(texture.Data().rgba.size(), static_cast<size_t>(width * texture.Height() * 4));
    EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace engine
