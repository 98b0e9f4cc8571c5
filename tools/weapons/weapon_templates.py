#!/usr/bin/env python3
"""Writes the six weapon attachments every car can be fitted with, the projectiles they launch and
what those leave behind, with the meshes, effects and sounds only weapons use.

    python3 tools/weapons/weapon_templates.py            # rewrites the files in place
    python3 tools/weapons/weapon_templates.py --check    # exit 1 if a checked-in file differs

A weapon attachment is the same on every car, so it is a template of its own, apart from the cars:
a car places an instance as a direct child of its root and lists it in CarsStats' weaponObj (see
tools/cars/car_templates.py); the car's template may override the ammunition table.

Object layout of an attachment (a weapon reads its car's name from its grandparent, and the fly-in
moves the attachment's direct children):

    WeaponMachineGun      CarAtachementAnim; layer 2, so its own rounds fly through it
      Mount               the base bolted to the car
      Gun                 MachineGun (or RocketLauncher, FireGun, FreezeGun, ElectroGun) and its
                          markers, effects and sound as children

Projectiles (Rocket, SawDisk, ElectroBall) are bodies without gravity pushed along their own
forward axis by a ConstantForce, with a trigger that meets what they fly into; each carries an
Expiry, so one that never hits leaves the world. The rocket's explosion (RocketExplosion) leaves
once its fire and smoke have burnt out.

It writes content/templates/Weapon*.json, Rocket.json, SawDisk.json, ElectroBall.json,
RocketExplosion.json, content/meshes/weapons/*.json, and the effects content/particles/*.json and
sounds content/sounds/*.json listed in PARTICLES and SOUNDS.
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "common"))
from content_writer import Ids, renderer, generator_main  # noqa: E402

ZOMBIE_LAYER = 10
LOOSE_PROP_LAYER = 12
# Projectiles and their effects fly on the default layer: it meets the ground, props and zombies,
# and never the car's activation volume, which would set a rocket off inside the car.
PROJECTILE_LAYER = "Default"
# The attachment's own parts: a rocket leaving the launcher passes through them.
ATTACHMENT_LAYER = "IgnoredByProjectiles"

# The cone of a particle effect opens along its object's up axis; turned 90° about X it points
# along the object's forward axis, the way the weapon faces.
FORWARD = [90, 0, 0]
BACKWARD = [-90, 0, 0]

GUNMETAL = [0.16, 0.17, 0.18]
DARK = [0.1, 0.1, 0.1]
STEEL = [0.55, 0.56, 0.6]
MOUNT = [0.3, 0.31, 0.33]
BRASS = [0.55, 0.45, 0.2]

# Each weapon's ammunition by weapon level (entry L - 1 for level L); the weapon upgrade has three
# steps. For the flame and the spray a round is one tick of their countdown: the table sets for
# how long they can burn.
WEAPONS = {
    "WeaponMachineGun": {"kind": "machine_gun", "fireRate": 0.1, "ammoCounts": [80, 120, 160]},
    "WeaponRocketLauncher": {"kind": "rocket", "fireRate": 0.8, "ammoCounts": [8, 12, 16]},
    "WeaponSawLauncher": {"kind": "saw", "fireRate": 0.6, "ammoCounts": [10, 15, 20]},
    "WeaponFlameThrower": {"kind": "flame", "fireRate": 0.05, "ammoCounts": [60, 90, 120]},
    "WeaponFreezeSpray": {"kind": "frost", "fireRate": 0.05, "ammoCounts": [60, 90, 120]},
    "WeaponElectroGun": {"kind": "electro", "fireRate": 0.5, "ammoCounts": [10, 15, 20]},
}


def r(v, n=4):
    return round(v, n)


def vec(v):
    return [r(c) for c in v]


# ---- meshes ----

def mount_mesh():
    return {"parts": [
        {"generator": "cylinder", "radius": 0.14, "height": 0.06, "segments": 14, "color": MOUNT},
        {"generator": "box", "size": [0.08, 0.14, 0.08], "offset": [0, 0.08, 0], "color": MOUNT},
    ]}


def meshes():
    return {
        "mount": mount_mesh(),
        # Twin barrels over a receiver and an ammunition box.
        "machine_gun": {"parts": [
            {"generator": "rounded_box", "size": [0.22, 0.16, 0.34], "radius": 0.03, "color": GUNMETAL},
            {"generator": "cylinder", "radius": 0.035, "height": 0.6, "segments": 10, "rotation": [90, 0, 0], "offset": [-0.05, 0.02, 0.45], "color": DARK},
            {"generator": "cylinder", "radius": 0.035, "height": 0.6, "segments": 10, "rotation": [90, 0, 0], "offset": [0.05, 0.02, 0.45], "color": DARK},
            {"generator": "box", "size": [0.06, 0.1, 0.14], "offset": [0, -0.08, 0.05], "color": BRASS},
        ]},
        # A pod of four tubes; the same pod throws saw disks from a wider slot.
        "rocket_pod": {"parts": [
            {"generator": "rounded_box", "size": [0.5, 0.34, 0.9], "radius": 0.05, "color": [0.28, 0.33, 0.22]},
            *[{"generator": "cylinder", "radius": 0.08, "height": 0.06, "segments": 12, "rotation": [90, 0, 0],
               "offset": [x, y, 0.45], "color": DARK} for x in (-0.12, 0.12) for y in (-0.08, 0.08)],
        ]},
        "saw_launcher": {"parts": [
            {"generator": "rounded_box", "size": [0.7, 0.22, 0.8], "radius": 0.05, "color": [0.5, 0.3, 0.1]},
            {"generator": "box", "size": [0.64, 0.06, 0.04], "offset": [0, 0, 0.4], "color": DARK},
            {"generator": "cylinder", "radius": 0.08, "height": 0.26, "segments": 10, "offset": [0, 0.12, -0.2], "color": STEEL},
        ]},
        # A tank on its side feeding a nozzle.
        "flame_thrower": {"parts": [
            {"generator": "cylinder", "radius": 0.13, "height": 0.55, "segments": 14, "rotation": [90, 0, 0], "offset": [0, 0, -0.1], "color": [0.7, 0.15, 0.1]},
            {"generator": "cylinder", "radius": 0.05, "height": 0.5, "segments": 10, "rotation": [90, 0, 0], "offset": [0, 0.02, 0.42], "color": STEEL},
            {"generator": "cone", "radius": 0.08, "height": 0.12, "segments": 10, "rotation": [-90, 0, 0], "offset": [0, 0.02, 0.7], "color": DARK},
        ]},
        "freeze_spray": {"parts": [
            {"generator": "cylinder", "radius": 0.13, "height": 0.55, "segments": 14, "rotation": [90, 0, 0], "offset": [0, 0, -0.1], "color": [0.85, 0.9, 0.95]},
            {"generator": "box", "size": [0.3, 0.05, 0.3], "offset": [0, 0.14, -0.1], "color": [0.2, 0.5, 0.85]},
            {"generator": "cylinder", "radius": 0.05, "height": 0.5, "segments": 10, "rotation": [90, 0, 0], "offset": [0, 0.02, 0.42], "color": STEEL},
            {"generator": "cone", "radius": 0.09, "height": 0.12, "segments": 10, "rotation": [-90, 0, 0], "offset": [0, 0.02, 0.7], "color": [0.2, 0.5, 0.85]},
        ]},
        # A coil of rings on a post with a ball on top.
        "electro_gun": {"parts": [
            {"generator": "cylinder", "radius": 0.06, "height": 0.5, "segments": 10, "offset": [0, 0.2, 0], "color": GUNMETAL},
            *[{"generator": "cylinder", "radius": 0.14 - k * 0.015, "height": 0.04, "segments": 16, "offset": [0, r(0.08 + k * 0.09), 0],
               "color": BRASS} for k in range(5)],
            {"generator": "sphere", "radius": 0.1, "segments": 12, "offset": [0, 0.52, 0], "color": [0.6, 0.8, 1.0]},
        ]},
        "rocket": {"parts": [
            {"generator": "cylinder", "radius": 0.07, "height": 0.6, "segments": 10, "rotation": [90, 0, 0], "color": [0.85, 0.85, 0.8]},
            {"generator": "cone", "radius": 0.07, "height": 0.16, "segments": 10, "rotation": [90, 0, 0], "offset": [0, 0, 0.38], "color": [0.8, 0.15, 0.1]},
            *[{"generator": "box", "size": [0.02, 0.12, 0.12] if k % 2 == 0 else [0.12, 0.02, 0.12], "offset": [0, 0, -0.26],
               "color": DARK} for k in range(2)],
        ]},
        # A toothed blade, flat in the horizontal plane.
        "saw_disk": {"parts": [
            {"generator": "cylinder", "radius": 0.36, "height": 0.03, "segments": 24, "color": STEEL},
            {"generator": "cylinder", "radius": 0.08, "height": 0.05, "segments": 12, "color": DARK},
            *[{"generator": "box", "size": [0.08, 0.03, 0.08], "rotation": [0, r(k * 30.0, 2), 0],
               "offset": [r(0.37 * math.sin(math.radians(k * 30))), 0, r(0.37 * math.cos(math.radians(k * 30)))],
               "color": STEEL} for k in range(12)],
        ]},
    }


# ---- effects and sounds ----

PARTICLES = {
    # The gun's flash at the muzzle: a short bright burst each shot.
    "muzzle_flash": {
        "looping": False, "duration": 0.08, "rateOverTime": 0, "bursts": [{"time": 0, "count": 6}],
        "startLifetime": {"min": 0.04, "max": 0.08}, "startSpeed": {"min": 1.0, "max": 3.0},
        "startSize": {"min": 0.25, "max": 0.45}, "startRotation": {"min": 0, "max": 360},
        "colorOverLife": [{"time": 0, "color": "#FFF6C0FF"}, {"time": 0.5, "color": "#FFB040E0"}, {"time": 1, "color": "#FF600000"}],
        "shape": "kCone", "shapeAngle": 18, "shapeRadius": 0.02, "simulationSpace": "kLocal",
        "maxParticles": 12, "blend": "kAdditive", "sprite": "kSoftDot"},
    # Rounds in flight: a few fast bright sparks along the line of fire.
    "tracer": {
        "looping": False, "duration": 0.05, "rateOverTime": 0, "bursts": [{"time": 0, "count": 8}],
        "startLifetime": {"min": 0.1, "max": 0.16}, "startSpeed": {"min": 70.0, "max": 90.0},
        "startSize": {"min": 0.16, "max": 0.24},
        "startColor": "#FFE8A0FF",
        "colorOverLife": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 0.7, "color": "#FFC060C0"}, {"time": 1, "color": "#FFC06000"}],
        "shape": "kCone", "shapeAngle": 1.5, "maxParticles": 24, "blend": "kAdditive", "sprite": "kSpark"},
    # The rocket's exhaust: grey puffs left hanging where it flew.
    "rocket_trail": {
        "looping": True, "duration": 1.0, "rateOverTime": 90,
        "startLifetime": {"min": 0.7, "max": 1.2}, "startSpeed": {"min": 0.5, "max": 1.5},
        "startSize": {"min": 0.35, "max": 0.55}, "startRotation": {"min": 0, "max": 360},
        "startColor": "#D8D4CCFF",
        "sizeOverLife": {"keys": [{"time": 0, "value": 0.5}, {"time": 1, "value": 2.4}]},
        "colorOverLife": [{"time": 0, "color": "#FFE0A0FF"}, {"time": 0.1, "color": "#FFFFFFC0"}, {"time": 1, "color": "#FFFFFF00"}],
        "gravityModifier": -0.05, "drag": 1.5, "shape": "kCone", "shapeAngle": 8, "shapeRadius": 0.04,
        "maxParticles": 130, "blend": "kAlpha", "sprite": "kSmoke"},
    # The flame thrower's jet: fast, widening, hot to dark.
    "flame_jet": {
        "looping": True, "duration": 1.0, "rateOverTime": 120,
        "startLifetime": {"min": 0.45, "max": 0.6}, "startSpeed": {"min": 13.0, "max": 16.0},
        "startSize": {"min": 0.2, "max": 0.32}, "startRotation": {"min": 0, "max": 360},
        "sizeOverLife": {"keys": [{"time": 0, "value": 0.4}, {"time": 0.5, "value": 2.2}, {"time": 1, "value": 3.2}]},
        "colorOverLife": [{"time": 0, "color": "#A0C8FFFF"}, {"time": 0.12, "color": "#FFE9A0FF"}, {"time": 0.45, "color": "#FF8A20E0"},
                          {"time": 0.8, "color": "#C0300080"}, {"time": 1, "color": "#30100000"}],
        "gravityModifier": -0.3, "drag": 1.0, "shape": "kCone", "shapeAngle": 7, "shapeRadius": 0.04,
        "maxParticles": 100, "blend": "kAdditive", "sprite": "kSmoke"},
    # The freezing spray: a cold white-blue mist that spreads and hangs.
    "frost_spray": {
        "looping": True, "duration": 1.0, "rateOverTime": 110,
        "startLifetime": {"min": 0.45, "max": 0.7}, "startSpeed": {"min": 8.0, "max": 11.0},
        "startSize": {"min": 0.2, "max": 0.35}, "startRotation": {"min": 0, "max": 360},
        "startColor": "#C8ECFFFF",
        "sizeOverLife": {"keys": [{"time": 0, "value": 0.5}, {"time": 0.6, "value": 2.6}, {"time": 1, "value": 3.4}]},
        "colorOverLife": [{"time": 0, "color": "#FFFFFFF0"}, {"time": 0.5, "color": "#A8DCFFB0"}, {"time": 1, "color": "#88C8FF00"}],
        "gravityModifier": 0.1, "drag": 1.6, "shape": "kCone", "shapeAngle": 11, "shapeRadius": 0.05,
        "maxParticles": 100, "blend": "kAlpha", "sprite": "kSmoke"},
    # The electro ball's core: a bright crackling glow that travels with it.
    "electro_ball": {
        "looping": True, "duration": 0.5, "rateOverTime": 50,
        "startLifetime": {"min": 0.08, "max": 0.16}, "startSpeed": {"min": 0.0, "max": 0.5},
        "startSize": {"min": 0.6, "max": 0.9}, "startRotation": {"min": 0, "max": 360},
        "startColor": "#B0D4FFFF",
        "colorOverLife": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 0.5, "color": "#80B0FFD0"}, {"time": 1, "color": "#4060FF00"}],
        "shape": "kSphere", "shapeRadius": 0.1, "simulationSpace": "kLocal",
        "maxParticles": 16, "blend": "kAdditive", "sprite": "kSoftDot"},
    # Smoke over an explosion that clears away, so the effect's copy can leave.
    "blast_smoke": {
        "looping": False, "duration": 0.6, "rateOverTime": 20, "bursts": [{"time": 0, "count": 10}],
        "startLifetime": {"min": 1.4, "max": 2.2}, "startSpeed": {"min": 0.8, "max": 2.0},
        "startSize": {"min": 1.0, "max": 1.6}, "startRotation": {"min": 0, "max": 360},
        "startColor": "#3A3633FF",
        "sizeOverLife": {"keys": [{"time": 0, "value": 0.6}, {"time": 1, "value": 2.4}]},
        "colorOverLife": [{"time": 0, "color": "#FFFFFF00"}, {"time": 0.15, "color": "#FFFFFFB0"}, {"time": 1, "color": "#FFFFFF00"}],
        "gravityModifier": -0.1, "drag": 0.6, "shape": "kSphere", "shapeRadius": 0.6,
        "maxParticles": 40, "blend": "kAlpha", "sprite": "kSmoke"},
}

# Synthesised from the engine's recipes.
SOUNDS = {
    "machine_gun": {"synth": "shot", "seed": 51, "duration": 0.22, "decay": 0.025, "volume": 0.8},
    "rocket_launch": {"synth": "explosion", "seed": 52, "duration": 0.7, "decay": 0.14, "volume": 0.6},
    "saw_disk": {"synth": "screech", "seed": 53, "frequency": 2600, "duration": 1.0, "volume": 0.35},
    "frost_spray": {"synth": "spray_loop", "seed": 54, "frequency": 5200, "duration": 1.5, "volume": 0.55},
    "electro_ball": {"synth": "zap", "seed": 55, "from": 2400, "to": 300, "duration": 0.5, "volume": 0.6},
}


def effect(name, preset, position=(0, 0, 0), rotation=(0, 0, 0), ident=None, play=True, settings=None, **extra):
    fields = {"preset": f"particles/{preset}", "playOnAwake": play}
    fields.update(extra)
    if settings:
        fields["settings"] = settings
    obj = {} if ident is None else {"id": ident}
    obj.update({"name": name, "transform": {"position": vec(position), "rotation": vec(rotation)},
                "components": [{"type": "ParticleSystem", "fields": fields}]})
    return obj


def sound(name, clip, ident=None, loop=False, play=False, volume=0.7):
    obj = {} if ident is None else {"id": ident}
    obj.update({"name": name, "components": [{"type": "AudioSource", "fields": {
        "clip": f"sounds/{clip}", "loop": loop, "playOnAwake": play, "volume": volume, "spatialBlend": 1.0}}]})
    return obj


def marker(name, ident, position, **more):
    obj = {"id": ident, "name": name, "layer": ATTACHMENT_LAYER, "transform": {"position": vec(position)}}
    obj.update(more)
    return obj


def weapon_fields(name):
    spec = WEAPONS[name]
    return {"fireRate": spec["fireRate"], "ammoCounts": spec["ammoCounts"]}


def attachment(name, weapon):
    """The attachment: its base and the weapon above it, both parts of the fly-in."""
    return {"object": {"name": name, "active": False, "layer": ATTACHMENT_LAYER, "components": [{"type": "CarAtachementAnim"}],
                       "children": [
                           {"name": "Mount", "layer": ATTACHMENT_LAYER, "transform": {"position": [0, 0.03, 0]},
                            "components": [renderer("meshes/weapons/mount", "materials/plain")]},
                           weapon]}}


def machine_gun():
    ids = Ids()
    muzzle, shot = ids(), ids()
    fields = weapon_fields("WeaponMachineGun")
    # The search sphere reaches from 3 to 15 m ahead of the barrels, a little to either side.
    fields.update({"particle": {"ref": muzzle, "component": "ParticleSystem"}, "audioSource": {"ref": shot, "component": "AudioSource"},
                   "mask": 1 << ZOMBIE_LAYER, "distance": 9, "radius": 6, "force": 25})
    flash = effect("Muzzle", "muzzle_flash", (0, 0.02, 0.78), FORWARD, ident=muzzle, play=False)
    flash["children"] = [effect("Tracer", "tracer", play=False)]
    gun = {"name": "Gun", "layer": ATTACHMENT_LAYER, "transform": {"position": [0, 0.2, 0.05]},
           "components": [renderer("meshes/weapons/machine_gun", "materials/plain"), {"type": "MachineGun", "fields": fields}],
           "children": [flash, sound("Shot", "machine_gun", shot, volume=0.6)]}
    return attachment("WeaponMachineGun", gun)


def launcher(name, mesh, rocket_type, projectile, distance, radius, spawn_at):
    ids = Ids()
    spawn = ids()
    fields = weapon_fields(name)
    fields.update({"rocketType": rocket_type, "mask": 1 << ZOMBIE_LAYER, "distance": distance, "radius": radius,
                   "rocket": {"template": projectile}, "spawnPos": {"ref": spawn}})
    # The launcher is a child of the attachment, its mount: after a shot it settles back onto it.
    pod = {"name": "Launcher", "layer": ATTACHMENT_LAYER, "transform": {"position": [0, 0.28, 0]},
           "components": [renderer(f"meshes/weapons/{mesh}", "materials/plain"), {"type": "RocketLauncher", "fields": fields}],
           "children": [marker("SpawnPos", spawn, spawn_at)]}
    return attachment(name, pod)


def spray(name, mesh, gun_type, effect_field, preset, sound_clip=None):
    """The flame thrower and the freezing spray: a nozzle, its jet, and the box its jet reaches."""
    ids = Ids()
    jet, reach, box, hiss = ids(), ids(), ids(), ids()
    fields = weapon_fields(name)
    fields.update({effect_field: {"ref": jet, "component": "ParticleSystem"}, "collidePos": {"ref": reach},
                   "boxCollider": {"ref": box, "component": "BoxCollider"}})
    if gun_type == "FireGun":
        fields["forceForZombie"] = 8
    if sound_clip:
        fields["audioSource"] = {"ref": hiss, "component": "AudioSource"}
    # The box searched is twice the collider's size: 3 m wide, 2.4 m high, 7 m long, starting just
    # ahead of the nozzle. The collider itself only carries the size and never meets anything.
    children = [
        effect("Jet", preset, (0, 0.02, 0.74), FORWARD, ident=jet, emitting=False),
        marker("Reach", reach, (0, 0.2, 4.2), components=[
            {"id": box, "type": "BoxCollider", "fields": {"enabled": False, "isTrigger": True, "size": [1.5, 1.2, 3.5]}}]),
    ]
    if sound_clip:
        children.append(sound("Hiss", sound_clip, hiss, loop=True, volume=0.5))
    nozzle = {"name": "Nozzle", "layer": ATTACHMENT_LAYER, "transform": {"position": [0, 0.24, 0.05]},
              "components": [renderer(f"meshes/weapons/{mesh}", "materials/plain"), {"type": gun_type, "fields": fields}],
              "children": children}
    return attachment(name, nozzle)


def electro_gun():
    ids = Ids()
    spawn = ids()
    fields = weapon_fields("WeaponElectroGun")
    fields.update({"ElectroParticle": {"template": "ElectroBall"}, "spawnPos": {"ref": spawn}})
    # The coil crackles a little while it waits, so the player sees it is charged.
    coil = {"name": "Coil", "layer": ATTACHMENT_LAYER, "transform": {"position": [0, 0.1, 0]},
            "components": [renderer("meshes/weapons/electro_gun", "materials/plain"), {"type": "ElectroGun", "fields": fields}],
            "children": [marker("SpawnPos", spawn, (0, 0.3, 0.8)),
                         effect("Crackle", "electro", (0, 0.52, 0), settings={"rateOverTime": 6, "bursts": [], "shapeRadius": 0.12})]}
    return attachment("WeaponElectroGun", coil)


def projectile(name, mesh, radius, thrust, behaviour, lifetime, children, drag=0.3, mass=1.0):
    """A body without gravity, pushed along its forward axis, with a trigger that meets what it flies into."""
    return {"object": {"name": name, "layer": PROJECTILE_LAYER, "components": [
        {"type": "Rigidbody", "fields": {"mass": mass, "drag": drag, "angularDrag": 0.5, "useGravity": False}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": radius}},
        {"type": "ConstantForce", "fields": {"relativeForce": [0, 0, thrust]}},
        behaviour,
        {"type": "Expiry", "fields": {"lifetime": lifetime}}],
        "children": ([{"name": "Body", "components": [renderer(f"meshes/weapons/{mesh}", "materials/plain")]}] if mesh else []) + children}}


def rocket():
    # Reaches about 50 m/s within half a second; a rocket that hits nothing goes after 4 s, far
    # beyond any target in the launcher's reach.
    return projectile("Rocket", "rocket", 0.25, 120, {"type": "Rocket", "fields": {
        "explosinParticle": {"template": "RocketExplosion"}, "force": 40, "forceForZombie": 60, "radius": 5,
        "mask": (1 << ZOMBIE_LAYER) | (1 << LOOSE_PROP_LAYER)}}, 4.0,
        [effect("Trail", "rocket_trail", (0, 0, -0.35), BACKWARD),
         effect("Flame", "turbo_flame", (0, 0, -0.34), BACKWARD, settings={"startSize": {"min": 0.12, "max": 0.2}}),
         sound("Whoosh", "rocket_launch", play=True, volume=0.6)])


def saw_disk():
    # It cuts through everything it meets, so only its time ends it: 2.5 s, about 60 m.
    return projectile("SawDisk", "saw_disk", 0.42, 90, {"type": "SawDisk", "fields": {"forceForZombie": 30}}, 2.5,
                      [effect("Sparks", "sparks", (0, 0, -0.3), BACKWARD, settings={"looping": True, "duration": 0.2,
                                                                                     "bursts": [{"time": 0, "count": 4}]}),
                       sound("Whine", "saw_disk", loop=True, play=True, volume=0.35)], drag=1.0, mass=2.0)


def electro_ball():
    # Slower than a rocket, so the player sees it roll out; it goes 1.5 s after its first contact,
    # or after 4 s if it meets nothing.
    return projectile("ElectroBall", None, 0.55, 30, {"type": "ElectroBall", "fields": {"force": 30, "forceForZombie": 30}}, 4.0,
                      [effect("Core", "electro_ball"), effect("Arcs", "electro", settings={"shapeRadius": 0.45}),
                       sound("Zap", "electro_ball", play=True, volume=0.6)], drag=0.5)


def rocket_explosion():
    """Left where a rocket burst: fire, then smoke that clears, and the bang; it goes once they end."""
    return {"object": {"name": "RocketExplosion", "layer": PROJECTILE_LAYER, "components": [
        {"type": "ParticleSystem", "fields": {"preset": "particles/explosion", "playOnAwake": True}},
        {"type": "AudioSource", "fields": {"clip": "sounds/explosion", "loop": False, "playOnAwake": True, "volume": 0.9, "spatialBlend": 1.0}},
        {"type": "Expiry", "fields": {"whenEffectsEnd": True, "lifetime": 5}}],
        "children": [effect("Smoke", "blast_smoke", (0, 0.5, 0))]}}


def templates():
    return {
        "WeaponMachineGun": machine_gun(),
        # Rockets: targets 4 to 24 m ahead; saw disks, which fly level, 4 to 20 m.
        "WeaponRocketLauncher": launcher("WeaponRocketLauncher", "rocket_pod", "Rocket", "Rocket", 14, 10, (0, 0.05, 0.75)),
        # A disk flies level from where it leaves, so it leaves low: at a zombie's chest from a car's roof.
        "WeaponSawLauncher": launcher("WeaponSawLauncher", "saw_launcher", "Disk", "SawDisk", 12, 8, (0, -0.15, 0.85)),
        "WeaponFlameThrower": spray("WeaponFlameThrower", "flame_thrower", "FireGun", "fireParticle", "flame_jet"),
        "WeaponFreezeSpray": spray("WeaponFreezeSpray", "freeze_spray", "FreezeGun", "IceParticle", "frost_spray", "frost_spray"),
        "WeaponElectroGun": electro_gun(),
        "Rocket": rocket(),
        "SawDisk": saw_disk(),
        "ElectroBall": electro_ball(),
        "RocketExplosion": rocket_explosion(),
    }


def files():
    out = {}
    for name, data in templates().items():
        out[f"templates/{name}.json"] = data
    for name, data in meshes().items():
        out[f"meshes/weapons/{name}.json"] = data
    for name, data in PARTICLES.items():
        out[f"particles/{name}.json"] = data
    for name, data in SOUNDS.items():
        out[f"sounds/{name}.json"] = data
    return out


def main():
    return generator_main(__doc__, files, sys.argv[0])


if __name__ == "__main__":
    sys.exit(main())
