// What a frame gathers on the CPU (null backend): screen-image placement in pixels, the order
// of the screen layer, culling and sorting of meshes, and scene files naming render types.

#include <gtest/gtest.h>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MaterialLibrary.h"
#include "platform/engine/render/MeshLibrary.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/ScreenFade.h"
#include "platform/engine/render/ScreenImage.h"
#include "platform/engine/render/ScreenText.h"
#include "platform/engine/render/TextureLibrary.h"
#include "platform/engine/render/TrailRenderer.h"
#include "tests/render/RenderTestSupport.h"

namespace rendertest {
namespace {

// ---- Screen images ---------------------------------------------------------------------------

struct InsetCase {
    // Printed with each geometry check, because the generated test names are only Case0, Case1 and
    // so on.
    const char* what;
    Vec2 screen;    ///< pixels
    // A share of the screen rather than a pixel position: 0.25 of a 320-pixel width is 80.
    Vec2 fraction;  ///< the transform's local x, y
    Rect inset;
    // Works out as fraction × screen + inset corner, with the inset's own width and height. For
    // the small screen: x = 0.25 × 320 - 8 = 72 and y = 0.75 × 180 - 8 = 127, size 16 × 16.
    Rect expected;  ///< pixels, bottom-left origin
};

// Holds no state of its own; each InsetCase reaches the test through GetParam().
class ScreenImageInset : public ::testing::TestWithParam<InsetCase> {};

// Draws one image through a whole engine frame, then recovers its rectangle from the vertices the
// frame gathered. Taking the smallest and largest corner keeps the check independent of the order
// in which the quad lists its corners.
TEST_P(ScreenImageInset, QuadCoversTheFractionPlusTheInsetInPixels) {
    const InsetCase& c = GetParam();
    auto engine = MakeEngine();
    // The size has to be set before Frame(), since the image's fraction is turned into pixels
    // while the frame is gathered.
    RenderSystem::Get().SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    SceneObject& o = engine->CreateObject("Reticle");
    o.GetTransform().SetLocalPosition({c.fraction.x, c.fraction.y, 0});
    ScreenImage& image = o.AddComponent<ScreenImage>();
    image.pixelInset = c.inset;
    image.texture = TextureLibrary::Find("CrosshairRing");
    engine->Frame();
    const RenderFrame& frame = RenderSystem::Get().LastFrame();
    // One quad is stored as two triangles of three vertices, with no index list. A fatal check is
    // used because with no vertices the corners below would keep their starting values.
    ASSERT_EQ(frame.screenVertices.size(), 6u) << c.what;
    // The box starts inside out, lowest corner at 1e9 and highest at -1e9, so that the first
    // vertex replaces both.
    Vec2 lo{1e9f}, hi{-1e9f};
    for (const ScreenVertex& v : frame.screenVertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    EXPECT_FLOAT_EQ(lo.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(lo.y, c.expected.y) << c.what;
    EXPECT_FLOAT_EQ(hi.x, c.expected.Right()) << c.what;
    EXPECT_FLOAT_EQ(hi.y, c.expected.Top()) << c.what;
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(frame.screenBatches.size(), 1u);
    EXPECT_EQ(frame.screenBatches[0].texture, image.texture);
}

// The top-right case shows that a negative inset pulls the image back on screen: 1280 - 100 = 1180
// and 720 - 50 = 670, so the quad ends exactly at (1280, 720). Names are built from the case index
// because the descriptions contain spaces and commas, which GoogleTest does not accept in test
// names.
INSTANTIATE_TEST_SUITE_P(
    Render, ScreenImageInset,
    ::testing::Values(
        // The reticle of a 1000-pixel-wide screen at crosshair size 0.04: 40 × 40 at (-20, -40).
        InsetCase{"reticle below the centre",
                  {1000, 600},
                  {0.5f, 0.5f},
                  {-20, -40, 40, 40},
                  {480, 260, 40, 40}},
        InsetCase{
            "bottom-left corner, no offset", {1280, 720}, {0, 0}, {0, 0, 64, 32}, {0, 0, 64, 32}},
        InsetCase{"top-right anchored, reaching back in",
                  {1280, 720},
                  {1, 1},
                  {-100, -50, 100, 50},
                  {1180, 670, 100, 50}},
        InsetCase{"a fraction of a small screen",
                  {320, 180},
                  {0.25f, 0.75f},
                  {-8, -8, 16, 16},
                  {72, 127, 16, 16}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The objects are created in an order that differs from the expected drawing order, so a layer
// that merely kept creation order would fail. On a 100-pixel screen each image's x fraction
// becomes a distinct pixel column (10, 30 or 50), which identifies the image in the vertex list.
TEST(Render, ScreenLayerDrawsByOrderThenFadesLast) {
    auto engine = MakeEngine();
    RenderSystem::Get().SetScreenSize(100, 100);
    // Makes a 10 × 10 pixel image whose left edge lies at x × 100 pixels. The return type is
    // spelled out because a lambda would otherwise deduce a value and return a copy of the
    // component.
    auto image = [&](const char* name, int order, float x) -> ScreenImage& {
        SceneObject& o = engine->CreateObject(name);
        o.GetTransform().SetLocalPosition({x, 0, 0});
        ScreenImage& i = o.AddComponent<ScreenImage>();
        i.pixelInset = {0, 0, 10, 10};
        i.order = order;
        return i;
    };
    // Created before the images, yet expected after them: the fade has to cover whatever the
    // screen layer has drawn.
    ScreenFade& fade = engine->CreateObject("Fade").AddComponent<ScreenFade>();
    fade.color = {0, 0, 0, 0.5f};
    image("Top", 5, 0.5f);
    image("Bottom", -1, 0.1f);
    image("Middle", 0, 0.3f);
    // With alpha 0 this fade must add no vertices; if it did, the total below would be 30 instead
    // of 24.
    ScreenFade& hidden = engine->CreateObject("Clear").AddComponent<ScreenFade>();
    hidden.color = {1, 1, 1, 0};
    engine->Frame();
    const RenderFrame& frame = RenderSystem::Get().LastFrame();
    // Three images (a quad each) then the one visible fade covering the screen.
    ASSERT_EQ(frame.screenVertices.size(), 4u * 6u);
    // Vertices 0, 6 and 12 each begin a new quad at its left edge. The columns 10, 30, 50
    // therefore read as orders -1, 0, 5.
    EXPECT_FLOAT_EQ(frame.screenVertices[0].position.x, 10);
    EXPECT_FLOAT_EQ(frame.screenVertices[6].position.x, 30);
    EXPECT_FLOAT_EQ(frame.screenVertices[12].position.x, 50);
    EXPECT_FLOAT_EQ(frame.screenVertices[18].position.x, 0);
    // The fade's quad occupies vertices 18 to 23. Its first corner is at x = 0 and its third,
    // vertex 20, is the opposite corner (100, 100), so the two together show that it spans the
    // screen.
    EXPECT_FLOAT_EQ(frame.screenVertices[20].position.x, 100);
    EXPECT_FLOAT_EQ(frame.screenVertices[20].position.y, 100);
    // Alpha 0.5 confirms that this is the black fade and not the transparent white one.
    EXPECT_FLOAT_EQ(frame.screenVertices[18].color.a, 0.5f);
}

// Covers three separate reasons for drawing nothing: a disabled component, a colour with alpha 0,
// and an inactive parent object. All three images have a real size, so an empty rectangle cannot
// be the cause.
TEST(Render, DisabledOrTransparentScreenImagesDrawNothing) {
    auto engine = MakeEngine();
    ScreenImage& off = engine->CreateObject("Off").AddComponent<ScreenImage>();
    off.pixelInset = {0, 0, 10, 10};
    off.SetEnabled(false);
    ScreenImage& clear = engine->CreateObject("Clear").AddComponent<ScreenImage>();
    clear.pixelInset = {0, 0, 10, 10};
    clear.color.a = 0;
    SceneObject& parent = engine->CreateObject("HiddenPanel");
    ScreenImage& child =
        engine->CreateObject("Icon", &parent.GetTransform()).AddComponent<ScreenImage>();
    child.pixelInset = {0, 0, 10, 10};
    // Only the parent is switched off; the child's own state is untouched, so its image must be
    // left out because of the hierarchy.
    parent.SetActive(false);
    engine->Frame();
    EXPECT_TRUE(RenderSystem::Get().LastFrame().screenVertices.empty());
    // Turning one image back on proves that the empty frame came from the flags. The next frame
    // must hold exactly one quad, so the other two are still hidden. It also shows that an image
    // with no texture assigned is drawn.
    off.SetEnabled(true);
    engine->Frame();
    EXPECT_EQ(RenderSystem::Get().LastFrame().screenVertices.size(), 6u);
}

// ---- Meshes ----------------------------------------------------------------------------------

// A camera at the origin looking along +Z, and boxes placed around it.
class MeshLists : public ::testing::Test {
protected:
    // Runs before each test, giving every one a fresh engine. The far plane at 100 is what
    // excludes the box at z = 150 in the culling test, and the alpha blend mode is what puts glass
    // boxes in the frame's transparent list instead of the opaque one.
    void SetUp() override {
        engine_ = MakeEngine();
        camera_ = &engine_->CreateObject("Camera").AddComponent<Camera>();
        camera_->farClip = 100;
        glass_ = MaterialLibrary::Register("TestGlass", [] {
            Material m;
            m.blend = BlendMode::Alpha;
            m.color.a = 0.5f;
            return m;
        }());
    }
    // Boxes keep the library's default material unless transparent is set, in which case they all
    // share glass_. The renderer is returned so that a test can adjust it before the frame is
    // gathered.
    MeshRenderer& Box(const char* name, const Vec3& at, bool transparent = false) {
        SceneObject& o = engine_->CreateObject(name);
        o.GetTransform().SetPosition(at);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetMesh("Box");
        if (transparent) r.SetSharedMaterial(glass_);
        return r;
    }
    // Column 3 of a model matrix is its translation, so this turns a draw list into world
    // positions in draw order. The tests use those positions to tell the boxes apart.
    std::vector<Vec3> Positions(const std::vector<MeshDraw>& draws) const {
        std::vector<Vec3> out;
        for (const MeshDraw& d : draws) out.push_back(Vec3(d.model[3]));
        return out;
    }

    std::unique_ptr<Engine> engine_;
    // Points at a component of an object made by engine_, so it is of use only while that engine
    // lives.
    Camera* camera_ = nullptr;
    MaterialHandle glass_;
};

// Places one box for each way out of the view (behind, to the side, past the far plane) and one
// that is only partly in. Comparing the whole list catches a box wrongly kept as well as one
// wrongly dropped.
TEST_F(MeshLists, OnlyMeshesInsideTheViewAreDrawn) {
    Box("Ahead", {0, 0, 10});
    Box("Behind", {0, 0, -10});
    Box("FarLeft", {-40, 0, 10});
    Box("BeyondFar", {0, 0, 150});
    // The view is 10.26 m wide each side at 10 m: this centre is outside, a corner inside.
    Box("StraddlingTheEdge", {10.7f, 0, 10});
    engine_->Frame();
    EXPECT_EQ(Positions(RenderSystem::Get().LastFrame().opaque),
              (std::vector<Vec3>{{0, 0, 10}, {10.7f, 0, 10}}));
}

// Opaque meshes go nearest first so that depth testing can reject what lies behind them; blended
// ones go farthest first because each must mix with what is already drawn behind it. Both sets are
// created out of order, and the glass stands at x = 1 so that the two lists cannot be confused.
TEST_F(MeshLists, OpaqueFrontToBackTransparentBackToFront) {
    Box("Mid", {0, 0, 20});
    Box("Near", {0, 0, 5});
    Box("Far", {0, 0, 40});
    Box("GlassNear", {1, 0, 8}, true);
    Box("GlassFar", {1, 0, 30}, true);
    Box("GlassMid", {1, 0, 15}, true);
    engine_->Frame();
    const RenderFrame& frame = RenderSystem::Get().LastFrame();
    EXPECT_EQ(Positions(frame.opaque), (std::vector<Vec3>{{0, 0, 5}, {0, 0, 20}, {0, 0, 40}}));
    EXPECT_EQ(Positions(frame.transparent), (std::vector<Vec3>{{1, 0, 30}, {1, 0, 15}, {1, 0, 8}}));
}

// Shadow casters are a list separate from the visible meshes. Of the five boxes, glass, a renderer
// with castShadows off and a box 400 units to the side must stay out, while one above the view
// must stay in.
TEST_F(MeshLists, ShadowCastersIncludeOpaqueMeshesOutsideTheViewThatCastIntoIt) {
    SceneObject& sun = engine_->CreateObject("Sun");
    sun.GetTransform().SetEuler({90, 0, 0});  // straight down
    sun.AddComponent<Light>().shadowDistance = 30;
    Box("Ahead", {0, 0, 10});
    Box("AboveTheView", {0, 30, 10});  // out of sight, but its shadow falls into view
    Box("GlassAhead", {1, 0, 10}, true);
    MeshRenderer& noShadow = Box("NoShadow", {-1, 0, 10});
    noShadow.castShadows = false;
    Box("FarAway", {400, 0, 10});
    engine_->Frame();
    const RenderFrame& frame = RenderSystem::Get().LastFrame();
    // Checked first, since the caster list says nothing useful if the sun casts no shadows in this
    // frame.
    ASSERT_TRUE(frame.sun.shadows);
    EXPECT_EQ(Positions(frame.shadowCasters), (std::vector<Vec3>{{0, 0, 10}, {0, 30, 10}}));
}

// GetMaterial() gives a renderer its own copy to edit, while SharedMaterial() still names the
// common one. The test checks both that B keeps the default and that the default itself was not
// written to.
TEST_F(MeshLists, OwnMaterialInstanceChangesOneRendererOnly) {
    MeshRenderer& a = Box("A", {0, 0, 10});
    MeshRenderer& b = Box("B", {0, 0, 12});
    a.GetMaterial().textureOffset = {0, 0.25f};
    EXPECT_EQ(b.SharedMaterial(), MaterialLibrary::Default());
    EXPECT_EQ(MaterialLibrary::Default()->textureOffset, Vec2(0, 0));
    engine_->Frame();
    const RenderFrame& frame = RenderSystem::Get().LastFrame();
    ASSERT_EQ(frame.opaque.size(), 2u);
    // Opaque draws are sorted front to back, so element 0 is A at z = 10 and element 1 is B at z =
    // 12.
    EXPECT_EQ(frame.opaque[0].material->textureOffset, Vec2(0, 0.25f));
    EXPECT_EQ(frame.opaque[1].material->textureOffset, Vec2(0, 0));
}

// ---- Scene files -----------------------------------------------------------------------------

TEST(Render, SceneFilesNameEveryRenderComponentAndTheirFields) {
    // The document holds one object for each component type. Some fields are compared by value
    // below; the rest are covered by the load succeeding, because a field that cannot be read
    // makes StartSceneFromJson throw, as the error cases further down show.
    auto engine = MakeEngine();
    engine->StartSceneFromJson(Json::parse(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 45, "nearClip": 0.1, "farClip": 300, "clearMode": "Color",
         "clearColor": [0.1, 0.2, 0.3]}]},
      {"name": "Sun", "components": [{"type": "Light", "intensity": 1.5, "shadowStrength": 0.7}]},
      {"name": "World", "components": [{"type": "RenderSettings", "fogMode": "Linear", "fogEnd": 90,
        "skyTop": [0, 0, 1]}]},
      {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "Box", "castShadows": false,
        "material": {"color": [0.5, 0.4, 0.3], "texture": "Wood", "textureScale": [2, 2], "blend": "Opaque"}}]},
      {"name": "Arrow", "components": [{"type": "TrailRenderer", "startWidth": 0.02, "endWidth": 0, "time": 0.3}]},
      {"name": "Dust", "components": [{"type": "ParticleSystem", "emissionRate": 5, "shape": "Sphere",
        "playOnAwake": false, "endColor": [1, 1, 1, 0]}]},
      {"name": "Reticle", "position": [0.5, 0.5, 0], "components": [{"type": "ScreenImage",
        "texture": "HitMarker", "pixelInset": [-20, -40, 40, 40], "color": [1, 1, 1, 0.5]}]},
      {"name": "Label", "components": [{"type": "ScreenText", "text": "Arrows: 5", "fontSize": 18,
        "anchor": "LowerRight"}]},
      {"name": "Fade", "components": [{"type": "ScreenFade", "color": [0, 0, 0, 1], "order": 3}]}
    ]})"));
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45);
    EXPECT_EQ(camera->clearMode, CameraClear::Color);
    MeshRenderer* crate = engine->FindObject("Crate")->GetComponent<MeshRenderer>();
    // Looking the name up again must give the same handle that the scene loader stored, so
    // equality here means the same library entry.
    EXPECT_EQ(crate->Mesh(), MeshLibrary::Find("Box"));
    EXPECT_EQ(crate->SharedMaterial()->texture, TextureLibrary::Find("Wood"));
    EXPECT_EQ(crate->SharedMaterial()->textureScale, Vec2(2, 2));
    EXPECT_FALSE(crate->castShadows);
    ScreenImage* reticle = engine->FindObject("Reticle")->GetComponent<ScreenImage>();
    EXPECT_EQ(reticle->pixelInset, (Rect{-20, -40, 40, 40}));
    EXPECT_EQ(engine->FindObject("Label")->GetComponent<ScreenText>()->anchor,
              ScreenTextAnchor::LowerRight);
    EXPECT_EQ(engine->FindObject("Dust")->GetComponent<ParticleSystem>()->shape,
              ParticleShape::Sphere);
    EXPECT_EQ(engine->FindObject("World")->GetComponent<RenderSettings>()->fogMode,
              FogMode::Linear);
    const RenderSystem& render = RenderSystem::Get();
    // This test sets no screen size, so 1280 is the width a new engine starts with.
    EXPECT_EQ(render.ScreenWidth(), 1280);
    // The watch writes fields back in the authored forms.
    const TypeInfo& type = TypeOf<MeshRenderer>();
    // Reading a field through its type information gives back the JSON form: the mesh as its name
    // and the material as an object with a "texture" key, not the handles held in memory.
    EXPECT_EQ(type.FindField("mesh")->get(*crate), "Box");
    EXPECT_EQ(type.FindField("material")->get(*crate)["texture"], "Wood");
}

