#!/usr/bin/env python3
"""Writes content/scenes/PhysicsBench.json: the wheels' test track and the car that drives it.

The track runs along +Z from the start at z = 0: flat run-up, a field of bumps, a climb, a plateau
with a ramp, and the landing. The heights come from the profile below, so the track can be reshaped
here and regenerated instead of editing 16,000 numbers by hand:

    python3 tools/terrain/physics_bench_scene.py            # rewrites the scene in place
    python3 tools/terrain/physics_bench_scene.py --check    # exit 1 if the checked-in file differs

The driver's script (app/testbench/physics_bench_driver.cpp) changes legs at z = 40, 95, 112 and 215; keep
those in step with BUMPS, CLIMB and RAMP below.
"""
import argparse
import json
import math
import pathlib
import sys

RESOLUTION = 129               # samples per side: 2 m cells over 256 m
SIZE = (256.0, 20.0, 256.0)    # x, height range, z
ORIGIN = (-128.0, 0.0, -20.0)  # the car starts at x = 0, 20 m in from the terrain's edge
BASE = 2.0                     # height of the flat parts, so nothing dips below the range
BUMPS = (40.0, 90.0)           # z range of the bump field
CLIMB = (100.0, 140.0)         # z range of the slope, 12 degrees
RAMP = (168.0, 178.0)          # z range of the kicker on the plateau
RAMP_HEIGHT = 2.2

SCENE = pathlib.Path(__file__).resolve().parents[2] / "content" / "scenes" / "PhysicsBench.json"
# The same heights as the collider, drawn.
TERRAIN_MESH = pathlib.Path(__file__).resolve().parents[2] / "content" / "meshes" / "physics_bench_terrain.json"


