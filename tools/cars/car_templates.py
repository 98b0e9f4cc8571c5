#!/usr/bin/env python3
"""Writes the cars: their templates, the meshes only they use, their paints, and the upgrade steps
that every car shares.

    python3 tools/cars/car_templates.py            # rewrites the files in place
    python3 tools/cars/car_templates.py --check    # exit 1 if a checked-in file differs

Each car is a dictionary below: its look (body proportions, paints, wheel sets, armour plates,
weapon mounts, turbo), its handling (wheel colliders) and its CarsStats tables, one entry per
upgrade level. It writes content/templates/<Car>.json, content/meshes/cars/<car>_*.json,
content/materials/cars/<car>_<paint>.json and content/cars/upgrades.json.

Object layout of a car (names matter: the driving code finds the front wheels by "wheelF", and
each wheel's first child is its visual wheel):

    Car1                  Rigidbody, body colliders, CarsStats, CarControll, ConstantForce
      Body                the painted shell (and its trim)
      Wheels0..WheelsN    wheel sets; set 0 is fitted, the others wait switched off
        wheelF/wheelR     WheelCollider + WheelTrails; children: visual, LineBlack, LineToxic
      Ram, Skirts, Cage   the armour plates, in fitting order, each with CarAtachementAnim and
                          the pieces that fly in (and break off as debris)
      RoofGun, LeftGun,   the weapon mounts, in fitting order: instances of a weapon attachment
      RightGun            (tools/weapons/weapon_templates.py)
      TurboKit            the turbo: pipes whose first children carry the flame particles

Every attachment is a direct child of the car: a weapon reads its car's name from its grandparent,
and a fly-in's saved flag is the car's name followed by the attachment's, so no attachment is
named like an upgrade ("Turbo" would make the flag the turbo's level key "Car1Turbo").
      EngineSound, WheelSound
      EngineFire          CarWeapons shows it from half health down (near the bonnet)
      DefeatExplosion, DefeatFire, ExplosionSound   the wreck's blast, fire and sound
      TriggerForZombies   the zombie-activation volume, which CarWeapons takes off the car at start

It also writes the effects the car leaves behind, content/templates/CarBloodDecal.json and
content/templates/Sparks.json.
"""
import argparse
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "common"))
from content_writer import write_or_check, Ids, renderer  # noqa: E402


# Upgrade steps, the same for every car: the garage's step bars have as many indicators, and
# every table of a car holds one more entry than its upgrade has steps (level 0 is the bare car).
# Armour is at most 3 (three plates); a wheels level picks one of steps + 1 wheel sets.
UPGRADE_STEPS = {
    "Engine": 5,
    "Transmission": 5,
    "wheelBreakTorqueLevel": 4,
    "Fuel": 4,
    "Turbo": 4,
    "Armor": 3,
    "Wheels": 2,
    "Weapons": 3,
}

