// Scene files author every physics class and field, and authored values act.
#include "platform/engine/core/Log.h"
#include "tests/physics/PhysicsFixture.h"

using namespace physicstest;

namespace {

/// A ragdoll-ish prop: a body with a child box, a trigger sphere and a capsule limb joined to it.
const char* kScene = R"({
  "objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Prop", "layer": 4, "position": [0, 3, 0],
     "components": [{"type": "RigidBody", "mass": 2.5, "drag": 0.25, "angularDrag": 0.5,
                     "maxAngularVelocity": 3, "useGravity": false, "isKinematic": false,
                     "continuousCollision": true, "centerOfMass": [0, 0.1, 0]},
                    {"type": "SphereCollider", "radius": 0.75, "isTrigger": true}],
     "children": [
       {"name": "Base", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [1, 0.5, 2], "center": [0, -0.25, 0]}]},
       {"name": "Arm", "position": [1, 0, 0],
        "components": [{"type": "RigidBody", "isKinematic": true},
                       {"type": "CapsuleCollider", "radius": 0.1, "height": 0.8, "direction": 0},
                       {"type": "HingeJoint", "connectedBody": "Prop", "anchor": [-0.4, 0, 0],
                        "axis": [0, 0, 1], "useLimits": true, "limitMin": -20, "limitMax": 35}]},
       {"name": "Hand", "position": [2, 0, 0],
        "components": [{"type": "RigidBody"},
                       {"type": "BallJoint", "connectedBody": "Prop/Arm", "anchor": [-0.5, 0, 0],
                        "connectedAnchor": [0.4, 0, 0], "autoConfigureConnectedAnchor": false,
                        "swingLimit": 25, "twistMin": -5, "twistMax": 15}]}
     ]}
  ]
})";

}  // namespace

// Loads the scene and reads back each authored value through the components. Links between objects
// are checked by address, so a reference to another body of the same kind would fail.
TEST_F(PhysicsTest, SceneFileAuthorsEveryPhysicsClassAndField) {
    E().StartSceneFromJson(Json::parse(kScene));
    SceneObject& prop = *E().FindObject("Prop");
    auto& body = *prop.GetComponent<RigidBody>();
    EXPECT_EQ(body.Mass(), 2.5f);
    EXPECT_EQ(body.drag, 0.25f);
    EXPECT_EQ(body.angularDrag, 0.5f);
    EXPECT_EQ(body.maxAngularVelocity, 3.0f);
    EXPECT_FALSE(body.UseGravity());
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_TRUE(body.ContinuousCollision());
    // Exact comparison works for 0.1 too, provided the number in the file is rounded to the same
    // float as the literal.
    EXPECT_EQ(body.CenterOfMass(), Vec3(0, 0.1f, 0));
    auto& sphere = *prop.GetComponent<SphereCollider>();
    EXPECT_EQ(sphere.Radius(), 0.75f);
    EXPECT_TRUE(sphere.IsTrigger());
    auto& base = *E().FindObject("Prop/Base")->GetComponent<BoxCollider>();
    EXPECT_EQ(base.Size(), Vec3(1, 0.5f, 2));
    EXPECT_EQ(base.Center(), Vec3(0, -0.25f, 0));
    // Base has no body of its own, so its collider must attach to the one on its parent.
    EXPECT_EQ(base.AttachedRigidbody().Get(), &body);
    SceneObject& arm = *E().FindObject("Prop/Arm");
    auto& capsule = *arm.GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.Radius(), 0.1f);
    EXPECT_EQ(capsule.Height(), 0.8f);
    // A new capsule has direction 1, so reading 0 shows that the value came from the file.
    EXPECT_EQ(capsule.Direction(), 0);
    EXPECT_TRUE(arm.GetComponent<RigidBody>()->IsKinematic());
    // The arm's capsule belongs to the arm's own body, not to the prop's.
    EXPECT_EQ(capsule.AttachedRigidbody().Get(), arm.GetComponent<RigidBody>());
    auto& hinge = *arm.GetComponent<HingeJoint>();
    // The file gives only the object's name or path; loading must turn it into the RigidBody on
    // that object.
    EXPECT_EQ(hinge.connectedBody.Get(), &body);
    EXPECT_EQ(hinge.anchor, Vec3(-0.4f, 0, 0));
    EXPECT_EQ(hinge.axis, Vec3(0, 0, 1));
    EXPECT_TRUE(hinge.useLimits);
    EXPECT_EQ(hinge.limitMin, -20.0f);
    EXPECT_EQ(hinge.limitMax, 35.0f);
    auto& ball = *E().FindObject("Prop/Hand")->GetComponent<BallJoint>();
    EXPECT_EQ(ball.connectedBody.Get(), arm.GetComponent<RigidBody>());
    EXPECT_EQ(ball.connectedAnchor, Vec3(0.4f, 0, 0));
    EXPECT_FALSE(ball.autoConfigureConnectedAnchor);
    EXPECT_EQ(ball.swingLimit, 25.0f);
    EXPECT_EQ(ball.twistMin, -5.0f);
    EXPECT_EQ(ball.twistMax, 15.0f);
}

