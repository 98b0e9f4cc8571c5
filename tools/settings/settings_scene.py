#!/usr/bin/env python3
"""Writes the settings screen every scene shares, the music of each scene, and the icons both use;
and holds the pieces the garage and level generators place: the settings instance, each scene's
music player, the start-up loading screen, the rating panel and the bar of the level-load panel.

    python3 tools/settings/settings_scene.py            # rewrites the files in place
    python3 tools/settings/settings_scene.py --check    # exit 1 if a checked-in file differs

The settings template (content/templates/Settings.json) is the object carrying Settings, the
scene's post-processing volume and the review prompt, with its own canvas above every other: the
gear button and the sliding panel (quality toggles, the music and sound sliders, the language
buttons, restarting the run, back to the garage, rating the game). A scene places it and overrides
what differs: the garage hides the two buttons that leave a run and moves the gear clear of its
balance, and sets its own post-processing look.

The music tracks are synthesised recipes, content/sounds/music_<scene>_<n>.json, a few lines each:
every scene has its own mood (tempo, key, mode, chords). The rotation never draws a list's last
track, so each scene lists a short spare last.

It writes content/templates/Settings.json, content/sounds/music_*.json and
content/sprites/settings_*.json.
"""
import math
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parent / "common"))
sys.path.insert(0, str(HERE.parent / "levels"))

from content_writer import CONTENT, Ids, generator_main  # noqa: E402
from scene_kit import button, call, caption, fill, image, label, rect, ui  # noqa: E402

TEMPLATE = "Settings"
VERSION = "1.0"
GOLD = (1.0, 0.82, 0.3, 1)
PALE = (0.8, 0.84, 0.92, 1)
CARD = (0.1, 0.12, 0.17, 1)
BLUE = (0.22, 0.45, 0.9, 1)
GREY = (0.2, 0.23, 0.3, 1)
RED = (0.75, 0.22, 0.2, 1)
GREEN = (0.2, 0.62, 0.3, 1)
QUALITY = ["Low", "Medium", "High", "Ultra"]
LANGUAGES = ["English", "Russian"]  # object names: the language each button picks

# Each scene's tracks: (seed, tempo, key as a MIDI note, mode, chords as scale degrees, seconds).
# The last of each list is the spare the rotation never draws, so it is the shortest.
MOODS = {
    # The garage: relaxed, major, a workshop radio.
    "Garage": [(101, 96, 60, "major", [1, 5, 6, 4], 48), (102, 90, 65, "major", [1, 6, 4, 5], 48),
               (103, 96, 60, "major", [1, 4], 8)],
    # Farmland: a brisk country drive.
    "Level-1": [(111, 124, 62, "major", [1, 4, 5, 4], 48), (112, 118, 67, "major", [1, 5, 4, 1], 48),
                (113, 124, 62, "major", [1, 5], 8)],
    # The misty forest: dark and rolling.
    "Level-2": [(121, 108, 57, "minor", [1, 6, 3, 7], 48), (122, 112, 52, "minor", [1, 7, 6, 7], 48),
                (123, 108, 57, "minor", [1, 6], 8)],
    # The desert canyon: hot, slow, open.
    "Level-3": [(131, 100, 50, "minor", [1, 4, 1, 5], 48), (132, 104, 55, "minor", [1, 7, 4, 1], 48),
                (133, 100, 50, "minor", [1, 4], 8)],
    # The town at night: tense and quick.
    "Level-4": [(141, 132, 53, "minor", [1, 6, 4, 5], 48), (142, 138, 58, "minor", [1, 3, 7, 6], 48),
                (143, 132, 53, "minor", [1, 5], 8)],
    # The snowy pass: cold and wide.
    "Level-5": [(151, 92, 64, "minor", [1, 3, 6, 7], 48), (152, 96, 59, "major", [6, 4, 1, 5], 48),
                (153, 92, 64, "minor", [1, 3], 8)],
    # The industrial zone: the heaviest and fastest.
    "Level-6": [(161, 144, 48, "minor", [1, 2, 1, 7], 48), (162, 150, 45, "minor", [1, 6, 7, 1], 48),
                (163, 144, 48, "minor", [1, 7], 8)],
}


def track_name(scene, k):
    return f"music_{scene.lower().replace('-', '')}_{k + 1}"