CAR1 = {
    "name": "Car1",
    "prefix": "car1",
    "mass": 1050,
    "body": {"length": 4.1, "width": 1.82, "height": 1.42, "clearance": 0.2, "wheelRadius": 0.36,
             "wheelbase": 2.55, "track": 1.58, "hood": 0.3, "roof": 0.27, "trunk": 0.17, "cabin": 0.42,
             "cabinWidth": 0.8, "wells": "arch"},
    # Paints: the first is the car's own; the paint shop offers the rest.
    "paints": {"blue": [0.1, 0.32, 0.78], "red": [0.8, 0.12, 0.08], "yellow": [0.95, 0.72, 0.1],
               "green": [0.2, 0.55, 0.22], "black": [0.08, 0.08, 0.09], "white": [0.92, 0.92, 0.9]},
    "colliders": [
        {"size": [1.76, 0.62, 4.0], "center": [0, 0.55, 0]},
        {"size": [1.42, 0.52, 1.9], "center": [0, 1.1, -0.25]},
    ],
    "wheel_sets": [
        # name, mesh parts, collider settings (grip is the friction curves' stiffness)
        {"name": "Street", "radius": 0.36, "width": 0.26, "rim": [0.72, 0.74, 0.78], "tyre": [0.07, 0.07, 0.08],
         "spokes": 5, "travel": 0.32, "spring": 36000, "damper": 4200, "grip": 1.0, "mass": 20},
        {"name": "Offroad", "radius": 0.4, "width": 0.32, "rim": [0.2, 0.2, 0.22], "tyre": [0.09, 0.08, 0.07],
         "spokes": 6, "travel": 0.4, "spring": 32000, "damper": 3800, "grip": 1.15, "mass": 24, "knobs": True},
        {"name": "Racing", "radius": 0.37, "width": 0.3, "rim": [0.95, 0.75, 0.15], "tyre": [0.05, 0.05, 0.05],
         "spokes": 8, "travel": 0.28, "spring": 42000, "damper": 4800, "grip": 1.3, "mass": 18},
    ],
    "stats": {
        "price": 2000,
        "wheelSteringAngle": 32,
        "steringSpeed": 0.18,
        "turboSpeed": 7000,
        "wheelDriveF": 0.3,
        "wheelDriveR": 0.55,
        "centerOfMass": [0, 0.32, 0.12],
        "hPLevels": [1000, 1250, 1500, 1800],
        "armorStrenght": [0.45, 0.6, 0.8, 1.0],
        "fuelLevels": [60, 70, 82, 96, 110],
        "turboTimeLevels": [2, 3.5, 5, 6.5, 8],
        "wheelSpeedLevels": [400, 430, 460, 490, 520, 560],
        "wheelTorqueLevels": [1100, 1250, 1400, 1550, 1700, 1900],
        "wheelBreakTorqueLevels": [1600, 1900, 2200, 2500, 2900],
        "carForLevel": 2,
    },
    "engine": {"pitch": 0.75, "addPitch": 0.85},
    # Where the engine burns from half health: over the bonnet, just ahead of the windscreen.
    "engineFire": [0, 0.98, 1.25],
    # Machine guns: one on the roof, then one on each wing.
    "weapons": {"template": "WeaponMachineGun",
                "mounts": lambda b: [("RoofGun", [0, 1.42, 0.15]), ("LeftGun", [-b["width"] * 0.42, 0.95, b["length"] / 2 - 0.75]),
                                     ("RightGun", [b["width"] * 0.42, 0.95, b["length"] / 2 - 0.75])]},
}

# Zombies wake when the activation volume reaches them. At the car's top speed on a straight
# (about 30 m/s) a 45 m radius wakes a zombie about a second and a half before the car is on it,
# long enough for it to turn and lunge, while the crowd behind the car falls asleep again soon.
ACTIVATION_RADIUS = 45.0

CARS = [CAR1]


def r(v, n=4):
    return round(v, n)


def vec(v):
    return [r(c) for c in v]


# ---- meshes ----

def body_mesh(car):
    params = dict(car["body"])
    # The shell is white where it takes the paint: the paint material's colour gives it its hue.
    params.update({"generator": "car_body", "paint": [1, 1, 1], "glass": [0.06, 0.07, 0.09]})
    return params


def trim_mesh(car):
    """Bumpers, lights and a roof bar: the parts of the shell that keep their colour."""
    b = car["body"]
    half = b["length"] / 2
    w = b["width"]
    dark = [0.1, 0.1, 0.11]
    return {"parts": [
        {"generator": "rounded_box", "size": [w * 0.98, 0.22, 0.18], "radius": 0.06, "offset": [0, 0.42, half - 0.05], "color": dark},
        {"generator": "rounded_box", "size": [w * 0.98, 0.22, 0.18], "radius": 0.06, "offset": [0, 0.44, -half + 0.05], "color": dark},
        {"generator": "box", "size": [0.32, 0.1, 0.04], "offset": [-w * 0.33, 0.74, half - 0.06], "color": [1.0, 0.97, 0.85]},
        {"generator": "box", "size": [0.32, 0.1, 0.04], "offset": [w * 0.33, 0.74, half - 0.06], "color": [1.0, 0.97, 0.85]},
        {"generator": "box", "size": [0.3, 0.09, 0.04], "offset": [-w * 0.35, 0.78, -half + 0.04], "color": [0.85, 0.05, 0.05]},
        {"generator": "box", "size": [0.3, 0.09, 0.04], "offset": [w * 0.35, 0.78, -half + 0.04], "color": [0.85, 0.05, 0.05]},
    ]}


