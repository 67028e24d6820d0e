"""Templates of the world: the meadow stage, scenery props, breakable targets, the arrow, the girl
and the action-camera volume."""

import math

from parts import *  # noqa: F401,F403


# --- Scenery -----------------------------------------------------------------------------------

def tree_template():
    trunk = mat(WOOD_DARK, texture="Wood", scale=(1, 3))
    leaves = mat([0.28, 0.55, 0.20, 1], texture="Noise", scale=(2, 2), specular=0.02)
    leaves_light = mat([0.40, 0.66, 0.25, 1], texture="Noise", scale=(2, 2), specular=0.02)
    return obj("Tree", tag="Wood", layer=DEFAULT, components=[
        comp("CapsuleCollider", radius=0.22, height=3.2, center=[0, 1.6, 0]),
    ], children=[
        cylinder("Trunk", 0.36, 3.2, (0, 1.6, 0), trunk),
        sphere("Crown", (2.8, 2.3, 2.8), (0, 3.9, 0), leaves, tag="Wood",
               extra=[comp("SphereCollider", radius=0.5)]),
        sphere("CrownTop", (1.9, 1.7, 1.9), (0.45, 4.9, -0.2), leaves_light),
        sphere("CrownSide", (1.6, 1.4, 1.6), (-0.9, 3.6, 0.5), leaves_light),
    ])


def pine_template():
    trunk = mat(WOOD_DARK, texture="Wood", scale=(1, 3))
    needles = mat([0.15, 0.40, 0.20, 1], texture="Noise", scale=(2, 2), specular=0.02)
    return obj("PineTree", tag="Wood", layer=DEFAULT, components=[
        comp("CapsuleCollider", radius=0.2, height=4.5, center=[0, 2.25, 0]),
    ], children=[
        cylinder("Trunk", 0.3, 1.6, (0, 0.8, 0), trunk),
        cone("Lower", 2.6, 2.2, (0, 2.3, 0), needles),
        cone("Middle", 2.0, 1.9, (0, 3.4, 0), needles),
        cone("Top", 1.3, 1.6, (0, 4.4, 0), needles),
    ])


def rock_template():
    return obj("Rock", tag="Stone", layer=DEFAULT, scale=(1.2, 0.7, 1.0), components=[
        mesh("Sphere", mat(STONE, texture="Stone", scale=(2, 2), specular=0.05)),
        comp("SphereCollider", radius=0.45),
    ])


def stand_template():
    """A wooden post with a top plate; its top is 1.04 m above its base."""
    wood = mat(WOOD, texture="Wood", scale=(1, 2))
    return obj("TargetStand", tag="Wood", layer=DEFAULT, components=[
        comp("BoxCollider", size=[0.12, 1.0, 0.12], center=[0, 0.5, 0]),
    ], children=[
        cylinder("Post", 0.1, 1.0, (0, 0.5, 0), wood),
        box("Plate", (0.42, 0.04, 0.42), (0, 1.02, 0), wood, tag="Wood",
            extra=[comp("BoxCollider", size=[1, 1, 1])]),
        box("Foot", (0.5, 0.05, 0.12), (0, 0.025, 0), wood),
        box("Foot2", (0.12, 0.05, 0.5), (0, 0.025, 0), wood),
    ])


def fence_template():
    """A 6 m stretch of fence: three posts, two rails."""
    wood = mat(WOOD_DARK, texture="Wood", scale=(1, 2))
    children = []
    for i, x in enumerate((-3, 0, 3)):
        children.append(box(f"Post{i}", (0.14, 1.1, 0.14), (x, 0.55, 0), wood))
    children.append(box("RailLow", (6.2, 0.1, 0.06), (0, 0.45, 0), wood))
    children.append(box("RailHigh", (6.2, 0.1, 0.06), (0, 0.9, 0), wood))
    return obj("Fence", tag="Wood", layer=DEFAULT, components=[
        comp("BoxCollider", size=[6.2, 1.1, 0.15], center=[0, 0.55, 0]),
    ], children=children)


