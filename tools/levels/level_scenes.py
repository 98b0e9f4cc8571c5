#!/usr/bin/env python3
"""Writes the level scenes: terrain, road, jumps, water, toxic patches, props, finish, the run's
interface (heads-up display and results panel) and the level's reward rates.

    python3 tools/levels/level_scenes.py                   # rewrites the files in place
    python3 tools/levels/level_scenes.py --check           # exit 1 if a checked-in file differs
    python3 tools/levels/level_scenes.py --map /tmp/l1.png # also draws a top view of Level-1

A level is a dictionary below: the road as straights and arcs with an elevation profile, and its
features placed by distance along the road (metres from the road's start). Everything else (the
heightfield graded under the road, the ribbons, the props, the autopilot's route) follows from
that, so a level is reshaped by editing its dictionary and running this again.

It writes content/scenes/Level-N.json and content/meshes/levelN/*.json. The heads-up display
reuses the gauge faces and buttons of tools/cars/car_test_scene.py.
"""
import argparse
import importlib
import json
import math
import pathlib
import random
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent
# The helpers imported below live in the source tree; no compiled copies beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "cars"))
sys.path.insert(0, str(HERE.parent / "settings"))

import car_test_scene as hudkit  # noqa: E402
import course as geo  # noqa: E402
import png  # noqa: E402
import scene_kit as kit  # noqa: E402
import settings_scene as settings_kit  # noqa: E402
from scene_kit import caption, fill, label, ui  # noqa: E402

ROOT = HERE.parents[1] / "content"

TILE_CELLS = 64          # cells per terrain tile side
CELL = 2.0               # metres per cell: fine enough to hold a 9 m road flat across
HEIGHT_RANGE = 48.0      # heightfield heights are 0..1 of this
TERRAIN_LOD_DISTANCE = 170.0

# Lifts above the graded ground, so the layers of the road never fight for the same depth.
SHOULDER_LIFT = 0.02
ROAD_LIFT = 0.04
LINE_LIFT = 0.055
TOXIC_LIFT = 0.07

# The walkers the level's navigation mesh is cut for: the humanoid zombies (their agents' radius
# and height in tools/humanoid), a kerb's step and the hills beside the road. Zombies stand and
# chase near the road, so the bake covers the road's box and this much ground around it rather
# than the whole terrain, most of which nobody walks and which would only slow the bake.
NAV_AGENT = {"agentRadius": 0.35, "agentHeight": 1.8, "agentClimb": 0.45, "agentSlope": 40, "cellSize": 0.4,
             "cellHeight": 0.2}
NAV_MARGIN = 30.0
ABYSS_DEPTH = -40.0       # the middle of the trigger under the map (the ground never dips below 0)
ABYSS_MARGIN = 1500.0     # how far the trigger reaches past the map's rim: further than a car flies
NAV_CORRIDOR_STEP = 12.0  # metres between the points of the road's line the bake follows

# The steepest ground a stand's tree is planted on, in degrees.
STAND_SLOPE = 8.0

# The levels, one module each beside this file (level_1.py, level_2.py, ...): a dictionary
# LEVEL of the keys Level-1 shows. Optional keys with their Level-1 values are in LOOK below.
# What sets one level's place apart from another's, with Level-1's values: a level's "look"
# dictionary overrides any of them.
LOOK = {
    # The terrain's colours: by slope first, then by height (0..1 of HEIGHT_RANGE).
    "splat": [{"color": [0.47, 0.45, 0.41, 1], "slope": [34, 90]},
              {"color": [0.42, 0.38, 0.3, 1], "height": [0.0, 0.17]},
              {"color": [0.4, 0.5, 0.26, 1], "height": [0.17, 0.21]},
              {"color": [0.37, 0.53, 0.24, 1], "height": [0.21, 0.42]},
              {"color": [0.45, 0.52, 0.28, 1], "height": [0.42, 0.6]},
              {"color": [0.55, 0.55, 0.45, 1], "height": [0.6, 1.0]}],
    # The walls under the far tiles' edges, seen only through slits: the ground's main colour.
    "skirt_color": [0.36, 0.5, 0.24],
    "terrain_material": "materials/terrain",
    "shoulder_material": "materials/dirt",
    "road_material": "materials/asphalt",
    "ambient": [0.43, 0.47, 0.55, 1],
    "sun_rotation": [46, -38, 0],
    "sun_intensity": 1.15,
    "sun_color": None,          # None: the light's own warm white
    "shadow_strength": 0.75,
    "far_clip": 450,
}


def look(spec, key):
    return spec.get("look", {}).get(key, LOOK[key])


# What the later levels' places change beyond the ground and the light, with the values that
# leave Level-1 as it is: the water the creek holds (a canal's, a frozen lake's, a works' sludge).
LOOK.update({"water_material": "materials/water"})
# What they may build beside the road, each an optional key a level without it does without (see
# the Builder's blocks, street_lamps, pipes, ice and woods): "blocks" (rows of houses, warehouses
# or tanks), "street_lamps", "pipe_runs" and "pipe_bridges", "ice" (patches laid out as "toxic"
# is), and "woods" (how many trees, the share of pines, which pine).


LEVELS = [importlib.import_module(p.stem).LEVEL for p in sorted(HERE.glob("level_[0-9]*.py"), key=lambda p: int(p.stem[6:]))]


def r(v, n=3):
    return round(v, n)


def vec(v, n=3):
    return [r(c, n) for c in v]


# ---- the ground ----

class Level:
    """Everything derived from a level's dictionary: the course, the terrain, the creek."""

    def __init__(self, spec):
        self.spec = spec
        self.course = geo.Course((0.0, 0.0), spec["heading"], spec["moves"], spec["elevation"])
        self.width = spec["road_width"]
        river = spec["river"]
        (cx, cy, cz), yaw, _ = self.course.at(river["s"])
        self.river_centre = (cx, cz)
        self.river_forward = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
        self.river_yaw = yaw
        self.bank = cy
        self.water = cy - river["surface_drop"]
        self.floor = self.water - river["depth"]
        self.gap = (river["s"] - river["half_gap"], river["s"] + river["half_gap"])
        self.stretches = [(0.0, self.gap[0]), (self.gap[1], self.course.length)]
        self._terrain()

    def river_q(self, x, z):
        """Signed distance from the creek's middle, along the road's heading where it crosses."""
        return (x - self.river_centre[0]) * self.river_forward[0] + (z - self.river_centre[1]) * self.river_forward[1]

    def _terrain(self):
        xs = [p[0] for p in self.course.samples]
        zs = [p[2] for p in self.course.samples]
        side_margin, end_margin = 100.0, 70.0
        tile = TILE_CELLS * CELL
        self.tiles_x = math.ceil((max(xs) - min(xs) + 2 * side_margin) / tile)
        self.tiles_z = math.ceil((max(zs) - min(zs) + 2 * end_margin) / tile)
        ox = (min(xs) + max(xs)) / 2 - self.tiles_x * tile / 2
        oz = (min(zs) + max(zs)) / 2 - self.tiles_z * tile / 2
        self.origin = (math.floor(ox / CELL) * CELL, math.floor(oz / CELL) * CELL)
        grid = geo.Grid(self.origin, self.tiles_x * TILE_CELLS, self.tiles_z * TILE_CELLS, CELL)
        self.grid = grid
        far = self._road_distance_field()
        extent = (self.tiles_x * tile, self.tiles_z * tile)
        for j in range(grid.nz):
            for i in range(grid.nx):
                x, z = grid.position(i, j)
                grid.h[j * grid.nx + i] = self._natural(x, z, far(x, z), extent)
        # The road's bed: flat across the asphalt and its shoulders, blending out into the hills.
        flat, blend = self.width / 2 + 2.0, 14.0
        for key, (d, y, s) in geo.nearest_on_road(grid, self.course, flat + blend, self.stretches).items():
            t = geo.smoothstep((d - flat) / blend)
            grid.h[key] = y * (1 - t) + grid.h[key] * t
        # The creek is cut last, through the road's bed as well.
        for j in range(grid.nz):
            for i in range(grid.nx):
                x, z = grid.position(i, j)
                q = abs(self.river_q(x, z))
                key = j * grid.nx + i
                if q < 40:
                    grid.h[key] = self._creek(q, grid.h[key])
        if "wide_river" in self.spec:
            self._cut_wide_river()
        for k, h in enumerate(grid.h):
            grid.h[k] = min(max(h, 0.0), HEIGHT_RANGE)

    def _road_distance_field(self):
        """Distance to the road and the road's height there, on a coarse grid, for shaping the
        land around it; bilinear in between."""
        cell = 8.0
        g = geo.Grid(self.origin, int(self.tiles_x * TILE_CELLS * CELL / cell), int(self.tiles_z * TILE_CELLS * CELL / cell), cell)
        reach = 160.0
        g.h = [reach] * (g.nx * g.nz)
        height = [None] * (g.nx * g.nz)
        for k in range(0, len(self.course.samples), 4):
            x, y, z = self.course.samples[k]
            for i, j in g.around(x, z, reach):
                px, pz = g.position(i, j)
                d = math.hypot(px - x, pz - z)
                if d < g.h[j * g.nx + i]:
                    g.h[j * g.nx + i] = d
                    height[j * g.nx + i] = y
        mean = sum(p[1] for p in self.course.samples) / len(self.course.samples)
        height = [mean if y is None else y for y in height]

        def at(x, z):
            fx = min(max((x - g.origin[0]) / cell, 0.0), g.nx - 1.001)
            fz = min(max((z - g.origin[1]) / cell, 0.0), g.nz - 1.001)
            i, j = int(fx), int(fz)
            tx, tz = fx - i, fz - j

            def lerp(values):
                a = values[j * g.nx + i] * (1 - tx) + values[j * g.nx + i + 1] * tx
                b = values[(j + 1) * g.nx + i] * (1 - tx) + values[(j + 1) * g.nx + i + 1] * tx
                return a * (1 - tz) + b * tz

            return lerp(g.h), lerp(height)

        return at

    def _natural(self, x, z, road, extent):
        """The land before the road is cut in: ground that lies near the road's own height beside
        it, so a car that leaves the road rolls onto a verge and not down an embankment, and rises
        into hills away from it and into a rim at the map's edge, so the player sees a horizon
        and not the end of the world."""
        road_distance, road_height = road
        h = (road_height - 0.6 + 1.6 * math.sin(x / 53.0 + 0.7) * math.cos(z / 61.0) + 1.0 * math.sin((x - z) / 37.0)
             + 0.5 * math.sin(x / 13.0 + z / 17.0) + 0.3 * math.cos(x / 7.0 - z / 9.0))
        hills = min(max(road_distance - 25.0, 0.0) * 0.12, 16.0)
        hills *= 0.75 + 0.25 * math.sin(x / 29.0) * math.sin(z / 31.0)
        if "canyon" in self.spec:
            hills += self._canyon(x, z, road_distance)
        # The creek's valley: the hills fall away to low banks near the water.
        q = abs(self.river_q(x, z))
        valley = math.exp(-(q / 45.0) ** 2)
        h = h + hills * (1 - 0.8 * valley)
        # A dry ravine's has no water to fall to: its ground stays at the road's height beside the
        # drop, so a car that jumps it a little crooked comes down on ground and not into a hollow.
        floor = self.bank - 0.3 if self.spec["river"].get("dry") else self.water + 1.4
        h = h * (1 - valley) + (floor + 0.04 * q) * valley
        ex = min(x - self.origin[0], self.origin[0] + extent[0] - x)
        ez = min(z - self.origin[1], self.origin[1] + extent[1] - z)
        h += 14.0 * geo.smoothstep((40.0 - min(ex, ez)) / 40.0)
        return h

    def _creek(self, q, h):
        river = self.spec["river"]
        # Banks never lower than just above the water, so it never spills into a lake.
        if q < 30:
            h = max(h, self.water + 0.6)
        floor_half = river["half_gap"] - (self.bank - self.floor) / river["wall"]
        cut = self.floor + max(q - floor_half, 0.0) * river["wall"]
        return min(h, cut)

    def _canyon(self, x, z, road_distance):
        """Walls that rise beside the road a little past its verges, uneven along their tops, so
        the road runs down a gorge and a car that leaves it meets rock."""
        canyon = self.spec["canyon"]
        rise = geo.smoothstep((road_distance - canyon["from"]) / canyon["rise"])
        return canyon["height"] * rise * (0.8 + 0.2 * math.sin(x / 17.0 + 0.4) * math.cos(z / 23.0))

    def wide_river_line(self):
        """The wide river's middle as points (x, water, z): `lateral` keys (distance along the
        road, offset from it) put it beside the road and across it where a bridge carries the
        road over, and it runs on straight past both ends of the map."""
        river = self.spec["wide_river"]
        lateral = geo.pchip(river["lateral"])
        water = self.wide_river_water()
        c = self.course
        points = [c.offset(s, lateral(s)) for s in [k * 4.0 for k in range(int(c.length / 4.0) + 1)]]
        ends = []
        for a, b in ((points[1], points[0]), (points[-2], points[-1])):
            dx, dz = b[0] - a[0], b[2] - a[2]
            n = math.hypot(dx, dz)
            ends.append([(b[0] + dx / n * k * 8.0, 0.0, b[2] + dz / n * k * 8.0) for k in range(1, 30)])
        return [(x, water, z) for x, _, z in list(reversed(ends[0])) + points + ends[1]]

    def wide_river_water(self):
        return self.spec["wide_river"].get("water", self.water)

    def _cut_wide_river(self):
        """The wide river's channel: a bed `depth` under the water, banks rising at `wall` to the
        water's edge at `half_width` from its middle and on, never lower than just over the water
        beside it so it spills nowhere."""
        river = self.spec["wide_river"]
        points = self.wide_river_line()
        line = type("Line", (), {})()
        line.samples = points
        line.s = [0.0]
        for a, b in zip(points, points[1:]):
            line.s.append(line.s[-1] + math.dist((a[0], a[2]), (b[0], b[2])))
        water = self.wide_river_water()
        floor = water - river["depth"]
        floor_half = river["half_width"] - river["depth"] / river["wall"]
        near = geo.nearest_on_road(self.grid, line, river["half_width"] + 12.0, [(0.0, line.s[-1])])
        self.wide_river_near = {key: d for key, (d, _, _) in near.items()}
        g = self.grid
        for key, d in near.items():
            h = max(g.h[key], water + 0.5)
            g.h[key] = min(h, floor + max(d[0] - floor_half, 0.0) * river["wall"])

    def in_wide_river(self, x, z, margin):
        """Whether (x, z) lies within `margin` of the wide river's water, by the grid's nearest vertex."""
        if "wide_river" not in self.spec:
            return False
        g = self.grid
        i = int(round((x - g.origin[0]) / CELL))
        j = int(round((z - g.origin[1]) / CELL))
        d = self.wide_river_near.get(j * g.nx + i)
        return d is not None and d < self.spec["wide_river"]["half_width"] + margin

    def ground(self, x, z):
        return self.grid.sample(x, z)

    def tiles(self):
        """(i, j, origin, heights 0..1) per tile; neighbours share their edge samples."""
        g = self.grid
        out = []
        for tj in range(self.tiles_z):
            for ti in range(self.tiles_x):
                heights = []
                for j in range(TILE_CELLS + 1):
                    row = (tj * TILE_CELLS + j) * g.nx + ti * TILE_CELLS
                    heights.extend(round(h / HEIGHT_RANGE, 5) for h in g.h[row:row + TILE_CELLS + 1])
                origin = (g.origin[0] + ti * TILE_CELLS * CELL, 0.0, g.origin[1] + tj * TILE_CELLS * CELL)
                out.append((ti, tj, origin, heights))
        return out

    def road_distance(self, x, z):
        """Distance from (x, z) to the nearest road sample, the creek's gap included."""
        best = float("inf")
        for k in range(0, len(self.course.samples), 2):
            p = self.course.samples[k]
            d = (p[0] - x) ** 2 + (p[2] - z) ** 2
            if d < best:
                best = d
        return math.sqrt(best)


