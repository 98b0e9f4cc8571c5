"""Level-2: a forest valley. A wide river winds down it beside the road, which crosses it twice on
bridges, and a side creek the car jumps; dense woods, mist, three kickers, the horde at the finish.
Longer and more crowded than the first level, with more runners and bosses: the first car makes
it after a few runs' upgrades."""
import population

SPAWN, FINISH = 6.0, 1640.0
# Each kicker early on its straight, so a car thrown far still lands before the next bend.
JUMPS = [{"name": "Jump1", "s": 150.0, "length": 9.0, "angle": 13.0, "width": 6.0, "side": 0.0},
         {"name": "Jump2", "s": 520.0, "length": 9.5, "angle": 15.0, "width": 6.0, "side": 0.0},
         {"name": "Jump3", "s": 1110.0, "length": 10.0, "angle": 16.0, "width": 6.5, "side": 0.0}]
BRIDGES = [{"name": "Bridge1", "s": 380.0}, {"name": "Bridge2", "s": 960.0}]

CREEK = {"s": 770.0, "half_gap": 4.0, "surface_drop": 1.5, "depth": 3.0, "wall": 3.0, "ramp_length": 10.0, "ramp_angle": 13.0}
# The creek is jumped at speed: nobody stands on the 75 m before its ramp to slow the car down.
_clear = population.keep_out(SPAWN, FINISH, JUMPS, CREEK, BRIDGES, [(680.0, 760.0)])