def haybale_template():
    hay = mat([0.86, 0.74, 0.38, 1], texture="Grass", scale=(2, 1), specular=0.02)
    return obj("HayBale", tag="Dirt", layer=DEFAULT, components=[
        comp("BoxCollider", size=[1.2, 1.0, 1.0], center=[0, 0.5, 0]),
    ], children=[
        cylinder("Bale", 1.0, 1.2, (0, 0.5, 0), hay, rot=(0, 0, 90)),
    ])


def windmill_template():
    wood = mat(WOOD, texture="Wood", scale=(1, 4))
    white = mat([0.93, 0.91, 0.86, 1], texture="Noise", scale=(2, 2))
    roof = mat([0.60, 0.20, 0.15, 1])
    blades = []
    for i in range(4):
        blades.append(box(f"Blade{i}", (0.5, 3.2, 0.05), (0, 0, 0), white, rot=(0, 0, 90 * i),
                          extra=[]))
    # Each blade's centre sits 1.7 m out along its own arm.
    for i, b in enumerate(blades):
        a = math.radians(90 * i)
        b["position"] = r([-math.sin(a) * 1.7, math.cos(a) * 1.7, 0])
    return obj("Windmill", tag="Wood", layer=DEFAULT, components=[
        comp("BoxCollider", size=[2.4, 7.0, 2.4], center=[0, 3.5, 0]),
    ], children=[
        cylinder("Tower", 2.4, 7.0, (0, 3.5, 0), white),
        cone("Roof", 2.9, 1.6, (0, 7.8, 0), roof),
        # The hub's own up axis is the sails' axle; Rotate turns it in game time.
        obj("Hub", pos=(0, 6.6, -1.35), rot=(90, 0, 0), components=[comp("Rotate", speed=30)], children=[
            obj("Sails", rot=(-90, 0, 0), children=[
                cylinder("Axle", 0.3, 0.4, (0, 0, 0), wood, rot=(90, 0, 0)),
            ] + blades),
        ]),
    ])


