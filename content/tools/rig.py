"""The player rig and what the player instantiates: displays, reticle images, level fade, pain flash.

PlayerRig is the root the player dissolves at its first frame (`removeTemplateRoot`): its children
(the player, the action camera, the touch rig, the arrow pool and "NPC Manager") become root
objects, so the arrow pool is an unscaled root as the arrows need. The action camera is authored
inactive: while it is off the player camera is the main camera every first-frame lookup finds.
"""

import math

from parts import *  # noqa: F401,F403

CAMERA = "Player/CameraRig/Main Camera"
WEAPONS = CAMERA + "/Weapons"
PIVOT = WEAPONS + "/Pivot"
BOW = PIVOT + "/Bow"
RIG_BUTTONS = ["Fire", "Zoom", "Use", "Pause", "Bullet Time"]
ARROW_POOL = 1        # the bow's pool index in the object pool (index 0 is a placeholder)
ARROW_POOL_SIZE = 40  # more than any level's arrows with every gem spent
# Every zoom starts here: the bow's zoomed field of view and the zoom slider's widest end (degrees),
# where the slider goes back at each zoom-out.
ZOOM_FOV = 45


MODEL = BOW + "/Model"
# The bow's look, in its model's space (the model is scaled 0.55): the string rests DRAW_REST behind
# the grip and the draw pulls its middle back DRAW_PULL more; the limbs turn LIMB_BEND degrees.
DRAW_REST = (0, 0, -0.14)
DRAW_PULL = 0.45
LIMB_BEND = 13
NOCKED_LENGTH = 0.72


def limb(name, sign, wood):
    """A limb on its pivot at the grip's end (`sign` +1 up, -1 down): the limb, its recurved tip and
    the point at the tip where the string is tied."""
    return obj(f"{name}Limb", pos=(0, sign * 0.05, 0), layer=WEAPON_VIEW, children=[
        capsule_mesh("Limb", 0.028, 0.42, (0, sign * 0.15, -0.03), wood, rot=(-14 * sign, 0, 0), layer=WEAPON_VIEW),
        capsule_mesh("Tip", 0.02, 0.12, (0, sign * 0.37, -0.1), wood, rot=(-40 * sign, 0, 0), layer=WEAPON_VIEW),
        obj("StringEnd", pos=(0, sign * 0.41, -0.14), layer=WEAPON_VIEW),
    ])


def nocked_arrow():
    """The arrow on the string: its origin at the nock, pointing along +Z, with a steel head and three
    vanes (the cock vane white) near the nock."""
    shaft = mat([0.80, 0.62, 0.38, 1], texture="Wood", scale=(1, 4), specular=0.15)
    steel = mat([0.78, 0.80, 0.84, 1], specular=0.9, shininess=64)
    vanes = [mat([0.95, 0.93, 0.88, 1], specular=0.05)] + [mat([0.92, 0.18, 0.16, 1], specular=0.05)] * 2
    length = NOCKED_LENGTH
    children = [
        cylinder("Shaft", 0.009, length, (0, 0, length / 2), shaft, rot=(90, 0, 0), layer=WEAPON_VIEW),
        cone("Head", 0.026, 0.065, (0, 0, length + 0.03), steel, rot=(90, 0, 0), layer=WEAPON_VIEW),
        sphere("Nock", (0.014, 0.014, 0.03), (0, 0, 0.01), mat([0.15, 0.12, 0.12, 1]), layer=WEAPON_VIEW),
    ]
    for i, a in enumerate((0, 120, 240)):
        ra = math.radians(a)
        children.append(box(f"Vane{i}", (0.002, 0.022, 0.11), (0.011 * math.sin(ra), 0.011 * math.cos(ra), 0.09),
                            vanes[i], rot=(0, 0, -a), layer=WEAPON_VIEW))
    # Too thin to throw a shadow that shows.
    for child in children:
        child["components"][0]["castShadows"] = False
    return obj("NockedArrow", pos=(0.012, DRAW_REST[1], DRAW_REST[2]), layer=WEAPON_VIEW, children=children)


