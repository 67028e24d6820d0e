"""The girl: an articulated figure of primitives, a ragdoll of kinematic bodies and joints, and
her animation controller with a keyframed clip for every pose trigger of the levels.

Each bone is an object whose origin is its joint (the pivot the clips turn), carrying the bone's
body, collider and joint; its look is a child object without collider, so a clip that turns the
bone turns what hangs from it. Rotations are Euler degrees (y, then x, then z applied last-first
as the scene files read them); a bone at rest hangs along its parent's -Y.
"""

from parts import *  # noqa: F401,F403

# Bone paths from the girl's root, for the clips.
HIPS = "Hips"
SPINE = "Hips/Spine"
HEAD = "Hips/Spine/Head"
ARM_L = "Hips/Spine/UpperArm.L"
FORE_L = "Hips/Spine/UpperArm.L/ForeArm.L"
HAND_L = "Hips/Spine/UpperArm.L/ForeArm.L/Hand.L"
ARM_R = "Hips/Spine/UpperArm.R"
FORE_R = "Hips/Spine/UpperArm.R/ForeArm.R"
HAND_R = "Hips/Spine/UpperArm.R/ForeArm.R/Hand.R"
THIGH_L = "Hips/Thigh.L"
SHIN_L = "Hips/Thigh.L/Shin.L"
FOOT_L = "Hips/Thigh.L/Shin.L/Foot.L"
THIGH_R = "Hips/Thigh.R"
SHIN_R = "Hips/Thigh.R/Shin.R"
FOOT_R = "Hips/Thigh.R/Shin.R/Foot.R"

HIPS_HEIGHT = 0.92
ALL_BONES = [HIPS, SPINE, HEAD, ARM_L, FORE_L, HAND_L, ARM_R, FORE_R, HAND_R, THIGH_L, SHIN_L, FOOT_L,
             THIGH_R, SHIN_R, FOOT_R]


def bone(name, pos, mass, collider, joint, looks, children=()):
    components = [comp("RigidBody", mass=mass, isKinematic=True, useGravity=True, angularDrag=0.5), collider]
    if joint:
        components.append(joint)
    return obj(name, pos=pos, tag="PlayerObject", layer=GIRL, components=components,
               children=list(looks) + list(children))


def look(name, mesh_name, pos, scale, material, rot=None, shadows=True):
    return obj(name, pos=pos, rot=rot, scale=scale, tag="PlayerObject", layer=GIRL,
               components=[mesh(mesh_name, material, shadows=shadows)])


# The small parts (joints, the face's features) are seen a few pixels wide: a coarse sphere does,
# and their shadows would be lost inside the limbs' own.
SMALL_SPHERE = "Sphere:12:8"


def detail(name, mesh_name, pos, scale, material, rot=None):
    return look(name, SMALL_SPHERE if mesh_name == "Sphere" else mesh_name, pos, scale, material, rot,
                shadows=False)


def ball(parent_path, swing, twist_min=-20, twist_max=20, axis=(0, -1, 0)):
    return comp("BallJoint", connectedBody=parent_path, axis=list(axis), swingLimit=swing, twistMin=twist_min,
                twistMax=twist_max)


def hinge(parent_path, lo, hi):
    return comp("HingeJoint", connectedBody=parent_path, axis=[1, 0, 0], useLimits=True, limitMin=lo, limitMax=hi)


