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
