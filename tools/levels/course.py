"""The road of a level as geometry: a centre line built from straights and arcs, an elevation
profile along it, and the terrain graded to it, so that the road, the heightfield the wheels
touch, the props beside it and the autopilot's route all come from the same numbers.

The road is drawn by the engine's "road" generator, a Catmull-Rom ribbon through control points;
the samples here evaluate the same spline, so grading the ground to them puts the ground exactly
under the asphalt the player sees.
"""
import bisect
import math

STEP = 1.0             # metres between the turtle's samples of the centre line
CONTROL_SPACING = 10   # turtle samples between two control points of the road ribbon
SPLINE_STEPS = 10      # samples per control span when the spline is evaluated


def smoothstep(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


def pchip(keys):
    """A smooth profile through (s, h) keys that never overshoots them: a crest key is a crest."""
    xs = [k[0] for k in keys]
    ys = [k[1] for k in keys]
    n = len(keys)
    slopes = [(ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) for i in range(n - 1)]
    tangents = [slopes[0]] + [0.0] * (n - 2) + [slopes[-1]]
    for i in range(1, n - 1):
        a, b = slopes[i - 1], slopes[i]
        if a * b <= 0:
            tangents[i] = 0.0
        else:
            wa = 2 * (xs[i + 1] - xs[i]) + (xs[i] - xs[i - 1])
            wb = (xs[i + 1] - xs[i]) + 2 * (xs[i] - xs[i - 1])
            tangents[i] = (wa + wb) / (wa / a + wb / b)

    def at(s):
        if s <= xs[0]:
            return ys[0] + tangents[0] * (s - xs[0])
        if s >= xs[-1]:
            return ys[-1] + tangents[-1] * (s - xs[-1])
        i = bisect.bisect_right(xs, s) - 1
        h = xs[i + 1] - xs[i]
        t = (s - xs[i]) / h
        t2, t3 = t * t, t * t * t
        return ((2 * t3 - 3 * t2 + 1) * ys[i] + (t3 - 2 * t2 + t) * h * tangents[i]
                + (-2 * t3 + 3 * t2) * ys[i + 1] + (t3 - t2) * h * tangents[i + 1])

    return at


def turtle(start, heading, moves):
    """Samples every STEP metres along straights ("straight", length) and arcs ("arc", radius,
    degrees; positive turns right, towards +X when heading +Z)."""
    x, z = start
    yaw = heading
    points = [(x, z)]
    for move in moves:
        if move[0] == "straight":
            count = int(round(move[1] / STEP))
            turn = 0.0
        else:
            radius, degrees = move[1], move[2]
            count = int(round(abs(math.radians(degrees)) * radius / STEP))
            turn = degrees / count
        for _ in range(count):
            # Half the turn before the step and half after keeps the samples on the arc.
            yaw += turn / 2
            x += math.sin(math.radians(yaw)) * STEP
            z += math.cos(math.radians(yaw)) * STEP
            yaw += turn / 2
            points.append((x, z))
    return points


def catmull_rom(points, steps):
    """The engine's road spline: uniform Catmull-Rom, open ends continued straight."""
    n = len(points)

    def point(i):
        if i < 0:
            return [2 * a - b for a, b in zip(points[0], points[1])]
        if i >= n:
            return [2 * a - b for a, b in zip(points[-1], points[-2])]
        return points[i]

    out = []
    for span in range(n - 1):
        p0, p1, p2, p3 = point(span - 1), point(span), point(span + 1), point(span + 2)
        last = span == n - 2
        for k in range(steps + 1 if last else steps):
            t = k / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3)
                             for a, b, c, d in zip(p0, p1, p2, p3)))
    return out


