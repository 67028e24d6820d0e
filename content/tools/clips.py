"""The girl's animation clips: one looping clip per pose trigger of the levels, plus the entry idle.

A clip is a list of keyframes (time, pose). A pose names bone rotations (Euler degrees, the scene
files' convention) and the hips' position; every clip writes every bone, so a cross-fade from any
state lands on the whole pose. The last keyframe of every clip is its first, so loops join
without a jump.

Reading the angles: a bone at rest hangs along its parent's -Y. For an arm, z < 0 raises the left
arm sideways (z = -90 is level) and z > 0 the right; x = -90 points an arm or a leg forward; a
positive x on a shin or a negative x on a forearm bends the knee or the elbow.
"""

import girl as g

SHORT = {
    "hips": g.HIPS, "spine": g.SPINE, "head": g.HEAD,
    "armL": g.ARM_L, "foreL": g.FORE_L, "handL": g.HAND_L,
    "armR": g.ARM_R, "foreR": g.FORE_R, "handR": g.HAND_R,
    "thighL": g.THIGH_L, "shinL": g.SHIN_L, "footL": g.FOOT_L,
    "thighR": g.THIGH_R, "shinR": g.SHIN_R, "footR": g.FOOT_R,
}

STAND = {"armL": [0, 0, -7], "armR": [0, 0, 7], "foreL": [-8, 0, 0], "foreR": [-8, 0, 0]}


def pose(base=None, pos=None, **bones):
    """A pose: `base` with the given bones replaced; the hips' position is `pos`, else the base's,
    else standing."""
    p = {k: list(v) for k, v in (base or {}).items()}
    for k, v in bones.items():
        p[k] = list(v)
    if pos is not None:
        p["pos"] = list(pos)
    elif "pos" not in p:
        p["pos"] = [0, g.HIPS_HEIGHT, 0]
    return p


def mirror(p):
    """The same pose with left and right swapped (rotations about Y and Z change sign)."""
    out = {"pos": [-p["pos"][0], p["pos"][1], p["pos"][2]]}
    for k, v in p.items():
        if k == "pos":
            continue
        if k.endswith("L"):
            k2 = k[:-1] + "R"
        elif k.endswith("R"):
            k2 = k[:-1] + "L"
        else:
            k2 = k
        out[k2] = [v[0], -v[1], -v[2]]
    return out


def clip(keys):
    """keys: [(time, pose)], the last pose equal to the first for a loop."""
    length = keys[-1][0]
    tracks = []
    for short, path in SHORT.items():
        rot = [{"time": round(t, 4), "value": [round(a, 2) for a in p.get(short, [0, 0, 0])]} for t, p in keys]
        track = {"path": path, "rotation": rot}
        if short == "hips":
            track["position"] = [{"time": round(t, 4), "value": [round(a, 4) for a in p["pos"]]} for t, p in keys]
        tracks.append(track)
    return {"length": length, "tracks": tracks}


def loop(length, poses):
    """Evenly spaced poses over `length` seconds, closed back onto the first."""
    n = len(poses)
    keys = [(length * i / n, p) for i, p in enumerate(poses)]
    keys.append((length, poses[0]))
    return keys


def idle():
    a = pose(STAND)
    b = pose(STAND, pos=(0, g.HIPS_HEIGHT - 0.006, 0), spine=[2, 0, 0], head=[0, 5, 0], armL=[0, 0, -10],
             armR=[0, 0, 10])
    c = pose(STAND, spine=[1, 0, 0], head=[0, -4, 0])
    return loop(3.0, [a, b, c])


def can_can():
    arms = dict(armL=[0, 0, -145], armR=[0, 0, 145], foreL=[-25, 0, 0], foreR=[-25, 0, 0])
    down = pose(arms, shinL=[8, 0, 0], shinR=[8, 0, 0], footL=[10, 0, 0], footR=[10, 0, 0])
    chamber = pose(arms, pos=(0, g.HIPS_HEIGHT - 0.03, 0), thighR=[-75, 0, 0], shinR=[85, 0, 0], footR=[30, 0, 0],
                   shinL=[12, 0, 0], hips=[0, 0, 4])
    kick = pose(arms, thighR=[-115, 0, 0], shinR=[0, 0, 0], footR=[45, 0, 0], spine=[-10, 0, 0], hips=[0, 0, 5],
                head=[-8, 0, 0])
    back = pose(arms, pos=(0, g.HIPS_HEIGHT - 0.02, 0), thighR=[-20, 0, 0], shinR=[30, 0, 0], shinL=[10, 0, 0])
    return loop(1.6, [down, chamber, kick, back, down, mirror(chamber), mirror(kick), mirror(back)])


