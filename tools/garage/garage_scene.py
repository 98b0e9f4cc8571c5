#!/usr/bin/env python3
"""Writes the Garage scene: the lit garage with the turntable, the display cars, and the menu a
phone in landscape shows over it (balance, car arrows, upgrade row and panel, paint menu, level
list, locked-car panel, hint panel and loading panel).

    python3 tools/garage/garage_scene.py            # rewrites the files in place
    python3 tools/garage/garage_scene.py --check    # exit 1 if a checked-in file differs

The cars come from their templates (content/templates/<car>.json): a display car is the
template's look (its meshes, wheel sets and attachments, weapons included) with its CarsStats and
the paint shop's CarColor, and without its physics, sounds and effects, so it stands still on the
turntable. The cars are those of content/cars/upgrades.json ("cars", in the garage's order, which
tools/cars writes), so a new car joins the garage when this runs again; its paints are the materials
content/materials/cars/<car>_*.json, the template's own first. The levels are the project's
"Level-N" scenes; each level from the second on has an extra level that gives parts of a car.

It writes content/scenes/Garage.json, content/meshes/garage/*.json, content/materials/garage_*.json
and content/sprites/upgrade_*.json.
"""
import copy
import json
import math
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE.parent / "common"))
sys.path.insert(0, str(HERE.parent / "levels"))

from content_writer import CONTENT, Ids, generator_main  # noqa: E402
import scene_kit as kit  # noqa: E402
sys.path.insert(0, str(HERE.parent / "settings"))
import settings_scene as settings_kit  # noqa: E402
from scene_kit import BLUE, button, call, caption, fill, image, label, rect, ui  # noqa: E402


def car_names():
    """The display cars in browsing order; the first is open from the start."""
    return read("cars/upgrades.json")["cars"]

# The price of one paint.
COLOR_PRICE = 300
# Components a display car keeps; the rest (body, wheels' physics, sounds, effects, the weapons'
# guns and the car's health) belong to a car that drives.
KEPT = {"MeshRenderer", "CarsStats", "CarAtachementAnim", "CarColor"}

GOLD = (1.0, 0.82, 0.3, 1)
PALE = (0.8, 0.84, 0.92, 1)
PANEL = (0.09, 0.1, 0.14, 0.98)
CARD = (0.14, 0.16, 0.21, 1)
GREEN = (0.2, 0.66, 0.32, 1)
DARK = (0.06, 0.07, 0.09, 0.7)

# The upgrade row: key suffix, the picture's sprite, the description's term.
UPGRADES = [
    ("Engine", "upgrade_engine", "Engine description"),
    ("Transmission", "upgrade_transmission", "Transmission description"),
    ("wheelBreakTorqueLevel", "upgrade_brakes", "Brakes description"),
    ("Fuel", "upgrade_fuel", "Fuel description"),
    ("Turbo", "upgrade_turbo", "Turbo description"),
    ("Armor", "upgrade_armor", "Armour description"),
    ("Wheels", "upgrade_wheels", "Wheels description"),
    ("Weapons", "upgrade_weapons", "Weapons description"),
]
PANEL_STEPS = 5  # the upgrade panel's bar: as long as the longest button's


def r(v, n=3):
    return round(v, n)


def vec(v, n=3):
    return [r(c, n) for c in v]


def read(path):
    return json.loads((CONTENT / path).read_text())


# ---- the upgrades' pictures ----

def box(x0, y0, x1, y1, color):
    return {"shape": "box", "min": [x0, y0], "max": [x1, y1], "color": list(color)}


def circle(cx, cy, radius, color):
    return {"shape": "circle", "center": [cx, cy], "radius": radius, "color": list(color)}


def polygon(points, color):
    return {"shape": "polygon", "points": [list(p) for p in points], "color": list(color)}


def gear(cx, cy, outer, inner, teeth, color, hole):
    shapes = [circle(cx, cy, inner, color)]
    for k in range(teeth):
        a = 2 * math.pi * k / teeth
        ca, sa = math.cos(a), math.sin(a)
        w = 0.05

        def at(along, across):
            return (r(cx + ca * along - sa * across), r(cy + sa * along + ca * across))
        shapes.append(polygon([at(inner * 0.8, -w), at(outer, -w * 0.8), at(outer, w * 0.8), at(inner * 0.8, w)], color))
    shapes.append(circle(cx, cy, inner * 0.42, hole))
    return shapes


