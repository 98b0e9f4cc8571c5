#!/usr/bin/env python3
"""Writes the humanoid template: a skinned figure that walks the navigation mesh, with its
animation states and a ragdoll.

    python3 tools/humanoid/humanoid_template.py            # rewrites the file in place
    python3 tools/humanoid/humanoid_template.py --check    # exit 1 if the checked-in file differs

It writes content/templates/Humanoid.json. The skeleton is spelled out in the file (rather than
built when the figure wakes) so that the ragdoll's limbs can name the bones they carry; the bone
positions are the bind pose of the "humanoid" mesh generator, scaled to meshes/humanoid's height,
and a test checks that they agree.

The animation states, by the value of the "State" parameter:
    0 idle, 1 walk, 2 run, 3 crawl, 4 lunge, 5 attack, 10 sprint (a flat-out run).
"""
import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2] / "content"
HEIGHT = json.loads((ROOT / "meshes" / "humanoid.json").read_text())["height"]
K = HEIGHT / 1.8

# The generator's joints for a 1.8 m figure: name, parent, position. Left is -X.
JOINTS = [
    ("hips", None, (0.0, 0.95, 0.0)), ("spine", "hips", (0.0, 1.05, 0.0)),
    ("chest", "spine", (0.0, 1.25, 0.0)), ("neck", "chest", (0.0, 1.50, 0.0)),
    ("head", "neck", (0.0, 1.58, 0.0)),
    ("upper_arm_l", "chest", (-0.19, 1.45, 0.0)), ("lower_arm_l", "upper_arm_l", (-0.47, 1.45, 0.0)),
    ("hand_l", "lower_arm_l", (-0.73, 1.45, 0.0)),
    ("upper_arm_r", "chest", (0.19, 1.45, 0.0)), ("lower_arm_r", "upper_arm_r", (0.47, 1.45, 0.0)),
    ("hand_r", "lower_arm_r", (0.73, 1.45, 0.0)),
    ("upper_leg_l", "hips", (-0.1, 0.92, 0.0)), ("lower_leg_l", "upper_leg_l", (-0.1, 0.50, 0.0)),
    ("foot_l", "lower_leg_l", (-0.1, 0.08, 0.0)),
    ("upper_leg_r", "hips", (0.1, 0.92, 0.0)), ("lower_leg_r", "upper_leg_r", (0.1, 0.50, 0.0)),
    ("foot_r", "lower_leg_r", (0.1, 0.08, 0.0)),
]
AT = {name: at for name, _, at in JOINTS}
PARENT = {name: parent for name, parent, _ in JOINTS}

STATES = [
    # name, clip, value, speed, stride, arm swing
    ("idle", "idle", 0, 1.0, 1.0, 1.0),
    ("walk", "walk", 1, 1.0, 1.0, 1.0),
    ("run", "run", 2, 1.0, 1.0, 1.0),
    ("crawl", "crawl", 3, 1.0, 1.0, 1.0),
    ("lunge", "lunge", 4, 1.0, 1.0, 1.0),
    ("attack", "attack", 5, 1.0, 1.0, 1.0),
    ("sprint", "run", 10, 1.35, 1.3, 1.4),
]

# The ragdoll's limbs, parents first: the bone, the shape (relative to the bone's joint, in metres
# of the 1.8 m figure), the mass, the joint to the parent limb (twist axis, swing limit, twist
# limit; the twist axis runs along the limb).
LIMBS = [
    ("hips", {"box": (0.34, 0.22, 0.22), "center": (0, 0, 0)}, 12.0, None),
    ("chest", {"box": (0.38, 0.45, 0.22), "center": (0, 0.02, 0)}, 20.0, ("hips", (0, 1, 0), 25, 15)),
    ("head", {"sphere": 0.12, "center": (0, 0.1, 0)}, 5.0, ("chest", (0, 1, 0), 35, 40)),
    ("upper_arm_l", {"capsule": (0.055, 0.36, 0), "center": (-0.14, 0, 0)}, 2.5, ("chest", (-1, 0, 0), 70, 30)),
    ("lower_arm_l", {"capsule": (0.05, 0.44, 0), "center": (-0.2, 0, 0)}, 2.0, ("upper_arm_l", (-1, 0, 0), 60, 10)),
    ("upper_arm_r", {"capsule": (0.055, 0.36, 0), "center": (0.14, 0, 0)}, 2.5, ("chest", (1, 0, 0), 70, 30)),
    ("lower_arm_r", {"capsule": (0.05, 0.44, 0), "center": (0.2, 0, 0)}, 2.0, ("upper_arm_r", (1, 0, 0), 60, 10)),
    ("upper_leg_l", {"capsule": (0.08, 0.5, 1), "center": (0, -0.21, 0)}, 8.0, ("hips", (0, -1, 0), 50, 15)),
    ("lower_leg_l", {"capsule": (0.065, 0.5, 1), "center": (0, -0.23, 0)}, 5.0, ("upper_leg_l", (0, -1, 0), 55, 5)),
    ("upper_leg_r", {"capsule": (0.08, 0.5, 1), "center": (0, -0.21, 0)}, 8.0, ("hips", (0, -1, 0), 50, 15)),
    ("lower_leg_r", {"capsule": (0.065, 0.5, 1), "center": (0, -0.23, 0)}, 5.0, ("upper_leg_r", (0, -1, 0), 55, 5)),
]


