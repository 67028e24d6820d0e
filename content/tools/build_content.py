#!/usr/bin/env python3
"""Writes content/: the templates, the scenes of the first world, the menu and start-up scenes, the
girl's animation controller and clips, and the level table (content/LEVELS.md).

    python3 content/tools/build_content.py

The level table below is the one place where a level's tuning lives; every scene file is small
(template instances with overrides) and is written from it. Run it after changing a part or a level.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import clips  # noqa: E402
import girl  # noqa: E402
import menu  # noqa: E402
import rig  # noqa: E402
import screens  # noqa: E402
import world  # noqa: E402
from parts import BALLOON_COLOURS, inst, mat, r  # noqa: E402

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Where each kind sits on its stand (m): the pot, bottle and apple stand on their origin, a hair above
# the plate (so their bases do not flicker with it); the crate's origin is its centre.
STAND_TOP = 1.04
ROOT_ABOVE_STAND = {"ClayPot": 0.002, "Bottle": 0.002, "Apple": 0.002, "Crate": 0.25}
# The target's centre above its root, m (the level table's distances are to the centres).
CENTRE_ABOVE_ROOT = {"ClayPot": 0.2, "Bottle": 0.15, "Apple": 0.035 * world.APPLE_SCALE, "Crate": 0, "Balloon": world.BALLOON_CENTRE}


def T(kind, x, z, height=None, mover=None, colour=None):
    """A target: kind, ground position (x, z) in metres from the player, and for balloons the
    height of their centre. `mover`: (direction, speed, distance) of a back-and-forth mover."""
    return {"kind": kind, "x": x, "z": z, "height": height, "mover": mover, "colour": colour}


# The light of a level: its sun (direction, colour, shadows), sky, ambient light, fog and exposure,
# by name. Every level names one; the first world's levels all take the meadow's.
LIGHTS = {"Meadow": world.MEADOW_LIGHT}

# The first world. "arrows" is the authored allowance (the level tuning adds 5 at its start);
# "light" names the level's light (LIGHTS).
LEVELS = [
    {"name": "L1", "arrows": 5, "light": "Meadow", "girl": (2.5, 12), "look": (-30, 30, -15, 25), "camFov": 90, "zoomFov": 30,
     "targets": [T("ClayPot", -2.5, 10)]},
    {"name": "L1-2", "arrows": 5, "light": "Meadow", "girl": (0, 14), "look": (-30, 30, -15, 25), "camFov": 85, "zoomFov": 30,
     "targets": [T("ClayPot", -3, 11), T("Bottle", 3.5, 11)]},
    {"name": "L1-3", "arrows": 4, "light": "Meadow", "girl": (0, 13), "look": (-35, 35, -15, 25), "camFov": 85, "zoomFov": 28,
     "targets": [T("Crate", -4, 12), T("Bottle", 4, 12), T("ClayPot", -2.6, 18)]},
    {"name": "L1-4", "arrows": 4, "light": "Meadow", "girl": (1.5, 15), "look": (-35, 35, -15, 30), "camFov": 80, "zoomFov": 25,
     "targets": [T("Apple", -3, 12), T("ClayPot", 3, 13), T("Balloon", -1.5, 16, height=2.6, colour="Red")]},
    {"name": "L1-5", "arrows": 3, "light": "Meadow", "girl": (0, 16), "look": (-35, 35, -15, 30), "camFov": 80, "zoomFov": 25,
     "targets": [T("Bottle", -4, 13), T("Crate", 4, 13), T("Apple", 2.5, 11),
                 T("Balloon", -2.5, 18, height=3.0, mover=((1, 0, 0), 0.6, 2.0), colour="Blue")]},
    {"name": "L1-6", "arrows": 3, "light": "Meadow", "girl": (0, 15), "look": (-38, 38, -15, 30), "camFov": 80, "zoomFov": 22,
     "targets": [T("Apple", -1.6, 14), T("Bottle", 4, 12), T("ClayPot", -4.5, 16),
                 T("Balloon", 2.5, 19, height=2.8, mover=((0, 1, 0), 0.5, 1.0), colour="Yellow")]},
    {"name": "L1-7", "arrows": 2, "light": "Meadow", "girl": (0, 14), "look": (-40, 40, -15, 30), "camFov": 75, "zoomFov": 20,
     "targets": [T("Crate", -4, 12), T("Bottle", 4, 12, mover=((1, 0, 0), 0.4, 1.2)), T("Apple", -2.2, 18),
                 T("Balloon", 1.8, 20, height=3.2, mover=((0, 1, 0), 0.6, 1.2), colour="Purple"),
                 T("ClayPot", -6, 15)]},
    {"name": "L1-8", "arrows": 2, "light": "Meadow", "girl": (0, 16), "look": (-40, 40, -15, 30), "camFov": 75, "zoomFov": 18,
     "targets": [T("Apple", -3, 18), T("Apple", 3.5, 20), T("Bottle", -5.5, 16), T("Crate", 5, 14),
                 T("Balloon", 0, 22, height=3.5, mover=((1, 0, 0), 0.7, 2.5), colour="Red")]},
]

PRACTICE = {"name": "Shots", "arrows": 15, "light": "Meadow", "girl": (0, 22), "look": (-45, 45, -15, 35), "camFov": 90, "zoomFov": 25,
            "targets": [T("ClayPot", -3, 10), T("Bottle", 3, 10), T("Crate", -5, 14), T("Apple", 5, 14),
                        T("Balloon", -2, 18, height=2.5, colour="Yellow"),
                        T("Balloon", 2, 18, height=3.0, mover=((1, 0, 0), 0.5, 1.5), colour="Blue")]}

# Scene list order (scene numbers): Init, the first world, Menu, Shots.
SCENE_ORDER = ["Init"] + [lv["name"] for lv in LEVELS] + ["Menu", "Shots"]
# The girl's trigger and speed per scene, as the game sets them (shown in the level table).
POSES = {"L1": ("CanCan", None), "L1-2": ("PushUps", None), "L1-3": ("TPose", None), "L1-4": ("JumpingUp", 1),
         "L1-5": ("JumpingUp", 0.5), "L1-6": ("JumpingUp", None), "L1-7": ("TPose", None),
         "L1-8": ("SittingPose1", None), "Shots": ("CanCan", None)}


def write_json(rel, doc):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(doc, indent=1, ensure_ascii=False)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def mover_component(mover):
    direction, speed, distance = mover
    return {"type": "PingPongDistance", "MoveDirection": list(direction), "MoveSpeed": speed,
            "MoveMaxDistance": distance}


def mover_end(t, turn):
    """The far end (ground x, z) of a mover's travel: its first leg runs against the authored
    direction, in the target's own axes (turned `turn` degrees about the vertical)."""
    (dx, dy, dz), _, distance = t["mover"]
    assert dy == 0, "a target on a shelf slides along the ground"
    a = math.radians(turn)
    # A turn about +Y takes the own x axis to (cos, 0, -sin) and the own z axis to (sin, 0, cos).
    wx, wz = dx * math.cos(a) + dz * math.sin(a), -dx * math.sin(a) + dz * math.cos(a)
    norm = math.hypot(wx, wz)
    return (t["x"] - wx / norm * distance, t["z"] - wz / norm * distance)


