// The content's plan, checked on the files: the scene list, the layer, tag and trigger plan, the
// targets and their chunks, the girl's ragdoll, the player rig's hazards, the object names the
// scripts and tests use, the level table and the girl's clips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include <glm/glm.hpp>

#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/props/PropMeshes.h"
#include "platform/engine/render/MeshAsset.h"
#include "platform/engine/render/MeshLibrary.h"
#include "tests/content/ContentFiles.h"

namespace contenttest {
namespace {

namespace layers = game::layers;

// The order matters: the menu test expects entry p to be scene number p + 1, and the difficulty
// test compares each entry with the one before it.
const std::vector<std::string> kFirstWorld = {"L1",   "L1-2", "L1-3", "L1-4",
                                              "L1-5", "L1-6", "L1-7", "L1-8"};

// The practice scene holds targets and a tuning like a level, so it shares the per-level checks.
// The difficulty test walks kFirstWorld directly and leaves it out.
std::vector<std::string> LevelScenes() {
    std::vector<std::string> out = kFirstWorld;
    out.push_back("Shots");
    return out;
}

// A pair is listed once, in either order, so both orders are compared: Ignored(arrow, chunk) and
// Ignored(chunk, arrow) give the same answer.
bool Ignored(int a, int b) {
    return std::any_of(
        layers::kIgnoredPairs.begin(), layers::kIgnoredPairs.end(), [&](const auto& p) {
            return (p.first == a && p.second == b) || (p.first == b && p.second == a);
        });
}

// Knows three shapes only. A further collider type has to be added both here and in ColliderOf,
// since callers use the first as a guard for the second.
bool HasCollider(const Node& n) {
    return n.Component("BoxCollider") || n.Component("SphereCollider") ||
           n.Component("CapsuleCollider");
}

// The first match in the order box, sphere, capsule, or null when the node has none of them. A
// node with two colliders is judged by that first one alone.
const Json* ColliderOf(const Node& n) {
    for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider"}) {
        if (const Json* c = n.Component(type)) return c;
    }
    return nullptr;
}

// The component alone makes a target. Tag and layer are left out on purpose of this question, so
// that the tests can check them on whatever this finds.
bool IsTarget(const Node& n) {
    return n.Component("BreakableDesctruction") != nullptr;
}

// Looks at the root of each template only, so a target nested inside another template does not
// count as a kind. Sorting makes the result independent of the order in which the templates are
// listed.
std::vector<std::string> TargetTemplates() {
    std::vector<std::string> out;
    for (const std::string& name : TemplateNames()) {
        if (IsTarget(TemplateRoot(name))) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Compares the whole list, order included, because scenes are loaded by number: Init is 0, the
// eight levels are 1 to 8, Menu is 9 and Shots is 10. A scene inserted in the middle would shift
// every number after it.
TEST(ContentSceneList, IsInitThenTheFirstWorldThenMenuThenShots) {
    std::vector<std::string> names;
    const Json project = Project();
    for (const Json& s : project["scenes"]) names.push_back(s["name"]);
    std::vector<std::string> expected = {"Init"};
    expected.insert(expected.end(), kFirstWorld.begin(), kFirstWorld.end());
    expected.push_back("Menu");
    expected.push_back("Shots");
    EXPECT_EQ(names, expected);
}

// Checked in one direction: whatever the game names must exist in the project, while layers or
// tags that only the project has are accepted.
TEST(ContentLayers, NamesMatchTheGamesNumbersAndEveryGameTagIsKnown) {
    const auto projectLayers = ProjectLayers();
    for (const auto& [number, name] : layers::kNamedLayers) {
        // Fatal, because the lookup on the next line needs the number to be present.
        ASSERT_TRUE(projectLayers.count(number)) << number;
        EXPECT_EQ(projectLayers.at(number), name) << number;
    }
    std::set<std::string> tags;
    const Json project = Project();
    for (const Json& t : project["tags"]) tags.insert(t.get<std::string>());
    for (std::string_view tag : game::tags::kAll) {
        if (tag == game::tags::kUntagged || tag == game::tags::kMainCamera)
            continue;  // built into the engine
        EXPECT_TRUE(tags.count(std::string(tag))) << tag;
    }
}

// The kinds of object the plan places, by where they are authored; each must sit on its layer.
TEST(ContentLayers, EveryKindSitsOnItsLayerAndArrowsMeetWhatTheyMust) {
    // One authored object stands for each kind. The target and girl tests below pin every target
    // kind and every limb to a fixed layer, so a single sample can speak for the rest.
    const int target = TemplateRoot("ClayPot").Layer();
    const int girl = TemplateRoot("Girl").Find("Hips")->Layer();
    const int volume = TemplateRoot("ActionCamVolume").Layer();
    const int arrow = TemplateRoot("Arrow").Layer();
    const int ground = TemplateRoot("MeadowStage").Find("Ground")->Layer();
    const int chunk = TemplateRoot("Crate").Find("Front")->Layer();
    const int player = TemplateRoot("PlayerRig").Find("Player")->Layer();
    EXPECT_EQ(arrow, layers::kArrows);
    EXPECT_EQ(player, layers::kPlayer);
    EXPECT_EQ(chunk, layers::kDebris);
    EXPECT_EQ(ground, layers::kDefault);
    struct Case {
        const char* what;
        int layer;
    };
    // Volumes belong in this list although the arrow's ray must not see them: an arrow's body has
    // to meet a volume, but its ray has to pass through it. The mask is checked further down.
    for (const Case& c : {Case{"targets", target}, Case{"girl", girl},
                          Case{"action-camera volumes", volume}, Case{"ground", ground}}) {
        EXPECT_FALSE(Ignored(arrow, c.layer)) << "arrows are cut off from " << c.what;
    }
    // Chunks must not catch the next arrow, and the player walks through volumes.
    EXPECT_TRUE(Ignored(arrow, chunk));
    EXPECT_TRUE(Ignored(player, volume));

    // The mask is a second filter, separate from the ignored pairs, so both have to be kept in
    // step when a layer changes. It holds one bit per layer, hence the conversion of each layer
    // number through Bit.
    const int mask = TemplateRoot("Arrow").Component("ArrowObject")->at("rayMask").get<int>();
    for (int seen : {target, girl, ground}) EXPECT_TRUE(mask & layers::Bit(seen)) << seen;
    for (int unseen : {volume, chunk, arrow, player})
        EXPECT_FALSE(mask & layers::Bit(unseen)) << unseen;
}

// Checks each template from the root outwards: the target itself, its effect, then its chunks. The
// fatal checks stand before the pointers they guard, and a failing one ends the whole test, so
// later kinds go unchecked until it is mended.
TEST(ContentTargets, AreTriggersTaggedBreakAbleWithRealChunksAnEffectAndASound) {
    const auto targets = TargetTemplates();
    // In alphabetical order, to match the sorted list from TargetTemplates. A new kind of target
    // has to be entered here.
    const std::vector<std::string> kinds = {"Apple", "Balloon", "Bottle", "ClayPot", "Crate"};
    EXPECT_EQ(targets, kinds);
    for (const std::string& name : targets) {
        SCOPED_TRACE(name);
        const Node root = TemplateRoot(name);
        // Needs no null check: TargetTemplates returned only names whose root has this component.
        const Json& b = *root.Component("BreakableDesctruction");
        ASSERT_TRUE(b.contains("AutoDestroy"))
            << "the default breaks the target by itself after 2 s";
        EXPECT_FALSE(b["AutoDestroy"].get<bool>());
        EXPECT_EQ(root.Tag(), game::tags::kBreakAble);
        EXPECT_EQ(root.Layer(), 14);
        const Json* collider = ColliderOf(root);
        ASSERT_NE(collider, nullptr);
        // An absent field reads as false, a solid collider, so a target has to state that it is a
        // trigger.
        EXPECT_TRUE(collider->value("isTrigger", false))
            << "arrows pass through targets and break them";
        ASSERT_NE(root.Component("RigidBody"), nullptr);
        // Absent means not kinematic here too. The target must therefore write the field, whereas
        // its chunks, which have to move freely, may leave it out.
        EXPECT_TRUE(root.Component("RigidBody")->value("isKinematic", false));
        ASSERT_NE(root.Component("MeshRenderer"), nullptr);
        ASSERT_NE(root.Component("AudioSource"), nullptr);
        EXPECT_FALSE(root.Component("AudioSource")->value("clip", std::string()).empty());
        ASSERT_TRUE(b.contains("FX"));
        // The paths in FX, Chunks and HidingObjs are all resolved from the target's own root.
        const Node* fx = root.Find(b["FX"].get<std::string>());
        ASSERT_NE(fx, nullptr);
        EXPECT_FALSE(fx->ActiveSelf());
        // One piece would only replace the target by another object; a break needs at least two.
        ASSERT_GE(b["Chunks"].size(), 2u);
        for (const Json& path : b["Chunks"]) {
            const Node* piece = root.Find(path.get<std::string>());
            ASSERT_NE(piece, nullptr) << path;
            // Chunks are authored switched off, like the effect, so that the whole target is not
            // drawn with its pieces inside it.
            EXPECT_FALSE(piece->ActiveSelf()) << path;
            EXPECT_EQ(piece->Layer(), layers::kDebris) << path;
            ASSERT_NE(piece->Component("RigidBody"), nullptr) << path;
            EXPECT_FALSE(piece->Component("RigidBody")->value("isKinematic", false)) << path;
            EXPECT_TRUE(HasCollider(*piece)) << path;
            EXPECT_FALSE(ColliderOf(*piece)->value("isTrigger", false)) << path;
            EXPECT_NE(piece->Component("MeshRenderer"), nullptr) << path;
        }
        // This list is optional: without it the loop runs over an empty array. The paths that are
        // given must lead to a node.
        for (const Json& path : b.value("HidingObjs", Json::array())) {
            EXPECT_NE(root.Find(path.get<std::string>()), nullptr) << path;
        }
    }
}

// Expects an array of at least three numbers in the order x, y, z.
glm::vec3 Vec(const Json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// True when the box from low to high lies inside `box` on all three axes, give or take the
// tolerance. With a tolerance of 0.002 and a minimum of -0.1, low may go down to -0.102.
bool Within(const glm::vec3& low, const glm::vec3& high, const engine::Bounds& box,
            float tolerance) {
    return glm::all(glm::greaterThanEqual(low, box.min - tolerance)) &&
           glm::all(glm::lessThanEqual(high, box.max + tolerance));
}

// A prop whose mesh comes with a pre-cut chunk set breaks into exactly that set: every piece once,
// each at the target's origin (the chunk meshes sit where they were in the whole) with a collider
// on its own piece, no two pieces' colliders overlapping by more than a centimetre (deeper overlaps
// are pushed apart at once and shoot the pieces away), and the target's trigger covers the whole
// prop but for the centimetre above the stand. A balloon is the exception: it pops (below).
TEST(ContentTargets, PropsBreakIntoTheirPreCutChunksWithCollidersOnTheirPieces) {
    // A chunk's collider as two opposite corners, in the frame of the target, which is also the
    // frame of the chunk meshes. That shared frame is what lets the boxes be compared with each
    // other directly.
    struct Box {
        glm::vec3 low, high;
    };
    // Has to come before the lookups by name. A prop whose first piece is not found is skipped as
    // built from primitives, so without the meshes nothing but the count at the end would fail.
    game::RegisterPropMeshes();
    int props = 0;
    for (const std::string& name : TargetTemplates()) {
        SCOPED_TRACE(name);
        const Node root = TemplateRoot(name);
        const std::string whole = root.Component("MeshRenderer")->at("mesh").get<std::string>();
        if (!engine::MeshLibrary::Find(whole + ".0")) continue;  // a target built from primitives
        if (name == "Balloon") continue;
        ++props;
        if (root.object.contains("scale")) {
            // Exact comparison is fine here: equal numbers in the file are read as equal floats,
            // and nothing is computed from them before the check.
            const glm::vec3 scale = Vec(root.object["scale"]);
            EXPECT_TRUE(scale.x == scale.y && scale.y == scale.z)
                << "a prop is scaled evenly (its pieces and colliders scale with it)";
        }
        // The cut set is discovered by name: for a mesh M it is M.0, M.1 and so on up to the first
        // number that is not found. The numbering must therefore run from zero without gaps, or
        // the pieces after a gap are not expected.
        std::set<std::string> expected, used;
        for (int k = 0; engine::MeshLibrary::Find(whole + "." + std::to_string(k)); ++k)
            expected.insert(whole + "." + std::to_string(k));
        std::vector<Box> boxes;
        const Json& b = *root.Component("BreakableDesctruction");
        for (const Json& path : b["Chunks"]) {
            const Node& piece = *root.Find(path.get<std::string>());
            SCOPED_TRACE(piece.path);
            const std::string meshName =
                piece.Component("MeshRenderer")->at("mesh").get<std::string>();
            // A set drops repeats silently, so a piece used twice is caught here by the result of
            // the insertion and not by the comparison of the sets below.
            EXPECT_TRUE(used.insert(meshName).second) << meshName << " twice";
            // The fields must be absent altogether; even a position written as zero fails. An
            // offset would move the piece away from the place its vertices already give it.
            for (const char* field : {"position", "rotation", "scale"})
                EXPECT_FALSE(piece.object.contains(field)) << field;
            const engine::MeshHandle mesh = engine::MeshLibrary::Find(meshName);
            ASSERT_NE(mesh, nullptr) << meshName;
            const engine::Bounds& bounds = mesh->LocalBounds();
            const Json* box = piece.Component("BoxCollider");
            ASSERT_NE(box, nullptr);
            // The file gives centre and full size, the comparisons need corners: on one axis, a
            // centre of 0.10 and a size of 0.04 become 0.08 to 0.12.
            const glm::vec3 centre = Vec(box->at("center")), size = Vec(box->at("size"));
            boxes.push_back({centre - size * 0.5f, centre + size * 0.5f});
            // Measured as a straight-line distance of 2 mm, not axis by axis.
            EXPECT_LT(glm::length(centre - mesh->Data().Centroid()), 2e-3f)
                << "the collider is off its piece's centroid";
            EXPECT_TRUE(Within(boxes.back().low, boxes.back().high, bounds, 2e-3f))
                << "the collider reaches beyond its piece";
            // A lower limit to go with the upper one above: on every axis the collider spans more
            // than a fifth of the piece, so a piece 0.10 wide needs more than 0.02. Without it a
            // tiny box at the centroid would pass.
            EXPECT_TRUE(glm::all(glm::greaterThan(size, bounds.Size() * 0.2f)))
                << "the collider is much smaller than its piece";
        }
        // Equality works both ways: no piece of the cut set is left out, and no mesh from
        // elsewhere is among the chunks.
        EXPECT_EQ(used, expected);
        for (size_t i = 0; i < boxes.size(); ++i) {
            // Starting at i + 1 takes each pair once and keeps a box from being compared with
            // itself.
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                // Per axis, the lower of the two upper ends minus the higher of the two lower
                // ends. Boxes from 0 to 0.10 and from 0.095 to 0.20 overlap by 0.005; boxes that
                // are apart on an axis give a negative number there.
                const glm::vec3 overlap =
                    glm::min(boxes[i].high, boxes[j].high) - glm::max(boxes[i].low, boxes[j].low);
                // The smallest axis is the depth of the overlap. One axis with a gap makes it
                // negative, which rightly passes, since such boxes do not touch at all.
                const float depth = std::min({overlap.x, overlap.y, overlap.z});
                // The allowed centimetre plus half a millimetre of slack.
                EXPECT_LE(depth, 0.0105f) << "the colliders of chunks " << i << " and " << j;
            }
        }
        const engine::Bounds& prop = engine::MeshLibrary::Find(whole)->LocalBounds();
        const Json& trigger = *ColliderOf(root);
        // Centre and size are the fields of a box, so a prop with a cut set needs a box as its
        // trigger.
        const glm::vec3 centre = Vec(trigger.at("center")), half = Vec(trigger.at("size")) * 0.5f;
        const glm::vec3 low = centre - half, high = centre + half;
        // Only the height has slack: the trigger may begin up to 11 mm above the prop's lowest
        // point, but must reach the full extent sideways.
        EXPECT_TRUE(glm::all(glm::lessThanEqual(low, prop.min + glm::vec3(0, 0.011f, 0))))
            << "the trigger leaves part of the prop out";
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(high, prop.max)))
            << "the trigger leaves part of the prop out";
        // The other side of the same limit. For a prop whose lowest point is at zero, the
        // trigger's underside has to lie between 1 mm below and 11 mm above it.
        EXPECT_GT(low.y, -0.001f) << "a standing prop's trigger reaches into its stand";
    }
    // Guards against an empty run: the loop skips some targets, and if it skipped all of them
    // every check above would pass unseen.
    EXPECT_EQ(props, 3) << "pot, bottle and apple";
}

// A balloon pops: no piece of its skin is left to shatter, only its knot and string fall.
TEST(ContentTargets, ABalloonPopsAndOnlyItsKnotAndStringFall) {
    const Node root = TemplateRoot("Balloon");
    const Json& b = *root.Component("BreakableDesctruction");
    for (const Json& path : b["Chunks"]) {
        const Node& piece = *root.Find(path.get<std::string>());
        const std::string meshName = piece.Component("MeshRenderer")->at("mesh").get<std::string>();
        // Both are plain primitives. A piece cut from the skin would carry a mesh name with a
        // number after a dot and fail here.
        EXPECT_TRUE(meshName == "Sphere" || meshName == "Cylinder")
            << piece.path << ": " << meshName;
    }
    const Node* fx = root.Find(b["FX"].get<std::string>());
    ASSERT_NE(fx, nullptr);
    EXPECT_NE(fx->Find("Puff"), nullptr);
}

// A break's effect is layered (flakes, dust, glints, juice, a puff), and each layer is one burst,
// there whole at the moment of the break: a stream would keep spraying where the target stood, and
// would hardly show during the near-still bullet time that follows a break.
TEST(ContentTargets, EveryBreakEffectIsLayeredBurstsThatEndByThemselves) {
    for (const std::string& name : TargetTemplates()) {
        SCOPED_TRACE(name);
        const Node root = TemplateRoot(name);
        const Node* fx =
            root.Find(root.Component("BreakableDesctruction")->at("FX").get<std::string>());
        ASSERT_NE(fx, nullptr);
        // Counts particle systems. Within this loop the name hides the namespace alias for the
        // collision layers.
        int layers = 0;
        Visit(*fx, [&](const Node& n) {
            const Json* p = n.Component("ParticleSystem");
            // Leaves only the visitor for this node; the walk goes on, so plain grouping nodes in
            // the effect are allowed.
            if (!p) return;
            ++layers;
            // The fallbacks are chosen so that silence fails: an absent emissionRate reads as 10
            // and an absent burst as 0. Each layer has to write both fields.
            EXPECT_EQ(p->value("emissionRate", 10.0f), 0.0f) << n.path << " streams";
            EXPECT_GT(p->value("burst", 0), 0) << n.path << " shows nothing at the break";
        });
        EXPECT_GE(layers, 2) << "a break is more than one kind of particle";
    }
}

// A limb is any node with a rigid body. The walk checks each one, and the total afterwards catches
// a limb that lost its body and so was passed over.
TEST(ContentGirl, EveryLimbIsSolidKinematicTaggedPlayerObjectAndJointedToItsParent) {
    const Node girl = TemplateRoot("Girl");
    ASSERT_NE(girl.Component("PlayerObject"), nullptr);
    ASSERT_NE(girl.Component("Animator"), nullptr);
    int limbs = 0;
    Visit(girl, [&](const Node& n) {
        if (!n.Component("RigidBody")) return;
        SCOPED_TRACE(n.path);
        ++limbs;
        EXPECT_EQ(n.Tag(), game::tags::kPlayerObject);
        EXPECT_EQ(n.Layer(), 9);
        EXPECT_TRUE(n.Component("RigidBody")->value("isKinematic", false));
        // Inside the visitor a fatal check returns from this one call, so the remaining limbs are
        // still examined. It protects the dereference on the next line.
        ASSERT_TRUE(HasCollider(n));
        EXPECT_FALSE(ColliderOf(n)->value("isTrigger", false)) << "the hit ray ignores triggers";
        // The hips are the root of the ragdoll and have no limb above them. The path arithmetic
        // below relies on this exit too: for "Girl/Hips" the last slash is at 4, and 4 - 5 would
        // wrap round to a huge length.
        if (n.path == "Girl/Hips") return;
        // Either kind of joint will do; the result is null only when the limb has neither.
        const Json* joint =
            n.Component("BallJoint") ? n.Component("BallJoint") : n.Component("HingeJoint");
        ASSERT_NE(joint, nullptr);
        // Cuts off the leading "Girl/", five characters, and the limb's own name. In
        // "Girl/Hips/A/B" the last slash is at 11, so 11 - 5 = 6 characters from position 5 give
        // "Hips/A", the form in which connectedBody names its body.
        const std::string parent =
            n.path.substr(std::string("Girl/").size(), n.path.rfind('/') - 5);
        EXPECT_EQ(joint->at("connectedBody").get<std::string>(), parent);
    });
    // Head, torso, pelvis, two arms, forearms, hands, thighs, shins and feet.
    EXPECT_EQ(limbs, 15);
    // Every collider of the girl is a limb's: none without a body that the ragdoll would leave
    // behind.
    Visit(*girl.Find("Hips"), [&](const Node& n) {
        if (HasCollider(n)) {
            EXPECT_NE(n.Component("RigidBody"), nullptr) << n.path;
        }
    });
}

TEST(ContentPlayerRig, KeepsTheActionCameraOffAndThePoolUnscaledAtAnIndexOtherThanZero) {
    const Node rig = TemplateRoot("PlayerRig");
    const Node* cam = rig.Find("ActionCam");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->Tag(), game::tags::kMainCamera);
    EXPECT_FALSE(cam->ActiveSelf()) << "an active action camera wins the main-camera choice";
    // Tests for the field itself, so even a scale of one may not be written. A scale on the rig or
    // on the pool would carry over to the objects hanging beneath them.
    EXPECT_FALSE(rig.object.contains("scale"));
    const Node* poolNode = rig.Find("ArrowPool");
    ASSERT_NE(poolNode, nullptr);
    EXPECT_FALSE(poolNode->object.contains("scale"));
    const Json& pools = poolNode->Component("ObjectPool")->at("pools");
    const Node* bow = rig.Find("Player/CameraRig/Main Camera/Weapons/Pivot/Bow");
    ASSERT_NE(bow, nullptr);
    // The bow names its pool by position in the list, so reordering the pools without changing
    // this number would make it shoot something else. The check on the template below ties the two
    // together.
    const int index = bow->Component("Weapon")->at("projectilePoolIndex").get<int>();
    EXPECT_NE(index, 0);
    // Fatal, so that the list is not read beyond its end in the lines below.
    ASSERT_LT(index, static_cast<int>(pools.size()));
    EXPECT_EQ(pools[index]["template"], "Arrow");
    EXPECT_GE(pools[index]["size"].get<int>(), 30);