def r(v):
    return round(v, 4)


def scaled(v):
    return [r(c * K) for c in v]


# Object ids: the bones in joint order from 1, the skin 100, the ragdoll 200 and its limbs after it.
SKIN_ID = 100
RAGDOLL_ID = 200


def bone_id(name):
    return 1 + [j[0] for j in JOINTS].index(name)


def limb_id(name):
    return RAGDOLL_ID + 1 + [l[0] for l in LIMBS].index(name)


def skeleton():
    """The bones as nested objects, each at its bind position relative to its parent."""
    made = {}
    root = None
    for name, parent, at in JOINTS:
        base = AT[parent] if parent else (0.0, 0.0, 0.0)
        obj = {"id": bone_id(name), "name": name,
               "transform": {"position": scaled(tuple(a - b for a, b in zip(at, base)))}}
        made[name] = obj
        if parent:
            made[parent].setdefault("children", []).append(obj)
        else:
            root = obj
    return root


def limb(name, shape, mass, joint):
    components = [{"type": "Rigidbody", "fields": {"mass": mass, "drag": 0.05, "angularDrag": 0.6}}]
    center = scaled(shape["center"])
    if "box" in shape:
        components.append({"type": "BoxCollider", "fields": {"size": scaled(shape["box"]), "center": center}})
    elif "sphere" in shape:
        components.append({"type": "SphereCollider", "fields": {"radius": r(shape["sphere"] * K), "center": center}})
    else:
        radius, height, direction = shape["capsule"]
        components.append({"type": "CapsuleCollider", "fields": {"radius": r(radius * K), "height": r(height * K),
                                                                 "direction": direction, "center": center}})
    if joint:
        parent, axis, swing, twist = joint
        swing_axis = [0, 0, 1] if axis[1] != 0 else [0, 1, 0]
        components.append({"type": "CharacterJoint", "fields": {
            "connectedBody": {"ref": limb_id(parent), "component": "Rigidbody"}, "axis": list(axis),
            "swingAxis": swing_axis, "swing1Limit": swing, "swing2Limit": swing,
            "lowTwistLimit": -twist, "highTwistLimit": twist}})
    return {"id": limb_id(name), "name": name, "transform": {"position": scaled(AT[name])}, "components": components}


def build():
    bone_refs = [{"ref": bone_id(name)} for name, _, _ in JOINTS]
    skin = {"id": SKIN_ID, "name": "Skin", "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"mesh": "meshes/humanoid", "sharedMaterial": "materials/plain",
                                                   "rootBone": {"ref": bone_id("hips")}, "bones": bone_refs}}]}
    ragdoll = {"id": RAGDOLL_ID, "name": "colliders", "active": False, "components": [
        {"type": "Ragdoll", "fields": {"limbs": [
            {"body": {"ref": limb_id(name), "component": "Rigidbody"}, "bone": {"ref": bone_id(name)}}
            for name, _, _, _ in LIMBS]}}],
        "children": [limb(*entry) for entry in LIMBS]}
    states = [{"name": n, "clip": c, "parameterValue": v, "speed": s, "stride": st, "armSwing": a}
              for n, c, v, s, st, a in STATES]
    root = {"name": "Humanoid", "components": [
        {"type": "Animator", "fields": {"states": states, "parameterName": "State", "blendTime": 0.25,
                                        "renderer": {"ref": SKIN_ID, "component": "SkinnedMeshRenderer"}}},
        {"type": "NavMeshAgent", "fields": {"speed": 3.2, "acceleration": 10, "angularSpeed": 360, "radius": 0.35,
                                            "height": 1.8, "updateRotation": True}}],
        "children": [skeleton(), skin, ragdoll]}
    return {"object": root}


def dump(data):
    return json.dumps(data, indent=2, ensure_ascii=False) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only compare with the checked-in file")
    args = parser.parse_args()
    path = ROOT / "templates" / "Humanoid.json"
    text = dump(build())
    if args.check:
        if not path.exists() or path.read_text() != text:
            print(f"{path} is out of date; run {sys.argv[0]}", file=sys.stderr)
            return 1
        return 0
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