def arm(side, sign):
    """sign: -1 for the left arm (on -X), +1 for the right."""
    skin = mat(SKIN, specular=0.15)
    top = mat(TOP, specular=0.05)
    up, fore, hand = f"UpperArm.{side}", f"ForeArm.{side}", f"Hand.{side}"
    up_path = f"Hips/Spine/{up}"
    fore_path = f"{up_path}/{fore}"
    return bone(up, (sign * 0.19, 0.36, 0), 2.0,
                comp("CapsuleCollider", radius=0.045, height=0.28, center=[0, -0.14, 0]),
                ball("Hips/Spine", 80, -40, 40),
                # The shoulder's ball fills the gap the arm's swing opens against the torso.
                [detail("Shoulder", "Sphere", (0, 0, 0), (0.105, 0.105, 0.105), top),
                 look("Sleeve", "Capsule", (0, -0.07, 0), (0.095, 0.08, 0.095), top),
                 look("Arm", "Capsule", (0, -0.15, 0), (0.075, 0.14, 0.075), skin)],
                [bone(fore, (0, -0.28, 0), 1.4,
                      comp("CapsuleCollider", radius=0.04, height=0.26, center=[0, -0.13, 0]),
                      hinge(up_path, -140, 5),
                      [detail("Elbow", "Sphere", (0, 0, 0), (0.072, 0.072, 0.072), skin),
                       look("Forearm", "Capsule", (0, -0.13, 0), (0.065, 0.13, 0.065), skin)],
                      [bone(hand, (0, -0.26, 0), 0.5,
                            comp("SphereCollider", radius=0.045, center=[0, -0.045, 0]),
                            ball(fore_path, 50, -30, 30),
                            [detail("Wrist", "Sphere", (0, 0, 0), (0.06, 0.06, 0.06), skin),
                             look("Palm", "Sphere", (0, -0.045, 0), (0.065, 0.095, 0.045), skin)])])])


def leg(side, sign):
    skin = mat(SKIN, specular=0.15)
    shoe = mat(SHOE, specular=0.3)
    thigh, shin, foot = f"Thigh.{side}", f"Shin.{side}", f"Foot.{side}"
    thigh_path = f"Hips/{thigh}"
    shin_path = f"{thigh_path}/{shin}"
    return bone(thigh, (sign * 0.09, -0.06, 0), 6.0,
                comp("CapsuleCollider", radius=0.062, height=0.42, center=[0, -0.2, 0]),
                ball("Hips", 70, -20, 20),
                [detail("Hip", "Sphere", (0, 0, 0), (0.125, 0.125, 0.125), skin),
                 look("Thigh", "Capsule", (0, -0.2, 0), (0.12, 0.21, 0.12), skin)],
                [bone(shin, (0, -0.4, 0), 3.5,
                      comp("CapsuleCollider", radius=0.048, height=0.4, center=[0, -0.2, 0]),
                      hinge(thigh_path, -5, 140),
                      [detail("Knee", "Sphere", (0, 0, 0), (0.1, 0.1, 0.1), skin),
                       look("Shin", "Capsule", (0, -0.2, 0), (0.09, 0.2, 0.09), skin)],
                      [bone(foot, (0, -0.4, 0), 1.0,
                            comp("BoxCollider", size=[0.08, 0.07, 0.2], center=[0, -0.035, 0.05]),
                            ball(shin_path, 30, -10, 10),
                            [detail("Ankle", "Sphere", (0, 0, 0), (0.08, 0.08, 0.08), skin),
                             look("Shoe", "Box", (0, -0.035, 0.05), (0.085, 0.07, 0.2), shoe)])])])