def upgrade_sprites():
    white, shade, hole = (0.95, 0.96, 1, 1), (0.6, 0.66, 0.78, 1), (0.12, 0.14, 0.19, 1)
    amber, red = (1.0, 0.7, 0.2, 1), (0.95, 0.3, 0.2, 1)
    icons = {
        "upgrade_engine": [box(0.22, 0.36, 0.78, 0.74, white), box(0.3, 0.26, 0.46, 0.36, white), box(0.54, 0.26, 0.7, 0.36, white),
                           box(0.12, 0.46, 0.22, 0.64, shade), box(0.78, 0.46, 0.88, 0.64, shade),
                           box(0.32, 0.46, 0.68, 0.52, hole), box(0.32, 0.58, 0.68, 0.64, hole)],
        "upgrade_transmission": gear(0.5, 0.5, 0.38, 0.26, 10, white, hole),
        "upgrade_brakes": [circle(0.5, 0.5, 0.36, white), circle(0.5, 0.5, 0.16, hole),
                           polygon([(0.62, 0.2), (0.86, 0.34), (0.86, 0.66), (0.62, 0.8), (0.7, 0.5)], red)],
        "upgrade_fuel": [box(0.26, 0.26, 0.66, 0.84, white), box(0.32, 0.34, 0.6, 0.5, hole),
                         box(0.66, 0.4, 0.76, 0.46, white), box(0.74, 0.4, 0.8, 0.74, white), box(0.3, 0.16, 0.5, 0.26, shade)],
        "upgrade_turbo": [polygon([(0.56, 0.1), (0.24, 0.56), (0.46, 0.56), (0.4, 0.9), (0.76, 0.42), (0.54, 0.42)], amber)],
        "upgrade_armor": [polygon([(0.5, 0.12), (0.82, 0.24), (0.78, 0.58), (0.5, 0.88), (0.22, 0.58), (0.18, 0.24)], white),
                          polygon([(0.5, 0.24), (0.7, 0.32), (0.67, 0.56), (0.5, 0.76)], shade)],
        "upgrade_wheels": [circle(0.5, 0.5, 0.4, (0.2, 0.22, 0.26, 1)), circle(0.5, 0.5, 0.26, white), circle(0.5, 0.5, 0.1, hole)]
        + [circle(r(0.5 + 0.17 * math.cos(a)), r(0.5 + 0.17 * math.sin(a)), 0.04, hole) for a in (0, 1.257, 2.513, 3.77, 5.027)],
        "upgrade_weapons": [box(0.14, 0.52, 0.72, 0.64, white), box(0.72, 0.55, 0.9, 0.61, shade),
                            box(0.26, 0.64, 0.4, 0.78, white), box(0.3, 0.36, 0.5, 0.52, shade), box(0.18, 0.3, 0.3, 0.52, white)],
        # The garage's own controls.
        "garage_brush": [box(0.44, 0.1, 0.56, 0.52, (0.75, 0.55, 0.35, 1)), box(0.4, 0.52, 0.6, 0.6, shade),
                         polygon([(0.36, 0.6), (0.64, 0.6), (0.62, 0.86), (0.5, 0.92), (0.38, 0.86)], (0.95, 0.35, 0.3, 1))],
        "garage_play": [polygon([(0.3, 0.18), (0.84, 0.5), (0.3, 0.82)], white)],
        "garage_lock": [box(0.24, 0.46, 0.76, 0.86, GOLD), circle(0.5, 0.44, 0.2, GOLD), circle(0.5, 0.44, 0.12, hole),
                        box(0.3, 0.44, 0.7, 0.48, GOLD), circle(0.5, 0.62, 0.06, hole), box(0.48, 0.62, 0.52, 0.76, hole)],
    }
    out = {f"sprites/{name}.json": {"generator": "icon", "size": 128, "shapes": shapes} for name, shapes in icons.items()}
    out.update(cloud_sprites(white, hole))
    return out


def cloud_sprites(white, hole):
    """The cloud panel's button, and the picture a cloud saved game carries as its cover."""
    body, glass, tyre = (0.95, 0.45, 0.15, 1), (0.55, 0.75, 0.95, 1), (0.1, 0.1, 0.12, 1)
    cloud = [circle(0.36, 0.56, 0.17, white), circle(0.56, 0.46, 0.22, white), circle(0.74, 0.6, 0.13, white),
             box(0.2, 0.6, 0.86, 0.73, white)]
    cover = [box(0, 0, 1, 1, (0.1, 0.12, 0.17, 1)), box(0, 0.8, 1, 1, (0.22, 0.24, 0.28, 1)),
             polygon([(0.28, 0.5), (0.38, 0.3), (0.66, 0.3), (0.8, 0.5)], body), box(0.08, 0.48, 0.92, 0.72, body),
             polygon([(0.34, 0.49), (0.41, 0.34), (0.5, 0.34), (0.5, 0.49)], glass),
             polygon([(0.54, 0.49), (0.54, 0.34), (0.63, 0.34), (0.73, 0.49)], glass),
             circle(0.27, 0.73, 0.11, tyre), circle(0.27, 0.73, 0.05, hole), circle(0.73, 0.73, 0.11, tyre),
             circle(0.73, 0.73, 0.05, hole)]
    return {"sprites/garage_cloud.json": {"generator": "icon", "size": 128, "shapes": cloud},
            "sprites/garage_cover.json": {"generator": "icon", "size": 256, "shapes": cover}}


# ---- the display cars ----

def paints(car, own):
    """The car's paints: its template's own first, then the others by name."""
    prefix = car.lower()
    others = sorted(p.stem for p in (CONTENT / "materials" / "cars").glob(f"{prefix}_*.json"))
    names = [f"materials/cars/{n}" for n in others]
    return [own] + [n for n in names if n != own]