    const Json& player = *rig.Find("Player")->Component("FPSPlayer");
    // The field may be absent, which counts as true; only an explicit false fails.
    EXPECT_TRUE(player.value("removeTemplateRoot", true));
    int sources = 0;
    // Component gives a single match, so it cannot tell one audio source from two. The list is
    // counted directly, each comparison adding 0 or 1.
    for (const Json& c : rig.Find("Player")->components) sources += c["type"] == "AudioSource";
    EXPECT_GE(sources, 2);
    EXPECT_NE(rig.Find("NPC Manager"), nullptr);
}

TEST(ContentPlayerRig, EveryZoomStartsTheSameAndFireHasAFaceBesideTheSlider) {
    const Node rig = TemplateRoot("PlayerRig");
    const Node* bow = rig.Find("Player/CameraRig/Main Camera/Weapons/Pivot/Bow");
    const Node* slider = rig.Find("TouchRig/ZoomSlider");
    ASSERT_TRUE(bow && slider);
    // The zoom-out puts the slider back at its maximum: a first zoom at the bow's own field of
    // view must look the same, and both must magnify the 60 degree view clearly.
    const float maximum = slider->Component("Slider")->at("maxValue").get<float>();
    // At 45 degrees the picture is enlarged by tan 30 / tan 22.5, about 1.39 times, compared with
    // 60 degrees. A larger maximum would make the start of a zoom hard to notice.
    EXPECT_LE(maximum, 45);
    EXPECT_EQ(bow->Component("Weapon")->at("zoomFOV").get<float>(), maximum);
    // Zooming hides the large face it names; the small one lives with the slider, so it shows
    // exactly while zoomed; both belong to the one "Fire" button.
    const Json& zoom = *slider->Component("ZoomManager");
    const Json& faces = rig.Find("TouchRig/Fire")->Component("TouchButton")->at("faces");
    EXPECT_EQ(zoom["FireButton"], "TouchRig/Fire/Face");
    // The arrays are compared in order, so the large face has to stay first.
    EXPECT_EQ(faces, Json::array({"TouchRig/Fire/Face", "TouchRig/ZoomSlider/FireFace"}));
    EXPECT_NE(rig.Find("TouchRig/Fire/Face")->Component("Sprite"), nullptr);
    EXPECT_NE(rig.Find("TouchRig/ZoomSlider/FireFace")->Component("Sprite"), nullptr);
}