def wheel_mesh(ws):
    """A tyre with a rim and spokes, its axle along X."""
    radius, width = ws["radius"], ws["width"]
    parts = [
        {"generator": "cylinder", "radius": radius, "height": width, "segments": 20, "rotation": [0, 0, 90], "color": ws["tyre"]},
        {"generator": "cylinder", "radius": radius * 0.62, "height": width + 0.02, "segments": 16, "rotation": [0, 0, 90], "color": ws["rim"]},
        {"generator": "cylinder", "radius": radius * 0.18, "height": width + 0.05, "segments": 10, "rotation": [0, 0, 90], "color": [0.3, 0.3, 0.32]},
    ]
    for k in range(ws["spokes"]):
        angle = 360.0 * k / ws["spokes"]
        a = math.radians(angle)
        parts.append({"generator": "box", "size": [width + 0.03, radius * 0.12, radius * 0.5],
                      "offset": [0, r(math.sin(a) * radius * 0.33), r(math.cos(a) * radius * 0.33)],
                      "rotation": [r(angle, 2), 0, 0], "color": [c * 0.8 for c in ws["rim"]]})
    if ws.get("knobs"):
        for k in range(16):
            a = 2 * math.pi * k / 16
            parts.append({"generator": "box", "size": [width * 0.9, 0.05, 0.09],
                          "offset": [0, r(math.sin(a) * radius), r(math.cos(a) * radius)],
                          "rotation": [r(math.degrees(a), 2), 0, 0], "color": ws["tyre"]})
    return {"parts": parts}


ARMOR_METAL = [0.42, 0.44, 0.46]
ARMOR_DARK = [0.22, 0.23, 0.24]


def armor_meshes(car):
    """Three plates: a ram bar on the nose, side skirts, a roof cage. Each is made of pieces that
    fly in one by one when the plate is fitted."""
    b = car["body"]
    half, w = b["length"] / 2, b["width"]
    plates = {
        "ram": [
            ("bar", {"parts": [{"generator": "cylinder", "radius": 0.06, "height": w * 1.02, "segments": 10, "rotation": [0, 0, 90], "color": ARMOR_METAL}]}, [0, 0.42, half + 0.16]),
            ("plate", {"parts": [{"generator": "rounded_box", "size": [w * 0.8, 0.34, 0.06], "radius": 0.02, "color": ARMOR_DARK},
                                 *[{"generator": "box", "size": [0.05, 0.3, 0.08], "offset": [r(x), 0, 0.02], "color": ARMOR_METAL}
                                   for x in (-0.5, -0.25, 0, 0.25, 0.5)]]}, [0, 0.58, half + 0.1]),
            ("spikes", {"parts": [{"generator": "cone", "radius": 0.05, "height": 0.22, "segments": 8, "rotation": [90, 0, 0],
                                   "offset": [r(x), 0, 0.08], "color": ARMOR_METAL} for x in (-0.6, -0.2, 0.2, 0.6)]}, [0, 0.42, half + 0.2]),
        ],
        "skirts": [
            ("left", {"parts": [{"generator": "rounded_box", "size": [0.06, 0.3, b["wheelbase"] * 0.62], "radius": 0.02, "color": ARMOR_DARK},
                                *[{"generator": "box", "size": [0.08, 0.06, 0.06], "offset": [-0.02, 0.1, r(z)], "color": ARMOR_METAL} for z in (-0.5, 0, 0.5)]]},
             [-w / 2 - 0.04, 0.42, 0.0]),
            ("right", {"parts": [{"generator": "rounded_box", "size": [0.06, 0.3, b["wheelbase"] * 0.62], "radius": 0.02, "color": ARMOR_DARK},
                                 *[{"generator": "box", "size": [0.08, 0.06, 0.06], "offset": [0.02, 0.1, r(z)], "color": ARMOR_METAL} for z in (-0.5, 0, 0.5)]]},
             [w / 2 + 0.04, 0.42, 0.0]),
        ],
        "cage": [
            ("hoopFront", {"parts": [{"generator": "cylinder", "radius": 0.035, "height": w * 0.78, "segments": 8, "rotation": [0, 0, 90], "color": ARMOR_METAL},
                                     {"generator": "cylinder", "radius": 0.035, "height": 0.36, "segments": 8, "offset": [-w * 0.39, -0.18, 0], "color": ARMOR_METAL},
                                     {"generator": "cylinder", "radius": 0.035, "height": 0.36, "segments": 8, "offset": [w * 0.39, -0.18, 0], "color": ARMOR_METAL}]},
             [0, 1.5, 0.45]),
            ("hoopRear", {"parts": [{"generator": "cylinder", "radius": 0.035, "height": w * 0.78, "segments": 8, "rotation": [0, 0, 90], "color": ARMOR_METAL},
                                    {"generator": "cylinder", "radius": 0.035, "height": 0.36, "segments": 8, "offset": [-w * 0.39, -0.18, 0], "color": ARMOR_METAL},
                                    {"generator": "cylinder", "radius": 0.035, "height": 0.36, "segments": 8, "offset": [w * 0.39, -0.18, 0], "color": ARMOR_METAL}]},
             [0, 1.5, -0.95]),
            ("roofPlate", {"parts": [{"generator": "rounded_box", "size": [w * 0.7, 0.05, 1.3], "radius": 0.02, "color": ARMOR_DARK}]}, [0, 1.47, -0.25]),
        ],
    }
    return plates