def push_ups():
    top = pose(pos=(0, 0.44, 0.1), hips=[70, 0, 0], head=[-40, 0, 0], armL=[-70, 0, -12], armR=[-70, 0, 12],
               foreL=[0, 0, 0], foreR=[0, 0, 0], footL=[10, 0, 0], footR=[10, 0, 0])
    bottom = pose(pos=(0, 0.28, 0.06), hips=[77, 0, 0], head=[-45, 0, 0], armL=[-40, 0, -30], armR=[-40, 0, 30],
                  foreL=[-80, 0, 0], foreR=[-80, 0, 0], footL=[8, 0, 0], footR=[8, 0, 0])
    return [(0.0, top), (0.9, bottom), (1.2, bottom), (2.0, top)]


def t_pose():
    a = pose(armL=[0, 0, -90], armR=[0, 0, 90])
    b = pose(armL=[0, 0, -92], armR=[0, 0, 92], spine=[1.5, 0, 0], head=[0, 3, 0],
             pos=(0, g.HIPS_HEIGHT - 0.004, 0))
    return loop(4.0, [a, b])


def jumping_up():
    stand = pose(STAND)
    crouch = pose(pos=(0, 0.78, 0), thighL=[-45, 0, 0], thighR=[-45, 0, 0], shinL=[80, 0, 0], shinR=[80, 0, 0],
                  footL=[-35, 0, 0], footR=[-35, 0, 0], spine=[18, 0, 0], armL=[45, 0, -10], armR=[45, 0, 10])
    rise = pose(pos=(0, 1.18, 0), armL=[0, 0, -160], armR=[0, 0, 160], footL=[35, 0, 0], footR=[35, 0, 0])
    apex = pose(pos=(0, 1.28, 0), armL=[0, 0, -170], armR=[0, 0, 170], footL=[45, 0, 0], footR=[45, 0, 0],
                head=[-10, 0, 0])
    land = pose(pos=(0, 0.95, 0), armL=[0, 0, -60], armR=[0, 0, 60], footL=[10, 0, 0], footR=[10, 0, 0])
    absorb = pose(pos=(0, 0.84, 0), thighL=[-30, 0, 0], thighR=[-30, 0, 0], shinL=[55, 0, 0], shinR=[55, 0, 0],
                  footL=[-25, 0, 0], footR=[-25, 0, 0], spine=[10, 0, 0], armL=[0, 0, -20], armR=[0, 0, 20])
    return [(0.0, stand), (0.15, crouch), (0.35, rise), (0.5, apex), (0.68, land), (0.84, absorb), (1.0, stand)]


def sitting_pose1():
    a = pose(pos=(0, 0.14, 0), thighL=[-88, 0, -4], thighR=[-88, 0, 4], shinL=[10, 0, 0], shinR=[10, 0, 0],
             footL=[20, 0, 0], footR=[20, 0, 0], spine=[-14, 0, 0], armL=[35, 0, -14], armR=[35, 0, 14],
             head=[6, 0, 0])
    b = pose(a, spine=[-12, 0, 0], head=[4, 8, 0])
    c = pose(a, spine=[-13, 0, 0], head=[5, -8, 0], shinR=[25, 0, 0], thighR=[-80, 0, 4])
    return loop(4.5, [a, b, c])


def arm_right_up_in_air():
    a = pose(STAND, armR=[0, 0, 172], foreR=[-10, 0, 0], handR=[0, 0, 15], head=[-8, 0, 0])
    b = pose(a, handR=[0, 0, -15], foreR=[-14, 0, 0], armR=[0, 0, 168])
    return loop(1.6, [a, b])


def jazz_dance():
    a = pose(pos=(0.05, g.HIPS_HEIGHT - 0.02, 0), hips=[0, 0, -6], spine=[0, 0, 6], armL=[0, 0, -130],
             armR=[0, 0, 60], foreL=[-30, 0, 0], foreR=[-30, 0, 0], handL=[0, 0, -20], handR=[0, 0, 20],
             shinL=[25, 0, 0], thighL=[-15, 0, 0], head=[0, 12, 0])
    return loop(2.0, [a, mirror(a)])


def chicken_dance():
    up = pose(armL=[0, 0, -60], armR=[0, 0, 60], foreL=[-120, 0, 0], foreR=[-120, 0, 0], shinL=[25, 0, 0],
              shinR=[25, 0, 0], thighL=[-12, 0, 0], thighR=[-12, 0, 0], pos=(0, 0.9, 0), spine=[12, 0, 0],
              head=[15, 0, 0])
    down = pose(up, armL=[0, 0, -12], armR=[0, 0, 12], shinL=[5, 0, 0], shinR=[5, 0, 0], thighL=[-3, 0, 0],
                thighR=[-3, 0, 0], pos=(0, 0.92, 0), head=[-5, 0, 0])
    return loop(1.2, [up, down, up, down])