// The bow in the hands shows its draw (the arrow on the string and the string's middle pulled back
// together, the limbs bent), and both fire faces carry a ring filled by that same bow.
TEST(ContentPlayerRig, TheBowAndBothFireFacesShowTheDraw) {
    // Serves both as the path for finding the bow and as the value the components must hold,
    // because their references are written from the rig's root as well.
    const std::string bowPath = "Player/CameraRig/Main Camera/Weapons/Pivot/Bow";
    const Node rig = TemplateRoot("PlayerRig");
    const Node* model = rig.Find(bowPath + "/Model");
    ASSERT_NE(model, nullptr);
    const Json* view = model->Component("WeaponView");
    const Json* draw = model->Component("BowDrawView");
    ASSERT_TRUE(view && draw);
    EXPECT_EQ(view->at("weapon"), bowPath);
    EXPECT_EQ(draw->at("weapon"), bowPath);
    EXPECT_EQ(view->at("drawDistance"), draw->at("drawDistance"))
        << "the arrow and the string's middle must come back together";
    EXPECT_GT(draw->at("limbBend").get<float>(), 0);
    for (const char* field :
         {"upperLimb", "lowerLimb", "upperTip", "lowerTip", "upperString", "lowerString"}) {
        // Each field holds a path from the rig's root; renaming or moving a part of the bow means
        // changing the path here too.
        EXPECT_NE(rig.Find(draw->at(field).get<std::string>()), nullptr) << field;
    }
    const Node* arrow = rig.Find(view->at("nockedArrow").get<std::string>());
    ASSERT_NE(arrow, nullptr);
    for (const char* part : {"Shaft", "Head", "Vane0", "Vane1", "Vane2"})
        EXPECT_NE(arrow->Find(part), nullptr) << part;
    for (const std::string face : {"TouchRig/Fire/Face", "TouchRig/ZoomSlider/FireFace"}) {
        const Node* ring = rig.Find(face + "/DrawRing");
        ASSERT_NE(ring, nullptr) << face;
        const Json* component = ring->Component("DrawRing");
        ASSERT_NE(component, nullptr) << face;
        EXPECT_EQ(component->at("weapon"), bowPath) << face;
        const Node* fill = rig.Find(component->at("fill").get<std::string>());
        ASSERT_NE(fill, nullptr) << face;
        // The fill has to be a ring itself, not just any sprite found at that path.
        EXPECT_EQ(fill->Component("Sprite")->at("shape"), "Ring") << face;
    }
}