def draw_map(level, path, scale=2.0):
    """A top view, north up: ground shaded by height, the road, the creek and the features."""
    g = level.grid
    width, height = int((g.nx - 1) * CELL / scale), int((g.nz - 1) * CELL / scale)
    pixels = []
    for py in range(height):
        z = g.origin[1] + (height - 1 - py) * scale
        row = []
        for px in range(width):
            x = g.origin[0] + px * scale
            h = level.ground(x, z)
            t = min(max(h / 30.0, 0.0), 1.0)
            c = (int(60 + 120 * t), int(110 + 100 * t), int(50 + 60 * t))
            if h < level.water:
                c = (40, 90, 170)
            row.append(c)
        pixels.append(row)

    def dot(x, z, color, radius=1):
        px = int((x - g.origin[0]) / scale)
        py = height - 1 - int((z - g.origin[1]) / scale)
        for dy in range(-radius, radius + 1):
            for dx in range(-radius, radius + 1):
                if 0 <= px + dx < width and 0 <= py + dy < height:
                    pixels[py + dy][px + dx] = color

    for k, p in enumerate(level.course.samples):
        s = level.course.s[k]
        if not level.gap[0] <= s <= level.gap[1]:
            dot(p[0], p[2], (70, 70, 75), 2)
    for s0, _, _, _ in level.spec["toxic"]:
        p, _, _ = level.course.at(s0)
        dot(p[0], p[2], (120, 255, 40), 3)
    for jump in level.spec["jumps"]:
        p, _, _ = level.course.at(jump["s"])
        dot(p[0], p[2], (255, 200, 40), 3)
    for s, color in ((level.spec["spawn"], (40, 120, 255)), (level.spec["finish"], (255, 255, 255))):
        p, _, _ = level.course.at(s)
        dot(p[0], p[2], color, 4)
    png.write(path, width, height, pixels)


# ---- meshes only the level uses ----

def height_grid(heights, resolution):
    """A height-grid asset's bytes (engine/reflect/height_grid.h): the tile's heights once, for its
    collider and its mesh, in the floats the decimal text used to be read into."""
    return b"VHGRID01" + struct.pack("<I", resolution) + struct.pack(f"<{len(heights)}f", *heights)


def terrain_mesh(grid, heights, resolution, lod_step, splat, skirt_color):
    side = TILE_CELLS * CELL
    size = [side, HEIGHT_RANGE, side]
    coarse = (resolution - 1) // lod_step + 1
    lod_heights = [heights[j * resolution + i] for j in range(0, resolution, lod_step) for i in range(0, resolution, lod_step)]
    lod = {"distance": TERRAIN_LOD_DISTANCE, "generator": "terrain", "heightGrid": grid, "step": lod_step, "size": size,
           "splat": splat, "parts": skirts(lod_heights, coarse, side, skirt_color)}
    return {"generator": "terrain", "heightGrid": grid, "size": size, "splat": splat, "lod": lod}


def skirts(heights, resolution, side, color):
    """Walls hanging under the far version's edges: where a near tile's finer edge dips below the
    far tile's straighter one, the view would otherwise see through the slit between them."""
    cell = side / (resolution - 1)
    edges = [("south", [heights[i] for i in range(resolution)], [0, 0, 0], [0, 0, 0]),
             ("north", [heights[(resolution - 1) * resolution + i] for i in range(resolution)], [0, 0, side], [0, 0, 0]),
             ("west", [heights[j * resolution] for j in range(resolution)], [0, 0, 0], [0, -90, 0]),
             ("east", [heights[j * resolution + resolution - 1] for j in range(resolution)], [side, 0, 0], [0, -90, 0])]
    parts = []
    for _, row, offset, rotation in edges:
        metres = [h * HEIGHT_RANGE for h in row]
        bottom = min(metres) - 1.5
        outline = [[r(k * cell), r(h)] for k, h in enumerate(metres)] + [[r(side), r(bottom)], [0, r(bottom)]]
        parts.append({"generator": "extrusion", "outline": outline, "depth": 0.05, "offset": offset, "rotation": rotation,
                      "color": color})
    return parts


def ribbon(points, width, segments=4, uv=6.0):
    return {"generator": "road", "points": [vec(p) for p in points], "width": width, "segments": segments, "uvLength": uv}


def ramp_profile(length, angle):
    """The kicker's side outline (along, up): a wedge whose front edge meets the road and whose
    back falls away under the road, so it reads as a block of earth and planks from the side."""
    lip = length * math.tan(math.radians(angle))
    return [(0.0, 0.0), (length, lip), (length, -1.2), (0.0, -1.2)], lip


def ramp_mesh(length, angle, width, color):
    outline, lip = ramp_profile(length, angle)
    parts = [{"generator": "extrusion", "outline": [[r(a), r(y)] for a, y in outline], "depth": width,
              "rotation": [0, -90, 0], "color": color}]
    # Hazard stripes along the lip, so the edge is read from afar.
    stripes = 8
    for k in range(stripes):
        x = -width / 2 + width * (k + 0.5) / stripes
        a = length - 0.45
        parts.append({"generator": "box", "size": [r(width / stripes), 0.03, 0.8],
                      "offset": [r(x), r(a * math.tan(math.radians(angle)) + 0.015), r(a)],
                      "rotation": [r(-angle, 2), 0, 0],
                      "color": [0.95, 0.75, 0.1] if k % 2 == 0 else [0.08, 0.08, 0.08]})
    return {"parts": parts}


def ramp_collider(length, angle, width):
    """The wedge as triangles, in the ramp object's space (z along the road)."""
    outline, _ = ramp_profile(length, angle)
    vertices = []
    for a, y in outline:
        vertices.append([r(-width / 2), r(y), r(a)])
        vertices.append([r(width / 2), r(y), r(a)])
    triangles = []
    n = len(outline)
    for k in range(n):
        a0, a1 = 2 * k, 2 * ((k + 1) % n)
        triangles += [a0, a1, a0 + 1, a1, a1 + 1, a0 + 1]
    # The two side faces (quads 0-1-2-3 on each side).
    triangles += [0, 2, 4, 0, 4, 6, 1, 5, 3, 1, 7, 5]
    return {"type": "MeshCollider", "fields": {"vertices": vertices, "triangles": triangles}}


def finish_gate_mesh(half_span):
    parts = []
    for side in (-1, 1):
        parts.append({"generator": "cylinder", "radius": 0.22, "height": 6.4, "segments": 10, "offset": [side * half_span, 3.2, 0],
                      "color": [0.85, 0.85, 0.88]})
        parts.append({"generator": "box", "size": [0.7, 0.3, 0.7], "offset": [side * half_span, 0.15, 0], "color": [0.3, 0.3, 0.32]})
    # The chequered banner: two rows of squares.
    columns = 16
    size = 2 * half_span / columns
    for row in range(2):
        for k in range(columns):
            x = -half_span + size * (k + 0.5)
            black = (k + row) % 2 == 0
            parts.append({"generator": "box", "size": [r(size), r(size), 0.12], "offset": [r(x), r(5.9 - row * size), 0],
                          "color": [0.07, 0.07, 0.08] if black else [0.95, 0.95, 0.95]})
    parts.append({"generator": "box", "size": [r(2 * half_span + 0.5), 0.14, 0.2], "offset": [0, r(5.9 + size / 2 + 0.07), 0],
                  "color": [0.85, 0.15, 0.1]})
    return {"parts": parts}


def bush_mesh(colors=([0.2, 0.42, 0.17], [0.24, 0.47, 0.19], [0.18, 0.38, 0.15])):
    return {"parts": [{"generator": "sphere", "radius": 0.9, "rings": 5, "segments": 8, "offset": [0, 0.55, 0], "color": colors[0]},
                      {"generator": "sphere", "radius": 0.65, "rings": 5, "segments": 8, "offset": [0.7, 0.45, 0.2], "color": colors[1]},
                      {"generator": "sphere", "radius": 0.6, "rings": 5, "segments": 8, "offset": [-0.55, 0.4, -0.3], "color": colors[2]}]}


def broadleaf_mesh():
    """A round-crowned tree to break up the pines."""
    return {"parts": [{"generator": "cylinder", "radius": 0.2, "height": 2.6, "segments": 7, "offset": [0, 1.3, 0], "color": [0.4, 0.3, 0.2]},
                      {"generator": "sphere", "radius": 1.7, "rings": 6, "segments": 9, "offset": [0, 3.6, 0], "color": [0.27, 0.48, 0.18]},
                      {"generator": "sphere", "radius": 1.2, "rings": 5, "segments": 8, "offset": [0.9, 3.1, 0.5], "color": [0.3, 0.52, 0.2]},
                      {"generator": "sphere", "radius": 1.1, "rings": 5, "segments": 8, "offset": [-0.8, 4.3, -0.4], "color": [0.24, 0.44, 0.16]}],
            "lod": {"distance": 60, "parts": [
                {"generator": "cylinder", "radius": 0.2, "height": 2.6, "segments": 4, "offset": [0, 1.3, 0], "color": [0.4, 0.3, 0.2]},
                {"generator": "sphere", "radius": 1.9, "rings": 4, "segments": 6, "offset": [0, 3.7, 0], "color": [0.27, 0.48, 0.18]}]}}


def reed_mesh():
    parts = []
    for k in range(7):
        a = k * 2.4
        parts.append({"generator": "cone", "radius": 0.06, "height": r(1.2 + 0.25 * (k % 3)), "segments": 4,
                      "offset": [r(0.35 * math.cos(a)), r(0.6 + 0.12 * (k % 3)), r(0.35 * math.sin(a))], "color": [0.45, 0.5, 0.22]})
    return {"parts": parts}


def snow_pine_mesh():
    """A conifer under snow: a dark trunk, three tiers of needles each capped white."""
    parts = [{"generator": "cylinder", "radius": 0.18, "height": 1.6, "segments": 6, "offset": [0, 0.8, 0], "color": [0.33, 0.25, 0.18]}]
    for k, (radius, height, y) in enumerate(((1.7, 2.4, 1.2), (1.3, 2.1, 2.5), (0.9, 1.8, 3.7))):
        parts.append({"generator": "cone", "radius": radius, "height": height, "segments": 8, "offset": [0, y, 0],
                      "color": [0.12, 0.26, 0.2]})
        parts.append({"generator": "cone", "radius": r(radius * 0.7), "height": r(height * 0.45), "segments": 8,
                      "offset": [0, r(y + height * 0.58), 0], "color": [0.9, 0.93, 0.97]})
    return {"parts": parts, "lod": {"distance": 60, "parts": [
        {"generator": "cylinder", "radius": 0.18, "height": 1.6, "segments": 4, "offset": [0, 0.8, 0], "color": [0.33, 0.25, 0.18]},
        {"generator": "cone", "radius": 1.7, "height": 4.6, "segments": 5, "offset": [0, 1.2, 0], "color": [0.5, 0.58, 0.6]}]}}


# The pines a level's woods may stand instead of meshes/tree.
PINES = {"snow_pine": snow_pine_mesh}


def house_mesh(wall, roof):
    """A town house or block as a unit box (the scene scales it to its size): walls, a darker
    plinth, a flat roof that overhangs a little."""
    return {"parts": [{"generator": "box", "size": [1, 1, 1], "offset": [0, 0.5, 0], "color": wall},
                      {"generator": "box", "size": [1.01, 0.05, 1.01], "offset": [0, 0.025, 0], "color": [r(c * 0.6) for c in wall]},
                      {"generator": "box", "size": [1.04, 0.035, 1.04], "offset": [0, 1.0, 0], "color": roof}]}


def windows_mesh(seed, rows=3, columns=6):
    """The lit windows of a unit house, on its two long sides; a seeded few stay dark."""
    rng = random.Random(seed)
    parts = []
    for side in (-1, 1):
        for row in range(rows):
            for k in range(columns):
                if rng.random() < 0.45:
                    continue
                z = -0.5 + (k + 0.5) / columns
                y = 0.18 + (row + 0.5) * 0.78 / rows
                parts.append({"generator": "box", "size": [0.02, r(0.4 / rows), r(0.45 / columns)],
                              "offset": [r(side * 0.5), r(y), r(z)], "color": [1, 1, 1]})
    return {"parts": parts}


def warehouse_mesh(wall, roof):
    """A shed of the works as a unit box: ribbed walls, a ridge roof, a dark loading door on each
    long side."""
    parts = [{"generator": "box", "size": [1, 1, 1], "offset": [0, 0.5, 0], "color": wall},
             {"generator": "extrusion", "outline": [[-0.52, 1.0], [0.52, 1.0], [0, 1.28]], "depth": 1.04, "color": roof}]
    for k in range(9):
        z = -0.45 + k * 0.1125
        parts.append({"generator": "box", "size": [1.02, 0.98, 0.012], "offset": [0, 0.49, r(z)], "color": [r(c * 0.8) for c in wall]})
    for side in (-1, 1):
        parts.append({"generator": "box", "size": [0.02, 0.55, 0.22], "offset": [r(side * 0.505), 0.275, 0.1], "color": [0.12, 0.11, 0.1]})
    return {"parts": parts}


