"""Templates of the world: the meadow stage, scenery props, breakable targets, the arrow, the girl
and the action-camera volume."""

import math

from parts import *  # noqa: F401,F403


# --- Scenery -----------------------------------------------------------------------------------

# The engine's stylised tree, "Tree:H:SEED": its trunk stands on the origin, 0.45 to 0.55 of H tall
# and 0.035 to 0.05 of H thick, under a crown of blobs whose largest (0.22 to 0.28 of H across its
# radius) tops out at H. Every tree of the stage is this template, its seed picked per instance.
TREE_HEIGHT = 5.0


def tree_mesh(seed):
    return f"Tree:{TREE_HEIGHT:g}:{seed}"


def tree_template():
    h = TREE_HEIGHT
    # The trunk's and the crown's colours are in the mesh (per vertex); the material stays white.
    bark = mat([1, 1, 1, 1], specular=0.03)
    return obj("Tree", tag="Wood", layer=DEFAULT, components=[
        mesh(tree_mesh(1), bark),
        comp("CapsuleCollider", radius=0.045 * h, height=0.55 * h, center=[0, 0.275 * h, 0]),
    ], children=[
        obj("Crown", tag="Wood", layer=DEFAULT, pos=(0, 0.75 * h, 0),
            components=[comp("SphereCollider", radius=0.25 * h)]),
    ])


# The engine's faceted rock, "Rock:R:SEED", lies within R of its centre (a sphere collider of R
# bounds it); it is flattened, so its base is 0.55 to 0.85 R below the centre.
ROCK_RADIUS = 0.5


def rock_mesh(seed):
    return f"Rock:{ROCK_RADIUS:g}:{seed}"