class DisplayCar:
    """One car's look from its template, with the ids of the template moved into the scene's."""

    def __init__(self, name, ids):
        self.name = name
        self.ids = ids
        self.moved = {}
        self.lowest = 0.0
        template = read(f"templates/{name}.json")["object"]
        self.root = self.flatten(template, top=True)

    def new_id(self, old, moved=None):
        moved = self.moved if moved is None else moved
        if old not in moved:
            moved[old] = self.ids()
        return moved[old]

    def flatten(self, node, top=False, wheel=None, moved=None):
        moved = self.moved if moved is None else moved
        if "template" in node:
            if "id" in node:
                outer_id = self.new_id(node["id"], moved)
            # Each piece placed from a template numbers its objects afresh.
            moved = {}
            # A weapon or another piece placed from a template: its look, where the car puts it.
            inner = copy.deepcopy(read(f"templates/{node['template']}.json")["object"])
            inner["name"] = node.get("name", inner.get("name"))
            for key in ("transform", "active"):
                if key in node:
                    inner[key] = node[key]
            inner.pop("id", None)
            if "id" in node:
                inner["movedId"] = outer_id
            node = inner
        out = {"name": node["name"]}
        if "movedId" in node:
            out["id"] = node["movedId"]
        elif "id" in node:
            out["id"] = self.new_id(node["id"], moved)
        if "active" in node and not top:
            out["active"] = node["active"]
        transform = copy.deepcopy(node.get("transform")) if not top else None
        components = []
        for c in node.get("components", []):
            if c["type"] == "WheelCollider":
                wheel = c["fields"]
            if c["type"] in KEPT:
                components.append(self.moved_refs(copy.deepcopy(c), moved))
        if wheel is not None and "WheelCollider" not in [c["type"] for c in node.get("components", [])]:
            # A wheel's picture hangs where the spring holds it with the car at rest.
            drop = wheel.get("suspensionDistance", 0.0) * (1.0 - wheel.get("targetPosition", 0.5))
            transform = transform or {}
            pos = transform.get("position", [0, 0, 0])
            transform["position"] = vec([pos[0], pos[1] - drop, pos[2]])
            wheel = None
        if transform:
            out["transform"] = transform
        if components:
            out["components"] = components
        children = [self.flatten(ch, wheel=wheel, moved=moved) for ch in node.get("children", [])]
        children = [ch for ch in children if ch is not None]
        if not components and not children:
            return None
        if children:
            out["children"] = children
        return out

    def moved_refs(self, node, moved):
        if isinstance(node, dict):
            if isinstance(node.get("ref"), int):
                node["ref"] = self.new_id(node["ref"], moved)
            for v in node.values():
                self.moved_refs(v, moved)
        elif isinstance(node, list):
            for v in node:
                self.moved_refs(v, moved)
        return node

    def finish(self, shown):
        """The display object: the look, at rest on the turntable, with its paint shop."""
        root = self.root
        root["id"] = self.ids()
        root["active"] = shown
        body = next((ch for ch in root.get("children", []) if ch["name"] == "Body"), None)
        if body is None or not body.get("components"):
            raise SystemExit(f"{self.name}: the template has no painted \"Body\" for the paint shop")
        body.setdefault("id", self.ids())
        own = body["components"][0]["fields"]["sharedMaterial"]
        # CarsStats refers to objects the template dropped (the turbo's flames come from turboObj).
        stats = next(c for c in root["components"] if c["type"] == "CarsStats")
        stats["fields"].pop("turboParticle", None)
        # A template that carries its own paint shop (its paints in a level too) keeps it; for one
        # that does not yet, the garage offers the car's paint materials on its body.
        if not any(c["type"] == "CarColor" for c in root["components"]):
            root["components"].append({"type": "CarColor", "fields": {
                "materials": paints(self.name, own),
                "meshRenderers": [{"ref": body["id"], "component": "MeshRenderer"}]}})
        self.check_refs(root)
        return root

    def check_refs(self, root):
        present = set()

        def walk(n):
            if isinstance(n, dict):
                if isinstance(n.get("id"), int) and "name" in n:
                    present.add(n["id"])
                for v in n.values():
                    walk(v)
            elif isinstance(n, list):
                for v in n:
                    walk(v)
        walk(root)
        # A reference to something the display car left out is dropped rather than left dangling.
        def prune(n):
            if isinstance(n, dict):
                for k, v in list(n.items()):
                    if isinstance(v, dict) and isinstance(v.get("ref"), int) and v["ref"] not in present:
                        del n[k]
                    elif isinstance(v, list):
                        n[k] = [x for x in v if not (isinstance(x, dict) and isinstance(x.get("ref"), int) and x["ref"] not in present)]
                        prune(n[k])
                    else:
                        prune(v)
            elif isinstance(n, list):
                for v in n:
                    prune(v)
        prune(root.get("components", []))


# ---- the garage itself ----

def mesh(path, data, meshes):
    meshes[f"meshes/garage/{path}.json"] = data
    return f"meshes/garage/{path}"


def solid(name, mesh_path, material, position, rotation=None, shadows=True, ident=None, children=None, components=()):
    obj = {"name": name, "transform": {"position": vec(position)}}
    if ident is not None:
        obj = {"id": ident, **obj}
    if rotation is not None:
        obj["transform"]["rotation"] = vec(rotation, 2)
    renderer = {"type": "MeshRenderer", "fields": {"mesh": mesh_path, "sharedMaterial": material}}
    if not shadows:
        renderer["fields"]["castShadows"] = False
    obj["components"] = [renderer] + list(components)
    if children:
        obj["children"] = children
    return obj


MATERIALS = {
    "garage_floor": {"color": [0.15, 0.155, 0.17, 1], "smoothness": 0.75},
    "garage_wall": {"color": [0.25, 0.27, 0.31, 1], "smoothness": 0.2},
    "garage_panel": {"color": [0.2, 0.22, 0.26, 1], "smoothness": 0.35},
    "garage_stripe": {"color": [0.95, 0.72, 0.12, 1], "smoothness": 0.3},
    "garage_table": {"color": [0.3, 0.32, 0.36, 1], "smoothness": 0.85},
    "garage_ring": {"color": [0.3, 0.65, 1.0, 1], "emission": [0.5, 1.3, 2.6, 1], "lit": False},
    "garage_strip": {"color": [1, 0.97, 0.9, 1], "emission": [2.4, 2.3, 2.1, 1], "lit": False},
    "garage_lamp": {"color": [1, 0.85, 0.6, 1], "emission": [2.6, 2.1, 1.3, 1], "lit": False},
}


