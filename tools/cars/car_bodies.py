"""The cars' body shapes: for each car a function that gives its painted shell and its trim (the
parts that keep their own colour: bumpers, lights, grilles, racks). tools/cars/car_templates.py
names one per car.

The shell is drawn white where it takes the paint, so the paint material's colour gives it its
hue; glass and the dark parts of the shell keep their near-black whatever the paint. A car stands
on the ground (y = 0 under its wheels) and faces +Z; its side profiles are drawn in (z, y) and
pushed out across the car's width.
"""
import math

PAINT = [1, 1, 1]
GLASS = [0.06, 0.07, 0.09]
DARK = [0.1, 0.1, 0.11]
RUBBER = [0.06, 0.06, 0.07]
CHROME = [0.78, 0.8, 0.84]
HEADLIGHT = [1.0, 0.97, 0.85]
TAILLIGHT = [0.85, 0.05, 0.05]
CREAM = [0.96, 0.92, 0.84]


def r(v, n=4):
    return round(v, n)


def vec(v):
    return [r(c) for c in v]


# ---- parts ----

def side(outline, depth, color=PAINT, x=0.0):
    """A side profile [(z, y), ...] pushed out `depth` across the car, centred on `x`."""
    part = {"generator": "extrusion", "outline": [[r(z), r(y)] for z, y in outline], "depth": r(depth),
            "rotation": [0, -90, 0], "color": color}
    if x:
        part["offset"] = [r(x), 0, 0]
    return part


def box(size, at, color, rotation=None):
    part = {"generator": "box", "size": vec(size), "offset": vec(at), "color": color}
    if rotation:
        part["rotation"] = vec(rotation)
    return part


def rbox(size, at, color, radius=0.04, rotation=None):
    part = {"generator": "rounded_box", "size": vec(size), "radius": radius, "offset": vec(at), "color": color}
    if rotation:
        part["rotation"] = vec(rotation)
    return part


def rod(radius, length, at, color, axis="x", segments=12):
    """A cylinder along the car's x (across), y (up) or z (along)."""
    rotation = {"x": [0, 0, 90], "y": None, "z": [90, 0, 0]}[axis]
    part = {"generator": "cylinder", "radius": r(radius), "height": r(length), "segments": segments, "offset": vec(at), "color": color}
    if rotation:
        part["rotation"] = rotation
    return part


def mirrored(make):
    """Both sides of the car: make(sign) for sign -1 (left) and +1 (right)."""
    return [part for sign in (-1, 1) for part in make(sign)]


def underside(rear, front, clearance, axles, arch, hub, segments=8):
    """The underside from the tail to the nose, notched over each axle by a well of radius `arch`
    round the hub height."""
    points = [(rear, clearance)]
    drop = max(-0.95, min(0.95, (clearance - hub) / arch))
    for axle in sorted(axles):
        start, end = math.pi - math.asin(drop), math.asin(drop)
        for i in range(segments + 1):
            a = start + (end - start) * i / segments
            points.append((axle + arch * math.cos(a), hub + arch * math.sin(a)))
    points.append((front, clearance))
    return points


def flare(axle, hub, inner, outer, depth, color, segments=8):
    """A wheel-arch flare: a half ring over the wheel, pushed out across the car."""
    outline = [(axle + outer * math.cos(math.pi * i / segments), hub + outer * math.sin(math.pi * i / segments)) for i in range(segments + 1)]
    outline += [(axle + inner * math.cos(math.pi * i / segments), hub + inner * math.sin(math.pi * i / segments)) for i in range(segments, -1, -1)]
    return side(outline, depth, color)


def lights(z, y, x, size, color, facing=1):
    """A pair of lamps at +-x, their faces pointing along +Z (facing 1) or -Z (-1)."""
    return mirrored(lambda s: [box(size, [s * x, y, z + facing * size[2] * 0.3], color)])


def axles_of(car):
    b = car["body"]
    return car.get("axles") or [b["wheelbase"] / 2, -b["wheelbase"] / 2]


def arch_of(car):
    """The wheel wells clear the largest wheel set."""
    return max(ws["radius"] for ws in car["wheel_sets"]) + 0.07


