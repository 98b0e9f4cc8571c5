#!/usr/bin/env python3
"""Writes the CarTest scene: a test track for driving a car with the keyboard or the on-screen
buttons, and the heads-up display's gauge faces and button icons that the levels share.

    python3 tools/cars/car_test_scene.py            # rewrites the files in place
    python3 tools/cars/car_test_scene.py --check    # exit 1 if a checked-in file differs

Zombies stand on the road ahead of the start, and the rig switches the car's weapon between the
six kinds and its level (Q and Z, or the buttons at the top), stands the zombies again (X) and
strikes the car a blow (H), so its armour breaks off. The car is Car1 unless the program was asked
for another (--car). The track runs north from the start: bumps, a hill (slope up, plateau, slope
down), a jump ramp and a toxic patch (layer 19), on a wide flat ground with room to turn.

It also writes CarLineup: every car parked side by side, each in another of its paints with all
its armour, weapons and turbo fitted, struck a blow every so often so the plates break off in
turn. It writes content/scenes/CarTest.json, content/scenes/CarLineup.json,
content/meshes/track/*.json and content/sprites/hud_*.json.
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "common"))
from content_writer import Ids, generator_main  # noqa: E402

CAR = "Car1"

# The weapon attachments the rig can fit, each with the term that names it on the screen.
WEAPON_KINDS = [
    ("WeaponMachineGun", "Machine gun"),
    ("WeaponRocketLauncher", "Rocket launcher"),
    ("WeaponSawLauncher", "Saw-disk launcher"),
    ("WeaponFlameThrower", "Flame thrower"),
    ("WeaponFreezeSpray", "Freeze spray"),
    ("WeaponElectroGun", "Electro gun"),
]

# Zombies standing on the road ahead of the start, to try the weapons on: two within the flame's
# and the spray's reach of a car at the start, then pairs and a group further up.
ZOMBIES = [(0.8, 6.5), (-0.9, 7.5), (-1.5, 12), (1.5, 14), (-2.5, 20), (0, 22), (2.5, 21), (-1, 27), (1.2, 28)]


def r(v, n=4):
    return round(v, n)


# ---- sprites: gauge faces and button icons ----
# A needle at z angle a (degrees, counter-clockwise) points along (-sin a, cos a) on the screen;
# sprite pixels run down, so in the sprite it is (-sin a, -cos a) from the centre.

def at(angle, radius):
    a = math.radians(angle)
    return [r(0.5 - math.sin(a) * radius), r(0.5 - math.cos(a) * radius)]


def arc(start, end, inner, outer, color, steps):
    shapes = []
    for k in range(steps):
        a0 = start + (end - start) * k / steps
        a1 = start + (end - start) * (k + 1) / steps
        shapes.append({"shape": "polygon", "points": [at(a0, inner), at(a0, outer), at(a1, outer), at(a1, inner)], "color": color})
    return shapes


def tick(angle, inner, outer, half_width, color):
    da = math.degrees(half_width / max(outer, 1e-3))
    return {"shape": "polygon", "points": [at(angle - da, inner), at(angle - da, outer), at(angle + da, outer), at(angle + da, inner)],
            "color": color}


def gauge(start, end, majors, zone=None, accent=(0.35, 0.75, 1.0, 1.0)):
    """A dial face: dark disc, a thin arc along the needle's sweep, ticks, and a coloured zone."""
    shapes = [{"shape": "circle", "center": [0.5, 0.5], "radius": 0.48, "color": [0.07, 0.08, 0.1, 0.88]},
              {"shape": "circle", "center": [0.5, 0.5], "radius": 0.455, "color": [0.12, 0.13, 0.16, 0.9]}]
    shapes += arc(start, end, 0.405, 0.425, [0.8, 0.82, 0.86, 1], 24)
    if zone:
        zone_start, zone_end, zone_color = zone
        shapes += arc(zone_start, zone_end, 0.36, 0.425, zone_color, 8)
    for k in range(majors + 1):
        a = start + (end - start) * k / majors
        shapes.append(tick(a, 0.33, 0.425, 0.012, [0.95, 0.96, 1.0, 1]))
        if k < majors:
            for m in (1, 2, 3):
                shapes.append(tick(a + (end - start) / majors * m / 4, 0.38, 0.425, 0.006, [0.7, 0.72, 0.78, 1]))
    shapes.append({"shape": "circle", "center": [0.5, 0.5], "radius": 0.07, "color": list(accent)})
    shapes.append({"shape": "circle", "center": [0.5, 0.5], "radius": 0.04, "color": [0.07, 0.08, 0.1, 1]})
    return {"generator": "icon", "size": 256, "shapes": shapes}


