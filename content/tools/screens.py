"""In-level screens (HUD, gem buttons, the four panels, the rate prompt), the persistent audio rig,
the level tuning, and the start-up and menu scenes."""

from parts import *  # noqa: F401,F403

PANEL = [0.07, 0.09, 0.13, 0.92]
BUTTON = [0.95, 0.62, 0.20, 1]
BUTTON_DARK = [0.25, 0.30, 0.38, 1]
TEXT = [1, 1, 1, 1]
BLUE_GEM = [0.25, 0.55, 1.0, 1]
PURPLE_GEM = [0.70, 0.35, 0.95, 1]


def label(name, key, pos, size, font=28, colour=TEXT, anchor="Center", align="Center", bold=False, text="",
          wrap=False):
    """A label that fits its box in every language: smaller (down to 60 % of `font`), then on more lines, and only
    as the last resort cut with an ellipsis."""
    fields = dict(text=text, fontSize=font, alignment=align, bold=bold, anchor=anchor, size=list(size), color=colour,
                  blocksPointer=False, shrinkToFit=True)
    if wrap:
        fields["wrap"] = True
    if key is not None:
        fields["key"] = key
    return obj(name, pos=(pos[0], pos[1], 0), layer=UI, components=[comp("Label", **fields)])


# A button's icon: a square of this share of the button's height, as far from the left edge as from the top.
ICON_SHARE = 0.55
# Virtual pixels between a button's icon and its label, and between the label and the button's other edges.
ICON_GAP = 8
BUTTON_PADDING = 12


def button(name, key, pos, size, on_click, icon=None, colour=BUTTON, anchor="Center", font=26):
    children = []
    # The label takes the space the icon leaves: from just right of the icon to the padding at the right edge. It
    # stretches with the button, so a wider button gives its text more room.
    inset_left = BUTTON_PADDING
    if icon:
        edge = size[1] * ICON_SHARE
        margin = (size[1] - edge) / 2
        children.append(obj("Icon", pos=(-size[0] / 2 + margin + edge / 2, 0, 0), layer=UI, components=[
            comp("Sprite", shape="Icon", icon=icon, anchor="Center", size=[edge, edge], color=TEXT,
                 blocksPointer=False)]))
        inset_left = margin + edge + ICON_GAP
    if key is not None:
        text = label("Text", key, ((inset_left - BUTTON_PADDING) / 2, 0),
                     (-(inset_left + BUTTON_PADDING), -BUTTON_PADDING), font=font, anchor="Stretch")
        children.append(text)
    return obj(name, pos=(pos[0], pos[1], 0), layer=UI, components=[
        comp("Button", anchor=anchor, size=list(size), color=colour, radius=18, onClick=on_click,
             clickSound="ui_click", depth=5),
    ], children=children)


def panel(name, size, components, children, pos=(0, 0), alpha=0):
    return obj(name, pos=(pos[0], pos[1], 0), layer=UI, components=[
        comp("Sprite", shape="RoundedRect", radius=24, anchor="Center", size=list(size), color=PANEL, alpha=alpha,
             depth=50),
    ] + components, children=children)


def alpha_tween(duration=0.35):
    return comp("AlphaTween", **{"from": 0, "to": 1}, duration=duration, curve="EaseOut", ignoreTimeScale=True,
                playOnActivate=False)


def gem_button(name, pos, colour, method, hint_key):
    return obj(name, pos=(pos[0], pos[1], 0), layer=UI, components=[
        comp("Button", anchor="TopRight", size=[250, 74], color=[0.07, 0.09, 0.13, 0.75], radius=16,
             onClick=[click("HUD", "HUD", method)], clickSound="ui_click", depth=20),
    ], children=[
        obj("Icon", pos=(-90, 0, 0), layer=UI, components=[
            comp("Sprite", shape="Icon", icon="Gem", anchor="Center", size=[48, 48], color=colour,
                 blocksPointer=False)]),
        label("Count", None, (-30, 0), (60, 44), font=32, bold=True, text="0"),
        label("Hint", hint_key, (60, 0), (120, 60), font=14, colour=[1, 1, 1, 0.8], wrap=True),
    ])


