"""The start-up and menu scenes: the level select, the settings panel, the launch overlay and the
menu's bottom row, over a painted landscape."""

from parts import *  # noqa: F401,F403
from screens import BUTTON, BUTTON_DARK, PANEL, TEXT, button, label

TITLE = [1, 0.92, 0.7, 1]
# Behind a modal panel: the whole screen darkened, as the level's panels do.
DIM = [0, 0, 0, 0.55]
TILE_LOCKED = [0.32, 0.36, 0.42, 1]
TILE_CURRENT = [1.0, 0.80, 0.28, 1]
TILE_COMPLETED = BUTTON


def shape(name, kind, anchor, pos, size, colour, depth=0, **fields):
    """A painted shape that takes no pointer."""
    return obj(name, pos=(pos[0], pos[1], 0), layer=UI, components=[
        comp("Sprite", shape=kind, anchor=anchor, size=list(size), color=colour, depth=depth, blocksPointer=False,
             **fields)])


def band(name, bottom, top, colour, depth):
    """A full-width strip of the screen between two heights (fractions of its height)."""
    return obj(name, layer=UI, components=[
        comp("Sprite", shape="Rect", anchor="Custom", anchorMin=[0, bottom], anchorMax=[1, top], size=[0, 0],
             color=colour, depth=depth, blocksPointer=False)])


def mix(a, b, t):
    return [round(a[i] + (b[i] - a[i]) * t, 4) for i in range(4)]


def backdrop():
    """A landscape painted with the UI's shapes: a sky in bands from deep blue to a warm horizon, the
    sun with its halo, clouds, two ranges of hills, a few trees and the meadow. Few, mostly
    unlayered quads, so the menu stays cheap to fill on a software renderer."""
    zenith, horizon = [0.20, 0.45, 0.80, 1], [0.98, 0.86, 0.62, 1]
    # The lowest band reaches the bottom edge, behind the hills' valleys.
    sky_bottom, bands = 0.30, 14
    parts = []
    for i in range(bands):
        lo = 0 if i == 0 else sky_bottom + (1 - sky_bottom) * i / bands
        hi = sky_bottom + (1 - sky_bottom) * (i + 1) / bands
        parts.append(band(f"Sky{i}", lo, hi + 0.002, mix(horizon, zenith, (i + 0.5) / bands), 0))
    parts += [
        shape("SunHalo", "Circle", "Top", (-430, -170), (230, 230), [1, 0.93, 0.55, 0.28], 1),
        shape("Sun", "Circle", "Top", (-430, -170), (120, 120), [1, 0.92, 0.55, 1], 2),
    ]
    for c, (x, y, w) in enumerate([(-250, -250, 0.7), (270, -205, 0.8), (450, -140, 0.6)]):
        for k, (dx, dy, d) in enumerate([(-55, -10, 70), (0, 12, 96), (58, -8, 76), (110, -16, 52)]):
            parts.append(shape(f"Cloud{c}_{k}", "Circle", "Top", (x + dx * w, y + dy * w), (d * w, d * w),
                               [1, 1, 1, 0.85], 3))
    # Hills: the tops of large discs whose centres lie below the screen.
    far, near = [0.45, 0.66, 0.52, 1], [0.27, 0.52, 0.25, 1]
    parts += [
        shape("FarHillWest", "Circle", "Bottom", (-380, -330), (1300, 1300), far, 4),
        shape("FarHillEast", "Circle", "Bottom", (520, -480), (1500, 1500), mix(far, near, 0.25), 4),
        shape("NearHillWest", "Circle", "Bottom", (-620, -810), (2000, 2000), near, 6),
        shape("NearHillEast", "Circle", "Bottom", (640, -900), (2100, 2100), mix(near, [0.2, 0.42, 0.2, 1], 0.5),
              6),
    ]
    trunk, crown = [0.36, 0.24, 0.14, 1], [0.16, 0.40, 0.20, 1]
    for t, (x, y, h) in enumerate([(-560, 160, 1.0), (-495, 150, 0.75), (575, 150, 0.9), (505, 140, 0.7)]):
        parts.append(shape(f"Trunk{t}", "Rect", "Bottom", (x, y + 22 * h), (12 * h, 48 * h), trunk, 7))
        parts.append(shape(f"Crown{t}", "Circle", "Bottom", (x, y + 70 * h), (74 * h, 74 * h), crown, 8))
    parts.append(band("Meadow", 0, 0.08, [0.20, 0.40, 0.18, 1], 9))
    # Nothing in it moves: drawn once into a picture of the screen, which each frame lays down.
    return obj("Backdrop", layer=UI, components=[
        comp("Widget", anchor="Stretch", size=[0, 0], depth=-10, blocksPointer=False, cached=True),
    ], children=parts)