TEST(ContentStage, HasNoInvisibleWalls) {
    // Every solid collider of the stage belongs to something the player can see: its own
    // object, the one it hangs under or one of its parts is drawn.
    const Node stage = TemplateRoot("MeadowStage");
    // True if the node or anything beneath it has a mesh. It is a std::function because the lambda
    // has to call itself by name.
    std::function<bool(const Node&)> drawnBelow = [&](const Node& node) {
        if (node.Component("MeshRenderer")) return true;
        for (const Node& child : node.children) {
            if (drawnBelow(child)) return true;
        }
        return false;
    };
    // Goes down the tree and hands each child one fact, whether its direct parent is drawn.
    // Colliders are judged on the way, triggers excepted.
    std::function<void(const Node&, bool)> walk = [&](const Node& node, bool parentDrawn) {
        const bool drawn = node.Component("MeshRenderer") != nullptr;
        for (const Json& c : node.components) {
            const std::string type = c["type"];
            // Matches by part of the type's name, so collider shapes beyond the three known to
            // HasCollider are covered as well.
            if (type.find("Collider") == std::string::npos || c.value("isTrigger", false)) continue;
            EXPECT_TRUE(parentDrawn || drawnBelow(node))
                << node.path << " has an invisible " << type;
        }
        // Passes on this node's own mesh only, not what it was told about its parent. A collider
        // two levels below a drawn object, with an undrawn node between them, is therefore
        // reported unless it or something beneath it is drawn.
        for (const Node& child : node.children) walk(child, drawn);
    };
    walk(stage, false);
}