def level_screens_template():
    hud = obj("HUD", layer=UI, components=[
        comp("Widget", anchor="Stretch", size=[0, 0], blocksPointer=False),
        comp("HUD", TargetLabel="HUD/Counters/TargetLabel", ArrowsLabel="HUD/Counters/ArrowsLabel",
             sucessClip="gem_success", errorClip="gem_error"),
        comp("AudioSource", spatialBlend=0, playOnAwake=False),
        comp("GemCountDisplay", blueLabel="HUD/BlueGemButton/Count", purpleLabel="HUD/PurpleGemButton/Count"),
    ], children=[
        obj("Counters", pos=(0, -48, 0), layer=UI, components=[
            comp("Sprite", shape="RoundedRect", radius=20, anchor="Top", size=[440, 76],
                 color=[0.07, 0.09, 0.13, 0.6], blocksPointer=False, depth=10),
        ], children=[
            obj("TargetIcon", pos=(-180, 0, 0), layer=UI, components=[
                comp("Sprite", shape="Icon", icon="Star", anchor="Center", size=[40, 40],
                     color=[1, 0.85, 0.3, 1], blocksPointer=False)]),
            label("TargetCaption", "hud.targets", (-110, 20), (120, 22), font=14, colour=[1, 1, 1, 0.7]),
            label("TargetLabel", None, (-110, -8), (120, 44), font=36, bold=True, text="0"),
            obj("ArrowsIcon", pos=(40, 0, 0), layer=UI, components=[
                comp("Sprite", shape="Icon", icon="Arrow", anchor="Center", size=[40, 40],
                     color=[0.9, 0.95, 1, 1], blocksPointer=False)]),
            obj("ArrowsLabel", pos=(120, -8, 0), layer=UI, components=[
                comp("Label", text="0", fontSize=36, bold=True, alignment="Center", anchor="Center", size=[120, 44],
                     color=TEXT, blocksPointer=False, shrinkToFit=True),
                comp("ScaleTween", **{"from": [1.5, 1.5, 1], "to": [1, 1, 1]}, duration=0.35, curve="EaseOut",
                     ignoreTimeScale=True, playOnActivate=False),
            ]),
            label("ArrowsCaption", "hud.arrows", (120, 20), (120, 22), font=14, colour=[1, 1, 1, 0.7]),
        ]),
        gem_button("BlueGemButton", (-150, -60), BLUE_GEM, "UseBlueGem", "gem.blue_hint"),
        gem_button("PurpleGemButton", (-150, -150), PURPLE_GEM, "UsePurpleGem", "gem.purple_hint"),
    ])

    def replay_button():
        """The winning shot shown again, left of the panel's other buttons."""
        replay = button("ReplayButton", "button.replay", (-(panel_button[0] + 15), -110), panel_button,
                        [click("LevelCompletedPanel/ReplayButton", "ReplayButton", "ShowReplay")], icon="Play",
                        colour=BUTTON_DARK)
        replay["components"].append(comp("ReplayButton"))
        return replay

    # Wide enough that the longest caption ("Продолжить") fits beside its icon without going below its floor size.
    panel_button = (190, 64)

    def manager_buttons(panel_name, manager, retry=True, lobby=True, resume=False, y=-110):
        out = []
        xs = []
        count = int(retry) + int(lobby) + int(resume)
        for i in range(count):
            xs.append((i - (count - 1) / 2) * (panel_button[0] + 15))
        i = 0
        if resume:
            out.append(button("ResumeButton", "button.resume", (xs[i], y), panel_button,
                              [click(panel_name, manager, "ResumeGame")], icon="Play"))
            i += 1
        if retry:
            out.append(button("RetryButton", "button.retry", (xs[i], y), panel_button,
                              [click(panel_name, manager, "RetryButtonAction")], icon="Retry"))
            i += 1
        if lobby:
            out.append(button("LobbyButton", "button.menu", (xs[i], y), panel_button,
                              [click(panel_name, manager, "ReturnToLobbyButtonAction")], icon="Home",
                              colour=BUTTON_DARK))
        return out

    game_over = panel("GameOverPanel", (620, 360), [
        alpha_tween(0.5),
        comp("GameOverGUIManager", LobbyBtnObj="GameOverPanel/LobbyButton", RetryBtnObj="GameOverPanel/RetryButton",
             ObjectsToHide=["HUD"]),
    ], [
        label("Title", "panel.game_over.title", (0, 110), (560, 60), font=44, bold=True, colour=[1, 0.45, 0.45, 1]),
        label("Message", "panel.game_over.message", (0, 30), (540, 80), font=24, wrap=True),
    ] + manager_buttons("GameOverPanel", "GameOverGUIManager"))
    pause = panel("PausePanel", (640, 360), [
        comp("GamePauseGUIManager", LobbyBtnObj="PausePanel/LobbyButton", RetryBtnObj="PausePanel/RetryButton",
             ResumeBtnObj="PausePanel/ResumeButton", ObjectsToHide=["HUD"]),
    ], [
        label("Title", "panel.paused.title", (0, 100), (560, 60), font=44, bold=True),
    ] + manager_buttons("PausePanel", "GamePauseGUIManager", resume=True, y=-60))
    shine = obj("Shine", active=False, pos=(0, 150, 0), layer=UI, components=[
        comp("Sprite", shape="Icon", icon="Star", anchor="Center", size=[220, 220], color=[1, 0.85, 0.3, 0.55],
             blocksPointer=False, depth=45),
        comp("Rotator", degreesPerSecond=[0, 0, 40], useRealTime=True),
    ])
    completed = panel("LevelCompletedPanel", (620, 360), [
        alpha_tween(0.5),
        comp("LevelCompletionGUIManager", LightingParticleObj="Shine",
             LobbyBtnObj="LevelCompletedPanel/LobbyButton", ObjectsToHide=["HUD"]),
    ], [
        label("Title", "panel.completed.title", (0, 110), (560, 60), font=44, bold=True, colour=[1, 0.88, 0.35, 1]),
        label("Message", "panel.completed.message", (0, 30), (540, 80), font=24, wrap=True),
    ] + manager_buttons("LevelCompletedPanel", "LevelCompletionGUIManager", retry=False) + [replay_button()])
    arrows_over = panel("ArrowsOverPanel", (560, 340), [
        alpha_tween(0.35),
        comp("ArrowsOverGUIManager", LobbyBtnObj="ArrowsOverPanel/LobbyButton",
             RetryBtnObj="ArrowsOverPanel/RetryButton", ObjectsToHide=[]),
    ], [
        label("Title", "panel.arrows_over.title", (0, 100), (520, 60), font=40, bold=True),
        label("Message", "panel.arrows_over.message", (0, 25), (500, 80), font=22, wrap=True),
    ] + manager_buttons("ArrowsOverPanel", "ArrowsOverGUIManager"), pos=(-90, 0))
    rate = obj("RatePrompt", layer=UI, components=[comp("RateInside", RateDialog="RatePrompt/RateDialog")], children=[
        panel("RateDialog", (600, 320), [], [
            label("Title", "rate.title", (0, 95), (540, 56), font=36, bold=True),
            label("Message", "rate.text", (0, 20), (520, 90), font=22, wrap=True),
            button("RateUsButton", "button.rate_us", (-110, -100), (190, 64),
                   [click("RatePrompt", "RateInside", "RateUs")], icon="Star"),
            button("RateLaterButton", "button.later", (110, -100), (190, 64),
                   [click("RatePrompt", "RateInside", "RateLater")], colour=BUTTON_DARK),
        ], alpha=1),
    ])
    return obj("LevelScreens", layer=UI, components=[
        comp("Widget", anchor="Stretch", size=[0, 0], blocksPointer=False),
    ], children=[hud, game_over, pause, completed, arrows_over, shine, rate])


def audio_rig_template():
    """The persistent audio component with its two sources (music and ambience). Every scene holds
    one so that a run started in any scene has it; later copies remove themselves."""
    return obj("AudioRig", children=[
        obj("Music", components=[comp("AudioSource", clip="music_menu", loop=True, playOnAwake=True, spatialBlend=0,
                                      volume=0.2)]),
        obj("Ambience", components=[comp("AudioSource", clip="ambience_birds", loop=True, playOnAwake=True,
                                         spatialBlend=0, volume=0.2)]),
    ], components=[comp("AudioManager", audio1="Music", audio2="Ambience")])


def level_tuning_template():
    return obj("LevelTuning", components=[
        comp("LevelPrefsManager", ThisMaxArrow=20, ThisMaxZoomFov=40, ThisMaxTargets=1, ThisMinX=-45, ThisMaxX=45,
             ThisMinY=-45, ThisMaxY=60, ActionCamFov=90),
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
