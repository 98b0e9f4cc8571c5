"""Level-4: a town at night. Narrow streets between houses with lit windows, street lamps that
throw pools of light on the road, a canal across the town the car jumps from a ramp, four
kickers and a horde on the market street before the finish."""
from placing import groups, packs

# Where zombies may stand: the stretches between the start's crowd, the kickers' run-ups and
# landings and the canal's ramp and banks.
FREE = [(40, 305), (398, 650), (738, 995), (1088, 1145), (1238, 1560), (1660, 2200)]
HORDE = (2200, 2280)

LEVEL = {
    "name": "Level-4",
    "mesh_dir": "level4",
    "seed": 4404,
    "heading": 0.0,
    # Town blocks: straights between corners of 60 to 75 m radius, on a road two metres narrower
    # than the country's, so a car that runs wide meets a house front.
    "moves": [("straight", 80), ("arc", 70, 50), ("straight", 90), ("arc", 70, -50), ("straight", 120),
              ("arc", 70, -50), ("straight", 90), ("arc", 70, 50), ("straight", 150), ("arc", 75, 50),
              ("straight", 80), ("arc", 75, -50), ("straight", 120), ("arc", 70, -45), ("straight", 80),
              ("arc", 70, 45), ("straight", 100), ("arc", 70, -50), ("straight", 110), ("arc", 70, 50),
              ("straight", 60), ("arc", 70, 45), ("straight", 100), ("arc", 70, -45), ("arc", 70, -40),
              ("straight", 60), ("arc", 70, 40), ("straight", 260)],
    # A town on a low hill: gentle rises, a crest past each kicker, the canal's level banks.
    "elevation": [(0, 12), (150, 13), (305, 13.2), (351, 15.2), (395, 13.5), (500, 14), (620, 12), (660, 11),
                  (740, 11), (800, 12), (900, 13), (990, 13.5), (1041, 15.8), (1085, 14), (1140, 14.5), (1192, 16.8),
                  (1235, 15), (1400, 14.5), (1560, 15), (1611, 17.2), (1655, 15.5), (1800, 14.5), (2110, 14),
                  (2320, 13)],
    "road_width": 7.5,
    "spawn": 6.0,
    "finish": 2285.0,
    "jumps": [{"name": "Jump1", "s": 340.0, "length": 9.0, "angle": 14.0, "width": 6.8, "side": 0.0},
              {"name": "Jump2", "s": 1030.0, "length": 9.0, "angle": 15.0, "width": 6.8, "side": 0.0},
              {"name": "Jump3", "s": 1180.0, "length": 10.0, "angle": 15.0, "width": 6.8, "side": 0.0},
              {"name": "Jump4", "s": 1600.0, "length": 9.0, "angle": 15.0, "width": 6.8, "side": 0.0}],
    # The canal: stone walls, a wider gap than the country creek's, the water well below the road.
    "river": {"s": 700.0, "half_gap": 4.0, "surface_drop": 2.2, "depth": 3.0, "wall": 6.0,
              "ramp_length": 10.0, "ramp_angle": 13.0},
    # Toxic puddles on the inside lane of the bends, and none in the last 150 m before the canal: a
    # car that slid through one would meet the ramp without the grip to hold its line.
    "toxic": [(250.0, -2.2, 2.6, 10.0), (480.0, 2.2, 2.6, 10.0), (880.0, -2.2, 2.6, 10.0), (1450.0, 2.2, 2.6, 10.0), 
              (1750.0, -2.2, 2.6, 10.0), (2060.0, -2.2, 2.6, 9.0)],
    "sign_lead": 45.0,
    "barrels": [(90.0, 1.0), (150.0, -1.5), (230.0, 0.5), (410.0, -1.0), (540.0, 1.5), (610.0, 0.0), (760.0, -1.0),
                (830.0, 1.0), (1125.0, -2.0), (1250.0, 1.0), (1340.0, -1.0), (1420.0, 1.0),
                (1500.0, -0.5), (1700.0, 1.0), (1780.0, -1.0), (1850.0, 0.5), (1930.0, 1.0),
                (2000.0, -1.0), (2090.0, -1.0), (2160.0, 0.5), (2230.0, -1.5)],
    "gas_tanks": [(420.0, 6.5), (800.0, -6.5), (1280.0, 6.5), (1480.0, -6.5), (1820.0, 6.5), (1990.0, -6.5)],
    "fences": [(190.0, 1), (470.0, -1), (900.0, 1), (1530.0, 1), (2140.0, -1)],
    "crate_heaps": [(120.0, -5.5), (450.0, 5.5), (780.0, -5.5), (1100.0, 5.5), (1720.0, 5.5), (2180.0, -5.5)],
    # The rails stand in front of the house fronts, so a car that runs wide is not caught between.
    "rail_bend": 45.0,
    "rail_side": 9.6,
    "spark_rocks": [(110.0, 5.0), (530.0, -5.0), (1080.0, 5.0), (1480.0, 5.0), (2120.0, -5.0)],
    "tree_stands": [(440.0, -1, 5.5), (880.0, 1, 5.5), (1260.0, -1, 5.5), (1760.0, 1, 5.5)],
    "zombies": groups(FREE, 27, [0.0, -4.5, 2.5, 5.0, -2.0, 4.0, -5.0], ["SS", "RS", "SJS", "TS", "B", "SRS", "SSJ", "RR", "BS"]),
    "spawn_packs": (
        # the crowd in the first street
        packs([(58, 130)], 10, [0.0, -4.5, 4.5], ["SSJSS", "SRS", "SSTS", "SJSRS"], 3)
        + packs(FREE[1:], 25, [0.5, -4.5, 4.5, -1.0], ["SSJSS", "SSRS", "STSS", "SJSR", "SSBS"], 2)
        # the horde on the market street: thick at the sides, thinner down the middle
        + packs([HORDE], 6, [0.0, -4.5, 4.5], ["SSJSSRS", "SSSS", "SRSS", "SSBSTS", "SJSS", "STSS"], 3)),
    "rewards": {"zombie": 7, "distance": 0.3, "time": 1.0, "airTime": 35},
    # The extra level: pickups drawn among places on the first stretch of road, as far as a car of
    # its class gets before the countdown ends it, well short of the finish.
    "extra": {"count": 16, "from": 60.0, "every": 40.0, "until": 1000.0, "sides": [0.0, -2.0, 2.0]},
    "extra_level_time": 75,
    "sky": [0.05, 0.07, 0.14, 1],
    "fog": (40.0, 230.0),
    "look": {
        "splat": [{"color": [0.3, 0.29, 0.28, 1], "slope": [34, 90]},
                  {"color": [0.2, 0.2, 0.22, 1], "height": [0.0, 0.3]},
                  {"color": [0.18, 0.24, 0.17, 1], "height": [0.3, 0.5]},
                  {"color": [0.22, 0.25, 0.2, 1], "height": [0.5, 1.0]}],
        "skirt_color": [0.2, 0.2, 0.22],
        "shoulder_material": "materials/cobbles",
        "water_material": "materials/canal_water",
        "ambient": [0.2, 0.24, 0.36, 1],
        "sun_rotation": [38, 60, 0],
        "sun_intensity": 0.45,
        "sun_color": [0.55, 0.65, 1.0, 1],
        "shadow_strength": 0.6,
        "far_clip": 300,
    },
    # Houses close to the road on both sides, their windows lit; a second row further back.
    "blocks": [{"kind": "house", "from": 10, "to": 2320, "setback": 7.0, "frontage": [9, 16], "depth": [8, 12],
                "height": [6, 13], "gap": [0.3, 1.5], "windows": True, "roof": [0.16, 0.14, 0.14],
                "colors": [[0.55, 0.45, 0.36], [0.45, 0.42, 0.4], [0.6, 0.55, 0.45], [0.38, 0.3, 0.28], [0.5, 0.5, 0.55]]},
               {"kind": "house", "from": 10, "to": 2320, "setback": 22.0, "frontage": [12, 20], "depth": [10, 14],
                "height": [9, 18], "gap": [3, 8], "windows": True, "roof": [0.14, 0.14, 0.16],
                "colors": [[0.42, 0.4, 0.42], [0.5, 0.44, 0.38], [0.35, 0.36, 0.4]]}],
    "street_lamps": {"from": 6.0, "to": 2320.0, "every": 24.0},
    "woods": {"count": 250},
}
