"""Pieces of interface and checks that the scene generators share: the level's heads-up display
and results panel (tools/levels/level_scenes.py) and the garage (tools/garage/garage_scene.py).
Rectangles, images and texts are those of the car test scene's heads-up display."""
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "cars"))

import car_test_scene as hudkit  # noqa: E402

rect = hudkit.rect
image = hudkit.image

BLUE = (0.22, 0.45, 0.9, 1)
PALE = (0.8, 0.84, 0.92, 1)


def label(value, size, color=(1, 1, 1, 1), alignment="MiddleCenter"):
    """Words the run writes itself: its numbers, filled in as it goes."""
    t = hudkit.text(value, size, color, alignment)
    t["fields"]["raycastTarget"] = False
    return t


def caption(term, size, color=(1, 1, 1, 1), alignment="MiddleCenter"):
    """Fixed words: a localisation term, shown in the player's language."""
    t = hudkit.term_text(term, size, color, alignment)
    t["fields"]["raycastTarget"] = False
    return t


def ui(name, anchor, position, size, *components, pivot=(0.5, 0.5), children=None, ident=None, active=True, rotation=None):
    obj = {"name": name}
    if ident is not None:
        obj["id"] = ident
    if not active:
        obj["active"] = False
    if rotation is not None:
        obj["transform"] = {"rotation": [0, 0, rotation]}
    obj["components"] = [rect(list(anchor), list(anchor), list(pivot), list(position), list(size))] + list(components)
    if children:
        obj["children"] = children
    return obj


def fill(name, *components, inset=(0, 0), children=None, ident=None):
    """A child that covers its parent (less an inset), such as a bar's fill or a button's face."""
    obj = {"name": name}
    if ident is not None:
        obj["id"] = ident
    obj["components"] = [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-inset[0], -inset[1]])] + list(components)
    if children:
        obj["children"] = children
    return obj


def button(name, anchor, position, size, color, calls, ident, children=(), pivot=(0.5, 0.5), interactable=True,
           sprite="sprites/rounded", navigable=True):
    fields = {"targetGraphic": {"ref": ident, "component": "Image"}, "normalColor": list(color),
              "pressedColor": [round(c * 0.75, 3) for c in color[:3]] + [1], "disabledColor": [0.3, 0.32, 0.36, 0.85]}
    if calls:
        fields["onClick"] = calls
    if not interactable:
        fields["interactable"] = False
    if not navigable:
        fields["navigable"] = False
    return ui(name, anchor, position, size, image(color, sprite), {"type": "Button", "fields": fields}, pivot=pivot,
              ident=ident, children=list(children))


def call(target, component, method, argument=None):
    c = {"target": {"ref": target, "component": component}, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def tutorial_panel(ids, blocking=True):
    """The hint panel and the object carrying its Tutorial. A blocking panel darkens the screen and
    takes every touch until Next; one over a level leaves the controls free around its card."""
    n = {"holder": ids(), "panel": ids(), "text": ids()}
    behind = image((0, 0, 0, 0.45)) if blocking else image((0, 0, 0, 0), raycastTarget=False)
    panel = ui("TutorialPanel", (0.5, 0.5), (0, 0), (4000, 1080), behind, ident=n["panel"], active=False, children=[
        ui("Card", (0.5, 1), (0, -150), (1200, 300), image((0.12, 0.2, 0.34, 0.97), "sprites/rounded"), pivot=(0.5, 1), children=[
            ui("Title", (0, 1), (40, -20), (600, 60), caption("Tutorial", 34, (0.6, 0.8, 1, 1), "MiddleLeft"), pivot=(0, 1)),
            ui("Text", (0.5, 0.5), (0, 10), (1100, 150), label("", 40), ident=n["text"]),
            button("Next", (1, 0), (-30, 24), (260, 84), BLUE, [call(n["holder"], "Tutorial", "Next")], ids(), pivot=(1, 0),
                   children=[fill("Label", caption("Next", 38))])])])
    holder = {"id": n["holder"], "name": "Tutorial", "components": [{"type": "Tutorial", "fields": {
        "tutorialPanel": {"ref": n["panel"]}, "tutorialText": {"ref": n["text"], "component": "Text"}}}]}
    return holder, panel


def check_references(scene, root, generated=lambda asset: False, made_templates=()):
    """Every asset a scene names exists under `root` (content/) or is one the generator makes
    (`generated`), every template exists or is made (`made_templates`), and every reference
    points at an id of the scene."""
    problems = []
    ids = set()
    refs = []
    assets = []
    templates = []

    def walk(node):
        if isinstance(node, dict):
            if "id" in node and isinstance(node["id"], int):
                ids.add(node["id"])
            if "ref" in node:
                refs.append(node["ref"])
            if isinstance(node.get("template"), str):
                templates.append(node["template"])
            for key, v in node.items():
                if isinstance(v, str) and key in ("mesh", "sharedMaterial", "sprite", "preset"):
                    assets.append(v)
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(scene)
    for ref in refs:
        if ref not in ids:
            problems.append(f"reference to id {ref}, which no object has")
    for asset in sorted(set(assets)):
        if not generated(asset) and not (root / (asset + ".json")).exists():
            problems.append(f"no asset {asset}")
    for template in sorted(set(templates)):
        if template not in made_templates and not (root / "templates" / (template + ".json")).exists():
            problems.append(f"no template {template}")
    return problems