def arrow(direction):
    s = -1 if direction == "left" else 1
    pts = [[0.5 + s * 0.3, 0.5], [0.5 - s * 0.12, 0.22], [0.5 - s * 0.12, 0.4], [0.5 - s * 0.3, 0.4],
           [0.5 - s * 0.3, 0.6], [0.5 - s * 0.12, 0.6], [0.5 - s * 0.12, 0.78]]
    return {"generator": "icon", "size": 128, "shapes": [{"shape": "polygon", "points": [[r(x), r(y)] for x, y in pts], "color": [1, 1, 1, 1]}]}


def pedal(ribs):
    shapes = [{"shape": "polygon", "points": [[0.28, 0.12], [0.72, 0.12], [0.78, 0.88], [0.22, 0.88]], "color": [1, 1, 1, 1]}]
    for k in range(ribs):
        y = 0.22 + k * (0.56 / max(ribs - 1, 1))
        shapes.append({"shape": "box", "min": [0.32, r(y - 0.025)], "max": [0.68, r(y + 0.025)], "color": [0.25, 0.27, 0.3, 1]})
    return {"generator": "icon", "size": 128, "shapes": shapes}


def flame():
    return {"generator": "icon", "size": 128, "shapes": [
        {"shape": "polygon", "points": [[0.5, 0.08], [0.72, 0.42], [0.78, 0.66], [0.66, 0.86], [0.5, 0.92], [0.34, 0.86], [0.22, 0.66], [0.3, 0.4], [0.4, 0.52]],
         "color": [1.0, 0.55, 0.1, 1]},
        {"shape": "polygon", "points": [[0.5, 0.42], [0.62, 0.62], [0.6, 0.8], [0.5, 0.86], [0.4, 0.8], [0.38, 0.64]], "color": [1.0, 0.92, 0.5, 1]}]}


def sprites():
    return {
        # Rest at 116°, 400 rpm at -50°: the face runs on to the car's top speed, red near the end.
        "hud_gauge_speed": gauge(116, -116, 7, zone=(-80, -116, [0.9, 0.15, 0.1, 1])),
        # Turbo: empty at 65°, a full tank of the top upgrade at -81°.
        "hud_gauge_turbo": gauge(65, -81, 4, zone=(65, 40, [0.9, 0.15, 0.1, 1]), accent=(1.0, 0.55, 0.1, 1)),
        # Fuel: empty at 76°, full at -70°; the reserve is red.
        "hud_gauge_fuel": gauge(76, -70, 4, zone=(76, 50, [0.9, 0.15, 0.1, 1]), accent=(0.95, 0.75, 0.2, 1)),
        "hud_arrow_left": arrow("left"),
        "hud_arrow_right": arrow("right"),
        "hud_pedal_gas": pedal(4),
        "hud_pedal_brake": pedal(2),
        "hud_flame": flame(),
    }


# ---- the track ----

def box_mesh(size, color):
    return {"generator": "box", "size": [r(c) for c in size], "color": color}


def solid(name, mesh, material, position, size, rotation=(0, 0, 0), layer=None):
    obj = {"name": name, "transform": {"position": [r(c) for c in position], "rotation": [r(c, 3) for c in rotation]},
           "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "sharedMaterial": material}},
                          {"type": "BoxCollider", "fields": {"size": [r(c) for c in size]}}]}
    if layer:
        obj["layer"] = layer
    return obj


def rect(anchor_min, anchor_max, pivot, position, size):
    return {"type": "RectTransform", "fields": {"anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
                                                "anchoredPosition": position, "sizeDelta": size}}


def image(color, sprite=None, **extra):
    fields = {"color": list(color)}
    if sprite:
        fields["sprite"] = sprite
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def text(value, size, color=(1, 1, 1, 1), alignment="MiddleCenter"):
    """Words the game writes itself (numbers, a fixed mark such as the reverse gear's "R")."""
    return {"type": "Text", "fields": {"color": list(color), "text": value, "fontSize": size, "alignment": alignment}}