def rock_template():
    return obj("Rock", tag="Stone", layer=DEFAULT, components=[
        mesh(rock_mesh(1), mat(STONE, texture="Stone", scale=(1, 1), specular=0.05)),
        comp("SphereCollider", radius=ROCK_RADIUS),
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


def shelf(name, start, end):
    """A plank on two posts for a target that slides: its top 1.04 m up like a stand's, running from
    `start` to `end` (ground x, z in metres) with 0.2 m to spare at either end."""
    wood = mat(WOOD, texture="Wood", scale=(2, 1))
    dx, dz = end[0] - start[0], end[1] - start[1]
    length = math.hypot(dx, dz) + 0.4
    turn = math.degrees(math.atan2(-dz, dx))  # the plank's own x runs along the travel
    half = length / 2 - 0.08
    return obj(name, tag="Wood", layer=DEFAULT, pos=((start[0] + end[0]) / 2, 0, (start[1] + end[1]) / 2),
               rot=(0, turn, 0), components=[
        comp("BoxCollider", size=[length, 0.04, 0.3], center=[0, 1.02, 0]),
    ], children=[
        box("Plank", (length, 0.04, 0.3), (0, 1.02, 0), wood),
        box("PostLeft", (0.08, 1.0, 0.08), (-half, 0.5, 0), wood, tag="Wood",
            extra=[comp("BoxCollider", size=[1, 1, 1])]),
        box("PostRight", (0.08, 1.0, 0.08), (half, 0.5, 0), wood, tag="Wood",
            extra=[comp("BoxCollider", size=[1, 1, 1])]),
        box("FootLeft", (0.12, 0.05, 0.4), (-half, 0.025, 0), wood),
        box("FootRight", (0.12, 0.05, 0.4), (half, 0.025, 0), wood),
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


GROUND_SIZE = 160
GROUND_BUMP = 0.08


def tree(name, ground, s, seed, turn):
    x, z = ground
    return inst("Tree", name=name, pos=(x, 0, z), rot=(0, turn, 0), scale=(s, s, s),
                overrides={":MeshRenderer": {"mesh": tree_mesh(seed)}})


# The meadow's light, the first world's: a warm afternoon sun from behind the player's left
# shoulder, a cool sky fill so the shade reads blue against the sunlit warmth, and a haze that
# lays the forest edge back into the distance. The level table picks a light per level (see
# LIGHTS in build_content.py); the stage's own values are these.
MEADOW_LIGHT = {
    "sun": {"rotation": [42, -32, 0], "color": [1.0, 0.93, 0.80, 1], "intensity": 1.35, "shadowStrength": 0.6,
            "shadowDistance": 70, "shadowSoftness": 0.22},
    "sky": {"ambient": [0.40, 0.45, 0.55, 1], "fogMode": "Linear", "fogColor": [0.80, 0.87, 0.94, 1],
            "fogStart": 28, "fogEnd": 150, "skyTop": [0.22, 0.46, 0.86, 1], "skyHorizon": [0.80, 0.88, 0.96, 1],
            "skyBottom": [0.55, 0.62, 0.55, 1], "exposure": 1.0},
}


def meadow_template():
    # The ground patch's uvs run in metres / 2: a scale of 0.5 repeats the grass every 4 m.
    grass = mat([0.75, 0.85, 0.65, 1], texture="Grass", scale=(0.5, 0.5), specular=0.02)
    path = mat([0.80, 0.68, 0.50, 1], texture="Noise", scale=(2, 12), specular=0.02)
    water = mat([0.35, 0.55, 0.80, 0.85], texture="Noise", scale=(2, 8), specular=0.6, shininess=64,
                blend="Alpha")
    flower_colours = [[0.95, 0.85, 0.2, 1], [0.95, 0.4, 0.6, 1], [0.9, 0.9, 0.95, 1], [0.6, 0.4, 0.9, 1]]
    children = [
        obj("Sun", rot=MEADOW_LIGHT["sun"]["rotation"], components=[
            comp("Light", shadows=True, **{k: v for k, v in MEADOW_LIGHT["sun"].items() if k != "rotation"}),
        ]),
        # Gentle hills of ±GROUND_BUMP (the patch's heights stay within about 0.8 of it), lowered so
        # that they stay under the flat collider's top at y = 0: what stands on y = 0 never floats.
        obj("Ground", tag="Dirt", layer=DEFAULT, pos=(0, -GROUND_BUMP * 0.8, 0), components=[
            mesh(f"Ground:{GROUND_SIZE}:{GROUND_SIZE}:{GROUND_BUMP}:5", grass),
            comp("BoxCollider", size=[GROUND_SIZE, 0.2, GROUND_SIZE], center=[0, GROUND_BUMP * 0.8 - 0.1, 0]),
        ]),
        obj("Path", pos=(0, 0.01, 9), scale=(0.26, 1, 2.0), components=[mesh("Plane", path, shadows=False)]),
        obj("Stream", tag="Water", layer=DEFAULT, pos=(-16, 0.02, 20), rot=(0, 12, 0), scale=(0.35, 1, 5),
            components=[mesh("Plane", water, shadows=False), comp("TexturePan", scrollSpeed=0.08)]),
    ]
    # Trees frame the stage on both sides and behind it, each grown from its own seed.
    trees = [(-11, 8, 0.9), (-13, 16, 1.1), (-9, 26, 1.0), (-4, 34, 1.2), (5, 36, 0.95), (12, 30, 1.15),
             (14, 18, 1.0), (12, 7, 0.85), (-20, 30, 1.3), (22, 26, 1.2), (-24, 10, 1.1), (25, 8, 1.0)]
    for i, (x, z, s) in enumerate(trees):
        children.append(tree(f"Tree{i}", (x, z), s, seed=11 + i * 7, turn=(i * 47) % 360))
    rocks = [(-7, 12, 1.6), (8, 14, 1.2), (-5, 28, 2.2), (9, 27, 1.4), (3, 31, 1.0)]
    for i, (x, z, s) in enumerate(rocks):
        # The centre a tenth of the radius above the grass, so the flattened base sits in it.
        children.append(inst("Rock", name=f"Rock{i}", pos=(x, 0.1 * s * ROCK_RADIUS, z), rot=(0, i * 71, 0),
                             scale=(s, s, s), overrides={":MeshRenderer": {"mesh": rock_mesh(3 + i * 5)}}))
    for i, x in enumerate((-9, -3, 3, 9)):
        children.append(inst("Fence", name=f"Fence{i}", pos=(x, 0, 32)))
    children.append(inst("HayBale", name="HayBale0", pos=(-8, 0, 20), rot=(0, 20, 0)))
    children.append(inst("HayBale", name="HayBale1", pos=(8.5, 0, 22), rot=(0, -35, 0)))
    children.append(inst("Windmill", name="Windmill", pos=(18, 0, 45), rot=(0, -20, 0)))
    # The forest edge closes the meadow on three sides; an arrow shot over it flies on out of
    # sight.
    edge = [(-30 + 6 * i, 47 + (i % 3), 1.5 + (i % 4) * 0.2) for i in range(11)]
    edge += [(-38 - (i % 2) * 2, 8 + 8 * i, 1.4 + (i % 3) * 0.2) for i in range(5)]
    edge += [(38 + (i % 2) * 2, 6 + 8 * i, 1.5 + (i % 3) * 0.2) for i in range(5)]
    for i, (x, z, s) in enumerate(edge):
        children.append(tree(f"EdgeTree{i}", (x, z), s * 1.15, seed=101 + i * 3, turn=(i * 83) % 360))
    flowers = []
    for i in range(24):
        a = i * 2.399963
        rad = 4 + (i * 37 % 11)
        x, z = math.cos(a) * rad, 14 + math.sin(a) * rad * 0.8
        if abs(x) < 3.2:
            x += 4 if x >= 0 else -4
        flowers.append(sphere(f"Flower{i}", 0.12, (x, 0.06, z), mat(flower_colours[i % 4], specular=0.02)))
    children.append(obj("Flowers", children=flowers))
    return obj("MeadowStage", components=[comp("RenderSettings", **MEADOW_LIGHT["sky"])], children=children)


# --- Breakable targets -------------------------------------------------------------------------

def particles(name, colour, end_colour, count, speed, size, end_size, gravity, lifetime, texture=None,
              blend=None, radius=0.08, seed=1):
    """One layer of a break's effect: `count` particles thrown out in every direction at once, from
    anywhere within `radius` of the target's centre (so even in the stillest bullet time the break
    shows at once, filling the space the target took)."""
    fields = dict(emissionRate=0, burst=count, lifetime=lifetime, startSpeed=speed, startSize=size,
                  endSize=end_size, gravityModifier=gravity, startColor=colour, endColor=end_colour, shape="Sphere",
                  radius=radius, maxParticles=count, playOnAwake=True, seed=seed)
    if texture:
        fields["texture"] = texture
    if blend:
        fields["blend"] = blend
    return obj(name, components=[comp("ParticleSystem", **fields)])


def break_fx(centre, *layers):
    """The effect object shown at the break, at the target's centre: its particle layers, each one
    burst when the break activates it."""
    return obj("FX", pos=centre, active=False, children=list(layers))


# The breaks, by material. Hard things throw flakes ("White": square), pottery and wood raise a cloud
# of dust, glass glints (additive stars of "HitMarker"), fruit splashes juice ("Dot" drops) in a mist,
# and a balloon pops: a flash of air and a spray of rubber scraps, nothing hard. Each burst starts
# spread a little beyond the target's own size, so it shows around the pieces even while the bullet
# time after the break holds everything almost still.
def pottery_fx(centre):
    return break_fx(centre,
                    particles("Shards", [0.78, 0.40, 0.22, 1], [0.62, 0.32, 0.18, 0.9], 26, 2.4, 0.045, 0.035, 1.2,
                              1.1, texture="White", radius=0.3),
                    particles("Dust", [0.86, 0.76, 0.62, 0.5], [0.80, 0.72, 0.62, 0], 18, 0.7, 0.18, 0.6, -0.03,
                              1.8, radius=0.3, seed=2))


def glass_fx(centre):
    return break_fx(centre,
                    particles("Shards", [0.55, 0.95, 0.65, 0.85], [0.75, 1, 0.85, 0.4], 26, 3.0, 0.03, 0.02, 1.1,
                              0.9, texture="White", radius=0.2),
                    particles("Sparkle", [1, 1, 0.92, 1], [0.7, 1, 0.85, 0], 34, 2.2, 0.07, 0.02, 0.35, 0.8,
                              texture="HitMarker", blend="Additive", radius=0.24, seed=3))


def fruit_fx(centre):
    return break_fx(centre,
                    particles("Juice", [1, 0.90, 0.55, 1], [0.95, 0.55, 0.25, 0.8], 30, 2.6, 0.035, 0.02, 1.6, 0.75,
                              texture="Dot", radius=0.12),
                    particles("Mist", [1, 0.92, 0.75, 0.5], [1, 0.85, 0.7, 0], 10, 0.6, 0.08, 0.3, 0.1, 0.5,
                              radius=0.1, seed=4))


def pop_fx(centre, colour):
    faded = colour[:3] + [0]
    return break_fx(centre,
                    particles("Scraps", colour, faded, 18, 3.2, 0.05, 0.03, 0.7, 0.8, texture="White", radius=0.28),
                    particles("Puff", [1, 1, 1, 0.45], [1, 1, 1, 0], 3, 0.1, 0.35, 0.8, 0, 0.2, blend="Additive",
                              radius=0.05, seed=5))


def wood_fx(centre):
    return break_fx(centre,
                    particles("Splinters", [0.82, 0.64, 0.42, 1], [0.6, 0.45, 0.3, 0.8], 24, 2.4, 0.05, 0.03, 1.1,
                              1.0, texture="White", radius=0.42),
                    particles("Dust", [0.80, 0.72, 0.60, 0.4], [0.78, 0.72, 0.62, 0], 12, 0.6, 0.2, 0.6, -0.02, 1.5,
                              radius=0.38, seed=6))


def chunk(name, local_pos, local_scale, material, mesh_name="Box", rot=None, mass=0.15, collider=None):
    """A pre-cut piece: inactive until the break, on the debris layer, with its own body."""
    if collider is None:
        collider = comp("SphereCollider", radius=0.5) if mesh_name == "Sphere" else comp("BoxCollider", size=[1, 1, 1])
    return obj(name, pos=local_pos, rot=rot, scale=local_scale, layer=DEBRIS, active=False, components=[
        mesh(mesh_name, material),
        comp("RigidBody", mass=mass, drag=0.001, angularDrag=0.05, useGravity=True),
        collider,
    ])


# The engine's pre-cut chunk sets of its breakable props ("Pot.0" …): per chunk its bounds (min, max)
# and centroid in the prop's own space and its volume (m³), as the engine cuts them (MeshLibrary, its
# fixed seed). tests/content checks these against the engine's meshes, so a change of the cut shows.
CHUNK_SETS = {
    "Pot": [
        ((-0.1600, 0.0000, -0.1376), (0.0212, 0.2894, 0.0692), (-0.0892, 0.1642, -0.0392), 0.0027106),
        ((-0.1470, 0.1316, -0.0984), (0.0829, 0.3558, 0.1600), (-0.0367, 0.2354, 0.0567), 0.0024620),
        ((-0.0927, 0.0000, -0.1506), (0.1322, 0.1352, -0.0097), (0.0061, 0.0607, -0.0772), 0.0015195),
        ((-0.0727, 0.1350, -0.1219), (0.1600, 0.4000, 0.1363), (0.0535, 0.2865, -0.0030), 0.0036766),
        ((-0.0901, 0.0844, -0.1600), (0.1599, 0.2904, 0.0886), (0.0442, 0.1755, -0.0694), 0.0038052),
        ((-0.1492, 0.0000, -0.0569), (0.0868, 0.2136, 0.1545), (-0.0411, 0.0972, 0.0622), 0.0036358),
        ((-0.1228, 0.2237, -0.0835), (0.0704, 0.4000, 0.1475), (-0.0316, 0.3312, 0.0455), 0.0017656),
        ((-0.0369, 0.0000, -0.0734), (0.1534, 0.1620, 0.1292), (0.0706, 0.0729, 0.0227), 0.0023105),
    ],
    "Bottle": [
        ((-0.0512, 0.0000, -0.0482), (0.0505, 0.0660, 0.0519), (-0.0057, 0.0204, 0.0147), 0.0002319),
        ((-0.0550, 0.1079, -0.0471), (0.0550, 0.2077, 0.0550), (0.0041, 0.1588, 0.0154), 0.0003884),
        ((-0.0533, 0.0354, -0.0526), (0.0529, 0.1232, 0.0532), (-0.0118, 0.0846, -0.0019), 0.0003068),
        ((-0.0539, 0.1599, -0.0550), (0.0456, 0.3000, 0.0365), (-0.0022, 0.2173, -0.0075), 0.0003073),
        ((-0.0543, 0.0868, -0.0550), (0.0539, 0.1701, 0.0367), (-0.0006, 0.1247, -0.0185), 0.0002976),
        ((-0.0513, 0.0000, -0.0514), (0.0528, 0.1046, 0.0527), (0.0127, 0.0495, -0.0030), 0.0003314),
    ],
    "Apple": [
        ((-0.0345, 0.0000, -0.0420), (0.0250, 0.0700, 0.0081), (-0.0017, 0.0377, -0.0207), 0.0000809),
        ((-0.0123, 0.0000, -0.0333), (0.0420, 0.0700, 0.0420), (0.0179, 0.0371, 0.0091), 0.0001054),
        ((-0.0420, 0.0000, -0.0247), (0.0093, 0.0700, 0.0400), (-0.0183, 0.0346, 0.0075), 0.0000953),
    ],
}

# Where two pieces of one prop meet, their colliders may overlap by this much (m) when the prop
# breaks: deeper overlaps are pushed apart by the physics at once and shoot the pieces away.
CHUNK_OVERLAP = 0.01


def chunk_boxes(pieces):
    """Box colliders (centre, size) for a chunk set: each box around its piece's centroid and inside
    its bounds, all of one size share per piece, shrunk together pair by pair until no two boxes
    overlap by more than CHUNK_OVERLAP along the axis that parts them best."""
    centres = [c for _, _, c, _ in pieces]
    halves = [[min(c[k] - low[k], high[k] - c[k]) for k in range(3)] for low, high, c, _ in pieces]
    share = [1.0] * len(pieces)
    for _ in range(500):
        changed = False
        for i in range(len(pieces)):
            for j in range(i + 1, len(pieces)):
                fit = max((abs(centres[i][k] - centres[j][k]) + CHUNK_OVERLAP) /
                          (share[i] * halves[i][k] + share[j] * halves[j][k]) for k in range(3))
                if fit < 1:
                    shrink = fit ** 0.5 * 0.999
                    share[i] *= shrink
                    share[j] *= shrink
                    changed = True
        if not changed:
            break
    return [(list(c), [2 * f * h for h in hs]) for c, hs, f in zip(centres, halves, share)]


def prop_chunks(prop, total_mass):
    """The pre-cut set of `prop` as chunks: every object at the prop's origin (the chunk meshes sit
    where they were in the whole), its box collider on its piece (chunk_boxes), its mass its share of
    `total_mass` by volume."""
    pieces = CHUNK_SETS[prop]
    volume = sum(v for _, _, _, v in pieces)
    out = []
    for k, ((centre, size), (_, _, _, v)) in enumerate(zip(chunk_boxes(pieces), pieces)):
        out.append({"name": f"Chunk{k}", "mesh": f"{prop}.{k}", "mass": total_mass * v / volume,
                    "collider": comp("BoxCollider", size=size, center=centre)})
    return out


# Every target wears a ring: a flat outline around it that turns to face the camera and grows, when
# the target is far, so that it never spans less than RING_MIN_SCREEN of the screen's height (20 px
# of 720). It is a look only: no collider, no shadow, and it goes with the target at the break.
RING_MIN_SCREEN = 20 / 720
# The ring's hole across, as a share of its whole width.
RING_HOLE = 0.7
RING_COLOUR = [1.0, 0.86, 0.28, 1]


def target_ring(centre, diameter):
    """The ring of a target, centred `centre` (x, y, z in the target's space) and `diameter` across
    there at its authored size."""
    return obj("Ring", pos=centre, scale=(diameter, diameter, diameter), components=[
        mesh(f"Ring:{RING_HOLE:g}", mat(RING_COLOUR, unlit=True), shadows=False),
        comp("Billboard", minScreenHeight=RING_MIN_SCREEN, height=1),
    ])


def target(name, s, body_mesh, body_mat, collider, sound, chunks, hiding, fx, ring, surface=None):
    """A target root of uniform scale `s` whose own renderer is the whole target. Child positions
    and sizes are given in metres and converted into the root's space here. The trigger stays clear
    of the stand it sits on (1 cm above the plate), so only arrows touch it. `ring`: the height of
    the target's centre above its root and the ring's width there, metres."""
    def local(v):
        return [x / s for x in v]

    chunk_objs = []
    for c in chunks:
        pos = c.get("pos")
        size = c.get("size")
        chunk_objs.append(chunk(c["name"], local(pos) if pos else None, local(size) if size else None,
                                c.get("mat", body_mat), c.get("mesh", "Box"), c.get("rot"), c.get("mass", 0.12),
                                c.get("collider")))
    hiding_objs = []
    for h in hiding:
        hiding_objs.append(obj(h["name"], pos=local(h["pos"]), rot=h.get("rot"), scale=local(h["size"]),
                               components=[mesh(h["mesh"], h["mat"])]))
    centre, width = ring
    hiding_objs.append(target_ring(local((0, centre, 0)), width / s))
    components = [
        mesh(body_mesh, body_mat),
        collider,
        comp("RigidBody", mass=1, isKinematic=True, useGravity=False),
        comp("AudioSource", clip=sound, playOnAwake=False, spatialBlend=1, minDistance=3, maxDistance=500),
        comp("BreakableDesctruction", disableActionCam=False, AutoDestroy=False, AutoDestTime=2,
             DestroyAftertime=True, time=15, ChunksRotation=20,
             Chunks=[c["name"] for c in chunks], HidingObjs=[h["name"] for h in hiding] + ["Ring"], FX="FX"),
    ]
    scale = (s, s, s) if s != 1 else None
    return obj(name, tag="BreakAble", layer=TARGETS, scale=scale, components=components,
               children=hiding_objs + chunk_objs + [fx])


# The props' sizes as the engine makes them (MeshLibrary): the pot 0.32 m across and 0.4 m tall, the
# bottle 0.11 m across and 0.3 m tall, the apple 0.084 m across and 0.07 m tall, all standing on their
# origin; the balloon 0.3 m across and 0.41 m tall above its knot at the origin.
PROP_SIZES = {"Pot": (0.32, 0.40), "Bottle": (0.11, 0.30), "Apple": (0.084, 0.07), "Balloon": (0.30, 0.41)}


def standing_trigger(prop, margin):
    """A trigger box around a prop standing on its origin: `margin` wider on every side, its bottom
    1 cm above the origin (clear of the stand), its top `margin` above the prop."""
    width, height = PROP_SIZES[prop]
    top = height + margin
    return comp("BoxCollider", isTrigger=True, size=[width + 2 * margin, top - 0.01, width + 2 * margin],
                center=[0, (top + 0.01) / 2, 0])


# Targets are painted brighter than the stage around them and glow a little of their own colour
# (TARGET_GLOW of it), so they still stand out on the shaded side.
TARGET_GLOW = 0.14


def glow(colour):
    return [c * TARGET_GLOW for c in colour[:3]]


def clay_pot_template():
    clay = mat(TERRACOTTA, texture="Noise", scale=(1, 1), specular=0.12, emission=glow(TERRACOTTA))
    return target("ClayPot", 1, "Pot", clay, standing_trigger("Pot", 0.01), "break_pottery",
                  prop_chunks("Pot", 1.2), [],
                  pottery_fx((0, 0.2, 0)), ring=(0.2, 0.62))


def bottle_template():
    glass = mat(GLASS_GREEN, specular=0.8, shininess=80, blend="Alpha", emission=glow(GLASS_GREEN))
    hiding = [
        {"name": "Cap", "pos": (0, 0.3, 0), "size": (0.046, 0.008, 0.046), "mesh": "Cylinder",
         "mat": mat([0.8, 0.7, 0.2, 1], specular=0.6)},
    ]
    return target("Bottle", 1, "Bottle", glass, standing_trigger("Bottle", 0.01), "break_glass",
                  prop_chunks("Bottle", 0.45), hiding,
                  glass_fx((0, 0.15, 0)), ring=(0.15, 0.42),
                  surface="Glass")


def apple_template():
    red = mat(APPLE_RED, specular=0.5, shininess=48, emission=glow(APPLE_RED))
    hiding = [
        {"name": "Stem", "pos": (0, 0.077, 0), "size": (0.007, 0.0125, 0.007), "mesh": "Cylinder",
         "mat": mat(STEM_BROWN)},
        {"name": "Leaf", "pos": (0.012, 0.083, 0), "size": (0.03, 0.004, 0.016), "mesh": "Sphere",
         "mat": mat(LEAF_GREEN), "rot": (0, 0, 20)},
    ]
    apple = target("Apple", 1, "Apple", red, standing_trigger("Apple", 0.01), "break_fruit",
                   prop_chunks("Apple", 0.15), hiding,
                   fruit_fx((0, 0.035, 0)),
                   ring=(0.035, 0.13))
    # A big apple: at 8 cm it is two or three pixels across from the far stands.
    apple["scale"] = [APPLE_SCALE] * 3
    return apple


APPLE_SCALE = 1.5


# A balloon's centre is this far above its knot (its root); levels place balloons by their centre.
BALLOON_CENTRE = 0.2


def balloon_template():
    """A balloon pops: its skin is gone at once in a puff and a spray of scraps, and only its knot and
    string fall (the pieces); there is nothing hard to shatter."""
    colour = BALLOON_COLOURS["Red"]
    rubber = mat(colour, specular=0.7, shininess=64, emission=glow(colour))
    string = mat([0.95, 0.95, 0.95, 1], specular=0.0)
    width, height = PROP_SIZES["Balloon"]
    knot = {"pos": (0, 0.005, 0), "size": (0.03, 0.025, 0.03), "mesh": "Sphere", "mat": rubber}
    line = {"pos": (0, -0.3, 0), "size": (0.006, 0.3, 0.006), "mesh": "Cylinder", "mat": string}
    hiding = [dict(knot, name="Knot"), dict(line, name="String")]
    chunks = [dict(knot, name="FallingKnot", mass=0.004, collider=comp("BoxCollider", size=[1, 1, 1])),
              dict(line, name="FallingString", mass=0.002, collider=comp("BoxCollider", size=[4, 2, 4]))]
    return target("Balloon", 1, "Balloon", rubber,
                  comp("BoxCollider", isTrigger=True, size=[width + 0.02, height, width + 0.02],
                       center=[0, height / 2, 0]),
                  "pop", chunks, hiding, pop_fx((0, BALLOON_CENTRE, 0), colour), ring=(BALLOON_CENTRE, 0.58))


def crate_template():
    s = 0.5
    wood = mat(CRATE_WOOD, texture="Wood", scale=(1, 1), specular=0.08, emission=glow(CRATE_WOOD))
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
                  comp("BoxCollider", isTrigger=True, size=[1.04, 1.0, 1.04], center=[0, 0.04, 0]),
                  "break_wood", chunks, hiding,
                  wood_fx((0, 0, 0)),
                  ring=(0, 0.85), surface="Wood")


# --- The arrow ---------------------------------------------------------------------------------

# Every launch adds (7, 7, 0) to the arrow's local scale, so an arrow in flight is at least 8
# times its authored width: the visual parts are authored at an eighth of their flying width.
ARROW_WIDTH_SCALE = 8.0


def arrow_template():
    w = ARROW_WIDTH_SCALE
    shaft = mat([0.72, 0.55, 0.34, 1], texture="Wood", scale=(1, 4), specular=0.1)
    head = mat([0.78, 0.80, 0.84, 1], specular=0.9, shininess=64)
    # Three vanes round the shaft near the nock, the cock vane white, as on the arrow on the string.
    feathers = [mat([0.95, 0.93, 0.88, 1], specular=0.02)] + [mat([0.92, 0.18, 0.16, 1], specular=0.02)] * 2
    length = 0.75
    fletching = []
    for i, a in enumerate((0, 120, 240)):
        ra = math.radians(a)
        fletching.append(box(f"Vane{i}", (0.002 / w, 0.03 / w, 0.12),
                             (0.012 / w * math.sin(ra), 0.012 / w * math.cos(ra), -length + 0.09), feathers[i],
                             rot=(0, 0, -a)))
    return obj("Arrow", layer=ARROWS, components=[
        comp("ArrowObject", damage=50, damageAdd=20, force=3, waitDuration=30, hitCheckDist=0.4,
             initialColSize=[0.006, 0.006, length], rayMask=ARROW_RAY_MASK, drawHelperGizmos=False),
        comp("RigidBody", mass=1, drag=0.02, angularDrag=0.5, useGravity=True, continuousCollision=True),
        comp("BoxCollider", isTrigger=True, size=[0.006, 0.006, length], center=[0, 0, -length / 2]),
        comp("TrailRenderer", startWidth=0.01, endWidth=0, time=0.25, color=[1, 1, 1, 0.45], endAlpha=0,
             minVertexDistance=0.05),
    ], children=[
        cylinder("Shaft", 0.012 / w, length, (0, 0, -length / 2), shaft, rot=(90, 0, 0)),
        cone("Head", 0.034 / w, 0.075, (0, 0, -0.0375), head, rot=(90, 0, 0)),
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