def meadow_template():
    grass = mat([0.75, 0.85, 0.65, 1], texture="Grass", scale=(30, 30), specular=0.02)
    path = mat([0.80, 0.68, 0.50, 1], texture="Noise", scale=(2, 12), specular=0.02)
    water = mat([0.35, 0.55, 0.80, 0.85], texture="Noise", scale=(2, 8), specular=0.6, shininess=64,
                blend="Alpha")
    flower_colours = [[0.95, 0.85, 0.2, 1], [0.95, 0.4, 0.6, 1], [0.9, 0.9, 0.95, 1], [0.6, 0.4, 0.9, 1]]
    children = [
        obj("Sun", rot=(48, -35, 0), components=[
            comp("Light", color=[1.0, 0.95, 0.86, 1], intensity=1.15, shadows=True, shadowStrength=0.55,
                 shadowDistance=70),
        ]),
        obj("Ground", tag="Dirt", layer=DEFAULT, scale=(14, 1, 14), components=[
            mesh("Plane", grass),
            comp("BoxCollider", size=[10, 0.2, 10], center=[0, -0.1, 0]),
        ]),
        obj("Path", pos=(0, 0.01, 9), scale=(0.26, 1, 2.0), components=[mesh("Plane", path, shadows=False)]),
        obj("Stream", tag="Water", layer=DEFAULT, pos=(-16, 0.02, 20), rot=(0, 12, 0), scale=(0.35, 1, 5),
            components=[mesh("Plane", water, shadows=False), comp("TexturePan", scrollSpeed=0.08)]),
    ]
    # Trees frame the stage on both sides and behind it.
    trees = [(-11, 8, 1.0, "Tree"), (-13, 16, 1.2, "PineTree"), (-9, 26, 1.1, "Tree"), (-4, 34, 1.3, "PineTree"),
             (5, 36, 1.0, "Tree"), (12, 30, 1.25, "PineTree"), (14, 18, 1.1, "Tree"), (12, 7, 0.9, "PineTree"),
             (-20, 30, 1.4, "PineTree"), (22, 26, 1.3, "Tree"), (-24, 10, 1.2, "Tree"), (25, 8, 1.1, "PineTree")]
    for i, (x, z, s, kind) in enumerate(trees):
        children.append(inst(kind, name=f"{kind}{i}", pos=(x, 0, z), rot=(0, (i * 47) % 360, 0), scale=(s, s, s)))
    rocks = [(-7, 12, 0.8), (8, 14, 0.6), (-5, 28, 1.1), (9, 27, 0.7), (3, 31, 0.5)]
    for i, (x, z, s) in enumerate(rocks):
        children.append(inst("Rock", name=f"Rock{i}", pos=(x, 0.15 * s, z), rot=(0, i * 71, 0),
                             scale=(1.2 * s, 0.7 * s, s)))
    for i, x in enumerate((-9, -3, 3, 9)):
        children.append(inst("Fence", name=f"Fence{i}", pos=(x, 0, 32)))
    children.append(inst("HayBale", name="HayBale0", pos=(-8, 0, 20), rot=(0, 20, 0)))
    children.append(inst("HayBale", name="HayBale1", pos=(8.5, 0, 22), rot=(0, -35, 0)))
    children.append(inst("Windmill", name="Windmill", pos=(18, 0, 45), rot=(0, -20, 0)))
    # The forest edge closes the meadow on three sides, and its colliders (taller than the trees,
    # with no look of their own) give every launch ray within the look limits something to meet.
    edge = [(-30 + 6 * i, 47 + (i % 3), 1.5 + (i % 4) * 0.2) for i in range(11)]
    edge += [(-38 - (i % 2) * 2, 8 + 8 * i, 1.4 + (i % 3) * 0.2) for i in range(5)]
    edge += [(38 + (i % 2) * 2, 6 + 8 * i, 1.5 + (i % 3) * 0.2) for i in range(5)]
    for i, (x, z, s) in enumerate(edge):
        children.append(inst("PineTree", name=f"EdgePine{i}", pos=(x, 0, z), rot=(0, (i * 83) % 360, 0),
                             scale=(s, s * 1.3, s)))
    children.append(obj("Backdrop", tag="Wood", layer=DEFAULT, children=[
        obj("Back", pos=(0, 40, 50), components=[comp("BoxCollider", size=[100, 80, 2])]),
        obj("Left", pos=(-42, 40, 20), components=[comp("BoxCollider", size=[2, 80, 70])]),
        obj("Right", pos=(42, 40, 20), components=[comp("BoxCollider", size=[2, 80, 70])]),
    ]))
    flowers = []
    for i in range(24):
        a = i * 2.399963
        rad = 4 + (i * 37 % 11)
        x, z = math.cos(a) * rad, 14 + math.sin(a) * rad * 0.8
        if abs(x) < 3.2:
            x += 4 if x >= 0 else -4
        flowers.append(sphere(f"Flower{i}", 0.12, (x, 0.06, z), mat(flower_colours[i % 4], specular=0.02)))
    children.append(obj("Flowers", children=flowers))
    return obj("MeadowStage", components=[
        comp("RenderSettings", ambient=[0.42, 0.46, 0.52, 1], fogMode="Linear", fogColor=[0.78, 0.86, 0.93, 1],
             fogStart=45, fogEnd=160, skyTop=[0.28, 0.50, 0.86, 1], skyHorizon=[0.78, 0.87, 0.95, 1],
             skyBottom=[0.55, 0.62, 0.55, 1]),
    ], children=children)


# --- Breakable targets -------------------------------------------------------------------------

def burst_fx(colour, end_colour, count=36, speed=2.5, size=0.05, gravity=0.6, lifetime=0.8):
    """An effect object shown at the break: a short particle burst (the emitter stops itself after
    0.15 s of game time through its tween's end)."""
    return obj("FX", active=False, components=[
        comp("ParticleSystem", emissionRate=240, lifetime=lifetime, startSpeed=speed, startSize=size,
             endSize=size * 0.3, gravityModifier=gravity, startColor=colour, endColor=end_colour, shape="Sphere",
             radius=0.08, maxParticles=count, playOnAwake=True),
        comp("ScaleTween", **{"from": [1, 1, 1], "to": [1, 1, 1]}, duration=0.15, ignoreTimeScale=False,
             playOnActivate=True, onFinished=[click("FX", "ParticleSystem", "Stop")]),
    ])


