#!/usr/bin/env python3
"""Writes the Showcase scene: a small level to look at every rendering feature at once.

Terrain with hills, a curved road with a ramp, pines, rocks and props along it, a parked car on its
wheels, a few standing figures, one particle system of each preset, a skid trail drawn by an
orbiting marker, under the sun with shadows, fog and the graded post-processing profile.

    python3 tools/showcase/showcase_scene.py            # rewrites the files in place
    python3 tools/showcase/showcase_scene.py --check    # exit 1 if the checked-in files differ

It writes content/scenes/Showcase.json and the meshes only this scene uses
(content/meshes/showcase_terrain.json, showcase_road.json); the props are the shared meshes.
"""
import argparse
import json
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "common"))
from content_writer import Ids, renderer  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2] / "content"
RESOLUTION = 97           # 2 m cells over 192 m
SIZE = (192.0, 24.0, 192.0)
ORIGIN = (-96.0, 0.0, -96.0)
ROAD_WIDTH = 9.0
SEED = 20261223


def road_x(z):
    """The road's centre line: an S-bend from the south edge to the north edge."""
    return 28.0 * math.sin(z / 38.0) - 6.0 * math.sin(z / 13.0)


def raw_height(x, z):
    """Rolling hills, 0..1 of SIZE[1], higher towards the edges so the view has a horizon."""
    edge = max(abs(x), abs(z)) / 96.0
    h = 0.18 + 0.06 * math.sin(x / 17.0) * math.cos(z / 23.0) + 0.04 * math.sin((x + z) / 9.0)
    return max(0.0, min(1.0, h + 0.35 * max(0.0, edge - 0.55) ** 1.5))


def road_height(z):
    # The road follows the hills smoothly: an average along a short stretch.
    samples = [raw_height(road_x(z + d), z + d) for d in (-8, -4, 0, 4, 8)]
    return sum(samples) / len(samples)


def build_heights():
    heights = []
    for j in range(RESOLUTION):
        z = ORIGIN[2] + SIZE[2] * j / (RESOLUTION - 1)
        for i in range(RESOLUTION):
            x = ORIGIN[0] + SIZE[0] * i / (RESOLUTION - 1)
            h = raw_height(x, z)
            # The ground under the road and its verges is graded to the road, blending back out.
            d = abs(x - road_x(z))
            if d < ROAD_WIDTH * 1.6:
                t = max(0.0, (d - ROAD_WIDTH * 0.6) / (ROAD_WIDTH))
                t = min(1.0, t) ** 2
                h = road_height(z) * (1 - t) + h * t - 0.004 * (1 - t)
            heights.append(round(h, 4))
    return heights


def height_at(heights, x, z):
    """The height in metres where the collision sees it (the terrain's cell triangles)."""
    fx = (x - ORIGIN[0]) / SIZE[0] * (RESOLUTION - 1)
    fz = (z - ORIGIN[2]) / SIZE[2] * (RESOLUTION - 1)
    ix = min(max(int(fx), 0), RESOLUTION - 2)
    iz = min(max(int(fz), 0), RESOLUTION - 2)
    tx, tz = fx - ix, fz - iz

    def h(a, b):
        return heights[b * RESOLUTION + a] * SIZE[1]

    if tx + tz <= 1.0:
        return h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * tx + (h(ix, iz + 1) - h(ix, iz)) * tz
    return h(ix + 1, iz + 1) + (h(ix, iz + 1) - h(ix + 1, iz + 1)) * (1 - tx) + (h(ix + 1, iz) - h(ix + 1, iz + 1)) * (1 - tz)


def r(v, n=3):
    return round(v, n)


def prop(name, mesh, material, position, rotation=None, scale=None, collider=None):
    t = {"position": [r(p) for p in position]}
    if rotation:
        t["rotation"] = [r(a, 2) for a in rotation]
    if scale:
        t["scale"] = [r(s) for s in scale]
    components = [renderer(mesh, material)]
    if collider:
        components.append(collider)
    return {"name": name, "layer": "StaticProp", "transform": t, "components": components}


