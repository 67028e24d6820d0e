// The bow shows its draw: the string's two pieces stay tied to the limbs' tips and meet at the
// nocking point, which the draw pulls back; the limbs bend with the draw and spring back at the
// release; and the ring on the fire control fills with the draw, shows only during one and turns
// its full colour at full draw.
#include <glm/geometric.hpp>

#include "kit/controls/DrawRing.h"
#include "kit/controls/InputReader.h"
#include "kit/weapons/BowDrawView.h"
#include "kit/weapons/Weapon.h"
#include "platform/engine/ui/Sprite.h"
#include "tests/kit/weapons/KitFixture.h"

using namespace kitparts;
using kit::BowDrawView;
using kit::DrawRing;
using kit::InputReader;
using kit::Weapon;

namespace {

constexpr float kPull = 0.45f;
constexpr float kBend = 13;
const Vec3 kNockRest{0, 0, -0.14f};

class BowDraw : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        SceneObject& player = Object("Player");
        input = &player.AddComponent<InputReader>();
        input->readFromRig = false;
        SceneObject& bowObject = Object("Bow", {0, 1.5f, 0.4f}, &player.GetTransform());
        bow = &bowObject.AddComponent<Weapon>();
        bow->ammo = 2;
        bow->maxHoldTime = 1;
        bow->fireRate = 0.5f;
        bow->range = 1;
        // A scaled, canted model, as the bow is held: everything is placed in the model's space.
        model = &Object("Model", {0, 0, 0}, &bowObject.GetTransform());
        model->GetTransform().SetLocalPosition({-0.3f, -0.13f, 0.62f});
        model->GetTransform().SetLocalEuler({0, 6, -14});
        model->GetTransform().SetLocalScale(Vec3(0.55f));
        upperTip = &Limb("UpperLimb", 1);
        lowerTip = &Limb("LowerLimb", -1);
        upperString = &Part("StringUpper", model->GetTransform());
        lowerString = &Part("StringLower", model->GetTransform());
        view = &model->AddComponent<BowDrawView>();
        view->upperLimb = E().FindObject("Player/Bow/Model/UpperLimb");
        view->lowerLimb = E().FindObject("Player/Bow/Model/LowerLimb");
        view->upperTip = upperTip;
        view->lowerTip = lowerTip;
        view->upperString = upperString;
        view->lowerString = lowerString;
        view->nockRest = kNockRest;
        view->drawDistance = kPull;
        view->limbBend = kBend;
        Frames(1);
        upperTipRest = TipInModel(*upperTip);
    }

    SceneObject& Part(const std::string& name, Transform& parent) {
        SceneObject& o = E().CreateObject(name, &parent);
        return o;
    }
    /// A limb's pivot at the grip's end and the string's end at its tip (`sign` +1 up, -1 down).
    SceneObject& Limb(const std::string& name, float sign) {
        SceneObject& pivot = Part(name, model->GetTransform());
        pivot.GetTransform().SetLocalPosition({0, sign * 0.05f, 0});
        SceneObject& end = Part("StringEnd", pivot.GetTransform());
        end.GetTransform().SetLocalPosition({0, sign * 0.36f, -0.14f});
        return end;
    }
    Vec3 TipInModel(const SceneObject& tip) const {
        return model->GetTransform().InverseTransformPoint(tip.GetTransform().Position());
    }
    /// A string piece's two ends in the model's space.
    static std::pair<Vec3, Vec3> Ends(const SceneObject& piece) {
        const Transform& t = piece.GetTransform();
        const Vec3 half = t.LocalRotation() * Vec3(0, 0.5f * t.LocalScale().y, 0);
        return {t.LocalPosition() + half, t.LocalPosition() - half};
    }
    /// Each piece runs from its tip to the nocking point `nock`.
    void ExpectStringTiedTo(const Vec3& nock) const {
        for (const auto& [piece, tip] :
             {std::pair{upperString, upperTip}, {lowerString, lowerTip}}) {
            const auto [a, b] = Ends(*piece);
            const Vec3 t = TipInModel(*tip);
            const bool tipFirst = glm::length(a - t) < glm::length(b - t);
            EXPECT_LT(glm::length((tipFirst ? a : b) - t), 1e-4f) << piece->Name();
            EXPECT_LT(glm::length((tipFirst ? b : a) - nock), 1e-4f) << piece->Name();
        }
    }
    float LimbAngle(const char* name) {
        const Quat q =
            E().FindObject(std::string("Player/Bow/Model/") + name)->GetTransform().LocalRotation();
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w))));
    }

    InputReader* input = nullptr;
    Weapon* bow = nullptr;
    BowDrawView* view = nullptr;
    SceneObject* model = nullptr;
    SceneObject* upperTip = nullptr;
    SceneObject* lowerTip = nullptr;
    SceneObject* upperString = nullptr;
    SceneObject* lowerString = nullptr;
    Vec3 upperTipRest{0};
};