def exhaust_mesh():
    return {"parts": [
        {"generator": "cylinder", "radius": 0.07, "height": 0.42, "segments": 12, "rotation": [90, 0, 0], "color": [0.6, 0.6, 0.62]},
        {"generator": "cylinder", "radius": 0.09, "height": 0.08, "segments": 12, "rotation": [90, 0, 0], "offset": [0, 0, -0.2], "color": [0.25, 0.22, 0.2]},
        {"generator": "rounded_box", "size": [0.22, 0.16, 0.3], "radius": 0.04, "offset": [0, 0.02, 0.25], "color": [0.7, 0.15, 0.1]},
    ]}


# ---- the template ----

def wheel_set(car, index, ws, ids, prefix):
    body = car["body"]
    front = body["wheelbase"] / 2
    side = body["track"] / 2
    # The mount sits so the hub rests mid-travel at the wheel's radius above the ground.
    mount_y = ws["radius"] + ws["travel"] * 0.5
    curve = lambda slip, value, asym_slip, asym_value: {
        "extremumSlip": slip, "extremumValue": value, "asymptoteSlip": asym_slip, "asymptoteValue": asym_value,
        "stiffness": ws["grip"]}
    wheels = []
    for name, x, z, label in (("wheelF", -side, front, "FL"), ("wheelF", side, front, "FR"),
                              ("wheelR", -side, -front, "RL"), ("wheelR", side, -front, "RR")):
        ground = -mount_y + 0.02
        black, toxic = ids(), ids()
        wheels.append({"name": name, "layer": "PlayerCar", "transform": {"position": vec([x, mount_y, z])}, "components": [
            {"type": "WheelCollider", "fields": {
                "radius": ws["radius"], "mass": ws["mass"], "suspensionDistance": ws["travel"], "spring": ws["spring"],
                "damper": ws["damper"], "targetPosition": 0.5, "squat": 0.5,
                # Every layer but the dead (11), Zombie (10) and the car's own (9): running one over is never ground.
                "groundMask": ~((1 << 11) | (1 << 10) | (1 << 9)),
                "forwardFriction": curve(0.22, 1.0, 0.8, 0.8),
                "sidewaysFriction": curve(0.26, 1.05, 0.9, 0.85)}},
            {"type": "WheelTrails", "fields": {"lineBlack": {"ref": black, "component": "TrailRenderer"},
                                               "lineToxic": {"ref": toxic, "component": "TrailRenderer"}}}],
            "children": [
                {"name": "Visual" + label, "transform": {"rotation": [0, 180 if x < 0 else 0, 0]},
                 "components": [renderer(f"meshes/cars/{prefix}_wheel_{ws['name'].lower()}", "materials/plain")]},
                {"id": black, "name": "LineBlack", "transform": {"position": vec([0, ground, 0])}, "components": [
                    {"type": "TrailRenderer", "fields": {"emitting": False, "time": 8, "minVertexDistance": 0.25,
                                                         "startWidth": r(ws["width"] * 0.9), "endWidth": r(ws["width"] * 0.9),
                                                         "alignToGround": True, "startColor": [0.04, 0.04, 0.04, 0.8],
                                                         "endColor": [0.04, 0.04, 0.04, 0.0]}}]},
                {"id": toxic, "name": "LineToxic", "transform": {"position": vec([0, ground, 0])}, "components": [
                    {"type": "TrailRenderer", "fields": {"emitting": False, "time": 5, "minVertexDistance": 0.25,
                                                         "startWidth": r(ws["width"] * 1.1), "endWidth": r(ws["width"] * 0.6),
                                                         "alignToGround": True, "startColor": [0.35, 0.95, 0.15, 0.85],
                                                         "endColor": [0.2, 0.8, 0.1, 0.0]}}]},
            ]})
    set_id = ids()
    return set_id, {"id": set_id, "name": f"Wheels{index}", "active": index == 0, "children": wheels}