def smooth(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


def height(x, z):
    """Terrain height in metres above the terrain's origin at track coordinates (x, z)."""
    h = BASE
    if BUMPS[0] <= z <= BUMPS[1]:
        # Bumps that fade in and out, with a diagonal component so left and right wheels differ.
        fade = smooth((z - BUMPS[0]) / 5.0) * smooth((BUMPS[1] - z) / 5.0)
        h += fade * (0.18 * math.sin(2.0 * math.pi * z / 9.0) + 0.12 * math.sin(2.0 * math.pi * (z + 0.7 * x) / 14.0))
    rise = math.tan(math.radians(12.0)) * (CLIMB[1] - CLIMB[0])
    if z > CLIMB[0]:
        h += rise * min((z - CLIMB[0]) / (CLIMB[1] - CLIMB[0]), 1.0)
    if RAMP[0] <= z <= RAMP[1]:
        # A straight kicker that ends in a drop, so the car flies off it.
        h += RAMP_HEIGHT * (z - RAMP[0]) / (RAMP[1] - RAMP[0])
    # Walls of raised ground beyond 12 m either side keep a wayward car near the track.
    h += 3.0 * smooth((abs(x) - 12.0) / 8.0)
    return h


def heights():
    out = []
    for j in range(RESOLUTION):
        z = ORIGIN[2] + SIZE[2] * j / (RESOLUTION - 1)
        for i in range(RESOLUTION):
            x = ORIGIN[0] + SIZE[0] * i / (RESOLUTION - 1)
            out.append(round(height(x, z) / SIZE[1], 5))
    return out


def wheel(name, position, ident):
    return {
        "id": ident,
        "name": name,
        "layer": "PlayerCar",
        "transform": {"position": list(position)},
        "components": [{"type": "WheelCollider", "fields": {
            "radius": 0.35, "mass": 20, "suspensionDistance": 0.3, "spring": 35000, "damper": 5500,
            "targetPosition": 0.5, "squat": 0.5,
            # Every layer but Zombie (10): running one over is never ground.
            "groundMask": ~(1 << 10),
            "forwardFriction": {"extremumSlip": 0.2, "extremumValue": 1.0, "asymptoteSlip": 0.8,
                                "asymptoteValue": 0.75, "stiffness": 1.0},
            "sidewaysFriction": {"extremumSlip": 0.25, "extremumValue": 1.0, "asymptoteSlip": 0.8,
                                 "asymptoteValue": 0.8, "stiffness": 1.0}}}],
        "children": [{"name": name + "Visual", "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "meshes/wheel", "sharedMaterial": "materials/plain"}}]}],
    }


def scene():
    car_y = ORIGIN[1] + BASE + 0.75
    mounts = [("WheelFL", (-0.8, -0.2, 1.35)), ("WheelFR", (0.8, -0.2, 1.35)),
              ("WheelRL", (-0.8, -0.2, -1.35)), ("WheelRR", (0.8, -0.2, -1.35))]
    return {"objects": [
        {"id": 1, "name": "Bench", "components": [{"type": "PhysicsBenchDriver", "fields": {
            "car": {"ref": 11}}}]},
        {"name": "Environment", "components": [
            {"type": "Environment", "fields": {"fogColor": [0.62, 0.72, 0.84, 1], "fogStart": 80, "fogEnd": 260}},
            {"type": "PostProcessVolume", "fields": {"profile": 1}}]},
        {"name": "Sun", "transform": {"rotation": [40, 30, 0]}, "components": [{"type": "Light"}]},
        {"name": "Main Camera", "transform": {"position": [0.0, 6.0, -10.0]}, "components": [
            {"type": "Camera", "fields": {"backgroundColor": [0.62, 0.72, 0.84, 1]}}]},
        {"name": "CameraRig", "transform": {"position": [0.0, 6.0, -10.0]}, "components": [
            {"type": "VirtualCamera", "fields": {"follow": {"ref": 10}, "lookAt": {"ref": 10},
                                                 "followOffset": [0.0, 2.5, -8.0], "fieldOfView": 60}}]},
        {"id": 2, "name": "Terrain", "transform": {"position": list(ORIGIN)},
         "components": [{"type": "HeightfieldCollider", "fields": {
             "resolution": RESOLUTION, "size": list(SIZE), "heights": HEIGHTS_MARK}},
             {"type": "MeshRenderer", "fields": {"mesh": "meshes/physics_bench_terrain",
                                                 "sharedMaterial": "materials/terrain", "castShadows": False}}]},
        {"id": 10, "name": "Car", "layer": "PlayerCar", "transform": {"position": [0.0, car_y, 0.0]},
         "components": [
             {"type": "BoxCollider", "fields": {"size": [1.8, 0.6, 4.2]}},
             {"type": "Rigidbody", "id": 11, "fields": {
                 "mass": 1200, "angularDrag": 0.1, "automaticCenterOfMass": False,
                 "centerOfMass": [0.0, -0.25, 0.0]}}],
         "children": [{"name": "Body", "transform": {"position": [0.0, -0.72, 0.0]}, "components": [
             {"type": "MeshRenderer", "fields": {"mesh": "meshes/car_body", "sharedMaterial": "materials/car_paint"}}]}]
         + [wheel(name, pos, 20 + k) for k, (name, pos) in enumerate(mounts)]},
    ]}


HEIGHTS_MARK = "@heights@"


def render():
    # The heights go one grid row per line, so the file stays readable and a reshaped stretch of
    # track shows in a diff as the rows it touched.
    text = json.dumps(scene(), indent=2)
    values = heights()
    rows = [", ".join(repr(v) for v in values[j * RESOLUTION:(j + 1) * RESOLUTION]) for j in range(RESOLUTION)]
    line = next(l for l in text.splitlines() if HEIGHTS_MARK in l)
    pad = " " * (len(line) - len(line.lstrip()) + 2)
    block = "[\n" + ",\n".join(pad + row for row in rows) + "\n" + pad[:-2] + "]"
    return text.replace(json.dumps(HEIGHTS_MARK), block) + "\n"


def terrain_mesh():
    mesh = {"generator": "terrain", "resolution": RESOLUTION, "size": list(SIZE), "heights": heights(),
            "splat": [{"color": [0.5, 0.48, 0.45, 1], "slope": [20, 90]},
                      {"color": [0.42, 0.42, 0.44, 1], "height": [0.0, 0.16]},
                      {"color": [0.4, 0.56, 0.28, 1], "height": [0.16, 1.0]}]}
    return json.dumps(mesh) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the checked-in files")
    args = parser.parse_args()
    files = {SCENE: render(), TERRAIN_MESH: terrain_mesh()}
    if args.check:
        stale = [p for p, text in files.items() if not p.exists() or p.read_text() != text]
        for p in stale:
            print(f"{p} differs from what the generator writes")
        if not stale:
            print("up to date")
        return 1 if stale else 0
    for p, text in files.items():
        p.write_text(text)
        print(f"wrote {p}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
