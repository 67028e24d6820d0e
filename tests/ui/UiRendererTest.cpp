// The GL path: the draw list turned into pixels, on a desktop GL 3.3 core context and on a
// GLES 3.0 one, read back from a framebuffer of our own. Skipped where no GL context can be
// made (no display and no offscreen driver).

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/UiRenderer.h"
#include "tests/support/GlTestWindow.h"
#include "tests/ui/UiTestSupport.h"

namespace uitest {
namespace {

// The shared window's size serves for the screen, the framebuffer and the read-back alike, so the
// pixel positions in the tests agree with all three.
constexpr int kWidth = gltest::kWindowWidth;
constexpr int kHeight = gltest::kWindowHeight;

// Plain ints rather than bytes, so that differences can be negative and failed checks print
// numbers instead of characters.
struct Rgba {
    int r, g, b, a;
};

// Returns null when no context can be made. `failure` is filled in either way, and is asked for
// after the attempt it describes.
Window* TestWindow(GraphicsApi api, std::string& failure) {
    Window* window = gltest::SharedWindow(api);
    failure = gltest::WindowFailure(api);
    return window;
}

/// A framebuffer of our own, so what is read back is exactly what the UI drew.
class Target {
public:
    // Needs a current GL context. It leaves its framebuffer bound, with a matching viewport and
    // cleared to opaque black, so whatever is drawn next lands in it until the object is
    // destroyed.
    Target() {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ~Target() {
        // The default framebuffer is bound again first, so later drawing does not depend on an
        // object that is about to be deleted.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &colour_);
        glDeleteFramebuffers(1, &framebuffer_);
    }
    bool Complete() const {
        // Asks about whichever framebuffer is bound at the moment, so call it while this target is
        // still the bound one.
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    void Read() {
        pixels_.resize(static_cast<size_t>(kWidth * kHeight * 4));
        // Rows are packed without padding, which the index arithmetic in At relies on. Read has to
        // run after drawing and before At or BrightPixels, as `pixels_` is empty until then.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    /// Pixel at x, y from the bottom-left.
    Rgba At(int x, int y) const {
        // GL returns the bottom row first, so y needs no flipping. At 320 pixels wide, pixel (160,
        // 90) starts at byte (90 × 320 + 160) × 4 = 115840. There is no range check: x and y must
        // lie inside the framebuffer.
        const uint8_t* p = &pixels_[static_cast<size_t>((y * kWidth + x) * 4)];
        return {p[0], p[1], p[2], p[3]};
    }
    // Counts pixels whose green is above 200, with x1 and y1 excluded. Red and blue are ignored,
    // so white and yellow count too, while the faint edge pixels of smoothed glyphs do not.
    int BrightPixels(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += At(x, y).g > 200 ? 1 : 0;
        }
        return n;
    }

private:
    GLuint framebuffer_ = 0, colour_ = 0;
    std::vector<uint8_t> pixels_;
};

// Alpha is not compared. The tolerance absorbs rounding that may differ between drivers, such as
// half of 255 being stored as 127 or 128.
void ExpectColour(const Rgba& actual, Rgba expected, const char* what, int tolerance = 3) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

class UiRendererTest : public UiTest, public ::testing::WithParamInterface<GraphicsApi> {
protected:
    void SetUp() override {
        std::string failure;
        // A skip in SetUp ends it at once and GoogleTest then leaves out the test body, so the
        // tests below can use GL without checking for a context themselves.
        if (!TestWindow(GetParam(), failure)) GTEST_SKIP() << "no GL context: " << failure;
        // A 320 × 180 screen: a quarter of a virtual pixel each.
        SetScreen(kWidth, kHeight);
    }
};

TEST_P(UiRendererTest, ShapesIconsTextClipsAndAlphaLandOnTheirPixels) {
    auto& box = MakeAt<Sprite>("Box", {400, 200});  // 100 × 50 px: x 110..210, y 65..115
    box.color = {1, 0, 0, 1};
    auto& dot = MakeAt<Sprite>("Dot", {160, 160}, {40, -40});  // 40 px: x 10..50, y 130..170
    dot.anchor = Anchor::TopLeft;
    dot.pivot = {0, 1};
    dot.shape = SpriteShape::Circle;
    dot.color = {0, 0, 1, 1};
    auto& play = MakeAt<Sprite>("Play", {200, 200}, {-40, -40});  // 50 px: x 260..310, y 120..170
    play.anchor = Anchor::TopRight;
    play.pivot = {1, 1};
    play.shape = SpriteShape::Icon;
    play.icon = IconShape::Play;
    play.color = {0, 1, 0, 1};
    auto& half = MakeAt<Sprite>("Half", {160, 160}, {40, 40});  // 40 px: x 10..50, y 10..50
    half.anchor = Anchor::BottomLeft;
    half.pivot = {0, 0};
    half.alpha = 0.5f;
    auto& view = MakeAt<ScrollView>("View", {200, 200}, {-40, 40});  // 50 px: x 260..310, y 10..60
    view.anchor = Anchor::BottomRight;
    view.pivot = {1, 0};
    // The child is 150 px square, centred in a 50 px view, so unclipped it would cover x 210..360
    // and everything up to y 110. The sample points (285, 70) and (255, 35) lie within that area
    // and stay black only if the clip works.
    auto& big = MakeAt<Sprite>("Big", {600, 600}, {0, 0}, &view.Object());
    big.color = {1, 1, 0, 1};
    auto& text = MakeAt<Label>("Text", {480, 120}, {0, -200});  // y 25..55 px, x 100..220
    text.text = "WWWW";
    text.fontSize = 100;
    text.color = {0, 1, 0, 1};

    Target target;
    ASSERT_TRUE(target.Complete());
    ui->Draw(kWidth, kHeight);
    // A GL error is reported here, before the read-back, so that bad calls are not mistaken for
    // wrong colours.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    target.Read();

    ExpectColour(target.At(160, 90), {255, 0, 0, 255}, "inside the box");
    ExpectColour(target.At(105, 90), {0, 0, 0, 255}, "left of the box");
    ExpectColour(target.At(30, 150), {0, 0, 255, 255}, "centre of the circle");
    // The circle's centre is (30, 150) and its radius 20. This pixel is 19 away on both axes,
    // about 27 in all, so it is inside the square but outside the circle.
    ExpectColour(target.At(11, 169), {0, 0, 0, 255}, "corner of the circle's square");
    ExpectColour(target.At(285, 145), {0, 255, 0, 255}, "inside the play triangle");
    ExpectColour(target.At(308, 168), {0, 0, 0, 255},
                 "the icon square's corner, outside the triangle");
    ExpectColour(target.At(30, 30), {128, 128, 128, 255}, "white at half alpha over black");
    ExpectColour(target.At(285, 35), {255, 255, 0, 255}, "inside the scroll view");
    ExpectColour(target.At(285, 70), {0, 0, 0, 255}, "the child clipped above the view");
    ExpectColour(target.At(255, 35), {0, 0, 0, 255}, "the child clipped left of the view");
    // Glyph shapes depend on the font, so the text is checked by amount rather than by exact
    // pixels: more than 100 bright ones in an area of 120 × 40.
    EXPECT_GT(target.BrightPixels(100, 20, 220, 60), 100) << "the label's glyphs";
    EXPECT_EQ(target.BrightPixels(100, 120, 220, 130), 0)
        << "nothing green where nothing was drawn";
}

// The rig's icons drawn alone at the screen's centre, 80 px square (40 px per icon unit), and
// probed at points of the icon's square (-1..1, y up) that must be filled or left empty.
TEST_P(UiRendererTest, TheRigIconsFillTheirPartsAndLeaveTheirGapsEmpty) {
    struct Probe {
        float x, y;
        bool filled;
        const char* what;
    };
    const struct {
        IconShape icon;
        std::vector<Probe> probes;
    } cases[] = {
        {IconShape::Magnifier,
         {{0.28f, 0.18f, true, "the lens's rim"},
          {-0.18f, 0.18f, false, "the lens's middle"},
          {0.5f, -0.5f, true, "the handle"},
          {-0.7f, -0.7f, false, "below the lens, left of the handle"}}},
        {IconShape::Hourglass,
         {{0, 0.8f, true, "the top plate"},
          {0, -0.8f, true, "the bottom plate"},
          {0, 0, true, "the neck"},
          {0, 0.42f, false, "the empty upper bulb"},
          {0, -0.42f, true, "the sand in the lower bulb"},
          {0.8f, 0, false, "beside the neck"}}},
        {IconShape::Hand,
         {{0.04f, -0.3f, true, "the palm"},
          {-0.06f, 0.62f, true, "the middle finger"},
          {-0.55f, -0.2f, true, "the thumb"},
          {0.75f, 0.65f, false, "beyond the little finger"},
          {0.7f, -0.8f, false, "below the palm"}}},
        {IconShape::Check,
         {{-0.18f, -0.45f, true, "the tick's corner"},
          {0.25f, 0.04f, true, "the long stroke"},
          {-0.5f, 0.5f, false, "above the short stroke"},
          {0.5f, -0.5f, false, "below the long stroke"}}},
    };
    auto& icon = MakeAt<Sprite>("Icon", {320, 320});
    icon.shape = SpriteShape::Icon;
    icon.color = {0, 1, 0, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.icon));
        icon.icon = c.icon;
        // The draw list is made once a frame, from the frame's layout.
        engine->Frame();
        Target target;
        ASSERT_TRUE(target.Complete());
        ui->Draw(kWidth, kHeight);
        target.Read();
        for (const Probe& p : c.probes) {
            const int x = kWidth / 2 + static_cast<int>(p.x * 40);
            const int y = kHeight / 2 + static_cast<int>(p.y * 40);
            EXPECT_EQ(target.At(x, y).g > 200, p.filled) << p.what;
        }
    }
}

TEST_P(UiRendererTest, ANewGlyphAfterTheFirstFrameIsUploadedBeforeItIsDrawn) {
    auto& text = MakeAt<Label>("Text", {1200, 400});
    text.fontSize = 200;
    text.color = {0, 1, 0, 1};
    text.text = "I";
    {
        // The first draw happens in a scope of its own, with only the "I" in use, so that the "M"
        // is a glyph the renderer has not yet needed. The second target starts out black, so
        // nothing of the "I" can be counted as part of the "M".
        Target target;
        ui->Draw(kWidth, kHeight);
    }
    text.text = "M";
    engine->Frame();
    Target target;
    ui->Draw(kWidth, kHeight);
    target.Read();
    EXPECT_GT(target.BrightPixels(100, 40, 220, 140), 150) << "the M reached the texture";
}

TEST_P(UiRendererTest, TheInterfaceIsDrawnOverEveryFrameTheRendererDraws) {
    // The render component types are registered before the test adds a Camera.
    RegisterRenderTypes();
    auto& render = engine->Service<RenderSystem>();
    std::string error;
    ASSERT_TRUE(render.AttachWindow(*gltest::SharedWindow(GetParam()), &error)) << error;
    render.SetPresenting(false);
    SceneObject& eye = engine->CreateObject("Eye");
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<Camera>();
    camera.clearMode = CameraClear::Color;
    camera.clearColor = {0, 0, 0, 1};
    auto& box = MakeAt<Sprite>("Box", {400, 200});  // 100 × 50 px round the centre
    box.color = {1, 0, 0, 1};

    // There is no call to `ui->Draw` in this test: the engine's frame alone has to draw the scene
    // and then the interface over it.
    engine->Frame();
    const std::optional<TextureData> pixels = render.ReadPixels();
    // The window is shared between tests, so it is detached before the assertion on the pixels. A
    // failed ASSERT returns from the test at once and would otherwise leave it attached.
    render.DetachWindow();
    ASSERT_TRUE(pixels);
    // The box covers x 110..210 and y 65..115, so (160, 90) is well inside it and (5, 5) shows the
    // camera's black clear colour.
    const glm::u8vec4 centre = pixels->At(kWidth / 2, kHeight / 2);
    const glm::u8vec4 corner = pixels->At(5, 5);
    EXPECT_GT(centre.r, 250);
    EXPECT_LT(centre.g, 5);
    EXPECT_LT(corner.r, 5) << "nothing of the interface outside the box";
}

// Quads of different kinds are drawn by different shaders; a stack that alternates between them
// must still blend in draw order, the last drawn on top.
TEST_P(UiRendererTest, AStackThatAlternatesKindsBlendsInDrawOrder) {
    auto& under = MakeAt<Sprite>("Under", {600, 600});  // 150 px square round the centre
    under.color = {1, 0, 0, 1};
    auto& play = MakeAt<Sprite>("Play", {400, 400});  // 100 px square, the triangle inside
    play.shape = SpriteShape::Icon;
    play.icon = IconShape::Play;
    play.color = {0, 1, 0, 1};
    play.depth = 1;
    auto& ring = MakeAt<Sprite>("Ring", {160, 160});  // 40 px across, 8 px thick
    ring.shape = SpriteShape::Ring;
    ring.thickness = 32;
    ring.color = {1, 1, 0, 1};
    ring.depth = 2;
    auto& top = MakeAt<Sprite>("Top", {40, 40});  // 10 px square at the centre
    top.color = {0, 0, 1, 1};
    top.depth = 3;
    engine->Frame();

    Target target;
    ASSERT_TRUE(target.Complete());
    ui->Draw(kWidth, kHeight);
    target.Read();
    const int cx = kWidth / 2, cy = kHeight / 2;
    ExpectColour(target.At(cx, cy), {0, 0, 255, 255}, "the last box over everything");
    ExpectColour(target.At(cx + 16, cy), {255, 255, 0, 255}, "the ring over the icon");
    ExpectColour(target.At(cx + 8, cy), {0, 255, 0, 255}, "the icon inside the ring's hole");
    ExpectColour(target.At(cx - 15, cy + 35), {255, 0, 0, 255}, "the first box beside the icon");
}

// A disc far larger than the screen, its centre below it (a hill): drawn as strips fitted to
// its visible part, which must fill exactly the disc's pixels and no more than a fraction of
// the square around it.
TEST_P(UiRendererTest, ADiscReachingOffTheScreenFillsItsPixelsWithFittedStrips) {
    // 600 px across, centred 60 px right of the screen's centre and 200 px below its bottom.
    const float cx = kWidth / 2 + 60.0f, cy = -200.0f, radius = 300.0f;
    auto& hill = MakeAt<Sprite>("Hill", {2400, 2400}, {240, -(kHeight / 2 + 200) * 4.0f});
    hill.shape = SpriteShape::Circle;
    hill.color = {0, 1, 0, 1};
    engine->Frame();

    Target target;
    ASSERT_TRUE(target.Complete());
    ui->Draw(kWidth, kHeight);
    target.Read();
    int wrong = 0;
    for (int y = 0; y < kHeight; y += 3) {
        for (int x = 0; x < kWidth; x += 3) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (std::abs(d - radius) < 2) continue;
            const bool inside = d < radius;
            if ((target.At(x, y).g > 128) != inside) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels on the wrong side of the disc's edge";

    float area = 0;
    const auto& vertices = ui->CurrentDrawList().Vertices();
    for (size_t v = 0; v + 3 < vertices.size(); v += 4) {
        const Vec2 lo = vertices[v].position, hi = vertices[v + 2].position;
        EXPECT_GE(lo.x, -0.01f);
        EXPECT_GE(lo.y, -0.01f);
        EXPECT_LE(hi.x, kWidth + 0.01f);
        EXPECT_LE(hi.y, kHeight + 0.01f);
        area += (hi.x - lo.x) * (hi.y - lo.y);
    }
    // The disc covers about two thirds of the screen's width-by-its-top band; the strips stay
    // close to that.
    const float band = kWidth * (cy + radius);
    EXPECT_LT(area, 0.9f * band) << "the strips hug the disc";
    EXPECT_GT(area, 0.5f * band) << "the strips cover the disc";
}

// A panel marked `cached` (a backdrop with a disc, text and a scroll view of tiles) is drawn into
// a picture and laid over the screen: through a scroll, a tile changing colour, a new text and a
// resize the screen must show what drawing it straight shows, and the picture must be made again
// only when one of those changes it.
TEST_P(UiRendererTest, ACachedLayerShowsWhatDrawingItStraightShows) {
    auto& back = MakeAt<Sprite>("Back", {-80, -80});
    back.anchor = Anchor::Stretch;
    back.color = {0.2f, 0.3f, 0.5f, 0.9f};
    auto& disc = MakeAt<Sprite>("Disc", {320, 320}, {-380, 120}, &back.Object());
    disc.shape = SpriteShape::Circle;
    disc.color = {1, 0.8f, 0.2f, 0.6f};
    auto& text = MakeAt<Label>("Text", {480, 120}, {-300, -200}, &back.Object());
    text.fontSize = 90;
    text.color = {1, 1, 1, 1};
    auto& view = MakeAt<ScrollView>("View", {400, 400}, {300, 0}, &back.Object());
    auto& list = MakeAt<Widget>("List", {400, 1200}, {0, 0}, &view.Object());
    list.anchor = Anchor::Top;
    list.pivot = {0.5f, 1};
    std::vector<Sprite*> tiles;
    for (int i = 0; i < 4; ++i) {
        auto& tile = MakeAt<Sprite>("Tile" + std::to_string(i), {300, 240}, {0, -300.0f * i},
                                    &list.Object());
        tile.anchor = Anchor::Top;
        tile.pivot = {0.5f, 1};
        tile.shape = SpriteShape::RoundedRect;
        tile.radius = 40;
        tile.color = {0, 0.7f, 0.2f, 1};
        tiles.push_back(&tile);
    }
    // Drawn straight over the layer, not into it.
    auto& over = MakeAt<Sprite>("Over", {200, 200}, {0, 150});
    over.color = {1, 0, 0, 0.5f};
    over.depth = 1;

    struct State {
        const char* what;
        float scroll;
        Color tile;
        const char* text;
        int width, height;
    };
    const Color green{0, 0.7f, 0.2f, 1}, gold{1, 0.8f, 0.3f, 1};
    const State states[] = {
        {"first", 0, green, "Ab", kWidth, kHeight},
        {"the same again", 0, green, "Ab", kWidth, kHeight},
        {"scrolled", 0.4f, green, "Ab", kWidth, kHeight},
        {"a tile's colour", 0.4f, gold, "Ab", kWidth, kHeight},
        {"another text", 0.4f, gold, "Xyz", kWidth, kHeight},
        {"a smaller screen", 0.4f, gold, "Xyz", 240, 160},
    };
    Target target;
    ASSERT_TRUE(target.Complete());
    // The pixels of the state's screen, bottom row first.
    auto show = [&](const State& s, bool cached) {
        back.cached = cached;
        view.SetScrollPosition(s.scroll);
        tiles[1]->color = s.tile;
        text.text = s.text;
        SetScreen(s.width, s.height);
        engine->Frame();
        glClear(GL_COLOR_BUFFER_BIT);
        ui->Draw(s.width, s.height);
        target.Read();
        std::vector<Rgba> pixels;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) pixels.push_back(target.At(x, y));
        }
        return pixels;
    };
    std::vector<std::vector<Rgba>> straight;
    for (const State& s : states) straight.push_back(show(s, false));
    EXPECT_EQ(ui->Stats().layerPictures, 0) << "nothing marked, nothing cached";

    long pictures = 0;
    for (size_t i = 0; i < std::size(states); ++i) {
        SCOPED_TRACE(states[i].what);
        const std::vector<Rgba> cached = show(states[i], true);
        int differing = 0;
        for (size_t p = 0; p < cached.size(); ++p) {
            const Rgba a = cached[p], b = straight[i][p];
            if (std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1) {
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "pixels unlike the straight drawing";
        const bool changed = i != 1;
        EXPECT_EQ(ui->Stats().layerPictures, pictures + (changed ? 1 : 0));
        pictures = ui->Stats().layerPictures;
    }
}

// Each test runs once per API. The generator gives readable name endings, so a failure or a skip
// shows which context it concerns.
INSTANTIATE_TEST_SUITE_P(Apis, UiRendererTest,
                         ::testing::Values(GraphicsApi::OpenGL33, GraphicsApi::OpenGLES30),
                         [](const auto& info) {
                             return info.param == GraphicsApi::OpenGL33 ? std::string("Desktop33")
                                                                        : std::string("Es30");
                         });

}  // namespace
}  // namespace uitest