def music_recipes():
    out = {}
    for scene, tracks in MOODS.items():
        for k, (seed, tempo, key, mode, chords, seconds) in enumerate(tracks):
            out[f"sounds/{track_name(scene, k)}.json"] = {
                "synth": "music", "seed": seed, "tempo": tempo, "key": key, "mode": mode, "progression": chords,
                "duration": seconds, "volume": 0.6}
    return out


def music_object(scene, ids):
    """The scene's music player: one 2D source per track, under the music group; `ids` are the
    scene's own."""
    sources = []
    children = []
    for k in range(len(MOODS[scene])):
        ident = ids()
        sources.append({"ref": ident, "component": "AudioSource"})
        children.append({"id": ident, "name": f"Track{k + 1}", "components": [{"type": "AudioSource", "fields": {
            "clip": f"sounds/{track_name(scene, k)}", "playOnAwake": False, "loop": False, "volume": 0.8,
            "outputGroup": "Music"}}]})
    return {"name": "Music", "components": [{"type": "Music", "fields": {"music": sources}}], "children": children}


def icon_sprites():
    white = (0.95, 0.96, 1, 1)
    gear = [{"shape": "circle", "center": [0.5, 0.5], "radius": 0.3, "color": list(white)}]
    for k in range(8):
        a = 2 * math.pi * k / 8
        ca, sa = math.cos(a), math.sin(a)

        def at(along, across):
            return [round(0.5 + ca * along - sa * across, 3), round(0.5 + sa * along + ca * across, 3)]
        gear.append({"shape": "polygon", "points": [at(0.22, -0.08), at(0.44, -0.06), at(0.44, 0.06), at(0.22, 0.08)],
                     "color": list(white)})
    gear.append({"shape": "circle", "center": [0.5, 0.5], "radius": 0.13, "color": [0.12, 0.14, 0.19, 1]})
    star = []
    points = []
    for k in range(10):
        a = math.pi / 2 + math.pi * k / 5
        radius = 0.46 if k % 2 == 0 else 0.19
        points.append([round(0.5 + radius * math.cos(a), 3), round(0.52 + radius * math.sin(a), 3)])
    # A star is drawn as five kites from the centre, so no polygon has to be concave.
    for k in range(5):
        tip = points[2 * k]
        star.append({"shape": "polygon", "points": [[0.5, 0.52], points[(2 * k - 1) % 10], tip, points[2 * k + 1]],
                     "color": list(white)})
    return {"sprites/settings_gear.json": {"generator": "icon", "size": 128, "shapes": gear},
            "sprites/settings_star.json": {"generator": "icon", "size": 128, "shapes": star}}


def sliding(obj, distance, direction, speed, shadow=None):
    """A sliding panel, closed: it waits `distance` away against its opening direction."""
    step = {"Up": (0, 1), "Down": (0, -1), "Left": (-1, 0), "Right": (1, 0)}[direction]
    fields = {"groups": [], "disabledDistance": distance, "speed": speed, "direction": direction}
    if shadow is not None:
        fields["shadow"] = {"ref": shadow, "component": "Image"}
    obj["components"].append({"type": "AnimatorControllerForUi", "fields": fields})
    position = obj["components"][0]["fields"]["anchoredPosition"]
    obj["components"][0]["fields"]["anchoredPosition"] = [position[0] - step[0] * distance, position[1] - step[1] * distance]
    obj["active"] = False
    return obj


KNOB = (0.95, 0.97, 1.0, 1)


def volume_slider(ids, name, y, settings, method):
    fill_id, knob_id = ids(), ids()
    # A controller's focus shows on the knob, which every value leaves in sight.
    return {"name": name, "components": [
        rect([0.5, 1], [0.5, 1], [0, 0.5], [-110, y], [560, 44]),
        image((0.05, 0.06, 0.08, 0.9), "sprites/rounded"),
        {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 1, "fillRect": {"ref": fill_id},
                                      "targetGraphic": {"ref": knob_id, "component": "Image"}, "normalColor": KNOB,
                                      "onValueChanged": [call(settings, "Settings", method)]}}],
        "children": [{"id": fill_id, "name": "Fill", "components": [rect([0, 0], [1, 1], [0, 0.5], [0, 0], [0, 0]),
                                                                     image((0.35, 0.75, 1.0, 1), "sprites/rounded",
                                                                           raycastTarget=False)],
                      # The knob rides the fill's end, so a full bar still reads as a slider.
                      "children": [{"id": knob_id, "name": "Handle", "components": [
                          rect([1, 0.5], [1, 0.5], [0.5, 0.5], [0, 0], [60, 60]),
                          image(KNOB, "sprites/dot", raycastTarget=False)]}]}]}