def dance_pose1():
    a = pose(armR=[0, 0, 150], foreR=[-30, 0, 0], armL=[0, 0, -40], foreL=[-100, 0, 0], thighL=[-20, 0, -5],
             shinL=[40, 0, 0], hips=[0, 0, 5], head=[0, 0, -8], spine=[0, 0, -4])
    b = pose(a, armR=[0, 0, 145], head=[0, 6, -8], spine=[2, 0, -5])
    return loop(3.0, [a, b])


def dance_pose2():
    a = pose(armL=[0, 0, -160], armR=[0, 0, 160], foreL=[-60, 0, 0], foreR=[-60, 0, 0], thighR=[-60, 0, 0],
             shinR=[95, 0, 0], footR=[30, 0, 0], head=[-6, 0, 0])
    b = pose(a, spine=[0, 5, 0], head=[-6, 8, 0])
    return loop(3.0, [a, b])


def belly_dance_full():
    a = pose(pos=(0.06, g.HIPS_HEIGHT - 0.02, 0), hips=[0, 0, -9], spine=[0, 0, 9], armL=[0, 0, -100],
             armR=[0, 0, 100], foreL=[-30, 0, 0], foreR=[-30, 0, 0], handL=[0, 0, 20], handR=[0, 0, -20],
             shinL=[20, 0, 0], thighL=[-10, 0, 0])
    mid = pose(a, pos=(0, g.HIPS_HEIGHT - 0.035, 0.03), hips=[6, 0, 0], spine=[-6, 0, 0], shinL=[10, 0, 0],
               shinR=[10, 0, 0], thighL=[-5, 0, 0], handL=[0, 0, -20], handR=[0, 0, 20])
    return loop(1.6, [a, mid, mirror(a), mirror(mid)])


def belly_dance_100f():
    a = pose(pos=(0.05, g.HIPS_HEIGHT - 0.02, 0.03), hips=[4, 0, -7], spine=[-4, 0, 7], armL=[0, 0, -160],
             armR=[0, 0, 160], foreL=[-40, 0, 0], foreR=[-40, 0, 0], shinL=[15, 0, 0])
    b = pose(a, pos=(0, g.HIPS_HEIGHT - 0.03, -0.03), hips=[-4, 0, 0], spine=[4, 0, 0], shinL=[8, 0, 0],
             shinR=[8, 0, 0])
    return loop(1.2, [a, b, mirror(a), mirror(b)])


def sitting_pose2():
    a = pose(pos=(0, 0.12, 0), hips=[-8, 0, 0], thighL=[-130, 0, -6], thighR=[-130, 0, 6], shinL=[140, 0, 0],
             shinR=[140, 0, 0], spine=[22, 0, 0], armL=[-70, 0, -12], armR=[-70, 0, 12], foreL=[-60, 0, 0],
             foreR=[-60, 0, 0], head=[8, 0, 0])
    b = pose(a, hips=[-3, 0, 0], head=[4, 6, 0])
    return loop(4.0, [a, b])


def lying_pose1():
    a = pose(pos=(0, 0.12, 0), hips=[-90, 0, 0], armL=[0, 0, -165], armR=[0, 0, 165], thighR=[-50, 0, 0],
             shinR=[100, 0, 0], footR=[-40, 0, 0], footL=[40, 0, 0], head=[-5, 0, 0])
    b = pose(a, spine=[-2, 0, 0], head=[-5, 10, 0])
    return loop(4.0, [a, b])


def lying_pose2():
    a = pose(pos=(0, 0.2, 0), hips=[0, 0, 90], armL=[0, 0, -170], foreL=[-30, 0, 0], armR=[-10, 0, 20],
             thighL=[-40, 0, 0], thighR=[-45, 0, 0], shinL=[60, 0, 0], shinR=[70, 0, 0], head=[0, 0, -10])
    b = pose(a, spine=[2, 0, 0], head=[0, 5, -10])
    return loop(4.0, [a, b])


def strong_gesture():
    a = pose(armL=[0, 0, -90], foreL=[0, 0, -95], armR=[0, 0, 90], foreR=[0, 0, 95], thighL=[0, 0, -10],
             thighR=[0, 0, 10], spine=[-5, 0, 0], head=[-5, 0, 0])
    b = pose(a, foreL=[0, 0, -110], foreR=[0, 0, 110], spine=[-7, 0, 0], pos=(0, g.HIPS_HEIGHT - 0.01, 0))
    return loop(2.0, [a, b])