struct BadFieldCase {
    // The JSON text of one component, spliced into a scene by the test.
    const char* component;
    const char* expected;  ///< part of the load error
};

// Each case is a component with exactly one thing wrong, so the error can only be about that.
class RenderSceneFileErrors : public ::testing::TestWithParam<BadFieldCase> {};

// Loads a scene with one faulty component and expects an exception whose text tells the scene's
// author what to write instead.
TEST_P(RenderSceneFileErrors, NameTheFieldAndWhatWasExpected) {
    auto engine = MakeEngine();
    LogCapture capture;
    // The two halves close around the component text to give {"objects": [{"name": "Thing",
    // "components": [ … ]}]}.
    const Json doc = Json::parse(std::string(R"({"objects": [{"name": "Thing", "components": [)") +
                                 GetParam().component + "]}]}");
    try {
        engine->StartSceneFromJson(doc);
        // Reached only if nothing was thrown; it records the failure and leaves the test.
        FAIL() << "the scene loaded";
    } catch (const std::exception& e) {
        // Only a part of the message is matched, so the surrounding wording can change without
        // breaking the test.
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
    // A failed load must not leave a half-built object behind in the engine.
    EXPECT_EQ(engine->FindObject("Thing", true), nullptr);
}

// The cases cover an unknown mesh, an unregistered material, a misspelt material key, an unknown
// texture inside a material, an array with three numbers instead of four, and an enum name that is
// not in the list.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderSceneFileErrors,
    ::testing::Values(
        BadFieldCase{R"({"type": "MeshRenderer", "mesh": "Teapot"})", "the name of a mesh"},
        BadFieldCase{R"({"type": "MeshRenderer", "material": "NoSuchMaterial"})",
                     "registered material"},
        BadFieldCase{R"({"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}})",
                     "\"colour\" is not one of"},
        BadFieldCase{R"({"type": "MeshRenderer", "material": {"texture": "Marble"}})",
                     "material key \"texture\""},
        BadFieldCase{R"({"type": "ScreenImage", "pixelInset": [1, 2, 3]})",
                     "rectangle [x, y, width, height]"},
        BadFieldCase{R"({"type": "Camera", "clearMode": "Skybox"})", "one of \"Sky\" \"Color\""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace rendertest