def build(heights):
    rng = random.Random(SEED)
    ids = Ids()
    objects = []

    sky = [0.62, 0.72, 0.84, 1]
    objects.append({"name": "Environment", "components": [
        {"type": "Environment", "fields": {"ambientColor": [0.42, 0.46, 0.55, 1], "fogColor": sky,
                                           "fogStart": 70, "fogEnd": 240}},
        {"type": "PostProcessVolume", "fields": {"profile": 1}}]})
    objects.append({"name": "Sun", "transform": {"rotation": [42, -35, 0]}, "components": [
        {"type": "Light", "fields": {"intensity": 1.15, "shadowStrength": 0.75}}]})

    # Ground and road.
    objects.append({"name": "Terrain", "transform": {"position": list(ORIGIN)}, "components": [
        renderer("meshes/showcase_terrain", "materials/terrain", shadows=False),
        {"type": "HeightfieldCollider", "fields": {"resolution": RESOLUTION, "size": list(SIZE), "heights": heights}}]})
    objects.append({"name": "Road", "components": [renderer("meshes/showcase_road", "materials/asphalt", shadows=False)]})

    # The ramp sits on the road, tilted up towards the north.
    ramp_z = 22.0
    ramp_x = road_x(ramp_z)
    ramp_y = height_at(heights, ramp_x, ramp_z)
    heading = math.degrees(math.atan2(road_x(ramp_z + 1) - road_x(ramp_z - 1), 2.0))
    objects.append({"name": "Ramp", "transform": {"position": [r(ramp_x), r(ramp_y + 0.55), r(ramp_z)],
                                                  "rotation": [-14, r(heading, 2), 0]},
                    "components": [renderer("meshes/ramp", "materials/plain"),
                                   {"type": "BoxCollider", "fields": {"size": [6, 0.6, 8]}}]})

    # Pines and rocks off the road, props and lamps beside it.
    scenery = {"name": "Scenery", "children": []}
    placed = 0
    while placed < 140:
        x = rng.uniform(-90, 90)
        z = rng.uniform(-90, 90)
        if abs(x - road_x(z)) < ROAD_WIDTH * 1.4:
            continue
        y = height_at(heights, x, z)
        s = rng.uniform(0.8, 1.4)
        if placed % 5 == 4:
            scenery["children"].append(prop("Rock", "meshes/rock", "materials/plain", (x, y - 0.2, z),
                                            (rng.uniform(0, 20), rng.uniform(0, 360), 0), (s, s * 0.8, s)))
        else:
            scenery["children"].append(prop("Pine", "meshes/tree", "materials/plain", (x, y - 0.1, z),
                                            (0, rng.uniform(0, 360), 0), (s, s, s),
                                            {"type": "CapsuleCollider", "fields": {"radius": 0.35, "height": 6, "center": [0, 3, 0]}}))
        placed += 1
    for k, z in enumerate(range(-80, 90, 18)):
        side = 1 if k % 2 == 0 else -1
        x = road_x(z) + side * (ROAD_WIDTH * 0.5 + 1.2)
        scenery["children"].append(prop("Lamp", "meshes/lamp_post", "materials/plain", (x, height_at(heights, x, z), z),
                                        (0, 90 if side < 0 else -90, 0)))
    for k in range(18):
        z = -70 + k * 9 + rng.uniform(-2, 2)
        side = rng.choice([-1, 1])
        x = road_x(z) + side * (ROAD_WIDTH * 0.5 + rng.uniform(1.5, 4))
        mesh, material = [("meshes/barrel", "materials/plain"), ("meshes/barrel", "materials/barrel_toxic"),
                          ("meshes/crate", "materials/plain")][k % 3]
        scenery["children"].append(prop("Prop", mesh, material, (x, height_at(heights, x, z), z), (0, rng.uniform(0, 360), 0)))
    for z, side in ((-40, 1), (10, -1), (55, 1)):
        x = road_x(z) + side * (ROAD_WIDTH * 0.5 + 2.0)
        scenery["children"].append(prop("Sign", "meshes/road_sign", "materials/plain", (x, height_at(heights, x, z), z),
                                        (0, 180 if side > 0 else 0, 0)))
    objects.append(scenery)

    # The car, parked on its four wheels at the start of the road.
    car_z = -58.0
    car_x = road_x(car_z)
    car_heading = math.degrees(math.atan2(road_x(car_z + 1) - road_x(car_z - 1), 2.0))
    car_id = ids()
    wheels = []
    for name, x, z in (("WheelFL", -0.8, 1.35), ("WheelFR", 0.8, 1.35), ("WheelRL", -0.8, -1.3), ("WheelRR", 0.8, -1.3)):
        wheels.append({"name": name, "transform": {"position": [x, 0.55, z]}, "components": [
            {"type": "WheelCollider", "fields": {"radius": 0.34, "groundMask": -1025}}],
            "children": [{"name": "Visual", "components": [renderer("meshes/wheel", "materials/plain")]}]})
    objects.append({"id": car_id, "name": "Car", "layer": "PlayerCar",
                    "transform": {"position": [r(car_x), r(height_at(heights, car_x, car_z) + 0.4), car_z],
                                  "rotation": [0, r(car_heading, 2), 0]},
                    "components": [renderer("meshes/car_body", "materials/car_paint"),
                                   {"type": "Rigidbody", "fields": {"mass": 1200, "automaticCenterOfMass": False,
                                                                    "centerOfMass": [0, 0.45, 0]}},
                                   {"type": "BoxCollider", "fields": {"size": [1.8, 0.8, 4.2], "center": [0, 0.85, 0]}}],
                    "children": wheels})

    # Figures by the road, each in a motion of its own.
    motions = ["idle", "walk", "run", "crawl", "attack", "dance"]
    for k in range(6):
        z = car_z + 8 + k * 3.5
        x = road_x(z) + (ROAD_WIDTH * 0.5 + 1.5) * (1 if k % 2 else -1)
        objects.append({"name": "Figure", "layer": "Zombie",
                        "transform": {"position": [r(x), r(height_at(heights, x, z)), r(z)], "rotation": [0, rng.uniform(140, 220), 0]},
                        "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "meshes/humanoid", "sharedMaterial": "materials/plain"}},
                                       {"type": "Animator", "fields": {"states": [{"name": motions[k], "clip": motions[k], "parameterValue": 0}]}},
                                       {"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}}]})

    # A crowd on the verge beyond the figures chases a marker circling over the ground; R drops
    # the walker nearest the marker as a ragdoll. The navigation mesh covers the ground around it.
    chase_z = car_z + 16
    chase = [r(road_x(chase_z) - 9.0), r(height_at(heights, road_x(chase_z) - 9.0, chase_z)), chase_z]
    objects.append({"name": "Navigation", "components": [{"type": "NavMeshSettings", "fields": {
        "agentRadius": 0.35, "agentHeight": 1.8, "agentClimb": 0.45, "agentSlope": 40, "cellSize": 0.25, "cellHeight": 0.15,
        "useBounds": True, "boundsCenter": chase, "boundsSize": [70, 40, 70]}}]})
    target_id = ids()
    objects.append({"id": target_id, "name": "ChaseTarget", "components": [
        {"type": "OrbitMotion", "fields": {"center": chase, "radius": 8, "speed": 3.4, "height": 0.0, "followGround": True}},
        renderer("meshes/barrel", "materials/barrel_toxic")]})
    walkers = []
    for k in range(36):
        angle = rng.uniform(0, 2 * math.pi)
        distance = rng.uniform(10, 20)
        x = chase[0] + math.cos(angle) * distance
        z = chase_z + math.sin(angle) * distance
        walkers.append({"template": "Humanoid", "name": "Walker", "layer": "Zombie",
                        "transform": {"position": [r(x), r(height_at(heights, x, z)), r(z)],
                                      "rotation": [0, r(rng.uniform(0, 360), 1), 0]},
                        "overrides": [{"components": [{"type": "NavMeshAgent", "fields": {"speed": r(rng.uniform(2.4, 3.9), 2)}}]},
                                      {"path": "Skin", "components": [{"type": "SkinnedMeshRenderer", "fields": {
                                          "sharedMaterial": "materials/zombie_skin" if k % 3 else "materials/zombie_clothes"}}]}]})
    objects.append({"name": "Crowd", "components": [{"type": "CrowdDirector", "fields": {"target": {"ref": target_id}}}],
                    "children": walkers})

    # One particle system of each preset, looping so they can all be seen together.
    presets = ["blood", "fire", "electro", "ice_shatter", "explosion", "sparks", "turbo_flame", "pickup", "toxic_puddle", "smoke"]
    effects = {"name": "Effects", "children": []}
    for k, preset in enumerate(presets):
        z = car_z + 6 + k * 4.0
        x = road_x(z) + ROAD_WIDTH * 0.5 + 5.5
        effects["children"].append({"name": preset, "transform": {"position": [r(x), r(height_at(heights, x, z) + 0.3), r(z)]},
                                    "components": [{"type": "ParticleSystem", "fields": {
                                        "preset": "particles/" + preset, "settings": {"looping": True}}}]})
    objects.append(effects)

    # A marker circling on the flat by the start leaves a skid trail on the road surface.
    skid_z = car_z + 14
    centre = [r(road_x(skid_z)), r(height_at(heights, road_x(skid_z), skid_z) + 0.06), skid_z]
    objects.append({"name": "SkidMarker", "components": [
        {"type": "OrbitMotion", "fields": {"center": centre, "radius": 3.5, "speed": 7, "startAngle": 200}},
        {"type": "TrailRenderer", "fields": {"time": 6, "startWidth": 0.3, "endWidth": 0.3, "alignToGround": True,
                                             "startColor": [0.05, 0.05, 0.05, 0.85], "endColor": [0.05, 0.05, 0.05, 0.0]}}]})

    # The view: a camera rig above and behind the car, looking up the road.
    objects.append({"name": "Listener", "components": [{"type": "AudioListener"}]})
    objects.append({"name": "Main Camera", "transform": {"position": [r(car_x - 9), r(height_at(heights, car_x, car_z) + 6), car_z - 13]},
                    "components": [{"type": "Camera", "fields": {"backgroundColor": sky, "farClipPlane": 600}}]})
    objects.append({"name": "CameraRig", "transform": {"position": [r(car_x - 9), r(height_at(heights, car_x, car_z) + 6), car_z - 13]},
                    "components": [{"type": "VirtualCamera", "fields": {"lookAt": {"ref": car_id}, "fieldOfView": 55}}]})
    # The free camera: off until the right mouse button, then it takes over the view.
    objects.append({"name": "FreeCamera", "transform": {"position": [r(car_x - 9), r(height_at(heights, car_x, car_z) + 6), car_z - 13]}, "components": [
        {"type": "VirtualCamera", "fields": {"priority": 20, "positionDamping": [0, 0, 0], "rotationDamping": 0, "fieldOfView": 55}},
        {"type": "CameraController", "fields": {"mouseSpeed": 0.15, "movieSpeed": 0.3}}]})
    objects.append(hud(ids))
    return {"objects": objects}


def rect(anchor_min, anchor_max, pivot, position, size):
    return {"type": "RectTransform", "fields": {"anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
                                                "anchoredPosition": position, "sizeDelta": size}}


def text(value, size, color=(1, 1, 1, 1), alignment="MiddleCenter"):
    """Words the bench writes itself: a readout that its behaviour fills in."""
    return {"type": "Text", "fields": {"color": list(color), "text": value, "fontSize": size, "alignment": alignment}}


def term_text(term, size, color=(1, 1, 1, 1), alignment="MiddleCenter"):
    """Words a person reads: a term of locale/terms.csv, shown in the current language."""
    return {"type": "Text", "fields": {"color": list(color), "term": term, "fontSize": size, "alignment": alignment}}


def image(color, sprite=None, **extra):
    fields = {"color": list(color)}
    if sprite:
        fields["sprite"] = sprite
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def hud(ids):
    """The interface over the view: texts in the player's language, a filled bar, quality toggles."""
    picker = ids()
    group = ids()
    controls = ids()
    readout = ids()
    fill = ids()
    click = ids()
    boom = ids()
    services = ids()

    def button(name, label, position, calls, down=None, up=None):
        fields = {"onClick": calls}
        if down:
            fields["onPointerDown"] = down
        if up:
            fields["onPointerUp"] = up
        return {"name": name, "components": [rect([0, 0.5], [0, 0.5], [0, 0.5], position, [240, 80]),
                                             image((0.15, 0.18, 0.22, 0.85), "sprites/rounded"),
                                             {"type": "Button", "fields": fields}],
                "children": [{"name": "Label", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                                              {"type": "Text", "fields": {"raycastTarget": False, "term": label,
                                                                                          "fontSize": 30, "alignment": "MiddleCenter"}}]}]}

    def call(target, component, method, argument=None):
        c = {"target": {"ref": target, "component": component}, "method": method}
        if argument is not None:
            c["argument"] = argument
        return c

    children = [
        {"name": "Title", "components": [rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -30], [1200, 90]),
                                         term_text("Vornhaul \u2014 Showcase", 64)]},
        {"name": "Message", "components": [rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -120], [1000, 70]),
                                           term_text("Time's up", 44, (1, 0.85, 0.3, 1))]},
        {"name": "FuelIcon", "components": [rect([0, 0], [0, 0], [0, 0], [570, 36], [64, 64]),
                                            image((1, 1, 1, 1), "sprites/fuel_icon", raycastTarget=False)]},
        {"name": "FuelBack", "components": [rect([0, 0], [0, 0], [0, 0], [40, 40], [520, 56]),
                                            image((0, 0, 0, 0.55), "sprites/rounded")],
         "children": [
             {"name": "FuelBar", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-12, -12]),
                                                image((0.95, 0.55, 0.1, 1), "sprites/rounded", type="Filled", fillAmount=0.65)]},
             {"name": "FuelLabel", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), term_text("Fuel", 30)]}]},
        {"id": controls, "name": "Controls", "components": [
            {"type": "HudControls", "fields": {"readout": {"ref": readout, "component": "Text"}}},
            {"type": "AudioSource", "fields": {"clip": "sounds/music1", "loop": True, "playOnAwake": True, "outputGroup": "Music",
                                               "volume": 0.6}}]},
        {"id": click, "name": "ClickSound", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/click", "playOnAwake": False}}]},
        {"id": boom, "name": "BoomSound", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/explosion", "playOnAwake": False}}]},
        {"name": "MusicLabel", "components": [rect([0, 0], [0, 0], [0, 0], [40, 212], [520, 40]),
                                              term_text("Music", 30, alignment="MiddleLeft")]},
        {"name": "MusicSlider", "components": [rect([0, 0], [0, 0], [0, 0], [40, 170], [520, 36]),
                                               image((0, 0, 0, 0.55), "sprites/rounded"),
                                               {"type": "Slider", "fields": {"value": 1.0, "fillRect": {"ref": fill},
                                                                             "onValueChanged": [call(controls, "HudControls", "SetMusicVolume")]}}],
         "children": [{"id": fill, "name": "Fill", "components": [rect([0, 0], [1, 1], [0, 0.5], [0, 0], [0, 0]),
                                                                  image((0.3, 0.7, 1.0, 1), "sprites/rounded", raycastTarget=False)]}]},
        button("Click", "Click", [40, 80], [call(click, "AudioSource", "Play")]),
        button("Boom", "Boom", [300, 80], [call(boom, "AudioSource", "Play")]),
        button("Fire", "Fire (E)", [40, -20], [], down=[call(controls, "HudControls", "PressKey")],
               up=[call(controls, "HudControls", "ReleaseKey")]),
        {"id": readout, "name": "FireReadout", "components": [rect([0, 0.5], [0, 0.5], [0, 0.5], [300, -20], [500, 60]),
                                                               text("Drive/Fire: 0.00", 30, alignment="MiddleLeft")]},
        # Number keys call up the outside services' pages; what they report shows here.
        {"id": services, "name": "ServiceStatus", "components": [
            rect([1, 1], [1, 1], [1, 1], [-30, -30], [980, 110]),
            term_text("Service keys hint", 22, (1, 1, 1, 0.85), "UpperRight"),
            {"type": "ServiceDebugKeys", "fields": {"status": {"ref": services, "component": "Text"}}}]},
        {"id": picker, "name": "Quality", "components": [rect([1, 0], [1, 0], [1, 0], [-40, 40], [560, 70]),
                                                         {"type": "QualityPicker"},
                                                         {"type": "ToggleGroup", "id": group}]},
    ]
    for k, name in enumerate(["Low", "Medium", "High", "Ultra"]):
        on = name == "High"
        selected = ids()
        children.append({"name": "Quality" + name, "components": [
            rect([1, 0], [1, 0], [1, 0], [-40 - (3 - k) * 140, 40], [130, 70]),
            image((0.15, 0.18, 0.22, 0.85), "sprites/rounded"),
            {"type": "Toggle", "fields": {"group": {"ref": group}, "graphic": {"ref": selected, "component": "Image"}, "isOn": on,
                                          "onValueChanged": [{"target": {"ref": picker, "component": "QualityPicker"},
                                                              "method": "SetLevel", "argument": k}]}}],
            "children": [{"id": selected, "name": "Selected", "components": [
                              rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-8, -8]),
                              image((0.95, 0.55, 0.1, 0.9), "sprites/rounded", raycastTarget=False)]},
                         {"name": "Label", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                                          {"type": "Text", "fields": {"raycastTarget": False, "term": name, "fontSize": 28,
                                                                                      "alignment": "MiddleCenter"}}]}]})
    return {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": children}


def road_mesh(heights):
    points = []
    for z in range(-94, 96, 6):
        points.append([r(road_x(z)), r(road_height(z) * SIZE[1] + 0.18), z])
    return {"generator": "road", "points": points, "width": ROAD_WIDTH, "segments": 4, "uvLength": 6}


def terrain_mesh(heights):
    return {"generator": "terrain", "resolution": RESOLUTION, "size": list(SIZE), "heights": heights,
            "splat": [{"color": [0.45, 0.43, 0.4, 1], "slope": [28, 90]},
                      {"color": [0.52, 0.46, 0.34, 1], "height": [0.0, 0.12]},
                      {"color": [0.36, 0.52, 0.25, 1], "height": [0.12, 0.42]},
                      {"color": [0.6, 0.62, 0.58, 1], "height": [0.42, 1.0]}]}


def dump(data):
    return json.dumps(data, indent=2, ensure_ascii=False) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the checked-in files")
    args = parser.parse_args()
    heights = build_heights()
    files = {ROOT / "scenes" / "Showcase.json": dump(build(heights)),
             ROOT / "meshes" / "showcase_terrain.json": dump(terrain_mesh(heights)),
             ROOT / "meshes" / "showcase_road.json": dump(road_mesh(heights))}
    stale = [p for p, text in files.items() if not p.exists() or p.read_text() != text]
    if args.check:
        for p in stale:
            print(f"differs: {p}")
        return 1 if stale else 0
    for p, text in files.items():
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(text)
        print(f"wrote {p}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
