"""Level-5: a snowy mountain pass. Steep climbs between snowed-in pines, ice on the road that
takes the tyres' grip, a gorge with a frozen lake at its bottom the car leaps from a ramp, five
kickers and a horde at the top of the pass."""
from placing import groups, packs

FREE = [(40, 345), (440, 555), (650, 985), (1080, 1180), (1270, 1345), (1440, 1700), (1810, 2410)]
HORDE = (2410, 2495)

LEVEL = {
    "name": "Level-5",
    "mesh_dir": "level5",
    "seed": 5505,
    "heading": 5.0,
    # Hairpins no tighter than 70 m, on a road that winds up the pass and down into the gorge.
    "moves": [("straight", 70), ("arc", 80, 40), ("straight", 100), ("arc", 75, -80), ("straight", 110),
              ("arc", 75, 80), ("straight", 110), ("arc", 75, -80), ("straight", 110), ("arc", 75, 80),
              ("straight", 110), ("arc", 80, -40), ("straight", 150), ("arc", 80, -40), ("straight", 100),
              ("arc", 80, 40), ("straight", 80), ("arc", 75, 40), ("straight", 110), ("arc", 75, -80),
              ("straight", 110), ("arc", 75, 40), ("straight", 60), ("arc", 75, -40), ("straight", 40),
              ("arc", 75, 40), ("straight", 316)],
    # Climbs of up to a tenth, a crest past each kicker's lip, the gorge's level rims at the top.
    "elevation": [(0, 8), (50, 8), (150, 16), (250, 20), (350, 21), (391, 23.2), (434, 21.5), (520, 24), (560, 24.5),
                  (601, 27), (645, 25), (760, 30), (880, 34), (990, 33), (1032, 35.5), (1075, 33.5), (1140, 33.5),
                  (1195, 33), (1265, 33), (1350, 30), (1392, 32), (1434, 30), (1520, 28), (1640, 30), (1720, 31),
                  (1762, 33.5), (1805, 31.5),
                  (1900, 30), (2100, 28), (2264, 26), (2560, 26)],
    "road_width": 8.0,
    "spawn": 6.0,
    "finish": 2500.0,
    "jumps": [{"name": "Jump1", "s": 380.0, "length": 9.0, "angle": 15.0, "width": 7.0, "side": 0.0},
              {"name": "Jump2", "s": 590.0, "length": 9.0, "angle": 16.0, "width": 7.0, "side": 0.0},
              {"name": "Jump3", "s": 1020.0, "length": 10.0, "angle": 16.0, "width": 7.0, "side": 0.0},
              {"name": "Jump4", "s": 1380.0, "length": 10.0, "angle": 15.0, "width": 7.0, "side": 0.0},
              {"name": "Jump5", "s": 1750.0, "length": 10.0, "angle": 15.0, "width": 7.0, "side": 0.0}],
    # The gorge: a drop of five metres to a frozen lake, a wider gap than the town's canal.
    "river": {"s": 1230.0, "half_gap": 4.5, "surface_drop": 5.0, "depth": 3.0, "wall": 3.5,
              "ramp_length": 11.0, "ramp_angle": 14.0},
    # Toxic puddles on one lane, as elsewhere; ice on the other lane before the bends, where a car
    # braking for the turn slides wide.
    "toxic": [(250.0, 2.5, 2.8, 10.0), (800.0, -2.5, 2.8, 10.0), (1600.0, -2.5, 2.8, 10.0), (2254.0, 2.5, 2.8, 10.0)],
    "ice": [(100.0, -2.0, 3.8, 14.0), (300.0, 2.0, 3.8, 14.0), (500.0, -2.0, 3.8, 16.0), (700.0, 2.0, 3.8, 14.0),
            (900.0, -2.0, 3.8, 14.0), (1300.0, -2.0, 3.8, 12.0), (1460.0, 2.0, 3.8, 14.0),
            (1650.0, 2.0, 3.8, 14.0), (1900.0, -2.0, 3.8, 14.0), (2100.0, 2.0, 3.8, 14.0)],
    "sign_lead": 50.0,
    "barrels": [(90.0, 1.0), (180.0, -1.5), (300.0, 0.5), (470.0, -1.0), (520.0, 1.5), (680.0, 0.0), (760.0, -1.0),
                (860.0, 1.0), (940.0, -0.5), (1110.0, -2.0), (1160.0, 1.0), (1290.0, -1.0), (1470.0, 0.5),
                (1560.0, 1.0),
                (1660.0, -1.0), (1850.0, 0.5), (1950.0, -1.0), (2050.0, 1.0), (2150.0, -1.0), (2274.0, -1.5),
                (2354.0, 1.0), (2430.0, -1.0)],
    "gas_tanks": [(200.0, 9.0), (700.0, -9.0), (960.0, 9.0), (1300.0, -9.0),
                  (1620.0, -9.0), (1900.0, 9.0), (2334.0, 9.0), (2420.0, -9.0)],
    "fences": [(140.0, 1), (470.0, -1), (820.0, 1), (1170.0, -1), (1850.0, -1), (2294.0, 1)],
    "crate_heaps": [(120.0, -7.0), (520.0, 7.0), (860.0, -7.5), (1150.0, 7.0), (1640.0, 7.0), (2274.0, -7.0)],
    "rail_bend": 40.0,
    "rail_side": 6.0,
    "spark_rocks": [(70.0, 6.4), (280.0, -6.4), (640.0, 6.4), (930.0, -6.4), (1300.0, 6.4), (1700.0, 6.4),
                    (2254.0, -6.4)],
    "tree_stands": [(110.0, -1, 8.0), (480.0, 1, 10.0), (860.0, 1, 10.0), (1160.0, -1, 10.0), (1870.0, -1, 10.0),
                    (2294.0, 1, 10.0)],
    "zombies": groups(FREE, 25, [0.0, -5.5, 2.5, 6.0, -2.5, 5.0, -6.5],
                      ["SS", "RS", "SJS", "TS", "B", "SRS", "SSJ", "RR", "BS", "JJ"]),
    "spawn_packs": (
        packs([(58, 132)], 9, [0.0, -6.0, 6.5], ["SSJSSS", "SRSS", "SSTSRS", "SJSRSS"], 3)
        + packs(FREE[1:], 28, [0.5, -6.5, 6.0, -1.0], ["STJSB", "SJRTS", "TSBSJ", "SJTRS", "BSTSB"], 2)
        # the horde at the top of the pass
        + packs([HORDE], 6.5, [0.0, -6.0, 6.0], ["STJSBRST", "TSBSR", "SRTSJB", "SSBTTSR", "SJBSB", "STBSR"], 3)),
    "rewards": {"zombie": 9, "distance": 0.4, "time": 1.0, "airTime": 45},
    # The extra level: pickups drawn among places on the first stretch of road, as far as a car of
    # its class gets before the countdown ends it, well short of the finish.
    "extra": {"count": 16, "from": 60.0, "every": 45.0, "until": 1080.0, "sides": [0.0, 2.0, -2.0]},
    "extra_level_time": 80,
    "sky": [0.74, 0.8, 0.88, 1],
    "fog": (60.0, 300.0),
    "look": {
        "splat": [{"color": [0.5, 0.52, 0.56, 1], "slope": [30, 90]},
                  {"color": [0.86, 0.89, 0.94, 1], "height": [0.0, 0.5]},
                  {"color": [0.9, 0.92, 0.96, 1], "height": [0.5, 0.75]},
                  {"color": [0.95, 0.96, 0.99, 1], "height": [0.75, 1.0]}],
        "skirt_color": [0.86, 0.89, 0.94],
        "shoulder_material": "materials/snow",
        "road_material": "materials/asphalt_icy",
        "water_material": "materials/ice_water",
        "ambient": [0.55, 0.6, 0.72, 1],
        "sun_rotation": [30, 140, 0],
        "sun_intensity": 0.95,
        "sun_color": [0.85, 0.92, 1.0, 1],
        "shadow_strength": 0.6,
        "far_clip": 380,
    },
    # Snowed-in pines and nothing else that grows, a few rocks and scrub between them.
    "woods": {"count": 1000, "pine": "snow_pine", "pines": 0.9},
}