def term_text(term, size, color=(1, 1, 1, 1), alignment="MiddleCenter"):
    """Words the player reads: a term of locale/terms.csv, shown in the current language."""
    return {"type": "Text", "fields": {"color": list(color), "term": term, "fontSize": size, "alignment": alignment}}


def gauge_object(ids, name, sprite, anchor, position, size, label, needle_scale):
    needle = ids()
    return needle, {"name": name, "components": [rect(anchor, anchor, [0.5, 0.5], position, [size, size]),
                                                 image((1, 1, 1, 1), sprite, raycastTarget=False)],
                    "children": [
                        {"name": "Label", "components": [rect([0, 0], [1, 0], [0.5, 0], [0, size * 0.12], [0, size * 0.16]),
                                                         term_text(label, int(size * 0.1), (0.85, 0.88, 0.95, 1))]},
                        {"id": needle, "name": "Needle", "components": [
                            rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.08], [0, 0], [size * 0.075 * needle_scale, size * 0.46]),
                            image((1.0, 0.3, 0.15, 1), "sprites/needle", raycastTarget=False)]},
                        {"name": "Cap", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [size * 0.1, size * 0.1]),
                                                       image((0.1, 0.1, 0.12, 1), "sprites/dot", raycastTarget=False)]}]}


def button(name, anchor, position, size, path, icon, label=None, icon_color=(1, 1, 1, 0.95)):
    children = [{"name": "Icon", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [size[0] * 0.62, size[1] * 0.62]),
                                               image(icon_color, icon, raycastTarget=False)]}] if icon else []
    if label:
        children.append({"name": "Label", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                                         text(label, int(size[1] * 0.36), (1, 1, 1, 0.95))]})
    return {"name": name, "components": [rect(anchor, anchor, [0.5, 0.5], position, size),
                                         image((0.12, 0.14, 0.18, 0.62), "sprites/rounded"),
                                         {"type": "UIButton", "fields": {"m_ControlPath": path, "DownColor": [0.45, 0.75, 1.0, 0.9]}}],
            "children": children}


def labelled_button(name, anchor, position, size, path, term):
    """An on-screen button whose face reads a term."""
    return {"name": name, "components": [rect(anchor, anchor, [0.5, 0.5], position, size),
                                         image((0.12, 0.14, 0.18, 0.62), "sprites/rounded"),
                                         {"type": "UIButton", "fields": {"m_ControlPath": path, "DownColor": [0.45, 0.75, 1.0, 0.9]}}],
            "children": [{"name": "Label", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-16, 0]),
                                                          term_text(term, int(size[1] * 0.3), (1, 1, 1, 0.95))]}]}


def weapon_panel(ids, needles):
    """Top left: the fitted weapon, its level and the rounds left, with buttons that switch them;
    the fire button on the right, above the pedals. Fills `needles` with the texts the rig writes."""
    needles.update({"ammo": ids(), "weapon_name": ids(), "weapon_level": ids()})
    panel = {"name": "WeaponPanel", "components": [rect([0, 1], [0, 1], [0, 1], [30, -160], [520, 210]),
                                                   image((0.05, 0.06, 0.08, 0.6), "sprites/rounded", raycastTarget=False)],
             "children": [
                 {"id": needles["weapon_name"], "name": "WeaponName",
                  "components": [rect([0, 1], [1, 1], [0, 1], [24, -14], [-48, 56]), term_text(WEAPON_KINDS[0][1], 40, alignment="MiddleLeft")]},
                 {"name": "LevelLabel", "components": [rect([0, 1], [0, 1], [0, 1], [24, -76], [260, 50]),
                                                       term_text("Weapon level", 30, (0.85, 0.88, 0.95, 1), alignment="MiddleLeft")]},
                 {"id": needles["weapon_level"], "name": "WeaponLevel",
                  "components": [rect([0, 1], [0, 1], [0, 1], [290, -76], [60, 50]), text("1", 36, alignment="MiddleLeft")]},
                 {"name": "AmmoLabel", "components": [rect([0, 1], [0, 1], [0, 1], [24, -136], [260, 50]),
                                                      term_text("Rounds", 30, (0.85, 0.88, 0.95, 1), alignment="MiddleLeft")]},
                 {"id": needles["ammo"], "name": "AmmoCount",
                  "components": [rect([0, 1], [0, 1], [0, 1], [290, -136], [200, 50]), text("0", 36, alignment="MiddleLeft")]},
             ]}
    return [panel,
            labelled_button("NextWeapon", [0, 1], [705, -205], [270, 90], "<Keyboard>/q", "Next weapon (Q)"),
            labelled_button("NextLevel", [0, 1], [705, -315], [270, 90], "<Keyboard>/z", "Weapon level (Z)"),
            labelled_button("ZombiesBack", [0, 1], [705, -425], [270, 90], "<Keyboard>/x", "Zombies back (X)"),
            labelled_button("Blow", [0, 1], [705, -535], [270, 90], "<Keyboard>/h", "Blow (H)"),
            labelled_button("FireButton", [1, 0], [-150, 720], [200, 160], "<Keyboard>/e", "Fire (E)")]