LEVEL = {
    "name": "Level-2",
    "mesh_dir": "level2",
    "seed": 4202,
    "heading": -2.0,
    # Bends of 94 m radius and more, swinging either way in turn, so the valley runs straight on
    # as a whole and the ground the navigation mesh is baked over stays a narrow strip.
    "moves": [("straight", 70), ("arc", 120, 30), ("straight", 100), ("arc", 110, -55), ("straight", 80), ("arc", 100, 50),
              ("straight", 110), ("arc", 130, -50), ("straight", 90), ("arc", 110, 50), ("straight", 90), ("arc", 120, -45),
              ("straight", 100), ("arc", 140, 40), ("straight", 110), ("arc", 120, -25), ("straight", 240)],
    # Level across the bridges and the creek's banks, a crest just past each kicker's lip.
    "elevation": [(0, 13), (80, 13), (140, 14), (161, 14.6), (220, 13), (330, 12), (430, 12), (470, 13.3), (510, 14.4),
                  (531, 15.0), (600, 13.5), (720, 11.5), (745, 11), (795, 11), (870, 12), (920, 12), (1000, 12), (1040, 13),
                  (1100, 14.4), (1122, 15.1), (1190, 13.5), (1350, 13), (1500, 14), (1640, 12.5), (1800, 12.5)],
    "road_width": 9.0,
    "spawn": SPAWN,
    "finish": FINISH,
    "jumps": JUMPS,
    # The side creek, a metre wider than the first level's: about 45 km/h carries a car over.
    "river": CREEK,
    # The wide river at the creek's water: left of the road, across it under Bridge1, on the right
    # past the creek's mouth, back under Bridge2. It crosses at about 45 degrees, so a deck of
    # some 25 m spans it.
    "wide_river": {"half_width": 7.0, "depth": 2.5, "wall": 1.5, "bridges": BRIDGES,
                   "lateral": [(-60, -50), (150, -50), (300, -45), (342, -38), (380, 0), (418, 38), (550, 48), (700, 45),
                               (850, 44), (922, 36), (960, 0), (998, -36), (1200, -50), (1500, -45), (1900, -50)]},
    # None in the 200 m before a bridge: a car slides for eight seconds after a patch, and one still
    # sliding on the approach goes off the bank into the river.
    "toxic": [(430.0, 3.0, 2.8, 10.0), (470.0, -3.0, 2.8, 10.0), (1000.0, -3.0, 2.8, 10.0), (1050.0, 3.0, 2.8, 10.0),
              (1250.0, -3.0, 2.8, 10.0), (1330.0, 3.0, 2.8, 10.0), (1420.0, 3.0, 2.8, 10.0), (1600.0, -3.0, 2.8, 9.0)],
    "sign_lead": 45.0,
    "barrels": [(90.0, 7.0), (120.0, -1.5), (290.0, 0.5), (455.0, 1.5), (650.0, -1.0), (690.0, 6.5), (840.0, -1.5),
                (1040.0, 0.5), (1230.0, -1.0), (1330.0, 1.0), (1450.0, -0.5), (1580.0, 1.0), (1620.0, -1.0)],
    "gas_tanks": [(300.0, -11.0), (690.0, -11.0), (1060.0, 11.0), (1600.0, -11.5)],
    "fences": [(140.0, 1), (250.0, -1), (470.0, 1), (620.0, -1), (700.0, 1), (850.0, -1), (1050.0, 1), (1250.0, -1), (1400.0, 1)],
    "crate_heaps": [(110.0, -7.0), (300.0, 7.0), (640.0, -7.5), (880.0, 7.0), (1240.0, -7.0), (1450.0, 7.5)],
    "rail_bend": 40.0,
    "rail_side": 6.0,
    "spark_rocks": [(70.0, 6.4), (320.0, -6.4), (600.0, 6.4), (830.0, -6.4), (1080.0, 6.4), (1380.0, -6.4)],
    # Dense woods: a stand on the verge every 200 m or so, on the outside of the first bend.
    "tree_stands": [(95.0, -1, 8.0), (280.0, 1, 9.0), (480.0, -1, 9.0), (660.0, 1, 11.0), (880.0, -1, 10.0),
                    (1080.0, 1, 9.0), (1260.0, -1, 9.0), (1400.0, 1, 10.0), (1540.0, -1, 11.0)],
    # A group every 26 m, a pack every 24 m, from the start to the horde before the finish.
    "zombies": population.groups(_clear, 26.0, 1480.0, 26.0, ["SS", "SJS", "RS", "SST", "B", "SSR", "JS", "RRS", "SSS",
                                                             "TS", "BS", "SRJ", "SS", "RSR"],
                                 [2.0, -6.0, 0.5, 6.5, -2.5, 7.0, -7.0, 1.5, -1.0, 6.0]),
    "spawn_packs": population.packs(_clear, 40.0, 1490.0, 24.0, ["SSJSS", "SSSR", "SRSSJ", "SSTSS", "SSS", "SSBSS", "SRSR",
                                                                "SJSSTS", "SSRS", "RSSR"],
                                    [0.5, 7.0, -2.0, -7.0, 6.5, -0.5, 1.0, -6.5])
    + population.horde(1540.0, FINISH - 12.0, 10.5, ["SSJSSRSS", "SSSS", "SRSBSS", "SSJS", "SSTSSJ", "SRSS", "SSBSJS", "RSSR"]),
    # More per zombie and per metre than the first level: it is longer and better defended.
    "rewards": {"zombie": 6, "distance": 0.25, "time": 1.2, "airTime": 30},
    # The extra level: pickups along the road, and a countdown that ends the run before the finish.
    "extra": {"count": 22, "from": 40.0, "every": 40.0, "sides": [-2.5, 0.0, 2.5, 0.0]},
    "extra_level_time": 75,
    # Dense woods, nearly all pines: twice the first level's chance of a tree wherever one may stand,
    # four times by the road, so the trees close in on it.
    "flora": {"count": 3600, "attempts": 120000, "density": 2.0, "near": 2.0, "cuts": (0.8, 0.9, 0.95)},
    # Mist: the far woods fade into it within a couple of hundred metres.
    "sky": [0.56, 0.65, 0.67, 1],
    "fog": (25.0, 210.0),
    "look": {
        "splat": [{"color": [0.36, 0.4, 0.39, 1], "slope": [34, 90]},
                  {"color": [0.27, 0.31, 0.25, 1], "height": [0.0, 0.2]},
                  {"color": [0.2, 0.34, 0.22, 1], "height": [0.2, 0.25]},
                  {"color": [0.15, 0.33, 0.22, 1], "height": [0.25, 0.42]},
                  {"color": [0.2, 0.36, 0.27, 1], "height": [0.42, 0.6]},
                  {"color": [0.34, 0.4, 0.37, 1], "height": [0.6, 1.0]}],
        "skirt_color": [0.15, 0.33, 0.22],
        "shoulder_material": "materials/forest_dirt",
        "ambient": [0.42, 0.5, 0.54, 1],
        "sun_rotation": [40, 120, 0],
        "sun_intensity": 0.85,
        "sun_color": [0.86, 0.94, 1.0, 1],
        "shadow_strength": 0.55,
        "far_clip": 260,
    },
}