def room(meshes):
    """Floor, walls, ceiling strips, the turntable and a few things a garage holds."""
    m = {k: f"materials/{k}" for k in MATERIALS}
    floor = mesh("floor", {"generator": "box", "size": [34, 0.2, 30], "color": [1, 1, 1]}, meshes)
    back = mesh("wall_back", {"generator": "box", "size": [34, 9, 0.4], "color": [1, 1, 1]}, meshes)
    side = mesh("wall_side", {"generator": "box", "size": [0.4, 9, 30], "color": [1, 1, 1]}, meshes)
    panel = mesh("wall_panel", {"generator": "box", "size": [4.6, 3.2, 0.1], "color": [1, 1, 1]}, meshes)
    stripe = mesh("stripe", {"generator": "box", "size": [34, 0.35, 0.05], "color": [1, 1, 1]}, meshes)
    strip = mesh("light_strip", {"generator": "box", "size": [0.35, 0.08, 7], "color": [1, 1, 1]}, meshes)
    table = mesh("turntable", {"generator": "cylinder", "radius": 3.1, "height": 0.22, "segments": 64, "color": [1, 1, 1]}, meshes)
    ring = mesh("turntable_ring", {"generator": "cylinder", "radius": 3.25, "height": 0.08, "segments": 64, "color": [1, 1, 1]}, meshes)
    tyre = mesh("tyre", {"generator": "cylinder", "radius": 0.4, "height": 0.28, "segments": 24, "color": [1, 1, 1]}, meshes)
    bench = mesh("bench", {"generator": "box", "size": [2.6, 0.12, 0.9], "color": [1, 1, 1]}, meshes)
    leg = mesh("bench_leg", {"generator": "box", "size": [0.1, 0.9, 0.8], "color": [1, 1, 1]}, meshes)
    door = mesh("door", {"generator": "box", "size": [7.5, 5.2, 0.1], "color": [1, 1, 1]}, meshes)
    slat = mesh("door_slat", {"generator": "box", "size": [7.5, 0.05, 0.12], "color": [1, 1, 1]}, meshes)

    objects = [
        solid("Floor", floor, m["garage_floor"], (0, -0.1, 2)),
        solid("BackWall", back, m["garage_wall"], (0, 4.5, 9.5)),
        solid("LeftWall", side, m["garage_wall"], (-12, 4.5, 2)),
        solid("RightWall", side, m["garage_wall"], (12, 4.5, 2)),
        solid("Stripe", stripe, m["garage_stripe"], (0, 1.1, 9.27), shadows=False),
        # The roller door behind the car, shut.
        solid("Door", door, m["garage_panel"], (0, 2.6, 9.25), children=[
            solid(f"Slat{k}", slat, m["garage_wall"], (0, -2.4 + 0.42 * k, -0.07), shadows=False) for k in range(12)]),
        solid("PanelLeft", panel, m["garage_panel"], (-7.5, 2.4, 9.25)),
        solid("PanelRight", panel, m["garage_panel"], (7.5, 2.4, 9.25)),
    ]
    for k, x in enumerate((-4.5, 0.0, 4.5)):
        objects.append(solid(f"LightStrip{k}", strip, m["garage_strip"], (x, 6.2, 1.5), shadows=False))
    # Warm lamps on the back wall, over the side panels and either side of the door.
    lamp = mesh("wall_lamp", {"generator": "box", "size": [1.6, 0.18, 0.25], "color": [1, 1, 1]}, meshes)
    for k, x in enumerate((-7.5, -4.6, 4.6, 7.5)):
        objects.append(solid(f"WallLamp{k}", lamp, m["garage_lamp"], (x, 4.35, 9.15), shadows=False))
    # Tyre stacks and a workbench beside the walls.
    for s, (x, z) in enumerate(((-9.2, 7.6), (-8.2, 7.8), (9.0, 7.4))):
        for level in range(4 - s % 2):
            objects.append(solid(f"Tyre{s}_{level}", tyre, "materials/tyre", (x, 0.14 + level * 0.29, z)))
    objects.append(solid("Bench", bench, m["garage_table"], (7.6, 0.96, 8.6), children=[
        solid("LegL", leg, m["garage_panel"], (-1.15, -0.5, 0)), solid("LegR", leg, m["garage_panel"], (1.15, -0.5, 0))]))
    objects.append(solid("Barrel", "meshes/barrel", "materials/barrel_red", (-10.4, 0, 5.2)))
    objects.append(solid("TurntableRing", ring, m["garage_ring"], (0, 0.04, 0), shadows=False))
    return objects, table, m["garage_table"]


def look_at(eye, target):
    d = [t - e for e, t in zip(eye, target)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = -math.degrees(math.atan2(d[1], math.hypot(d[0], d[2])))
    return [r(pitch, 2), r(yaw, 2), 0]


# ---- the menu ----

def sliding(obj, distance, direction, speed=12, shadow=None, open_=True):
    """Makes `obj` a sliding panel; a closed one waits `distance` away against its direction."""
    step = {"Up": (0, 1), "Down": (0, -1), "Left": (-1, 0), "Right": (1, 0)}[direction]
    fields = {"groups": [], "disabledDistance": distance, "speed": speed, "direction": direction}
    if shadow is not None:
        fields["shadow"] = {"ref": shadow, "component": "Image"}
    obj["components"].append({"type": "AnimatorControllerForUi", "fields": fields})
    if not open_:
        pos = obj["components"][0]["fields"]["anchoredPosition"]
        obj["components"][0]["fields"]["anchoredPosition"] = [pos[0] - step[0] * distance, pos[1] - step[1] * distance]
        obj["active"] = False
    return obj


def bar(ids, steps, width, height, name="Progress"):
    """A step bar: one indicator per step, each with its fill as its first child."""
    gap = 6
    cell = (width - gap * (steps - 1)) / steps
    indicators = []
    children = []
    for k in range(steps):
        ident = ids()
        indicators.append({"ref": ident})
        children.append(ui(f"Step{k + 1}", (0, 0.5), (r(k * (cell + gap)), 0), (r(cell), height),
                           image((0.05, 0.06, 0.08, 0.9), "sprites/rounded", raycastTarget=False), pivot=(0, 0.5), ident=ident,
                           children=[{"name": "Fill", "active": False, "components": [
                               rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-4, -4]), image((0.35, 0.8, 1.0, 1), "sprites/rounded", raycastTarget=False)]}]))
    return {"name": name, "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [width, height]),
                                         {"type": "ProgressBarUpgrade", "fields": {"allIndicator": indicators}}],
            "children": children}


def place(obj, anchor, position):
    f = obj["components"][0]["fields"]
    f["anchorMin"] = f["anchorMax"] = list(anchor)
    f["anchoredPosition"] = list(position)
    return obj


def coin_price(name, ident, size, color=(1, 1, 1, 1), text="0"):
    return ui(name, (0.5, 0.5), (0, 0), (size * 4, size * 1.2), label(text, size, color), ident=ident)


