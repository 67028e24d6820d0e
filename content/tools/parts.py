"""Building blocks of the content generator: scene-file objects, materials and the layer plan.

Every scene and template file under content/ is written by build_content.py from these helpers,
so a change of layout (a layer, a material, a part of the girl) is made once here and every level
follows.
"""

import math

# --- The layer plan (numbers as the game's code names them; see content/LAYERS.md) ---------------

DEFAULT = 0          # ground, scenery, props, stands, the girl's pedestal
BREAKABLE = 1        # kit breakable objects (none in the first world)
IGNORE_RAYCAST = 2   # action-camera volumes: rays skip them, the player ignores them
UI = 5               # screen objects (no colliders)
PLAYER = 8           # the player's body
GIRL = 9             # the girl's limbs (solid, tagged "PlayerObject")
WEAPON_VIEW = 10     # the bow in the player's hands
DEBRIS = 11          # target chunks: neither arrows nor the player collide with them
ARROWS = 12          # arrows
CHARACTERS = 13      # non-player characters (none in the first world)
TARGETS = 14         # breakable targets (trigger colliders tagged "BreakAble")


def bit(*layers):
    mask = 0
    for layer in layers:
        mask |= 1 << layer
    return mask


# What arrows and the player's aim ray see: everything an arrow can meet or stick into.
ARROW_RAY_MASK = bit(DEFAULT, BREAKABLE, GIRL, CHARACTERS, TARGETS)
# The movement component's ground probe.
GROUND_MASK = bit(DEFAULT)


# --- Scene-file objects ----------------------------------------------------------------------------

def r(v, digits=4):
    """Rounds numbers (and lists of numbers) so the files stay readable and diff cleanly."""
    if isinstance(v, (list, tuple)):
        return [r(x, digits) for x in v]
    if isinstance(v, float):
        v = round(v, digits)
        if v == int(v):
            return int(v)
    return v


def obj(name, pos=None, rot=None, scale=None, tag=None, layer=None, active=None, components=None,
        children=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r(list(pos))
    if rot is not None:
        o["rotation"] = r(list(rot), 3)
    if scale is not None:
        o["scale"] = r(list(scale))
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def inst(template, name=None, pos=None, rot=None, scale=None, overrides=None, children=None,
         components=None, active=None, tag=None, layer=None):
    o = {"template": template}
    if name is not None:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r(list(pos))
    if rot is not None:
        o["rotation"] = r(list(rot), 3)
    if scale is not None:
        o["scale"] = r(list(scale))
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    if overrides:
        o["overrides"] = overrides
    return o


def comp(type_, **fields):
    c = {"type": type_}
    for k, v in fields.items():
        c[k] = r(v) if isinstance(v, (float, list, tuple)) and not _is_list_of_objects(v) else v
    return c


def _is_list_of_objects(v):
    return isinstance(v, (list, tuple)) and any(isinstance(x, (dict, str)) for x in v)


def mesh(mesh_name, material, shadows=True):
    c = comp("MeshRenderer", mesh=mesh_name, material=material)
    if not shadows:
        c["castShadows"] = False
    return c


def mat(color, texture=None, scale=None, specular=None, shininess=None, emission=None, blend=None,
        unlit=None):
    m = {"color": r(list(color))}
    if texture:
        m["texture"] = texture
    if scale:
        m["textureScale"] = r(list(scale))
    if specular is not None:
        m["specular"] = specular
    if shininess is not None:
        m["shininess"] = shininess
    if emission is not None:
        m["emission"] = r(list(emission))
    if blend:
        m["blend"] = blend
    if unlit:
        m["unlit"] = True
    return m


def click(target, type_, method, arg=None):
    e = {"target": target, "type": type_, "method": method}
    if arg is not None:
        e["arg"] = arg
    return e


# --- Primitive helpers (the built-in meshes: Box 1 m, Sphere d 1 m, Capsule d 1 m × 2 m tall,
# Cylinder d 1 m × 2 m tall, Cone d 1 m × 1 m tall, Plane 10 × 10 m) ---------------------------------

def box(name, size, pos, material, rot=None, **kw):
    return obj(name, pos=pos, rot=rot, scale=size, components=[mesh("Box", material)] + kw.pop("extra", []), **kw)


def sphere(name, diameter, pos, material, rot=None, **kw):
    d = diameter if isinstance(diameter, (list, tuple)) else (diameter,) * 3
    return obj(name, pos=pos, rot=rot, scale=d, components=[mesh("Sphere", material)] + kw.pop("extra", []), **kw)


def cylinder(name, diameter, height, pos, material, rot=None, **kw):
    return obj(name, pos=pos, rot=rot, scale=(diameter, height / 2.0, diameter),
               components=[mesh("Cylinder", material)] + kw.pop("extra", []), **kw)


def capsule_mesh(name, diameter, length, pos, material, rot=None, **kw):
    """A capsule whose caps-included length is `length` (the built-in is 2 m tall, 1 m across)."""
    return obj(name, pos=pos, rot=rot, scale=(diameter, length / 2.0, diameter),
               components=[mesh("Capsule", material)] + kw.pop("extra", []), **kw)


def cone(name, diameter, height, pos, material, rot=None, **kw):
    return obj(name, pos=pos, rot=rot, scale=(diameter, height, diameter),
               components=[mesh("Cone", material)] + kw.pop("extra", []), **kw)


def deg_vec(lat, lon, radius):
    """A point on a sphere: latitude and longitude in degrees (longitude 0 is +Z)."""
    la, lo = math.radians(lat), math.radians(lon)
    return (radius * math.cos(la) * math.sin(lo), radius * math.sin(la), radius * math.cos(la) * math.cos(lo))


# --- Colours -------------------------------------------------------------------------------------

TERRACOTTA = [0.86, 0.43, 0.22, 1]
TERRACOTTA_DARK = [0.55, 0.25, 0.13, 1]
GLASS_GREEN = [0.25, 0.78, 0.42, 0.75]
APPLE_RED = [0.94, 0.10, 0.08, 1]
LEAF_GREEN = [0.25, 0.55, 0.15, 1]
STEM_BROWN = [0.35, 0.22, 0.10, 1]
WOOD = [0.78, 0.60, 0.40, 1]
WOOD_DARK = [0.50, 0.33, 0.18, 1]
CRATE_WOOD = [0.92, 0.70, 0.42, 1]
STONE = [0.62, 0.60, 0.56, 1]
SKIN = [0.96, 0.78, 0.66, 1]
HAIR = [0.30, 0.15, 0.07, 1]
DRESS = [0.92, 0.35, 0.55, 1]
TOP = [0.98, 0.93, 0.85, 1]
SHOE = [0.20, 0.15, 0.25, 1]
EYE = [0.10, 0.08, 0.08, 1]
BALLOON_COLOURS = {
    "Red": [0.90, 0.12, 0.15, 1],
    "Blue": [0.15, 0.40, 0.90, 1],
    "Yellow": [0.98, 0.82, 0.15, 1],
    "Purple": [0.60, 0.25, 0.85, 1],
}
