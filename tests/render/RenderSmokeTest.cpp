// Pixels: a lit scene with a shadowed box on a ground plane under a sky, drawn by the GL
// backend into a small hidden window (OpenGL 3.3 core and OpenGL ES 3.0), written as a PNG and
// checked region by region against colours worked out from the materials and the light. Also
// the screen layer (images, text, fade) in pixels. Skipped only where no GL context can be made.

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <filesystem>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/ScreenFade.h"
#include "platform/engine/render/ScreenImage.h"
#include "platform/engine/render/ScreenText.h"
#include "tests/render/RenderTestSupport.h"

namespace rendertest {
namespace {

/// A PNG read back from disk, top row first as PNG stores it.
class Png {
public:
    explicit Png(const std::string& path) {
        pixels_ = stbi_load(path.c_str(), &width_, &height_, &channels_, 4);
    }
    ~Png() { stbi_image_free(pixels_); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    bool Loaded() const { return pixels_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Mean colour (0..1) of the (2r+1)² block around pixel (x, y), y counted from the bottom
    /// as on screen.
    Vec3 Mean(int x, int yFromBottom, int r = 2) const {
        Vec3 sum{0};
        int n = 0;
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                const int px = std::clamp(x + dx, 0, width_ - 1);
                const int row = std::clamp(height_ - 1 - (yFromBottom + dy), 0, height_ - 1);
                const unsigned char* p = pixels_ + (static_cast<size_t>(row) * width_ + px) * 4;
                sum += Vec3(p[0], p[1], p[2]) / 255.0f;
                ++n;
            }
        }
        return sum / static_cast<float>(n);
    }
    /// Pixels where a channel of `other` differs by more than `tolerance` (0..255).
    int Differing(const Png& other, int tolerance) const {
        if (other.width_ != width_ || other.height_ != height_) return width_ * height_;
        int n = 0;
        for (size_t i = 0; i < static_cast<size_t>(width_) * height_; ++i) {
            for (size_t c = 0; c < 3; ++c) {
                if (std::abs(pixels_[i * 4 + c] - other.pixels_[i * 4 + c]) > tolerance) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    }

private:
    unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0, channels_ = 0;
};

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

std::string Describe(const Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance) {
    const Vec3 d = glm::abs(actual - expected);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Describe(actual) << ", expected "
                                         << Describe(expected) << " within " << tolerance;
}

const char* ApiName(GraphicsApi api) {
    return api == GraphicsApi::OpenGLES30 ? "GLES30" : "GL33";
}

/// An engine drawing into the shared test window of the test's graphics API.
class GlScene : public ::testing::TestWithParam<GraphicsApi> {
protected:
    void SetUp() override {
        window_ = TestWindow(GetParam());
        if (!window_)
            GTEST_SKIP() << "no " << ApiName(GetParam())
                         << " context here: " << TestWindowFailure(GetParam());
        engine_ = MakeEngine();
        render_ = &RenderSystem::Get();
        render_->Quality().shadowMapSize = 1024;
        render_->SetPresenting(false);
        std::string error;
        ASSERT_TRUE(render_->AttachWindow(*window_, &error)) << error;
    }
    void TearDown() override {
        if (render_) render_->DetachWindow();
        engine_.reset();
    }
    /// Draws a frame, writes it as a PNG artefact and loads it back.
    std::unique_ptr<Png> Shoot(const std::string& name) {
        engine_->Frame();
        path_ = (std::filesystem::temp_directory_path() /
                 ("arrowtime-" + name + "-" + ApiName(GetParam()) + ".png"))
                    .string();
        if (!render_->Screenshot(path_)) return nullptr;
        auto png = std::make_unique<Png>(path_);
        return png->Loaded() ? std::move(png) : nullptr;
    }
    Vec2 Pixel(const Vec3& world) const {
        const Vec3 s = Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    Window* window_ = nullptr;
    std::unique_ptr<Engine> engine_;
    RenderSystem* render_ = nullptr;
    std::string path_;
};

// ---- The lit scene ---------------------------------------------------------------------------

class LitScene : public GlScene {
protected:
    void SetUp() override {
        GlScene::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RenderSettings& world = engine_->CreateObject("World").AddComponent<RenderSettings>();
        world.ambient = ambient_;
        world.skyTop = {0.10f, 0.30f, 0.90f, 1};
        world.skyHorizon = {0.90f, 0.90f, 0.80f, 1};
        world.skyBottom = {0.30f, 0.30f, 0.30f, 1};
        world.fogMode = FogMode::None;
        // Below the tone curve's knee everything is scaled by the exposure alone, so the sky's
        // gradient stays a straight line between its ends.
        world.exposure = 0.75f;
        environment_ = world.Values();
        skyTop_ = environment_.ToneMapped(Rgb(world.skyTop));
        skyHorizon_ = environment_.ToneMapped(Rgb(world.skyHorizon));

        SceneObject& sun = engine_->CreateObject("Sun");
        sun.GetTransform().SetRotation(LookRotation(sunDirection_));
        Light& light = sun.AddComponent<Light>();
        light.color = {1, 1, 1, 1};
        light.intensity = 0.8f;
        light.shadowStrength = 1;
        light.shadowDistance = 25;
        sunRadiance_ = Vec3(light.intensity);

        ground_ = Solid("Ground", "Plane", {0, 0, 0}, {0.5f, 0.6f, 0.4f, 1});
        box_ = Solid("Box", "Box", {0, 0.5f, 0}, {0.8f, 0.3f, 0.2f, 1});

        SceneObject& eye = AddObjectLookingAt(*engine_, "Eye", {0, 3, -6}, {0, 0.5f, 0});
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>().fieldOfView = 60;
    }

    Color Solid(const char* name, const char* mesh, const Vec3& at, const Color& colour) {
        SceneObject& o = engine_->CreateObject(name);
        o.GetTransform().SetPosition(at);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(mesh);
        Material& m = r.GetMaterial();
        m.color = colour;
        // No highlight, so every lit pixel of a flat face has one colour.
        m.specular = 0;
        return colour;
    }

    /// Lambert: albedo × (ambient + sun × max(0, n · towards the sun) × visibility), tone-mapped.
    Vec3 Expected(const Color& albedo, const Vec3& normal, float visibility) const {
        const float facing = std::max(0.0f, glm::dot(normal, -glm::normalize(sunDirection_)));
        return environment_.ToneMapped(Rgb(albedo) *
                                       (Rgb(ambient_) + sunRadiance_ * facing * visibility));
    }
    /// The ground's brightness along z = -0.5 from x = `from` to `to` across the edge of the
    /// box's shadow (x 1.1), and the width over which it climbs from 10 % to 90 % of the way
    /// from shadow to sunlight, metres.
    float ShadowEdgeWidth(Png& png, float from, float to) const {
        const float dark = Expected(ground_, {0, 1, 0}, 0).g;
        const float light = Expected(ground_, {0, 1, 0}, 1).g;
        float low = to, high = from;
        for (float x = from; x <= to; x += 0.01f) {
            const Vec2 p = Pixel({x, 0, -0.5f});
            const float share =
                (png.Mean(static_cast<int>(p.x), static_cast<int>(p.y), 0).g - dark) /
                (light - dark);
            if (share > 0.1f) low = std::min(low, x);
            if (share < 0.9f) high = std::max(high, x);
        }
        return high - low;
    }

    const Vec3 sunDirection_{0.6f, -1.0f, -0.5f};  // down, towards +X and the camera
    const Color ambient_{0.3f, 0.3f, 0.3f, 1};
    Vec3 sunRadiance_{0};
    EnvironmentSettings environment_;
    Vec3 skyTop_{0}, skyHorizon_{0};
    Color ground_, box_;
};

TEST_P(LitScene, SkyGroundAndShadowHaveTheColoursOfTheirMaterialsAndLight) {
    std::unique_ptr<Png> png = Shoot("lit-scene");
    ASSERT_NE(png, nullptr) << "no screenshot at " << path_;
    ASSERT_EQ(png->Width(), window_->DrawableWidth());
    const float tolerance = 4.0f / 255.0f;
    SCOPED_TRACE("screenshot: " + path_);

    // The box shadows the ground towards +X and -Z: the top face's shadow spans x 0.1..1.1,
    // z -1..0; (0.8, 0, -0.5) lies in it, clear of the box itself and of the shadow's edges.
    const Vec2 shadow = Pixel({0.8f, 0, -0.5f});
    const Vec2 lit = Pixel({-2.5f, 0, -2.0f});
    const Vec2 top = Pixel({0, 1, 0});
    const Vec2 front = Pixel({0, 0.5f, -0.5f});
    for (const Vec2& p : {shadow, lit, top, front}) {
        ASSERT_TRUE(p.x > 4 && p.y > 4 && p.x < png->Width() - 4 && p.y < png->Height() - 4)
            << "sample point off screen at " << p.x << ", " << p.y;
    }
    auto at = [&](const Vec2& p) {
        return png->Mean(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_TRUE(Near(at(lit), Expected(ground_, {0, 1, 0}, 1), tolerance)) << "sunlit ground";
    EXPECT_TRUE(Near(at(shadow), Expected(ground_, {0, 1, 0}, 0), tolerance))
        << "ground in the box's shadow";
    EXPECT_TRUE(Near(at(top), Expected(box_, {0, 1, 0}, 1), tolerance))
        << "box top, facing the sun";
    EXPECT_TRUE(Near(at(front), Expected(box_, {0, 0, -1}, 1), tolerance))
        << "box front, turned from the sun";

    // Sky: the top rows look above the horizon. Their colours lie between the horizon and
    // top colours, nearer the top colour the higher the row looks.
    auto skyShare = [&](int y) {
        const Vec3 c = png->Mean(png->Width() / 2, y, 1);
        const Vec3 span = skyTop_ - skyHorizon_;
        const float s = glm::dot(c - skyHorizon_, span) / glm::dot(span, span);
        EXPECT_TRUE(Near(c, skyHorizon_ + span * s, tolerance))
            << "sky row " << y << " off the gradient";
        return s;
    };
    const int highRow = png->Height() - 2;
    const int lowRow = png->Height() - 16;
    const CameraRay high =
        Camera::Main()->ScreenPointToRay({png->Width() / 2.0f, highRow + 0.5f, 0});
    const CameraRay low = Camera::Main()->ScreenPointToRay({png->Width() / 2.0f, lowRow + 0.5f, 0});
    ASSERT_GT(low.direction.y, 0.0f) << "the lower sky row must still look above the horizon";
    ASSERT_GT(high.direction.y, low.direction.y);
    const float highShare = skyShare(highRow);
    const float lowShare = skyShare(lowRow);
    EXPECT_GT(lowShare, 0.0f);
    EXPECT_GT(highShare, lowShare + 0.05f);
    EXPECT_LT(highShare, 1.0f);
}

TEST_P(LitScene, ShadowFollowsTheSunAndLeavesWithIt) {
    // Turn the sun to shine from the other side: the old shadow spot is lit.
    engine_->FindObject("Sun")->GetTransform().SetRotation(LookRotation({-0.6f, -1.0f, 0.5f}));
    std::unique_ptr<Png> png = Shoot("lit-scene-turned-sun");
    ASSERT_NE(png, nullptr) << "no screenshot at " << path_;
    const Vec2 oldShadow = Pixel({0.8f, 0, -0.5f});
    const float facing = glm::dot(Vec3(0, 1, 0), -glm::normalize(Vec3(-0.6f, -1.0f, 0.5f)));
    const Vec3 lit =
        environment_.ToneMapped(Rgb(ground_) * (Rgb(ambient_) + sunRadiance_ * facing));
    EXPECT_TRUE(Near(png->Mean(static_cast<int>(oldShadow.x), static_cast<int>(oldShadow.y)), lit,
                     4.0f / 255.0f));
}

// The sun's softness sets how wide a shadow's edge fades: a wider one for a softer sun.
TEST_P(LitScene, ShadowEdgesFadeOverTheSunsSoftness) {
    Light& light = *engine_->FindObject("Sun")->GetComponent<Light>();
    light.shadowSoftness = 0.08f;
    std::unique_ptr<Png> sharp = Shoot("shadow-edge-sharp");
    ASSERT_NE(sharp, nullptr) << "no screenshot at " << path_;
    light.shadowSoftness = 0.5f;
    std::unique_ptr<Png> soft = Shoot("shadow-edge-soft");
    ASSERT_NE(soft, nullptr) << "no screenshot at " << path_;
    const float sharpWidth = ShadowEdgeWidth(*sharp, 0.6f, 1.7f);
    const float softWidth = ShadowEdgeWidth(*soft, 0.6f, 1.7f);
    // The sharp sun's edge is as narrow as this small map's texels and the frame's pixels allow.
    EXPECT_LT(sharpWidth, 0.3f);
    EXPECT_GT(softWidth, 0.25f);
    EXPECT_LT(softWidth, 0.7f);
    EXPECT_GT(softWidth, 2 * sharpWidth);
}

// Casters that stand still come from a depth map drawn once: whatever then moves, goes or
// comes, the picture is the one a map drawn in full makes (a new backend draws it in full).
TEST_P(LitScene, ShadowsOfStillCastersKeptFromEarlierFramesMatchAMapDrawnInFull) {
    struct Case {
        const char* what;
        void (*change)(SceneObject& box, SceneObject& mover, int frame);
    };
    const Case cases[] = {
        {"a caster moving over still ones",
         [](SceneObject&, SceneObject& mover, int frame) {
             mover.GetTransform().SetPosition({-1.5f + 0.2f * frame, 0.4f, 1});
         }},
        {"a still caster moves away",
         [](SceneObject& box, SceneObject&, int) {
             box.GetTransform().SetPosition({-2.5f, 0.5f, 1});
         }},
        {"a still caster goes",
         [](SceneObject&, SceneObject& mover, int) { mover.SetActive(false); }},
        {"a caster comes", [](SceneObject&, SceneObject& mover, int) { mover.SetActive(true); }},
    };
    Solid("Mover", "Box", {-1.5f, 0.4f, 1}, {0.2f, 0.3f, 0.8f, 1});
    SceneObject& box = *engine_->FindObject("Box");
    SceneObject& mover = *engine_->FindObject("Mover");
    mover.GetTransform().SetLocalScale(Vec3(0.6f));
    for (const Case& c : cases) {
        // Long enough for everything to settle into the kept map.
        for (int i = 0; i < 40; ++i) engine_->Frame();
        for (int frame = 1; frame <= 5; ++frame) {
            c.change(box, mover, frame);
            engine_->Frame();
        }
        std::unique_ptr<Png> kept = Shoot("shadow-kept");
        ASSERT_NE(kept, nullptr) << "no screenshot at " << path_;
        render_->DetachWindow();
        std::string error;
        ASSERT_TRUE(render_->AttachWindow(*window_, &error)) << error;
        std::unique_ptr<Png> full = Shoot("shadow-full");
        ASSERT_NE(full, nullptr) << "no screenshot at " << path_;
        EXPECT_EQ(kept->Differing(*full, 0), 0) << c.what;
    }
}

// Colours brighter than the tone curve's knee (a strong emission here) roll off below white
// with their hue kept, as EnvironmentSettings::ToneMapped says.
TEST_P(LitScene, BrightColoursRollOffTheToneCurveKeepingTheirHue) {
    Material& m = engine_->FindObject("Box")->GetComponent<MeshRenderer>()->GetMaterial();
    m.unlit = true;
    m.color = {1.0f, 0.5f, 0.25f, 1};
    m.emission = {0.2f, 0.1f, 0.05f, 1};
    std::unique_ptr<Png> png = Shoot("tone-curve");
    ASSERT_NE(png, nullptr) << "no screenshot at " << path_;
    const Vec2 front = Pixel({0, 0.5f, -0.5f});
    const Vec3 seen = png->Mean(static_cast<int>(front.x), static_cast<int>(front.y));
    // 1.2 at an exposure of 0.75 is 0.9 before the curve.
    const Vec3 expected = environment_.ToneMapped({1.2f, 0.6f, 0.3f});
    EXPECT_TRUE(Near(seen, expected, 4.0f / 255.0f))
        << seen.r << " " << seen.g << " " << seen.b << " vs " << expected.r << " " << expected.g
        << " " << expected.b;
    EXPECT_LT(seen.r, 0.88f) << "not rolled off";
    EXPECT_NEAR(seen.g / seen.r, 0.5f, 0.03f) << "the hue moved";
}

// Each fog curve, and shadows turned off and on, frame after frame in one window: every frame
// mixes the fog colour by its own curve's amount at the pixel's distance, and only a frame with
// shadows darkens the box's shadow.
TEST_P(LitScene, EveryFrameUsesItsOwnFogCurveAndShadowSetting) {
    RenderSettings& world = *engine_->FindObject("World")->GetComponent<RenderSettings>();
    Light& light = *engine_->FindObject("Sun")->GetComponent<Light>();
    world.fogColor = {0.9f, 0.2f, 0.6f, 1};
    world.fogStart = 2;
    world.fogEnd = 12;
    world.fogDensity = 0.15f;
    const Vec3 litPoint{-2.5f, 0, -2.0f};
    const Vec3 shadowPoint{0.8f, 0, -0.5f};
    struct Case {
        FogMode fog;
        bool shadows;
    };
    const Case cases[] = {
        {FogMode::Linear, true},  {FogMode::Exponential, true},        {FogMode::None, false},
        {FogMode::Linear, false}, {FogMode::ExponentialSquared, true}, {FogMode::None, true},
    };
    for (const Case& c : cases) {
        world.fogMode = c.fog;
        light.shadows = c.shadows;
        const std::string name = "fog-" + std::to_string(static_cast<int>(c.fog)) +
                                 (c.shadows ? "-shadows" : "-no-shadows");
        SCOPED_TRACE(name);
        std::unique_ptr<Png> png = Shoot(name);
        ASSERT_NE(png, nullptr) << "no screenshot at " << path_;
        const EnvironmentSettings env = world.Values();
        const Vec3 eye = Camera::Main()->GetTransform().Position();
        auto expected = [&](const Vec3& point, float visibility) {
            const float facing =
                std::max(0.0f, glm::dot(Vec3(0, 1, 0), -glm::normalize(sunDirection_)));
            const Vec3 lit = Rgb(ground_) * (Rgb(ambient_) + sunRadiance_ * facing * visibility);
            const float fog = env.FogAmount(glm::length(point - eye));
            return env.ToneMapped(glm::mix(lit, Rgb(world.fogColor), fog));
        };
        auto at = [&](const Vec3& point) {
            const Vec2 p = Pixel(point);
            return png->Mean(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        EXPECT_TRUE(Near(at(litPoint), expected(litPoint, 1), 4.0f / 255.0f)) << "sunlit ground";
        EXPECT_TRUE(
            Near(at(shadowPoint), expected(shadowPoint, c.shadows ? 0.0f : 1.0f), 4.0f / 255.0f))
            << "ground behind the box from the sun";
    }
}

INSTANTIATE_TEST_SUITE_P(Render, LitScene,
                         ::testing::Values(GraphicsApi::OpenGL33, GraphicsApi::OpenGLES30),
                         [](const auto& info) { return std::string(ApiName(info.param)); });

// ---- The screen layer ------------------------------------------------------------------------

class ScreenLayer : public GlScene {};

TEST_P(ScreenLayer, ImagesTextAndFadeLandWhereTheirLayoutSays) {
    SceneObject& eye = engine_->CreateObject("Eye");
    Camera& camera = eye.AddComponent<Camera>();
    camera.clearMode = CameraClear::Color;
    camera.clearColor = {0.2f, 0.4f, 0.6f, 1};
    const Vec3 clear{0.2f, 0.4f, 0.6f};

    // A red square centred a quarter of the way in from the bottom-left corner.
    SceneObject& marker = engine_->CreateObject("Marker");
    marker.GetTransform().SetLocalPosition({0.25f, 0.25f, 0});
    ScreenImage& image = marker.AddComponent<ScreenImage>();
    image.color = {1, 0, 0, 1};
    image.pixelInset = {-10, -10, 20, 20};

    SceneObject& label = engine_->CreateObject("Label");
    label.GetTransform().SetLocalPosition({0.75f, 0.5f, 0});
    ScreenText& text = label.AddComponent<ScreenText>();
    text.text = "WWW";
    text.fontSize = 40;
    text.anchor = ScreenTextAnchor::MiddleCenter;

    ScreenFade& fade = engine_->CreateObject("Fade").AddComponent<ScreenFade>();
    fade.color = {0, 0, 0, 0.5f};

    std::unique_ptr<Png> png = Shoot("screen-layer");
    ASSERT_NE(png, nullptr) << "no screenshot at " << path_;
    SCOPED_TRACE("screenshot: " + path_);
    const int w = png->Width(), h = png->Height();
    const float tolerance = 4.0f / 255.0f;
    // Everything sits under the half-black fade.
    EXPECT_TRUE(Near(png->Mean(w / 4, h / 4), Vec3(0.5f, 0, 0), tolerance))
        << "the square, bottom-left";
    EXPECT_TRUE(Near(png->Mean(w / 4, h / 4 + 14, 1), clear * 0.5f, tolerance))
        << "above the square";
    EXPECT_TRUE(Near(png->Mean(w / 4, 3 * h / 4), clear * 0.5f, tolerance))
        << "no square at the top";
    // White glyphs: the brightest pixel around the label's anchor is near white (halved).
    float brightest = 0;
    for (int y = h / 2 - 12; y <= h / 2 + 12; ++y) {
        for (int x = 3 * w / 4 - 30; x <= 3 * w / 4 + 30; ++x)
            brightest = std::max(brightest, png->Mean(x, y, 0).y);
    }
    EXPECT_GT(brightest, 0.45f) << "the text left no ink";
    EXPECT_TRUE(Near(png->Mean(3 * w / 4, h / 2 + 40), clear * 0.5f, tolerance))
        << "above the text";
}

INSTANTIATE_TEST_SUITE_P(Render, ScreenLayer,
                         ::testing::Values(GraphicsApi::OpenGL33, GraphicsApi::OpenGLES30),
                         [](const auto& info) { return std::string(ApiName(info.param)); });

}  // namespace
}  // namespace rendertest
