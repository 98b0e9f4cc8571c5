#!/usr/bin/env python3
"""Writes the five zombie kinds' templates, their figures and voices, and the marks their deaths leave.

    python3 tools/humanoid/zombie_template.py            # rewrites the files in place
    python3 tools/humanoid/zombie_template.py --check    # exit 1 if a checked-in file differs

Each kind is the humanoid of humanoid_template.py built and dressed its own way (a mesh of its own
from the "humanoid" generator, meshes/zombie_<kind>*.json) on the zombie layer, with the trigger
capsule the car and the weapons find it by, its voices (sounds/zombie_<kind>*.json), the four
effects of its deaths, a shadow, the frozen look and a Zombie behaviour. Beside them, the spawn
point template (templates/ZombieDot.json) that a level's placement tool turns placed zombies into. The push of a death goes
to the ragdoll's hips, the body that carries the others along.

A zombie stands asleep until the car's activation volume reaches it: it shambles on the spot, but
its agent and voice stay off, so a level full of zombies costs no path planning until the car is
near. The kinds that grab the car carry a ZombieHand on the right forearm of the ragdoll.

The Boss and the Simple draw one of their skins when they are made, and as with the voices the
last entry of a list of two or more is never drawn; each lists three looks so that two are seen
and the third stays a spare that only a shorter list would bring out.
"""
import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "common"))
import content_writer  # noqa: E402
import humanoid_template as humanoid  # noqa: E402

r = humanoid.r

# Object ids above the humanoid's own (bones from 1, skins from 100, ragdoll 200 and its limbs).
EFFECT_IDS = {"blood": 300, "fire": 301, "electro": 302, "Ice": 303}
ROOT_ID = 400
SHADOW_ID = 310
BLOOD_POS_ID = 311
EFFECTS = [
    # field, object name, preset, starts active
    ("blood", "Blood", "particles/blood", True),
    ("fire", "Fire", "particles/fire", True),
    ("electro", "Electro", "particles/electro", False),
    ("Ice", "Ice", "particles/ice_shatter", False),
]
# One hand grabs: a body dragged by one arm trails behind the car as a body does, and in a crowd
# every hinge hooked on is one more corpse the physics keeps awake for seconds.
HANDS = ("lower_arm_r",)
SHOES = [0.12, 0.1, 0.09]

# A look: the figure's clothes and skin as vertex colours (the body's material is white).
# skin, shirt, trousers, sleeves (0 bare, 1 short, 2 long), shorts
LOOKS = {
    "runner": ([0.62, 0.66, 0.55], [0.85, 0.42, 0.12], [0.2, 0.22, 0.28], 0, True),
    "toxic": ([0.35, 0.78, 0.2], [0.55, 0.6, 0.25], [0.3, 0.36, 0.18], 1, False),
    "boss1": ([0.5, 0.46, 0.48], [0.3, 0.12, 0.1], [0.16, 0.16, 0.18], 0, False),
    "boss2": ([0.44, 0.5, 0.42], [0.12, 0.14, 0.3], [0.24, 0.2, 0.14], 0, False),
    "boss3": ([0.52, 0.44, 0.4], [0.28, 0.28, 0.28], [0.12, 0.12, 0.12], 0, False),
    "simple1": ([0.55, 0.62, 0.5], [0.45, 0.5, 0.62], [0.28, 0.3, 0.42], 2, False),
    "simple2": ([0.6, 0.58, 0.5], [0.72, 0.68, 0.6], [0.38, 0.3, 0.22], 1, False),
    "simple3": ([0.5, 0.56, 0.52], [0.35, 0.45, 0.3], [0.3, 0.3, 0.3], 2, False),
    "jumper": ([0.66, 0.6, 0.62], [0.55, 0.12, 0.45], [0.15, 0.15, 0.15], 1, True),
}