def attachment(name, pieces, prefix, kind, ids, position=(0, 0, 0)):
    """One fitted part: CarAtachementAnim on the part, its pieces as the children that fly in."""
    ident = ids()
    children = []
    for piece, _, at in pieces:
        children.append({"name": piece, "transform": {"position": vec(at)},
                         "components": [renderer(f"meshes/cars/{prefix}_{kind}_{name.lower()}_{piece.lower()}", "materials/plain")]})
    return ident, {"id": ident, "name": name, "active": False, "transform": {"position": vec(position)},
                   "components": [{"type": "CarAtachementAnim"}], "children": children}


def effect(name, preset, position=(0, 0, 0), settings=None, active=True, ident=None):
    fields = {"preset": f"particles/{preset}", "playOnAwake": True}
    if settings:
        fields["settings"] = settings
    obj = {} if ident is None else {"id": ident}
    obj["name"] = name
    if not active:
        obj["active"] = False
    obj["transform"] = {"position": vec(position)}
    obj["components"] = [{"type": "ParticleSystem", "fields": fields}]
    return obj


def health_children(car, ids):
    """What CarWeapons shows as the car is hurt and wrecked, each switched off until then, and the
    zombie-activation volume. Returns the ids CarWeapons points at and the children."""
    b = car["body"]
    n = {key: ids() for key in ("engine_fire", "defeat_explosion", "defeat_fire", "explosion_sound")}
    fire = effect("EngineFire", "fire", car["engineFire"], {"rateOverTime": 25, "shapeRadius": 0.25}, active=False,
                  ident=n["engine_fire"])
    fire["children"] = [effect("Smoke", "smoke", (0, 0.3, 0))]
    blast = effect("DefeatExplosion", "explosion", (0, 0.8, 0), active=False, ident=n["defeat_explosion"])
    # The wreck burns all over: a wider, thicker fire than the engine's, with smoke above it.
    wreck = effect("DefeatFire", "fire", (0, 0.7, 0.3),
                   {"rateOverTime": 90, "shapeRadius": r(b["width"] * 0.45), "maxParticles": 260,
                    "startSize": {"min": 0.7, "max": 1.3}}, active=False, ident=n["defeat_fire"])
    wreck["children"] = [effect("Smoke", "smoke", (0, 1.2, 0), {"rateOverTime": 16, "maxParticles": 80,
                                                                 "startSize": {"min": 1.2, "max": 2.0}})]
    sound = {"id": n["explosion_sound"], "name": "ExplosionSound", "components": [
        {"type": "AudioSource", "fields": {"clip": "sounds/explosion", "loop": False, "playOnAwake": False, "volume": 1.0,
                                           "spatialBlend": 0.0}}]}
    # A kinematic body carries the volume: the zombies' capsules stand without bodies of their
    # own, and two bodiless colliders never meet.
    volume = {"name": "TriggerForZombies", "layer": "ActivationVolume", "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": ACTIVATION_RADIUS}}]}
    return n, [fire, blast, wreck, sound, volume]


