#!/usr/bin/env python3
"""Writes the zombie template, the humanoid figure made a zombie, and its blood decal.

    python3 tools/humanoid/zombie_template.py            # rewrites the files in place
    python3 tools/humanoid/zombie_template.py --check    # exit 1 if a checked-in file differs

It writes content/templates/Zombie.json and content/templates/BloodDecal.json. The zombie is the
humanoid of humanoid_template.py on the zombie layer, with the trigger capsule the car and the
weapons find it by, its voices, the four effects of its deaths, a shadow, the frozen look and a
Zombie behaviour that sleeps until the car's activation volume reaches it. The push of a death
goes to the ragdoll's hips, the body that carries the others along.
"""
import argparse
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import humanoid_template as humanoid  # noqa: E402

ROOT = humanoid.ROOT
K = humanoid.K

# Object ids above the humanoid's own (bones from 1, skin 100, ragdoll 200 and its limbs).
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


def r(v):
    return round(v, 4)


def effect(field, name, preset, active):
    obj = {"id": EFFECT_IDS[field], "name": name, "transform": {"position": [0, r(1.0 * K), 0]},
           "components": [{"type": "ParticleSystem", "fields": {"preset": preset, "playOnAwake": False}}]}
    if not active:
        obj["active"] = False
    return obj


def zombie():
    data = humanoid.build()
    root = data["object"]
    root["id"] = ROOT_ID
    root["name"] = "Zombie"
    root["layer"] = "Zombie"
    for component in root["components"]:
        if component["type"] == "NavMeshAgent":
            # Slower than the car at any speed worth the name; the zombie turns itself.
            component["fields"].update({"speed": 2.4, "updateRotation": False})
    root["components"] += [
        {"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": r(0.4 * K), "height": r(1.8 * K),
                                               "direction": 1, "center": [0, r(0.9 * K), 0]}},
        {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 1.0, "minDistance": 2.0,
                                           "maxDistance": 60.0}},
        {"type": "Zombie", "fields": {
            "rb": {"ref": humanoid.limb_id("hips"), "component": "Rigidbody"},
            "blood": {"ref": EFFECT_IDS["blood"], "component": "ParticleSystem"},
            "fire": {"ref": EFFECT_IDS["fire"], "component": "ParticleSystem"},
            "electro": {"ref": EFFECT_IDS["electro"], "component": "ParticleSystem"},
            "Ice": {"ref": EFFECT_IDS["Ice"], "component": "ParticleSystem"},
            "strength": 0.9,
            "damage": 5,
            "colliders": {"ref": humanoid.RAGDOLL_ID},
            "bloods": [{"template": "BloodDecal"}],
            "bloodSpawnPos": {"ref": BLOOD_POS_ID},
            "navMeshAgent": {"ref": ROOT_ID, "component": "NavMeshAgent"},
            "curSkin": {"ref": humanoid.SKIN_ID},
            "shadow": {"ref": SHADOW_ID},
            "SkinVariant": [],
            "zombieType": "Simple",
            "sounds": ["sounds/zombie1", "sounds/zombie2", "sounds/zombie3"],
            "FreezedMaterial": "materials/zombie_frozen",
            "particleTypeStandart": "Blood"}},
    ]
    for child in root["children"]:
        if child["name"] == "Skin":
            child["components"][0]["fields"]["sharedMaterial"] = "materials/zombie_skin"
    root["children"] += [effect(*entry) for entry in EFFECTS]
    root["children"] += [
        {"id": SHADOW_ID, "name": "Shadow", "transform": {"position": [0, 0.02, 0]}, "components": [
            {"type": "Decal", "fields": {"size": [r(0.8 * K), r(0.8 * K)], "color": [0, 0, 0, 0.45]}}]},
        {"id": BLOOD_POS_ID, "name": "BloodSpawnPos", "transform": {"position": [0, 0.02, 0]}},
    ]
    return data


def blood_decal():
    return {"object": {"name": "BloodDecal", "components": [
        {"type": "Decal", "fields": {"size": [1.6, 1.6], "color": [0.45, 0.02, 0.02, 0.9]}}]}}


def dump(data):
    return json.dumps(data, indent=2, ensure_ascii=False) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only compare with the checked-in files")
    args = parser.parse_args()
    files = {ROOT / "templates" / "Zombie.json": dump(zombie()),
             ROOT / "templates" / "BloodDecal.json": dump(blood_decal())}
    stale = 0
    for path, text in files.items():
        if args.check:
            if not path.exists() or path.read_text() != text:
                print(f"{path} is out of date; run {sys.argv[0]}", file=sys.stderr)
                stale = 1
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return stale


if __name__ == "__main__":
    sys.exit(main())