def storage_tank_mesh(color):
    """A tank of the works as a unit cylinder with a domed top, a ladder and a rust band."""
    return {"parts": [{"generator": "cylinder", "radius": 0.5, "height": 1.0, "segments": 18, "offset": [0, 0.5, 0], "color": color},
                      {"generator": "cone", "radius": 0.51, "height": 0.12, "segments": 18, "offset": [0, 1.0, 0], "color": color},
                      {"generator": "cylinder", "radius": 0.505, "height": 0.06, "segments": 18, "offset": [0, 0.35, 0],
                       "color": [0.5, 0.25, 0.12]},
                      {"generator": "box", "size": [0.06, 1.0, 0.02], "offset": [0, 0.5, 0.51], "color": [0.25, 0.25, 0.27]}]}


def pipe_run_mesh(length):
    """Two pipes side by side on trestles, `length` metres along z, for the verge of the works."""
    parts = []
    for x, y, radius, color in ((-0.35, 1.1, 0.28, [0.55, 0.32, 0.16]), (0.35, 1.2, 0.2, [0.62, 0.63, 0.6])):
        parts.append({"generator": "cylinder", "radius": radius, "height": length, "segments": 10, "offset": [x, y, 0],
                      "rotation": [90, 0, 0], "color": color})
    for z in (-length / 2 + 1.0, length / 2 - 1.0):
        parts.append({"generator": "box", "size": [1.3, 0.12, 0.2], "offset": [0, 0.86, r(z)], "color": [0.3, 0.3, 0.32]})
        for x in (-0.6, 0.6):
            parts.append({"generator": "box", "size": [0.12, 0.9, 0.12], "offset": [x, 0.45, r(z)], "color": [0.3, 0.3, 0.32]})
    return {"parts": parts}


def pipe_bridge_mesh(span):
    """Pipes carried over the road on two towers `span` metres apart."""
    parts = []
    for x in (-span / 2, span / 2):
        parts.append({"generator": "box", "size": [0.7, 7.4, 0.7], "offset": [r(x), 3.7, 0], "color": [0.4, 0.38, 0.34]})
    for z, y, radius, color in ((-0.45, 6.7, 0.35, [0.58, 0.3, 0.14]), (0.4, 6.8, 0.25, [0.65, 0.65, 0.6]),
                                (0.0, 7.3, 0.18, [0.75, 0.62, 0.15])):
        parts.append({"generator": "cylinder", "radius": radius, "height": r(span + 1.0), "segments": 10, "offset": [0, y, z],
                      "rotation": [0, 0, 90], "color": color})
    parts.append({"generator": "box", "size": [r(span), 0.15, 1.4], "offset": [0, 6.3, 0], "color": [0.3, 0.3, 0.32]})
    return {"parts": parts}


def lamp_glow_mesh():
    """What shines of a street lamp at night: its head's glass."""
    return {"parts": [{"generator": "box", "size": [0.26, 0.03, 0.47], "color": [1, 1, 1]}]}


def lamp_halo_mesh():
    """The haze lit round a lamp's head, seen from afar before its light on the road is."""
    return {"parts": [{"generator": "sphere", "radius": 0.55, "rings": 6, "segments": 10, "color": [1, 1, 1]}]}


def light_pool_mesh():
    """The light a street lamp throws on the road: rings that fade outwards, one over the other."""
    return {"parts": [{"generator": "cylinder", "radius": radius, "height": 0.01, "segments": 32, "offset": [0, r(k * 0.004), 0],
                       "color": [1, 1, 1]} for k, radius in enumerate((4.6, 3.4, 2.2))]}


def cactus_mesh():
    """A saguaro: a ribbed trunk and two arms bent upwards, for the desert in place of the pines."""
    green, dark = [0.33, 0.47, 0.24], [0.27, 0.4, 0.2]
    parts = [{"generator": "cylinder", "radius": 0.32, "height": 4.2, "segments": 8, "offset": [0, 2.1, 0], "color": green},
             {"generator": "sphere", "radius": 0.32, "rings": 4, "segments": 8, "offset": [0, 4.2, 0], "color": green}]
    for side, low, high in ((1, 1.6, 2.9), (-1, 2.3, 3.4)):
        parts += [{"generator": "cylinder", "radius": 0.2, "height": 0.9, "segments": 6, "offset": [side * 0.6, low, 0],
                   "rotation": [0, 0, 90], "color": dark},
                  {"generator": "cylinder", "radius": 0.2, "height": r(high - low), "segments": 6,
                   "offset": [side * 1.0, r((low + high) / 2), 0], "color": dark},
                  {"generator": "sphere", "radius": 0.2, "rings": 3, "segments": 6, "offset": [side * 1.0, high, 0], "color": dark}]
    return {"parts": parts, "lod": {"distance": 60, "parts": [
        {"generator": "cylinder", "radius": 0.32, "height": 4.3, "segments": 5, "offset": [0, 2.15, 0], "color": green}]}}


def dead_tree_mesh():
    """A bare, sun-bleached tree where the desert's round-crowned ones would stand."""
    wood = [0.55, 0.47, 0.38]
    parts = [{"generator": "cylinder", "radius": 0.18, "height": 3.2, "segments": 6, "offset": [0, 1.6, 0], "color": wood}]
    for k, (yaw, y, length) in enumerate(((0, 2.4, 1.6), (130, 2.9, 1.3), (250, 2.0, 1.2))):
        a = math.radians(yaw)
        parts.append({"generator": "cylinder", "radius": 0.08, "height": length, "segments": 5,
                      "offset": [r(math.sin(a) * length * 0.35), r(y + length * 0.3), r(math.cos(a) * length * 0.35)],
                      "rotation": [r(40 * math.cos(a)), 0, r(-40 * math.sin(a))], "color": wood})
    return {"parts": parts}


# ---- scene pieces ----

def renderer(mesh, material="materials/plain", shadows=True):
    fields = {"mesh": mesh, "sharedMaterial": material}
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def rock_components():
    return [renderer("meshes/rock"), {"type": "SphereCollider", "fields": {"radius": 0.65, "center": [0, 0.3, 0]}}]


# The props the level's placement tool records and re-creates from templates as a run starts,
# with what each is made of; the templates are written beside the level.
RECORDED_PROPS = {"Rock": rock_components}


def simplified(name):
    """Whether a recorded prop is drawn with a simplified mesh (its mesh's name says so)."""
    renderers = [c for c in RECORDED_PROPS[name]() if c["type"] == "MeshRenderer"]
    return bool(renderers) and "Simplification" in renderers[0]["fields"].get("mesh", "")
RECORDED_LISTS = ("sceneObjectsNameEach", "sceneObjectsLightmapIndex", "sceneObjectsLightmapScaleOffset", "sceneObjectsName",
                  "sceneObjectsPos", "sceneObjectsRotate", "sceneObjectsScale", "sceneObjectsMaterial")


def place(name, position, yaw=0.0, pitch=0.0, scale=None, layer=None, components=(), children=None, ident=None):
    t = {"position": vec(position)}
    if yaw or pitch:
        t["rotation"] = [r(pitch, 2), r(yaw, 2), 0]
    if scale is not None:
        t["scale"] = vec(scale) if isinstance(scale, (list, tuple)) else [r(scale)] * 3
    obj = {"name": name}
    if ident is not None:
        obj["id"] = ident
    if layer:
        obj["layer"] = layer
    obj["transform"] = t
    obj["components"] = list(components)
    if children:
        obj["children"] = children
    return obj


def facing(frm, to):
    return math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2]))


def instance(template, name, position, yaw=0.0, scale=None, overrides=None):
    """A copy of one of the obstacle templates (tools/props) placed in the level."""
    t = {"position": vec(position)}
    if yaw:
        t["rotation"] = [0, r(yaw, 2), 0]
    if scale is not None:
        t["scale"] = [r(scale)] * 3
    obj = {"template": template, "name": name, "transform": t}
    if overrides:
        obj["overrides"] = overrides
    return obj


def activator(centre, y, yaw, size):
    """A stand's activator: a box (across, up, along) over the stand, its floor below the ground
    so that a prop lying knocked over inside it is still inside."""
    across, up, along = size
    box = {"type": "BoxCollider", "fields": {"size": [r(across), r(up), r(along)], "center": [0, r(up / 2), 0]}}
    return instance("TreeActivator", "TreeActivator", (centre[0], y, centre[1]), yaw, overrides=[{"components": [box]}])