TEST(ContentPlayerRig, EveryDisplayTemplateExistsWithTwoTextDisplays) {
    const Node rig = TemplateRoot("PlayerRig");
    const Json& player = *rig.Find("Player")->Component("FPSPlayer");
    for (const char* field :
         {"healthGuiObj", "hungerGuiObj", "thirstGuiObj", "helpGuiObj", "ammoGuiObj"}) {
        SCOPED_TRACE(field);
        ASSERT_TRUE(player.contains(field));
        int displays = 0;
        // The displays may sit anywhere in the template, so the whole tree is counted. The
        // temporary root lives until the visit is over.
        Visit(TemplateRoot(player[field].get<std::string>()),
              [&](const Node& n) { displays += n.Component("TextDisplay") != nullptr; });
        EXPECT_GE(displays, 2);
    }
    // Unlike the text displays, the image has to be on the template's root.
    for (const char* field : {"CrosshairGuiObj", "hitmarkerGuiObj"}) {
        EXPECT_NE(TemplateRoot(player[field].get<std::string>()).Component("ScreenImage"), nullptr)
            << field;
    }
    for (const char* field : {"levelLoadFadeObj", "painFadeObj"}) {
        EXPECT_FALSE(TemplateRoot(player[field].get<std::string>()).components.empty()) << field;
    }
}

