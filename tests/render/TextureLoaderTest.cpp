// The texture loader (procedural pixels made before their first draw, on a thread or a texture
// per step) and the mipmap levels made with them.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/TextureLibrary.h"
#include "platform/engine/render/texture/MipChain.h"
#include "platform/engine/render/texture/ProceduralTextures.h"
#include "platform/engine/render/texture/TextureLoader.h"

namespace engine {
namespace {

/// A lazy checker texture that counts how often it is made.
TextureHandle Counted(const std::string& name, std::atomic<int>& made, int cells = 8) {
    // The lambda keeps a reference to the counter, so the counter must outlive the texture and a
    // loader that may still run it. The tests below declare their counters first for that reason.
    // `cells` is copied.
    return std::make_shared<const TextureAsset>(
        name, std::function<TextureData()>([&made, cells] {
            // Atomic because in Threaded mode this may run on the loader's thread while the test
            // holds the same counter.
            ++made;
            return ProceduralTextures::Checker({.width = 32, .height = 32, .cells = cells});
        }));
}

// Each TEST_P here runs once per mode, so its body may only check what holds in both. Between
// Queue and Finish a thread may or may not have made a texture, so Made() is not checked there.
class EveryLoaderMode : public testing::TestWithParam<TextureLoader::Mode> {};

TEST_P(EveryLoaderMode, MakesEachQueuedTextureOnceAndListsThemInTheOrderMade) {
    std::atomic<int> madeA{0}, madeB{0}, madeC{0};
    const TextureHandle a = Counted("A", madeA), b = Counted("B", madeB), c = Counted("C", madeC);
    TextureLoader loader(GetParam());
    loader.Queue(a);
    loader.Queue(b);
    // Queued twice, or queued once made: still made once and listed once.
    loader.Queue(a);
    loader.Queue(c);
    // Nothing here calls Step, and a thread may still be busy, so the results are only settled
    // once Finish returns.
    loader.Finish();
    // No second Finish follows: a texture already made must leave the loader idle at once.
    loader.Queue(b);
    EXPECT_TRUE(loader.Idle());
    EXPECT_TRUE(a->Made() && b->Made() && c->Made());
    // All three are made, so a total of three runs leaves exactly one for each.
    EXPECT_EQ(madeA + madeB + madeC, 3);
    // The caller holds the reading position and TakeMade advances it, so the second call below
    // starts after the third entry.
    size_t cursor = 0;
    std::vector<TextureHandle> made;
    loader.TakeMade(cursor, made);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0], a);
    EXPECT_EQ(made[1], b);
    EXPECT_EQ(made[2], c);
    made.clear();
    loader.TakeMade(cursor, made);
    EXPECT_TRUE(made.empty()) << "the cursor moved past what was taken";
}

TEST_P(EveryLoaderMode, ADrawBeforeTheLoaderGetsThereMakesTheSamePixelsOnce) {
    std::atomic<int> made{0};
    const TextureHandle texture = Counted("Raced", made);
    const TextureData direct = ProceduralTextures::Checker({.width = 32, .height = 32, .cells = 8});
    TextureLoader loader(GetParam());
    loader.Queue(texture);
    // What a frame does: it needs the pixels now, whether or not the loader has them.
    EXPECT_EQ(texture->Data().rgba, direct.rgba);
    // In Threaded mode the thread may reach the texture before, during or after the Data() call
    // above. In Incremental mode Data() comes first and Finish meets a texture already made. The
    // count must be one either way.
    loader.Finish();
    EXPECT_EQ(made, 1);
}

INSTANTIATE_TEST_SUITE_P(TextureLoader, EveryLoaderMode,
                         testing::Values(TextureLoader::Mode::Threaded,
                                         TextureLoader::Mode::Incremental),
                         [](const auto& info) {
                             // Ends the test's name with the mode, as in `.../Threaded`, where
                             // gtest would otherwise print an index.
                             return info.param == TextureLoader::Mode::Threaded ? "Threaded"
                                                                                : "Incremental";
                         });

TEST(IncrementalTextureLoader, EachStepMakesOneTextureOnTheCallingThread) {
    std::atomic<int> madeA{0}, madeB{0};
    const TextureHandle a = Counted("A", madeA), b = Counted("B", madeB);
    TextureLoader loader(TextureLoader::Mode::Incremental);
    loader.Queue(a);
    loader.Queue(b);
    EXPECT_FALSE(a->Made()) << "nothing is made until a step";
    loader.Step();
    EXPECT_TRUE(a->Made());
    EXPECT_FALSE(b->Made());
    EXPECT_FALSE(loader.Idle());
    loader.Step();
    EXPECT_TRUE(b->Made());
    EXPECT_TRUE(loader.Idle());
}

TEST(TextureLoader, TexturesLeftQueuedWhenItStopsAreMadeByTheirFirstUse) {
    std::atomic<int> made{0};
    const TextureHandle texture = Counted("Left", made);
    {
        // The inner scope destroys the loader before any step. The handle outside keeps the
        // texture alive, still unmade.
        TextureLoader loader(TextureLoader::Mode::Incremental);
        loader.Queue(texture);
    }
    EXPECT_FALSE(texture->Made());
    EXPECT_FALSE(texture->Data().Empty());
    EXPECT_EQ(made, 1);
}