def chunk(name, local_pos, local_scale, material, mesh_name="Box", rot=None, mass=0.15):
    """A pre-cut piece: inactive until the break, on the debris layer, with its own body."""
    collider = comp("SphereCollider", radius=0.5) if mesh_name == "Sphere" else comp("BoxCollider", size=[1, 1, 1])
    return obj(name, pos=local_pos, rot=rot, scale=local_scale, layer=DEBRIS, active=False, components=[
        mesh(mesh_name, material),
        comp("RigidBody", mass=mass, drag=0.001, angularDrag=0.05, useGravity=True),
        collider,
    ])


def target(name, s, body_mesh, body_mat, collider, sound, chunks, hiding, fx, surface=None):
    """A target root of uniform scale `s` whose own renderer is the whole target. Child positions
    and sizes are given in metres and converted into the root's space here."""
    def local(v):
        return [x / s for x in v]

    chunk_objs = []
    for c in chunks:
        chunk_objs.append(chunk(c["name"], local(c["pos"]), local(c["size"]), c.get("mat", body_mat),
                                c.get("mesh", "Box"), c.get("rot"), c.get("mass", 0.12)))
    hiding_objs = []
    for h in hiding:
        hiding_objs.append(obj(h["name"], pos=local(h["pos"]), rot=h.get("rot"), scale=local(h["size"]),
                               components=[mesh(h["mesh"], h["mat"])]))
    components = [
        mesh(body_mesh, body_mat),
        collider,
        comp("RigidBody", mass=1, isKinematic=True, useGravity=False),
        comp("AudioSource", clip=sound, playOnAwake=False, spatialBlend=1, minDistance=3, maxDistance=500),
        comp("BreakableDesctruction", disableActionCam=False, AutoDestroy=False, AutoDestTime=2,
             DestroyAftertime=True, time=15, ChunksRotation=20,
             Chunks=[c["name"] for c in chunks], HidingObjs=[h["name"] for h in hiding], FX="FX"),
    ]
    return obj(name, tag="BreakAble", layer=TARGETS, scale=(s, s, s), components=components,
               children=hiding_objs + chunk_objs + [fx])


def clay_pot_template():
    s = 0.34
    clay = mat(TERRACOTTA, texture="Noise", scale=(1, 1), specular=0.08)
    dark = mat(TERRACOTTA_DARK, texture="Noise", scale=(1, 1), specular=0.05)
    chunks = []
    for ring, lat in enumerate((-28, 22)):
        for k in range(4):
            lon = k * 90 + ring * 45
            chunks.append({"name": f"Shard{ring * 4 + k}", "pos": deg_vec(lat, lon, 0.155),
                           "size": (0.17, 0.15, 0.022), "rot": (-lat, lon, 0), "mass": 0.12})
    chunks.append({"name": "Neck", "pos": (0, 0.19, 0), "size": (0.15, 0.09, 0.15), "mesh": "Sphere",
                   "mat": dark, "mass": 0.1})
    hiding = [
        {"name": "NeckWhole", "pos": (0, 0.19, 0), "size": (0.15, 0.05, 0.15), "mesh": "Cylinder", "mat": clay},
        {"name": "Rim", "pos": (0, 0.235, 0), "size": (0.2, 0.012, 0.2), "mesh": "Cylinder", "mat": dark},
        {"name": "Band", "pos": (0, 0.02, 0), "size": (0.345, 0.02, 0.345), "mesh": "Cylinder", "mat": dark},
    ]
    return target("ClayPot", s, "Sphere", clay,
                  comp("BoxCollider", isTrigger=True, size=[1.06, 1.45, 1.06], center=[0, 0.2, 0]),
                  "break_pottery", chunks, hiding,
                  burst_fx([0.70, 0.45, 0.30, 1], [0.60, 0.50, 0.40, 0], speed=2.0, gravity=0.8))