# ---- Car1: a hatchback, the engine's own parametric shell ----

def hatchback(car):
    params = dict(car["body"])
    # The shell is white where it takes the paint: the paint material's colour gives it its hue.
    params.update({"generator": "car_body", "paint": [1, 1, 1], "glass": [0.06, 0.07, 0.09]})
    b = car["body"]
    half = b["length"] / 2
    w = b["width"]
    dark = [0.1, 0.1, 0.11]
    # Bumpers, lights: the parts of the shell that keep their colour.
    trim = {"parts": [
        {"generator": "rounded_box", "size": [w * 0.98, 0.22, 0.18], "radius": 0.06, "offset": [0, 0.42, half - 0.05], "color": dark},
        {"generator": "rounded_box", "size": [w * 0.98, 0.22, 0.18], "radius": 0.06, "offset": [0, 0.44, -half + 0.05], "color": dark},
        {"generator": "box", "size": [0.32, 0.1, 0.04], "offset": [-w * 0.33, 0.74, half - 0.06], "color": [1.0, 0.97, 0.85]},
        {"generator": "box", "size": [0.32, 0.1, 0.04], "offset": [w * 0.33, 0.74, half - 0.06], "color": [1.0, 0.97, 0.85]},
        {"generator": "box", "size": [0.3, 0.09, 0.04], "offset": [-w * 0.35, 0.78, -half + 0.04], "color": [0.85, 0.05, 0.05]},
        {"generator": "box", "size": [0.3, 0.09, 0.04], "offset": [w * 0.35, 0.78, -half + 0.04], "color": [0.85, 0.05, 0.05]},
    ]}
    return params, trim


# ---- Car2: a pickup, a tall cab ahead of an open bed ----

def pickup(car):
    b = car["body"]
    front, rear, w, c = b["length"] / 2, -b["length"] / 2, b["width"], b["clearance"]
    hub, arch = b["wheelRadius"], arch_of(car)
    # The bed's floor clears the rear wells.
    belt, bed, cab_back = 1.12, 0.98, -0.62
    lower = underside(rear + 0.05, front - 0.08, c, axles_of(car), arch, hub) + [
        (front, 0.56), (front - 0.04, 0.96), (front - 0.28, belt), (0.82, belt + 0.04), (cab_back, belt + 0.04),
        (cab_back, bed), (rear + 0.04, bed), (rear, 0.6)]
    wall = 0.09
    shell = [
        side(lower, w),
        # The cab: glass all round under a painted roof, with a painted post behind the doors.
        side([(0.84, belt), (0.42, 1.76), (-0.5, 1.78), (cab_back + 0.02, belt)], w * 0.9, GLASS),
        side([(0.45, 1.72), (0.4, 1.81), (-0.52, 1.83), (-0.5, 1.73)], w * 0.92),
        box([w * 0.91, 0.62, 0.12], [0, 1.42, -0.08], PAINT),
        # The bed's walls and tailgate.
        *mirrored(lambda s: [side([(cab_back, bed), (rear + 0.02, bed), (rear + 0.02, belt + 0.1), (cab_back, belt + 0.1)], wall,
                                  x=s * (w / 2 - wall / 2))]),
        box([w - 0.02, belt + 0.1 - bed, 0.08], [0, (belt + 0.1 + bed) / 2, rear + 0.06], PAINT),
        box([w - 0.02, 0.05, cab_back - rear - 0.1], [0, bed + 0.02, (cab_back + rear) / 2], DARK),
    ]
    trim = [
        # A chrome bumper and a tall grille with a bar across it.
        rbox([w * 1.0, 0.2, 0.2], [0, 0.5, front + 0.02], CHROME, radius=0.06),
        box([w * 0.6, 0.32, 0.04], [0, 0.8, front - 0.01], DARK),
        box([w * 0.62, 0.04, 0.05], [0, 0.8, front], CHROME),
        *lights(front - 0.02, 0.82, w * 0.38, [0.24, 0.16, 0.04], HEADLIGHT),
        rbox([w * 1.0, 0.18, 0.16], [0, 0.5, rear - 0.02], DARK, radius=0.05),
        *lights(rear + 0.02, 1.02, w / 2 - 0.06, [0.08, 0.22, 0.04], TAILLIGHT, facing=-1),
        # Steps under the doors and a roll bar over the bed.
        *mirrored(lambda s: [box([0.16, 0.05, 1.3], [s * (w / 2 + 0.02), c + 0.08, 0.35], DARK)]),
        rod(0.05, w * 0.86, [0, 1.56, cab_back - 0.18], DARK, axis="x"),
        *mirrored(lambda s: [rod(0.05, 0.36, [s * w * 0.43, 1.38, cab_back - 0.18], DARK, axis="y")]),
        *mirrored(lambda s: [box([0.04, 0.1, 0.18], [s * (w / 2 + 0.01), 1.36, 0.55], DARK)]),  # mirrors
    ]
    return {"parts": shell}, {"parts": trim}