def stage(light_name):
    """The meadow stage under the level's light."""
    light = LIGHTS[light_name]
    sun = {k: v for k, v in light["sun"].items() if k != "rotation"}
    return inst("MeadowStage", name="Stage", overrides={
        ":RenderSettings": dict(light["sky"]), "Sun": {"rotation": light["sun"]["rotation"]}, "Sun:Light": sun})


def level_scene(lv):
    objects = [
        inst("AudioRig", name="AudioRig"),
        stage(lv["light"]),
        inst("PlayerRig", name="PlayerRig"),
        inst("LevelScreens", name="LevelScreens"),
        inst("LevelTuning", name="LevelTuning", overrides={":LevelPrefsManager": {
            "ThisMaxArrow": lv["arrows"], "ThisMaxTargets": len(lv["targets"]), "ThisMaxZoomFov": lv["zoomFov"],
            "ThisMinX": lv["look"][0], "ThisMaxX": lv["look"][1], "ThisMinY": lv["look"][2],
            "ThisMaxY": lv["look"][3], "ActionCamFov": lv["camFov"]}}),
        inst("Girl", name="Girl", pos=(lv["girl"][0], 0.4, lv["girl"][1]), rot=(0, 180, 0)),
        inst("ActionCamVolume", name="ActionCamVolume", pos=(0, 6, 29), scale=(70, 16, 0.5)),
    ]
    counts = {}
    for t in lv["targets"]:
        kind = t["kind"]
        counts[kind] = counts.get(kind, 0) + 1
        name = f"{kind}{counts[kind]}"
        components = [mover_component(t["mover"])] if t["mover"] else None
        overrides = None
        if t["colour"]:
            colour = BALLOON_COLOURS[t["colour"]]
            rubber = mat(colour, specular=0.7, shininess=64, emission=world.glow(colour))
            overrides = {":MeshRenderer": {"material": rubber},
                         "Knot:MeshRenderer": {"material": rubber},
                         "FallingKnot:MeshRenderer": {"material": rubber},
                         "FX/Scraps:ParticleSystem": {"startColor": colour, "endColor": colour[:3] + [0]}}
        if kind == "Balloon":
            objects.append(inst(kind, name=name, pos=(t["x"], t["height"] - world.BALLOON_CENTRE, t["z"]),
                                components=components, overrides=overrides))
        else:
            turn = 180 + t["x"] * 7
            if t["mover"]:
                # A sliding target rides a shelf along its whole travel instead of leaving its stand.
                end = mover_end(t, turn)
                objects.append(world.shelf(f"{name}Shelf", (t["x"], t["z"]), end))
            else:
                objects.append(inst("TargetStand", name=f"{name}Stand", pos=(t["x"], 0, t["z"])))
            y = STAND_TOP + ROOT_ABOVE_STAND[kind]
            objects.append(inst(kind, name=name, pos=(t["x"], y, t["z"]), rot=(0, turn, 0),
                                components=components, overrides=overrides))
    return {"objects": objects}