# The game's name, the same in every language.
GAME_NAME = "Arrowtime"


def logo(name, pos, anchor, font):
    """The game's name with its shadow and a target beside it."""
    ring = font * 1.15
    return obj(name, pos=(pos[0], pos[1], 0), layer=UI, components=[
        comp("Widget", anchor=anchor, size=[900, font * 1.5], blocksPointer=False),
    ], children=[
        label("Shadow", None, (4, -4), (560, font * 1.4), font=font, bold=True, colour=[0.1, 0.12, 0.2, 0.55],
              text=GAME_NAME),
        label("Text", None, (0, 0), (560, font * 1.4), font=font, bold=True, colour=TITLE, text=GAME_NAME),
        shape("Target", "Circle", "Center", (-font * 4.3, 0), (ring, ring), [0.95, 0.95, 0.92, 1], 1),
        shape("TargetRing", "Circle", "Center", (-font * 4.3, 0), (ring * 0.72, ring * 0.72), [0.86, 0.22, 0.18, 1],
              2),
        shape("TargetGold", "Circle", "Center", (-font * 4.3, 0), (ring * 0.36, ring * 0.36), [1, 0.82, 0.2, 1], 3),
        obj("TargetArrow", pos=(-font * 4.3 + 15, 8, 0), rot=(0, 0, -25), layer=UI, components=[
            comp("Sprite", shape="Icon", icon="Arrow", anchor="Center", size=[ring * 0.9, ring * 0.9],
                 color=[0.15, 0.12, 0.1, 1], depth=4, blocksPointer=False)]),
    ])


def level_tile(p, x, y):
    """A level button: the number the level select drives, its current-level indicator and padlock,
    and the tile's own look (LevelTileLook): a small number that always shows, a tick badge once
    completed, a pulsing glow while it is the level to play."""
    n = p + 1
    return obj(f"B{n}", pos=(x, y, 0), layer=UI, components=[
        comp("Button", anchor="Top", size=[160, 160], color=TILE_LOCKED, radius=28, clickSound="ui_click",
             isEnabled=(p == 0), depth=5),
        comp("LevelTileLook", lockedColor=TILE_LOCKED, currentColor=TILE_CURRENT, completedColor=TILE_COMPLETED,
             pulseSeconds=1.6),
    ], children=[
        obj("Number", layer=UI, components=[comp("LevelLabelDummy")], children=[
            label("Text", None, (0, -4), (140, 80), font=60, bold=True, text=str(n)),
        ]),
        obj("Current", layer=UI, components=[comp("SpinnerDummy")], children=[
            obj("Spinner", layer=UI, components=[
                comp("Sprite", shape="Icon", icon="Spinner", anchor="Center", size=[96, 96],
                     color=[1, 1, 1, 1], blocksPointer=False),
                comp("Rotator", degreesPerSecond=[0, 0, -180], useRealTime=True)]),
            obj("Bow", layer=UI, components=[
                comp("Sprite", shape="Icon", icon="Play", anchor="Center", size=[40, 40], color=[1, 1, 1, 1],
                     blocksPointer=False)]),
        ]),
        obj("LockIcon", layer=UI, components=[
            comp("Sprite", shape="Icon", icon="Lock", anchor="Center", size=[60, 60], color=[1, 1, 1, 0.7],
                 blocksPointer=False),
            comp("LevelLockLook")]),
        label("Tag", None, (-52, 56), (44, 30), font=22, bold=True, text=str(n), colour=[1, 1, 1, 0.85]),
        obj("Done", active=False, pos=(58, 58, 0), layer=UI, components=[
            comp("Sprite", shape="Circle", anchor="Center", size=[50, 50], color=[0.22, 0.66, 0.30, 1], depth=2,
                 blocksPointer=False)], children=[
            shape("Tick", "Icon", "Center", (0, 0), (32, 32), TEXT, 0, icon="Check")]),
        obj("Glow", active=False, layer=UI, components=[
            comp("Sprite", shape="Ring", anchor="Center", size=[184, 184], thickness=8, color=[1, 0.95, 0.7, 1],
                 depth=-1, blocksPointer=False)]),
    ])


# --- Scenes ------------------------------------------------------------------------------------