TEST(TextureLibraryLoader, StartingItQueuesEverySurfaceAndLaterLookUpsToo) {
    // Registered textures and the loader are static state shared by tests in one process, so both
    // are reset here and again at the end. A Grass made earlier would fail the first check.
    TextureLibrary::ClearRegistered();
    TextureLibrary::StopLoader();
    // Without a loader (a headless run) a surface is made only when something asks for pixels.
    EXPECT_FALSE(TextureLibrary::Find("Grass")->Made());
    TextureLoader& loader = TextureLibrary::StartLoader(TextureLoader::Mode::Incremental);
    EXPECT_EQ(&TextureLibrary::StartLoader(TextureLoader::Mode::Threaded), &loader)
        << "a second start keeps the first loader";
    // This test has looked up only Grass so far, so the other surfaces can be made here only if
    // StartLoader queued them itself.
    loader.Finish();
    for (const char* surface : {"Checker", "Noise", "Wood", "Grass", "Stone", "Cloth"}) {
        EXPECT_TRUE(TextureLibrary::Find(surface)->Made()) << surface;
    }
    // A texture forgotten and looked up again is a new one: the running loader takes it too.
    TextureLibrary::ClearRegistered();
    // The look-up has to queue the texture, as the test never calls Queue. One Step is enough
    // because Finish had emptied the queue.
    const TextureHandle again = TextureLibrary::Find("Stone");
    EXPECT_FALSE(again->Made());
    loader.Step();
    EXPECT_TRUE(again->Made());
    TextureLibrary::StopLoader();
    EXPECT_EQ(TextureLibrary::Loader(), nullptr);
    TextureLibrary::ClearRegistered();
}

// --- Mipmap levels ---

TextureData Filled(int width, int height, const std::function<glm::u8vec4(int, int)>& texel) {
    TextureData t;
    t.width = width;
    t.height = height;
    t.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::u8vec4 v = texel(x, y);
            // Rows follow one another, four bytes a texel: in a 2 × 2 texture, texel (1, 1) starts
            // at byte (1 * 2 + 1) * 4 = 12.
            uint8_t* p = &t.rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = v.r;
            p[1] = v.g;
            p[2] = v.b;
            p[3] = v.a;
        }
    }
    return t;
}

// `levels` lists the expected sizes below the base, largest first. The base is left out, so a 1 ×
// 1 texture has none.
struct ChainCase {
    int width, height;
    std::vector<std::pair<int, int>> levels;
};

// Halving rounds down but never below one: 5 × 3 gives 2 × 1, then the height stays 1 while the
// width reaches 1.
TEST(MipChain, HalvesEachSideDownToOneTexel) {
    const std::vector<ChainCase> cases = {
        {256, 256, {{128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {4, 1, {{2, 1}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {1, 1, {}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::vector<TextureData> chain =
            MipChain(Filled(c.width, c.height, [](int, int) { return glm::u8vec4(9); }));
        // Must stop the test on a mismatch, since the loop indexes `c.levels` by the chain's
        // length.
        ASSERT_EQ(chain.size(), c.levels.size());
        for (size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i].width, c.levels[i].first);
            EXPECT_EQ(chain[i].height, c.levels[i].second);
            EXPECT_EQ(chain[i].rgba.size(),
                      static_cast<size_t>(chain[i].width) * chain[i].height * 4);
            EXPECT_EQ(chain[i].At(0, 0), glm::u8vec4(9)) << "a plain texture stays plain";
        }
    }
    EXPECT_TRUE(MipChain(TextureData{}).empty());
}

TEST(MipChain, EachTexelIsTheRoundedMeanOfTheFourAboveItChannelByChannel) {
    // Red counts 0..3 over the 2 × 2 block, green the other way, blue and alpha constant.
    const TextureData base = Filled(2, 2, [](int x, int y) {
        const int i = y * 2 + x;
        return glm::u8vec4(i, 30 * (3 - i), 200, 255);
    });
    const std::vector<TextureData> chain = MipChain(base);
    ASSERT_EQ(chain.size(), 1u);
    // Red is (0 + 1 + 2 + 3) / 4 = 1.5, rounded up to 2 where truncation would give 1. Green is
    // (90 + 60 + 30 + 0) / 4 = 45.
    EXPECT_EQ(chain[0].At(0, 0), glm::u8vec4(2, 45, 200, 255));
}

TEST(MipChain, TheLastLevelOfACheckerIsTheMeanOfItsTwoColours) {
    const TextureData checker = ProceduralTextures::Checker({});
    const std::vector<TextureData> chain = MipChain(checker);
    ASSERT_FALSE(chain.empty());
    const glm::u8vec4 a = checker.At(0, 0), b = checker.At(checker.width - 1, 0);
    ASSERT_NE(a, b) << "the checker's corner squares differ along a row of an even count";
    const glm::u8vec4 last = chain.back().At(0, 0);
    // Each level rounds again, so the last may drift from the exact mean; hence the tolerance of
    // one. Dividing by 2.0 keeps the half of an odd sum.
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(last[ch], (a[ch] + b[ch]) / 2.0, 1.0) << ch;
}

TEST(MipChain, AMipmappedTextureCarriesItsLevelsAndAnotherNone) {
    const TextureAsset mipmapped("M", ProceduralTextures::Checker({.width = 16, .height = 16}));
    // 16 × 16 halves to 8, 4, 2 and 1: four levels, the base not counted.
    EXPECT_EQ(mipmapped.Mips().size(), 4u);
    const TextureAsset plain("P", ProceduralTextures::Checker({.width = 16, .height = 16}),
                             {TextureWrap::Clamp, false});
    EXPECT_TRUE(plain.Mips().empty());
}

}  // namespace
}  // namespace engine