def fight_idle():
    a = pose(pos=(0, 0.88, 0), armL=[-50, 0, -15], foreL=[-110, 0, 0], armR=[-40, 0, 15], foreR=[-120, 0, 0],
             thighL=[-20, 0, -6], thighR=[-10, 0, 6], shinL=[28, 0, 0], shinR=[22, 0, 0], spine=[10, 15, 0],
             head=[5, -12, 0], hips=[0, -10, 0])
    b = pose(a, pos=(0, 0.86, 0.01), shinL=[34, 0, 0], shinR=[28, 0, 0], thighL=[-24, 0, -6],
             thighR=[-14, 0, 6])
    return loop(1.2, [a, b])


def hip_hop_dance():
    a = pose(pos=(0, 0.88, 0), hips=[0, 15, 0], armL=[-60, 0, -10], armR=[30, 0, 10], foreL=[-60, 0, 0],
             foreR=[-60, 0, 0], shinL=[30, 0, 0], shinR=[30, 0, 0], thighL=[-18, 0, 0], thighR=[-18, 0, 0],
             head=[15, 0, 0], spine=[8, 0, 0])
    b = pose(pos=(0, 0.92, 0), hips=[0, 0, 0], armL=[-20, 0, -20], armR=[-20, 0, 20], foreL=[-40, 0, 0],
             foreR=[-40, 0, 0], head=[-5, 0, 0], shinL=[5, 0, 0], shinR=[5, 0, 0])
    return loop(1.33, [a, b, mirror(a), b])


def right_arm_gesture_up():
    a = pose(STAND, armR=[-150, 0, 0], foreR=[0, 0, 0], handR=[-20, 0, 0], head=[-15, 0, 0], armL=[0, 0, -35],
             foreL=[-90, 0, 0])
    b = pose(a, armR=[-155, 0, 5], handR=[-10, 0, 0], head=[-18, 4, 0])
    return loop(2.5, [a, b])


def dribble():
    a = pose(pos=(0, 0.84, 0), armR=[-40, 0, 10], foreR=[-60, 0, 0], handR=[-20, 0, 0], armL=[-30, 0, -30],
             foreL=[-40, 0, 0], shinL=[35, 0, 0], shinR=[35, 0, 0], thighL=[-22, 0, 0], thighR=[-22, 0, 0],
             spine=[20, 0, 0], head=[-12, 0, 0])
    b = pose(a, pos=(0, 0.82, 0), armR=[-20, 0, 10], foreR=[-10, 0, 0], handR=[20, 0, 0], shinL=[40, 0, 0],
             shinR=[40, 0, 0])
    return loop(0.9, [a, b])


def standing_idle1():
    a = pose(STAND, pos=(0.03, g.HIPS_HEIGHT, 0), hips=[0, 0, -4], spine=[0, 0, 4], thighR=[-5, 0, 4],
             shinR=[10, 0, 0])
    b = pose(STAND, head=[0, 15, 0])
    c = pose(mirror(a), head=[0, -12, 0])
    return loop(5.0, [a, b, c, b])


# Trigger name -> keyframes. The levels of every world name these triggers (the girl's pose table).
CLIPS = {
    "Idle": idle,
    "CanCan": can_can,
    "PushUps": push_ups,
    "TPose": t_pose,
    "JumpingUp": jumping_up,
    "SittingPose1": sitting_pose1,
    "ArmRightUpInAir": arm_right_up_in_air,
    "JazzDance": jazz_dance,
    "ChickenDance": chicken_dance,
    "DancePose1": dance_pose1,
    "DancePose2": dance_pose2,
    "BellyDanceFull": belly_dance_full,
    "SittingPose2": sitting_pose2,
    "LyingPose1": lying_pose1,
    "LyingPose2": lying_pose2,
    "StrongGesture": strong_gesture,
    "FIghtIdle": fight_idle,
    "HipHopDance": hip_hop_dance,
    "RightArmGestureUp": right_arm_gesture_up,
    "Dribble": dribble,
    "BellyDanceFull": belly_dance_full,
    "BellyDance100F": belly_dance_100f,
    "StandingIdle1": standing_idle1,
}


def controller():
    states = [{"name": name, "clip": f"Girl_{name}", "loop": True} for name in CLIPS]
    triggers = [{"name": name, "state": name, "fade": 0.3} for name in CLIPS if name != "Idle"]
    return {"entry": "Idle", "states": states, "triggers": triggers}
