#!/usr/bin/env python3
"""The balance tables read from small hand-made reports: first finishes counted over the whole
career, extra levels apart, cars opened after their runs, shares of the runs that ended, and the
wall each career stopped at."""

import contextlib
import io
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import balance  # noqa: E402


def run(level, end, credited=0, extra=False, parts=0, parts_car=None, start=0.0, length=60.0, distance=100.0, car="Car1"):
    return {"level": level, "extraLevel": extra, "extraLevelCar": parts_car, "car": car, "endState": end,
            "moneyCredited": credited, "partsCollected": parts, "gameSecondsAtStart": start,
            "gameSecondsAtEnd": start + length, "distance": distance}


def career(seed, runs, opened, spent, seconds):
    # Runs one after another, a minute each, from the process's start.
    for i, r in enumerate(runs):
        r["gameSecondsAtStart"] = 60.0 * i
        r["gameSecondsAtEnd"] = 60.0 * i + 55.0
    report = {"runs": runs, "carsOpened": opened, "spent": spent, "gameSeconds": seconds, "purchases": []}
    return balance.Career(seed, report, wall_seconds=10.0)


OFFER = balance.Offer(levels=["Level-1", "Level-2", "Level-3", "Level-4"], extra_levels=["Level-3E"],
                      cars=["Car1", "Car2", "Car3"])


def careers():
    ahead = career("1", [run("Level-1", "Dead", 100), run("Level-1", "Finish", 300), run("Level-2", "Finish", 500, car="Car2"),
                         run("Level-3", "Finish", 400, extra=True, parts=12, parts_car="Car2"),
                         run("Level-3", "Dead", 200), run("Level-3", "FuelLow", 250, distance=900.0),
                         run("Level-3", None)],
                   [{"car": "Car1", "afterRuns": 0, "gameSeconds": 0.0},
                    {"car": "Car2", "afterRuns": 5, "gameSeconds": 330.0}], spent=1200, seconds=420.0)
    behind = career("2", [run("Level-1", "Dead", 50), run("Level-1", "Drowned", 60, distance=300.0), run("Level-1", None)],
                    [{"car": "Car1", "afterRuns": 0, "gameSeconds": 0.0}], spent=0, seconds=180.0)
    return [ahead, behind]