# ---- Car3: a muscle car, long bonnet, short fastback, a blower through the bonnet ----

def muscle(car):
    b = car["body"]
    front, rear, w, c = b["length"] / 2, -b["length"] / 2, b["width"], b["clearance"]
    hub, arch = b["wheelRadius"], arch_of(car)
    screen = 0.45
    lower = underside(rear + 0.08, front - 0.06, c, axles_of(car), arch, hub) + [
        (front, 0.34), (front + 0.02, 0.6), (front - 0.1, 0.8), (screen, 0.9), (-1.55, 0.92),
        (rear + 0.12, 0.98), (rear, 0.92), (rear - 0.02, 0.4)]
    shell = [
        side(lower, w),
        side([(screen + 0.05, 0.88), (-0.18, 1.32), (-0.85, 1.34), (-1.75, 0.92)], w * 0.8, GLASS),
        side([(-0.14, 1.28), (-0.2, 1.36), (-0.86, 1.38), (-0.95, 1.3)], w * 0.82),
        # Haunches over the wheels, wider than the waist.
        *[flare(axle, hub, arch, arch + 0.08, w + 0.08, PAINT) for axle in axles_of(car)],
        # A ducktail spoiler.
        side([(rear + 0.05, 0.96), (rear + 0.02, 1.08), (rear + 0.32, 0.99)], w * 0.96),
    ]
    blower_z = 1.05
    stripe = lambda z0, z1, y0, y1: [box([0.16, 0.012, math.hypot(z1 - z0, y1 - y0)], [s * 0.16, (y0 + y1) / 2 + 0.008, (z0 + z1) / 2], [0.96, 0.96, 0.94],
                                         rotation=[-math.degrees(math.atan2(y1 - y0, z1 - z0)), 0, 0]) for s in (-1, 1)]
    trim = [
        # Twin racing stripes over the bonnet and the roof.
        *stripe(front - 0.1, screen, 0.8, 0.9),
        *stripe(-0.2, -0.85, 1.36, 1.38),
        # The blower: an intake box on the bonnet with a chrome scoop.
        rbox([0.5, 0.18, 0.6], [0, 0.95, blower_z], CHROME, radius=0.05),
        rbox([0.36, 0.16, 0.3], [0, 1.09, blower_z + 0.08], DARK, radius=0.04),
        box([0.3, 0.1, 0.02], [0, 1.11, blower_z + 0.24], [0.05, 0.05, 0.05]),
        # A wide grille between round headlamps, a thin chrome bumper.
        box([w * 0.62, 0.18, 0.04], [0, 0.56, front + 0.01], DARK),
        *mirrored(lambda s: [rod(0.09, 0.05, [s * w * 0.38, 0.6, front - 0.02], HEADLIGHT, axis="z", segments=14)]),
        rbox([w * 0.98, 0.1, 0.12], [0, 0.36, front + 0.02], CHROME, radius=0.04),
        rbox([w * 0.98, 0.1, 0.12], [0, 0.4, rear - 0.02], CHROME, radius=0.04),
        *lights(rear - 0.02, 0.7, w * 0.3, [0.5, 0.1, 0.04], TAILLIGHT, facing=-1),
        # Side pipes under the doors.
        *mirrored(lambda s: [rod(0.06, 1.6, [s * (w / 2 + 0.04), c + 0.08, 0.1], CHROME, axis="z")]),
    ]
    return {"parts": shell}, {"parts": trim}