class Builder:
    """Builds one level's scene and meshes."""

    def __init__(self, level):
        self.level = level
        self.spec = level.spec
        self.course = level.course
        self.rng = random.Random(self.spec["seed"])
        self.ids = hudkit.Ids()
        self.dir = self.spec["mesh_dir"]
        self.meshes = {}
        self.grids = {}   # height-grid asset path: its bytes
        # Where props must not stand: kickers, puddles, the gate (centre x, z, radius).
        self.keep_clear = []

    def mesh(self, name, data):
        self.meshes[name] = data
        return f"meshes/{self.dir}/{name}"

    # -- ground and road --

    def terrain(self):
        tiles = []
        for ti, tj, origin, heights in self.level.tiles():
            grid = f"terrain/{self.dir}/tile_{ti}_{tj}"
            self.grids[grid] = height_grid(heights, TILE_CELLS + 1)
            mesh = self.mesh(f"terrain_{ti}_{tj}", terrain_mesh(grid, heights, TILE_CELLS + 1, 4, look(self.spec, "splat"),
                                                                         look(self.spec, "skirt_color")))
            tiles.append({"name": f"Tile_{ti}_{tj}", "transform": {"position": vec(origin)}, "components": [
                renderer(mesh, look(self.spec, "terrain_material"), shadows=False),
                {"type": "HeightfieldCollider", "fields": {"size": [TILE_CELLS * CELL, HEIGHT_RANGE, TILE_CELLS * CELL],
                                                           "heightGrid": grid}}]})
        return {"name": "Terrain", "children": tiles}

    def stretch_points(self, s0, s1, side=0.0):
        """Control points of one stretch of road, shifted `side` metres to the right."""
        c = self.course
        inner = [k * geo.CONTROL_SPACING * geo.STEP for k in range(len(c.control))]
        ss = [s0] + [s for s in inner if s0 + 3.0 < s < s1 - 3.0] + [s1]
        return [c.offset(s, side) for s in ss]

    def road(self):
        children = []
        half = self.level.width / 2
        for label, (s0, s1) in zip("ab", self.level.stretches):
            centre = self.stretch_points(s0, s1)
            shoulder = self.mesh(f"shoulder_{label}", ribbon(centre, self.level.width + 3.5, uv=8.0))
            asphalt = self.mesh(f"road_{label}", ribbon(centre, self.level.width))
            children.append({"name": f"Shoulder_{label.upper()}", "transform": {"position": [0, SHOULDER_LIFT, 0]},
                             "components": [renderer(shoulder, look(self.spec, "shoulder_material"), shadows=False)]})
            children.append({"name": f"Road_{label.upper()}", "transform": {"position": [0, ROAD_LIFT, 0]},
                             "components": [renderer(asphalt, look(self.spec, "road_material"), shadows=False)]})
            for side_name, side in (("L", -(half - 0.35)), ("R", half - 0.35)):
                line = self.mesh(f"line_{label}_{side_name.lower()}", ribbon(self.stretch_points(s0, s1, side), 0.18, uv=20.0))
                children.append({"name": f"EdgeLine_{label.upper()}{side_name}", "transform": {"position": [0, LINE_LIFT, 0]},
                                 "components": [renderer(line, "materials/road_line", shadows=False)]})
        dash = self.mesh("dash", {"generator": "box", "size": [0.16, 0.01, 3.0], "color": [1, 1, 1]})
        dashes = []
        gap = self.level.gap
        s = 4.0
        while s < self.course.length - 2:
            if not gap[0] - 2 <= s <= gap[1] + 2:
                p, yaw, pitch = self.course.at(s)
                dashes.append(place("Dash", (p[0], p[1] + LINE_LIFT, p[2]), yaw, pitch,
                                    components=[renderer(dash, "materials/road_line", shadows=False)]))
            s += 9.0
        children.append({"name": "CentreDashes", "children": dashes})
        return {"name": "Road", "children": children}

    def kicker(self, name, s, length, angle, width, side, color):
        _, yaw, pitch = self.course.at(s)
        x, y, z = self.course.offset(s, side)
        mesh = self.mesh(name.lower(), ramp_mesh(length, angle, width, color))
        mid = self.course.offset(s + length / 2, side)
        self.keep_clear.append((mid[0], mid[2], length / 2 + 3))
        return place(name, (x, y, z), yaw, pitch, components=[renderer(mesh), ramp_collider(length, angle, width)])

    def jumps(self):
        out = []
        for jump in self.spec["jumps"]:
            out.append(self.kicker(jump["name"], jump["s"], jump["length"], jump["angle"], jump["width"], jump["side"],
                                   [0.58, 0.44, 0.3]))
        river = self.spec["river"]
        out.append(self.kicker("CreekRamp", self.level.gap[0] - river["ramp_length"], river["ramp_length"], river["ramp_angle"],
                               self.level.width + 0.6, 0.0, [0.6, 0.6, 0.58]))
        return {"name": "Jumps", "children": out}

    def creek(self, gm):
        level = self.level
        river = self.spec["river"]
        cx, cz = level.river_centre
        span = 2.0 * math.hypot(level.tiles_x * TILE_CELLS * CELL, level.tiles_z * TILE_CELLS * CELL)
        across = 2 * river["half_gap"] + 2.0
        water = self.mesh("water", {"generator": "box", "size": [r(span), 0.02, r(across)], "color": [1, 1, 1]})
        top = level.water - 0.3
        bottom = level.floor - 1.0
        drowned = place("Drowned", (cx, (top + bottom) / 2, cz), level.river_yaw, layer="Water", components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [r(span), r(top - bottom), r(2 * river["half_gap"] + 1.0)]}},
            {"type": "FinishPos", "fields": {"gameManager": {"ref": gm, "component": "GameManager"}, "endState": "Drowned"}}])
        surface = place("Water", (cx, level.water, cz), level.river_yaw, layer="Water",
                        components=[renderer(water, look(self.spec, "water_material"), shadows=False)])
        if river.get("dry"):
            return {"name": "Ravine", "children": [drowned] + self.ravine_stones(span)}
        # Reeds and stones along both banks, away from where the road meets the water.
        reeds = self.mesh("reeds", reed_mesh())
        decor = []
        for k in range(60):
            u = self.rng.uniform(-span / 4, span / 4)
            if abs(u) < 14:
                continue
            side = self.rng.choice([-1, 1])
            q = side * (river["half_gap"] + self.rng.uniform(0.6, 2.5))
            fx, fz = level.river_forward
            x = cx + fx * q + fz * u
            z = cz + fz * q - fx * u
            if not self.inside(x, z, 12):
                continue
            y = level.ground(x, z)
            if y < level.water + 0.2:
                continue
            if k % 3 == 0:
                decor.append(place("Stone", (x, y - 0.15, z), self.rng.uniform(0, 360), scale=self.rng.uniform(0.5, 0.9),
                                   components=[renderer("meshes/rock")]))
            else:
                decor.append(place("Reeds", (x, y - 0.05, z), self.rng.uniform(0, 360), scale=self.rng.uniform(0.8, 1.3),
                                   components=[renderer(reeds, shadows=False)]))
        return {"name": "Creek", "children": [surface, drowned] + decor}

    def inside(self, x, z, margin):
        g = self.level.grid
        return (g.origin[0] + margin < x < g.origin[0] + (g.nx - 1) * CELL - margin
                and g.origin[1] + margin < z < g.origin[1] + (g.nz - 1) * CELL - margin)

    def ravine_stones(self, span):
        """Boulders fallen to a dry ravine's floor, so the drop reads as rock and not as a hole."""
        level = self.level
        river = self.spec["river"]
        rng = random.Random(self.spec["seed"] + 5)
        floor_half = river["half_gap"] - (level.bank - level.floor) / river["wall"]
        fx, fz = level.river_forward
        cx, cz = level.river_centre
        out = []
        for _ in range(70):
            u = rng.uniform(-span / 4, span / 4)
            q = rng.uniform(-floor_half, floor_half)
            x, z = cx + fx * q + fz * u, cz + fz * q - fx * u
            if abs(u) < 6 or not self.inside(x, z, 12):
                continue
            out.append(place("Stone", (x, level.ground(x, z) - 0.2, z), rng.uniform(0, 360),
                             scale=rng.uniform(0.8, 2.2), components=[renderer("meshes/rock")]))
        return out

    def wide_river(self, gm):
        """The wide river: its water over the channel the ground was cut with, the triggers in it
        that end the run of a car that falls in, and the bridges that carry the road over it."""
        level = self.level
        river = self.spec["wide_river"]
        points = level.wide_river_line()
        inside = [p for p in points if self.inside(p[0], p[2], -40)]
        water = self.mesh("wide_river", ribbon(inside[::3] + ([inside[-1]] if (len(inside) - 1) % 3 else []),
                                                2 * river["half_width"] + 2.0, uv=12.0))
        top = level.wide_river_water() - 0.3
        bottom = top - river["depth"] - 1.5
        children = [place("Water", (0, 0, 0), layer="Water", components=[renderer(water, "materials/water", shadows=False)])]
        for a, b in zip(inside[::6], inside[6::6]):
            mid = ((a[0] + b[0]) / 2, (top + bottom) / 2, (a[2] + b[2]) / 2)
            length = math.dist((a[0], a[2]), (b[0], b[2])) + 2.0
            children.append(place("Drowned", mid, facing(a, b), layer="Water", components=[
                {"type": "BoxCollider", "fields": {"isTrigger": True,
                                                   "size": [r(2 * river["half_width"] + 1.0), r(top - bottom), r(length)]}},
                {"type": "FinishPos", "fields": {"gameManager": {"ref": gm, "component": "GameManager"}, "endState": "Drowned"}}]))
        for bridge in river["bridges"]:
            children.append(self.bridge(bridge["name"], bridge["s"], level.wide_river_water() - river["depth"]))
        return {"name": "River", "children": children}

    def bridge(self, name, s, floor):
        """A deck over the water from bank to bank, as wide as the road and its shoulders, with a
        railing down each side that holds a car sliding across it; piers down to the bed."""
        level = self.level

        def low(a):
            x, y, z = self.course.at(a)[0]
            return level.ground(x, z) < y - 0.05

        s0, s1 = s, s
        while low(s0 - 0.5) and s0 > s - 40:
            s0 -= 0.5
        while low(s1 + 0.5) and s1 < s + 40:
            s1 += 0.5
        s0, s1 = s0 - 2.0, s1 + 2.0
        length = s1 - s0
        mid = self.course.at((s0 + s1) / 2)
        self.keep_clear.append((mid[0][0], mid[0][2], length / 2 + 6.0))
        half = self.level.width / 2 + 1.8
        parts = [{"generator": "box", "size": [r(2 * half), 0.7, r(length)], "offset": [0, -0.37, 0], "color": [0.5, 0.49, 0.46]}]
        for side in (-1, 1):
            x = side * (half - 0.15)
            parts.append({"generator": "box", "size": [0.3, 0.25, r(length)], "offset": [r(x), 0.1, 0], "color": [0.42, 0.41, 0.4]})
            for rail_y in (0.55, 1.0):
                parts.append({"generator": "box", "size": [0.12, 0.12, r(length)], "offset": [r(x), rail_y, 0],
                              "color": [0.52, 0.36, 0.22]})
            posts = int(length / 2.5)
            for k in range(posts + 1):
                parts.append({"generator": "box", "size": [0.18, 1.05, 0.18], "offset": [r(x), 0.5, r(-length / 2 + k * length / posts)],
                              "color": [0.45, 0.31, 0.19]})
        depth = mid[0][1] - floor + 1.0
        piers = max(1, int(length / 9.0))
        for k in range(piers):
            z = -length / 2 + length * (k + 0.5) / piers
            for side in (-1, 1):
                parts.append({"generator": "cylinder", "radius": 0.45, "height": r(depth), "segments": 10,
                              "offset": [r(side * (half - 1.2)), r(-0.7 - depth / 2), r(z)], "color": [0.46, 0.45, 0.43]})
        mesh = self.mesh(name.lower(), {"parts": parts})
        colliders = [{"type": "BoxCollider", "fields": {"size": [r(2 * half), 0.7, r(length)], "center": [0, -0.35, 0]}}]
        for side in (-1, 1):
            colliders.append({"type": "BoxCollider", "fields": {"size": [0.3, 1.1, r(length)], "center": [r(side * (half - 0.15)), 0.55, 0]}})
        return place(name, mid[0], mid[1], mid[2], components=[renderer(mesh)] + colliders)

    def road_patch(self, name, look, s, side, width, length, mesh, material, components=(), tag=None):
        """A slippery patch on the road (the Toxic layer's trigger takes the tyres' grip), drawn as
        a flat disc stretched to its size; a tag tells the car what it slides on."""
        _, yaw, pitch = self.course.at(s)
        x, y, z = self.course.offset(s, side)
        self.keep_clear.append((x, z, length / 2 + 2))
        patch = place(name, (x, y + TOXIC_LIFT, z), yaw, pitch, layer="Toxic", components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [r(width), 1.2, r(length)], "center": [0, 0.5, 0]}},
            *components],
            children=[place(look, (0, 0, 0), scale=(width, 1, length),
                            components=[renderer(mesh, material, shadows=False)])])
        if tag is None:
            return patch
        return {**{k: patch[k] for k in ("name", "layer")}, "tag": tag, **{k: v for k, v in patch.items() if k not in ("name", "layer")}}

    def toxic(self):
        puddle = self.mesh("toxic_puddle", {"generator": "cylinder", "radius": 0.5, "height": 0.02, "segments": 20, "color": [1, 1, 1]})
        out = []
        for s, side, width, length in self.spec["toxic"]:
            out.append(self.road_patch("ToxicPatch", "Puddle", s, side, width, length, puddle, "materials/toxic_pool",
                                       [{"type": "ParticleSystem", "fields": {"preset": "particles/toxic_puddle"}}]))
            # Leaking drums on the verge say where the puddle came from.
            edge = (self.level.width / 2 + 2.2) * (1 if side >= 0 else -1)
            for n in range(3):
                bx, by, bz = self.course.offset(s - 2 + n * 1.3, edge + self.rng.uniform(-0.4, 0.4))
                out.append(self.barrel((bx, self.level.ground(bx, bz), bz), "materials/barrel_toxic",
                                       tipped=(n == 1)))
        return {"name": "ToxicPatches", "children": out}

    # -- props --

    def barrel(self, position, material, tipped=False):
        if tipped:
            x, y, z = position
            return place("Barrel", (x, y + 0.31, z), self.rng.uniform(0, 360), 90.0, layer="StaticProp", components=[
                renderer("meshes/barrel", material), {"type": "CapsuleCollider", "fields": {"radius": 0.31, "height": 0.9,
                                                                                           "center": [0, 0.45, 0]}}])
        return place("Barrel", position, self.rng.uniform(0, 360), layer="StaticProp", components=[
            renderer("meshes/barrel", material),
            {"type": "CapsuleCollider", "fields": {"radius": 0.31, "height": 0.9, "center": [0, 0.45, 0]}}])

    def crate(self, position, size=1.0):
        return place("Crate", position, self.rng.uniform(0, 360), scale=size, layer="StaticProp", components=[
            renderer("meshes/crate"), {"type": "BoxCollider", "fields": {"size": [1, 1, 1], "center": [0, 0.5, 0]}}])

    def clear_of_features(self, x, z, extra=0.0):
        return all(math.hypot(x - cx, z - cz) > radius + extra for cx, cz, radius in self.keep_clear)

    def roadside(self):
        """Barrels and crates in small heaps on the verges, a heap every 40 to 60 m."""
        out = []
        s = 30.0
        side = 1
        while s < self.spec["finish"] - 20:
            lateral = side * (self.level.width / 2 + self.rng.uniform(4.0, 6.0))
            x, _, z = self.course.offset(s, lateral)
            gap = self.level.gap
            if self.clear_of_features(x, z, 3) and not gap[0] - 20 < s < gap[1] + 8 and not self.level.in_wide_river(x, z, 4):
                for n in range(self.rng.randint(1, 3)):
                    dx, dz = self.rng.uniform(-1.2, 1.2), self.rng.uniform(-1.2, 1.2)
                    px, pz = x + dx, z + dz
                    y = self.level.ground(px, pz)
                    pick = self.rng.random()
                    if pick < 0.45:
                        out.append(self.crate((px, y, pz), self.rng.choice([0.8, 1.0, 1.0, 1.2])))
                    else:
                        out.append(self.barrel((px, y, pz), "materials/barrel_red" if pick < 0.8 else "materials/plain"))
            s += self.rng.uniform(40, 60)
            side = -side
        return out

    def beside(self, s, side):
        """A point `side` metres right of the road at distance s, and the centre line's point
        there; before the road's start, on the line of its first heading."""
        if s >= 0:
            return self.course.offset(s, side), self.course.at(s)[0]
        (x0, y0, z0), yaw, _ = self.course.at(0.0)
        a = math.radians(yaw)
        cx, cz = x0 + math.sin(a) * s, z0 + math.cos(a) * s
        return (cx + math.cos(a) * side, y0, cz - math.sin(a) * side), (cx, y0, cz)

    def lamps(self):
        """Street lamps where the run starts and where it ends, their arms over the road: each row
        a stand the car can knock down, behind an activator that lays a thrown lamp to rest."""
        out = []
        finish = self.spec["finish"]
        lateral = self.level.width / 2 + 1.6
        for s0, s1 in ((-6.0, 56.0), (finish - 12.0, finish + 40.0)):
            for side in (-1, 1):
                s = s0
                while s <= s1:
                    (x, _, z), centre = self.beside(s, side * lateral)
                    out.append(instance("StandLamp", "Lamp", (x, self.level.ground(x, z), z), facing((x, 0, z), centre)))
                    s += 22.0
                (x0, _, z0), _ = self.beside(s0, side * lateral)
                (x1, _, z1), _ = self.beside(s1, side * lateral)
                middle = ((x0 + x1) / 2, (z0 + z1) / 2)
                out.append(activator(middle, self.level.ground(*middle) - 1.0, facing((x0, 0, z0), (x1, 0, z1)),
                                     (4.0, 10.0, s1 - s0 + 6.0)))
        return out

    def signs(self):
        out = []
        lead = self.spec["sign_lead"]
        warnings = [j["s"] for j in self.spec["jumps"]] + [self.level.gap[0] - self.spec["river"]["ramp_length"]]
        for s in warnings:
            x, _, z = self.course.offset(s - lead, self.level.width / 2 + 3.0)
            _, yaw, _ = self.course.at(s - lead)
            out.append(instance("BreakableSign", "Sign", (x, self.level.ground(x, z), z), yaw + 180))
        return out

    def nature(self):
        """Trees thick in the hills and thinner near the road, rocks and bushes among them."""
        level = self.level
        g = level.grid
        flora = self.spec.get("flora", {})
        bush = self.mesh("bush", bush_mesh(*([flora["bush_colors"]] if "bush_colors" in flora else [])))
        trees, rocks, bushes = [], [], []
        width = (g.nx - 1) * CELL
        depth = (g.nz - 1) * CELL
        attempts = 0
        broadleaf = self.mesh("broadleaf", broadleaf_mesh())
        pine = self.woods("pine", "meshes/tree")
        cuts = flora.get("cuts", (self.woods("pines", 0.66), 0.86, 0.93))
        while len(trees) < flora.get("count", self.woods("count", 1500)) and attempts < flora.get("attempts", 60000):
            attempts += 1
            x = g.origin[0] + self.rng.uniform(6, width - 6)
            z = g.origin[1] + self.rng.uniform(6, depth - 6)
            d = level.road_distance(x, z)
            if d < level.width / 2 + 5.5 or abs(level.river_q(x, z)) < level.spec["river"]["half_gap"] + 4:
                continue
            if not self.clear_of_features(x, z, 4) or level.in_wide_river(x, z, 3):
                continue
            # Woods and clearings: a slow pattern decides where the trees stand close together.
            woods = 0.5 + 0.5 * math.sin(x / 23.0 + 1.3) * math.sin(z / 19.0 - 0.4) * math.cos(z / 47.0)
            chance = (0.2 if d < 20 else 0.8 if d < 70 else 0.45) * (0.08 + 0.92 * woods * woods)
            if "density" in flora:
                chance *= flora["density"] * (flora.get("near", 1.0) if d < 20 else 1.0)
            if self.rng.random() > chance:
                continue
            y = level.ground(x, z)
            pick = self.rng.random()
            s = self.rng.uniform(0.8, 1.5)
            if pick < cuts[0]:
                trees.append(place("Pine", (x, y - 0.1, z), self.rng.uniform(0, 360), scale=s, layer="StaticProp", components=[
                    renderer(pine),
                    {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 5.0, "center": [0, 2.5, 0]}}]))
            elif pick < cuts[1]:
                trees.append(place("Broadleaf", (x, y - 0.1, z), self.rng.uniform(0, 360), scale=s * 0.9, layer="StaticProp",
                                   components=[renderer(broadleaf),
                                               {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 4.0,
                                                                                      "center": [0, 2.0, 0]}}]))
            elif pick < cuts[2]:
                rocks.append(place("Rock", (x, y - 0.2, z), self.rng.uniform(0, 360), self.rng.uniform(-8, 8),
                                   scale=(s * 1.4, s * 1.1, s * 1.4), components=rock_components()))
            else:
                bushes.append(place("Bush", (x, y - 0.15, z), self.rng.uniform(0, 360), scale=s * 0.9,
                                    components=[renderer(bush)]))
        if "trees" in flora:
            self.restyle(trees, flora["trees"])
        return [{"name": "Trees", "children": trees}, {"name": "Rocks", "children": rocks}, {"name": "Bushes", "children": bushes}]

    def woods(self, key, default):
        """A level's own woods (its "woods" dictionary): how many trees, the share of pines among
        them and which pine; a pine named there is one of PINES, made into the level's mesh."""
        value = self.spec.get("woods", {}).get(key, default)
        if key == "pine" and value != default:
            return self.mesh(value, PINES[value]())
        return value

    # The trees a level's "flora" may put where the pines and the broadleaves stand, by name.
    TREE_MESHES = {"Cactus": cactus_mesh, "DeadTree": dead_tree_mesh}

    def restyle(self, trees, kinds):
        """Gives the woods' trees another kind: `kinds` maps Pine and Broadleaf to one of
        TREE_MESHES, which keeps their place, turn, size and trunk."""
        for tree in trees:
            kind = kinds.get(tree["name"])
            if kind:
                tree["name"] = kind
                tree["components"][0] = renderer(self.mesh(kind.lower(), self.TREE_MESHES[kind]()))

    # -- obstacles --

    def near_zombies(self, s, lateral, reach):
        """Whether (s, lateral) comes within `reach` of where a group of the table stands: a zombie
        standing in a rail or a rock would die of it before the car came."""
        for s0, side, kinds in self.spec["zombies"]:
            half = (len(kinds) - 1) / 2 * 1.6 + reach
            if abs(s - s0) < 1.5 + reach and side - half < lateral < side + half:
                return True
        return False

    def rails(self, rng):
        """Guard rails end to end along the outside of each sharp bend, over its middle, where a car
        that comes in too fast slides into them."""
        out = []
        s = 0.0
        length = 4.0
        for move in self.spec["moves"]:
            if move[0] == "straight":
                s += move[1]
                continue
            _, radius, angle = move
            arc = radius * math.radians(abs(angle))
            if abs(angle) >= self.spec["rail_bend"]:
                lateral = -math.copysign(self.spec["rail_side"], angle)
                a = s + 0.2 * arc
                while a + length <= s + 0.8 * arc:
                    mid = a + length / 2
                    if not self.near_zombies(mid, lateral, 2.5):
                        x, y, z = self.course.offset(mid, lateral)
                        _, yaw, _ = self.course.at(mid)
                        # The rail's beam runs along its x; it faces the road.
                        out.append(instance("GuardRail", "GuardRail", (x, self.level.ground(x, z), z),
                                            yaw + (90 if lateral < 0 else -90)))
                    a += length
            s += arc
        return out

    def slope(self, x, z, d=1.0):
        """The ground's steepest slope at (x, z), in degrees."""
        g = self.level.ground
        gx = (g(x + d, z) - g(x - d, z)) / (2 * d)
        gz = (g(x, z + d) - g(x, z - d)) / (2 * d)
        return math.degrees(math.atan(math.hypot(gx, gz)))

    def tree_stand(self, s, side, near, rng):
        """Two rows of three pines, and the activator over them with room around for the thrown."""
        trees = []
        for row, lateral in enumerate((near + 1.0, near + 4.5)):
            for k in (-1, 0, 1):
                x, _, z = self.course.offset(s + k * 4.0 + rng.uniform(-0.6, 0.6) + row * 1.5, side * (lateral + rng.uniform(-0.4, 0.4)))
                # A tree stands on its roots' weight: on a slope steeper than this it would lean.
                if self.slope(x, z) > STAND_SLOPE:
                    continue
                trees.append(instance("StandPine", "Pine", (x, self.level.ground(x, z) + 0.02, z), rng.uniform(0, 360),
                                      scale=r(rng.uniform(0.95, 1.2)), overrides=self.stand_overrides()))
        _, yaw, _ = self.course.at(s)
        x, _, z = self.course.offset(s + 0.75, side * (near + 2.75))
        size = (3.5 + 8.0, 12.0, 8.0 + 1.5 + 10.0)
        return trees + [activator((x, z), self.level.ground(x, z) - 2.0, yaw, size)], (x, z, yaw, size)

    def stand_overrides(self):
        """A stand's trees as the level's flora has them (`stand_tree`, one of TREE_MESHES); the
        pine's own otherwise."""
        kind = self.spec.get("flora", {}).get("stand_tree")
        if not kind:
            return None
        mesh = self.mesh(kind.lower(), self.TREE_MESHES[kind]())
        return [{"components": [{"type": "MeshRenderer", "fields": {"mesh": mesh}}]}]

    def obstacles(self, scenery):
        """What blows up, breaks, sparks and falls: the obstacle templates placed by the level's
        tables. Their own generator keeps the level's other draws where they were; the trees and
        rocks of the woods give way to the stands."""
        rng = random.Random(self.spec["seed"] + 2)
        out = []

        def ground(s, lateral):
            x, _, z = self.course.offset(s, lateral)
            return (x, self.level.ground(x, z), z), self.course.at(s)[1]

        for s, lateral in self.spec["barrels"]:
            p, _ = ground(s, lateral)
            out.append(instance("ExplosiveBarrel", "ExplosiveBarrel", p, rng.uniform(0, 360)))
        for s, lateral in self.spec["gas_tanks"]:
            p, yaw = ground(s, lateral)
            out.append(instance("GasTank", "GasTank", p, yaw + 90))
        for s, side in self.spec["fences"]:
            for k in range(3):
                lateral = side * (self.level.width / 2 + 3.5 + k * 4.0)
                p, yaw = ground(s, lateral)
                out.append(instance("Fence", "Fence", p, yaw + 90 + rng.uniform(-4, 4)))
        for s, lateral in self.spec["crate_heaps"]:
            for n in range(3):
                p, _ = ground(s + rng.uniform(-1.2, 1.2), lateral + rng.uniform(-1.0, 1.0))
                out.append(instance("BreakableCrate", "Crate", p, rng.uniform(0, 360)))
        out += self.rails(rng)
        for s, lateral in self.spec["spark_rocks"]:
            (x, y, z), _ = ground(s, lateral)
            out.append(instance("SparkRock", "SparkRock", (x, y - 0.2, z), rng.uniform(0, 360), scale=r(rng.uniform(1.1, 1.4))))
        stands = []
        for s, side, near in self.spec["tree_stands"]:
            objects, area = self.tree_stand(s, side, near, rng)
            out += objects
            stands.append(area)

        def in_stand(obj):
            px, _, pz = obj["transform"]["position"]
            for x, z, yaw, (across, _, along) in stands:
                a = math.radians(yaw)
                dx, dz = px - x, pz - z
                u = dx * math.cos(a) - dz * math.sin(a)
                v = dx * math.sin(a) + dz * math.cos(a)
                if abs(u) < across / 2 + 1.5 and abs(v) < along / 2 + 1.5:
                    return True
            return False

        for group in scenery:
            group["children"] = [obj for obj in group["children"] if not in_stand(obj)]
        return out

    def finish(self, gm):
        s = self.spec["finish"]
        p, yaw, _ = self.course.at(s)
        half = self.level.width / 2 + 1.8
        gate = self.mesh("finish_gate", finish_gate_mesh(half))
        self.keep_clear.append((p[0], p[2], half + 2))
        finish_id = self.ids()
        objects = [
            place("FinishGate", p, yaw, components=[
                renderer(gate),
                {"type": "BoxCollider", "fields": {"size": [0.5, 6.4, 0.5], "center": [r(-half), 3.2, 0]}},
                {"type": "BoxCollider", "fields": {"size": [0.5, 6.4, 0.5], "center": [r(half), 3.2, 0]}}]),
            # Wider than the gate: a car sliding past it on the verge has still crossed the line.
            place("Finish", p, yaw, ident=finish_id, components=[
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [36.0, 10.0, 3.0], "center": [0, 3.0, 0]}},
                {"type": "FinishPos", "fields": {"gameManager": {"ref": gm, "component": "GameManager"}, "endState": "Finish"}}]),
        ]
        # Under the whole map and far beyond its rim, the end of a car that has left the world
        # (through the ground's seam at speed, or thrown over the rim by a blast at 30 m/s and more):
        # it falls into the Drowned trigger instead of falling for ever, its distance counting every
        # metre of the fall.
        g = self.level.grid
        width, depth = (g.nx - 1) * CELL, (g.nz - 1) * CELL
        objects.append(place("Abyss", (g.origin[0] + width / 2, ABYSS_DEPTH, g.origin[1] + depth / 2), layer="Water", components=[
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [r(width + 2 * ABYSS_MARGIN), 40.0, r(depth + 2 * ABYSS_MARGIN)]}},
            {"type": "FinishPos", "fields": {"gameManager": {"ref": gm, "component": "GameManager"}, "endState": "Drowned"}}]))
        # A wall of crates where the road runs out, past the finish.
        end = self.course.length - 3.0
        for k in range(9):
            x, _, z = self.course.offset(end, -4.4 + k * 1.1)
            objects.append(self.crate((x, self.level.ground(x, z), z), 1.05))
            if k % 2 == 0:
                objects.append(self.crate((x, self.level.ground(x, z) + 1.05, z), 0.95))
        return finish_id, objects

    # -- what the later levels build beside the road: towns, works, mountains --

    def ice(self):
        """Ice on the road: a patch takes the tyres' grip as a toxic puddle does (the same layer's
        trigger), drawn as ice and without the puddle's fumes or leaking drums; its tag tells the car
        it slides on ice, not on poison (its tyres mark the road dark)."""
        if not self.spec.get("ice"):
            return None
        patch = self.mesh("ice_patch", {"generator": "cylinder", "radius": 0.5, "height": 0.02, "segments": 20, "color": [1, 1, 1]})
        out = [self.road_patch("IcePatch", "Ice", s, side, width, length, patch, "materials/ice_patch", tag="Ice")
               for s, side, width, length in self.spec["ice"]]
        return {"name": "IcePatches", "children": out}

    def footprint_clear(self, x, z, yaw, across, along, margin):
        """Whether a box standing at (x, z), turned by yaw, keeps `margin` metres off the road
        everywhere (the inside of a bend comes closest), off the creek and inside the map."""
        a = math.radians(yaw)
        for u, v in ((0, 0), (-1, -1), (-1, 1), (1, -1), (1, 1), (-1, 0), (1, 0), (0, -1), (0, 1)):
            px = x + math.cos(a) * u * across / 2 + math.sin(a) * v * along / 2
            pz = z - math.sin(a) * u * across / 2 + math.cos(a) * v * along / 2
            if self.level.road_distance(px, pz) < self.level.width / 2 + margin or not self.inside(px, pz, 8):
                return False
            if abs(self.level.river_q(px, pz)) < self.spec["river"]["half_gap"] + 6:
                return False
        return True

    def footing(self, x, z, yaw, across, along):
        """The lowest and highest ground under a box's corners: it is sunk to the lowest."""
        a = math.radians(yaw)
        heights = [self.level.ground(x + math.cos(a) * u * across / 2 + math.sin(a) * v * along / 2,
                                     z - math.sin(a) * u * across / 2 + math.cos(a) * v * along / 2)
                   for u in (-1, 0, 1) for v in (-1, 0, 1)]
        return min(heights), max(heights)

    BLOCK_KINDS = {"house": house_mesh, "warehouse": warehouse_mesh, "tank": storage_tank_mesh}

    def blocks(self, rng):
        """Rows of buildings along stretches of the road, each a scaled unit mesh with a box
        collider the car stops at and the navigation mesh walks round; a town's houses show lit
        windows. They keep clear of the road (the inside of a bend too), the creek and each other."""
        out = []
        taken = []
        for row in self.spec.get("blocks", []):
            kind = row["kind"]
            palette = row["colors"]
            meshes = []
            for k, color in enumerate(palette):
                data = storage_tank_mesh(color) if kind == "tank" else self.BLOCK_KINDS[kind](color, row.get("roof", [0.2, 0.2, 0.22]))
                meshes.append(self.mesh(f"{kind}_{k}", data))
            windows = [self.mesh(f"windows_{k}", windows_mesh(self.spec["seed"] + k)) for k in range(3)] if row.get("windows") else []
            for side in row.get("sides", (-1, 1)):
                s = row["from"] + rng.uniform(0, 6)
                while s < row["to"]:
                    frontage = rng.uniform(*row["frontage"])
                    depth = rng.uniform(*row["depth"])
                    height = rng.uniform(*row["height"])
                    if kind == "tank":
                        depth = frontage
                    centre = s + frontage / 2
                    lateral = side * (self.level.width / 2 + row["setback"] + depth / 2)
                    x, _, z = self.course.offset(centre, lateral)
                    yaw = self.course.at(centre)[1]
                    radius = 0.5 * max(frontage, depth)
                    # Yards where the fences and the stands of trees run out from the verge.
                    yards = [(f, 3.0) for f, f_side in self.spec["fences"] if f_side == side]
                    yards += [(t, 8.0) for t, t_side, _ in self.spec["tree_stands"] if t_side == side]
                    apart = not any(abs(centre - f) < frontage / 2 + room for f, room in yards) and all(math.hypot(x - tx, z - tz) > 0.75 * (radius + tr) for tx, tz, tr in taken)
                    if apart and self.footprint_clear(x, z, yaw, depth, frontage, row["setback"] - 1.0):
                        low, high = self.footing(x, z, yaw, depth, frontage)
                        size = (depth, height + high - low + 0.6, frontage)
                        pick = rng.randrange(len(meshes))
                        children = []
                        if windows:
                            children.append(place("Windows", (0, 0, 0), components=[
                                renderer(windows[rng.randrange(len(windows))], "materials/window_glow", shadows=False)]))
                        out.append(place(kind.capitalize(), (x, low - 0.6, z), yaw, scale=size, components=[
                            renderer(meshes[pick], row.get("material", "materials/plain")),
                            {"type": "BoxCollider", "fields": {"size": [1, 1, 1], "center": [0, 0.5, 0]}}], children=children))
                        taken.append((x, z, radius))
                        self.keep_clear.append((x, z, radius + 1.0))
                    s += frontage + rng.uniform(*row["gap"])
        return out

    def street_lamps(self):
        """Lamps along the road that light it at night, on alternate sides: a head that glows, a
        halo round it and a pool of light on the road under it, since the sun is the only light
        the renderer casts. Fixed to the ground, unlike the stands at the start and the finish."""
        lamps = self.spec.get("street_lamps")
        if not lamps:
            return []
        glow = self.mesh("lamp_glow", lamp_glow_mesh())
        halo = self.mesh("lamp_halo", lamp_halo_mesh())
        pool = self.mesh("light_pool", light_pool_mesh())
        lateral = self.level.width / 2 + 1.6
        gap = self.level.gap
        out = []
        s, side = lamps["from"], 1
        while s < lamps["to"]:
            if not gap[0] - 14 < s < gap[1] + 6:
                (x, _, z), centre = self.beside(s, side * lateral)
                self.keep_clear.append((x, z, 1.0))
                out.append(place("StreetLamp", (x, self.level.ground(x, z), z), facing((x, 0, z), centre), components=[
                    renderer("meshes/lamp_post"), {"type": "BoxCollider", "fields": {"size": [0.3, 6.0, 0.3], "center": [0, 3.0, 0]}}],
                    children=[place("Glow", (0, 5.765, 1.2), components=[renderer(glow, "materials/lamp_glow", shadows=False)]),
                              place("Halo", (0, 5.6, 1.2), components=[renderer(halo, "materials/lamp_halo", shadows=False)])]))
                _, yaw, pitch = self.course.at(s)
                px, py, pz = self.course.offset(s, side * (self.level.width / 2 - 1.2))
                out.append(place("LightPool", (px, py + TOXIC_LIFT - 0.01, pz), yaw, pitch,
                                 components=[renderer(pool, "materials/light_pool", shadows=False)]))
            s += lamps["every"]
            side = -side
        return out

    def pipes(self):
        """The works' pipes: runs on trestles along the verge (distance from, to, lateral offset)
        and bridges of pipes over the road (distance)."""
        out = []
        runs = self.spec.get("pipe_runs", [])
        if runs:
            segment = 10.0
            run = self.mesh("pipe_run", pipe_run_mesh(segment))
            for s0, s1, lateral in runs:
                s = s0 + segment / 2
                while s < s1:
                    x, _, z = self.course.offset(s, lateral)
                    if abs(self.level.river_q(x, z)) > self.spec["river"]["half_gap"] + 8 and self.clear_of_features(x, z, 2):
                        yaw = self.course.at(s)[1]
                        out.append(place("PipeRun", (x, self.level.ground(x, z) - 0.1, z), yaw, components=[
                            renderer(run), {"type": "BoxCollider", "fields": {"size": [1.5, 1.6, segment], "center": [0, 0.8, 0]}}]))
                        self.keep_clear.append((x, z, segment / 2))
                    s += segment + 0.5
        bridges = self.spec.get("pipe_bridges", [])
        if bridges:
            span = self.level.width + 5.0
            bridge = self.mesh("pipe_bridge", pipe_bridge_mesh(span))
            for s in bridges:
                (x, y, z), yaw, _ = self.course.at(s)
                towers = [{"type": "BoxCollider", "fields": {"size": [0.7, 7.4, 0.7], "center": [r(k * span / 2), 3.7, 0]}} for k in (-1, 1)]
                out.append(place("PipeBridge", (x, y - 0.3, z), yaw, components=[renderer(bridge)] + towers))
        return out

    def town(self):
        """The buildings, street lamps and pipes of a level that has them; their own generator
        keeps the level's other draws where they were. None for a level of open country."""
        rng = random.Random(self.spec["seed"] + 3)
        children = self.blocks(rng) + self.street_lamps() + self.pipes()
        return {"name": "Town", "children": children} if children else None

    def nav_bounds(self):
        """The corners (x, z) of the ground the navigation mesh is baked over."""
        xs = [p[0] for p in self.course.samples]
        zs = [p[2] for p in self.course.samples]
        return (min(xs) - NAV_MARGIN, min(zs) - NAV_MARGIN), (max(xs) + NAV_MARGIN, max(zs) + NAV_MARGIN)

    def navigation(self):
        lo, hi = self.nav_bounds()
        # All heights the terrain can take, the creek's bed and the hills' tops alike.
        centre = [r((lo[0] + hi[0]) / 2, 2), HEIGHT_RANGE / 2, r((lo[1] + hi[1]) / 2, 2)]
        size = [r(hi[0] - lo[0], 2), HEIGHT_RANGE + 2.0, r(hi[1] - lo[1], 2)]
        # Within the box, only the ground along the road: a winding road's box holds far more hill
        # than road, and the bake's time goes with the ground it covers.
        corridor, s = [], 0.0
        while s < self.course.length:
            corridor.append(vec(self.course.at(s)[0], 2))
            s += NAV_CORRIDOR_STEP
        corridor.append(vec(self.course.at(self.course.length)[0], 2))
        return {"name": "Navigation", "components": [
            {"type": "NavMeshSettings", "fields": dict(NAV_AGENT, useBounds=True, boundsCenter=centre, boundsSize=size,
                                                      corridor=corridor, corridorRadius=r(self.level.width / 2 + NAV_MARGIN, 2))},
            {"type": "CrowdFocus"}]}

    ZOMBIE_KINDS = {"R": "ZombieRunner", "T": "ZombieToxic", "B": "ZombieBoss", "S": "ZombieSimple",
                    "J": "ZombieJumper"}

    def zombies(self):
        """The groups of the level's table, each zombie on the ground a step from the next, turned
        to meet the car. Their own generator keeps the level's other draws where they were."""
        rng = random.Random(self.spec["seed"] + 1)
        out = []
        for s, side, kinds in self.spec["zombies"]:
            _, yaw, _ = self.course.at(s)
            for n, code in enumerate(kinds):
                # Side by side across the group's place, a little ragged along the road.
                lateral = side + (n - (len(kinds) - 1) / 2) * 1.6
                along = s + rng.uniform(-1.5, 1.5)
                x, _, z = self.course.offset(along, lateral)
                y = self.level.ground(x, z)
                facing_car = (yaw + 180 + rng.uniform(-30, 30)) % 360
                out.append({"template": self.ZOMBIE_KINDS[code], "name": self.ZOMBIE_KINDS[code],
                            "transform": {"position": vec((x, y, z)), "rotation": [0, r(facing_car, 1), 0]}})
        return out

    PACK_ROW = 2.4   # metres between the rows of a pack
    PACK_STEP = 1.6  # metres between the zombies of a row

    def placed_packs(self):
        """The packs' zombies as a level maker places them, (template, position): rows one behind
        the other, each row's kinds turned by one from the row before so the kinds mingle, a
        little ragged. Their own generator keeps the level's other draws where they were."""
        rng = random.Random(self.spec["seed"] + 2)
        out = []
        for s, side, kinds, rows in self.spec["spawn_packs"]:
            for row in range(rows):
                turn = row % len(kinds)
                for n, code in enumerate(kinds[turn:] + kinds[:turn]):
                    lateral = side + (n - (len(kinds) - 1) / 2) * self.PACK_STEP + rng.uniform(-0.4, 0.4)
                    along = s + row * self.PACK_ROW + rng.uniform(-0.6, 0.6)
                    x, _, z = self.course.offset(along, lateral)
                    out.append((self.ZOMBIE_KINDS[code], (x, self.level.ground(x, z), z)))
        return out

    def spawn_points(self):
        """The placed packs turned into spawn points as the placement tool's spawn-zombie-dots
        writes them: a copy of the ZombieDot template where each zombie stood, unturned, that
        remembers the zombie's template. Written here rather than by running the tool, so the
        level is made and checked without a build; the tool finds no zombie of these left over."""
        return [{"template": "ZombieDot", "name": "ZombieDot(Clone)", "transform": {"position": vec(at)},
                 "overrides": [{"components": [{"type": "ZombieSpawnDot",
                                                "fields": {"zombiePrefab": {"template": kind}}}]}]}
                for kind, at in self.placed_packs()]

    def record_props(self, props):
        """Takes the props of the recorded kinds out of the scene into the placement tool's lists,
        as its record-objects does, so the run re-creates them from their templates as it starts.
        Only those beyond the ground the navigation mesh is baked over: re-created at run time,
        they are not in the bake, and one inside it would stand where the mesh lets zombies walk."""
        (x0, z0), (x1, z1) = self.nav_bounds()
        lists = {key: [] for key in RECORDED_LISTS}

        def take(group):
            kept = []
            for obj in group.get("children", []):
                if obj["name"] not in RECORDED_PROPS:
                    kept.append(take(obj) if "children" in obj else obj)
                    continue
                x, _, z = obj["transform"]["position"]
                if x0 < x < x1 and z0 < z < z1:
                    kept.append(obj)
                    continue
                t = obj["transform"]
                lists["sceneObjectsNameEach"].append(obj["name"])
                lists["sceneObjectsLightmapIndex"].append(-1)
                lists["sceneObjectsLightmapScaleOffset"].append([1, 1, 0, 0])
                lists["sceneObjectsName"].append(obj["name"])
                lists["sceneObjectsPos"].append(t["position"])
                # In the angles the placement tool writes back, so a level it records again reads the same.
                lists["sceneObjectsRotate"].append([r(a % 360, 2) for a in t.get("rotation", [0, 0, 0])])
                lists["sceneObjectsScale"].append(t.get("scale", [1, 1, 1]))
                lists["sceneObjectsMaterial"].append(RECORDED_PROPS[obj["name"]]()[0]["fields"]["sharedMaterial"])
            group = dict(group)
            group["children"] = kept
            return group

        return take(props), lists

    def spawner(self, lists):
        """The level's placement tool: the five kinds a placed zombie is matched to, the spawn
        point, and the recorded props it re-creates once as the run starts."""
        return {"name": "ZombieDotSpawner", "components": [{"type": "ZombieDotSpawner", "fields": dict(
            zombiePrefabs=[{"template": t} for t in self.ZOMBIE_KINDS.values()],
            zombieDotObject={"template": "ZombieDot"},
            spawnedPrefabs=[{"template": name} for name in RECORDED_PROPS],
            # What the placement tool's select-non-simple picks: the props drawn with a detailed mesh.
            nonSimpleObj=[{"template": name} for name in RECORDED_PROPS if not simplified(name)], **lists)}]}

    PART_LIFT = 1.0  # a pickup floats this high over the road, at the height of the car's body

    def part_positions(self, ident):
        """Where an extra level's pickups may stand (its run draws the pickups among these): on the
        road every `every` metres from `from`, lateral offsets taken in turn from `sides`, none on a
        kicker or in the air over the creek, none past `until` (the stretch a car covers before the
        countdown ends, so that every pickup drawn can be reached) or the finish."""
        extra = self.spec.get("extra")
        children = []
        if extra:
            blocked = [(j["s"] - 4.0, j["s"] + j["length"] + 2.0) for j in self.spec["jumps"]]
            blocked.append((self.level.gap[0] - self.spec["river"]["ramp_length"] - 4.0, self.level.gap[1] + 4.0))
            # Nor on a bridge, where a swerve for it would put the car in the river.
            blocked += [(b["s"] - BRIDGE_CLEAR, b["s"] + BRIDGE_CLEAR) for b in self.spec.get("wide_river", {}).get("bridges", [])]
            s, k = extra["from"], 0
            while s < min(extra.get("until", self.spec["finish"]), self.spec["finish"] - 10.0):
                if not any(a < s < b for a, b in blocked):
                    x, y, z = self.course.offset(s, extra["sides"][k % len(extra["sides"])])
                    children.append(place(f"PartPos_{k}", (x, y + self.PART_LIFT, z)))
                    k += 1
                s += extra["every"]
            if not 0 <= extra["count"] <= len(children):
                raise SystemExit(f"{self.spec['name']}: {extra['count']} pickups for {len(children)} places")
        return {"id": ident, "name": "PartPositions", "children": children}

    def route(self):
        points = []
        s = self.spec["spawn"]
        end = min(self.spec["finish"] + 40.0, self.course.length - 4.0)
        while s < end:
            points.append(vec(self.course.at(s)[0], 2))
            s += 10.0
        points.append(vec(self.course.at(end)[0], 2))
        return {"name": "AutopilotRoute", "components": [{"type": "AutopilotRoute", "fields": {
            "points": points, "roadWidth": self.level.width}}]}