def upgrade_row(ids, gm, panel_id):
    width, height = 200, 250
    steps = read("cars/upgrades.json")["steps"]
    row_id = ids()
    children = [ui("Image", (0.5, 0.5), (0, 0), (8 * width + 7 * 14 + 40, height + 36),
                   image((0.05, 0.06, 0.08, 0.55), "sprites/rounded", raycastTarget=False))]
    for k, (name, sprite, description) in enumerate(UPGRADES):
        ident = ids()
        x = (k - 3.5) * (width + 14)
        price_id = ids()
        children.append(button(name, (0.5, 0.5), (r(x), 0), (width, height), CARD,
                               [call(gm, "Garage", "OpenUpgradePanel", {"ref": ident}),
                                call(panel_id, "AnimatorControllerForUi", "OpenClosed", True)], ident, children=[
            ui("Image", (0.5, 1), (0, -18), (118, 118), image((1, 1, 1, 1), f"sprites/{sprite}", raycastTarget=False), pivot=(0.5, 1)),
            ui("Title", (0.5, 1), (0, -140), (width - 10, 34), caption(name, 24, PALE), pivot=(0.5, 1)),
            ui("Coin", (0.5, 0), (-62, 64), (34, 34), image((1, 1, 1, 1), "sprites/coin_icon", raycastTarget=False)),
            ui("Price", (0.5, 0), (26, 64), (130, 40), label("0", 34, alignment="MiddleLeft"), ident=price_id),
            place(bar(ids, steps[name], width - 36, 16), (0.5, 0), (0, 26)),
            # The words the upgrade panel shows, kept on the button unseen; shown, so the term's
            # translation is written into it and follows the language.
            {"name": "Description",
             "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [10, 10]), caption(description, 20, (1, 1, 1, 0))]}]))
    row = ui("UpgradeButtons", (0.5, 0), (0, 160), (8 * width + 7 * 14, height), ident=row_id, children=children)
    return row_id, sliding(row, 420, "Up")


def upgrade_panel(ids, gm):
    n = {"panel": ids(), "card": ids(), "by": ids(), "close": ids()}
    # The card holds the panel's named parts; the whole screen behind it slides with it.
    card = ui("Card", (0.5, 0.5), (0, 0), (1000, 640), image(PANEL, "sprites/rounded"), ident=n["card"], children=[
        ui("Header", (0.5, 1), (0, 0), (1000, 110), image(CARD, "sprites/rounded", raycastTarget=False), pivot=(0.5, 1)),
        ui("Image", (0, 1), (60, -150), (220, 220), image((1, 1, 1, 1), "sprites/upgrade_engine", raycastTarget=False), pivot=(0, 1)),
        ui("Description", (0, 1), (320, -150), (620, 200), label("", 34, PALE, "UpperLeft"), pivot=(0, 1)),
        place(bar(ids, PANEL_STEPS, 620, 30), (0, 1), (630, -400)),
        ui("Coin", (0.5, 0), (-230, 110), (56, 56), image((1, 1, 1, 1), "sprites/coin_icon", raycastTarget=False)),
        ui("Price", (0.5, 0), (-90, 110), (220, 80), label("0", 60, GOLD, "MiddleLeft")),
        button("By", (0.5, 0), (230, 110), (320, 110), GREEN, None, n["by"], children=[fill("Label", caption("Upgrade", 44))]),
        button("Close", (1, 1), (-20, -20), (80, 80), (0.75, 0.22, 0.2, 1),
               [call(n["panel"], "AnimatorControllerForUi", "OpenClosed", False), call(gm, "Garage", "CloseUpgradePanel")],
               n["close"], pivot=(1, 1), children=[fill("Label", label("×", 56))]),
    ])
    # The title sits on the header, over the card's own children so it draws on top.
    card["children"].insert(1, ui("Name", (0.5, 1), (0, -55), (900, 80), label("", 52)))
    panel = ui("UpgradePanel", (0.5, 0.5), (0, 0), (4000, 1080), image((0, 0, 0, 0.55)), children=[card], ident=n["panel"])
    return n, sliding(panel, 1080, "Up", open_=False)


def paint_menu(ids, gm, row_id, action_id):
    """The paint shop: it takes the place of the upgrade row and the open car's controls while it is
    open, and gives it back when it closes."""
    n = {"panel": ids(), "by": ids(), "menu": gm}
    others = [call(row_id, "AnimatorControllerForUi", "OpenClosed", True), call(action_id, "AnimatorControllerForUi", "OpenClosed", True)]
    menu_call = lambda method, arg=None: call(gm, "ColorMenu", method, arg)  # noqa: E731
    card = ui("Card", (0.5, 0), (0, 40), (1100, 240), image(PANEL, "sprites/rounded"), pivot=(0.5, 0), children=[
        ui("Title", (0.5, 1), (0, -14), (600, 60), caption("Paint", 40, PALE), pivot=(0.5, 1)),
        button("Previous", (0, 0.5), (110, -20), (150, 130), CARD, [menu_call("SwitchColor", False)], ids(),
               children=[fill("Icon", image((1, 1, 1, 1), "sprites/hud_arrow_left", raycastTarget=False), inset=(40, 30))]),
        button("Next", (1, 0.5), (-110, -20), (150, 130), CARD, [menu_call("SwitchColor", True)], ids(),
               children=[fill("Icon", image((1, 1, 1, 1), "sprites/hud_arrow_right", raycastTarget=False), inset=(40, 30))]),
        button("ByButton", (0.5, 0.5), (0, -20), (380, 120), GREEN, [menu_call("ByColor")], n["by"], children=[
            ui("Label", (0, 0.5), (30, 0), (170, 100), caption("Buy", 42, alignment="MiddleLeft"), pivot=(0, 0.5)),
            ui("Coin", (1, 0.5), (-150, 0), (44, 44), image((1, 1, 1, 1), "sprites/coin_icon", raycastTarget=False)),
            ui("Price", (1, 0.5), (-24, 0), (100, 80), label(str(COLOR_PRICE), 40, GOLD, "MiddleRight"), pivot=(1, 0.5))]),
        button("Close", (1, 1), (-16, -16), (70, 70), (0.75, 0.22, 0.2, 1),
               [menu_call("ExitInColorMenu"), call(n["panel"], "AnimatorControllerForUi", "OpenClosed", False)] + others, ids(),
               pivot=(1, 1), children=[fill("Label", label("×", 50))]),
    ])
    card["children"][3]["active"] = False
    # Over the whole screen, so that nothing behind it (the car arrows) changes the car being painted.
    panel = ui("ColorMenu", (0.5, 0.5), (0, 0), (4000, 1080), image((0, 0, 0, 0)), children=[card], ident=n["panel"])
    return n, sliding(panel, 600, "Up", open_=False)


def level_list(ids, gm, levels, extras):
    """The levels reached, then the extra levels with the car whose parts each gives, on a card as
    large as the list."""
    n = {"panel": ids(), "levels": [], "extras": []}
    cols = min(4, max(len(levels), len(extras), 2))
    level_rows = math.ceil(len(levels) / cols)
    extra_rows = math.ceil(len(extras) / cols)
    width = cols * 300 + 100
    height = 170 + level_rows * 170 + (90 + extra_rows * 170 if extras else 0) + 30
    buttons = []

    def at(k, top):
        row, col = divmod(k, cols)
        in_row = min(cols, (len(levels) if top == 170 else len(extras)) - row * cols)
        return (r((col - (in_row - 1) / 2) * 300), -(top + row * 170 + 70))
    for k, level in enumerate(levels):
        ident = ids()
        n["levels"].append(ident)
        buttons.append(button(level, (0.5, 1), at(k, 170), (270, 140), BLUE, [call(gm, "Garage", "StartLevel", {"ref": ident})],
                              ident, interactable=False, children=[
                                  ui("Word", (0.5, 0.5), (0, 24), (250, 50), caption("Level", 30, PALE)),
                                  ui("Number", (0.5, 0.5), (0, -24), (250, 70), label(level.split("-")[1], 56))]))
    extra_top = 170 + level_rows * 170 + 90
    for k, (level, car) in enumerate(extras):
        ident = ids()
        n["extras"].append(ident)
        buttons.append(button(level, (0.5, 1), at(k, extra_top), (270, 140), (0.62, 0.34, 0.85, 1),
                              [call(gm, "Garage", "StartLevel", {"ref": ident})], ident, interactable=False, children=[
                                  ui("Word", (0.5, 0.5), (0, 30), (250, 50), caption("Parts", 28, PALE)),
                                  ui("Text", (0.5, 0.5), (0, -22), (250, 60), label(car, 40))]))
    card = ui("Card", (0.5, 0.5), (0, 0), (width, height), image(PANEL, "sprites/rounded"), children=[
        ui("Title", (0.5, 1), (0, -30), (800, 80), caption("Choose a level", 52), pivot=(0.5, 1)),
        ui("ExtraTitle", (0.5, 1), (0, -(extra_top - 45)), (800, 50), caption("Extra levels", 34, PALE), active=bool(extras)),
        button("Close", (1, 1), (-20, -20), (80, 80), (0.75, 0.22, 0.2, 1),
               [call(n["panel"], "AnimatorControllerForUi", "OpenClosed", False)], ids(), pivot=(1, 1),
               children=[fill("Label", label("×", 56))]),
    ] + buttons)
    panel = ui("LevelPanel", (0.5, 0.5), (0, 0), (4000, 1080), image((0, 0, 0, 0.6)), children=[card], ident=n["panel"])
    return n, sliding(panel, 1080, "Down", open_=False)


def locked_panel(ids, gm):
    n = {"panel": ids()}
    panel = ui("OpenCar", (0.5, 0), (0, 150), (900, 260), image(PANEL, "sprites/rounded"), ident=n["panel"], children=[
        ui("Lock", (0, 0.5), (120, 0), (150, 150), image((1, 1, 1, 1), "sprites/garage_lock", raycastTarget=False)),
        ui("Title", (0, 1), (230, -30), (400, 60), caption("Locked car", 40, PALE, "MiddleLeft"), pivot=(0, 1)),
        ui("Hint", (0, 0), (230, 30), (370, 100), caption("Collect parts on extra levels", 28, PALE, "MiddleLeft"), pivot=(0, 0)),
        ui("PartsCount", (1, 0.5), (-150, 45), (240, 90), label("0/30", 64, GOLD), pivot=(0.5, 0.5)),
        button("Open", (1, 0.5), (-150, -60), (240, 90), GREEN, [call(gm, "Garage", "OpenCar")], ids(),
               children=[fill("Label", caption("Open", 40))]),
    ])
    return n, sliding(panel, 420, "Up", open_=False)


def actions(ids, gm, level_panel, paint_panel, row_id, action_id):
    """The open car's controls on the right: play, paint."""
    holder = ui("Actions", (1, 0.5), (-40, 60), (320, 420), pivot=(1, 0.5), ident=action_id, children=[
        button("Play", (0.5, 1), (0, 0), (320, 180), GREEN,
               [call(gm, "Garage", "OpenLevelPanel"), call(level_panel, "AnimatorControllerForUi", "OpenClosed", True)], ids(),
               pivot=(0.5, 1), children=[
                   ui("Icon", (0, 0.5), (70, 0), (90, 90), image((1, 1, 1, 1), "sprites/garage_play", raycastTarget=False)),
                   ui("PlayLabel", (1, 0.5), (-30, 0), (180, 100), caption("Play", 54, alignment="MiddleRight"), pivot=(1, 0.5))]),
        button("Paint", (0.5, 1), (0, -210), (320, 130), CARD,
               [call(gm, "ColorMenu", "OpenColorMenu"), call(paint_panel, "AnimatorControllerForUi", "OpenClosed", True),
                call(row_id, "AnimatorControllerForUi", "OpenClosed", False),
                call(action_id, "AnimatorControllerForUi", "OpenClosed", False)], ids(),
               pivot=(0.5, 1), children=[
                   ui("Icon", (0, 0.5), (60, 0), (80, 80), image((1, 1, 1, 1), "sprites/garage_brush", raycastTarget=False)),
                   ui("Label", (1, 0.5), (-30, 0), (180, 80), caption("Paint", 40, alignment="MiddleRight"), pivot=(1, 0.5))]),
    ])
    return sliding(holder, 600, "Left")


def top_bar(ids):
    n = {"money": ids(), "fuel": ids(), "infinite": ids()}
    bar_obj = ui("TopBar", (0, 1), (0, 0), (4000, 120), pivot=(0, 1), children=[
        ui("Title", (0, 1), (40, -20), (600, 80), caption("Vornhaul", 60, (1, 1, 1, 0.95), "MiddleLeft"), pivot=(0, 1)),
    ])
    balance = ui("Balance", (1, 1), (-30, -24), (420, 90), image(DARK, "sprites/rounded", raycastTarget=False), pivot=(1, 1), children=[
        ui("Coin", (0, 0.5), (50, 0), (64, 64), image((1, 1, 1, 1), "sprites/coin_icon", raycastTarget=False)),
        ui("Money", (1, 0.5), (-24, 0), (300, 80), label("0", 56, GOLD, "MiddleRight"), pivot=(1, 0.5), ident=n["money"])])
    fuel = ui("Fuel", (1, 1), (-30, -126), (420, 56), pivot=(1, 1), children=[
        ui("Icon", (0, 0.5), (40, 0), (40, 40), image((1, 1, 1, 0.85), "sprites/fuel_icon", raycastTarget=False)),
        ui("FuelCount", (1, 0.5), (-24, 0), (300, 50), label("0", 32, PALE, "MiddleRight"), pivot=(1, 0.5), ident=n["fuel"]),
        ui("InfiniteFuel", (1, 0.5), (-24, 0), (330, 50), caption("Unlimited fuel in the garage", 26, PALE, "MiddleRight"),
           pivot=(1, 0.5), ident=n["infinite"], active=False)])
    return n, [bar_obj, balance, fuel]


def arrows(ids, gm):
    return [button("PreviousCar", (0, 0.5), (60, 80), (120, 160), DARK, [call(gm, "Garage", "SwitchCar", False)], ids(),
                   pivot=(0, 0.5), children=[fill("Icon", image((1, 1, 1, 1), "sprites/hud_arrow_left", raycastTarget=False),
                                                  inset=(30, 50))]),
            button("NextCar", (1, 0.5), (-400, 80), (120, 160), DARK, [call(gm, "Garage", "SwitchCar", True)], ids(),
                   pivot=(1, 0.5), children=[fill("Icon", image((1, 1, 1, 1), "sprites/hud_arrow_right", raycastTarget=False),
                                                  inset=(30, 50))])]


def loading_panel(ids):
    ident = ids()
    return ident, ui("LoadingPanel", (0.5, 0.5), (0, 0), (4000, 1080), image((0.04, 0.05, 0.07, 1)), ident=ident, active=False,
                     children=[ui("Label", (0.5, 0.5), (0, 0), (800, 100), caption("Loading", 60)),
                               ui("Hint", (0.5, 0.5), (0, -90), (1400, 60), caption("Armour up. Fuel up. Floor it.", 34, PALE))])


def add_settings(ids, garage, canvas, camera, loading, objects):
    """What the settings bring to the garage, laid in after the rest so the menu's ids stay as they
    were: the rating panel on the menu's canvas (offered by the garage), the level-load bar on its
    loading panel, the settings (whose post-processing volume the scene uses), the music and the
    start-up loading screen."""
    canvas_id, camera_id, shadow = ids(), ids(), ids()
    canvas["id"] = canvas_id
    camera["id"] = camera_id
    loading["children"].append(settings_kit.load_progress(ids))
    rating, rating_obj = settings_kit.rating_panel(ids, garage["id"], shadow)
    shadow_obj = {"id": shadow, "name": "RatingShadow", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                                                        image((0, 0, 0, 0), raycastTarget=False)]}
    # Under the hint panel, which thanks the player for the rating.
    at = next(k for k, child in enumerate(canvas["children"]) if child["name"] == "TutorialPanel")
    canvas["children"][at:at] = [shadow_obj, rating_obj]
    garage["components"][0]["fields"]["ratingPanel"] = {"ref": rating["panel"], "component": "AnimatorControllerForUi"}
    environment = next(o for o in objects if o["name"] == "Environment")
    volume = environment["components"].pop()
    volume["fields"].pop("profile")
    objects += [settings_kit.settings_instance(volume["fields"], in_garage=True), settings_kit.music_object("Garage", ids),
                *settings_kit.loading_screen(ids, canvas_id, camera_id)]


def cloud_panel(ids):
    """The advertising controller's object, and the cloud save: its object, the top bar's button that
    opens its panel, and the panel with sign-in, sign-out and the saved games."""
    n = {"holder": ids(), "panel": ids(), "sign_in": ids(), "sign_out": ids(), "save": ids()}
    cloud = lambda method: call(n["holder"], "PlayGames", method)  # noqa: E731
    card = ui("Card", (0.5, 0.5), (0, 0), (1000, 560), image(PANEL, "sprites/rounded"), children=[
        ui("Icon", (0.5, 1), (0, -30), (120, 120), image((1, 1, 1, 1), "sprites/garage_cloud", raycastTarget=False), pivot=(0.5, 1)),
        ui("Title", (0.5, 1), (0, -150), (800, 70), caption("Cloud save", 52), pivot=(0.5, 1)),
        ui("Hint", (0.5, 1), (0, -230), (860, 100), caption("Cloud save hint", 32, PALE), pivot=(0.5, 1)),
        button("SignIn", (0.5, 0), (-220, 60), (380, 110), BLUE, [cloud("SignIn")], n["sign_in"], pivot=(0.5, 0),
               children=[fill("Label", caption("Sign in", 40))]),
        button("SignOut", (0.5, 0), (-220, 60), (380, 110), CARD, [cloud("SignOut")], n["sign_out"], pivot=(0.5, 0),
               children=[fill("Label", caption("Sign out", 40))]),
        button("SavedGames", (0.5, 0), (220, 60), (380, 110), GREEN, [cloud("ShowSelectUI")], n["save"], pivot=(0.5, 0),
               interactable=False, children=[fill("Label", caption("Saved games", 40))]),
        button("Close", (1, 1), (-20, -20), (80, 80), (0.75, 0.22, 0.2, 1),
               [call(n["panel"], "AnimatorControllerForUi", "OpenClosed", False)], ids(), pivot=(1, 1),
               children=[fill("Label", label("×", 56))]),
    ])
    card["children"][4]["active"] = False
    panel = ui("CloudPanel", (0.5, 0.5), (0, 0), (4000, 1080), image((0, 0, 0, 0.6)), children=[card], ident=n["panel"])
    opener = button("Cloud", (1, 1), (-30, -196), (260, 84), DARK,
                    [cloud("GetSingIn"), call(n["panel"], "AnimatorControllerForUi", "OpenClosed", True)], ids(), pivot=(1, 1),
                    children=[ui("Icon", (0, 0.5), (50, 0), (64, 64), image((1, 1, 1, 1), "sprites/garage_cloud", raycastTarget=False)),
                              ui("Label", (1, 0.5), (-24, 0), (160, 70), caption("Cloud", 34, alignment="MiddleRight"), pivot=(1, 0.5))])
    holders = [{"name": "ADS", "components": [{"type": "ADS"}]},
               {"id": n["holder"], "name": "PlayGames", "components": [{"type": "PlayGames", "fields": {
                   "cars": ["sprites/garage_cover"], "signInButton": {"ref": n["sign_in"]},
                   "signOutButton": {"ref": n["sign_out"]}, "SaveButton": {"ref": n["save"], "component": "Button"}}}]}]
    return holders, [opener, sliding(panel, 1080, "Down", open_=False)]


def levels_of_project():
    scenes = read("project.json")["scenes"]
    levels = [s for s in scenes if s.startswith("Level-") and s[6:].isdigit()]
    return sorted(levels, key=lambda s: int(s[6:]))


def build():
    ids = Ids()
    meshes = {}
    gm = ids()
    groups = ids()
    levels = levels_of_project()
    # Each level from the second on has an extra level, which gives parts of one of the locked cars.
    names = car_names()
    locked = names[1:]
    extras = [(f"{level}E", locked[k % len(locked)]) for k, level in enumerate(levels[1:])] if locked else []

    room_objects, table_mesh, table_material = room(meshes)
    cars = [DisplayCar(name, ids) for name in names]
    display = [car.finish(shown=(k == 0)) for k, car in enumerate(cars)]
    # The table's top is 0.11 above its middle; a car's wheels reach 0.16 below its origin.
    for d in display:
        d["transform"] = {"position": [0, r(0.11 - 0.16), 0]}
    turntable = {"name": "Turntable", "transform": {"position": [0, 0.11, 0], "rotation": [0, 35, 0]},
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": table_mesh, "sharedMaterial": table_material}},
                                {"type": "Turntable", "fields": {"degreesPerSecond": 8}}],
                 "children": display}

    up, panel_obj = upgrade_panel(ids, gm)
    row_id, row = upgrade_row(ids, gm, up["panel"])
    action_id = ids()
    paint, paint_obj = paint_menu(ids, gm, row_id, action_id)
    lv, level_obj = level_list(ids, gm, levels, extras)
    lock, lock_obj = locked_panel(ids, gm)
    action_obj = actions(ids, gm, lv["panel"], paint["panel"], row_id, action_id)
    top, top_objects = top_bar(ids)
    tutorial_holder, tutorial_obj = kit.tutorial_panel(ids)
    loading_id, loading_obj = loading_panel(ids)

    def group(name, open_car):
        return {"type": "AnimationUiGroup", "fields": {
            "groupName": name,
            "animatorControllersForUi": [{"ref": row_id, "component": "AnimatorControllerForUi"},
                                         {"ref": action_id, "component": "AnimatorControllerForUi"},
                                         {"ref": lock["panel"], "component": "AnimatorControllerForUi"}],
            "activeState": [open_car, open_car, not open_car], "count": 3}}

    garage = {"id": gm, "name": "Garage", "components": [
        {"type": "Garage", "fields": {
            "cars": [{"ref": d["id"]} for d in display],
            "allCarsPrefabs": [{"template": name} for name in names],
            "extraLevels": [{"ref": i} for i in lv["extras"]],
            "levels": [{"ref": i} for i in lv["levels"]],
            "curCar": {"ref": display[0]["id"]},
            "money": {"ref": top["money"], "component": "Text"},
            "fuelCount": {"ref": top["fuel"], "component": "Text"},
            "InfiniteFuel": {"ref": top["infinite"], "component": "Text"},
            "upgradeButtons": {"ref": row_id},
            "upgradePanel": {"ref": up["card"]},
            "openCar": {"ref": lock["panel"]},
            "loadingPanel": {"ref": loading_id},
            "animationUiGroup": {"ref": groups}}},
        {"type": "ColorMenu", "fields": {"garage": {"ref": gm, "component": "Garage"}, "colorPrice": COLOR_PRICE,
                                         "ByButton": {"ref": paint["by"]}}}]}
    panel_groups = {"id": groups, "name": "AnimationUiGroup", "components": [group("carOpen", True), group("carNotOpen", False)]}

    # From the front quarter and a little above, the car sitting high enough on the screen to
    # clear the upgrade row.
    eye, target = (5.4, 2.7, -7.6), (0.4, -0.35, 0.6)
    canvas = {"name": "GarageUI", "components": [{"type": "Canvas", "fields": {"matchWidthOrHeight": 1.0}}, {"type": "RectTransform"}],
              "children": top_objects + arrows(ids, gm) + [row, action_obj, lock_obj, panel_obj, paint_obj, level_obj,
                                                             tutorial_obj, loading_obj]}
    objects = [
        {"name": "Environment", "components": [
            {"type": "Environment", "fields": {"ambientColor": [0.36, 0.38, 0.45, 1], "fog": False}},
            {"type": "PostProcessVolume", "fields": {"profile": 1, "bloomThreshold": 0.9, "bloomIntensity": 0.7,
                                                     "vignetteIntensity": 0.35}}]},
        {"name": "Sun", "transform": {"rotation": [62, -28, 0]}, "components": [
            {"type": "Light", "fields": {"intensity": 1.05, "color": [1, 0.97, 0.92, 1], "shadowStrength": 0.7}}]},
        {"name": "Main Camera", "transform": {"position": vec(eye), "rotation": look_at(eye, target)},
         "components": [{"type": "Camera", "fields": {"backgroundColor": [0.05, 0.055, 0.07, 1], "fieldOfView": 40,
                                                      "farClipPlane": 120}}]},
        {"name": "Listener", "components": [{"type": "AudioListener"}]},
        {"name": "Room", "children": room_objects},
        turntable,
        garage,
        panel_groups,
        tutorial_holder,
        canvas,
    ]
    add_settings(ids, garage, canvas, next(o for o in objects if o["name"] == "Main Camera"), loading_obj, objects)
    services, cloud_ui = cloud_panel(ids)
    objects += services
    canvas["children"] += cloud_ui
    scene = {"objects": objects}
    problems = kit.check_references(scene, CONTENT, lambda asset: f"{asset}.json" in meshes or asset.startswith("sprites/settings_") or
                                    asset.startswith("materials/garage_") or asset.startswith("sprites/upgrade_") or
                                    asset.startswith("sprites/garage_"))
    if problems:
        raise SystemExit("Garage: " + "; ".join(problems))
    return scene, meshes


def files():
    scene, meshes = build()
    out = {"scenes/Garage.json": scene}
    out.update(meshes)
    out.update({f"materials/{name}.json": data for name, data in MATERIALS.items()})
    out.update(upgrade_sprites())
    return out


def main():
    return generator_main(__doc__.splitlines()[0], files, "python3 tools/garage/garage_scene.py")


if __name__ == "__main__":
    sys.exit(main())