# ---- Car4: an off-road truck, tall and square, flared arches, a rack and a spare wheel ----

def offroad(car):
    b = car["body"]
    front, rear, w, c = b["length"] / 2, -b["length"] / 2, b["width"], b["clearance"]
    hub, arch = b["wheelRadius"], arch_of(car)
    belt = 1.36
    lower = underside(rear + 0.04, front - 0.04, c, axles_of(car), arch, hub) + [
        (front, c + 0.1), (front + 0.02, 1.16), (front - 0.14, 1.3), (0.55, belt), (rear + 0.04, belt), (rear, 1.28), (rear, c + 0.1)]
    shell = [
        side(lower, w),
        # An upright windscreen and a long square cabin.
        side([(0.55, belt - 0.02), (0.36, 1.96), (rear + 0.1, 1.98), (rear + 0.06, belt - 0.02)], w * 0.92, GLASS),
        side([(0.4, 1.92), (0.36, 2.0), (rear + 0.08, 2.02), (rear + 0.08, 1.94)], w * 0.94),
        *mirrored(lambda s: [box([0.06, 0.62, 0.14], [s * w * 0.44, 1.66, -0.55], PAINT)]),
    ]
    trim = [
        *[flare(axle, hub, arch, arch + 0.1, w + 0.12, DARK) for axle in axles_of(car)],
        # A bull bar with lamps, a black bumper and a grille of slots.
        rbox([w * 0.98, 0.22, 0.2], [0, c + 0.16, front + 0.06], DARK, radius=0.05),
        rod(0.05, w * 0.8, [0, 1.0, front + 0.18], DARK, axis="x"),
        *mirrored(lambda s: [rod(0.05, 0.62, [s * w * 0.3, c + 0.55, front + 0.18], DARK, axis="y")]),
        *[box([0.05, 0.4, 0.03], [x, 0.98, front + 0.01], DARK) for x in (-0.3, -0.15, 0, 0.15, 0.3)],
        *mirrored(lambda s: [rod(0.1, 0.05, [s * w * 0.38, 1.02, front], HEADLIGHT, axis="z", segments=14)]),
        rbox([w * 0.98, 0.2, 0.18], [0, c + 0.16, rear - 0.04], DARK, radius=0.05),
        *lights(rear - 0.02, 1.12, w / 2 - 0.1, [0.12, 0.26, 0.04], TAILLIGHT, facing=-1),
        # The spare wheel on the tailgate.
        rod(0.42, 0.22, [0, 0.98, rear - 0.14], RUBBER, axis="z", segments=18),
        rod(0.24, 0.24, [0, 0.98, rear - 0.14], [0.25, 0.25, 0.27], axis="z", segments=14),
        # A roof rack with a row of lamps.
        *mirrored(lambda s: [rod(0.03, b["length"] * 0.62, [s * w * 0.4, 2.1, -0.45], DARK, axis="z")]),
        *[rod(0.03, w * 0.8, [0, 2.1, z], DARK, axis="x") for z in (0.8, -0.45, -1.7)],
        *[rod(0.03, 0.1, [s * w * 0.4, 2.05, z], DARK, axis="y") for s in (-1, 1) for z in (0.8, -1.7)],
        *[rod(0.07, 0.06, [x, 2.18, 0.82], HEADLIGHT, axis="z") for x in (-0.45, -0.15, 0.15, 0.45)],
        # A snorkel up the right pillar.
        rod(0.05, 0.9, [w / 2 + 0.04, 1.55, 0.65], RUBBER, axis="y"),
    ]
    return {"parts": shell}, {"parts": trim}


# ---- Car5: an ice-cream van, a tall box with a round nose and a cone on the roof ----