TEST(ContentNames, LevelObjectsThatScriptsAndTestsUseExist) {
    const Node screens = TemplateRoot("LevelScreens");
    const Node rig = TemplateRoot("PlayerRig");
    // Paths from the root of the screens. Renaming or moving one of these nodes means updating
    // this list together with whatever looks it up.
    for (const char* path :
         {"HUD/Counters/ArrowsLabel", "HUD/Counters/TargetLabel", "GemButtons/BlueGemButton",
          "GemButtons/PurpleGemButton", "GameOverPanel/RetryButton", "GameOverPanel/LobbyButton",
          "GirlHitMessage", "PausePanel/ResumeButton", "PausePanel/RetryButton",
          "PausePanel/LobbyButton", "LevelCompletedPanel/LobbyButton",
          "LevelCompletedPanel/NextButton", "ArrowsOverPanel/RetryButton",
          "ArrowsOverPanel/LobbyButton", "RatePrompt/RateDialog/RateUsButton",
          "RatePrompt/RateDialog/RateLaterButton"}) {
        EXPECT_NE(screens.Find(path), nullptr) << path;
    }
    // These must be active as authored, not merely present.
    for (const char* button : {"Fire", "Zoom", "Use", "Pause", "Bullet Time"}) {
        const Node* b = rig.Find(std::string("TouchRig/") + button);
        ASSERT_NE(b, nullptr) << button;
        EXPECT_TRUE(b->ActiveSelf()) << button;
        EXPECT_NE(b->Component("TouchButton"), nullptr) << button;
    }
    EXPECT_NE(rig.Find("TouchRig/ZoomSlider")->Component("ZoomManager"), nullptr);
    // Every level holds the rig, the screens (with the rate prompt) and its tuning.
    for (const std::string& level : LevelScenes()) {
        std::set<std::string> templates;
        // Gathers the templates of the scene's root objects, so a rig or screen tucked under
        // another object would count as lacking.
        for (const Node& n : SceneRoots(level)) templates.insert(n.templateName);
        for (const char* t : {"PlayerRig", "LevelScreens", "LevelTuning", "Girl", "AudioRig"}) {
            EXPECT_TRUE(templates.count(t)) << level << " lacks " << t;
        }
    }
}

