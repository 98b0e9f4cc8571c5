#!/usr/bin/env python3
"""Writes the cars: their templates, the meshes only they use, their paints, and the upgrade steps
that every car shares.

    python3 tools/cars/car_templates.py            # rewrites the files in place
    python3 tools/cars/car_templates.py --check    # exit 1 if a checked-in file differs

Each car is a dictionary below: its look (body proportions and the body-shape function of
tools/cars/car_bodies.py that draws its shell and trim, paints, wheel sets, where its armour plates,
weapon mounts and turbo sit), its handling (mass, centre of mass, wheel colliders, axles) and its
CarsStats tables, one entry per upgrade level; everything else is built the same way for every
car. The six: Car1 a hatchback with machine guns, Car2 a pickup with rocket pods, Car3 a muscle car
with flame throwers, Car4 an off-road truck with saw-disk launchers, Car5 an ice-cream van with
freezing sprays, Car6 an armoured rig on three axles with electro guns; each later car keeps its
full health on more levels, has more health and lets less of a zombie's braking through.

It writes content/templates/<Car>.json, content/meshes/cars/<car>_*.json,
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
      RightGun            (tools/weapons/weapon_templates.py), named after the car's weapon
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
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "common"))
from content_writer import Ids, renderer, generator_main  # noqa: E402

import car_bodies  # noqa: E402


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
    "shape": car_bodies.hatchback,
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
        "fuelLevels": [60, 62, 64, 67, 70],
        "turboTimeLevels": [2, 3.5, 5, 6.5, 8],
        "wheelSpeedLevels": [400, 430, 460, 490, 520, 560],
        "wheelTorqueLevels": [1100, 1250, 1400, 1550, 1700, 1900],
        "wheelBreakTorqueLevels": [1600, 1900, 2200, 2500, 2900],
        "carForLevel": 2,
    },
    "engine": {"pitch": 0.75, "addPitch": 0.85},
    # Where the plates sit: the ram's height at the nose, the skirts' height, the cage's height over
    # the roof with its two hoops along the car, and the roof plate's middle and length.
    "armor": {"nose": 0.42, "skirt": 0.42, "roof": 1.5, "hoops": [0.45, -0.95], "roofPlate": [-0.25, 1.3]},
    "turbo": {"x": 0.45, "y": 0.36, "back": 0.05},
    # Where the engine burns from half health: over the bonnet, just ahead of the windscreen.
    "engineFire": [0, 0.98, 1.25],
    # Machine guns: one on the roof, then one on each wing.
    "weapons": {"template": "WeaponMachineGun",
                "mounts": lambda b: [("RoofGun", [0, 1.42, 0.15]), ("LeftGun", [-b["width"] * 0.42, 0.95, b["length"] / 2 - 0.75]),
                                     ("RightGun", [b["width"] * 0.42, 0.95, b["length"] / 2 - 0.75])]},
}

def wheel_sets(mass, wheels, sets):
    """A car's three wheel sets from their looks and grip: the springs hold the car's weight on
    `wheels` wheels about a fifth of the way into their travel, damped a little under critical."""
    load = mass * 9.81 / wheels
    out = []
    for look in sets:
        ws = dict(look)
        spring = round(load / 0.07 * ws.pop("stiffness", 1.0), -2)
        ws["spring"] = spring
        ws["damper"] = round(0.65 * 2 * math.sqrt(spring * load / 9.81), -1)
        ws["mass"] = round(ws["radius"] * ws["width"] * 210)
        ws.setdefault("tyre", [0.07, 0.07, 0.08])
        out.append(ws)
    return out


# A pickup: tall cab, open bed, a rocket pod in the bed and one on the cab roof. Rear-driven, its
# weight over the cab.
CAR2 = {
    "name": "Car2",
    "prefix": "car2",
    "shape": car_bodies.pickup,
    "mass": 1450,
    "body": {"length": 4.9, "width": 1.9, "height": 1.85, "clearance": 0.3, "wheelRadius": 0.4, "wheelbase": 3.0, "track": 1.64},
    "paints": {"red": [0.72, 0.1, 0.08], "teal": [0.1, 0.5, 0.52], "sand": [0.82, 0.7, 0.48], "navy": [0.1, 0.16, 0.38],
               "orange": [0.92, 0.45, 0.08], "silver": [0.7, 0.72, 0.75]},
    "colliders": [{"size": [1.86, 0.82, 4.84], "center": [0, 0.72, 0]}, {"size": [1.7, 0.66, 1.4], "center": [0, 1.45, 0.1]}],
    "wheel_sets": wheel_sets(1450, 4, [
        {"name": "Steel", "radius": 0.4, "width": 0.28, "rim": [0.85, 0.85, 0.88], "spokes": 6, "travel": 0.36, "grip": 1.0},
        {"name": "Mud", "radius": 0.44, "width": 0.34, "rim": [0.22, 0.22, 0.24], "tyre": [0.09, 0.08, 0.07], "spokes": 5, "travel": 0.42,
         "grip": 1.15, "knobs": True, "stiffness": 0.9},
        {"name": "Sport", "radius": 0.41, "width": 0.3, "rim": [0.15, 0.15, 0.16], "spokes": 10, "travel": 0.32, "grip": 1.25,
         "stiffness": 1.15},
    ]),
    "stats": {
        "price": 10000, "wheelSteringAngle": 30, "steringSpeed": 0.16, "turboSpeed": 9500, "wheelDriveF": 0.25, "wheelDriveR": 0.6,
        "centerOfMass": [0, 0.42, 0.3],
        "hPLevels": [1300, 1600, 1950, 2350],
        "armorStrenght": [0.4, 0.54, 0.72, 0.92],
        "fuelLevels": [62, 68, 72, 75, 77],
        "turboTimeLevels": [2.5, 4, 5.5, 7, 8.5],
        "wheelSpeedLevels": [380, 410, 440, 470, 500, 540],
        "wheelTorqueLevels": [1500, 1700, 1900, 2100, 2300, 2600],
        "wheelBreakTorqueLevels": [2200, 2600, 3000, 3400, 3900],
        "carForLevel": 3,
    },
    "engine": {"pitch": 0.68, "addPitch": 0.8},
    "armor": {"nose": 0.52, "noseZ": 0.04, "skirt": 0.5, "roof": 1.9, "hoops": [0.3, -0.45], "roofPlate": [-0.08, 0.7], "cageBase": 1.75},
    "turbo": {"x": 0.5, "y": 0.34, "back": 0.06},
    "engineFire": [0, 1.14, 1.6],
    "weapons": {"template": "WeaponRocketLauncher",
                "mounts": lambda b: [("LeftPod", [-0.42, 0.98, -1.5]), ("RightPod", [0.42, 0.98, -1.5]), ("RoofPod", [0, 1.83, -0.1])]},
}

# A muscle car: long bonnet, blower, fastback, flame throwers on the bonnet. Light at the front and
# driven at the back, quick and loose.
CAR3 = {
    "name": "Car3",
    "prefix": "car3",
    "shape": car_bodies.muscle,
    "mass": 1350,
    "body": {"length": 4.75, "width": 1.96, "height": 1.38, "clearance": 0.16, "wheelRadius": 0.35, "wheelbase": 2.85, "track": 1.66},
    "paints": {"orange": [0.95, 0.38, 0.05], "black": [0.07, 0.07, 0.08], "purple": [0.42, 0.12, 0.6], "lime": [0.55, 0.85, 0.1],
               "blue": [0.08, 0.3, 0.85], "white": [0.92, 0.92, 0.9]},
    "colliders": [{"size": [1.9, 0.74, 4.6], "center": [0, 0.56, 0]}, {"size": [1.5, 0.45, 1.9], "center": [0, 1.12, -0.6]}],
    "wheel_sets": wheel_sets(1350, 4, [
        {"name": "Mag", "radius": 0.35, "width": 0.3, "rim": [0.8, 0.82, 0.86], "spokes": 5, "travel": 0.26, "grip": 0.95},
        {"name": "Drag", "radius": 0.36, "width": 0.36, "rim": [0.15, 0.15, 0.16], "spokes": 8, "travel": 0.26, "grip": 1.15},
        {"name": "Wire", "radius": 0.35, "width": 0.28, "rim": [0.9, 0.75, 0.3], "spokes": 12, "travel": 0.24, "grip": 1.3,
         "stiffness": 1.15},
    ]),
    "stats": {
        "price": 18000, "wheelSteringAngle": 30, "steringSpeed": 0.2, "turboSpeed": 11000, "wheelDriveF": 0.15, "wheelDriveR": 0.75,
        "centerOfMass": [0, 0.28, 0.05],
        "hPLevels": [1550, 1900, 2300, 2750],
        "armorStrenght": [0.36, 0.5, 0.66, 0.86],
        "fuelLevels": [66, 80, 88, 91, 93],
        "turboTimeLevels": [3, 4.5, 6, 7.5, 9],
        "wheelSpeedLevels": [440, 470, 500, 540, 580, 630],
        "wheelTorqueLevels": [1600, 1850, 2100, 2350, 2600, 2900],
        "wheelBreakTorqueLevels": [2300, 2700, 3100, 3500, 4000],
        "carForLevel": 4,
    },
    "engine": {"pitch": 0.6, "addPitch": 1.0},
    "armor": {"nose": 0.38, "skirt": 0.34, "roof": 1.46, "hoops": [-0.2, -0.8], "roofPlate": [-0.5, 0.62], "cageBase": 1.6},
    "turbo": {"x": 0.55, "y": 0.3, "back": 0.05},
    "engineFire": [0, 0.95, 1.7],
    "weapons": {"template": "WeaponFlameThrower",
                "mounts": lambda b: [("HoodFlamer", [0, 0.84, 1.6]), ("LeftFlamer", [-0.68, 0.84, 1.3]), ("RightFlamer", [0.68, 0.84, 1.3])]},
}

# An off-road truck: high on big knobbly wheels, four-wheel drive, saw-disk launchers on the bonnet
# (a disk leaves level, so from the rack it would sail over the zombies' heads).
CAR4 = {
    "name": "Car4",
    "prefix": "car4",
    "shape": car_bodies.offroad,
    "mass": 1800,
    "body": {"length": 4.4, "width": 2.0, "height": 2.1, "clearance": 0.5, "wheelRadius": 0.5, "wheelbase": 2.7, "track": 1.78},
    "paints": {"olive": [0.35, 0.4, 0.2], "yellow": [0.95, 0.78, 0.1], "sky": [0.35, 0.65, 0.9], "red": [0.75, 0.12, 0.1],
               "grey": [0.4, 0.42, 0.44], "white": [0.92, 0.92, 0.9]},
    "colliders": [{"size": [1.96, 0.86, 4.36], "center": [0, 0.93, 0]}, {"size": [1.84, 0.62, 3.0], "center": [0, 1.67, -0.55]}],
    "wheel_sets": wheel_sets(1800, 4, [
        {"name": "Trail", "radius": 0.5, "width": 0.36, "rim": [0.3, 0.32, 0.34], "tyre": [0.09, 0.08, 0.07], "spokes": 6,
         "travel": 0.48, "grip": 1.15, "knobs": True},
        {"name": "Monster", "radius": 0.54, "width": 0.42, "rim": [0.85, 0.2, 0.1], "tyre": [0.08, 0.08, 0.08], "spokes": 5,
         "travel": 0.54, "grip": 1.3, "knobs": True, "stiffness": 0.9},
        {"name": "Desert", "radius": 0.5, "width": 0.38, "rim": [0.9, 0.85, 0.7], "spokes": 8, "travel": 0.44, "grip": 1.4,
         "stiffness": 1.1},
    ]),
    "stats": {
        "price": 28000, "wheelSteringAngle": 34, "steringSpeed": 0.18, "turboSpeed": 13000, "wheelDriveF": 0.42, "wheelDriveR": 0.42,
        "centerOfMass": [0, 0.5, 0.1],
        "hPLevels": [1850, 2250, 2700, 3250],
        "armorStrenght": [0.32, 0.45, 0.6, 0.78],
        "fuelLevels": [72, 86, 100, 116, 132],
        "turboTimeLevels": [3, 4.5, 6, 7.5, 9],
        "wheelSpeedLevels": [330, 355, 380, 405, 430, 460],
        "wheelTorqueLevels": [2500, 2800, 3100, 3400, 3700, 4100],
        "wheelBreakTorqueLevels": [3000, 3500, 4000, 4500, 5100],
        "carForLevel": 5,
    },
    "engine": {"pitch": 0.62, "addPitch": 0.75},
    "armor": {"nose": 0.72, "noseZ": 0.26, "skirt": 0.66, "skirtLength": 1.35, "roof": 2.3, "hoops": [0.6, -1.3],
              "roofPlate": [-0.35, 1.6], "cageBase": 1.84},
    "turbo": {"x": 0.55, "y": 0.5, "back": 0.06},
    "engineFire": [0, 1.4, 1.4],
    "weapons": {"template": "WeaponSawLauncher",
                "mounts": lambda b: [("LeftSaw", [-0.5, 1.34, 1.3]), ("RightSaw", [0.5, 1.34, 1.3])]},
}

# An ice-cream van: a tall box on a long wheelbase with a cone on the roof and freezing sprays at the
# nose. Heavy and soft, it leans in the bends.
CAR5 = {
    "name": "Car5",
    "prefix": "car5",
    "shape": car_bodies.ice_cream_van,
    "mass": 2100,
    # Tall and top-heavy: it carries its weight low and turns over slowly, or a kicker with a pack
    # of zombies on its landing throws it on its roof.
    "angularDrag": 0.5,
    "body": {"length": 5.1, "width": 2.0, "height": 2.35, "clearance": 0.26, "wheelRadius": 0.4, "wheelbase": 3.0, "track": 1.76},
    "paints": {"pink": [0.95, 0.55, 0.68], "mint": [0.55, 0.88, 0.75], "lemon": [0.98, 0.9, 0.45], "blue": [0.3, 0.55, 0.9],
               "white": [0.92, 0.92, 0.9], "lilac": [0.7, 0.6, 0.9]},
    "colliders": [{"size": [1.96, 1.1, 5.0], "center": [0, 0.84, 0]}, {"size": [1.96, 0.9, 3.6], "center": [0, 1.75, -0.65]}],
    "wheel_sets": wheel_sets(2100, 4, [
        {"name": "Hubcap", "radius": 0.4, "width": 0.28, "rim": [0.92, 0.92, 0.94], "spokes": 4, "travel": 0.32, "grip": 1.1},
        {"name": "Winter", "radius": 0.41, "width": 0.3, "rim": [0.2, 0.2, 0.22], "spokes": 6, "travel": 0.34, "grip": 1.2,
         "knobs": True},
        {"name": "Candy", "radius": 0.4, "width": 0.3, "rim": [1.0, 0.5, 0.7], "spokes": 8, "travel": 0.3, "grip": 1.3,
         "stiffness": 1.15},
    ]),
    "stats": {
        "price": 40000, "wheelSteringAngle": 34, "steringSpeed": 0.18, "turboSpeed": 15000, "wheelDriveF": 0.3, "wheelDriveR": 0.55,
        "centerOfMass": [0, 0.3, 0.25],
        "hPLevels": [2250, 2750, 3300, 3900],
        "armorStrenght": [0.28, 0.4, 0.54, 0.7],
        "fuelLevels": [80, 96, 112, 128, 146],
        "turboTimeLevels": [3, 4.5, 6, 7.5, 9],
        "wheelSpeedLevels": [370, 395, 420, 445, 470, 500],
        "wheelTorqueLevels": [2700, 3000, 3300, 3600, 3900, 4300],
        "wheelBreakTorqueLevels": [3400, 3900, 4500, 5100, 5800],
        "carForLevel": 6,
    },
    "engine": {"pitch": 0.72, "addPitch": 0.7},
    "armor": {"nose": 0.48, "noseZ": 0.04, "skirt": 0.5, "skirtLength": 2.0, "roof": 2.42, "hoops": [1.0, -1.6],
              "roofPlate": [0.45, 0.8]},
    "turbo": {"x": 0.55, "y": 0.36, "back": 0.04},
    "engineFire": [0, 1.24, 2.1],
    "weapons": {"template": "WeaponFreezeSpray",
                "mounts": lambda b: [("NoseSpray", [0, 1.14, 2.2]), ("LeftSpray", [-0.72, 0.58, 2.4]), ("RightSpray", [0.72, 0.58, 2.4])]},
}

# An armoured rig on three axles: the heaviest and slowest, the hardest to stop, with electro guns
# on the corners of its ram bumper (a ball flies level, low enough there to meet a zombie).
CAR6 = {
    "name": "Car6",
    "prefix": "car6",
    "shape": car_bodies.armoured_rig,
    "mass": 3000,
    "body": {"length": 5.5, "width": 2.1, "height": 2.3, "clearance": 0.45, "wheelRadius": 0.52, "wheelbase": 3.6, "track": 2.04},
    "axles": [1.75, -0.55, -1.85],
    # Its weight steadies it in the air off a jump, nose and tail.
    "angularDrag": 0.6,
    "paints": {"khaki": [0.42, 0.45, 0.3], "sand": [0.76, 0.66, 0.45], "grey": [0.38, 0.4, 0.42], "black": [0.08, 0.08, 0.09],
               "navy": [0.12, 0.18, 0.3], "rust": [0.55, 0.28, 0.15]},
    "colliders": [{"size": [2.06, 1.1, 5.4], "center": [0, 1.05, 0]}, {"size": [1.76, 0.55, 2.4], "center": [0, 1.88, 0.5]}],
    "wheel_sets": wheel_sets(3000, 6, [
        {"name": "Combat", "radius": 0.52, "width": 0.4, "rim": [0.3, 0.33, 0.22], "tyre": [0.08, 0.08, 0.08], "spokes": 8,
         "travel": 0.42, "grip": 1.2, "knobs": True},
        {"name": "Runflat", "radius": 0.54, "width": 0.44, "rim": [0.15, 0.15, 0.16], "spokes": 6, "travel": 0.44, "grip": 1.3,
         "knobs": True, "stiffness": 1.1},
        {"name": "Convoy", "radius": 0.52, "width": 0.38, "rim": [0.5, 0.5, 0.48], "spokes": 10, "travel": 0.4, "grip": 1.4,
         "stiffness": 1.2},
    ]),
    "stats": {
        # Two front wheels and four behind share the torque: 2 x 0.2 + 4 x 0.4.
        "price": 56000, "wheelSteringAngle": 30, "steringSpeed": 0.14, "turboSpeed": 22000, "wheelDriveF": 0.2, "wheelDriveR": 0.4,
        "centerOfMass": [0, 0.35, 0.1],
        "hPLevels": [2700, 3300, 3950, 4700],
        "armorStrenght": [0.22, 0.32, 0.44, 0.58],
        "fuelLevels": [90, 108, 126, 144, 164],
        "turboTimeLevels": [3, 4.5, 6, 7.5, 9],
        "wheelSpeedLevels": [290, 305, 320, 340, 360, 385],
        "wheelTorqueLevels": [3600, 4000, 4400, 4800, 5200, 5800],
        "wheelBreakTorqueLevels": [4000, 4600, 5200, 5900, 6700],
        "carForLevel": 6,
    },
    "engine": {"pitch": 0.5, "addPitch": 0.65},
    "armor": {"nose": 0.75, "noseZ": 0.06, "skirt": 1.0, "skirtLength": 4.4, "roof": 2.36, "hoops": [1.3, -0.45],
              "roofPlate": [-1.6, 1.4], "roofPlateHeight": 1.95, "cageBase": 1.8},
    "turbo": {"x": 0.7, "y": 0.7, "back": 0.08},
    "engineFire": [0, 1.5, 2.1],
    "weapons": {"template": "WeaponElectroGun",
                "mounts": lambda b: [("LeftCoil", [-0.8, 0.88, b["length"] / 2 + 0.04]), ("RightCoil", [0.8, 0.88, b["length"] / 2 + 0.04])]},
}

# Zombies wake when the activation volume reaches them. At the car's top speed on a straight
# (about 30 m/s) a 45 m radius wakes a zombie about a second and a half before the car is on it,
# long enough for it to turn and lunge, while the crowd behind the car falls asleep again soon.
ACTIVATION_RADIUS = 45.0

CARS = [CAR1, CAR2, CAR3, CAR4, CAR5, CAR6]


def r(v, n=4):
    return round(v, n)


def vec(v):
    return [r(c) for c in v]


# ---- meshes ----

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


def spread_at(x, k):
    """x spread by k, a middle 0 kept as it is written."""
    return r(x * k) if x else x


def armor_meshes(car):
    """Three plates: a ram bar on the nose, side skirts, a roof cage. Each is made of pieces that
    fly in one by one when the plate is fitted, placed by the car's "armor" heights."""
    b = car["body"]
    a = car["armor"]
    half, w = b["length"] / 2, b["width"]
    nose_z = half + a.get("noseZ", 0)
    nose, skirt, roof = a["nose"], a["skirt"], a["roof"]
    skirt_length = a.get("skirtLength", b["wheelbase"] * 0.62)
    # The cage spans the cabin; spikes, ribs and bolts spread with the car's width.
    cw = a.get("cageBase", w)
    spread = w / 1.82
    hoop_front, hoop_rear = a["hoops"]
    plate_z, plate_length = a["roofPlate"]
    plate_y = a.get("roofPlateHeight", roof - 0.03)
    hoop = {"parts": [{"generator": "cylinder", "radius": 0.035, "height": cw * 0.78, "segments": 8, "rotation": [0, 0, 90], "color": ARMOR_METAL},
                      {"generator": "cylinder", "radius": 0.035, "height": 0.36, "segments": 8, "offset": [-cw * 0.39, -0.18, 0], "color": ARMOR_METAL},
                      {"generator": "cylinder", "radius": 0.035, "height": 0.36, "segments": 8, "offset": [cw * 0.39, -0.18, 0], "color": ARMOR_METAL}]}
    plates = {
        "ram": [
            ("bar", {"parts": [{"generator": "cylinder", "radius": 0.06, "height": w * 1.02, "segments": 10, "rotation": [0, 0, 90], "color": ARMOR_METAL}]}, [0, nose, nose_z + 0.16]),
            ("plate", {"parts": [{"generator": "rounded_box", "size": [w * 0.8, 0.34, 0.06], "radius": 0.02, "color": ARMOR_DARK},
                                 *[{"generator": "box", "size": [0.05, 0.3, 0.08], "offset": [spread_at(x, spread), 0, 0.02], "color": ARMOR_METAL}
                                   for x in (-0.5, -0.25, 0, 0.25, 0.5)]]}, [0, nose + 0.16, nose_z + 0.1]),
            ("spikes", {"parts": [{"generator": "cone", "radius": 0.05, "height": 0.22, "segments": 8, "rotation": [90, 0, 0],
                                   "offset": [r(x * spread), 0, 0.08], "color": ARMOR_METAL} for x in (-0.6, -0.2, 0.2, 0.6)]}, [0, nose, nose_z + 0.2]),
        ],
        "skirts": [
            ("left", {"parts": [{"generator": "rounded_box", "size": [0.06, 0.3, skirt_length], "radius": 0.02, "color": ARMOR_DARK},
                                *[{"generator": "box", "size": [0.08, 0.06, 0.06], "offset": [-0.02, 0.1, spread_at(z, skirt_length / 1.581)], "color": ARMOR_METAL} for z in (-0.5, 0, 0.5)]]},
             [-w / 2 - 0.04, skirt, 0.0]),
            ("right", {"parts": [{"generator": "rounded_box", "size": [0.06, 0.3, skirt_length], "radius": 0.02, "color": ARMOR_DARK},
                                 *[{"generator": "box", "size": [0.08, 0.06, 0.06], "offset": [0.02, 0.1, spread_at(z, skirt_length / 1.581)], "color": ARMOR_METAL} for z in (-0.5, 0, 0.5)]]},
             [w / 2 + 0.04, skirt, 0.0]),
        ],
        "cage": [
            ("hoopFront", hoop, [0, roof, hoop_front]),
            ("hoopRear", hoop, [0, roof, hoop_rear]),
            ("roofPlate", {"parts": [{"generator": "rounded_box", "size": [cw * 0.7, 0.05, plate_length], "radius": 0.02, "color": ARMOR_DARK}]}, [0, plate_y, plate_z]),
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

def wheel_places(car, side):
    """(name, x, z, label) of each wheel: the first axle steers ("wheelF"), every other is driven
    as a rear axle ("wheelR")."""
    front = car["body"]["wheelbase"] / 2
    axles = car.get("axles", [front, -front])
    places = []
    for k, z in enumerate(axles):
        row = "F" if k == 0 else ("R" if k == len(axles) - 1 else f"M{k}")
        name = "wheelF" if k == 0 else "wheelR"
        places += [(name, -side, z, row + "L"), (name, side, z, row + "R")]
    return places


def wheel_set(car, index, ws, ids, prefix):
    body = car["body"]
    side = body["track"] / 2
    # The mount sits so the hub rests mid-travel at the wheel's radius above the ground.
    mount_y = ws["radius"] + ws["travel"] * 0.5
    curve = lambda slip, value, asym_slip, asym_value: {
        "extremumSlip": slip, "extremumValue": value, "asymptoteSlip": asym_slip, "asymptoteValue": asym_value,
        "stiffness": ws["grip"]}
    wheels = []
    for name, x, z, label in wheel_places(car, side):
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
    t = car["turbo"]
    pipes = []
    for side in (-1, 1):
        pipes.append({"name": "PipeL" if side < 0 else "PipeR", "transform": {"position": vec([side * t["x"], t["y"], -half - t["back"]])},
                      "children": [
                          {"name": "Flame", "transform": {"position": [0, 0, -0.24], "rotation": [0, 180, 0]},
                           "components": [{"type": "ParticleSystem", "fields": {"preset": "particles/turbo_flame", "playOnAwake": False}}]},
                          {"name": "Pipe", "components": [renderer(f"meshes/cars/{prefix}_exhaust", "materials/plain")]}]})
    turbo = {"id": turbo_id, "name": "TurboKit", "active": False, "components": [{"type": "CarAtachementAnim"}], "children": pipes}

    engine_id, screech_id = ids(), ids()
    health, health_objs = health_children(car, ids)
    body_id = ids()
    stats = dict(car["stats"])
    stats.update({
        "armorObj": [{"ref": i} for i in armor_ids],
        "wheelsObj": [{"ref": i} for i, _ in sets],
        "weaponObj": [{"ref": i} for i in weapon_ids],
        "turboObj": {"ref": turbo_id},
    })
    components = [
        {"type": "Rigidbody", "fields": {"mass": car["mass"], "drag": 0.02, "angularDrag": car.get("angularDrag", 0.25),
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
        # A car left on its roof or side is put back on its wheels after a few still seconds.
        {"type": "CarRighting"},
        {"type": "CarWeapons", "fields": {
            "engineFire": {"ref": health["engine_fire"]},
            "defeatFire": {"ref": health["defeat_fire"]},
            "defeatExplosion": {"ref": health["defeat_explosion"]},
            "bloodDecal": {"template": "CarBloodDecal"},
            "explosionSound": {"ref": health["explosion_sound"], "component": "AudioSource"},
            "sparksParticle": {"template": "Sparks"}}},
        # The paint shop's paints, its own first: the paint saved for the car is put on its body
        # in the garage and in every level.
        {"type": "CarColor", "fields": {
            "materials": [paint] + [f"materials/cars/{prefix}_{name}" for name in car["paints"] if f"materials/cars/{prefix}_{name}" != paint],
            "meshRenderers": [{"ref": body_id, "component": "MeshRenderer"}]}},
    ]
    children = [
        {"id": body_id, "name": "Body", "components": [renderer(f"meshes/cars/{prefix}_body", paint)], "children": [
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


# The extra levels' part pickup: the piece of the car being collected (its first wheel and a
# panel in its first paint) turning above a glowing ring, under a pale beam that shows it from
# down the road, with a sparkle about it and a burst left behind when the car takes it.
PART_BEAM = {"color": [1.0, 0.86, 0.35, 0.22], "emission": [0.6, 0.5, 0.2, 1], "transparent": True, "lit": False}
PART_BURST = {"looping": False, "duration": 0.6, "rateOverTime": 0, "bursts": [{"time": 0, "count": 36}],
              "startSpeed": {"min": 2.5, "max": 5.5}, "startSize": {"min": 0.15, "max": 0.3}, "gravityModifier": 0.4}


def part_catcher():
    ids = Ids()
    root_id, cars_id, burst_id = ids(), ids(), ids()
    models = []
    for car in CARS:
        ws = car["wheel_sets"][0]
        paint = next(iter(car["paints"]))
        models.append({"name": car["name"], "active": False, "children": [
            {"name": "Wheel", "transform": {"position": [0.0, 0.0, -0.18], "scale": [1.5, 1.5, 1.5]},
             "components": [renderer(f"meshes/cars/{car['prefix']}_wheel_{ws['name'].lower()}", "materials/plain")]},
            {"name": "Panel", "transform": {"position": [0.0, 0.05, 0.3], "rotation": [0, 90, 8]},
             "components": [renderer("meshes/cars/part_panel", f"materials/cars/{car['prefix']}_{paint}")]}]})
    return {"object": {"id": root_id, "name": "PartCatcher", "layer": "IgnoredByProjectiles", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2.8, 2.6, 2.8], "center": [0, 0.2, 0]}},
        {"type": "PartCatcher", "fields": {"cars": {"ref": cars_id}, "particleExp": {"ref": burst_id},
                                           "audio": {"ref": root_id, "component": "AudioSource"}}},
        {"type": "AudioSource", "fields": {"clip": "sounds/pickup", "playOnAwake": False, "loop": False, "volume": 1.0,
                                                           "spatialBlend": 0.5, "minDistance": 6.0, "maxDistance": 80.0}}],
        "children": [
            {"name": "Cars", "id": cars_id, "children": models},
            {"name": "Ring", "transform": {"position": [0, -0.95, 0]},
             "components": [renderer("meshes/cars/part_ring", "materials/lamp_glow", shadows=False)]},
            {"name": "Beam", "transform": {"position": [0, 2.0, 0]},
             "components": [renderer("meshes/cars/part_beam", "materials/part_beam", shadows=False)]},
            {"name": "Sparkle", "components": [{"type": "ParticleSystem", "fields": {"preset": "particles/pickup"}}]},
            {"name": "Burst", "id": burst_id, "active": False,
             "components": [{"type": "ParticleSystem", "fields": {"preset": "particles/pickup", "playOnAwake": True,
                                                                  "settings": PART_BURST}}]}]}}


def part_meshes():
    return {"meshes/cars/part_panel.json": {"generator": "rounded_box", "size": [1.1, 0.7, 0.08], "radius": 0.03, "color": [1, 1, 1]},
            "meshes/cars/part_ring.json": {"generator": "cylinder", "radius": 1.1, "height": 0.05, "segments": 28, "color": [1, 1, 1]},
            "meshes/cars/part_beam.json": {"generator": "cylinder", "radius": 0.55, "height": 6.0, "segments": 16, "color": [1, 1, 1]}}


def files():
    out = {"cars/upgrades.json": {"steps": UPGRADE_STEPS, "cars": [car["name"] for car in CARS]},
           "templates/CarBloodDecal.json": blood_decal(), "templates/Sparks.json": sparks(),
           "templates/PartCatcher.json": part_catcher(), "materials/part_beam.json": PART_BEAM, **part_meshes()}
    for car in CARS:
        prefix = car["prefix"]
        for upgrade, table in (("Armor", "hPLevels"), ("Fuel", "fuelLevels"), ("Turbo", "turboTimeLevels"),
                               ("Transmission", "wheelSpeedLevels"), ("Engine", "wheelTorqueLevels"),
                               ("wheelBreakTorqueLevel", "wheelBreakTorqueLevels")):
            assert len(car["stats"][table]) == UPGRADE_STEPS[upgrade] + 1, (car["name"], table)
        assert len(car["wheel_sets"]) == UPGRADE_STEPS["Wheels"] + 1, car["name"]
        assert len(car["stats"]["armorStrenght"]) >= 4
        out[f"templates/{car['name']}.json"] = build_car(car)
        body, trim = car["shape"](car)
        out[f"meshes/cars/{prefix}_body.json"] = body
        out[f"meshes/cars/{prefix}_trim.json"] = trim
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
    return generator_main(__doc__, files, sys.argv[0])


if __name__ == "__main__":
    sys.exit(main())