def bow_view():
    wood = mat([0.55, 0.32, 0.16, 1], texture="Wood", scale=(1, 3), specular=0.25)
    grip = mat([0.25, 0.15, 0.10, 1], texture="Cloth", scale=(2, 2))
    string = mat([0.95, 0.95, 0.90, 1], specular=0.0)
    # The string's pieces are placed by the draw view from the first frame on; authored at rest.
    half = (0.41 + 0.05) / 2
    limbs = [
        limb("Upper", 1, wood),
        limb("Lower", -1, wood),
        cylinder("Grip", 0.036, 0.12, (0, 0, 0), grip, layer=WEAPON_VIEW),
        box("StringUpper", (0.004, half * 2, 0.004), (0, half, -0.14), string, layer=WEAPON_VIEW),
        box("StringLower", (0.004, half * 2, 0.004), (0, -half, -0.14), string, layer=WEAPON_VIEW),
        nocked_arrow(),
    ]
    view = [
        comp("WeaponView", weapon=BOW, nockedArrow=MODEL + "/NockedArrow", drawDistance=DRAW_PULL, recoilAngle=5,
             recoilReturn=9),
        comp("BowDrawView", weapon=BOW, upperLimb=MODEL + "/UpperLimb", lowerLimb=MODEL + "/LowerLimb",
             upperTip=MODEL + "/UpperLimb/StringEnd", lowerTip=MODEL + "/LowerLimb/StringEnd",
             upperString=MODEL + "/StringUpper", lowerString=MODEL + "/StringLower", nockRest=list(DRAW_REST),
             drawDistance=DRAW_PULL, limbBend=LIMB_BEND, stringWidth=0.004),
    ]
    # The bow's own object keeps the view's axes: the weapon aims along it. Its look (held low on
    # the left, canted) is a child.
    bow = obj("Bow", layer=WEAPON_VIEW, components=[
        comp("Weapon", ammo=10, doReload=False, projectilePoolIndex=ARROW_POOL, projectileCount=1,
             projSpawnForward=0.6, projectileForce=40, minimumProjForce=12, pullProjectileForce=True,
             projectileSpin=0, shotSpread=0, FPSPlayerComponent="Player", shotOrigin=BOW + "/ShotOrigin",
             fireOnRelease=True, maxHoldTime=1.0, fireRate=0.5, drawSound="bow_draw", fireSound="bow_release",
             zoomFOV=ZOOM_FOV, canZoom=True, zoomIsBlock=False, showZoomedCrosshair=True, showAimingCrosshair=True,
             rayMask=ARROW_RAY_MASK),
    ], children=[
        obj("Model", pos=(-0.3, -0.13, 0.62), rot=(0, 6, -14), scale=(0.55, 0.55, 0.55), layer=WEAPON_VIEW,
            components=view, children=limbs),
        obj("ShotOrigin", pos=(0, 0, 0.6), layer=WEAPON_VIEW),
    ])
    return obj("Weapons", layer=WEAPON_VIEW, components=[
        comp("WeaponHolder", weaponOrder=[BOW], currentWeapon=0, totalWeapons=1, maxWeapons=1,
             FPSPlayerComponent="Player"),
        comp("WeaponEffects"),
    ], children=[obj("Pivot", layer=WEAPON_VIEW, components=[comp("WeaponPivot")], children=[bow])])


def button_art(size, icon, colour, key):
    """A rig button's look: the disc with its icon and, when `key` is given, its label."""
    art = [obj("Icon", layer=UI, components=[
        comp("Sprite", shape="Icon", icon=icon, anchor="Center", size=[size * 0.5, size * 0.5],
             color=[1, 1, 1, 0.95], blocksPointer=False)])]
    if key:
        art.append(obj("Label", pos=(0, -size * 0.36, 0), layer=UI, components=[
            comp("Label", key=key, text="", fontSize=15, alignment="Center", anchor="Center",
                 size=[size * 1.4, 22], color=[1, 1, 1, 0.9], blocksPointer=False, shrinkToFit=True)]))
    return art


def rig_button(name, anchor, pos, size, icon, colour, key, offered=True):
    """A round rig button. One not `offered` starts hidden (alpha 0) and withdrawn: the use button,
    which the player's use probe shows only while something usable is in reach."""
    return obj(name, pos=(pos[0], pos[1], 0), layer=UI, components=[
        comp("Sprite", shape="Circle", anchor=anchor, size=[size, size], color=colour, depth=10,
             alpha=1 if offered else 0),
        comp("TouchButton", defaultBindings=True, offered=offered),
    ], children=button_art(size, icon, colour, key))


# The small fire control beside the zoom slider: its size and its offset from the slider's centre (px).
ZOOMED_FIRE_SIZE = 104
ZOOMED_FIRE_POS = (-92, -150)


def draw_ring(face_path, size, depth):
    """The ring that fills round a fire face while the bow is drawn: a faint track of the whole ring
    under the fill, both shown only during a draw (DrawRing)."""
    ring_size = [size + 30, size + 30]
    return obj("DrawRing", layer=UI, components=[
        comp("Widget", anchor="Center", size=ring_size, depth=depth, blocksPointer=False),
        comp("DrawRing", weapon=BOW, fill=face_path + "/DrawRing/Fill", fullColor=[1.0, 0.82, 0.25, 1]),
    ], children=[
        obj("Track", layer=UI, components=[
            comp("Sprite", shape="Ring", anchor="Center", size=ring_size, thickness=10, color=[0, 0, 0, 0.35],
                 depth=0, blocksPointer=False)]),
        obj("Fill", layer=UI, components=[
            comp("Sprite", shape="Ring", anchor="Center", size=ring_size, thickness=10, color=[1, 1, 1, 0.95],
                 arcDegrees=0, depth=1, blocksPointer=False)]),
    ])