class Tables(unittest.TestCase):
    def setUp(self):
        self.table = balance.build_table(careers(), OFFER, 600.0, 12.0, 2)
        self.data = self.table.data

    def test_first_finish_counts_the_whole_careers_runs_and_keeps_extra_levels_apart(self):
        cases = [  # level, runs until first finished, tries on it, minutes
            ("Level-1", [2], [2], [(60 + 55) / 60]),
            ("Level-2", [3], [1], [(120 + 55) / 60]),
            ("Level-3E", [4], [1], [(180 + 55) / 60]),
            ("Level-3", [], [], []),
        ]
        for level, runs, tries, minutes in cases:
            with self.subTest(level=level):
                row = self.data["levels"][level]
                self.assertEqual(row["firstFinishRuns"], runs)
                self.assertEqual(row["firstFinishTries"], tries)
                for got, want in zip(row["firstFinishMinutes"], minutes):
                    self.assertAlmostEqual(got, want)
        self.assertIn("| Level-1 | 2 · 1/2 careers |", self.table.markdown)
        # The car is the one of the finishing run, not the one the career started with.
        self.assertEqual(self.data["levels"]["Level-2"]["firstFinishCars"], ["Car2"])
        self.assertIn("| Level-2 | 3 · 1/2 careers | 1 | 2.9 | Car2 ×1 |", self.table.markdown)
        self.assertIn("| Level-4 | — |", self.table.markdown, "a level no career played keeps its row")

    def test_a_car_opens_after_its_runs_and_the_extra_runs_among_them(self):
        self.assertEqual(self.data["cars"]["Car2"]["openedAfterRuns"], [5])
        self.assertEqual(self.data["cars"]["Car2"]["openedAfterExtraRuns"], [1])
        self.assertEqual(self.data["cars"]["Car2"]["partsCollected"], [12, 0])
        self.assertEqual(self.data["cars"]["Car3"]["openedAfterRuns"], [])
        self.assertIn("| Car1 | open from the start |", self.table.markdown)

    def test_shares_are_of_the_runs_that_ended(self):
        self.assertEqual(self.data["ends"]["all"], {"Finish": 3, "Dead": 3, "FuelLow": 1, "TimeEnd": 0, "Drowned": 1})
        self.assertEqual(self.data["ends"]["extra levels"]["Finish"], 1)
        self.assertEqual(self.data["levels"]["Level-3"]["ends"]["unfinished"], 1)
        self.assertIn("| Level-3 | — | — | — | — | 1/2 | 3 | 0% | 50% | 50% | 0% | 0% | 1 |", self.table.markdown)

    def test_money_per_minute_of_play(self):
        self.assertEqual(self.data["money"]["earnedPerMinute"], [1750 / 7.0, 110 / 3.0])
        self.assertEqual(self.data["money"]["spentPerMinute"], [1200 / 7.0, 0.0])

    def test_the_rating_reward_counts_as_earned(self):
        rated = career("3", [run("Level-1", "Finish", 300)], [{"car": "Car1", "afterRuns": 0, "gameSeconds": 0.0}],
                       spent=2100, seconds=60.0)
        rated.report["rewarded"] = 2000
        self.assertEqual(balance.career_figures(rated).earned, 2300)
        self.assertEqual(balance.career_figures(careers()[0]).earned, 1750, "a report without rewards")

    def test_each_career_shows_the_first_level_it_never_finished(self):
        self.assertEqual(len(self.table.walls), 2, self.table.walls)
        self.assertTrue(self.table.walls[0].startswith("seed 1: never finished Level-3 in 3 tries (from run 5, 4.0 min"),
                        self.table.walls[0])
        self.assertIn("Dead 1, FuelLow 1", self.table.walls[0])
        self.assertIn("furthest driven 900 m", self.table.walls[0])
        self.assertTrue(self.table.walls[1].startswith("seed 2: never finished Level-1 in 3 tries"), self.table.walls[1])

    def test_a_level_never_played_is_a_wall_of_its_own(self):
        table = balance.build_table([careers()[0]], balance.Offer(levels=["Level-1", "Level-2", "Level-3E"]), None, None, None)
        self.assertEqual(table.walls[0].split(" in ")[0], "seed 1: never finished Level-3")
        finished_all = career("3", [run("Level-1", "Finish")], [], 0, 60.0)
        table = balance.build_table([finished_all], balance.Offer(levels=["Level-1", "Level-2"]), None, None, None)
        self.assertEqual(table.walls, ["seed 3: never reached Level-2"])


class Formatting(unittest.TestCase):
    def test_spread(self):
        cases = [([], 0, "—"), ([4], 0, "4"), ([3, 3], 0, "3"), ([2, 9, 4], 0, "4 (2–9)"), ([1.25, 2.5], 1, "1.9 (1.2–2.5)"), ([1.71, 1.74], 1, "1.7")]
        for values, digits, text in cases:
            with self.subTest(values=values):
                self.assertEqual(balance.spread(values, digits), text)

    def test_an_older_report_without_the_new_fields_still_reads(self):
        runs = balance.read_runs({"runs": [{"level": "Level-1", "endState": "Finish", "gameSecondsAtEnd": 50.0},
                                           {"level": "Level-1", "endState": None, "gameSecondsAtEnd": 70.0}]})
        self.assertEqual([(r.level, r.extra, r.end, r.start) for r in runs],
                         [("Level-1", False, "Finish", 0.0), ("Level-1", False, "unfinished", 50.0)])

    def test_the_garage_offer_is_read_from_the_content(self):
        offer = balance.read_offer(balance.DEFAULT_CONTENT)
        self.assertIn("Level-1", offer.levels)
        self.assertIn("Car1", offer.cars)
        self.assertEqual(balance.read_offer(Path("/nonexistent")), balance.Offer())

    def test_a_seed_is_one_plain_word(self):
        with self.assertRaises(SystemExit), contextlib.redirect_stderr(io.StringIO()) as error:
            balance.main(["--seeds", "1;rm", "--reports", "x.json"])
        self.assertIn("a seed is letters", error.getvalue())


if __name__ == "__main__":
    unittest.main()