# The kinds, one row each:
#   template, zombieType, build (height, bulk, legs), looks (the first is the figure's own; more
#   than one are skin variants), strength (share of the car's speed that survives ramming it),
#   damage (health the car loses), agent (speed, acceleration), grabs the car, voices
#   (pitch, formant, duration), material
KINDS = [
    ("ZombieRunner", "Runer", (1.74, 0.8, 1.08), ["runner"], 0.92, 4, (7.5, 18.0), False,
     [(150, 900, 0.6), (170, 1000, 0.5), (135, 820, 0.7)], "materials/zombie_body"),
    ("ZombieToxic", "Toxic", (1.76, 1.05, 1.0), ["toxic"], 0.86, 8, (2.2, 8.0), False,
     [(75, 380, 1.4), (65, 340, 1.7), (90, 420, 1.2)], "materials/zombie_toxic"),
    ("ZombieBoss", "Boss", (2.35, 1.6, 1.0), ["boss1", "boss2", "boss3"], 0.55, 20, (2.0, 6.0), True,
     [(45, 260, 1.9), (40, 230, 2.2), (52, 300, 1.7)], "materials/zombie_body"),
    ("ZombieSimple", "Simple", (1.78, 1.0, 1.0), ["simple1", "simple2", "simple3"], 0.9, 5, (2.4, 8.0), True,
     [(85, 600, 1.2), (70, 480, 1.6), (110, 750, 0.9)], "materials/zombie_body"),
    ("ZombieJumper", "Jumper", (1.95, 0.85, 1.3), ["jumper"], 0.86, 7, (3.8, 12.0), True,
     [(120, 700, 0.8), (135, 780, 0.7), (105, 640, 0.9)], "materials/zombie_body"),
]
# The marks a death leaves, drawn among all of a kind's: blood splashed round or smeared along,
# and the toxic one's green ooze.
MARKS = {
    "BloodDecal": {"size": [2.2, 2.2], "color": [0.45, 0.02, 0.02, 0.95]},
    "BloodSmear": {"size": [1.3, 3.0], "color": [0.36, 0.02, 0.02, 0.92], "sprite": "kSmoke"},
    "ToxicOoze": {"size": [2.4, 2.4], "color": [0.3, 0.66, 0.06, 0.95]},
}
BLOODS = {"ZombieToxic": ["ToxicOoze"]}
RED = ["BloodDecal", "BloodSmear"]
SEED_BASE = {"ZombieRunner": 100, "ZombieToxic": 110, "ZombieBoss": 120, "ZombieSimple": 130, "ZombieJumper": 140}


def snake(template):
    return template[len("Zombie"):].lower()


def mesh_name(template, look, looks):
    return f"zombie_{snake(template)}" + (str(looks.index(look) + 1) if len(looks) > 1 else "")


# The far figure: the same skeleton and clothes with the fewest segments and rings the generator
# allows, so it keeps its pose and skin (boxes would have to stand in a T-pose) at under a third
# of the triangles: a horde of 300 in view is mostly far figures, each drawn twice (its shadow too).
LOD_DISTANCE = 25
LOD_SEGMENTS = 3
LOD_RINGS = 1


def mesh(build, look):
    height, bulk, legs = build
    skin, shirt, trousers, sleeves, shorts = LOOKS[look]
    params = {"generator": "humanoid", "height": height, "segments": 5, "blend": 0.2, "bulk": bulk, "legs": legs,
              "skin": skin, "shirt": shirt, "trousers": trousers, "shoes": SHOES, "sleeves": sleeves,
              "shorts": shorts}
    params["lod"] = {"distance": LOD_DISTANCE, **params, "segments": LOD_SEGMENTS, "rings": LOD_RINGS}
    return params


def effect(fig, field, name, preset, active):
    obj = {"id": EFFECT_IDS[field], "name": name, "transform": {"position": [0, fig.length(1.0), 0]},
           "components": [{"type": "ParticleSystem", "fields": {"preset": preset, "playOnAwake": False}}]}
    if not active:
        obj["active"] = False
    return obj


def voice(template, n, pitch, formant, duration):
    return {"synth": "zombie_voice", "seed": SEED_BASE[template] + n, "pitch": pitch, "formant": formant,
            "duration": duration, "volume": 0.8}


