"""In-level screens (HUD, gem buttons, the four panels, the rate prompt), the persistent audio rig
and the level tuning."""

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


# The layer behind a dimmed panel: the level shows through it, darkened.
DIM = [0.01, 0.02, 0.04, 0.62]


def shifted(child, dx, dy):
    """`child` moved by (dx, dy) virtual pixels."""
    x, y, z = child.get("position", [0, 0, 0])
    child["position"] = r([x + dx, y + dy, z])
    return child


def panel(name, size, components, children, pos=(0, 0), alpha=0, depth=50, dim=False):
    """A panel: a rounded card holding `children`. With `dim` the panel's own widget is a
    full-screen dark layer (it takes every pointer, and fades with the panel, its alpha being the
    panel's) and the card is its first child, at `pos` with the children; the children keep
    their paths under the panel."""
    if not dim:
        return obj(name, pos=(pos[0], pos[1], 0), layer=UI, components=[
            comp("Sprite", shape="RoundedRect", radius=24, anchor="Center", size=list(size), color=PANEL,
                 alpha=alpha, depth=depth),
        ] + components, children=children)
    card = obj("Card", pos=(pos[0], pos[1], 0), layer=UI, components=[
        comp("Sprite", shape="RoundedRect", radius=24, anchor="Center", size=list(size), color=PANEL,
             blocksPointer=True, depth=-1)])
    return obj(name, layer=UI, components=[
        comp("Sprite", shape="Rect", anchor="Stretch", size=[0, 0], color=DIM, alpha=alpha, blocksPointer=True,
             depth=depth),
    ] + components, children=[card] + [shifted(c, pos[0], pos[1]) for c in children])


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
    # The HUD changes only when a count does: it is drawn into a picture kept until then. (The gem buttons
    # are not: their glow sways every frame while the arrows-over panel asks for them.)
    hud = obj("HUD", layer=UI, components=[
        comp("Widget", anchor="Stretch", size=[0, 0], blocksPointer=False, cached=True),
        comp("HUD", TargetLabel="HUD/Counters/TargetLabel", ArrowsLabel="HUD/Counters/ArrowsLabel",
             sucessClip="gem_success", errorClip="gem_error"),
        comp("AudioSource", spatialBlend=0, playOnAwake=False),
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
    ])
    # The gem buttons go with the HUD and stay while the arrows-over panel (which asks for them) is up, so they
    # draw above the panels.
    gem_places = {"BlueGemButton": (-150, -60), "PurpleGemButton": (-150, -150)}
    gems = obj("GemButtons", layer=UI, components=[
        comp("Widget", anchor="Stretch", size=[0, 0], blocksPointer=False, depth=60),
        comp("GemCountDisplay", blueLabel="GemButtons/BlueGemButton/Count",
             purpleLabel="GemButtons/PurpleGemButton/Count"),
    ], children=[
        gem_button("BlueGemButton", gem_places["BlueGemButton"], BLUE_GEM, "UseBlueGem", "gem.blue_hint"),
        gem_button("PurpleGemButton", gem_places["PurpleGemButton"], PURPLE_GEM, "UsePurpleGem", "gem.purple_hint"),
    ])

    # Wide enough that the longest caption ("Продолжить") fits beside its icon without going below its floor size.
    panel_button = (190, 64)

    def manager_buttons(panel_name, manager, retry=True, lobby=True, resume=False, replay=False, next_level=False,
                        y=-110):
        out = []
        xs = []
        count = int(retry) + int(lobby) + int(resume) + int(replay) + int(next_level)
        for i in range(count):
            xs.append((i - (count - 1) / 2) * (panel_button[0] + 15))
        i = 0
        if replay:
            # The winning shot shown again: its own component asks for it.
            shown_again = button("ReplayButton", "button.replay", (xs[i], y), panel_button,
                                 [click(panel_name + "/ReplayButton", "ReplayButton", "ShowReplay")], icon="Play",
                                 colour=BUTTON_DARK)
            shown_again["components"].append(comp("ReplayButton"))
            out.append(shown_again)
            i += 1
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
            i += 1
        if next_level:
            out.append(button("NextButton", "button.next", (xs[i], y), panel_button,
                              [click(panel_name, manager, "NextLevelButtonAction")], icon="Arrow"))
        return out

    hidden_with_panels = ["HUD", "GemButtons"]

    game_over = panel("GameOverPanel", (620, 360), [
        alpha_tween(0.5),
        comp("GameOverGUIManager", LobbyBtnObj="GameOverPanel/LobbyButton", RetryBtnObj="GameOverPanel/RetryButton",
             ObjectsToHide=hidden_with_panels, GirlHitMessage="GirlHitMessage"),
    ], [
        label("Title", "panel.game_over.title", (0, 110), (560, 60), font=44, bold=True, colour=[1, 0.45, 0.45, 1]),
        label("Message", "panel.game_over.message", (0, 30), (540, 80), font=24, wrap=True),
    ] + manager_buttons("GameOverPanel", "GameOverGUIManager"), dim=True)
    # Said at once when the girl is hit, over whatever the view shows; the game-over panel follows 4 s later.
    girl_hit = obj("GirlHitMessage", active=False, pos=(0, -150, 0), layer=UI, components=[
        comp("Sprite", shape="RoundedRect", radius=22, anchor="Top", size=[760, 92], color=[0.45, 0.05, 0.08, 0.88],
             blocksPointer=False, depth=55),
        comp("AlphaTween", **{"from": 0, "to": 1}, duration=0.2, curve="EaseOut", ignoreTimeScale=True,
             playOnActivate=True),
        comp("ScaleTween", **{"from": [1.25, 1.25, 1], "to": [1, 1, 1]}, duration=0.3, curve="Back",
             ignoreTimeScale=True, playOnActivate=True),
    ], children=[
        label("Text", "message.girl_hit", (0, 0), (720, 76), font=40, bold=True, colour=[1, 0.92, 0.9, 1]),
    ])
    pause = panel("PausePanel", (640, 360), [
        comp("GamePauseGUIManager", LobbyBtnObj="PausePanel/LobbyButton", RetryBtnObj="PausePanel/RetryButton",
             ResumeBtnObj="PausePanel/ResumeButton", ObjectsToHide=hidden_with_panels),
    ], [
        label("Title", "panel.paused.title", (0, 100), (560, 60), font=44, bold=True),
    ] + manager_buttons("PausePanel", "GamePauseGUIManager", resume=True, y=-60), dim=True)
    # The celebration star sits in front of the card, a badge across its top edge clear of the title.
    shine = obj("Shine", active=False, pos=(0, 196, 0), layer=UI, components=[
        comp("Sprite", shape="Icon", icon="Star", anchor="Center", size=[132, 132], color=[1, 0.82, 0.25, 1],
             blocksPointer=False, depth=10),
        comp("Rotator", degreesPerSecond=[0, 0, 40], useRealTime=True),
    ])
    completed = panel("LevelCompletedPanel", (640, 380), [
        alpha_tween(0.5),
        comp("LevelCompletionGUIManager", LightingParticleObj="LevelCompletedPanel/Shine",
             LobbyBtnObj="LevelCompletedPanel/LobbyButton", NextBtnObj="LevelCompletedPanel/NextButton",
             ObjectsToHide=hidden_with_panels),
    ], [
        label("Title", "panel.completed.title", (0, 86), (580, 60), font=44, bold=True, colour=[1, 0.88, 0.35, 1]),
        label("Message", "panel.completed.message", (0, 14), (560, 80), font=24, wrap=True),
    ] + manager_buttons("LevelCompletedPanel", "LevelCompletionGUIManager", retry=False, replay=True, next_level=True, y=-118)
        + [shine], dim=True)
    arrows_over = panel("ArrowsOverPanel", (560, 340), [
        alpha_tween(0.35),
        comp("ArrowsOverGUIManager", LobbyBtnObj="ArrowsOverPanel/LobbyButton",
             RetryBtnObj="ArrowsOverPanel/RetryButton", ObjectsToHide=[]),
    ], [
        label("Title", "panel.arrows_over.title", (0, 100), (520, 60), font=40, bold=True),
        label("Message", "panel.arrows_over.message", (0, 25), (500, 80), font=22, wrap=True),
    ] + manager_buttons("ArrowsOverPanel", "ArrowsOverGUIManager"), pos=(-90, 0), dim=True)
    # The panel points at the gem buttons it asks for: a glow behind each (the buttons draw above the panel) and a
    # pointer beating towards it.
    for name, (x, y) in gem_places.items():
        arrows_over["children"] += [
            obj(name + "Glow", pos=(x, y, 0), layer=UI, components=[
                comp("Sprite", shape="RoundedRect", radius=22, anchor="TopRight", size=[266, 84],
                     color=[1, 0.82, 0.25, 0.75], blocksPointer=False),
                comp("AttentionPulse", period=0.9, growth=0.04)]),
            obj(name + "Pointer", pos=(x - 160, y, 0), layer=UI, components=[
                comp("Sprite", shape="Icon", icon="Play", anchor="TopRight", size=[40, 40], color=[1, 0.82, 0.25, 1],
                     blocksPointer=False),
                comp("AttentionPulse", period=0.9, growth=0, sway=[14, 0])]),
        ]
    rate = obj("RatePrompt", layer=UI, components=[comp("RateInside", RateDialog="RatePrompt/RateDialog")], children=[
        panel("RateDialog", (600, 320), [
            comp("AlphaTween", **{"from": 0, "to": 1}, duration=0.35, curve="EaseOut", ignoreTimeScale=True,
                 playOnActivate=True),
        ], [
            label("Title", "rate.title", (0, 95), (540, 56), font=36, bold=True),
            label("Message", "rate.text", (0, 20), (520, 90), font=22, wrap=True),
            button("RateUsButton", "button.rate_us", (-110, -100), (190, 64),
                   [click("RatePrompt", "RateInside", "RateUs")], icon="Star"),
            button("RateLaterButton", "button.later", (110, -100), (190, 64),
                   [click("RatePrompt", "RateInside", "RateLater")], colour=BUTTON_DARK),
        ], alpha=1, dim=True),
    ])
    # Hidden until the prompt's first-frame step decides (and the view is the player's).
    rate["children"][0]["active"] = False
    return obj("LevelScreens", layer=UI, components=[
        comp("Widget", anchor="Stretch", size=[0, 0], blocksPointer=False),
        comp("HudVisibility", hud="HUD", gemButtons="GemButtons"),
        comp("ActionCamSkip"),
    ], children=[hud, gems, game_over, girl_hit, pause, completed, arrows_over, rate])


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
