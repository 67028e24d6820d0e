// Benchmarks of engine_render.
//
// Text: loading the font chains, shaping a 20-character label (cold and from the cache),
// laying out 50 labels (a menu's worth), and the glyph atlas (rasterising a label's glyphs, and
// finding glyphs it already holds, which is what every drawn frame does).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/text/FontLibrary.h"
#include "platform/engine/render/text/GlyphAtlas.h"
#include "platform/engine/render/text/TextLayout.h"
#include "platform/engine/render/text/TextShaper.h"

namespace engine {
namespace {

// Twenty characters each: one Latin, one Thai (stacked marks), one Japanese.
const char* const kLabels[] = {"Shoot the apple now!", "ยิงธนูให้โดนเป้าหมาย",
                               "リンゴを狙って矢を放とう！残り時間に注意"};
// Runs parallel to kLabels: the same index picks the text and the name it is reported under, so a
// new label needs an entry in both arrays and a wider DenseRange on the benchmarks that call
// LabelArg.
const char* const kLabelNames[] = {"latin", "thai", "japanese"};

// Turns the benchmark's argument into a label and tags the report line with its name. There is no
// bounds check: the argument must be 0 to 2, which the DenseRange(0, 2) registrations guarantee.
// The returned pointer refers to a string literal, so it stays valid for the whole run.
const char* LabelArg(benchmark::State& state) {
    state.SetLabel(kLabelNames[state.range(0)]);
    return kLabels[state.range(0)];
}

// Builds a private FontLibrary in each iteration instead of using Shared(), which would be loaded
// once and then cost nothing. The object dies at the end of the loop body, so its destruction is
// part of the measured time.
void BM_FontLibraryLoad(benchmark::State& state) {
    for (auto _ : state) {
        FontLibrary fonts;
        benchmark::DoNotOptimize(fonts.FaceCount());
    }
}
BENCHMARK(BM_FontLibraryLoad)->Unit(benchmark::kMillisecond);

void BM_ShapeLabelCold(benchmark::State& state) {
    const char* label = LabelArg(state);
    // A cache capacity of 0 keeps results from being stored, so each iteration shapes the text
    // afresh. The shaper is made outside the loop to leave its construction out of the time.
    TextShaper shaper(FontLibrary::Shared(), 0);
    for (auto _ : state) benchmark::DoNotOptimize(shaper.Shape(label, 24, FontStyle::Regular));
}
BENCHMARK(BM_ShapeLabelCold)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_ShapeLabelCached(benchmark::State& state) {
    const char* label = LabelArg(state);
    TextShaper shaper(FontLibrary::Shared());
    // Fills the cache before timing starts. Text, size and style must equal those in the loop, or
    // the first timed call would be a miss.
    shaper.Shape(label, 24, FontStyle::Regular);
    for (auto _ : state) benchmark::DoNotOptimize(shaper.Shape(label, 24, FontStyle::Regular));
}
BENCHMARK(BM_ShapeLabelCached)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

/// Fifty distinct labels of a menu in the interface languages; every other one wraps.
std::vector<std::string> MenuLabels() {
    const char* const stems[] = {"Level ",  "Niveau ", "Уровень ", "Επίπεδο ", "ด่านที่ ",
                                 "レベル ", "레벨 ",   "关卡 ",    "關卡 ",    "Stufe "};
    std::vector<std::string> labels;
    for (int i = 0; i < 50; ++i) {
        // The running number makes the 50 strings distinct even though the ten stems repeat, so no
        // label can be served by another's cache entry.
        std::string label = stems[i % 10] + std::to_string(i + 1);
        // Odd i gets a long tail: i = 1 gives "Niveau 2 — " plus the Thai label, i = 3 takes the
        // Latin one, i = 5 the Japanese one. As there are ten stems, an even number, a stem either
        // always has a tail or never has one.
        if (i % 2 == 1) label += " — " + std::string(kLabels[i % 3]);
        labels.push_back(label);
    }
    return labels;
}

// Argument 1 measures layout with shaping results held in the cache, argument 0 layout plus
// shaping. Both run the same code and differ just in the capacity given to the shaper.
void BM_Layout50Labels(benchmark::State& state) {
    const bool cached = state.range(0) == 1;
    state.SetLabel(cached ? "cached shaping" : "cold shaping");
    TextShaper shaper(FontLibrary::Shared(), cached ? TextShaper::kDefaultCacheCapacity : 0);
    const std::vector<std::string> labels = MenuLabels();
    // 240 pixels is ten times the pixel size, narrow enough for the labels with a tail to need
    // several lines while a stem and its number fit on one.
    const LayoutOptions options{
        .pixelSize = 24, .maxWidth = 240, .align = TextAlign::Center, .wrap = true};
    // An untimed pass over the same labels with the same options, so the cached variant starts
    // with its entries in place.
    for (const std::string& label : labels) LayoutText(shaper, label, options);
    for (auto _ : state) {
        for (const std::string& label : labels) {
            benchmark::DoNotOptimize(LayoutText(shaper, label, options));
        }
    }
    // 50 is the number of labels MenuLabels() returns; the two must change together, or the items
    // per second will be off.
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Layout50Labels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Shapes the label once, untimed, then asks a brand-new atlas for its glyphs in each iteration, so
// that the first request for a glyph has to rasterise it. Repeated letters, such as the two p's in
// "apple", are found on the second request, yet they count as items too.
void BM_AtlasRasteriseLabel(benchmark::State& state) {
    const char* label = LabelArg(state);
    const ShapedText shaped = TextShaper::Shared().Shape(label, 24, FontStyle::Regular);
    std::unique_ptr<GlyphAtlas> atlas;
    for (auto _ : state) {
        state.PauseTiming();
        // The assignment builds the new atlas and then destroys the previous one, both while the
        // timer is paused. Declaring the pointer inside the loop would move the destruction into
        // the measured time.
        atlas = std::make_unique<GlyphAtlas>(FontLibrary::Shared());
        state.ResumeTiming();
        for (const ShapedGlyph& glyph : shaped.glyphs) {
            benchmark::DoNotOptimize(atlas->Find(glyph.face, glyph.glyph, 24));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(shaped.glyphs.size()));
}
BENCHMARK(BM_AtlasRasteriseLabel)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_AtlasFindHeld(benchmark::State& state) {
    const char* label = LabelArg(state);
    const ShapedText shaped = TextShaper::Shared().Shape(label, 24, FontStyle::Regular);
    GlyphAtlas atlas(FontLibrary::Shared());
    // Puts the label's glyphs into the atlas before timing. Face, glyph and size must match the
    // calls in the loop, since a different size would ask for a different image.
    for (const ShapedGlyph& glyph : shaped.glyphs) atlas.Find(glyph.face, glyph.glyph, 24);
    for (auto _ : state) {
        for (const ShapedGlyph& glyph : shaped.glyphs) {
            benchmark::DoNotOptimize(atlas.Find(glyph.face, glyph.glyph, 24));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(shaped.glyphs.size()));
}
BENCHMARK(BM_AtlasFindHeld)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

// Defines main() for the whole program. Benchmarks registered further down still run, because
// BENCHMARK registers them during static initialisation, before main() starts.
BENCHMARK_MAIN();

// ============================================================================================
// Procedural content: a level's worth of prop meshes, cutting a pot into chunks, and the
// start-up set of procedural textures. (Section kept apart from the text benchmarks above.)
// ============================================================================================

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/render/mesh/Mesh.h"
#include "platform/engine/render/mesh/MeshBuilder.h"
#include "platform/engine/render/texture/ProceduralTextures.h"

namespace engine {
namespace {

// Outline for MeshBuilder::Lathe as pairs of radius and height, from the bottom up. It starts and
// ends at radius 0, so the turned shape is closed at both ends: widest at 0.19, neck at 0.08, then
// a lip of 0.10 at the top.
std::vector<glm::vec2> BenchPotProfile() {
    return {{0.0f, 0.0f},   {0.12f, 0.0f},  {0.17f, 0.06f}, {0.19f, 0.15f}, {0.16f, 0.25f},
            {0.09f, 0.31f}, {0.08f, 0.35f}, {0.10f, 0.37f}, {0.0f, 0.37f}};
}

// Same form as the pot's outline: a straight wall up to 0.18, then narrowing to a neck of radius
// 0.02 at 0.30, closed on the axis at both ends.
std::vector<glm::vec2> BenchBottleProfile() {
    return {{0.0f, 0.0f},   {0.07f, 0.0f},  {0.075f, 0.02f}, {0.075f, 0.18f},
            {0.03f, 0.24f}, {0.02f, 0.30f}, {0.0f, 0.30f}};
}

/// A crate: a box with a plank across each side face, the planks extruded with chamfers.
MeshData BenchCrate(float size) {
    MeshData crate = MeshBuilder::Box(glm::vec3(size));
    // For size 0.6, half is 0.3 and w is 0.06, which gives a plank 0.6 long, 0.12 wide and 0.024
    // deep.
    const float half = size * 0.5f, w = size * 0.1f;
    const std::vector<glm::vec2> plank{{-half, -w}, {half, -w}, {half, w}, {-half, w}};
    const MeshData slat = MeshBuilder::Extrude(plank, size * 0.04f);
    for (int side = 0; side < 4; ++side) {
        // The matrices are multiplied on the right, so they act on the plank in reverse order: it
        // is rolled 45° in its own plane, pushed out to the face, then swung by quarter turns
        // about y to its side. Swapping the steps would put the planks elsewhere.
        glm::mat4 m = glm::rotate(glm::mat4(1.0f), side * 1.5707964f, glm::vec3(0, 1, 0));
        // For size 0.6 this is -0.3 - 0.012 = -0.312, half the plank's depth outside the face.
        m = glm::translate(m, {0.0f, 0.0f, -half - size * 0.02f});
        // Rolled by 45°, the plank reaches (0.3 + 0.06) × 0.7071 ≈ 0.255 from the middle for size
        // 0.6, so it stays within the face's half width of 0.3.
        crate.Append(slat, glm::rotate(m, 0.7853982f, glm::vec3(0, 0, 1)));
    }
    return crate;
}

/// The meshes of one level: 300 props of the kinds the levels use.
std::vector<MeshData> BuildLevelProps(uint32_t seed) {
    std::vector<MeshData> props;
    // The loops below add 80 + 80 + 40 + 30 + 30 + 20 + 10 + 10 = 300 meshes. The counters in
    // BM_GenerateLevelProps repeat this number, and BenchLevel::AddProps relies on the ground
    // patches being the last ten.
    props.reserve(300);
    for (uint32_t i = 0; i < 80; ++i)
        props.push_back(MeshBuilder::Tree(3.0f + float(i % 5), seed + i));
    for (uint32_t i = 0; i < 80; ++i)
        props.push_back(MeshBuilder::Rock(0.3f + 0.1f * float(i % 7), seed + i));
    // From here to the spheres nothing depends on the seed: these meshes come out the same in each
    // call, and are still rebuilt one by one so that the work of a whole level is measured.
    for (int i = 0; i < 40; ++i) props.push_back(MeshBuilder::Lathe(BenchPotProfile(), 24));
    for (int i = 0; i < 30; ++i) props.push_back(MeshBuilder::Lathe(BenchBottleProfile(), 16));
    for (int i = 0; i < 30; ++i) props.push_back(BenchCrate(0.6f));
    for (int i = 0; i < 20; ++i) props.push_back(MeshBuilder::Sphere(0.2f, 20, 14));
    for (int i = 0; i < 10; ++i) props.push_back(MeshBuilder::Sphere(0.05f, 16, 12));
    for (uint32_t i = 0; i < 10; ++i)
        props.push_back(MeshBuilder::GroundPatch(20, 20, 32, 0.3f, seed + i));
    return props;
}

// Generates a full level per iteration with a new seed, so that the time is an average over
// differing trees, rocks and ground. Freeing the previous meshes is included.
void BM_GenerateLevelProps(benchmark::State& state) {
    uint32_t seed = 1;
    int64_t vertices = 0, triangles = 0;
    for (auto _ : state) {
        std::vector<MeshData> props = BuildLevelProps(seed++);
        // Reset in each iteration, so the counters report the size of the last level generated,
        // not a sum over the run.
        vertices = triangles = 0;
        for (const MeshData& m : props) {
            vertices += static_cast<int64_t>(m.VertexCount());
            triangles += static_cast<int64_t>(m.TriangleCount());
        }
        benchmark::DoNotOptimize(props.data());
    }
    state.counters["props"] = 300;
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_GenerateLevelProps)->Unit(benchmark::kMillisecond);

// Cuts one fixed pot again and again; the pot is made outside the loop, so the time covers the
// cutting alone. The number of pieces comes from the registration's Arg.
void BM_CutPotIntoChunks(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    const MeshData pot = MeshBuilder::Lathe(BenchPotProfile(), 24);
    uint32_t seed = 1;
    int64_t triangles = 0;
    for (auto _ : state) {
        // Cycles through sixteen seeds (1 to 15, then 0, then 1 again), so the average covers a
        // fixed set of cuts however many iterations run.
        std::vector<MeshData> chunks = CutIntoChunks(pot, pieces, seed++ % 16);
        triangles = 0;
        for (const MeshData& c : chunks) triangles += static_cast<int64_t>(c.TriangleCount());
        benchmark::DoNotOptimize(chunks.data());
    }
    state.counters["pot triangles"] = static_cast<double>(pot.TriangleCount());
    state.counters["chunk triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_CutPotIntoChunks)->Arg(8)->Unit(benchmark::kMicrosecond);

/// Each of the textures the texture library makes at start-up, at its default 256 × 256.
void BM_ProceduralTexture(benchmark::State& state) {
    // The order must match the cases of the switch below; index 5, cloth, is handled by default.
    static const char* const kNames[] = {"checker", "noise", "wood", "grass", "stone", "cloth"};
    state.SetLabel(kNames[state.range(0)]);
    for (auto _ : state) {
        TextureData t;
        switch (state.range(0)) {
            case 0:
                t = ProceduralTextures::Checker({});
                break;
            case 1:
                t = ProceduralTextures::Noise({});
                break;
            case 2:
                t = ProceduralTextures::Wood({});
                break;
            case 3:
                t = ProceduralTextures::Grass({});
                break;
            case 4:
                t = ProceduralTextures::Stone({});
                break;
            default:
                t = ProceduralTextures::Cloth({});
                break;
        }
        benchmark::DoNotOptimize(t.rgba.data());
    }
}
BENCHMARK(BM_ProceduralTexture)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

// ============================================================================================
// Frames: a level-sized scene drawn at 1280 × 720 by the GL backend (run under xvfb-run, or
// with SDL's offscreen driver when there is no display), and the same scene gathered by the
// null backend (the CPU share of a frame). The scene: the 300 props above placed over a level
// with the sun's shadow, 2 trails, 200 particles, 50 screen images and 50 labels.
// Budget: median frame ≤ 16.7 ms on Mesa's llvmpipe with its default threads.
// ============================================================================================

#include "bench/FrameTiming.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MaterialLibrary.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/render/ScreenImage.h"
#include "platform/engine/render/ScreenText.h"
#include "platform/engine/render/TextureLibrary.h"
#include "platform/engine/render/TrailRenderer.h"
#include "platform/engine/render/Window.h"

namespace engine {
namespace {

/// The level: props scattered over 60 × 60 m around a player looking across it.
struct BenchLevel {
    // Not owned: the objects belong to the engine passed to Build, so Animate may be called only
    // while that engine is alive.
    std::vector<SceneObject*> trails;

    void Build(Engine& engine) {
        RenderSettings& world = engine.CreateObject("World").AddComponent<RenderSettings>();
        world.fogMode = FogMode::Linear;
        world.fogStart = 30;
        world.fogEnd = 120;
        SceneObject& sun = engine.CreateObject("Sun");
        sun.GetTransform().SetEuler({50, 30, 0});
        sun.AddComponent<Light>();
        SceneObject& eye = engine.CreateObject("Player");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPositionAndRotation({0, 1.7f, -25}, LookRotation({0.2f, -0.15f, 1}));
        eye.AddComponent<Camera>();
        AddProps(engine);
        AddEffects(engine);
        AddScreenLayer(engine);
    }

    void AddProps(Engine& engine) {
        const MaterialHandle materials[] = {
            MaterialLibrary::Default(), Textured("Stone", {0.8f, 0.8f, 0.8f, 1}),
            Textured("Wood", {1, 1, 1, 1}), Textured("Checker", {0.9f, 0.5f, 0.3f, 1}),
            Textured("Grass", {1, 1, 1, 1})};
        // A fixed seed gives the same scene in each run, and gives the GL and the gather benchmark
        // the same props.
        std::vector<MeshData> props = BuildLevelProps(7);
        for (size_t i = 0; i < props.size(); ++i) {
            SceneObject& o = engine.CreateObject("Prop" + std::to_string(i));
            const bool ground = i >= 290;  // the ground patches tile the level floor
            // A repeatable scatter without a random generator. The multipliers are coprime to the
            // primes 101 and 97, so no two props share a spot. Prop 1 lands at x = -28 + 56 × 0.37
            // = -7.28 and z = -28 + 56 × 53 / 96 ≈ 2.92. Ground patches are laid in rows of three,
            // 20 m apart, matching their 20 × 20 size.
            const float x = ground ? -20.0f + 20.0f * static_cast<float>((i - 290) % 3)
                                   : -28.0f + 56.0f * static_cast<float>((i * 37) % 101) / 100.0f;
            const float z = ground ? -20.0f + 20.0f * static_cast<float>((i - 290) / 3)
                                   : -28.0f + 56.0f * static_cast<float>((i * 53) % 97) / 96.0f;
            o.GetTransform().SetPosition({x, 0, z});
            MeshRenderer& r = o.AddComponent<MeshRenderer>();
            // Moves each mesh into an asset of its own, so equal shapes such as the 40 pots are
            // still separate meshes to the renderer. The entry in props must not be used
            // afterwards.
            r.SetMesh(std::make_shared<MeshAsset>("", std::move(props[i])));
            // Material 4, grass, is kept for the ground; the other props take turns through
            // materials 0 to 3.
            r.SetSharedMaterial(materials[ground ? 4 : i % 4]);
        }
    }

    void AddEffects(Engine& engine) {
        for (int i = 0; i < 2; ++i) {
            SceneObject& arrow = engine.CreateObject("Arrow" + std::to_string(i));
            TrailRenderer& t = arrow.AddComponent<TrailRenderer>();
            t.startWidth = 0.05f;
            t.time = 0.5f;
            trails.push_back(&arrow);
            SceneObject& fx = engine.CreateObject("Smoke" + std::to_string(i));
            fx.GetTransform().SetPosition({-4.0f + 8.0f * i, 0.5f, -10});
            fx.GetTransform().SetEuler({-90, 0, 0});
            ParticleSystem& p = fx.AddComponent<ParticleSystem>();
            // 50 particles a second living 2 seconds settle at 100, just the limit set below; the
            // two systems together give the 200 of the scene.
            p.emissionRate = 50;
            p.lifetime = 2;
            p.startSize = 0.4f;
            p.maxParticles = 100;
        }
    }

    void AddScreenLayer(Engine& engine) {
        const char* const textures[] = {"CrosshairRing", "Dot", "HitMarker", "White"};
        for (int i = 0; i < 50; ++i) {
            SceneObject& o = engine.CreateObject("Icon" + std::to_string(i));
            o.GetTransform().SetLocalPosition({0.05f + 0.018f * i, 0.08f + 0.015f * (i % 7), 0});
            ScreenImage& image = o.AddComponent<ScreenImage>();
            // Neighbouring icons take different textures, so the screen layer has no long runs of
            // images sharing one.
            image.texture = TextureLibrary::Find(textures[i % 4]);
            image.pixelInset = {-16, -16, 32, 32};
            image.color = {1, 1, 1, 0.8f};
            SceneObject& l = engine.CreateObject("Label" + std::to_string(i));
            l.GetTransform().SetLocalPosition({0.05f + 0.018f * i, 0.9f - 0.012f * (i % 9), 0});
            ScreenText& text = l.AddComponent<ScreenText>();
            text.text = "Targets " + std::to_string(i) + "/50";
            text.fontSize = 18;
        }
    }

    // Registers a tinted material under the texture's name with "Bench" in front, such as
    // "BenchStone", which keeps it apart from a material named after the texture itself.
    static MaterialHandle Textured(const char* texture, const Color& colour) {
        Material m;
        m.color = colour;
        m.texture = TextureLibrary::Find(texture);
        return MaterialLibrary::Register(std::string("Bench") + texture, m);
    }

    /// Flies the two trails' objects round circles in front of the player.
    void Animate(double t) const {
        for (size_t i = 0; i < trails.size(); ++i) {
            // 3 radians per second on a radius of 4 m is 12 m/s over the ground, one turn in about
            // 2.1 s. The offset of π puts the second object opposite the first: at t = 0 they are
            // at x = 4 and x = -4.
            const float a = static_cast<float>(t * 3.0 + static_cast<double>(i) * 3.14159);
            trails[i]->GetTransform().SetPosition(
                {4 * std::cos(a), 2 + std::sin(a * 0.7f), -12 + 4 * std::sin(a)});
        }
    }
};

// The window is opened first and declared outside the inner block, so it outlives the engine and
// the level that draw into it. Failure to open it or to attach the backend marks the benchmark as
// skipped with the reason and ends it there.
void BM_LevelFrameGl(benchmark::State& state) {
    Window::OpenResult opened = bench::OpenFrameWindow();
    if (!opened) {
        state.SkipWithError(("no GL window: " + opened.error).c_str());
        return;
    }
    RegisterRenderTypes();
    EngineOptions engineOptions;
    // The manual clock makes the animation advance by a fixed step and not by real time, so a slow
    // machine draws the same scene as a fast one.
    engineOptions.clock = std::make_unique<ManualClock>(1.0 / 60.0);
    {
        Engine engine(std::move(engineOptions));
        RenderSystem& render = RenderSystem::Get();
        std::string error;
        if (!render.AttachWindow(*opened.window, &error)) {
            state.SkipWithError(("GL backend: " + error).c_str());
            return;
        }
        BenchLevel level;
        level.Build(engine);
        // Warm up: uploads, shader variants, particles reaching their steady count.
        for (int i = 0; i < 150; ++i) {
            // 150 frames of 1/60 s are 2.5 s, longer than the particles' lifetime of 2 s, so the
            // first ones have already expired when timing begins.
            level.Animate(Time::Real());
            engine.Frame();
        }
        // There is no loop over state here: TimeGlFrames runs it, calling the lambda for a frame.
        // As the registration says UseManualTime, the reported time is what that helper hands in.
        bench::TimeGlFrames(state, [&] {
            level.Animate(Time::Real());
            engine.Frame();
        });
        // A reference to the renderer's own data, so the counters are read before the window is
        // detached and the engine destroyed.
        const RenderFrame& frame = render.LastFrame();
        state.counters["drawn"] =
            static_cast<double>(frame.opaque.size() + frame.transparent.size());
        state.counters["casters"] = static_cast<double>(frame.shadowCasters.size());
        // Six vertices, two triangles, make one quad.
        state.counters["screen_quads"] = static_cast<double>(frame.screenVertices.size() / 6);
        state.SetLabel(opened.window->VideoDriver() + ", " + opened.window->RendererName() + ", " +
                       std::to_string(render.ScreenWidth()) + "x" +
                       std::to_string(render.ScreenHeight()));
        render.DetachWindow();
    }
}
BENCHMARK(BM_LevelFrameGl)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same scene and warm-up with no window attached, so no GL drawing is timed, though the
// measured frame still includes the engine's other per-frame work. The iteration count is not
// fixed, so the library may call this function several times, building the level anew each time.
void BM_LevelFrameGather(benchmark::State& state) {
    RegisterRenderTypes();
    EngineOptions engineOptions;
    engineOptions.clock = std::make_unique<ManualClock>(1.0 / 60.0);
    Engine engine(std::move(engineOptions));
    BenchLevel level;
    level.Build(engine);
    for (int i = 0; i < 150; ++i) {
        level.Animate(Time::Real());
        engine.Frame();
    }
    for (auto _ : state) {
        level.Animate(Time::Real());
        engine.Frame();
    }
    // Counts the opaque list alone, while BM_LevelFrameGl adds the transparent one under the same
    // counter name.
    state.counters["drawn"] = static_cast<double>(RenderSystem::Get().LastFrame().opaque.size());
}
BENCHMARK(BM_LevelFrameGather)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
