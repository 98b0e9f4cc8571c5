"""Level-1: farmland north of the start, a creek in a shallow valley, two kickers, the horde at the
finish. The first level a new player drives, with the first car and no upgrades."""

LEVEL = {
    "name": "Level-1",
    "mesh_dir": "level1",
    "seed": 4101,
    # Heading so that the road as a whole runs north: the terrain is a corridor, not a square.
    "heading": -27.0,
    # Bends of 90 m radius or more, and level: a car climbing flat out, or sliding on tyres that
    # went through a toxic puddle, has little grip to spare.
    "moves": [("straight", 60), ("arc", 110, 40), ("straight", 90), ("arc", 90, -70), ("arc", 95, 55), ("straight", 60),
              ("arc", 120, 25), ("straight", 105), ("arc", 95, -45), ("straight", 70), ("arc", 140, 45), ("straight", 95),
              ("arc", 130, -25), ("straight", 62)],
    # (distance along the road, height in metres): the climbs on the straights, a crest just past
    # each jump's lip so the landing runs downhill, a fast descent to the creek and level banks.
    "elevation": [(0, 12), (60, 12), (136.8, 13), (180, 15.2), (222, 13.5), (336.8, 13.5), (428, 14), (480, 16.0),
                  (492, 16.0), (540, 14.0), (600, 9), (650, 9), (720, 9.5), (760, 12.5), (900, 13.0), (933, 15.0),
                  (980, 11.5), (1052, 11), (1114, 11)],
    "road_width": 9.0,
    "spawn": 6.0,
    "finish": 1064.0,
    # Kickers on the road: start, length, angle, width, lateral offset.
    "jumps": [{"name": "Jump1", "s": 170.0, "length": 8.0, "angle": 12.0, "width": 6.0, "side": 0.0},
              {"name": "Jump2", "s": 922.0, "length": 9.0, "angle": 15.0, "width": 6.0, "side": 0.0}],
    # The creek: the road stops at one bank and starts again at the other; a kicker up to the
    # near bank's edge carries a car going about 40 km/h or more across; slower, it drowns.
    "river": {"s": 625.0, "half_gap": 3.5, "surface_drop": 1.5, "depth": 3.0, "wall": 3.0,
              "ramp_length": 10.0, "ramp_angle": 12.0},
    # Toxic puddles: distance, lateral offset, width, length. A wheel in one loses most of its grip
    # for seconds (about 120 m at speed), so each covers one lane and leaves the middle clear: the
    # ones in bends lie on the inside, for the driver who cuts the corner; none lies where a jump
    # lands, since nobody chooses where they come down.
    "toxic": [(380.0, 3.0, 2.8, 10.0), (470.0, -3.0, 2.8, 10.0), (740.0, -3.0, 2.8, 10.0), (1030.0, -3.0, 2.8, 9.0)],
    # Warning signs this far before each jump and the creek.
    "sign_lead": 45.0,
    # Obstacles by distance along the road and lateral offset (the road's edge at 4.5). Explosive
    # barrels stand a few metres before zombie groups, in the car's way to them, so the car that
    # makes for the group sets one off among the zombies coming to meet it; gas tanks stand on the
    # verge beside a group, for a car that leaves the road for them.
    "barrels": [(100.0, 7.5), (282.0, -1.5), (394.0, 0.0), (508.0, 1.5), (698.0, -0.5), (836.0, -1.5), (1036.0, -1.0)],
    "gas_tanks": [(258.0, 11.0), (786.0, -11.0)],
    # Field fences that run out from the verge (side +1 right, -1 left), for a car that cuts across.
    "fences": [(150.0, 1), (245.0, -1), (460.0, 1), (560.0, -1), (700.0, -1), (880.0, 1), (1000.0, -1)],
    "crate_heaps": [(90.0, -7.0), (350.0, 7.0), (760.0, -7.5), (960.0, 7.0)],
    # Guard rails along the outside of the bends this sharp, as far out as the shoulder's edge.
    "rail_bend": 40.0,
    "rail_side": 6.0,
    "spark_rocks": [(70.0, 6.4), (300.0, -6.4), (660.0, 6.4), (820.0, 6.4)],
    # Stands of trees the car can knock down (distance, side, lateral offset of the stand's near
    # edge); the first stands on the outside of the first bend, where a car running wide meets it.
    "tree_stands": [(95.0, -1, 8.0), (440.0, 1, 11.0), (700.0, 1, 11.0), (960.0, -1, 11.0)],
    # The zombies standing in the level, in groups: distance along the road, lateral offset of
    # the group's middle (the road's edge is at 4.5; beyond it the shoulders), the kinds in it
    # (R runner, T toxic, B boss, S simple, J jumper). A group every 30 to 45 m meets a car at
    # 15 to 30 m/s every second or two; none stands on a kicker's run-up or landing, or on the
    # creek's banks, where a zombie in the way would throw the car off its line into the air.
    "zombies": [(28, 2.0, "S"), (52, -6.0, "SS"), (78, 0.5, "SJ"), (104, 6.5, "SSS"), (128, -2.5, "RS"),
                (232, 0.0, "SS"), (258, 7.0, "TS"), (286, -3.0, "SJS"), (314, 6.0, "B"), (340, 2.5, "SS"),
                (368, -7.0, "RR"), (398, -1.0, "SST"), (426, 7.5, "JS"), (452, 1.5, "S"), (488, -6.5, "SSS"),
                (514, 3.0, "RS"), (546, -2.0, "BS"), (572, 7.0, "TJ"), (676, 6.5, "SS"), (702, -1.5, "SR"),
                (728, 6.0, "JSS"), (758, 1.0, "ST"), (786, -7.0, "SSJ"), (812, 2.5, "B"), (840, -3.0, "RS"),
                (868, 7.0, "SS"), (986, -1.0, "SJ"), (1012, 6.5, "TS"), (1040, -2.5, "BSS")],
    # The zombies placed to become spawn points, in packs: distance along the road of the pack's
    # first row, lateral offset of its middle, the kinds across a row (as above), and how many
    # rows stand one behind the other. A point draws once as the car's activation volume reaches
    # it, 45 m ahead, and turns into its zombie about every other time, so a run meets about half
    # of them. A crowd stands past the start, beyond the volume's first reach so the car gets
    # going before it meets them; packs wait on the straights; a horde fills the last stretch
    # before the finish. The keep-outs of the groups above hold for them too.
    "spawn_packs": [
        # the crowd past the start line
        (58, 0.0, "SSJSSS", 3), (66, -7.0, "SSS", 3), (66, 7.5, "SRS", 3), (74, 0.5, "SSTSSRS", 3),
        (84, -1.0, "SJSSSS", 3), (94, 0.0, "SSRSSJS", 3), (104, -6.5, "SSSS", 3), (104, 7.0, "SSS", 3),
        (114, 1.0, "SSBSS", 3), (124, -1.5, "SJSRS", 2),
        # packs on the straights and through the bends between the first jump and the creek
        (232, 0.5, "SSJSS", 2), (262, 7.0, "SSSR", 3), (292, -2.0, "SSTSS", 2), (322, 6.5, "SSS", 3),
        (352, -0.5, "SRSSJ", 2), (382, -7.5, "SSS", 3), (412, 1.0, "SSSBS", 2), (442, -6.5, "STS", 3),
        (472, 6.0, "SSJS", 3), (502, -1.0, "SSRSS", 2), (532, 7.0, "SSS", 3), (560, -2.0, "SJSS", 2),
        # between the creek and the second jump
        (664, 1.0, "SSJSS", 2), (692, -7.0, "SSS", 3), (720, 6.5, "SRSS", 2), (748, -1.5, "SSTSS", 2),
        (776, 7.0, "SSS", 3), (804, -0.5, "SSJSR", 2), (832, -7.0, "SSSS", 3), (860, 1.5, "SSBSS", 2),
        (884, -1.0, "SJSS", 2),
        # the horde before the finish: thick, yet thin enough down the middle that the first car
        # on its first run ploughs through before its fuel runs out
        (980, 0.0, "SSJSSRSS", 2), (990, -9.5, "SSSS", 3), (990, 9.5, "SSSS", 3), (994, 0.5, "SSTSSJ", 2),
        (1005, -0.5, "SRSBSS", 2), (1014, -9.0, "SSJS", 3), (1014, 9.0, "STSS", 3), (1018, 0.0, "SSJSSR", 2),
        (1029, 0.5, "SJSSTS", 2), (1038, -9.5, "SSSS", 3), (1038, 9.5, "SRSS", 3), (1042, -0.5, "SSBSJS", 2),
        (1051, 0.0, "SSRSJS", 2)],
    # Money: per zombie, per metre, per second of the run, per second in the air. A clean run of
    # the first car (1.06 km in about 72 s, 1.5 s in the air) earns about 320 before the doubling,
    # two or three upgrade steps of that car; the zombies, once placed, add to it.
    "rewards": {"zombie": 5, "distance": 0.2, "time": 1.0, "airTime": 25},
    "extra_level_time": 60,
    "sky": [0.63, 0.73, 0.84, 1],
    "fog": (90.0, 380.0),
}