TEST_F(BowDraw, TheStringStaysTiedToTheTipsAndTheDrawPullsItsMiddleBackAndBendsTheLimbs) {
    ExpectStringTiedTo(kNockRest);
    EXPECT_NEAR(LimbAngle("UpperLimb"), 0, 1e-3);

    input->fireHold = true;
    Frames(26);
    // Half a second of a one-second full draw.
    ASSERT_NEAR(view->DrawShown(), 0.5f, 1e-4);
    const Vec3 halfDrawn = kNockRest + Vec3(0, 0, -0.5f * kPull);
    EXPECT_LT(glm::length(view->NockPoint() - halfDrawn), 1e-5f);
    ExpectStringTiedTo(halfDrawn);
    EXPECT_NEAR(LimbAngle("UpperLimb"), 0.5f * kBend, 1e-2);
    EXPECT_NEAR(LimbAngle("LowerLimb"), 0.5f * kBend, 1e-2);
    // The bend brings the tips back towards the archer and in towards the grip.
    const Vec3 tip = TipInModel(*upperTip);
    EXPECT_LT(tip.z, upperTipRest.z - 0.02f);
    EXPECT_LT(tip.y, upperTipRest.y);
    EXPECT_GT(TipInModel(*lowerTip).y, -upperTipRest.y);

    input->fireHold = false;
    Frames(1);
    // Loosed: the string snaps straight and the limbs spring back.
    EXPECT_FLOAT_EQ(view->DrawShown(), 0);
    ExpectStringTiedTo(kNockRest);
    EXPECT_NEAR(LimbAngle("UpperLimb"), 0, 1e-3);
    EXPECT_LT(glm::length(TipInModel(*upperTip) - upperTipRest), 1e-5f);
}

TEST_F(BowDraw, ADroppedDrawLetsTheStringDownWithoutAShot) {
    input->fireHold = true;
    Frames(20);
    EXPECT_GT(view->DrawShown(), 0.3f);
    // The level ends: the draw is dropped from outside.
    bow->shooting = false;
    Frames(1);
    EXPECT_FLOAT_EQ(view->DrawShown(), 0);
    ExpectStringTiedTo(kNockRest);
    EXPECT_EQ(bow->shotsFired, 0);
}

TEST_F(BowDraw, TheRingOnTheFireControlFillsWithTheDrawAndTurnsGoldAtFullDraw) {
    SceneObject& ringObject = Object("DrawRing");
    Widget& ringWidget = ringObject.AddComponent<Widget>();
    SceneObject& fillObject = Part("Fill", ringObject.GetTransform());
    Sprite& fill = fillObject.AddComponent<Sprite>();
    fill.shape = SpriteShape::Ring;
    fill.color = {1, 1, 1, 1};
    DrawRing& ring = ringObject.AddComponent<DrawRing>();
    ring.weapon = bow;
    ring.fill = &fill;
    ring.fullColor = {1, 0.8f, 0.2f, 1};
    Frames(1);
    EXPECT_FLOAT_EQ(ringWidget.alpha, 0) << "no ring without a draw";

    struct Step {
        int frames;
        float arc;  ///< degrees
        bool full;
    };
    input->fireHold = true;
    Frames(1);
    for (const Step& s :
         {Step{25, 180, false}, Step{13, 360 * 0.76f, false}, Step{20, 360, true}}) {
        Frames(s.frames);
        EXPECT_NEAR(fill.arcDegrees, s.arc, 0.1f) << s.frames;
        EXPECT_FLOAT_EQ(ringWidget.alpha, 1);
        EXPECT_EQ(fill.color == ring.fullColor, s.full) << s.arc;
    }
    input->fireHold = false;
    Frames(1);
    EXPECT_FLOAT_EQ(ringWidget.alpha, 0) << "the ring goes with the shot";
    EXPECT_FLOAT_EQ(fill.arcDegrees, 0);
    EXPECT_EQ(fill.color, (Color{1, 1, 1, 1})) << "the next draw starts white again";
}

}  // namespace