def hud(ids):
    speed, speed_obj = gauge_object(ids, "Speedometer", "sprites/hud_gauge_speed", [0.5, 0], [0, 190], 330, "km/h", 1.0)
    turbo, turbo_obj = gauge_object(ids, "TurboGauge", "sprites/hud_gauge_turbo", [0.5, 0], [290, 150], 220, "TURBO", 1.2)
    fuel, fuel_obj = gauge_object(ids, "FuelGauge", "sprites/hud_gauge_fuel", [0.5, 0], [-290, 150], 220, "FUEL", 1.2)
    weapon_texts = {}
    children = [
        speed_obj, turbo_obj, fuel_obj,
        {"name": "Hint", "components": [rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -30], [1500, 110]),
                                        term_text("Keyboard driving hint", 30, (1, 1, 1, 0.85))]},
        button("SteerLeft", [0, 0], [150, 170], [220, 220], "<Keyboard>/a", "sprites/hud_arrow_left"),
        button("SteerRight", [0, 0], [410, 170], [220, 220], "<Keyboard>/d", "sprites/hud_arrow_right"),
        button("Drive", [1, 0], [-150, 250], [200, 300], "<Keyboard>/w", "sprites/hud_pedal_gas"),
        button("Brake", [1, 0], [-380, 190], [200, 200], "<Keyboard>/space", "sprites/hud_pedal_brake", icon_color=(1, 0.55, 0.5, 0.95)),
        button("Reverse", [1, 0], [-380, 420], [160, 120], "<Keyboard>/s", None, label="R"),
        button("Turbo", [1, 0], [-150, 520], [200, 160], "<Keyboard>/shift", "sprites/hud_flame"),
        *weapon_panel(ids, weapon_texts),
    ]
    return {"speed": speed, "turbo": turbo, "fuel": fuel, **weapon_texts}, {
        "name": "HUD", "components": [{"type": "Canvas", "fields": {"sortingOrder": 10}}, {"type": "RectTransform"}],
        "children": children}