TEST(ContentNames, TheMenuHasItsButtonsAndPracticeOpensShots) {
    // Keyed by object name, for the lookups that follow. Of two roots with the same name the later
    // one would replace the earlier.
    std::map<std::string, Node> roots;
    for (Node& n : SceneRoots("Menu")) roots[n.object["name"]] = n;
    for (const char* name :
         {"LoadingObj", "ScrollViewContainer", "ScrollSlider", "RateButton", "MoreGamesButton",
          "VideoAdButton", "PracticeButton", "SettingsButton", "SettingsPanel"}) {
        EXPECT_TRUE(roots.count(name)) << name;
    }
    EXPECT_NE(roots.at("SettingsPanel").Find("VolumeSlider"), nullptr);
    const Json& manager = *roots.at("LevelsManager").Component("LevelsManager");
    // Stays at -1 when no scene has the name, so that the comparison at the end fails instead of
    // matching scene 0.
    int shots = -1;
    const Json scenes = Project()["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i]["name"] == "Shots") shots = static_cast<int>(i);
    }
    // Button n (at position n - 1) is named "B" + n and so loads scene number n: level n.
    ASSERT_EQ(manager["Levels"].size(), kFirstWorld.size());
    for (size_t p = 0; p < kFirstWorld.size(); ++p) {
        // Only the last part of the path is compared. For p = 0 the path has to end in B1, and
        // scene 1 has to be L1.
        const std::string path = manager["Levels"][p].get<std::string>();
        const std::string name = "B" + std::to_string(p + 1);
        EXPECT_EQ(path.substr(path.rfind('/') + 1), name);
        EXPECT_EQ(scenes[p + 1]["name"], kFirstWorld[p]);
        EXPECT_NE(roots.at("ScrollViewContainer").Find("Content/" + name), nullptr) << name;
    }
    const Json& click = roots.at("PracticeButton").Component("Button")->at("onClick").at(0);
    EXPECT_EQ(click["method"], "FadeAndLoadLevel");
    // The argument is a scene number, so it has to follow whenever the scene list changes; with
    // the list checked above it is 10.
    EXPECT_EQ(click["arg"].get<int>(), shots);
}

// The two numbers as the level's file gives them, before the five arrows that are added at the
// start.
struct Tuning {
    int arrows = 0;
    int targets = 0;
};

// Reads the level's own overrides, not the defaults of the tuning template, so a level has to
// write both numbers itself. The first tuning found is the one used.
Tuning TuningOf(const std::string& level) {
    const Json scene = Scene(level);
    for (const Json& o : scene["objects"]) {
        if (o.value("template", std::string()) == "LevelTuning") {
            const Json& t = o["overrides"][":LevelPrefsManager"];
            return {t["ThisMaxArrow"].get<int>(), t["ThisMaxTargets"].get<int>()};
        }
    }
    // Not a fatal check, since those can only be used in functions that return nothing. The zeros
    // returned afterwards let the caller go on to its own comparisons.
    ADD_FAILURE() << level << " has no level tuning";
    return {};
}

TEST(ContentLevels, EachLevelCountsItsTargetsAndGivesAtLeastAsManyArrows) {
    for (const std::string& level : LevelScenes()) {
        SCOPED_TRACE(level);
        int targets = 0;
        for (const Node& root : SceneRoots(level)) {
            // Visits whole trees, so targets nested under other objects count too. Checking the
            // layer here as well covers targets as placed in the scene, not only their templates.
            Visit(root, [&](const Node& n) {
                if (!IsTarget(n)) return;
                ++targets;
                EXPECT_EQ(n.Layer(), 14) << n.path;
            });
        }
        // The written target number must be exact, while the arrows only need to suffice: with 6
        // targets, 1 written arrow is enough, as 1 + 5 = 6.
        const Tuning t = TuningOf(level);
        EXPECT_EQ(t.targets, targets);
        // The tuning adds 5 arrows at the level's start.
        EXPECT_GE(t.arrows + 5, t.targets);
    }
}