class Course:
    """A road: control points for the ribbon, dense samples with their distance along the road."""

    def __init__(self, start, heading, moves, elevation_keys):
        flat = turtle(start, heading, moves)
        self.elevation = pchip(elevation_keys)
        stride = CONTROL_SPACING
        chosen = list(range(0, len(flat), stride))
        if chosen[-1] != len(flat) - 1:
            chosen.append(len(flat) - 1)
        self.control = [(flat[i][0], self.elevation(i * STEP), flat[i][1]) for i in chosen]
        self.samples = catmull_rom(self.control, SPLINE_STEPS)
        self.s = [0.0]
        for a, b in zip(self.samples, self.samples[1:]):
            self.s.append(self.s[-1] + math.dist((a[0], a[2]), (b[0], b[2])))
        self.length = self.s[-1]

    def at(self, s):
        """Position, yaw and pitch (degrees, engine convention: negative pitch climbs) at distance s."""
        s = min(max(s, 0.0), self.length)
        i = min(bisect.bisect_right(self.s, s) - 1, len(self.s) - 2)
        t = (s - self.s[i]) / max(self.s[i + 1] - self.s[i], 1e-9)
        a, b = self.samples[i], self.samples[i + 1]
        p = tuple(a[k] + (b[k] - a[k]) * t for k in range(3))
        dx, dy, dz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        return p, yaw, pitch

    def offset(self, s, side, up=0.0):
        """A point `side` metres to the right of the centre line (negative: left)."""
        (x, y, z), yaw, _ = self.at(s)
        a = math.radians(yaw)
        return (x + math.cos(a) * side, y + up, z - math.sin(a) * side)

    def min_radius(self):
        """The tightest turn of the spline, from the heading change over a 10 m window."""
        best = float("inf")
        window = 10.0
        s = window
        while s < self.length - window:
            _, y0, _ = self.at(s - window / 2)
            _, y1, _ = self.at(s + window / 2)
            turn = abs((y1 - y0 + 180) % 360 - 180)
            if turn > 1e-3:
                best = min(best, window / math.radians(turn))
            s += 2.0
        return best

    def max_grade(self):
        return max(abs(math.tan(math.radians(self.at(s)[2]))) for s in range(0, int(self.length), 5))


class Grid:
    """Heights on a regular grid of vertices, x along rows, rows along +Z."""

    def __init__(self, origin, cells_x, cells_z, cell):
        self.origin = origin
        self.nx, self.nz = cells_x + 1, cells_z + 1
        self.cell = cell
        self.h = [0.0] * (self.nx * self.nz)

    def position(self, i, j):
        return self.origin[0] + i * self.cell, self.origin[1] + j * self.cell

    def around(self, x, z, radius):
        """Vertex indices within a square of `radius` around (x, z)."""
        i0 = max(0, int(math.floor((x - radius - self.origin[0]) / self.cell)))
        i1 = min(self.nx - 1, int(math.ceil((x + radius - self.origin[0]) / self.cell)))
        j0 = max(0, int(math.floor((z - radius - self.origin[1]) / self.cell)))
        j1 = min(self.nz - 1, int(math.ceil((z + radius - self.origin[1]) / self.cell)))
        for j in range(j0, j1 + 1):
            for i in range(i0, i1 + 1):
                yield i, j

    def sample(self, x, z):
        """The height on the grid's triangles, cut from (x+1, z) to (x, z+1) as the engine cuts them."""
        fx = (x - self.origin[0]) / self.cell
        fz = (z - self.origin[1]) / self.cell
        i = min(max(int(fx), 0), self.nx - 2)
        j = min(max(int(fz), 0), self.nz - 2)
        tx, tz = fx - i, fz - j
        h = lambda a, b: self.h[b * self.nx + a]
        if tx + tz <= 1.0:
            return h(i, j) + (h(i + 1, j) - h(i, j)) * tx + (h(i, j + 1) - h(i, j)) * tz
        return h(i + 1, j + 1) + (h(i, j + 1) - h(i + 1, j + 1)) * (1 - tx) + (h(i + 1, j) - h(i + 1, j + 1)) * (1 - tz)


def nearest_on_road(grid, course, reach, stretches):
    """For every grid vertex within `reach` of the road's centre line: the distance to it, the
    height of the nearest point and its distance along the road. `stretches` limits the search
    to the parts of the road that exist (the gap of a jump over water has no road)."""
    best = {}
    pts = course.samples
    for k in range(len(pts) - 1):
        sk = course.s[k]
        if not any(a <= sk <= b for a, b in stretches):
            continue
        ax, ay, az = pts[k]
        bx, by, bz = pts[k + 1]
        dx, dz = bx - ax, bz - az
        seg2 = dx * dx + dz * dz
        if seg2 < 1e-12:
            continue
        for i, j in grid.around(ax, az, reach + 1.0):
            x, z = grid.position(i, j)
            t = min(max(((x - ax) * dx + (z - az) * dz) / seg2, 0.0), 1.0)
            px, pz = ax + dx * t, az + dz * t
            d = math.hypot(x - px, z - pz)
            if d > reach:
                continue
            key = j * grid.nx + i
            if key not in best or d < best[key][0]:
                best[key] = (d, ay + (by - ay) * t, sk + (course.s[k + 1] - sk) * t)
    return best