def fire_button(anchor, pos, size, colour):
    """"Fire" has two faces: the large one, which the zoom manager hides while zoomed, and a small
    one beside the zoom slider, shown with the slider. Both hold the same button, so every device
    keeps firing through "Fire" while zoomed."""
    face = obj("Face", layer=UI, components=[
        comp("Sprite", shape="Circle", anchor="Center", size=[size, size], color=colour, depth=10),
    ], children=button_art(size, "Arrow", colour, "rig.fire") + [draw_ring("TouchRig/Fire/Face", size, 2)])
    return obj("Fire", pos=(pos[0], pos[1], 0), layer=UI, components=[
        comp("Widget", anchor=anchor, size=[size, size], blocksPointer=False),
        comp("TouchButton", defaultBindings=True, faces=["TouchRig/Fire/Face", "TouchRig/ZoomSlider/FireFace"]),
    ], children=[face])


def zoomed_fire_face(colour):
    size = ZOOMED_FIRE_SIZE
    return obj("FireFace", pos=(ZOOMED_FIRE_POS[0], ZOOMED_FIRE_POS[1], 0), layer=UI, components=[
        comp("Sprite", shape="Circle", anchor="Center", size=[size, size], color=colour, depth=13),
    ], children=button_art(size, "Arrow", colour, None) + [draw_ring("TouchRig/ZoomSlider/FireFace", size, 2)])


def touch_rig():
    dark = [0.08, 0.10, 0.14, 0.45]
    fire_colour = [0.85, 0.30, 0.20, 0.75]
    buttons = [
        fire_button("BottomRight", (-150, 150), 190, fire_colour),
        rig_button("Zoom", "BottomRight", (-345, 115), 120, "Magnifier", dark, "rig.zoom"),
        rig_button("Bullet Time", "BottomRight", (-160, 345), 110, "Hourglass", dark, "rig.bullet_time"),
        rig_button("Use", "BottomRight", (-345, 275), 96, "Hand", dark, "rig.use", offered=False),
        rig_button("Pause", "TopLeft", (70, -70), 84, "Pause", dark, "rig.pause"),
    ]
    zoom_slider = obj("ZoomSlider", pos=(-70, 0, 0), layer=UI, components=[
        comp("Slider", minValue=20, maxValue=ZOOM_FOV, value=ZOOM_FOV, direction="Vertical", inverted=True,
             anchor="Right", size=[44, 380], fillColor=[0.95, 0.85, 0.45, 0.9], thumbColor=[1, 1, 1, 1], depth=12),
        comp("ZoomManager", FireButton="TouchRig/Fire/Face"),
    ], children=[zoomed_fire_face(fire_colour)])
    look = obj("LookArea", layer=UI, components=[
        comp("Widget", anchor="Stretch", size=[0, 0], depth=0, color=[1, 1, 1, 0]),
        comp("TouchLookArea", sensitivity=0.15, mouseSensitivity=0.12, stickSpeed=120),
    ])
    # Not a kept picture: the draw ring changes it every frame while the bow is drawn, so it would be
    # made again (drawn, read back, sorted into cells) on the frames that matter most.
    return obj("TouchRig", layer=UI, components=[
        comp("Widget", anchor="Stretch", size=[0, 0], blocksPointer=False),
        comp("TouchRig"),
    ], children=[look] + buttons + [zoom_slider])