// Checks that loaded values reach the simulation and are not merely stored.
TEST_F(PhysicsTest, AuthoredBodyBehavesAsAuthored) {
    E().StartSceneFromJson(Json::parse(kScene));
    auto& body = *E().FindObject("Prop")->GetComponent<RigidBody>();
    // The sideways speed gives drag something to act on, while the vertical speed stays free to
    // show whether gravity is off.
    body.SetVelocity({4, 0, 0});
    // The decay expected below needs exactly one physics step per frame, with the speed multiplied
    // by 1 - drag * kStep in each of ten steps.
    Frames(10);
    // No gravity, drag 0.25.
    EXPECT_NEAR(body.Velocity().x, 4 * std::pow(1 - 0.25f * kStep, 10.0f), 1e-3f);
    EXPECT_NEAR(body.Velocity().y, 0, 1e-5f);
    // The hand hangs on the kinematic arm: its joint holds nothing yet, so it falls.
    EXPECT_LT(E().FindObject("Prop/Hand")->GetTransform().Position().y, 2.9f);
    RaycastHit hit;
    // From under the prop, skipping its trigger sphere: the child box is its underside.
    ASSERT_TRUE(Physics::Raycast(E().FindObject("Prop")->GetTransform().Position() + Vec3(0, -2, 0),
                                 {0, 1, 0}, hit, 10, kDefaultRaycastLayers, QueryTriggers::Ignore));
    // The hit names the child that carries the collider, not the object that carries the body.
    EXPECT_EQ(hit.collider->Object().Name(), "Base");
}

// The same limits are tested on two paths: a scene file with a bad value must throw LoadError,
// while a setter called by code must log an error and keep the old value.
TEST_F(PhysicsTest, AuthoredValuesOutOfTheirDomainFailTheLoadAndCodeGetsAnErrorLine) {
    struct Case {
        const char* component;
        // Path of the bad value inside the document, with array positions as numbers.
        const char* where;
        // Start of the reason that follows the path; it may leave out the end of the message, as
        // the angularDrag row does.
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "RigidBody", "mass": -1})", "/objects/0/components/0/mass",
         "expected a number above 0, not -1"},
        {R"({"type": "RigidBody", "angularDrag": -2})", "/objects/0/components/0/angularDrag",
         "expected a number of at least 0"},
        {R"({"type": "CapsuleCollider", "direction": 5})", "/objects/0/components/0/direction",
         "expected an integer from 0 to 2, not 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The nested braces make objects and components arrays of one element, which is why each
        // expected path has index 0 twice.
        const Json doc = {
            {"objects", {{{"name", "Odd"}, {"components", {Json::parse(c.component)}}}}}};
        try {
            E().StartSceneFromJson(doc);
            // Reached only if the load accepted the bad value.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            // Path and reason are searched as one string, so a right reason given for the wrong
            // field does not pass.
            EXPECT_NE(std::string(e.what()).find(std::string(c.where) + ": " + c.expected),
                      std::string::npos)
                << e.what();
        }
    }
    // Game code setting a bad value at run time is refused with an error line.
    E().StartSceneFromJson(Json::parse(R"({"objects": [{"name": "Odd", "components": [
        {"type": "RigidBody"}, {"type": "CapsuleCollider"}]}]})"));
    SceneObject& odd = *E().FindObject("Odd");
    // The capture must exist before the setters run, because it is what collects their error
    // lines.
    LogCapture capture;
    ErrorLog::SetEchoToStderr(false);
    odd.GetComponent<RigidBody>()->SetMass(-1);
    odd.GetComponent<CapsuleCollider>()->SetDirection(5);
    // Restored before the assertion below, which leaves the test at once on failure and would
    // otherwise keep the echo off for later tests.
    ErrorLog::SetEchoToStderr(true);
    // One line per refused call and no more; the assertion also protects the two index accesses
    // that follow.
    ASSERT_EQ(capture.Errors().size(), 2u);
    EXPECT_NE(capture.Errors()[0].find("mass"), std::string::npos);
    EXPECT_NE(capture.Errors()[1].find("direction"), std::string::npos);
    // Both refused calls leave the defaults in place: mass 1 and direction 1.
    EXPECT_EQ(odd.GetComponent<RigidBody>()->Mass(), 1.0f);
    EXPECT_EQ(odd.GetComponent<CapsuleCollider>()->Direction(), 1);
}