def row_label(name, term, y):
    return ui(name, (0.5, 1), (-500, y), (360, 70), caption(term, 36, PALE, "MiddleLeft"), pivot=(0, 0.5))


def settings_template():
    ids = Ids()
    root = ids()
    panel = ids()
    shadow = ids()
    group = ids()
    version = ids()
    music, sound = ids(), ids()
    width, height = 1160, 940
    toggles = []
    children = [
        ui("Title", (0.5, 1), (0, -30), (800, 80), caption("Settings", 56), pivot=(0.5, 1)),
        button("Close", (1, 1), (-24, -24), (90, 90), RED,
               [call(root, "Settings", "CloseSettingsMenu"), call(panel, "AnimatorControllerForUi", "OpenClosed", False)],
               ids(), pivot=(1, 1), children=[fill("Label", label("×", 60))]),
        row_label("QualityLabel", "Quality", -175),
    ]
    for k, name in enumerate(QUALITY):
        ident, selected = ids(), ids()
        toggles.append({"ref": ident, "component": "Toggle"})
        children.append({"id": ident, "name": "Quality" + name, "components": [
            rect([0.5, 1], [0.5, 1], [0, 0.5], [-110 + k * 148, -175], [136, 80]),
            image(GREY, "sprites/rounded"),
            # A controller's focus tints the toggle's own face, round its check mark.
            {"type": "Toggle", "fields": {"group": {"ref": group}, "graphic": {"ref": selected, "component": "Image"},
                                          "targetGraphic": {"ref": ident, "component": "Image"}, "normalColor": GREY,
                                          "isOn": name == "High",
                                          "onValueChanged": [call(root, "Settings", "SetSettings", k)]}}],
            # The mark leaves a rim of the face showing, so the focus shows on the chosen one too.
            "children": [{"id": selected, "name": "Selected", "components": [
                rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-16, -16]),
                image((0.95, 0.55, 0.1, 0.95), "sprites/rounded", raycastTarget=False)]},
                fill("Label", caption(name, 28))]})
    slider_music = volume_slider(ids, "MusicSlider", -285, root, "SetMusicVolume")
    slider_music["id"] = music
    slider_sound = volume_slider(ids, "SoundSlider", -385, root, "SetOtherVolume")
    slider_sound["id"] = sound
    children += [row_label("MusicLabel", "Music", -285), slider_music, row_label("SoundLabel", "Sounds", -385), slider_sound,
                 row_label("LanguageLabel", "Language", -490)]
    for k, name in enumerate(LANGUAGES):
        ident = ids()
        children.append(button(name, (0.5, 1), (-110 + k * 296, -490), (280, 84), BLUE,
                               [call(root, "Settings", "ChangeLanguage", {"ref": ident})], ident, pivot=(0, 0.5),
                               children=[fill("Label", caption(name, 34))]))
    children += [
        ui("Divider", (0.5, 1), (0, -570), (width - 120, 4), image((1, 1, 1, 0.2), raycastTarget=False)),
        button("Restart", (0.5, 1), (-360, -665), (340, 110), GREY, [call(root, "Settings", "ReloadRace")], ids(),
               children=[fill("Label", caption("Restart", 38))]),
        button("Garage", (0.5, 1), (0, -665), (340, 110), GREY, [call(root, "Settings", "MainMenu")], ids(),
               children=[fill("Label", caption("Garage", 38))]),
        button("Rate", (0.5, 1), (360, -665), (340, 110), GREEN, [call(root, "GooglePlay", "OpenReviewPanel")], ids(),
               children=[fill("Label", caption("Rate the game", 34))]),
        ui("RunNote", (0.5, 1), (0, -760), (width - 120, 60),
           caption("Restarting or leaving forfeits this run's money.", 28, PALE)),
        ui("VersionLabel", (0, 0), (40, 24), (200, 50), caption("Version", 24, (0.6, 0.64, 0.72, 1), "MiddleLeft"),
           pivot=(0, 0)),
        ui("Version", (0, 0), (200, 24), (200, 50), label(VERSION, 24, (0.6, 0.64, 0.72, 1), "MiddleLeft"), pivot=(0, 0),
           ident=version),
    ]
    card = ui("Card", (0.5, 0.5), (0, 0), (width, height), image(CARD, "sprites/rounded"), children=children)
    card["components"].append({"type": "ToggleGroup", "id": group})
    # The panel covers the screen, so nothing behind it takes a touch while it is open.
    panel_obj = sliding(ui("SettingsPanel", (0.5, 0.5), (0, 0), (4000, 1080), image((0, 0, 0, 0.01)), ident=panel,
                           children=[card]), 1080, "Down", 12, shadow=shadow)
    gear = button("SettingsButton", (1, 1), (-36, -36), (110, 110), (0.08, 0.1, 0.14, 0.75),
                  [call(root, "Settings", "OpenSettingsMenu"), call(panel, "AnimatorControllerForUi", "OpenClosed", True)],
                  ids(), pivot=(1, 1), children=[fill("Icon", image((1, 1, 1, 1), "sprites/settings_gear", raycastTarget=False),
                                                      inset=(24, 24))],
                  # A controller opens the panel with Start; a focus left on the gear in a run would
                  # open it at every shot, A being the fire button too.
                  navigable=False)
    shadow_obj = {"id": shadow, "name": "Shadow", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                                                  image((0, 0, 0, 0), raycastTarget=False)]}
    canvas = {"name": "SettingsCanvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 40, "matchWidthOrHeight": 1.0}},
                                                       {"type": "RectTransform"}],
              "children": [gear, shadow_obj, panel_obj]}
    return {"object": {"id": root, "name": TEMPLATE, "components": [
        {"type": "Settings", "fields": {
            "toggles": toggles, "volumeProfiles": [0, 1],
            "music": {"ref": music, "component": "Slider"}, "sound": {"ref": sound, "component": "Slider"},
            "audioMixer": "Master", "version": {"ref": version, "component": "Text"}}},
        # A controller's Start presses the gear, or the close button while the panel is open.
        {"type": "SettingsShortcut", "fields": {
            "openButton": {"ref": gear["id"], "component": "Button"},
            "closeButton": {"ref": children[1]["id"], "component": "Button"},
            "panel": {"ref": panel, "component": "AnimatorControllerForUi"}}},
        {"type": "PostProcessVolume", "fields": {"profile": 1}},
        {"type": "GooglePlay"}],
        "children": [canvas]}}