# ---- the run's interface ----

rect = hudkit.rect
image = hudkit.image

GOLD = (1.0, 0.82, 0.3, 1)
PALE = (0.8, 0.84, 0.92, 1)


def pad(name, anchor, position, size, path, sprite, rotation=None, extra=(), ident=None):
    """An on-screen control: a dark rounded plate and, over it, the picture that takes the touch.
    Released, the picture is drawn white; held, it takes the press colour, so the picture itself
    is what lights up and the plate keeps its colour."""
    press = {"name": "Press"}
    if rotation is not None:
        press["transform"] = {"rotation": [0, 0, rotation]}
    press["components"] = [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [size[0] * 0.78, size[1] * 0.78]),
                           image((1, 1, 1, 1), sprite),
                           {"type": "UIButton", "fields": {"m_ControlPath": path, "DownColor": [0.45, 0.75, 1.0, 1.0]}}]
    if extra:
        press["children"] = list(extra)
    return ui(name, anchor, position, size, image((0.1, 0.12, 0.16, 0.6), "sprites/rounded", raycastTarget=False),
              children=[press], ident=ident)


def crosshair():
    """Marks drawn over the fire button's ring: a centre dot and four ticks."""
    marks = [ui("Dot", (0.5, 0.5), (0, 0), (22, 22), image((1.0, 0.4, 0.3, 1), "sprites/dot", raycastTarget=False))]
    for k, (x, y, w, h) in enumerate(((0, 44, 10, 34), (0, -44, 10, 34), (44, 0, 34, 10), (-44, 0, 34, 10))):
        marks.append(ui(f"Tick{k}", (0.5, 0.5), (x, y), (w, h), image((1, 1, 1, 0.95), raycastTarget=False)))
    return marks