def player_rig_template():
    camera = obj("Main Camera", tag="MainCamera", pos=(0, 0, 0), components=[
        comp("Camera", fieldOfView=60, nearClip=0.05, farClip=400),
        comp("AudioListener"),
        comp("CameraController", FPSPlayerComponent="Player", weaponObj=WEAPONS),
    ], children=[bow_view()])
    camera_rig = obj("CameraRig", pos=(0, 0.7, 0), components=[
        comp("LookController", minimumX=-45, maximumX=45, minimumY=-45, maximumY=60, smoothing=0),
    ], children=[camera])
    player = obj("Player", tag="Player", layer=PLAYER, pos=(0, 1.0, 0), components=[
        comp("FPSPlayer",
             autoCam="ActionCam", WeaponBehaviorComponent=BOW, WeaponPivotComponent=PIVOT,
             levelLoadFadeObj="LevelFade", painFadeObj="PainFlash", healthGuiObj="HealthDisplay",
             hungerGuiObj="HungerDisplay", thirstGuiObj="ThirstDisplay", helpGuiObj="HelpDisplay",
             CrosshairGuiObj="Crosshair", hitmarkerGuiObj="HitMarker", ammoGuiObj="AmmoDisplay",
             crosshairEnabled=True, crosshairSize=0.035, aimingReticle="CrosshairRing",
             hitmarkerReticle="HitMarker", pickupReticle="Dot", swapReticle="Dot", noPickupReticle="Dot",
             rayMask=ARROW_RAY_MASK, showHealth=False, showAmmo=False, showHelpText=False,
             regenerateHealth=False, usePlayerHunger=False, usePlayerThirst=False, removeTemplateRoot=True,
             allowBulletTime=True,
             enterBulletTimeFx="bullet_time_in", exitBulletTimeFx="bullet_time_out", hitMarker="hit_marker",
             painLittle="pain", painBig="pain", painDrown="pain", die="death", dieDrown="death",
             SloMoShoot="arrow_whoosh", jumpfx=""),
        comp("InputReader"),
        comp("MovementController", walkSpeed=3, sprintSpeed=5, canRun=False, groundMask=GROUND_MASK),
        comp("AimingView", zoomMode=2, zoomSpeed=10),
        comp("CameraMover", actionCamObj="ActionCam", weaponViewObj=WEAPONS, playerObj="Player",
             cameraRigObj="Player/CameraRig", mainCamObj=CAMERA,
             rigComponents=[f"TouchRig/{b}" for b in RIG_BUTTONS] + ["TouchRig/LookArea"], noCrosshair=False),
        comp("AudioSource", spatialBlend=0, playOnAwake=False),
        comp("AudioSource", spatialBlend=0, playOnAwake=False),
    ], children=[camera_rig])
    action_cam = obj("ActionCam", tag="MainCamera", active=False, components=[
        comp("Camera", fieldOfView=90, nearClip=0.03, farClip=400),
        comp("AudioListener"),
        comp("FollowCamera", distance=1.3, height=0.28, moveSpeed=14, turnSpeed=16, followVelocity=False),
    ])
    pool = obj("ArrowPool", components=[
        comp("ObjectPool", pools=[{"template": "PoolMarker", "size": 1},
                                  {"template": "Arrow", "size": ARROW_POOL_SIZE}]),
    ])
    npc = obj("NPC Manager", components=[comp("NpcRegistry")])
    return obj("PlayerRig", children=[player, action_cam, touch_rig(), pool, npc])


# --- What the player instantiates ---------------------------------------------------------------

def display_template(name, label, colour, offset):
    """A text display with its shadow: two text displays, as the player's set-up expects. The text
    stands on its lower-left corner, `offset` pixels in from the bottom-left corner of the screen
    where the player puts the display, so the displays stack upwards from there."""
    return obj(name, layer=UI, components=[
        comp("ScreenText", text="", fontSize=24, color=colour, anchor="LowerLeft", pixelOffset=list(offset),
             order=20),
        comp("TextDisplay", label=label, normalColor=colour),
    ], children=[
        obj("Shadow", layer=UI, components=[
            comp("ScreenText", text="", fontSize=24, color=[0, 0, 0, 0.6], anchor="LowerLeft",
                 pixelOffset=[offset[0] + 2, offset[1] - 2], order=19),
            comp("TextDisplay", label=label, normalColor=[0, 0, 0, 0.6]),
        ]),
    ])


def reticle_template(name, texture, order):
    return obj(name, layer=UI, components=[
        comp("ScreenImage", texture=texture, color=[1, 1, 1, 1], pixelInset=[-22, -22, 44, 44], order=order),
    ])


def player_templates():
    return {
        "HealthDisplay": display_template("HealthDisplay", "Health: ", [1, 1, 1, 1], (24, 24)),
        "HungerDisplay": display_template("HungerDisplay", "Hunger: ", [1, 1, 1, 1], (24, 56)),
        "ThirstDisplay": display_template("ThirstDisplay", "Thirst: ", [1, 1, 1, 1], (24, 88)),
        "HelpDisplay": display_template("HelpDisplay", "", [1, 1, 0.85, 1], (24, 120)),
        "AmmoDisplay": display_template("AmmoDisplay", "Arrows: ", [1, 1, 1, 1], (24, 152)),
        "Crosshair": reticle_template("Crosshair", "CrosshairRing", 30),
        "HitMarker": reticle_template("HitMarker", "HitMarker", 31),
        "LevelFade": obj("LevelFade", components=[comp("LevelFade", fadeColor=[0, 0, 0, 1], fadeLength=2)]),
        "PainFlash": obj("PainFlash", components=[comp("PainFlash", painTime=0.75)]),
        "PlayerRig": player_rig_template(),
    }