def settings_instance(volume=None, in_garage=False):
    """The settings as a scene places them: with the scene's own post-processing look, and in the
    garage without the two buttons that leave a run."""
    overrides = []
    if volume:
        overrides.append({"components": [{"type": "PostProcessVolume", "fields": dict(volume)}]})
    if in_garage:
        card = "SettingsCanvas/SettingsPanel/Card/"
        overrides += [{"path": card + "Restart", "active": False}, {"path": card + "Garage", "active": False},
                      {"path": card + "RunNote", "active": False},
                      # Beside the balance, which holds the corner.
                      {"path": "SettingsCanvas/SettingsButton", "components": [
                          {"type": "RectTransform", "fields": {"anchoredPosition": [-480, -24], "sizeDelta": [96, 96]}}]}]
    instance = {"template": TEMPLATE, "name": "Settings"}
    if overrides:
        instance["overrides"] = overrides
    return instance


# ---- the garage's pieces ----

def loading_screen(ids, canvas_id, camera_id):
    """The start-up loading screen over the garage: its own camera (which looks at nothing, so the
    screen shows alone) and its canvas above every other. Returns the objects to place."""
    panel, camera1, holder = ids(), ids(), ids()
    screen = {"id": panel, "name": "LoadingScreen", "active": False, "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 100, "matchWidthOrHeight": 1.0}}, {"type": "RectTransform"}],
        "children": [
            fill("Backdrop", image((0.04, 0.05, 0.07, 1))),
            ui("Title", (0.5, 0.5), (0, 120), (1200, 160), caption("Vornhaul", 130, GOLD)),
            ui("Label", (0.5, 0.5), (0, -40), (800, 90), caption("Loading", 56)),
            ui("Hint", (0.5, 0.5), (0, -150), (1500, 60), caption("Run them over or shoot them: every kill pays.", 34, PALE))]}
    camera = {"id": camera1, "name": "LoadingCamera", "active": False, "transform": {"position": [0, -500, 0],
                                                                                      "rotation": [90, 0, 0]},
              "components": [{"type": "Camera", "fields": {"backgroundColor": [0.04, 0.05, 0.07, 1], "farClipPlane": 1}}]}
    loader = {"id": holder, "name": "LoadingPanel", "components": [{"type": "LoadingPanel", "fields": {
        "loadingPanel": {"ref": panel}, "camera1": {"ref": camera1}, "canvas": {"ref": canvas_id},
        "mainCamera": {"ref": camera_id}}}]}
    return [camera, screen, loader]