def zombie(template, kind, build, looks, strength, damage, agent, grabs, voices, material):
    meshes = [mesh_name(template, look, looks) for look in looks]
    fig = humanoid.Build(meshes[0], mesh(build, looks[0]))
    data = humanoid.build(fig)
    root = data["object"]
    root["id"] = ROOT_ID
    root["name"] = template
    root["layer"] = "Zombie"
    height, bulk, _ = build
    speed, acceleration = agent
    for component in root["components"]:
        if component["type"] == "NavMeshAgent":
            # Asleep until the car comes near; the zombie turns itself.
            component["fields"].update({"enabled": False, "speed": speed, "acceleration": acceleration, "updateRotation": False})
    variants = len(looks) > 1
    skin_ids = [humanoid.SKIN_ID + i for i in range(len(looks))]
    root["components"] += [
        {"type": "CapsuleCollider", "fields": {
            "isTrigger": True, "radius": r(0.4 * bulk * fig.k), "height": r(height),
            "direction": 1, "center": [0, r(height / 2), 0]}},
        {"type": "AudioSource", "fields": {
            "enabled": False, "playOnAwake": False, "spatialBlend": 1.0, "minDistance": 2.0, "maxDistance": 60.0}},
        {"type": "Zombie", "fields": {
            "rb": {"ref": humanoid.limb_id("hips"), "component": "Rigidbody"},
            "blood": {"ref": EFFECT_IDS["blood"], "component": "ParticleSystem"},
            "fire": {"ref": EFFECT_IDS["fire"], "component": "ParticleSystem"},
            "electro": {"ref": EFFECT_IDS["electro"], "component": "ParticleSystem"},
            "Ice": {"ref": EFFECT_IDS["Ice"], "component": "ParticleSystem"},
            "strength": strength,
            "damage": damage,
            "colliders": {"ref": humanoid.RAGDOLL_ID},
            "bloods": [{"template": mark} for mark in BLOODS.get(template, RED)],
            "bloodSpawnPos": {"ref": BLOOD_POS_ID},
            "navMeshAgent": {"ref": ROOT_ID, "component": "NavMeshAgent"},
            "shadow": {"ref": SHADOW_ID},
            "SkinVariant": [{"ref": i} for i in skin_ids] if variants else [],
            "zombieType": kind,
            "sounds": [f"sounds/zombie_{snake(template)}{n + 1}" for n in range(len(voices))],
            "FreezedMaterial": "materials/zombie_frozen",
            "particleTypeStandart": "Blood"}},
    ]
    # With skins to draw from, the drawn one becomes the zombie's skin as it is made.
    if not variants:
        root["components"][-1]["fields"]["curSkin"] = {"ref": humanoid.SKIN_ID}
    children = []
    for child in root["children"]:
        if child["name"] == "Skin":
            for n, (object_id, name) in enumerate(zip(skin_ids, meshes)):
                skin = humanoid.skin_object(humanoid.Build(name, mesh(build, looks[n])), object_id,
                                            "Skin" if n == 0 else f"Skin{n + 1}", material)
                if variants:
                    skin["active"] = False
                children.append(skin)
            continue
        if child["name"] == "colliders":
            # The dead lie on a layer of their own: the car's wheels never take a body for ground,
            # and a pile of bodies does not collide limb with limb, which a horde cannot afford.
            child["layer"] = "Ragdoll"
            for part in child["children"]:
                part["layer"] = "Ragdoll"
                if grabs and part["name"] in HANDS:
                    part["components"].append({"type": "ZombieHand"})
        children.append(child)
    root["children"] = children
    root["children"] += [effect(fig, *entry) for entry in EFFECTS]
    root["children"] += [
        {"id": SHADOW_ID, "name": "Shadow", "transform": {"position": [0, 0.02, 0]}, "components": [
            {"type": "Decal", "fields": {"size": [r(0.8 * bulk * fig.k), r(0.8 * bulk * fig.k)],
                                         "color": [0, 0, 0, 0.45]}}]},
        {"id": BLOOD_POS_ID, "name": "BloodSpawnPos", "transform": {"position": [0, 0.02, 0]}},
    ]
    return data


def mark(name):
    # A zombie lays its decal down turned 90 degrees about the horizontal, as a mark drawn upright
    # is laid on the ground; the splat itself lies in its object's flat plane, so it is turned
    # back by as much and lies flat, scaled on the ground by the copy's scale.
    return {"object": {"name": name, "children": [
        {"name": "Splat", "transform": {"rotation": [-90, 0, 0]}, "components": [
            {"type": "Decal", "fields": dict(MARKS[name])}]}]}}


# A spawn point's trigger: small, and on a layer that only the car's activation volume meets, so
# the point draws once as the car comes within reach and never for the car's body, a zombie
# walking past or a prop rolling over it; its zombie then stands up well ahead of the wheels.
DOT_RADIUS = 0.5


def spawn_dot():
    """The spawn point a level's placement tool puts where a zombie was placed by hand; the tool
    fills in which zombie it makes."""
    return {"object": {"name": "ZombieDot", "layer": "ZombieDot", "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": DOT_RADIUS, "center": [0, 1.0, 0]}},
        {"type": "ZombieSpawnDot"}]}}


def files():
    out = {f"templates/{name}.json": mark(name) for name in MARKS}
    out["templates/ZombieDot.json"] = spawn_dot()
    out.update({
           # The clothes are in the vertex colours; the material only gives the surface.
           "materials/zombie_body.json": {"color": [1, 1, 1, 1], "smoothness": 0.08},
           # The toxic one glows faintly green even in the shade, so it reads as poison at a glance.
           "materials/zombie_toxic.json": {"color": [1, 1, 1, 1], "emission": [0.05, 0.16, 0.02],
                                           "smoothness": 0.35}})
    for row in KINDS:
        template, _, build, looks, *_, voices, _ = row
        out[f"templates/{template}.json"] = zombie(*row)
        for look in looks:
            out[f"meshes/{mesh_name(template, look, looks)}.json"] = mesh(build, look)
        for n, v in enumerate(voices):
            out[f"sounds/zombie_{snake(template)}{n + 1}.json"] = voice(template, n, *v)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only compare with the checked-in files")
    args = parser.parse_args()
    return content_writer.write_or_check(files(), args.check, sys.argv[0])


if __name__ == "__main__":
    sys.exit(main())