def car_icon():
    return [ui("Body", (0.5, 0.5), (0, 4), (56, 20), image((0.15, 0.45, 0.95, 1), "sprites/rounded", raycastTarget=False)),
            ui("Cabin", (0.5, 0.5), (-3, 16), (30, 14), image((0.12, 0.36, 0.8, 1), "sprites/rounded", raycastTarget=False)),
            ui("WheelF", (0.5, 0.5), (17, -8), (16, 16), image((0.08, 0.08, 0.1, 1), "sprites/dot", raycastTarget=False)),
            ui("WheelR", (0.5, 0.5), (-17, -8), (16, 16), image((0.08, 0.08, 0.1, 1), "sprites/dot", raycastTarget=False))]


def chequer(cells=3, rows=2, size=16):
    out = []
    for j in range(rows):
        for i in range(cells):
            color = (0.06, 0.06, 0.07, 1) if (i + j) % 2 == 0 else (0.96, 0.96, 0.96, 1)
            out.append(ui(f"Square{j}{i}", (0.5, 0.5), ((i - (cells - 1) / 2) * size, ((rows - 1) / 2 - j) * size), (size, size),
                          image(color, raycastTarget=False)))
    return out


def bullets():
    out = []
    for k in range(3):
        x = (k - 1) * 20
        out.append(ui(f"Shell{k}", (0.5, 0.5), (x, -6), (14, 34), image((0.85, 0.62, 0.2, 1), "sprites/rounded", raycastTarget=False)))
        out.append(ui(f"Tip{k}", (0.5, 0.5), (x, 14), (14, 16), image((0.75, 0.75, 0.78, 1), "sprites/dot", raycastTarget=False)))
    return out


