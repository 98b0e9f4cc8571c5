"""Level-3: a desert canyon. Red rock walls rise beside the road, five steep kickers throw the car
far, and a dry ravine crosses the canyon: a long jump over it from a ramp, or a fall to its floor
that ends the run. Cacti and boulders for trees; the longest road yet, the thickest packs, the
most runners and bosses: a car of the second class with a few upgrades makes it."""
import population

SPAWN, FINISH = 6.0, 2040.0
JUMPS = [{"name": "Jump1", "s": 200.0, "length": 10.0, "angle": 15.0, "width": 6.0, "side": 0.0},
         {"name": "Jump2", "s": 620.0, "length": 10.0, "angle": 17.0, "width": 6.0, "side": 0.0},
         {"name": "Jump3", "s": 860.0, "length": 11.0, "angle": 17.0, "width": 6.0, "side": 0.0},
         {"name": "Jump4", "s": 1060.0, "length": 11.0, "angle": 18.0, "width": 6.0, "side": 0.0},
         {"name": "Jump5", "s": 1530.0, "length": 11.0, "angle": 18.0, "width": 6.5, "side": 0.0}]
# The ravine: a 13 m gap, its floor 10 m under the road. From the ramp's 3 m lip a car going about
# 45 km/h or more reaches the far side; slower, it falls in, and its run ends as a drowned one does.
RAVINE = {"s": 1300.0, "half_gap": 6.5, "surface_drop": 5.0, "depth": 5.0, "wall": 4.0, "ramp_length": 12.0, "ramp_angle": 15.0,
          "dry": True}
# Nobody stands on the 45 m before the ravine's ramp: the car needs all its speed there.
_clear = population.keep_out(SPAWN, FINISH, JUMPS, RAVINE, clear_run_ups=[(1235.0, 1290.0)])