def girl_template():
    skin = mat(SKIN, specular=0.15)
    hair = mat(HAIR, texture="Noise", scale=(2, 2), specular=0.25)
    dress = mat(DRESS, texture="Cloth", scale=(3, 3), specular=0.05)
    top = mat(TOP, specular=0.05)
    eye = mat(EYE, specular=0.6)
    blush = mat([0.98, 0.60, 0.62, 1], specular=0.1)
    ribbon = mat([0.95, 0.25, 0.45, 1], specular=0.2)
    stone = mat(STONE, texture="Stone", scale=(2, 1), specular=0.05)

    head = bone("Head", (0, 0.42, 0), 4.5,
                comp("SphereCollider", radius=0.125, center=[0, 0.13, 0.01]),
                ball("Hips/Spine", 35, -40, 40, axis=(0, 1, 0)),
                # Her face is seen from 12 to 22 m, where a centimetre is under half a pixel: big
                # dark eyes under brows, cheeks and a mouth large enough to show, and hair with
                # a clear outline (fringe, side bunches, a ponytail and a bright ribbon).
                [look("Neck", "Cylinder", (0, 0.01, 0), (0.085, 0.06, 0.085), skin),
                 look("Face", "Sphere", (0, 0.13, 0.005), (0.235, 0.26, 0.235), skin),
                 look("Hair", "Sphere", (0, 0.17, -0.022), (0.26, 0.25, 0.26), hair),
                 look("Fringe", "Sphere", (0, 0.215, 0.062), (0.215, 0.095, 0.15), hair),
                 detail("BunL", "Sphere", (-0.125, 0.16, -0.04), (0.085, 0.1, 0.085), hair),
                 detail("BunR", "Sphere", (0.125, 0.16, -0.04), (0.085, 0.1, 0.085), hair),
                 look("Ponytail", "Capsule", (0, 0.09, -0.16), (0.09, 0.13, 0.09), hair, rot=(30, 0, 0)),
                 look("Ribbon", "Box", (0, 0.21, -0.135), (0.13, 0.05, 0.035), ribbon),
                 detail("EyeL", "Sphere", (-0.048, 0.14, 0.108), (0.042, 0.05, 0.02), eye),
                 detail("EyeR", "Sphere", (0.048, 0.14, 0.108), (0.042, 0.05, 0.02), eye),
                 detail("BrowL", "Box", (-0.05, 0.178, 0.106), (0.045, 0.009, 0.01), hair, rot=(0, 0, 8)),
                 detail("BrowR", "Box", (0.05, 0.178, 0.106), (0.045, 0.009, 0.01), hair, rot=(0, 0, -8)),
                 detail("CheekL", "Sphere", (-0.07, 0.1, 0.095), (0.04, 0.025, 0.015), blush),
                 detail("CheekR", "Sphere", (0.07, 0.1, 0.095), (0.04, 0.025, 0.015), blush),
                 detail("Mouth", "Box", (0, 0.07, 0.112), (0.05, 0.014, 0.01), mat([0.78, 0.22, 0.30, 1]))])
    spine = bone("Spine", (0, 0.08, 0), 12.0,
                 comp("CapsuleCollider", radius=0.13, height=0.44, center=[0, 0.2, 0]),
                 ball("Hips", 30, -25, 25, axis=(0, 1, 0)),
                 [look("Torso", "Capsule", (0, 0.2, 0), (0.27, 0.2, 0.17), top),
                  look("Belt", "Cylinder", (0, 0.05, 0), (0.22, 0.015, 0.155), mat([0.35, 0.2, 0.3, 1]))],
                 [head, arm("L", -1), arm("R", 1)])
    hips = obj("Hips", pos=(0, HIPS_HEIGHT, 0), tag="PlayerObject", layer=GIRL, components=[
        comp("RigidBody", mass=10, isKinematic=True, useGravity=True, angularDrag=0.5),
        comp("BoxCollider", size=[0.3, 0.18, 0.2]),
    ], children=[
        look("Pelvis", "Sphere", (0, 0, 0), (0.3, 0.2, 0.21), dress),
        look("Skirt", "Cone", (0, -0.1, 0), (0.58, 0.34, 0.5), dress),
        spine, leg("L", -1), leg("R", 1),
    ])
    # The hit's puff comes out whole the moment it shows: a rate of emission would give only a
    # particle or two in the bullet time the hit usually happens in.
    hit_fx = obj("HitFX", pos=(0, 1.2, 0), active=False, components=[
        comp("ParticleSystem", emissionRate=0, burst=30, lifetime=1.2, startSpeed=1.4, startSize=0.09,
             endSize=0.02, gravityModifier=-0.05, startColor=[1, 0.45, 0.55, 1], endColor=[1, 1, 1, 0],
             shape="Sphere", radius=0.3, maxParticles=30, playOnAwake=True),
    ])
    pedestal = obj("Pedestal", pos=(0, -0.2, 0), tag="Stone", layer=DEFAULT, components=[
        mesh("Cylinder", stone),
        comp("BoxCollider", size=[0.8, 2.0, 0.8]),
    ], scale=(1.1, 0.2, 1.1))
    return obj("Girl", components=[
        comp("PlayerObject", FX="HitFX"),
        comp("Animator", controller="Girl"),
    ], children=[hips, pedestal, hit_fx])
