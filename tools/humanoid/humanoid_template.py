#!/usr/bin/env python3
"""Writes the humanoid template: a skinned figure that walks the navigation mesh, with its
animation states and a ragdoll.

    python3 tools/humanoid/humanoid_template.py            # rewrites the file in place
    python3 tools/humanoid/humanoid_template.py --check    # exit 1 if the checked-in file differs

It writes content/templates/Humanoid.json. The skeleton is spelled out in the file (rather than
built when the figure wakes) so that the ragdoll's limbs can name the bones they carry; the bone
positions are the bind pose of the "humanoid" mesh generator, scaled to the mesh's height and
reshaped by its build (bulk, legs) as the generator does, and a test checks that they agree.
Other figures (the zombie kinds) are built on the same skeleton from meshes of their own.

The animation states, by the value of the "State" parameter:
    0 idle, 1 walk, 2 run, 3 crawl, 4 lunge, 5 attack, 10 sprint (a flat-out run).
"""
import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2] / "content"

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
PARENT = {name: parent for name, parent, _ in JOINTS}
# As the generator: below the hip line the legs stretch, above it the body rides up with them; a
# bulkier figure sets its shoulders and hips apart.
HIP_LINE = 0.92
SHOULDER = 0.19


class Build:
    """A figure's proportions as its mesh file gives them to the generator."""

    def __init__(self, mesh, params=None):
        self.mesh = mesh
        if params is None:
            params = json.loads((ROOT / "meshes" / f"{mesh}.json").read_text())
        self.height = params["height"]
        self.bulk = params.get("bulk", 1.0)
        self.legs = params.get("legs", 1.0)
        self.k = self.height / (1.8 + HIP_LINE * (self.legs - 1.0))

    def reshape(self, name, at):
        x, y, z = at
        if name.startswith(("upper_arm", "lower_arm", "hand")):
            x += (-1 if x < 0 else 1) * SHOULDER * (self.bulk - 1.0)
        if name.startswith(("upper_leg", "lower_leg", "foot")):
            x *= self.bulk
        y = y * self.legs if y <= HIP_LINE else y + HIP_LINE * (self.legs - 1.0)
        return (x, y, z)

    def at(self, name):
        return self.reshape(name, dict((j[0], j[2]) for j in JOINTS)[name])

    def scaled(self, v):
        return [r(c * self.k) for c in v]

    def length(self, v):
        return r(v * self.k)


HUMANOID = Build("humanoid")
K = HUMANOID.k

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


# Object ids: the bones in joint order from 1, the skin 100, the ragdoll 200 and its limbs after it.
SKIN_ID = 100
RAGDOLL_ID = 200


def bone_id(name):
    return 1 + [j[0] for j in JOINTS].index(name)


def limb_id(name):
    return RAGDOLL_ID + 1 + [l[0] for l in LIMBS].index(name)


def skeleton(fig):
    """The bones as nested objects, each at its bind position relative to its parent."""
    made = {}
    root = None
    for name, parent, _ in JOINTS:
        at = fig.at(name)
        base = fig.at(parent) if parent else (0.0, 0.0, 0.0)
        obj = {"id": bone_id(name), "name": name,
               "transform": {"position": fig.scaled(tuple(a - b for a, b in zip(at, base)))}}
        made[name] = obj
        if parent:
            made[parent].setdefault("children", []).append(obj)
        else:
            root = obj
    return root


def limb(fig, name, shape, mass, joint):
    # The limbs follow the mesh's build: girth with the bulk, the legs' length with the legs.
    leg = name.startswith(("upper_leg", "lower_leg"))
    stretch = fig.legs if leg else 1.0
    cx, cy, cz = shape["center"]
    center = fig.scaled((cx, cy * stretch, cz))
    # Heavier with its size, but short of its volume: a body several times the car's limb weight
    # would stop the car dead on its own, and the braking is the zombie's strength's to give.
    mass = r(mass * fig.bulk * stretch * fig.k / K) if fig is not HUMANOID else mass
    # A body at rest sleeps until something reaches it: a horde's dead stop costing once they lie still.
    components = [{"type": "Rigidbody", "fields": {"mass": mass, "drag": 0.05, "angularDrag": 0.6, "sleepThreshold": 0.4}}]
    if "box" in shape:
        bx, by, bz = shape["box"]
        components.append({"type": "BoxCollider", "fields": {"size": fig.scaled((bx * fig.bulk, by, bz * fig.bulk)),
                                                             "center": center}})
    elif "sphere" in shape:
        components.append({"type": "SphereCollider", "fields": {"radius": fig.length(shape["sphere"]), "center": center}})
    else:
        radius, height, direction = shape["capsule"]
        components.append({"type": "CapsuleCollider", "fields": {
            "radius": fig.length(radius * fig.bulk), "height": fig.length(height * stretch),
            "direction": direction, "center": center}})
    if joint:
        parent, axis, swing, twist = joint
        swing_axis = [0, 0, 1] if axis[1] != 0 else [0, 1, 0]
        components.append({"type": "CharacterJoint", "fields": {
            "connectedBody": {"ref": limb_id(parent), "component": "Rigidbody"}, "axis": list(axis),
            "swingAxis": swing_axis, "swing1Limit": swing, "swing2Limit": swing,
            "lowTwistLimit": -twist, "highTwistLimit": twist}})
    return {"id": limb_id(name), "name": name, "transform": {"position": fig.scaled(fig.at(name))},
            "components": components}


def skin_object(fig, object_id, name, material):
    """A skin over the skeleton; figures with several looks share the bones."""
    bone_refs = [{"ref": bone_id(bone)} for bone, _, _ in JOINTS]
    return {"id": object_id, "name": name, "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"mesh": f"meshes/{fig.mesh}", "sharedMaterial": material,
                                                   "rootBone": {"ref": bone_id("hips")}, "bones": bone_refs}}]}


def build(fig=HUMANOID):
    skin = skin_object(fig, SKIN_ID, "Skin", "materials/plain")
    ragdoll = {"id": RAGDOLL_ID, "name": "colliders", "active": False, "components": [
        {"type": "Ragdoll", "fields": {"limbs": [
            {"body": {"ref": limb_id(name), "component": "Rigidbody"}, "bone": {"ref": bone_id(name)}}
            for name, _, _, _ in LIMBS]}}],
        "children": [limb(fig, *entry) for entry in LIMBS]}
    states = [{"name": n, "clip": c, "parameterValue": v, "speed": s, "stride": st, "armSwing": a}
              for n, c, v, s, st, a in STATES]
    root = {"name": "Humanoid", "components": [
        {"type": "Animator", "fields": {"states": states, "parameterName": "State", "blendTime": 0.25,
                                        "renderer": {"ref": SKIN_ID, "component": "SkinnedMeshRenderer"}}},
        {"type": "NavMeshAgent", "fields": {"speed": 3.2, "acceleration": 10, "angularSpeed": 360,
                                            "radius": r(0.35 * fig.bulk * fig.k / K), "height": r(1.8 * fig.k / K),
                                            "updateRotation": True}}],
        "children": [skeleton(fig), skin, ragdoll]}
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