LEVEL = {
    "name": "Level-3",
    "mesh_dir": "level3",
    "seed": 4303,
    "heading": -0.5,
    # Bends of 92 m radius and more, either way in turn: the canyon winds, yet runs north as a whole.
    "moves": [("straight", 80), ("arc", 130, 30), ("straight", 130), ("arc", 110, -55), ("straight", 90), ("arc", 120, 50),
              ("straight", 140), ("arc", 140, -45), ("straight", 110), ("arc", 100, 40), ("straight", 130), ("arc", 120, -50),
              ("straight", 120), ("arc", 150, 45), ("straight", 140), ("arc", 110, -40), ("straight", 100), ("arc", 130, 30),
              ("straight", 220)],
    # A crest just past each lip, so every landing runs downhill; level across the ravine's banks.
    "elevation": [(0, 12), (90, 12), (185, 14.5), (212, 15.4), (270, 13), (400, 13.5), (520, 15), (600, 16.2), (632, 17.0),
                  (700, 15), (800, 15.5), (850, 16.3), (873, 17.0), (930, 15), (1000, 15.5), (1045, 16.5), (1073, 17.4),
                  (1140, 15.5), (1240, 16), (1360, 16), (1450, 17.5), (1515, 18.6), (1543, 19.3), (1610, 16.5), (1750, 15),
                  (1900, 13), (2100, 13)],
    "road_width": 9.0,
    "spawn": SPAWN,
    "finish": FINISH,
    "jumps": JUMPS,
    "river": RAVINE,
    # The canyon's walls: from 17 m beside the road's middle they rise 20 m over the next 12.
    "canyon": {"from": 17.0, "rise": 12.0, "height": 20.0},
    "toxic": [(320.0, 3.0, 2.8, 10.0), (480.0, -3.0, 2.8, 10.0), (760.0, 3.0, 2.8, 10.0), (960.0, -3.0, 2.8, 10.0),
              (1180.0, 3.0, 2.8, 10.0), (1420.0, -3.0, 2.8, 10.0), (1660.0, 3.0, 2.8, 10.0), (1830.0, -3.0, 2.8, 9.0)],
    "sign_lead": 45.0,
    "barrels": [(80.0, 6.5), (130.0, -1.0), (300.0, 1.0), (420.0, -1.5), (540.0, 0.5), (730.0, -0.5), (790.0, 1.5),
                (950.0, -1.0), (1150.0, 0.5), (1220.0, -1.0), (1400.0, 1.0), (1640.0, -1.5), (1800.0, 0.5), (1950.0, -1.0)],
    "gas_tanks": [(262.0, 11.0), (700.0, -11.0), (1190.0, 11.0), (1640.0, -11.0), (1980.0, 11.5)],
    "fences": [(130.0, 1), (340.0, -1), (540.0, 1), (800.0, -1), (950.0, 1), (1210.0, -1), (1430.0, 1), (1830.0, -1)],
    "crate_heaps": [(100.0, -7.0), (380.0, 7.0), (560.0, -7.5), (780.0, 7.0), (1160.0, -7.0), (1600.0, 7.5), (1900.0, -7.5)],
    "rail_bend": 35.0,
    "rail_side": 6.0,
    "spark_rocks": [(60.0, 6.4), (280.0, -6.4), (500.0, 6.4), (790.0, -6.4), (990.0, 6.4), (1230.0, -6.4), (1450.0, 6.4),
                    (1820.0, -6.4)],
    # Stands of cacti the car can knock down, on the verges below the walls.
    "tree_stands": [(95.0, -1, 8.0), (330.0, 1, 8.5), (510.0, -1, 8.5), (960.0, 1, 8.5), (1180.0, -1, 8.5), (1430.0, -1, 8.5),
                    (1840.0, 1, 8.5)],
    # A group every 22 m, a pack every 22 m, then the horde over the last 90 m: more runners and
    # bosses among them than on the levels before. (A horde much thicker than this one slows the
    # game down several times over while the car ploughs through it.)
    "zombies": population.groups(_clear, 24.0, 1920.0, 22.0, ["SR", "SJS", "RRS", "SST", "B", "SSR", "JR", "RRS", "BS",
                                                             "TSR", "BSS", "SRJ", "RR", "RSR", "BJ"],
                                 [2.0, -6.0, 0.5, 6.5, -2.5, 7.0, -7.0, 1.5, -1.0, 6.0]),
    "spawn_packs": population.packs(_clear, 36.0, 1920.0, 22.0, ["SSJSR", "SRSR", "SRSSJ", "SSTRS", "SRS", "SSBSS", "RSRR",
                                                                "SJRSTS", "SSRS", "RSBSR"],
                                    [0.5, 7.0, -2.0, -7.0, 6.5, -0.5, 1.0, -6.5])
    + population.horde(1935.0, FINISH - 12.0, 12.0, ["SSJRSRSS", "SRSS", "SRSBSR", "RSJS", "SSTRSJ", "SRBS", "SSBSJR", "RSBR"]),
    "rewards": {"zombie": 7, "distance": 0.3, "time": 1.4, "airTime": 35},
    "extra": {"count": 24, "from": 40.0, "every": 40.0, "sides": [-2.5, 0.0, 2.5, 0.0]},
    "extra_level_time": 85,
    # Cacti for the pines, bare trees for the broadleaves, boulders and dry scrub between.
    "flora": {"count": 900, "attempts": 90000, "density": 0.8, "cuts": (0.35, 0.45, 0.85),
              "trees": {"Pine": "Cactus", "Broadleaf": "DeadTree"}, "stand_tree": "Cactus",
              "bush_colors": ([0.5, 0.47, 0.28], [0.56, 0.5, 0.3], [0.45, 0.42, 0.26])},
    "sky": [0.88, 0.75, 0.58, 1],
    "fog": (110.0, 480.0),
    "look": {
        "splat": [{"color": [0.62, 0.33, 0.22, 1], "slope": [30, 90]},
                  {"color": [0.55, 0.4, 0.28, 1], "height": [0.0, 0.25]},
                  {"color": [0.84, 0.7, 0.48, 1], "height": [0.25, 0.36]},
                  {"color": [0.8, 0.63, 0.43, 1], "height": [0.36, 0.5]},
                  {"color": [0.74, 0.5, 0.34, 1], "height": [0.5, 0.75]},
                  {"color": [0.68, 0.4, 0.28, 1], "height": [0.75, 1.0]}],
        "skirt_color": [0.8, 0.64, 0.44],
        "shoulder_material": "materials/sand",
        "road_material": "materials/asphalt_dusty",
        "ambient": [0.56, 0.48, 0.42, 1],
        "sun_rotation": [55, 40, 0],
        "sun_intensity": 1.35,
        "sun_color": [1.0, 0.87, 0.68, 1],
        "shadow_strength": 0.8,
        "far_clip": 520,
    },
}