def ice_cream_van(car):
    b = car["body"]
    front, rear, w, c = b["length"] / 2, -b["length"] / 2, b["width"], b["clearance"]
    hub, arch = b["wheelRadius"], arch_of(car)
    top = b["height"] - 0.12
    lower = underside(rear + 0.04, front - 0.06, c, axles_of(car), arch, hub) + [
        (front, 0.4), (front + 0.02, 0.8), (front - 0.1, 1.08), (front - 0.62, 1.2), (front - 1.08, top - 0.1),
        (front - 1.3, top), (rear + 0.12, top), (rear, top - 0.12), (rear, 0.4)]
    screen_base, screen_top = (front - 0.62, 1.2), (front - 1.08, top - 0.1)
    slope = math.degrees(math.atan2(screen_top[1] - screen_base[1], screen_base[0] - screen_top[0]))
    mid = [(screen_base[0] + screen_top[0]) / 2, (screen_base[1] + screen_top[1]) / 2]
    shell = [side(lower, w)]
    glass = [
        box([w * 0.86, 0.03, math.hypot(screen_top[0] - screen_base[0], screen_top[1] - screen_base[1]) * 0.9],
            [0, mid[1] + 0.02, mid[0] + 0.02], GLASS, rotation=[slope, 0, 0]),
        # Cab windows, and the serving hatch with its counter on the right.
        *mirrored(lambda s: [box([0.02, 0.5, 0.7], [s * (w / 2 + 0.005), 1.55, front - 1.25], GLASS)]),
        box([0.02, 0.62, 1.5], [w / 2 + 0.005, 1.5, -0.55], GLASS),
        box([0.2, 0.05, 1.6], [w / 2 + 0.1, 1.17, -0.55], CREAM),
        box([0.02, 0.4, 1.0], [-w / 2 - 0.005, 1.6, -0.7], GLASS),
    ]
    cone_at = [0, top + 0.1, -0.4]
    trim = [
        *glass,
        # A cream band round the roof, the kind every ice-cream van wears, and one along the waist.
        side([(front - 1.24, top - 0.3), (front - 1.36, top - 0.02), (rear + 0.02, top - 0.02), (rear + 0.02, top - 0.3)], w + 0.02, CREAM),
        side([(front - 0.05, 0.98), (front - 0.12, 1.1), (rear + 0.01, 1.1), (rear + 0.01, 0.98)], w + 0.02, CREAM),
        rbox([w * 1.0, 0.24, 0.2], [0, 0.45, front + 0.02], [0.92, 0.93, 0.95], radius=0.08),
        box([w * 0.44, 0.22, 0.03], [0, 0.78, front + 0.01], DARK),
        *mirrored(lambda s: [rod(0.11, 0.05, [s * w * 0.36, 0.8, front - 0.01], HEADLIGHT, axis="z", segments=14)]),
        rbox([w * 1.0, 0.22, 0.16], [0, 0.45, rear - 0.02], [0.92, 0.93, 0.95], radius=0.07),
        *lights(rear - 0.01, 0.9, w / 2 - 0.1, [0.14, 0.3, 0.04], TAILLIGHT, facing=-1),
        box([w * 0.5, 0.9, 0.03], [0, 1.45, rear - 0.01], GLASS),
        # The cone on the roof: a wafer upside down holding two scoops.
        {"generator": "cone", "radius": 0.3, "height": 0.7, "segments": 16, "rotation": [180, 0, 0],
         "offset": vec([cone_at[0], cone_at[1] + 0.35, cone_at[2]]), "color": [0.85, 0.62, 0.3]},
        {"generator": "sphere", "radius": 0.3, "segments": 14, "rings": 10, "offset": vec([cone_at[0], cone_at[1] + 0.78, cone_at[2]]),
         "color": [1.0, 0.72, 0.8]},
        {"generator": "sphere", "radius": 0.22, "segments": 12, "rings": 8, "offset": vec([cone_at[0], cone_at[1] + 1.06, cone_at[2]]),
         "color": [0.98, 0.97, 0.9]},
        rod(0.06, 0.14, [0, cone_at[1] + 1.3, cone_at[2]], [0.85, 0.1, 0.15], axis="y"),
    ]
    return {"parts": shell}, {"parts": trim}


