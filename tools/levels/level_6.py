"""Level-6: the works. A road between warehouses, storage tanks and pipes under a hazy orange
sky, explosive barrels and gas tanks everywhere, six kickers, a canal of toxic sludge to leap
and the largest horde of the game before the gates at the finish."""
from placing import groups, packs

FREE = [(40, 165), (260, 425), (520, 880), (1000, 1145), (1240, 1415), (1510, 1665), (1760, 1955), (2060, 2348)]
HORDE = (2348, 2490)

LEVEL = {
    "name": "Level-6",
    "mesh_dir": "level6",
    "seed": 6606,
    "heading": 0.0,
    # Long straights between the sheds, bends of 80 m that swing the road back and forth.
    "moves": [("straight", 80), ("arc", 80, 35), ("straight", 150), ("arc", 80, -70), ("straight", 160),
              ("arc", 80, 70), ("straight", 160), ("arc", 80, -35), ("straight", 220), ("arc", 80, -35),
              ("straight", 160), ("arc", 80, 70), ("straight", 160), ("arc", 80, -70), ("straight", 160),
              ("arc", 80, 35), ("straight", 80), ("arc", 80, 35), ("straight", 150), ("arc", 80, -35),
              ("straight", 370)],
    "elevation": [(0, 10), (150, 11), (170, 11), (211, 13.2), (254, 11.5), (400, 12), (430, 12), (471, 14.2),
                  (514, 12.5),
                  (700, 13), (900, 11), (1000, 11), (1100, 12), (1150, 12), (1192, 14.5), (1235, 12.5), (1380, 13),
                  (1420, 13), (1462, 15.2), (1505, 13.2), (1640, 13), (1670, 13), (1712, 15.2), (1755, 13),
                  (1900, 12.5), (1960, 12.5), (2012, 14.7), (2055, 12.8),
                  (2228, 12),
                  (2598, 12)],
    "road_width": 8.5,
    "spawn": 6.0,
    "finish": 2498.0,
    "jumps": [{"name": "Jump1", "s": 200.0, "length": 9.0, "angle": 15.0, "width": 7.5, "side": 0.0},
              {"name": "Jump2", "s": 460.0, "length": 9.0, "angle": 16.0, "width": 7.5, "side": 0.0},
              {"name": "Jump3", "s": 1180.0, "length": 10.0, "angle": 16.0, "width": 7.5, "side": 0.0},
              {"name": "Jump4", "s": 1450.0, "length": 10.0, "angle": 16.0, "width": 7.5, "side": 0.0},
              {"name": "Jump5", "s": 1700.0, "length": 10.0, "angle": 16.0, "width": 7.5, "side": 0.0},
              {"name": "Jump6", "s": 2000.0, "length": 10.0, "angle": 16.0, "width": 7.5, "side": 0.0}],
    # The toxic canal: the widest gap of the game, over green sludge.
    "river": {"s": 960.0, "half_gap": 4.8, "surface_drop": 2.5, "depth": 3.0, "wall": 6.0,
              "ramp_length": 11.0, "ramp_angle": 15.0},
    "toxic": [(120.0, 2.5, 2.8, 10.0), (350.0, -2.5, 2.8, 10.0), (620.0, 2.5, 2.8, 11.0), (720.0, -2.5, 2.8, 10.0),
              (1080.0, 2.5, 2.8, 10.0), (1330.0, -2.5, 2.8, 10.0), (1580.0, 2.5, 2.8, 10.0), (1890.0, 2.5, 2.8, 10.0),
              (2178.0, -2.5, 2.8, 10.0)],
    "sign_lead": 50.0,
    # Explosive barrels on the lanes a car makes for the zombies along, and more of them on the verges.
    "barrels": [(60.0, 1.0), (95.0, -5.8), (140.0, 5.8), (290.0, -1.0), (320.0, 5.8), (380.0, -5.8), (410.0, 1.5),
                (560.0, -1.0), (600.0, 5.8), (660.0, -5.8), (700.0, 0.5), (740.0, 5.8), (790.0, -1.5), (840.0, 5.8),
                (890.0, -5.8), (1060.0, 1.0), (1100.0, -5.8), (1130.0, 5.8), (1280.0, -1.0), (1320.0, 5.8),
                (1370.0, -5.8),
                (1400.0, 1.5), (1550.0, -1.0), (1600.0, 5.8), (1640.0, -5.8), (1790.0, 1.0), (1830.0, -5.8),
                (1870.0, 1.0),
                (1930.0, -5.8), (2080.0, 1.5), (2120.0, -5.8), (2150.0, 5.8), (2208.0, 5.8),
                (2248.0, -1.0), (2303.0, 5.8), (2338.0, -5.8), (2368.0, 0.5), (2398.0, 5.8)],
    "gas_tanks": [(80.0, 7.6), (250.0, -7.6), (400.0, 7.6), (580.0, -7.6), (690.0, 7.6), (820.0, -7.6), (1040.0, 7.6),
                  (1140.0, -7.6), (1300.0, 7.6), (1390.0, -7.6), (1560.0, 7.6), (1660.0, -7.6), (1800.0, 7.6),
                  (1900.0, 7.6), (2100.0, -7.6),
                  (2228.0, -7.6),
                  (2328.0, 7.6), (2388.0, -7.6)],
    "fences": [(150.0, 1), (520.0, -1), (880.0, 1), (1260.0, -1), (1620.0, 1), (2090.0, 1), (2268.0, -1)],
    "crate_heaps": [(110.0, -7.0), (330.0, 7.0), (640.0, -7.0), (900.0, 7.0), (1120.0, -7.0), (1360.0, 7.0),
                    (1650.0, -7.0), (1920.0, -7.0), (2198.0, 7.0)],
    "rail_bend": 40.0,
    "rail_side": 6.3,
    "spark_rocks": [(70.0, 6.6), (300.0, -6.6), (680.0, 6.6), (1030.0, -6.6), (1340.0, 6.6), (1600.0, -6.6),
                    (2188.0, 6.6)],
    "tree_stands": [(570.0, 1, 7.0), (1270.0, -1, 7.0), (1780.0, 1, 7.0)],
    # Groups every 20 m; packs every 24 m; the horde the thickest of the game, yet thinner down the
    # middle, so a car that keeps to the centre line ploughs through.
    "zombies": groups(FREE, 40, [0.0, -4.5, 2.5, 5.0, -2.5, 4.0, -5.0],
                      ["SSS", "RST", "SJS", "TSS", "BS", "SRSR", "SSJ", "RRS", "BSJ", "JJS"]),
    "spawn_packs": (
        packs([(58, 140)], 8, [0.0, -5.0, 5.0], ["SSJSSS", "SRSSR", "SSTSRS", "SJSRSS"], 3)
        + packs(FREE[1:], 24, [0.5, -5.0, 5.0, -1.0], ["STJSBR", "SJRTS", "TSBSJS", "SJTRB", "BSTSBR"], 2)
        + packs([HORDE], 6, [0.0, -5.0, 5.0], ["STJSBRST", "TSBSRS", "SRTSJB", "SSBTTSR", "SJBSBS", "STBSRB"], 3)),
    "rewards": {"zombie": 11, "distance": 0.5, "time": 1.0, "airTime": 55},
    # The extra level: pickups drawn among places on the first stretch of road, as far as a car of
    # its class gets before the countdown ends it, well short of the finish.
    "extra": {"count": 16, "from": 60.0, "every": 50.0, "until": 1250.0, "sides": [-2.0, 0.0, 2.0]},
    "extra_level_time": 90,
    "sky": [0.8, 0.58, 0.4, 1],
    "fog": (45.0, 260.0),
    "look": {
        "splat": [{"color": [0.46, 0.4, 0.34, 1], "slope": [34, 90]},
                  {"color": [0.42, 0.39, 0.35, 1], "height": [0.0, 0.3]},
                  {"color": [0.46, 0.37, 0.28, 1], "height": [0.3, 0.45]},
                  {"color": [0.5, 0.42, 0.33, 1], "height": [0.45, 1.0]}],
        "skirt_color": [0.42, 0.39, 0.35],
        "shoulder_material": "materials/rust_dirt",
        "water_material": "materials/toxic_water",
        "ambient": [0.56, 0.46, 0.4, 1],
        "sun_rotation": [24, -70, 0],
        "sun_intensity": 1.0,
        "sun_color": [1.0, 0.74, 0.5, 1],
        "shadow_strength": 0.7,
        "far_clip": 330,
    },
    "blocks": [{"kind": "warehouse", "from": 10, "to": 2528, "setback": 12.0, "frontage": [18, 32], "depth": [14, 22],
                "height": [7, 12], "gap": [8, 18], "roof": [0.3, 0.3, 0.32],
                "colors": [[0.55, 0.35, 0.22], [0.5, 0.5, 0.48], [0.42, 0.45, 0.5], [0.6, 0.52, 0.4]]},
               {"kind": "tank", "from": 20, "to": 2528, "setback": 30.0, "frontage": [9, 15], "depth": [9, 15],
                "height": [8, 15], "gap": [5, 14],
                "colors": [[0.7, 0.7, 0.68], [0.6, 0.45, 0.3], [0.75, 0.72, 0.6]]}],
    "pipe_runs": [(20, 180, -10.8), (260, 420, 10.8), (540, 900, -10.8), (1000, 1400, 10.8), (1500, 2228, -10.8),
                  (1760, 2498, 10.8)],
    # Over the kickers' run-ups and the canal's approach, where no zombie stands under a tower.
    "pipe_bridges": [45.0, 180.0, 440.0, 925.0, 1160.0, 1430.0, 1680.0, 1980.0],
    "woods": {"count": 150, "pines": 0.5},
}
