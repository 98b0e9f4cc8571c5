"""Zombie tables for the level modules that lay their groups and packs out by rule rather than
one by one: a group or a pack every so many metres, kinds and sides taken in turn, none where the
generator's population check keeps zombies out (a kicker's run-up and landing, the creek's ramp
and banks, a bridge), and a horde of packs in columns before the finish."""

ROW = 2.4  # metres between a pack's rows, as the generator lays them


def keep_out(spawn, finish, jumps, creek, bridges=(), clear_run_ups=()):
    """A test of whether zombies standing from s over `rows` rows keep clear of the course's
    features. `creek` is the level's "river" dictionary; `clear_run_ups` are more (from, to)
    stretches without zombies, such as a long run-up the car needs at speed."""
    spans = [(j["s"] - 30.0, j["s"] + j["length"] + 45.0) for j in jumps]
    spans.append((creek["s"] - creek["half_gap"] - creek["ramp_length"] - 30.0, creek["s"] + creek["half_gap"] + 30.0))
    spans += [(b["s"] - 25.0, b["s"] + 25.0) for b in bridges]
    spans += list(clear_run_ups)

    def clear(s, rows=1):
        ends = (s, s + (rows - 1) * ROW)
        return spawn + 15.0 < ends[0] and ends[1] < finish and not any(a < e < b for a, b in spans for e in ends)

    return clear


def groups(clear, start, end, step, kinds, sides):
    """(s, side, kinds) every `step` metres where `clear` allows one."""
    out, k, s = [], 0, start
    while s < end:
        if clear(s):
            out.append((s, sides[k % len(sides)], kinds[k % len(kinds)]))
            k += 1
        s += step
    return out


def packs(clear, start, end, step, kinds, sides, deep_every=3):
    """(s, side, kinds, rows) every `step` metres: two rows deep, every `deep_every`-th three."""
    out, k, s = [], 0, start
    while s < end:
        rows = 3 if k % deep_every == 1 else 2
        if clear(s, rows):
            out.append((s, sides[k % len(sides)], kinds[k % len(kinds)], rows))
            k += 1
        s += step
    return out


def horde(start, end, step, kinds, wing=9.5):
    """Three columns of packs across the road and its verges from `start` to `end`: the middle one
    two rows deep, the wings three rows of four."""
    out, k, s = [], 0, start
    while s < end:
        out.append((s, 0.0, kinds[k % len(kinds)], 2))
        out.append((s + 3.0, -wing, kinds[(k + 1) % len(kinds)][:4], 3))
        out.append((s + 3.0, wing, kinds[(k + 3) % len(kinds)][:4], 3))
        s += step
        k += 1
    return out