def load_progress(ids):
    """The bar of the garage's level-load panel, filled as the level loads."""
    bar, percent = ids(), ids()
    return ui("Progress", (0.5, 0.5), (0, -200), (900, 36), image((0.12, 0.14, 0.19, 1), "sprites/rounded", raycastTarget=False),
              {"type": "LoadProgress", "fields": {"bar": {"ref": bar, "component": "Image"},
                                                  "percent": {"ref": percent, "component": "Text"}}},
              children=[fill("Bar", image((0.35, 0.75, 1.0, 1), "sprites/rounded", raycastTarget=False, type="Filled",
                                          fillMethod="Horizontal", fillAmount=0.0), inset=(8, 8), ident=bar),
                        ui("Percent", (0.5, 0.5), (0, -60), (300, 60), label("0 %", 34, PALE), ident=percent)])


def rating_panel(ids, garage_id, shadow_id):
    """The rating panel, closed below the screen until the garage offers it: five stars (the lit
    one over a dim one), the reward with its coin, and the button that takes it."""
    n = {"panel": ids()}
    reward, coin, count = ids(), ids(), ids()
    lit = []
    stars = []
    for k in range(5):
        ident = ids()
        lit.append({"ref": ident, "component": "Image"})
        stars.append(button(f"Star{k + 1}", (0.5, 0.5), ((k - 2) * 150, 40), (130, 130), (0, 0, 0, 0),
                            [{"target": {"ref": n["panel"], "component": "RatingPanel"}, "method": "SelectStars", "argument": k + 1}],
                            ids(), sprite=None, children=[
                                fill("Dim", image((0.3, 0.32, 0.38, 1), "sprites/settings_star", raycastTarget=False)),
                                fill("Lit", image(GOLD, "sprites/settings_star", raycastTarget=False), ident=ident)]))
        # The lit star starts off: no answer yet.
        stars[-1]["children"][1]["components"][1]["fields"]["enabled"] = False
    card = ui("Card", (0.5, 0.5), (0, 0), (1000, 640), image(CARD, "sprites/rounded"), children=[
        ui("Title", (0.5, 1), (0, -40), (900, 80), caption("Enjoying Vornhaul?", 52), pivot=(0.5, 1)),
        ui("Hint", (0.5, 1), (0, -120), (900, 60), caption("Tap a star to rate the game.", 32, PALE), pivot=(0.5, 1)),
        *stars,
        ui("Coin", (0.5, 0.5), (-170, -110), (70, 70), image((1, 1, 1, 0.35), "sprites/coin_icon", raycastTarget=False),
           ident=coin),
        ui("MoneyCount", (0.5, 0.5), (-120, -110), (300, 80), label("2000", 60, (GOLD[0], GOLD[1], GOLD[2], 0.35), "MiddleLeft"),
           pivot=(0, 0.5), ident=count),
        button("Reward", (0.5, 0), (0, 50), (520, 120), GREEN,
               [{"target": {"ref": n["panel"], "component": "RatingPanel"}, "method": "EndRating"}], reward,
               interactable=False, pivot=(0.5, 0), children=[fill("Label", caption("Take the reward", 40))]),
    ])
    panel = ui("RatingPanel", (0.5, 0.5), (0, 0), (4000, 1080), image((0, 0, 0, 0.01)), ident=n["panel"], children=[card])
    panel["components"].append({"type": "RatingPanel", "fields": {
        "stars": lit, "reward": {"ref": reward, "component": "Button"}, "moneyImage": {"ref": coin, "component": "Image"},
        "moneyCount": {"ref": count, "component": "Text"}, "garage": {"ref": garage_id, "component": "Garage"}}})
    return n, sliding(panel, 1080, "Up", 14, shadow=shadow_id)


def files():
    out = {f"templates/{TEMPLATE}.json": settings_template()}
    out.update(music_recipes())
    out.update(icon_sprites())
    return out


def main():
    return generator_main(__doc__.splitlines()[0], files, "python3 tools/settings/settings_scene.py")


if __name__ == "__main__":
    sys.exit(main())