# ---- Car6: an armoured rig on three axles, a sloped glacis, slit windows and a turret ring ----

def armoured_rig(car):
    b = car["body"]
    front, rear, w, c = b["length"] / 2, -b["length"] / 2, b["width"], b["clearance"]
    hub, arch = b["wheelRadius"], arch_of(car)
    deck = 1.62
    hull = underside(rear + 0.1, front - 0.2, c, axles_of(car), arch, hub) + [
        (front, c + 0.3), (front, 0.98), (front - 0.75, deck), (rear + 0.1, deck), (rear, deck - 0.15), (rear, c + 0.25)]
    cab_front, cab_back = 1.55, -0.55
    shell = [
        side(hull, w),
        # The upper hull, narrower, its faces sloping in: a cab over the front, a low deck behind.
        side([(front - 0.85, deck - 0.02), (cab_front - 0.25, 2.15), (cab_back, 2.2), (cab_back - 0.2, deck - 0.02)], w * 0.84),
        side([(cab_back - 0.1, deck - 0.02), (cab_back - 0.15, 1.9), (rear + 0.2, 1.88), (rear + 0.05, deck - 0.02)], w * 0.8),
        # A belt of heavier plate along the sides.
        side([(front - 0.3, 1.2), (front - 0.5, 1.45), (rear + 0.1, 1.45), (rear + 0.1, 1.2)], w + 0.06, [0.82, 0.82, 0.82]),
    ]
    slope = math.degrees(math.atan2(2.15 - (deck - 0.02), (front - 0.85) - (cab_front - 0.25)))
    trim = [
        # Slit windows: the driver's behind the glacis, and along the cab sides.
        box([w * 0.6, 0.03, 0.22], [0, 1.92, front - 1.16], GLASS, rotation=[slope, 0, 0]),
        *mirrored(lambda s: [box([0.02, 0.14, 0.5], [s * (w * 0.42 + 0.005), 1.92, z], GLASS) for z in (0.75, 0.05)]),
        # A heavy ram bumper, lamps behind grilles, tow hooks.
        rbox([w * 1.02, 0.3, 0.24], [0, c + 0.28, front + 0.04], DARK, radius=0.05),
        *mirrored(lambda s: [box([0.24, 0.16, 0.04], [s * w * 0.34, 1.1, front - 0.12], HEADLIGHT, rotation=[-40, 0, 0]),
                             *[box([0.26, 0.02, 0.06], [s * w * 0.34, 1.05 + k * 0.05, front - 0.08 - k * 0.04], DARK, rotation=[-40, 0, 0]) for k in range(3)]]),
        *mirrored(lambda s: [rod(0.05, 0.14, [s * w * 0.22, c + 0.28, front + 0.2], [0.7, 0.55, 0.1], axis="z")]),
        rbox([w * 1.0, 0.26, 0.2], [0, c + 0.3, rear - 0.04], DARK, radius=0.05),
        *lights(rear - 0.02, 1.2, w / 2 - 0.12, [0.14, 0.14, 0.04], TAILLIGHT, facing=-1),
        # The turret ring on the cab roof and a hatch on the deck.
        rod(0.46, 0.1, [0, 2.24, 0.45], DARK, axis="y", segments=20),
        rod(0.3, 0.08, [0, 1.93, -1.55], DARK, axis="y", segments=16),
        # Rivets along the plate belt and jerrycans on the tail.
        *[rod(0.025, 0.03, [s * (w / 2 + 0.04), 1.32, z], [0.3, 0.31, 0.33], axis="x", segments=8)
          for s in (-1, 1) for z in [front - 0.6 - k * 0.55 for k in range(9)]],
        *[rbox([0.28, 0.42, 0.14], [x, 1.3, rear - 0.07], [0.25, 0.3, 0.18], radius=0.03) for x in (-0.55, 0.55)],
        # Mud flaps behind the last axle.
        *mirrored(lambda s: [box([0.3, 0.4, 0.03], [s * w * 0.4, c + 0.1, min(axles_of(car)) - arch - 0.05], RUBBER)]),
    ]
    return {"parts": shell}, {"parts": trim}