def init_scene():
    return {"objects": [
        inst("AudioRig", name="AudioRig"),
        obj("Init", components=[comp("Init")]),
        obj("Backdrop", layer=UI, components=[
            comp("Sprite", shape="Rect", anchor="Stretch", size=[0, 0], color=[0.05, 0.07, 0.1, 1])]),
    ]}


def menu_scene(level_count, practice_scene):
    buttons = []
    cols = 4
    for p in range(level_count):
        x = (p % cols - (cols - 1) / 2) * 200
        y = -95 - (p // cols) * 190
        buttons.append(level_tile(p, x, y))
    rows = (level_count + cols - 1) // cols
    content_height = 10 + rows * 190
    list_view = obj("ScrollViewContainer", pos=(0, -40, 0), layer=UI, components=[
        comp("ScrollView", anchor="Center", size=[880, 430], content="ScrollViewContainer/Content",
             scrollBar="ScrollSlider", scrollPosition=0, color=[1, 1, 1, 0]),
    ], children=[
        obj("Content", layer=UI, components=[comp("Widget", anchor="Top", pivot=[0.5, 1], size=[860, content_height],
                                                  blocksPointer=False)], children=buttons),
    ])
    scroll_slider = obj("ScrollSlider", pos=(470, -40, 0), layer=UI, components=[
        comp("Slider", minValue=0, maxValue=1, value=0, direction="Vertical", inverted=True, anchor="Center",
             size=[24, 380], fillColor=[1, 1, 1, 0.25], thumbColor=[1, 1, 1, 0.9]),
    ])
    # Shown at once on launch (the click path fades it in from 0 with its tween).
    loading = obj("LoadingObj", active=False, layer=UI, components=[
        comp("Sprite", shape="Rect", anchor="Stretch", size=[0, 0], color=[0.07, 0.11, 0.2, 1], alpha=1, depth=90),
        comp("AlphaTween", **{"from": 0, "to": 1}, duration=0.5, curve="EaseOut", ignoreTimeScale=True),
    ], children=[
        logo("Logo", (0, 150), "Center", 72),
        label("Text", "menu.loading", (0, 20), (600, 60), font=32, colour=[1, 1, 1, 0.85]),
        obj("Progress", pos=(0, -50, 0), layer=UI, components=[
            comp("Slider", minValue=0, maxValue=1, value=0, interactable=False, showThumb=False, anchor="Center",
                 size=[600, 24], fillColor=[0.95, 0.62, 0.20, 1], thumbColor=[1, 1, 1, 0])]),
        obj("Spinner", pos=(0, -120, 0), layer=UI, components=[
            comp("Sprite", shape="Icon", icon="Spinner", anchor="Center", size=[64, 64], color=[1, 1, 1, 0.9],
                 blocksPointer=False),
            comp("Rotator", degreesPerSecond=[0, 0, -240], useRealTime=True)]),
    ])
    # The language choice: one button per known language, named in its own language.
    languages = [("English", "English"), ("Danish", "Dansk"), ("German", "Deutsch"), ("Greek", "Ελληνικά"),
                 ("Spanish", "Español"), ("French", "Français"), ("Indonesian", "Bahasa Indonesia"),
                 ("Italian", "Italiano"), ("Japanese", "日本語"), ("Korean", "한국어"), ("Malay", "Bahasa Melayu"),
                 ("Dutch", "Nederlands"), ("Norwegian", "Norsk"), ("Portuguese", "Português"),
                 ("Russian", "Русский"), ("Swedish", "Svenska"), ("Thai", "ไทย"), ("Turkish", "Türkçe"),
                 ("Chinese (Simplified)", "简体中文"), ("Chinese (Traditional)", "繁體中文")]
    language_buttons = []
    for i, (english, own) in enumerate(languages):
        x = (i % 5 - 2) * 160
        y = -(i // 5) * 50
        language_buttons.append(obj(english.replace(" ", "").replace("(", "").replace(")", ""), pos=(x, y, 0),
                                    layer=UI, components=[
            comp("Button", anchor="Center", size=[140, 40], color=BUTTON_DARK, radius=10, clickSound="ui_click",
                 onClick=[click("SettingsPanel", "SettingsPanel", "SelectLanguage", english)]),
        ], children=[label("Name", None, (0, 0), (134, 36), font=16, text=own)]))
    # Modal: the whole screen dimmed and its pointers taken, the panel's box inside the design area.
    settings = obj("SettingsPanel", active=False, layer=UI, components=[
        comp("Sprite", shape="Rect", anchor="Stretch", size=[0, 0], color=DIM, depth=80, blocksPointer=True),
        comp("SettingsPanel", sensitivitySlider="SettingsPanel/SensitivitySlider"),
    ], children=[
        obj("Box", layer=UI, components=[
            comp("Sprite", shape="RoundedRect", radius=24, anchor="Center", size=[900, 580],
                 color=PANEL[:3] + [1], depth=-1, blocksPointer=True)]),
        label("Title", "button.settings", (0, 240), (640, 60), font=40, bold=True),
        label("VolumeCaption", "settings.volume", (-260, 170), (220, 40), font=26, align="Left"),
        obj("VolumeSlider", pos=(110, 170, 0), layer=UI, components=[
            comp("Slider", minValue=0, maxValue=1, value=0.2, anchor="Center", size=[420, 30],
                 fillColor=[0.95, 0.62, 0.20, 1], thumbColor=[1, 1, 1, 1]),
            comp("VolumeManager"),
        ]),
        label("SensitivityCaption", "settings.sensitivity", (-260, 110), (220, 40), font=26, align="Left"),
        obj("SensitivitySlider", pos=(110, 110, 0), layer=UI, components=[
            comp("Slider", minValue=0, maxValue=1, value=0.5, anchor="Center", size=[420, 30],
                 fillColor=[0.55, 0.75, 0.95, 1], thumbColor=[1, 1, 1, 1]),
        ]),
        label("LanguageCaption", "settings.language", (-260, 50), (220, 40), font=26, align="Left"),
        obj("LanguageChoice", pos=(0, 0, 0), layer=UI, children=language_buttons),
        button("CloseButton", "button.close", (0, -222), (200, 64),
               [click("SettingsPanel", "SettingsPanel", "Close")], icon="Close", colour=BUTTON_DARK),
    ])
    # Four equal buttons along the bottom, wide enough for their longest caption ("Watch a video").
    bottom_size = (250, 76)
    bottom = [
        button("PracticeButton", "menu.practice", (-405, 70), bottom_size,
               [click("LevelsManager", "LevelsManager", "FadeAndLoadLevel", practice_scene)], icon="Arrow",
               anchor="Bottom", font=22),
        button("VideoAdButton", "menu.video", (-135, 70), bottom_size,
               [click("VideoAdButton", "VideoAdLauncher", "ShowVideoAd")], icon="Play", anchor="Bottom",
               colour=BUTTON_DARK, font=22),
        button("RateButton", "button.rate", (135, 70), bottom_size,
               [click("LevelsManager", "LevelsManager", "RateUs")], icon="Star", anchor="Bottom", colour=BUTTON_DARK,
               font=22),
        button("MoreGamesButton", "button.more_games", (405, 70), bottom_size,
               [click("LevelsManager", "LevelsManager", "MoreGames")], icon="Home", anchor="Bottom",
               colour=BUTTON_DARK, font=22),
    ]
    bottom[1]["components"].append(comp("VideoAdLauncher"))
    settings_button = obj("SettingsButton", pos=(-70, -60, 0), layer=UI, components=[
        comp("Button", anchor="TopRight", size=[80, 80], color=BUTTON_DARK, radius=40, clickSound="ui_click",
             onClick=[click("SettingsPanel", "SettingsPanel", "Open")]),
    ], children=[obj("Icon", layer=UI, components=[
        comp("Sprite", shape="Icon", icon="Settings", anchor="Center", size=[46, 46], color=TEXT,
             blocksPointer=False)])])
    manager = obj("LevelsManager", components=[
        comp("LevelsManager", Levels=[f"ScrollViewContainer/Content/B{p + 1}" for p in range(level_count)],
             ScrollSlider="ScrollSlider", LoadingObj="LoadingObj", ScrollViewContainer="ScrollViewContainer",
             LoadLevelSound="ui_click"),
        comp("AudioSource", spatialBlend=0, playOnAwake=False),
    ])
    title = logo("Title", (0, -50), "Top", 60)
    caption = label("Caption", "menu.title", (0, -112), (700, 40), font=28, bold=True, anchor="Top",
                    colour=[1, 1, 1, 0.95])
    # Drawn right after the backdrop and as still: they join its picture.
    for still in (title, caption):
        still["components"][0]["cached"] = True

    return {"objects": [
        inst("AudioRig", name="AudioRig"),
        manager, backdrop(), title, caption, list_view, scroll_slider, settings_button,
    ] + bottom + [settings, loading]}