def bottle_template():
    s = 0.1
    glass = mat(GLASS_GREEN, specular=0.8, shininess=80, blend="Alpha")
    chunks = []
    for k in range(6):
        lon = k * 60
        chunks.append({"name": f"Shard{k}", "pos": deg_vec(0, lon, 0.046), "size": (0.045, 0.17, 0.008),
                       "rot": (0, lon, 0), "mass": 0.05})
    chunks.append({"name": "NeckPiece", "pos": (0, 0.15, 0), "size": (0.035, 0.09, 0.035), "mesh": "Box",
                   "mass": 0.04})
    hiding = [
        {"name": "Shoulder", "pos": (0, 0.1, 0), "size": (0.1, 0.06, 0.1), "mesh": "Sphere", "mat": glass},
        {"name": "Neck", "pos": (0, 0.15, 0), "size": (0.035, 0.045, 0.035), "mesh": "Cylinder", "mat": glass},
        {"name": "Cap", "pos": (0, 0.197, 0), "size": (0.04, 0.008, 0.04), "mesh": "Cylinder",
         "mat": mat([0.8, 0.7, 0.2, 1], specular=0.6)},
    ]
    return target("Bottle", s, "Cylinder", glass,
                  comp("BoxCollider", isTrigger=True, size=[1.2, 4.2, 1.2], center=[0, 0.1, 0]),
                  "break_glass", chunks, hiding,
                  burst_fx([0.75, 0.95, 0.80, 0.9], [0.9, 1, 0.9, 0], speed=3.0, size=0.03, gravity=1.0), "Glass")


def apple_template():
    s = 0.09
    red = mat(APPLE_RED, specular=0.5, shininess=48)
    flesh = mat([0.97, 0.93, 0.75, 1], specular=0.1)
    chunks = [
        {"name": "HalfLeft", "pos": (-0.022, 0, 0), "size": (0.045, 0.09, 0.09), "mesh": "Sphere", "mass": 0.08},
        {"name": "HalfRight", "pos": (0.022, 0, 0), "size": (0.045, 0.09, 0.09), "mesh": "Sphere", "mass": 0.08},
        {"name": "Core", "pos": (0, 0, 0), "size": (0.025, 0.06, 0.025), "mesh": "Box", "mat": flesh, "mass": 0.02},
    ]
    hiding = [
        {"name": "Stem", "pos": (0, 0.052, 0), "size": (0.008, 0.025, 0.008), "mesh": "Cylinder",
         "mat": mat(STEM_BROWN)},
        {"name": "Leaf", "pos": (0.014, 0.058, 0), "size": (0.03, 0.004, 0.016), "mesh": "Sphere",
         "mat": mat(LEAF_GREEN), "rot": (0, 0, 20)},
    ]
    return target("Apple", s, "Sphere", red,
                  comp("BoxCollider", isTrigger=True, size=[1.3, 1.3, 1.3]),
                  "hit_flesh", chunks, hiding,
                  burst_fx([0.98, 0.9, 0.6, 1], [0.9, 0.3, 0.2, 0], count=24, speed=1.6, size=0.03, gravity=1.2))


def balloon_template():
    s = 0.36
    rubber = mat(BALLOON_COLOURS["Red"], specular=0.7, shininess=64)
    string = mat([0.95, 0.95, 0.95, 1], specular=0.0)
    chunks = []
    for k in range(5):
        lon = k * 72
        chunks.append({"name": f"Scrap{k}", "pos": deg_vec(10, lon, 0.15), "size": (0.1, 0.08, 0.01),
                       "rot": (-10, lon, 0), "mass": 0.01})
    chunks.append({"name": "KnotPiece", "pos": (0, -0.2, 0), "size": (0.04, 0.04, 0.04), "mesh": "Sphere",
                   "mass": 0.01})
    hiding = [
        {"name": "Knot", "pos": (0, -0.2, 0), "size": (0.05, 0.04, 0.05), "mesh": "Cone", "mat": rubber},
        {"name": "String", "pos": (0, -0.5, 0), "size": (0.006, 0.28, 0.006), "mesh": "Cylinder", "mat": string},
    ]
    return target("Balloon", s, "Sphere", rubber,
                  comp("BoxCollider", isTrigger=True, size=[1.05, 1.1, 1.05]),
                  "pop", chunks, hiding,
                  burst_fx([1, 0.9, 0.3, 1], [0.9, 0.3, 0.8, 0], count=40, speed=3.5, size=0.04, gravity=0.3))