def build():
    ids = Ids()
    objects = []
    sky = [0.6, 0.72, 0.86, 1]
    objects.append({"name": "Environment", "components": [
        {"type": "Environment", "fields": {"ambientColor": [0.42, 0.46, 0.55, 1], "fogColor": sky, "fogStart": 120, "fogEnd": 380}},
        {"type": "PostProcessVolume", "fields": {"profile": 1}}]})
    objects.append({"name": "Sun", "transform": {"rotation": [48, -30, 0]}, "components": [
        {"type": "Light", "fields": {"intensity": 1.15, "shadowStrength": 0.75}}]})

    track = {"name": "Track", "children": []}
    add = track["children"].append
    add(solid("Ground", "meshes/track/ground", "materials/grass", (0, -0.5, 110), (220, 1, 420)))
    track["children"][0]["layer"] = "Default"
    add({"name": "Road", "transform": {"position": [0, 0.005, 110]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "meshes/track/road", "sharedMaterial": "materials/asphalt", "castShadows": False}}]})
    # Bumps across the road: low logs the suspension has to swallow.
    for k in range(7):
        z = 34 + k * 3.2
        add({"name": "Bump", "transform": {"position": [0, -0.05, r(z)]}, "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "meshes/track/bump", "sharedMaterial": "materials/dirt"}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.22, "height": 12, "direction": 0}}]})
    # The hill: up 12°, a plateau, down 12°.
    rise, run = 5.0, 5.0 / math.tan(math.radians(12))
    slope_len = math.hypot(rise, run)
    z0 = 70
    add(solid("SlopeUp", "meshes/track/slope", "materials/dirt", (0, rise / 2 - 0.35, z0 + run / 2), (12, 1, slope_len), (-12, 0, 0)))
    add(solid("Plateau", "meshes/track/plateau", "materials/dirt", (0, rise - 0.5, z0 + run + 10), (12, 1, 20)))
    add(solid("SlopeDown", "meshes/track/slope", "materials/dirt", (0, rise / 2 - 0.35, z0 + run + 20 + run / 2), (12, 1, slope_len), (12, 0, 0)))
    # The jump: a kicker 18° steep, 2.4 m high at the lip, then a long flat landing.
    kick_len, kick_angle = 8.0, 18.0
    kz = z0 + 2 * run + 20 + 45
    kick_h = math.sin(math.radians(kick_angle)) * kick_len
    add(solid("Ramp", "meshes/track/ramp", "materials/crate_wood", (0, kick_h / 2 - 0.42, kz), (6, 1, kick_len), (-kick_angle, 0, 0)))
    # The toxic patch: a puddle on the road and the trigger over it that the car's wheels feel.
    tz = kz + 60
    add({"name": "ToxicPatch", "layer": "Toxic", "transform": {"position": [0, 0.02, r(tz)]}, "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "meshes/track/toxic", "sharedMaterial": "materials/toxic_pool", "castShadows": False}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [10, 1.2, 14], "center": [0, 0.5, 0]}},
        {"type": "ParticleSystem", "fields": {"preset": "particles/toxic_puddle"}}]})
    # Cones to weave through on the way back.
    for k in range(8):
        add({"name": "Marker", "transform": {"position": [-18 + (k % 2) * 4, 0, r(30 + k * 14)]}, "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "meshes/barrel", "sharedMaterial": "materials/barrel_red"}}]})
    objects.append(track)

    needles, hud_obj = hud(ids)
    car_id = ids()
    objects.append({"id": car_id, "template": CAR, "transform": {"position": [0, 0.05, 0]}, "overrides": [
        {"components": [{"type": "CarControll", "fields": {
            "speedometrArrow": {"ref": needles["speed"], "component": "RectTransform"},
            "turboTimerArrow": {"ref": needles["turbo"], "component": "RectTransform"},
            "fuelArrow": {"ref": needles["fuel"], "component": "RectTransform"}}}]}]})
    # The rig fits a turbo, the ram and the roof gun, so the track shows them; the player's own
    # upgrade levels are left alone. Its weapon can be switched to any of the six kinds.
    objects.append({"name": "CarTestRig", "components": [{"type": "CarTestRig", "fields": {
        "car": {"ref": car_id}, "turboLevel": 2, "armorLevel": 1, "weaponsLevel": 1,
        "weaponKinds": [{"template": kind} for kind, _ in WEAPON_KINDS], "weaponTerms": [term for _, term in WEAPON_KINDS],
        "ammoCount": {"ref": needles["ammo"], "component": "Text"},
        "weaponName": {"ref": needles["weapon_name"], "component": "Text"},
        "weaponLevelText": {"ref": needles["weapon_level"], "component": "Text"},
        "zombie": {"template": "ZombieSimple"}, "zombieSpots": [[x, 0, z] for x, z in ZOMBIES]}}]})
    objects.append({"name": "Listener", "components": [{"type": "AudioListener"}]})
    objects.append({"name": "Main Camera", "transform": {"position": [0, 3.5, -8]},
                    "components": [{"type": "Camera", "fields": {"backgroundColor": sky, "farClipPlane": 500}}]})
    objects.append({"name": "CameraRig", "transform": {"position": [0, 3.5, -8]}, "components": [
        {"type": "VirtualCamera", "fields": {"follow": {"ref": car_id}, "lookAt": {"ref": car_id}, "followOffset": [0, 3.1, -7.2],
                                             "positionDamping": [0.25, 0.35, 0.2], "rotationDamping": 0.12, "fieldOfView": 58}}]})
    # The free camera: off until the right mouse button, then it takes over the view.
    objects.append({"name": "FreeCamera", "transform": {"position": [0, 3.5, -8]}, "components": [
        {"type": "VirtualCamera", "fields": {"priority": 20, "positionDamping": [0, 0, 0], "rotationDamping": 0, "fieldOfView": 58}},
        {"type": "CameraController", "fields": {"mouseSpeed": 0.15, "movieSpeed": 0.3}}]})
    objects.append(hud_obj)
    return {"objects": objects}


# The cars of the lineup, left to right, each with the paint it wears there.
LINEUP = [("Car1", "car1_red"), ("Car2", "car2_teal"), ("Car3", "car3_orange"), ("Car4", "car4_yellow"), ("Car5", "car5_mint"),
          ("Car6", "car6_khaki")]
LINEUP_SPACING = 3.9
# The first blow comes after the fitted armour has been seen, then one a second and a half apart:
# each takes a third of the car's health, so the plates go at 67 %, 34 % and 1 %.
LINEUP_BLOW_EVERY = 2.5
LINEUP_BLOW_SHARE = 0.33


def lineup():
    ids = Ids()
    sky = [0.62, 0.74, 0.88, 1]
    objects = [
        {"name": "Environment", "components": [
            {"type": "Environment", "fields": {"ambientColor": [0.45, 0.48, 0.56, 1], "fogColor": sky, "fogStart": 80, "fogEnd": 300}},
            {"type": "PostProcessVolume", "fields": {"profile": 1}}]},
        {"name": "Sun", "transform": {"rotation": [42, -35, 0]}, "components": [{"type": "Light", "fields": {"intensity": 1.2, "shadowStrength": 0.7}}]},
        solid("Ground", "meshes/track/ground", "materials/grass", (0, -0.5, 110), (220, 1, 420)),
        {"name": "Pad", "transform": {"position": [0, 0.005, 0]}, "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "meshes/track/road", "sharedMaterial": "materials/asphalt", "castShadows": False}}]},
    ]
    first = -(len(LINEUP) - 1) * LINEUP_SPACING / 2
    for k, (car, paint) in enumerate(LINEUP):
        ident = ids()
        x = first + k * LINEUP_SPACING
        # Turned a little towards the camera, so each shows its nose and a flank.
        objects.append({"id": ident, "template": car, "transform": {"position": [r(x), 0.05, 0], "rotation": [0, 222, 0]}, "overrides": [
            {"path": "Body", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterial": f"materials/cars/{paint}"}}]}]})
        objects.append({"name": f"Rig{car}", "components": [{"type": "CarTestRig", "fields": {
            "car": {"ref": ident}, "drive": False, "refuel": False, "armorLevel": 3, "weaponsLevel": 3, "turboLevel": 1, "wheelsLevel": k % 3,
            "blowShare": LINEUP_BLOW_SHARE, "blowEvery": LINEUP_BLOW_EVERY}}]})
    objects.append({"name": "Listener", "components": [{"type": "AudioListener"}]})
    objects.append({"name": "Main Camera", "transform": {"position": [0, 5.2, -15.5], "rotation": [16, 0, 0]},
                    "components": [{"type": "Camera", "fields": {"backgroundColor": sky, "farClipPlane": 400, "fieldOfView": 55}}]})
    return {"objects": objects}


def meshes():
    return {
        "track/ground": box_mesh((220, 1, 420), [1, 1, 1]),
        "track/road": box_mesh((10, 0.01, 420), [1, 1, 1]),
        "track/bump": {"generator": "cylinder", "radius": 0.22, "height": 12, "segments": 12, "rotation": [0, 0, 90], "color": [1, 1, 1]},
        "track/slope": box_mesh((12, 1, math.hypot(5.0, 5.0 / math.tan(math.radians(12)))), [1, 1, 1]),
        "track/plateau": box_mesh((12, 1, 20), [1, 1, 1]),
        "track/ramp": box_mesh((6, 1, 8), [1, 1, 1]),
        "track/toxic": box_mesh((10, 0.02, 14), [1, 1, 1]),
    }


def files():
    out = {"scenes/CarTest.json": build(), "scenes/CarLineup.json": lineup()}
    for name, data in meshes().items():
        out[f"meshes/{name}.json"] = data
    for name, data in sprites().items():
        out[f"sprites/{name}.json"] = data
    return out


def main():
    return generator_main(__doc__, files, sys.argv[0])


if __name__ == "__main__":
    sys.exit(main())