// Compares neighbouring levels only: targets may not fall and spare arrows may not rise. Going
// from 5 arrows and 4 targets to 5 and 5 takes the spare from 6 to 5, which is allowed.
TEST(ContentLevels, DifficultyRisesThroughTheFirstWorld) {
    Tuning previous = TuningOf(kFirstWorld[0]);
    int spareDrops = 0;
    for (size_t i = 1; i < kFirstWorld.size(); ++i) {
        const Tuning t = TuningOf(kFirstWorld[i]);
        EXPECT_GE(t.targets, previous.targets) << kFirstWorld[i];
        EXPECT_LE(t.arrows + 5 - t.targets, previous.arrows + 5 - previous.targets)
            << kFirstWorld[i];
        // Adds 1 when the spare arrows strictly fall. The five extra arrows are the same on both
        // sides and so cancel out.
        spareDrops += (t.arrows - t.targets) < (previous.arrows - previous.targets);
        previous = t;
    }
    // Levels may tie under the rules above, so a flat world would pass them; at least four of the
    // seven steps have to be truly tighter.
    EXPECT_GE(spareDrops, 4);
}

// --- The girl's clips ---------------------------------------------------------------------------

const std::vector<std::string> kPoseTriggers = {"CanCan",     "PushUps",        "TPose",
                                                "JumpingUp",  "SittingPose1",   "ArmRightUpInAir",
                                                "JazzDance",  "ChickenDance",   "DancePose1",
                                                "DancePose2", "BellyDanceFull", "SittingPose2",
                                                "LyingPose1", "LyingPose2",     "StrongGesture",
                                                "FIghtIdle",  "HipHopDance",    "RightArmGestureUp",
                                                "Dribble",    "BellyDance100F", "StandingIdle1"};

// The largest difference in any one component, not a length: (0, 0, 0) and (0.1, -0.3, 0) give
// 0.3. The second value must have at least as many components as the first.
double Distance(const Json& a, const Json& b) {
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(a[i].get<double>() - b[i].get<double>()));
    return d;
}

TEST(ContentClips, TheControllerHasAnIdleEntryAndAStateForEveryPoseTrigger) {
    const Json controller = ReadContent("animations/Girl.controller.json");
    EXPECT_EQ(TemplateRoot("Girl").Component("Animator")->at("controller"), "Girl");
    std::set<std::string> states;
    for (const Json& s : controller["states"]) states.insert(s["name"].get<std::string>());
    EXPECT_TRUE(states.count(controller["entry"].get<std::string>()));
    std::map<std::string, std::string> triggers;
    for (const Json& t : controller["triggers"]) triggers[t["name"]] = t["state"];
    for (const std::string& trigger : kPoseTriggers) {
        // Comes first because the square brackets below would add an empty entry to the map for an
        // unknown trigger.
        ASSERT_TRUE(triggers.count(trigger)) << trigger;
        EXPECT_TRUE(states.count(triggers[trigger])) << trigger;
        // A pose that led back to the entry state would look the same as the idle.
        EXPECT_NE(triggers[trigger], controller["entry"].get<std::string>()) << trigger;
    }
}

TEST(ContentClips, EveryClipMovesTheGirlsJointsAndJoinsItsEndToItsStart) {
    const Node girl = TemplateRoot("Girl");
    const Json controller = ReadContent("animations/Girl.controller.json");
    for (const Json& state : controller["states"]) {
        const std::string clipName = state["clip"].get<std::string>();
        SCOPED_TRACE(clipName);
        const Json clip = ReadContent("animations/" + clipName + ".clip.json");
        const double length = clip["length"].get<double>();
        int moving = 0;
        for (const Json& track : clip["tracks"]) {
            const std::string path = track["path"].get<std::string>();
            const Node* bone = girl.Find(path);
            ASSERT_NE(bone, nullptr) << path;
            // Ties the clips to the ragdoll: a track may only move a node that has a body, which
            // the limb test above limits to fifteen.
            EXPECT_NE(bone->Component("RigidBody"), nullptr)
                << path << " is not a joint of the ragdoll";
            for (const char* channel : {"rotation", "position"}) {
                // A track may carry either channel or both; the one it lacks is passed over.
                if (!track.contains(channel)) continue;
                const Json& keys = track[channel];
                // Fatal, since the first and last keys are read below.
                ASSERT_FALSE(keys.empty());
                double spread = 0;
                // Measured from the first key, so a channel that leaves its start and comes back
                // still counts as moving, although its two ends are equal.
                for (const Json& k : keys)
                    spread = std::max(spread, Distance(k["value"], keys[0]["value"]));
                moving += spread > 1e-3;
                // A state without the field counts as looping. One that states it does not loop
                // may end in another pose than it began with.
                if (state.value("loop", true)) {
                    // The last key has to sit at the very end of the clip; only then does
                    // comparing it with the first key say anything about the moment the loop
                    // joins.
                    EXPECT_NEAR(keys.back()["time"].get<double>(), length, 1e-6) << path;
                    EXPECT_LT(Distance(keys.back()["value"], keys.front()["value"]), 1e-6)
                        << path << " " << channel << " jumps where the loop joins";
                }
            }
        }
        // Single channels may stand still; the clip as a whole needs one that changes by more than
        // a thousandth.
        EXPECT_GT(moving, 0) << "a clip that moves nothing";
    }
}

}  // namespace
}  // namespace contenttest