def crate_template():
    s = 0.5
    wood = mat(WOOD, texture="Wood", scale=(1, 1), specular=0.05)
    dark = mat(WOOD_DARK, texture="Wood", scale=(1, 1), specular=0.05)
    h = 0.225
    chunks = [
        {"name": "Front", "pos": (0, 0, -h), "size": (0.5, 0.5, 0.05), "mass": 0.6},
        {"name": "Back", "pos": (0, 0, h), "size": (0.5, 0.5, 0.05), "mass": 0.6},
        {"name": "Left", "pos": (-h, 0, 0), "size": (0.05, 0.5, 0.4), "mass": 0.5},
        {"name": "Right", "pos": (h, 0, 0), "size": (0.05, 0.5, 0.4), "mass": 0.5},
        {"name": "Top", "pos": (0, h, 0), "size": (0.4, 0.05, 0.4), "mass": 0.4},
        {"name": "Bottom", "pos": (0, -h, 0), "size": (0.4, 0.05, 0.4), "mass": 0.4},
    ]
    hiding = [
        {"name": "BraceFront", "pos": (0, 0, -0.255), "size": (0.62, 0.06, 0.012), "mesh": "Box", "mat": dark,
         "rot": (0, 0, 45)},
        {"name": "BraceBack", "pos": (0, 0, 0.255), "size": (0.62, 0.06, 0.012), "mesh": "Box", "mat": dark,
         "rot": (0, 0, -45)},
    ]
    return target("Crate", s, "Box", wood,
                  comp("BoxCollider", isTrigger=True, size=[1.04, 1.04, 1.04]),
                  "break_wood", chunks, hiding,
                  burst_fx([0.80, 0.65, 0.45, 1], [0.6, 0.5, 0.4, 0], speed=2.2, size=0.05, gravity=0.9), "Wood")


# --- The arrow ---------------------------------------------------------------------------------

# Every launch adds (7, 7, 0) to the arrow's local scale, so an arrow in flight is at least 8
# times its authored width: the visual parts are authored at an eighth of their flying width.
ARROW_WIDTH_SCALE = 8.0


def arrow_template():
    w = ARROW_WIDTH_SCALE
    shaft = mat([0.72, 0.55, 0.34, 1], texture="Wood", scale=(1, 4), specular=0.1)
    head = mat([0.55, 0.57, 0.60, 1], specular=0.8, shininess=64)
    feather = mat([0.90, 0.20, 0.18, 1], specular=0.02)
    length = 0.75
    fletching = []
    for i, a in enumerate((0, 120, 240)):
        fletching.append(box(f"Vane{i}", (0.002 / w, 0.035 / w, 0.12), (0, 0, -length + 0.09), feather,
                             rot=(0, 0, a)))
    return obj("Arrow", layer=ARROWS, components=[
        comp("ArrowObject", damage=50, damageAdd=20, force=3, waitDuration=30, hitCheckDist=0.4,
             initialColSize=[0.006, 0.006, length], rayMask=ARROW_RAY_MASK, drawHelperGizmos=False),
        comp("RigidBody", mass=1, drag=0.02, angularDrag=0.5, useGravity=True, continuousCollision=True),
        comp("BoxCollider", isTrigger=True, size=[0.006, 0.006, length], center=[0, 0, -length / 2]),
        comp("TrailRenderer", startWidth=0.03, endWidth=0, time=0.35, color=[1, 1, 1, 0.7], endAlpha=0,
             minVertexDistance=0.05),
    ], children=[
        cylinder("Shaft", 0.012 / w, length, (0, 0, -length / 2), shaft, rot=(90, 0, 0)),
        cone("Head", 0.028 / w, 0.06, (0, 0, -0.03), head, rot=(90, 0, 0)),
        sphere("Nock", (0.016 / w, 0.016 / w, 0.02), (0, 0, -length), mat(WOOD_DARK)),
    ] + fletching)


def pool_marker_template():
    """The object pool's index 0 (the bow launches from index 1): an empty object."""
    return obj("PoolMarker")


# --- The action-camera volume ------------------------------------------------------------------

def action_cam_volume_template():
    return obj("ActionCamVolume", layer=IGNORE_RAYCAST, components=[
        comp("BoxCollider", isTrigger=True, size=[1, 1, 1]),
        comp("ActionCamDisabler"),
    ])