# The health bar's images fill from the left; full at the start of a run.
HP_FILL = {"type": "Filled", "fillMethod": "Horizontal", "fillAmount": 1.0}
# The trailing bar loses a thousandth of the bar per step, and a step waits at least a frame: at
# 60 frames a second this is a step every frame, the fastest it can go, 6 % of the bar a second.
# A big zombie's blow or a crowd's (5 % of Car1's health) then trails for about a second after the
# bar's 0.2 s pause, and even the wreck's last stretch is gone in seconds.
HP_DRAIN_STEP_SECONDS = 0.015


def hud(ids):
    """Gauges at the bottom centre, steering under the left thumb, pedals, turbo and fire under
    the right one, health and ammunition top left, the progress to the finish top centre."""
    speed, speed_obj = hudkit.gauge_object(ids, "Speedometer", "sprites/hud_gauge_speed", [0.5, 0], [0, 190], 330, "km/h", 1.0)
    turbo, turbo_obj = hudkit.gauge_object(ids, "TurboGauge", "sprites/hud_gauge_turbo", [0.5, 0], [290, 150], 220, "TURBO", 1.2)
    fuel, fuel_obj = hudkit.gauge_object(ids, "FuelGauge", "sprites/hud_gauge_fuel", [0.5, 0], [-290, 150], 220, "FUEL", 1.2)
    n = {"speed": speed, "turbo": turbo, "fuel": fuel}
    for key in ("fire", "turbo_button", "ammo", "ammo_count", "progress", "progress_group", "extra_group", "timer", "parts",
                "end_text", "hp_bar", "progress_fill", "health", "hp_trail", "hp_light"):
        n[key] = ids()
    children = [
        fuel_obj, speed_obj, turbo_obj,
        pad("SteerLeft", (0, 0), (150, 170), (220, 220), "<Keyboard>/a", "sprites/hud_arrow_left"),
        pad("SteerRight", (0, 0), (410, 170), (220, 220), "<Keyboard>/d", "sprites/hud_arrow_right"),
        pad("Drive", (1, 0), (-150, 250), (200, 300), "<Keyboard>/w", "sprites/hud_pedal_gas"),
        pad("Brake", (1, 0), (-380, 190), (200, 200), "<Keyboard>/space", "sprites/hud_pedal_brake"),
        # The reverse pedal: the arrow turned to point back down the road.
        pad("Reverse", (1, 0), (-380, 420), (160, 130), "<Keyboard>/s", "sprites/hud_arrow_left", rotation=90),
        pad("Turbo", (1, 0), (-150, 520), (200, 160), "<Keyboard>/shift", "sprites/hud_flame", ident=n["turbo_button"]),
        pad("Fire", (1, 0), (-380, 610), (170, 170), "<Keyboard>/e", "sprites/gauge_ring", extra=crosshair(), ident=n["fire"]),
        # Health: the bar a car's damage empties. The current bar and its highlight jump to each new
        # health; the trailing bar under them drains after, so a blow shows as a pale stretch
        # that shrinks away.
        ui("Health", (0, 1), (40, -40), (480, 50), image((0.05, 0.06, 0.08, 0.7), "sprites/rounded", raycastTarget=False),
           {"type": "HpBar", "fields": {
               "hp1": {"ref": n["hp_bar"], "component": "Image"},
               "hpLight": {"ref": n["hp_light"], "component": "Image"},
               "hp2": {"ref": n["hp_trail"], "component": "Image"},
               "changeSpeed": HP_DRAIN_STEP_SECONDS}},
           pivot=(0, 1), ident=n["health"], children=[
               ui("Cross", (0, 0.5), (30, 0), (34, 12), image((1, 0.3, 0.25, 1), raycastTarget=False),
                  children=[ui("Upright", (0.5, 0.5), (0, 0), (12, 34), image((1, 0.3, 0.25, 1), raycastTarget=False))]),
               {"name": "HpBack", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [28, 0], [-76, -16]),
                                                 image((0.2, 0.05, 0.05, 0.9), raycastTarget=False)],
                "children": [
                    fill("HpTrail", image((1.0, 0.78, 0.3, 1), raycastTarget=False, **HP_FILL), ident=n["hp_trail"]),
                    fill("HpBar", image((0.35, 0.85, 0.3, 1), raycastTarget=False, **HP_FILL), ident=n["hp_bar"]),
                    # A glint along the bar's top half, cut off where the bar ends.
                    {"id": n["hp_light"], "name": "HpLight",
                     "components": [rect([0, 0.5], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                    image((1, 1, 1, 0.28), raycastTarget=False, **HP_FILL)]}]}]),
        # Ammunition: the weapons add their rounds to the number.
        ui("Ammo", (0, 1), (40, -110), (220, 70), image((0.05, 0.06, 0.08, 0.6), "sprites/rounded", raycastTarget=False),
           pivot=(0, 1), ident=n["ammo"], children=[
               ui("Icon", (0, 0.5), (50, 0), (70, 60), children=bullets()),
               ui("AmmoCount", (1, 0.5), (-20, 0), (120, 60), label("0", 46, alignment="MiddleRight"), pivot=(1, 0.5),
                  ident=n["ammo_count"])]),
        # Progress: the car rides on the end of the fill towards the chequered flag.
        ui("ProgressBar", (0.5, 1), (0, -52), (780, 56), ident=n["progress_group"], children=[
            ui("StartFlag", (0, 0.5), (-22, 0), (26, 26), image((0.35, 0.75, 1.0, 1), "sprites/dot", raycastTarget=False)),
            ui("FinishFlag", (1, 0.5), (30, 0), (48, 32), image((0, 0, 0, 0), raycastTarget=False), children=chequer()),
            ui("Progress", (0.5, 0.5), (0, 0), (740, 22), image((0.05, 0.06, 0.08, 0.65), "sprites/rounded", raycastTarget=False),
               {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0, "interactable": False,
                                             "fillRect": {"ref": n["progress_fill"]}}},
               ident=n["progress"], children=[
                   {"id": n["progress_fill"], "name": "Fill",
                    "components": [rect([0, 0], [0, 1], [0, 0.5], [0, 0], [0, 0]),
                                   image((0.35, 0.75, 1.0, 0.95), "sprites/rounded", raycastTarget=False)],
                    "children": [ui("CarIcon", (1, 0.5), (0, 12), (64, 44), children=car_icon())]}])]),
        # An extra level shows its countdown and the parts caught instead.
        ui("ExtraLevel", (0.5, 1), (0, -60), (700, 90), image((0.05, 0.06, 0.08, 0.6), "sprites/rounded", raycastTarget=False),
           ident=n["extra_group"], active=False, children=[
               ui("TimerLabel", (0, 0.5), (30, 0), (190, 70), caption("Time", 26, PALE, "MiddleLeft"), pivot=(0, 0.5)),
               ui("Timer", (0, 0.5), (220, 0), (130, 80), label("60", 60, GOLD), ident=n["timer"]),
               ui("PartsLabel", (0, 0.5), (390, 0), (170, 70), caption("Parts", 26, PALE, "MiddleLeft"), pivot=(0, 0.5)),
               ui("PartsCount", (0, 0.5), (600, 0), (130, 80), label("0", 60, GOLD), ident=n["parts"])]),
        # Why the run ended, for the seconds before the results.
        ui("EndGameText", (0.5, 0.5), (0, 170), (1700, 200), label("", 120, (1.0, 0.78, 0.25, 1)), ident=n["end_text"]),
    ]
    canvas = {"name": "HUD", "components": [{"type": "Canvas", "fields": {"sortingOrder": 10, "matchWidthOrHeight": 1.0}},
                                            {"type": "RectTransform"}], "children": children}
    return n, canvas


RESULT_ROWS = [("Time", "Time"), ("Distance", "Distance"), ("KillZombies", "Kills"), ("AirTime", "Air time")]


def results(ids, gm):
    """The results panel: it waits below the screen and slides up when the run ends. The lines'
    numbers fill in one after another; the words beside them are fixed."""
    n = {"panel": ids(), "shadow": ids(), "x2": ids(), "garage": ids()}
    distance = 1160
    width, height = 1560, 960
    top = height / 2

    def record_bar(name, words, y, color, ident_fill):
        return ui(name, (0.5, 0.5), (150, y), (1000, 34), image((0.05, 0.06, 0.08, 0.8), "sprites/rounded", raycastTarget=False),
                  {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0, "interactable": False,
                                                "fillRect": {"ref": ident_fill}}},
                  children=[{"id": ident_fill, "name": "Fill", "components": [rect([0, 0], [0, 1], [0, 0.5], [0, 0], [0, 0]),
                                                                             image(color, "sprites/rounded", raycastTarget=False)]},
                            ui("Label", (0, 0.5), (-30, 0), (420, 60), caption(words, 34, PALE, "MiddleRight"), pivot=(1, 0.5))])

    children = [
        ui("Header", (0.5, 1), (0, 0), (width, 150), image((0.16, 0.18, 0.24, 1), "sprites/rounded", raycastTarget=False),
           pivot=(0.5, 1)),
        ui("FinishText", (0.5, 0.5), (0, top - 75), (1400, 120), label("", 84, GOLD)),
        record_bar("CurRecord", "Best", top - 205, (0.6, 0.62, 0.68, 1), ids()),
        record_bar("MaxRecord", "This run", top - 265, (0.35, 0.75, 1.0, 1), ids()),
        # Shown on an extra level, where the record bars are not.
        {"name": "PartsCount", "active": False,
         "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [160, top - 235], [300, 90]), label("0", 72, GOLD, "MiddleLeft")],
         "children": [ui("Label", (0, 0.5), (-30, 0), (520, 70), caption("Parts found", 36, PALE, "MiddleRight"),
                         pivot=(1, 0.5))]},
        ui("ColumnResult", (0.5, 0.5), (-120, top - 335), (320, 70), caption("Result", 26, (0.6, 0.64, 0.72, 1))),
        ui("ColumnRecord", (0.5, 0.5), (190, top - 335), (280, 70), caption("New best", 26, (0.6, 0.64, 0.72, 1))),
        ui("ColumnReward", (0.5, 0.5), (560, top - 335), (320, 70),
           caption("Reward", 26, (0.6, 0.64, 0.72, 1), "MiddleRight")),
    ]
    for k, (key, term) in enumerate(RESULT_ROWS):
        y = top - 410 - k * 72
        children.append(ui(f"{key}Row", (0.5, 0.5), (0, y), (width - 100, 64),
                           image((1, 1, 1, 0.04 if k % 2 == 0 else 0.0), "sprites/rounded", raycastTarget=False),
                           children=[ui("Label", (0, 0.5), (30, 0), (460, 60), caption(term, 38, PALE, "MiddleLeft"),
                                        pivot=(0, 0.5))]))
        children.append(ui(f"{key}Result", (0.5, 0.5), (-120, y), (320, 64), label("", 46)))
        children.append(ui(f"{key}ResultAdd", (0.5, 0.5), (190, y), (280, 64), label("", 40, (0.45, 0.95, 0.45, 1))))
        children.append(ui(f"{key}Reward", (0.5, 0.5), (560, y), (320, 64), label("", 46, GOLD, "MiddleRight")))
    total_y = top - 410 - 4 * 72 - 30
    children += [
        ui("Divider", (0.5, 0.5), (0, total_y + 40), (width - 140, 4), image((1, 1, 1, 0.25), raycastTarget=False)),
        ui("TotalLabel", (0.5, 0.5), (-width / 2 + 80, total_y - 20), (700, 80),
           caption("Total ×2", 48, (1, 1, 1, 1), "MiddleLeft"), pivot=(0, 0.5)),
        ui("Coin", (0.5, 0.5), (330, total_y - 20), (76, 76), image((1, 1, 1, 1), "sprites/coin_icon", raycastTarget=False)),
        ui("TotalRewardMoney", (0.5, 0.5), (385, total_y - 20), (360, 90), label("", 72, GOLD, "MiddleLeft"), pivot=(0, 0.5)),
    ]
    buttons_y = -top + 95

    def panel_button(name, ident, x, color, words, calls, note=None):
        fields = {"targetGraphic": {"ref": ident, "component": "Image"}, "normalColor": list(color),
                  "pressedColor": [r(c * 0.75) for c in color[:3]] + [1], "disabledColor": [0.35, 0.37, 0.4, 0.8]}
        if calls:
            fields["onClick"] = calls
        return {"id": ident, "name": name,
                "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [x, buttons_y], [560, 130]),
                               image(color, "sprites/rounded"), {"type": "Button", "fields": fields}],
                "children": [fill("Label", caption(words, 44))] if note is None else [
                    ui("Label", (0, 0.5), (30, 0), (150, 110), label(words, 72, alignment="MiddleLeft"), pivot=(0, 0.5)),
                    ui("Note", (1, 0.5), (-30, 0), (340, 110), caption(note, 32, alignment="MiddleRight"), pivot=(1, 0.5))]}

    garage = panel_button("Garage", n["garage"], -330, (0.22, 0.42, 0.85, 1), "Garage",
                          [{"target": {"ref": gm, "component": "GameManager"}, "method": "Garage"}])
    # Its click is attached when the run starts; it pays out through a rewarded advertisement.
    x2 = panel_button("X2", n["x2"], 330, (0.2, 0.62, 0.3, 1), "×2", None, note="watch an ad")
    children += [garage, x2]
    panel = {"id": n["panel"], "name": "FinishPanel", "active": False,
             "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, -distance], [width, height]),
                            image((0.08, 0.09, 0.12, 0.96), "sprites/rounded"),
                            {"type": "AnimatorControllerForUi", "fields": {
                                "groups": [], "disabledDistance": distance, "speed": 20, "direction": "Up",
                                "shadow": {"ref": n["shadow"], "component": "Image"}}}],
             "children": children}
    shadow = {"id": n["shadow"], "name": "Shadow", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                                                   image((0, 0, 0, 0), raycastTarget=False)]}
    canvas = {"name": "ResultsCanvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 20, "matchWidthOrHeight": 1.0}},
                                                      {"type": "RectTransform"}], "children": [shadow, panel]}
    return n, canvas


