"""The start-up and menu scenes: the level select, the settings panel, the launch overlay and the
menu's bottom row."""

from parts import *  # noqa: F401,F403
from screens import BUTTON_DARK, PANEL, TEXT, button, label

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
        n = p + 1
        x = (p % cols - (cols - 1) / 2) * 200
        y = -95 - (p // cols) * 190
        buttons.append(obj(f"B{n}", pos=(x, y, 0), layer=UI, components=[
            comp("Button", anchor="Top", size=[160, 160], color=[0.95, 0.62, 0.20, 1], radius=28,
                 clickSound="ui_click", isEnabled=(p == 0), depth=5),
        ], children=[
            obj("Number", layer=UI, components=[comp("LevelLabelDummy")], children=[
                label("Text", None, (0, 0), (140, 80), font=56, bold=True, text=str(n)),
            ]),
            obj("Current", layer=UI, components=[comp("SpinnerDummy")], children=[
                obj("Spinner", layer=UI, components=[
                    comp("Sprite", shape="Icon", icon="Spinner", anchor="Center", size=[96, 96],
                         color=[1, 1, 1, 1], blocksPointer=False),
                    comp("Rotator", degreesPerSecond=[0, 0, -180], useRealTime=True)]),
                obj("Bow", layer=UI, components=[
                    comp("Sprite", shape="Icon", icon="Arrow", anchor="Center", size=[44, 44], color=[1, 1, 1, 1],
                         blocksPointer=False)]),
            ]),
            obj("LockIcon", layer=UI, components=[
                comp("Sprite", shape="Icon", icon="Lock", anchor="Center", size=[56, 56], color=[1, 1, 1, 0.6],
                     blocksPointer=False),
                comp("LevelLockLook")]),
        ]))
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
    loading = obj("LoadingObj", active=False, layer=UI, components=[
        comp("Sprite", shape="Rect", anchor="Stretch", size=[0, 0], color=[0.05, 0.07, 0.1, 1], alpha=0, depth=90),
        comp("AlphaTween", **{"from": 0, "to": 1}, duration=0.5, curve="EaseOut", ignoreTimeScale=True),
    ], children=[
        label("Text", "menu.loading", (0, 40), (600, 60), font=36),
        obj("Progress", pos=(0, -40, 0), layer=UI, components=[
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
        x = (i % 5 - 2) * 150
        y = -(i // 5) * 46
        language_buttons.append(obj(english.replace(" ", "").replace("(", "").replace(")", ""), pos=(x, y, 0),
                                    layer=UI, components=[
            comp("Button", anchor="Center", size=[140, 40], color=BUTTON_DARK, radius=10, clickSound="ui_click",
                 onClick=[click("SettingsPanel", "SettingsPanel", "SelectLanguage", english)]),
        ], children=[label("Name", None, (0, 0), (134, 36), font=16, text=own)]))
    settings = obj("SettingsPanel", active=False, layer=UI, components=[
        comp("Sprite", shape="RoundedRect", radius=24, anchor="Center", size=[820, 560], color=PANEL, depth=80),
        comp("SettingsPanel", sensitivitySlider="SettingsPanel/SensitivitySlider"),
    ], children=[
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
        button("CloseButton", "button.close", (0, -230), (200, 64),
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
    background = obj("Background", layer=UI, components=[
        comp("Sprite", shape="Rect", anchor="Stretch", size=[0, 0], color=[0.16, 0.30, 0.22, 1], depth=-10,
             blocksPointer=False)])
    title = label("Title", "menu.title", (0, -60), (900, 70), font=52, bold=True, anchor="Top",
                  colour=[1, 0.92, 0.7, 1])
    return {"objects": [
        inst("AudioRig", name="AudioRig"),
        manager, background, title, list_view, scroll_slider, settings_button,
    ] + bottom + [settings, loading]}
