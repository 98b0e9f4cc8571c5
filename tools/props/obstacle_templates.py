#!/usr/bin/env python3
"""Writes the level obstacles as templates: what blows up, what breaks, what throws sparks, the
trees and lamps that can be knocked down, and the volume that lays those to rest; with the
effects they leave and the few meshes and the one particle preset only they use.

    python3 tools/props/obstacle_templates.py            # rewrites the files in place
    python3 tools/props/obstacle_templates.py --check    # exit 1 if a checked-in file differs

Layers (content/project.json): the explosives and breakables are triggers on Default, which the
car's zombie-activation volume ignores, so only what really reaches them sets them off; the rails
and rocks are solid on SparkSurface; the stand trees and lamps are solid bodies on StaticProp.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "common"))
import content_writer  # noqa: E402

renderer = content_writer.renderer

# The car's bumper is about half a metre up: a volume this tall meets it however the car pitches.
TRIGGER_HEIGHT = 1.6


def effect(name, systems, sound=None, volume=1.0):
    """A one-off effect: particle systems that play once where it is left, and its sound."""
    components = []
    children = []
    for k, (preset, overrides) in enumerate(systems):
        fields = {"preset": preset, "playOnAwake": True}
        if overrides:
            fields["settings"] = overrides
        system = {"type": "ParticleSystem", "fields": fields}
        if k == 0:
            components.append(system)
        else:
            children.append({"name": preset.split("/")[-1].capitalize(), "components": [system]})
    if sound is not None:
        components.append({"type": "AudioSource", "fields": {"clip": sound, "volume": volume, "playOnAwake": True, "loop": False,
                                                             "spatialBlend": 0.8, "minDistance": 4.0, "maxDistance": 120.0}})
    obj = {"name": name, "components": components}
    if children:
        obj["children"] = children
    return obj


# Smoke that rises after the fireball: the preset's column, but once, not for ever.
SMOKE_ONCE = {"looping": False, "duration": 1.2, "rateOverTime": 0, "bursts": [{"time": 0.15, "count": 14}],
              "startSpeed": {"min": 1.0, "max": 2.5}, "startSize": {"min": 1.2, "max": 2.0}}

# Flames that shoot up through the fireball and burn out within a second.
FLAMES_ONCE = {"looping": False, "duration": 0.6, "rateOverTime": 0, "bursts": [{"time": 0, "count": 45}],
               "startSpeed": {"min": 3.0, "max": 7.0}, "startSize": {"min": 0.8, "max": 1.5}, "shapeAngle": 35,
               "shapeRadius": 0.6}

EFFECTS = {
    # The fireball, bigger than the preset's, with flames licking up out of it: seen from behind
    # the car that set it off, the preset alone is a pale glow around the car.
    # Fewer of them than the preset's, or the added light burns the picture white around the car.
    "BarrelBlast": effect("BarrelBlast", [("particles/explosion", {"startSize": {"min": 1.3, "max": 2.4}, "shapeRadius": 0.9,
                                                                   "bursts": [{"time": 0, "count": 32}, {"time": 0.1, "count": 10}]}),
                                           ("particles/fire", FLAMES_ONCE), ("particles/smoke", SMOKE_ONCE),
                                           ("particles/sparks", {"bursts": [{"time": 0, "count": 40}], "startSpeed": {"min": 8.0, "max": 16.0}})],
                          "sounds/explosion"),
    # A gas tank goes up bigger and louder than a barrel.
    "GasTankBlast": effect("GasTankBlast", [("particles/explosion", {"startSize": {"min": 1.6, "max": 2.8},
                                                                     "shapeRadius": 1.2, "bursts": [{"time": 0, "count": 90},
                                                                                                    {"time": 0.15, "count": 40}]}),
                                             ("particles/fire", dict(FLAMES_ONCE, bursts=[{"time": 0, "count": 70}])),
                                             ("particles/smoke", dict(SMOKE_ONCE, bursts=[{"time": 0.2, "count": 24}]))],
                           "sounds/explosion"),
    "Splinters": effect("Splinters", [("particles/splinters", None), ("particles/smoke", dict(
        SMOKE_ONCE, bursts=[{"time": 0, "count": 6}], startColor="#8A7A66FF", startSize={"min": 0.6, "max": 1.1}))], "sounds/click", 0.8),
    "MetalShards": effect("MetalShards", [("particles/splinters", {"startColor": "#C8CCD2FF"}),
                                          ("particles/sparks", {"bursts": [{"time": 0, "count": 15}]})], "sounds/click", 0.8),
    "RailSparks": effect("RailSparks", [("particles/sparks", {"bursts": [{"time": 0, "count": 35}], "startSpeed": {"min": 6.0, "max": 12.0}})],
                         "sounds/screech", 0.5),
    "StoneChips": effect("StoneChips", [("particles/sparks", {"bursts": [{"time": 0, "count": 18}]}),
                                        ("particles/splinters", {"startColor": "#8C8A86FF", "bursts": [{"time": 0, "count": 12}]})]),
}

# Wood chips: a burst thrown up and out that falls back and tumbles.
SPLINTERS = {
    "looping": False, "duration": 0.3, "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}],
    "startLifetime": {"min": 0.6, "max": 1.2}, "startSpeed": {"min": 3.0, "max": 7.0}, "startSize": {"min": 0.08, "max": 0.2},
    "startRotation": {"min": 0, "max": 360}, "startColor": "#9A7446FF",
    "sizeOverLife": {"keys": [{"time": 0, "value": 1.0}, {"time": 1, "value": 0.8}]},
    "colorOverLife": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 0.8, "color": "#FFFFFFFF"}, {"time": 1, "color": "#FFFFFF00"}],
    "gravityModifier": 1.4, "drag": 0.6, "shape": "kCone", "shapeAngle": 60, "shapeRadius": 0.4, "maxParticles": 60,
    "blend": "kAlpha", "sprite": "kSolid",
}


def box(size, offset, color, rotation=None):
    part = {"generator": "box", "size": size, "offset": offset, "color": color}
    if rotation:
        part["rotation"] = rotation
    return part


WOOD = [0.55, 0.4, 0.24]
STEEL = [0.72, 0.74, 0.78]

# The fence's span and the rail's: a level lays these end to end.
FENCE_LENGTH = 4.0
RAIL_LENGTH = 4.0


def fence_mesh():
    parts = [box([0.14, 1.3, 0.14], [x, 0.65, 0], [0.45, 0.32, 0.2]) for x in (-FENCE_LENGTH / 2 + 0.1, 0.0, FENCE_LENGTH / 2 - 0.1)]
    for y in (0.35, 0.75, 1.1):
        parts.append(box([FENCE_LENGTH, 0.16, 0.05], [0, y, 0.08], WOOD))
    return {"parts": parts}


def rail_mesh():
    parts = [box([0.12, 0.75, 0.12], [x, 0.375, 0], [0.4, 0.4, 0.42]) for x in (-RAIL_LENGTH / 2 + 0.3, RAIL_LENGTH / 2 - 0.3)]
    # The corrugated beam, seen as two bands with a groove between.
    parts += [box([RAIL_LENGTH, 0.14, 0.06], [0, 0.62, 0.1], STEEL), box([RAIL_LENGTH, 0.14, 0.06], [0, 0.45, 0.1], STEEL),
              box([RAIL_LENGTH, 0.06, 0.04], [0, 0.535, 0.08], [0.5, 0.52, 0.55])]
    return {"parts": parts}


def gas_tank_mesh():
    parts = [{"generator": "cylinder", "radius": 0.6, "height": 2.4, "segments": 16, "offset": [0, 1.05, 0],
              "rotation": [0, 0, 90], "color": [0.92, 0.92, 0.9]},
             {"generator": "sphere", "radius": 0.6, "rings": 6, "segments": 16, "offset": [1.2, 1.05, 0], "color": [0.92, 0.92, 0.9]},
             {"generator": "sphere", "radius": 0.6, "rings": 6, "segments": 16, "offset": [-1.2, 1.05, 0], "color": [0.92, 0.92, 0.9]},
             # A red band and the valve on top, so it reads as gas and not as water.
             {"generator": "cylinder", "radius": 0.62, "height": 0.25, "segments": 16, "offset": [0, 1.05, 0],
              "rotation": [0, 0, 90], "color": [0.85, 0.15, 0.1]},
             {"generator": "cylinder", "radius": 0.08, "height": 0.3, "segments": 8, "offset": [0, 1.8, 0], "color": [0.3, 0.3, 0.32]}]
    for x in (-0.8, 0.8):
        parts.append(box([0.12, 0.5, 0.9], [x, 0.25, 0], [0.35, 0.35, 0.37]))
    return {"parts": parts}


MESHES = {"fence": fence_mesh(), "guard_rail": rail_mesh(), "gas_tank": gas_tank_mesh()}


def explosive(name, mesh, material, trigger, fields, particle):
    return {"name": name, "components": [
        renderer(mesh, material), trigger,
        {"type": "ObstaclesExplosion", "fields": dict(fields, particle={"template": particle})}]}


def breakable(name, mesh, material, trigger, particle):
    return {"name": name, "components": [renderer(mesh, material), trigger,
                                         {"type": "ObstacleDestroy", "fields": {"particle": {"template": particle}}}]}


def sparking(name, mesh, material, collider, particle):
    return {"name": name, "layer": "SparkSurface", "components": [
        renderer(mesh, material), collider, {"type": "ObstacleParticleSpawn", "fields": {"particle": {"template": particle}}}]}


def standing(name, mesh, material, collider, mass, centre):
    """A tree or lamp that stands on its own weight, low down like a root, until the car knocks it
    over; a stand's activator takes its physics once it has been thrown out of the stand. Standing
    still it sleeps, so a roadside of trees costs nothing until the car reaches one."""
    return {"name": name, "layer": "StaticProp", "components": [
        renderer(mesh, material), collider,
        {"type": "Rigidbody", "fields": {"mass": mass, "angularDrag": 0.6, "automaticCenterOfMass": False,
                                         "centerOfMass": [0, centre, 0], "sleepThreshold": 0.1}}]}


def trigger_box(size, centre):
    return {"type": "BoxCollider", "fields": {"isTrigger": True, "size": size, "center": centre}}


def solid_box(size, centre):
    return {"type": "BoxCollider", "fields": {"size": size, "center": centre}}


# A barrel's blast kills what stands within 6 m and throws the car with a quarter of its force, a
# jolt of about half a metre a second for the first car; the tank's reaches further and harder.
OBSTACLES = {
    "ExplosiveBarrel": explosive("ExplosiveBarrel", "meshes/barrel", "materials/barrel_red",
                                 trigger_box([0.9, TRIGGER_HEIGHT, 0.9], [0, TRIGGER_HEIGHT / 2, 0]),
                                 {"overlapRadius": 6.0, "force": 1600, "explosionRadius": 12, "shakeIntensity": 4.0,
                                  "shakeTimer": 0.6}, "BarrelBlast"),
    "GasTank": explosive("GasTank", "meshes/props/gas_tank", "materials/plain",
                         trigger_box([3.4, TRIGGER_HEIGHT + 0.4, 1.6], [0, (TRIGGER_HEIGHT + 0.4) / 2, 0]),
                         {"overlapRadius": 9.0, "force": 2400, "explosionRadius": 16, "shakeIntensity": 6.0,
                          "shakeTimer": 0.9}, "GasTankBlast"),
    "Fence": breakable("Fence", "meshes/props/fence", "materials/plain",
                       trigger_box([FENCE_LENGTH, 1.3, 0.6], [0, 0.65, 0]), "Splinters"),
    "BreakableCrate": breakable("BreakableCrate", "meshes/crate", "materials/crate_wood",
                                trigger_box([1.1, 1.1, 1.1], [0, 0.5, 0]), "Splinters"),
    "BreakableSign": breakable("BreakableSign", "meshes/road_sign", "materials/plain",
                               trigger_box([0.9, 2.6, 0.5], [0, 1.3, 0]), "MetalShards"),
    "GuardRail": sparking("GuardRail", "meshes/props/guard_rail", "materials/plain",
                          solid_box([RAIL_LENGTH, 0.75, 0.3], [0, 0.375, 0.05]), "RailSparks"),
    "SparkRock": sparking("SparkRock", "meshes/rock", "materials/rock",
                          {"type": "SphereCollider", "fields": {"radius": 0.65, "center": [0, 0.3, 0]}}, "StoneChips"),
    "StandPine": standing("StandPine", "meshes/tree", "materials/plain", solid_box([0.5, 5.0, 0.5], [0, 2.5, 0]), 250, -0.5),
    "StandLamp": standing("StandLamp", "meshes/lamp_post", "materials/plain", solid_box([0.3, 6.0, 0.3], [0, 3.0, 0]), 150, -0.5),
    # Its box is sized around each stand by the level.
    "TreeActivator": {"name": "TreeActivator", "components": [trigger_box([10, 8, 10], [0, 4, 0]), {"type": "TreeActivator"}]},
}


def files():
    out = {f"templates/{name}.json": {"object": obj} for name, obj in {**OBSTACLES, **EFFECTS}.items()}
    out.update({f"meshes/props/{name}.json": data for name, data in MESHES.items()})
    out["particles/splinters.json"] = SPLINTERS
    return out


def main():
    return content_writer.generator_main(__doc__.splitlines()[0], files, sys.argv[0])


if __name__ == "__main__":
    sys.exit(main())