def level_table():
    lines = [
        "# The first world at a glance",
        "",
        "Written by `content/tools/build_content.py` from its level table; the scene files follow it.",
        "Arrows: the authored allowance, and what the player gets (the level tuning adds 5 at the start).",
        "Distances are from the player (standing at the origin, looking along +Z) to each target, in metres.",
        "",
        "| Scene | No. | Arrows (authored → given) | Targets | Spare arrows | Target distances (m) | Movers | Girl: trigger (speed) at | Look limits X / Y (°) | Zoom / action-cam FOV (°) | Light |",
        "|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for lv in LEVELS + [PRACTICE]:
        given = lv["arrows"] + 5
        dists = []
        movers = []
        for t in lv["targets"]:
            if t["height"] is not None:
                height = t["height"]
            else:
                height = STAND_TOP + ROOT_ABOVE_STAND[t["kind"]] + CENTRE_ABOVE_ROOT[t["kind"]]
            d = (t["x"] ** 2 + (height - 1.6) ** 2 + t["z"] ** 2) ** 0.5
            dists.append(f"{t['kind']} {d:.1f}")
            if t["mover"]:
                movers.append(f"{t['kind']} {t['mover'][2]} m at {t['mover'][1]}")
        trig, speed = POSES[lv["name"]]
        gx, gz = lv["girl"]
        lines.append(
            f"| {lv['name']} | {SCENE_ORDER.index(lv['name'])} | {lv['arrows']} → {given} | {len(lv['targets'])} | "
            f"{given - len(lv['targets'])} | {', '.join(dists)} | {'; '.join(movers) or '—'} | "
            f"{trig} ({speed if speed is not None else 'authored'}) at ({gx}, {gz}) | "
            f"{lv['look'][0]}…{lv['look'][1]} / {lv['look'][2]}…{lv['look'][3]} | {lv['zoomFov']} / {max(80, lv['camFov'])} | "
            f"{lv['light']} |")
    lines.append("")
    return "\n".join(lines)


def main():
    templates = {
        "MeadowStage": world.meadow_template(),
        "Tree": world.tree_template(),
        "Rock": world.rock_template(),
        "TargetStand": world.stand_template(),
        "Fence": world.fence_template(),
        "HayBale": world.haybale_template(),
        "Windmill": world.windmill_template(),
        "ClayPot": world.clay_pot_template(),
        "Bottle": world.bottle_template(),
        "Apple": world.apple_template(),
        "Balloon": world.balloon_template(),
        "Crate": world.crate_template(),
        "Arrow": world.arrow_template(),
        "PoolMarker": world.pool_marker_template(),
        "ActionCamVolume": world.action_cam_volume_template(),
        "Girl": girl.girl_template(),
        "LevelScreens": screens.level_screens_template(),
        "AudioRig": screens.audio_rig_template(),
        "LevelTuning": screens.level_tuning_template(),
    }
    templates.update(rig.player_templates())
    for name, doc in templates.items():
        write_json(f"templates/{name}.json", doc)

    write_json("scenes/Init.json", menu.init_scene())
    write_json("scenes/Menu.json", menu.menu_scene(len(LEVELS), SCENE_ORDER.index("Shots")))
    for lv in LEVELS + [PRACTICE]:
        assert lv["arrows"] + 5 >= len(lv["targets"]), lv["name"]
        write_json(f"scenes/{lv['name']}.json", level_scene(lv))

    write_json("animations/Girl.controller.json", clips.controller())
    for name, make in clips.CLIPS.items():
        write_json(f"animations/Girl_{name}.clip.json", clips.clip(make()))

    with open(os.path.join(CONTENT, "LEVELS.md"), "w", encoding="utf-8") as f:
        f.write(level_table())


if __name__ == "__main__":
    main()