def blood_decal():
    """Blood left on the car's body where it hit something: a splash of drops and a stain that
    rides with the car and fades after a while, so a long run does not pile them up."""
    return {"object": {"name": "CarBloodDecal", "components": [
        {"type": "Decal", "fields": {"size": [0.7, 0.7], "color": [0.42, 0.02, 0.02, 0.9], "lifetime": 20, "fadeTime": 3,
                                     "groundOffset": 0.01}}],
        "children": [effect("Splash", "blood")]}}


def sparks():
    """Sparks struck off a hard surface; CarWeapons removes each copy once it has burnt out."""
    return {"object": {"name": "Sparks", "components": [
        {"type": "ParticleSystem", "fields": {"preset": "particles/sparks", "playOnAwake": True}}]}}


def build_car(car):
    ids = Ids()
    prefix = car["prefix"]
    b = car["body"]
    half = b["length"] / 2
    root_id = ids()
    paint = f"materials/cars/{prefix}_{next(iter(car['paints']))}"

    sets = [wheel_set(car, i, ws, ids, prefix) for i, ws in enumerate(car["wheel_sets"])]

    armor_ids, armor_objs = [], []
    for name, pieces in armor_meshes(car).items():
        ident, obj = attachment(name.capitalize(), pieces, prefix, "armor", ids)
        armor_ids.append(ident)
        armor_objs.append(obj)

    weapon_ids, weapon_objs = [], []
    for name, at in car["weapons"]["mounts"](b):
        ident = ids()
        weapon_ids.append(ident)
        weapon_objs.append({"id": ident, "template": car["weapons"]["template"], "name": name, "active": False,
                            "transform": {"position": vec(at)}})

    turbo_id = ids()
    pipes = []
    for side in (-1, 1):
        pipes.append({"name": "PipeL" if side < 0 else "PipeR", "transform": {"position": vec([side * 0.45, 0.36, -half - 0.05])},
                      "children": [
                          {"name": "Flame", "transform": {"position": [0, 0, -0.24], "rotation": [0, 180, 0]},
                           "components": [{"type": "ParticleSystem", "fields": {"preset": "particles/turbo_flame", "playOnAwake": False}}]},
                          {"name": "Pipe", "components": [renderer(f"meshes/cars/{prefix}_exhaust", "materials/plain")]}]})
    turbo = {"id": turbo_id, "name": "TurboKit", "active": False, "components": [{"type": "CarAtachementAnim"}], "children": pipes}

    engine_id, screech_id = ids(), ids()
    health, health_objs = health_children(car, ids)
    stats = dict(car["stats"])
    stats.update({
        "armorObj": [{"ref": i} for i in armor_ids],
        "wheelsObj": [{"ref": i} for i, _ in sets],
        "weaponObj": [{"ref": i} for i in weapon_ids],
        "turboObj": {"ref": turbo_id},
    })
    components = [
        {"type": "Rigidbody", "fields": {"mass": car["mass"], "drag": 0.02, "angularDrag": 0.25,
                                         "automaticCenterOfMass": False, "centerOfMass": car["stats"]["centerOfMass"]}},
        *[{"type": "BoxCollider", "fields": c} for c in car["colliders"]],
        # The car's own trigger volume: what it drives into (toxic patches) reaches CarControll. It
        # never meets the ragdolls (layer 11): the dead the car pushes along are the body's business.
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": vec([b["width"] + 0.2, 1.0, b["length"] + 0.2]),
                                           "center": [0, 0.5, 0], "excludeLayers": 1 << 11}},
        {"type": "ConstantForce"},
        {"type": "CarsStats", "fields": stats},
        {"type": "CarControll", "fields": {
            "driveEnabled": False,
            "engineSound": {"ref": engine_id, "component": "AudioSource"},
            "wheelSound": {"ref": screech_id, "component": "AudioSource"},
            "engineStandartPitch": car["engine"]["pitch"], "engineAddPitch": car["engine"]["addPitch"]}},
        {"type": "CarWeapons", "fields": {
            "engineFire": {"ref": health["engine_fire"]},
            "defeatFire": {"ref": health["defeat_fire"]},
            "defeatExplosion": {"ref": health["defeat_explosion"]},
            "bloodDecal": {"template": "CarBloodDecal"},
            "explosionSound": {"ref": health["explosion_sound"], "component": "AudioSource"},
            "sparksParticle": {"template": "Sparks"}}},
    ]
    children = [
        {"name": "Body", "components": [renderer(f"meshes/cars/{prefix}_body", paint)], "children": [
            {"name": "Trim", "components": [renderer(f"meshes/cars/{prefix}_trim", "materials/plain")]}]},
        *[obj for _, obj in sets],
        *armor_objs,
        *weapon_objs,
        turbo,
        {"id": engine_id, "name": "EngineSound", "components": [
            {"type": "AudioSource", "fields": {"enabled": False, "clip": "sounds/engine", "loop": True, "playOnAwake": True, "volume": 0.55,
                                                                "spatialBlend": 0.0, "pitch": car["engine"]["pitch"]}}]},
        {"id": screech_id, "name": "WheelSound", "components": [
            {"type": "AudioSource", "fields": {"clip": "sounds/screech", "loop": False, "playOnAwake": False, "volume": 0.45}}]},
        *health_objs,
    ]
    return {"object": {"id": root_id, "name": car["name"], "layer": "PlayerCar", "components": components, "children": children}}


