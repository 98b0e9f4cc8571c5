"""Ways for a level module to lay out its long tables of zombies and spawn packs: rows at a
steady spacing through the stretches of road where they may stand, the sides and kinds taken in
turn from short lists, so a level's tables read as a few lines and are reshaped by editing them."""


def along(stretches, every, tail=0.0):
    """Distances every `every` metres through each (from, to) stretch, each at least `tail`
    metres before its stretch ends (a pack's last row stands that far behind its first)."""
    out = []
    for start, end in stretches:
        s = float(start)
        while s + tail <= end:
            out.append(round(s, 1))
            s += every
    return out


def groups(stretches, every, sides, kinds):
    """Zombie groups (distance, lateral offset, kinds), the sides and kinds taken in turn."""
    return [(s, sides[k % len(sides)], kinds[k % len(kinds)]) for k, s in enumerate(along(stretches, every))]


def packs(stretches, every, sides, kinds, rows, row_step=2.4):
    """Spawn packs (distance of the first row, lateral offset, kinds across a row, rows)."""
    depth = (rows - 1) * row_step
    return [(s, sides[k % len(sides)], kinds[k % len(kinds)], rows) for k, s in enumerate(along(stretches, every, depth))]