RUN_TEMPLATES = ("LevelRun", "LevelHints")


def run_templates():
    """The run's controller and its interface, one for every level: LevelRun, the object carrying
    GameManager, PlayerSpawner and LevelRewards with the heads-up display and the results panel
    under it (a level sets the controller's finish, start, camera, rewards and extra level in its
    instance); and LevelHints, the hint panel over the road with its Tutorial, which a level places
    before LevelRun so that it is awake when the car spawner starts the run and asks for a hint."""
    ids = hudkit.Ids()
    gm = ids()
    needles, hud_obj = hud(ids)
    panel, results_obj = results(ids, gm)
    run = {"id": gm, "name": "GameManager", "components": [
        {"type": "GameManager", "fields": {
            "activeOnlyForExtraLevel": {"ref": needles["extra_group"]},
            "activeNonExtraLevel": {"ref": needles["progress_group"]},
            "ADSButtonX2": {"ref": panel["x2"]},
            "finishPanel": {"ref": panel["panel"]},
            "endGameText": {"ref": needles["end_text"], "component": "Text"},
            "extraLevelTimer": {"ref": needles["timer"], "component": "Text"},
            "extraLevelPartsCount": {"ref": needles["parts"], "component": "Text"},
            "distanceRealTime": {"ref": needles["progress"], "component": "Slider"}}},
        {"type": "PlayerSpawner", "fields": {
            "speedometrArrow": {"ref": needles["speed"], "component": "RectTransform"},
            "turboTimerArrow": {"ref": needles["turbo"], "component": "RectTransform"},
            "fuelArrow": {"ref": needles["fuel"], "component": "RectTransform"},
            "fireButton": {"ref": needles["fire"]},
            "turboButton": {"ref": needles["turbo_button"]},
            "ammoElement": {"ref": needles["ammo"]},
            "hpBar": {"ref": needles["health"], "component": "HpBar"},
            "ammoCount": {"ref": needles["ammo_count"], "component": "Text"}}},
        {"type": "LevelRewards"}],
        "children": [hud_obj, results_obj]}
    holder, tutorial_obj = kit.tutorial_panel(hudkit.Ids(), blocking=False)
    # Over the results panel too: the run's last hint may still be up as it slides in.
    hints = dict(holder, children=[{"name": "HintCanvas", "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 30, "matchWidthOrHeight": 1.0}}, {"type": "RectTransform"}],
        "children": [tutorial_obj]}])
    return {"LevelRun": run, "LevelHints": hints}


# ---- the scene ----

def build(level):
    b = Builder(level)
    spec = level.spec
    ids = b.ids
    gm = ids()
    # Kickers, puddles and the gate first: the props keep clear of them.
    jumps = b.jumps()
    toxic = b.toxic()
    ice = b.ice()
    finish_id, finish_objects = b.finish(gm)
    wide_river = [b.wide_river(gm)] if "wide_river" in spec else []

    # In this order: the creek and the props share one generator and each takes its draws in turn.
    # The buildings first of all, since the props keep clear of them.
    town = b.town()
    creek = b.creek(gm)
    roadside, lamps, signs, nature = {"name": "Roadside", "children": b.roadside()}, b.lamps(), b.signs(), b.nature()
    obstacles = b.obstacles([roadside] + nature)

    (sx, sy, sz), yaw, _ = b.course.at(spec["spawn"])
    spawn_id = ids()
    rig_id = ids()
    a = math.radians(yaw)
    behind = (sx - math.sin(a) * 7.5, sy + 3.2, sz - math.cos(a) * 7.5)

    parts_id = ids()
    part_positions = b.part_positions(parts_id)
    extra = spec.get("extra")
    # The run's controller with its interface, the one every level shares, set to this level's
    # finish, start, camera, rewards and extra level.
    manager = {"id": gm, "template": "LevelRun", "name": "GameManager", "overrides": [{"components": [
        {"type": "GameManager", "fields": {
            **({"extraLevelPartsCountForCatch": extra["count"], "extraLevelPartsPos": {"ref": parts_id},
                "extraLevelPartObj": {"template": "PartCatcher"}} if extra else {}),
            "finishPos": {"ref": finish_id},
            "extraLevelTime": spec["extra_level_time"]}},
        {"type": "PlayerSpawner", "fields": {"camera": {"ref": rig_id, "component": "VirtualCamera"}, "spawnPos": {"ref": spawn_id}}},
        {"type": "LevelRewards", "fields": dict(spec["rewards"])}]}]}

    props, recorded = b.record_props({"name": "Props", "children": [roadside,
                                                                  {"name": "Lamps", "children": lamps},
                                                                  {"name": "Signs", "children": signs}] + nature})
    spawner = b.spawner(recorded)
    sky = spec["sky"]
    sun = {"intensity": look(spec, "sun_intensity"), "shadowStrength": look(spec, "shadow_strength")}
    if look(spec, "sun_color") is not None:
        sun = {"color": look(spec, "sun_color"), **sun}
    objects = [
        # Awake before the car spawner, which starts the run (and asks for its hint) as it wakes.
        {"template": "LevelHints", "name": "Tutorial"},
        manager,
        {"name": "Environment", "components": [
            {"type": "Environment", "fields": {"ambientColor": look(spec, "ambient"), "fogColor": sky,
                                               "fogStart": spec["fog"][0], "fogEnd": spec["fog"][1]}}]},
        {"name": "Sun", "transform": {"rotation": look(spec, "sun_rotation")}, "components": [{"type": "Light", "fields": sun}]},
        b.terrain(),
        b.road(),
        jumps,
        creek,
        *wide_river,
        toxic,
        *([ice] if ice else []),
        {"name": "FinishLine", "children": finish_objects},
        *([town] if town else []),
        props,
        {"name": "Obstacles", "children": obstacles},
        place("SpawnPos", (sx, sy + 0.5, sz), yaw, ident=spawn_id),
        b.route(),
        *([part_positions] if extra else []),
        b.navigation(),
        {"name": "Zombies", "children": b.zombies()},
        spawner,
        {"name": "ZombieDots", "children": b.spawn_points()},
        {"name": "Listener", "components": [{"type": "AudioListener"}]},
        {"name": "MainCamera", "transform": {"position": vec(behind)},
         "components": [{"type": "Camera", "fields": {"backgroundColor": sky, "farClipPlane": look(spec, "far_clip")}}]},
        {"id": rig_id, "name": "CameraRig", "transform": {"position": vec(behind), "rotation": [12, r(yaw, 2), 0]},
         "components": [{"type": "VirtualCamera", "fields": {"followOffset": [0, 3.2, -7.5], "positionDamping": [0.25, 0.35, 0.2],
                                                             "rotationDamping": 0.12, "fieldOfView": 58}},
                        {"type": "CameraShake"}]},
    ]
    # The settings (with the gear over the heads-up display, and the scene's post-processing
    # volume) and the level's own music, last so the ids before them stay as they were.
    objects += [settings_kit.settings_instance(), settings_kit.music_object(spec["name"], ids)]
    scene = {"objects": objects}
    return scene, b.meshes, b.grids


# ---- files ----

def fmt(value, indent=0):
    """JSON with two-space indentation, short number lists kept on one line and long ones (the
    heights) in rows, so a reshaped stretch of ground shows in a diff as the rows it touched."""
    pad_in = " " * (indent + 2)
    pad_out = " " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f"{pad_in}{json.dumps(k, ensure_ascii=False)}: {fmt(v, indent + 2)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad_out + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
            if len(value) <= 8:
                return "[" + ", ".join(json.dumps(v) for v in value) + "]"
            row = TILE_CELLS + 1 if len(value) % (TILE_CELLS + 1) == 0 and len(value) > 400 else 24
            rows = [", ".join(json.dumps(v) for v in value[k:k + row]) for k in range(0, len(value), row)]
            return "[\n" + ",\n".join(pad_in + line for line in rows) + "\n" + pad_out + "]"
        compact = [json.dumps(v, ensure_ascii=False) for v in value]
        if all(isinstance(v, list) for v in value) and all(len(c) <= 60 for c in compact):
            return "[\n" + ",\n".join(pad_in + c for c in compact) + "\n" + pad_out + "]"
        return "[\n" + ",\n".join(pad_in + fmt(v, indent + 2) for v in value) + "\n" + pad_out + "]"
    return json.dumps(value, ensure_ascii=False)


def check_course(level):
    """What makes a road drivable by the first car at 40 to 70 km/h and long enough to be a level."""
    c = level.course
    problems = []
    if not 1000.0 <= c.length <= 2600.0:
        problems.append(f"the road is {c.length:.0f} m long, not 1000 to 2600")
    if c.min_radius() < level.spec.get("min_radius", 60.0):
        problems.append(f"a bend of {c.min_radius():.0f} m radius is too tight")
    if c.max_grade() > 0.13:
        problems.append(f"a grade of {c.max_grade() * 100:.0f} % is too steep")
    if not level.spec["spawn"] < level.gap[0] < level.spec["finish"] < c.length - 20.0:
        problems.append("the creek and the finish have to lie between the start and the road's end")
    return problems


# A zombie stands clear of a kicker from this far before it to this far past its lip (the
# run-up, and where a car comes down), and of the creek's ramp and banks.
JUMP_CLEAR = (-30.0, 45.0)
CREEK_CLEAR = 30.0
BRIDGE_CLEAR = 25.0  # either side of a bridge's middle: no zombie on a deck or its ends


def check_population(level):
    """What keeps the zombies where the car meets them and the autopilot can still drive."""
    problems = []
    spec = level.spec
    keep_out = [(j["s"] + JUMP_CLEAR[0], j["s"] + j["length"] + JUMP_CLEAR[1]) for j in spec["jumps"]]
    river = spec["river"]
    keep_out.append((level.gap[0] - river["ramp_length"] - CREEK_CLEAR, level.gap[1] + CREEK_CLEAR))
    keep_out += [(b["s"] - BRIDGE_CLEAR, b["s"] + BRIDGE_CLEAR) for b in spec.get("wide_river", {}).get("bridges", [])]
    packs = [(s + n * Builder.PACK_ROW, side, kinds) for s, side, kinds, rows in spec["spawn_packs"] for n in range(rows)]
    for s, _, kinds in spec["zombies"] + packs:
        if not spec["spawn"] + 15.0 < s < spec["finish"]:
            problems.append(f"zombies at {s} m stand outside the run")
        if any(a < s < b for a, b in keep_out):
            problems.append(f"zombies at {s} m stand on a jump's or the creek's way")
        if not kinds or any(code not in Builder.ZOMBIE_KINDS for code in kinds):
            problems.append(f"zombies at {s} m name an unknown kind: {kinds!r}")
    return problems


def files():
    out = {}
    for spec in LEVELS:
        level = Level(spec)
        scene, meshes, grids = build(level)
        problems = check_course(level) + check_population(level) + kit.check_references(scene, ROOT, lambda asset: asset.startswith("meshes/") and asset[len("meshes/"):].split("/", 1)[-1] in meshes, [*RECORDED_PROPS, *RUN_TEMPLATES, settings_kit.TEMPLATE])
        if problems:
            raise SystemExit(f"{spec['name']}: " + "; ".join(problems))
        out[f"scenes/{spec['name']}.json"] = fmt(scene) + "\n"
        for name, components in RECORDED_PROPS.items():
            out[f"templates/{name}.json"] = fmt({"object": {"name": name, "components": components()}}) + "\n"
        for name, root in run_templates().items():
            out[f"templates/{name}.json"] = fmt({"object": root}) + "\n"
        for name, data in meshes.items():
            compact = name.startswith("terrain_")
            out[f"meshes/{spec['mesh_dir']}/{name}.json"] = (json.dumps(data) if compact else fmt(data)) + "\n"
        for path, data in grids.items():
            out[f"{path}.heights"] = data
    return out


def read(path, like):
    """A checked-in file as bytes or text, as its new version is."""
    return path.read_bytes() if isinstance(like, bytes) else path.read_text()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the checked-in files")
    parser.add_argument("--map", help="also draw a top view of the first level to this PNG file")
    args = parser.parse_args()
    if args.map:
        draw_map(Level(LEVELS[0]), args.map)
    written = files()
    stale = [rel for rel, data in written.items() if not (ROOT / rel).exists() or read(ROOT / rel, data) != data]
    # Meshes a level no longer makes would linger and be loaded by nobody.
    leftovers = []
    for spec in LEVELS:
        for kind, pattern in (("meshes", "*.json"), ("terrain", "*.heights")):
            folder = ROOT / kind / spec["mesh_dir"]
            if folder.exists():
                leftovers += [p for p in folder.glob(pattern) if f"{kind}/{spec['mesh_dir']}/{p.name}" not in written]
    if args.check:
        for rel in stale:
            print(f"differs: content/{rel}")
        for p in leftovers:
            print(f"not made by this generator: {p}")
        return 1 if stale or leftovers else 0
    for rel in stale:
        path = ROOT / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(written[rel], bytes):
            path.write_bytes(written[rel])
        else:
            path.write_text(written[rel])
        print(f"wrote content/{rel}")
    for p in leftovers:
        p.unlink()
        print(f"removed {p}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