def files():
    out = {"cars/upgrades.json": {"steps": UPGRADE_STEPS, "cars": [car["name"] for car in CARS]},
           "templates/CarBloodDecal.json": blood_decal(), "templates/Sparks.json": sparks()}
    for car in CARS:
        prefix = car["prefix"]
        for upgrade, table in (("Armor", "hPLevels"), ("Fuel", "fuelLevels"), ("Turbo", "turboTimeLevels"),
                               ("Transmission", "wheelSpeedLevels"), ("Engine", "wheelTorqueLevels"),
                               ("wheelBreakTorqueLevel", "wheelBreakTorqueLevels")):
            assert len(car["stats"][table]) == UPGRADE_STEPS[upgrade] + 1, (car["name"], table)
        assert len(car["wheel_sets"]) == UPGRADE_STEPS["Wheels"] + 1, car["name"]
        assert len(car["stats"]["armorStrenght"]) >= 4
        out[f"templates/{car['name']}.json"] = build_car(car)
        out[f"meshes/cars/{prefix}_body.json"] = body_mesh(car)
        out[f"meshes/cars/{prefix}_trim.json"] = trim_mesh(car)
        for ws in car["wheel_sets"]:
            out[f"meshes/cars/{prefix}_wheel_{ws['name'].lower()}.json"] = wheel_mesh(ws)
        for plate, pieces in armor_meshes(car).items():
            for piece, mesh, _ in pieces:
                out[f"meshes/cars/{prefix}_armor_{plate}_{piece.lower()}.json"] = mesh
        out[f"meshes/cars/{prefix}_exhaust.json"] = exhaust_mesh()
        for paint, color in car["paints"].items():
            out[f"materials/cars/{prefix}_{paint}.json"] = {"color": color + [1], "smoothness": 0.78}
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only compare with the checked-in files")
    args = parser.parse_args()
    return write_or_check(files(), args.check, sys.argv[0])


if __name__ == "__main__":
    sys.exit(main())
