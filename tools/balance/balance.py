#!/usr/bin/env python3
"""Balance by simulation: the autopilot plays whole careers, and the table says how they went.

Each seed is one career from an empty save: the game's own program runs headless with the
autopilot for the given seconds of game time, in a data folder of its own, and leaves its run
report. The careers run side by side in separate processes. The table shows, per level, after how
many runs and minutes of play a career first finished it; per car, after how many runs (and extra
runs) it opened; the money earned and spent per minute; and how the runs ended. A career that
never got past a level shows as a wall.

    tools/balance/balance.py --seeds 1 2 3 4 --seconds 1200
    tools/balance/balance.py --reports a/report.json b/report.json   # tabulate reports already made
    tools/balance/balance.py --smoke                                 # one short career, checked

Standard library only.
"""

from __future__ import annotations

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DEFAULT_BINARY = ROOT / "build" / "release" / "bin" / "vornhaul"
DEFAULT_CONTENT = ROOT / "content"
END_STATES = ("Finish", "Dead", "FuelLow", "TimeEnd", "Drowned")
# A run still going when the career's time ran out has no end of its own.
UNFINISHED = "unfinished"
SMOKE_SECONDS = 120.0
LEVEL_NAME = re.compile(r"^Level-(\d+)(E?)$")


# ---------------------------------------------------------------------------------------------
# What the content offers: the garage's level buttons and cars, so a level or car no career
# reached still gets its row.


@dataclass
class Offer:
    levels: list[str] = field(default_factory=list)  # normal levels in order
    extra_levels: list[str] = field(default_factory=list)
    cars: list[str] = field(default_factory=list)


def _walk(node):
    if isinstance(node, dict):
        yield node
        for value in node.values():
            yield from _walk(value)
    elif isinstance(node, list):
        for value in node:
            yield from _walk(value)


def read_offer(content_dir: Path) -> Offer:
    """The levels and cars the garage scene lists; empty when the scene cannot be read."""
    offer = Offer()
    try:
        scene = json.loads((content_dir / "scenes" / "Garage.json").read_text(encoding="utf-8"))
    except (OSError, ValueError):
        return offer
    names = {node["id"]: node.get("name", "") for node in _walk(scene) if isinstance(node.get("id"), int)}
    for node in _walk(scene):
        if node.get("type") != "Garage" or not isinstance(node.get("fields"), dict):
            continue
        fields = node["fields"]

        def refs(key):
            return [names.get(item.get("ref"), "") for item in fields.get(key, []) if isinstance(item, dict)]

        offer.levels = [name for name in refs("levels") if name]
        offer.extra_levels = [name for name in refs("extraLevels") if name]
        offer.cars = [item["template"] for item in fields.get("allCarsPrefabs", [])
                      if isinstance(item, dict) and isinstance(item.get("template"), str)]
        break
    return offer


def level_order(name: str):
    match = LEVEL_NAME.match(name)
    return (int(match.group(1)), match.group(2)) if match else (10**6, name)


# ---------------------------------------------------------------------------------------------
# Playing the careers.


@dataclass
class Career:
    seed: str
    report: dict
    wall_seconds: float  # as this tool measured the process, start-up included
    folder: Path | None = None


class CareerFailed(RuntimeError):
    pass


def play_career(binary: Path, seed: str, seconds: float, folder: Path) -> Career:
    """One career in a fresh data folder under `folder`; its report, or CareerFailed."""
    folder.mkdir(parents=True, exist_ok=True)
    data = folder / "data"
    if data.exists():
        shutil.rmtree(data)
    data.mkdir()
    report = folder / "report.json"
    report.unlink(missing_ok=True)
    command = [str(binary), "--headless", "--autopilot", "--seconds", repr(float(seconds)), "--seed", seed,
               "--report", str(report), "--data-dir", str(data), "--log-level", "warn"]
    started = time.monotonic()
    with open(folder / "log.txt", "wb") as log:
        code = subprocess.run(command, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, check=False).returncode
    wall = time.monotonic() - started
    if code != 0:
        raise CareerFailed(f"seed {seed}: the game ended with code {code}; see {folder / 'log.txt'}")
    try:
        parsed = json.loads(report.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        raise CareerFailed(f"seed {seed}: no readable report ({error}); see {folder / 'log.txt'}") from error
    return Career(seed, parsed, wall, folder)


def play_careers(binary: Path, seeds: list[str], seconds: float, jobs: int, work: Path) -> list[Career]:
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(play_career, binary, seed, seconds, work / f"seed-{seed}") for seed in seeds]
        # In seed order, whichever finishes first.
        return [future.result() for future in futures]


def default_jobs(seeds: int) -> int:
    return max(1, min(seeds, (os.cpu_count() or 2) - 1))


# ---------------------------------------------------------------------------------------------
# Reading one career's report.


@dataclass
class Run:
    index: int  # 1-based, in the order played
    level: str  # "Level-3", or "Level-3E" for the extra level of that scene
    extra: bool
    car: str | None
    end: str
    credited: int
    parts: int
    parts_car: str | None
    start: float  # game seconds
    end_time: float
    distance: float


def read_runs(report: dict) -> list[Run]:
    runs = []
    previous_end = 0.0
    for i, raw in enumerate(report.get("runs", []), start=1):
        extra = bool(raw.get("extraLevel", False))
        scene = str(raw.get("level", "?"))
        end = raw.get("endState") or UNFINISHED
        end_time = float(raw.get("gameSecondsAtEnd", previous_end))
        # A report from before the run's start was kept: the run began where the one before ended.
        start = float(raw.get("gameSecondsAtStart", previous_end))
        runs.append(Run(i, scene + "E" if extra and not scene.endswith("E") else scene, extra, raw.get("car"), end,
                        int(raw.get("moneyCredited", 0)), int(raw.get("partsCollected", 0)), raw.get("extraLevelCar"),
                        start, end_time, float(raw.get("distance", 0.0))))
        previous_end = end_time
    return runs


@dataclass
class CareerFigures:
    seed: str
    minutes: float
    runs: list[Run]
    earned: int
    spent: int
    first_finish: dict  # level -> (runs, minutes, tries, car)
    opened: dict  # car -> (runs, extra runs, minutes); (0, 0, 0) for a car open before any run
    wall_seconds: float
    report_wall_seconds: float


def career_figures(career: Career) -> CareerFigures:
    report = career.report
    runs = read_runs(report)
    first_finish: dict = {}
    tries: dict = {}
    for run in runs:
        tries[run.level] = tries.get(run.level, 0) + 1
        if run.end == "Finish" and run.level not in first_finish:
            first_finish[run.level] = (run.index, run.end_time / 60.0, tries[run.level], run.car)
    opened = {}
    for entry in report.get("carsOpened", []):
        after = int(entry.get("afterRuns", 0))
        extra_runs = sum(1 for run in runs[:after] if run.extra)
        opened.setdefault(str(entry.get("car")), (after, extra_runs, float(entry.get("gameSeconds", 0.0)) / 60.0))
    # The runs' credits and what the garage paid outside them (the rating reward).
    earned = sum(run.credited for run in runs) + int(report.get("rewarded", 0))
    spent = int(report.get("spent", sum(int(p.get("price", 0)) for p in report.get("purchases", []))))
    minutes = float(report.get("gameSeconds", runs[-1].end_time if runs else 0.0)) / 60.0
    return CareerFigures(career.seed, minutes, runs, earned, spent, first_finish, opened, career.wall_seconds,
                         float(report.get("wallSeconds", career.wall_seconds)))


# ---------------------------------------------------------------------------------------------
# The table.


def spread(values: list[float], digits: int = 0) -> str:
    """Median and range, e.g. "12 (9–15)"; one value alone; "—" for none."""
    if not values:
        return "—"

    def number(value):
        return f"{value:.{digits}f}"

    median = statistics.median(values)
    # A range that rounds to one number is that number.
    if number(min(values)) == number(max(values)):
        return number(median)
    return f"{number(median)} ({number(min(values))}–{number(max(values))})"


def reached(count: int, total: int) -> str:
    return "" if count == total else f" · {count}/{total} careers"


def finishers(done: list) -> str:
    """Which car each career first finished a level with, e.g. "Car3 ×4, Car2 ×2", by count."""
    counts: dict = {}
    for d in done:
        counts[d[3] or "?"] = counts.get(d[3] or "?", 0) + 1
    return ", ".join(f"{car} ×{n}" for car, n in sorted(counts.items(), key=lambda c: (-c[1], c[0]))) or "—"


def percent(part: int, whole: int) -> str:
    return f"{100.0 * part / whole:.0f}%" if whole else "—"


@dataclass
class Table:
    markdown: str
    data: dict
    walls: list[str]


def build_table(careers: list[Career], offer: Offer, seconds: float | None, wall: float | None, jobs: int | None) -> Table:
    figures = [career_figures(career) for career in careers]
    total = len(figures)
    played_levels = {run.level for f in figures for run in f.runs}
    levels = sorted(set(offer.levels) | set(offer.extra_levels) | played_levels, key=level_order)
    cars = list(offer.cars)
    for f in figures:
        for car in list(f.opened) + [run.parts_car for run in f.runs if run.parts_car] + [run.car for run in f.runs if run.car]:
            if car not in cars:
                cars.append(car)
    lines: list[str] = []
    data: dict = {"seeds": [f.seed for f in figures], "seconds": seconds, "wallSeconds": wall, "jobs": jobs,
                  "cores": os.cpu_count(), "levels": {}, "cars": {}, "careers": []}

    lines.append("## Balance")
    lines.append("")
    header = f"{total} career(s)"
    if seconds is not None:
        header += f" of {seconds:g} s ({seconds / 60:g} min) of game time"
    header += ", seeds " + ", ".join(f.seed for f in figures)
    if wall is not None:
        header += f"; {wall:.0f} s wall time with {jobs} job(s) on {os.cpu_count()} cores"
    lines.append(header + ".")
    lines.append("")

    # Per career.
    lines.append("### Careers")
    lines.append("")
    lines.append("| seed | game min | runs | extra runs | furthest level finished | earned | spent | balance | wall s | × real time |")
    lines.append("|---|---|---|---|---|---|---|---|---|---|")
    for f in figures:
        normal_finished = sorted((lvl for lvl in f.first_finish if not lvl.endswith("E")), key=level_order)
        furthest = normal_finished[-1] if normal_finished else "—"
        speed = f.minutes * 60.0 / f.wall_seconds if f.wall_seconds > 0 else 0.0
        lines.append(f"| {f.seed} | {f.minutes:.1f} | {len(f.runs)} | {sum(r.extra for r in f.runs)} | {furthest} | "
                     f"{f.earned} | {f.spent} | {f.earned - f.spent} | {f.wall_seconds:.0f} | {speed:.1f} |")
        data["careers"].append({"seed": f.seed, "gameMinutes": f.minutes, "runs": len(f.runs),
                                "extraRuns": sum(r.extra for r in f.runs), "furthestFinished": furthest,
                                "earned": f.earned, "spent": f.spent, "wallSeconds": f.wall_seconds,
                                "firstFinish": {k: {"runs": v[0], "minutes": v[1], "tries": v[2], "car": v[3]} for k, v in f.first_finish.items()},
                                "carsOpened": {k: {"runs": v[0], "extraRuns": v[1], "minutes": v[2]} for k, v in f.opened.items()}})
    lines.append("")

    # Per level.
    lines.append("### Levels: until first finished")
    lines.append("")
    lines.append("| level | runs | tries on it | game min | first finished with | played in | runs on it | Finish | Dead | FuelLow | TimeEnd | Drowned | unfinished |")
    lines.append("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for level in levels:
        done = [f.first_finish[level] for f in figures if level in f.first_finish]
        on_level = [run for f in figures for run in f.runs if run.level == level]
        played = sum(1 for f in figures if any(run.level == level for run in f.runs))
        ends = {state: sum(1 for run in on_level if run.end == state) for state in END_STATES + (UNFINISHED,)}
        closed = len(on_level) - ends[UNFINISHED]
        lines.append(f"| {level} | {spread([d[0] for d in done])}{reached(len(done), total) if done else ''} | "
                     f"{spread([d[2] for d in done])} | {spread([d[1] for d in done], 1)} | {finishers(done)} | {played}/{total} | {len(on_level)} | "
                     + " | ".join(percent(ends[state], closed) for state in END_STATES) + f" | {ends[UNFINISHED]} |")
        data["levels"][level] = {"firstFinishRuns": [d[0] for d in done], "firstFinishTries": [d[2] for d in done],
                                 "firstFinishMinutes": [d[1] for d in done],
                                 "firstFinishCars": [d[3] for d in done], "careersPlayed": played, "runs": len(on_level),
                                 "ends": ends}
    lines.append("")
    lines.append("*runs*: runs of the whole career, this one included, until the level was first finished; *tries*: "
                 "those of them on this level; *game min*: game time at the end of that run. Median (range) over the "
                 "careers that finished it; *first finished with*: the car of that run, by careers; \"· k/n careers\" when only k of n did; \"—\" when none did. The shares "
                 "are of the runs on the level that ended; *unfinished* counts runs cut off by the career's end.")
    lines.append("")

    # Per car.
    lines.append("### Cars: until opened")
    lines.append("")
    lines.append("| car | runs | extra runs | game min | parts collected (median at career end) |")
    lines.append("|---|---|---|---|---|")
    for car in cars:
        opened = [f.opened[car] for f in figures if car in f.opened]
        parts = [sum(run.parts for run in f.runs if run.parts_car == car) for f in figures]
        at_start = opened and all(o[0] == 0 for o in opened) and len(opened) == total
        if at_start:
            cells = "open from the start | — | —"
        else:
            cells = (f"{spread([o[0] for o in opened])}{reached(len(opened), total) if opened else ''} | "
                     f"{spread([o[1] for o in opened])} | {spread([o[2] for o in opened], 1)}")
        lines.append(f"| {car} | {cells} | {spread(parts)} |")
        data["cars"][car] = {"openedAfterRuns": [o[0] for o in opened], "openedAfterExtraRuns": [o[1] for o in opened],
                             "openedAtMinutes": [o[2] for o in opened], "partsCollected": parts}
    lines.append("")

    # Money.
    lines.append("### Money per minute of play")
    lines.append("")
    earned = [f.earned / f.minutes for f in figures if f.minutes > 0]
    spent = [f.spent / f.minutes for f in figures if f.minutes > 0]
    per_run = [run.credited for f in figures for run in f.runs if run.end != UNFINISHED]
    lines.append("| earned / min | spent on upgrades / min | credited per ended run |")
    lines.append("|---|---|---|")
    lines.append(f"| {spread(earned)} | {spread(spent)} | {spread(per_run)} |")
    lines.append("")
    data["money"] = {"earnedPerMinute": earned, "spentPerMinute": spent}

    # How runs end.
    lines.append("### How runs end")
    lines.append("")
    lines.append("| runs | ended | " + " | ".join(END_STATES) + " |")
    lines.append("|---|---|" + "---|" * len(END_STATES))
    data["ends"] = {}
    for label, pick in (("all", lambda r: True), ("normal levels", lambda r: not r.extra), ("extra levels", lambda r: r.extra)):
        chosen = [run for f in figures for run in f.runs if pick(run) and run.end != UNFINISHED]
        counts = {state: sum(1 for run in chosen if run.end == state) for state in END_STATES}
        lines.append(f"| {label} | {len(chosen)} | " + " | ".join(percent(counts[s], len(chosen)) for s in END_STATES) + " |")
        data["ends"][label] = counts
    lines.append("")

    # Walls: where a career stopped getting further.
    walls = []
    normal_levels = [level for level in levels if not level.endswith("E")]
    for f in figures:
        for level in normal_levels:
            if level in f.first_finish:
                continue
            on_level = [run for run in f.runs if run.level == level]
            if not on_level:
                walls.append(f"seed {f.seed}: never reached {level}")
            else:
                ends = [run for run in on_level if run.end != UNFINISHED]
                how = ", ".join(f"{s} {sum(1 for r in ends if r.end == s)}" for s in END_STATES if any(r.end == s for r in ends))
                best = max(run.distance for run in on_level)
                walls.append(f"seed {f.seed}: never finished {level} in {len(on_level)} tries "
                             f"(from run {on_level[0].index}, {on_level[0].start / 60:.1f} min; ends: {how or 'none'}; "
                             f"furthest driven {best:.0f} m)")
            break  # the levels after the first it never finished are behind the same wall
    lines.append("### Walls")
    lines.append("")
    if walls:
        lines.extend(f"- **wall** — {wall_line}" for wall_line in walls)
    else:
        lines.append("- none: every career finished every level" + (" the garage offers." if offer.levels else "."))
    lines.append("")
    data["walls"] = walls
    return Table("\n".join(lines), data, walls)


# ---------------------------------------------------------------------------------------------


def smoke_check(careers: list[Career]) -> list[str]:
    """What a short career must show, else the tool or the report is broken."""
    problems = []
    for career in careers:
        runs = read_runs(career.report)
        closed = [run for run in runs if run.end != UNFINISHED]
        if not closed:
            problems.append(f"seed {career.seed}: no run ended")
        for key in ("extraLevel", "partsCollected", "gameSecondsAtStart"):
            if any(key not in raw for raw in career.report.get("runs", [])):
                problems.append(f"seed {career.seed}: a run lacks '{key}'")
        if "carsOpened" not in career.report or not career.report["carsOpened"]:
            problems.append(f"seed {career.seed}: the report names no open car")
        for before, after in zip(runs, runs[1:]):
            if after.start < before.end_time:
                problems.append(f"seed {career.seed}: run {after.index} starts before run {before.index} ends")
        figures = career_figures(career)
        if figures.earned - figures.spent < 0:
            problems.append(f"seed {career.seed}: spent {figures.spent}, more than the {figures.earned} earned")
    return problems


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0], formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", nargs="+", default=["1", "2", "3", "4"], help="one career per seed (default 1 2 3 4)")
    parser.add_argument("--seconds", type=float, default=1200.0, help="game time of each career (default 1200)")
    parser.add_argument("--jobs", type=int, help="careers played at once (default: min(seeds, cores - 1))")
    parser.add_argument("--binary", type=Path, default=DEFAULT_BINARY, help=f"the game (default {DEFAULT_BINARY.relative_to(ROOT)})")
    parser.add_argument("--content-dir", type=Path, default=DEFAULT_CONTENT, help="where the garage's levels and cars are read")
    parser.add_argument("--work-dir", type=Path, help="keep each career's data folder, report and log here (default: a temporary folder, removed)")
    parser.add_argument("--json", type=Path, help="also write the table's figures to this JSON file")
    parser.add_argument("--reports", nargs="+", type=Path, help="tabulate these run reports instead of playing")
    parser.add_argument("--smoke", action="store_true", help=f"one career (seed 1) of {SMOKE_SECONDS:g} s, checked; fails on a broken report")
    args = parser.parse_args(argv)

    if args.smoke:
        args.seeds = ["1"]
        args.seconds = SMOKE_SECONDS
    for seed in args.seeds:
        # The seed goes to the game's command line as one argument; keep it a plain word.
        if not re.fullmatch(r"[A-Za-z0-9_-]{1,64}", seed):
            parser.error(f"a seed is letters, digits, '-' or '_': {seed!r}")
    if not args.seconds > 0:
        parser.error("--seconds must be above 0")
    offer = read_offer(args.content_dir)

    if args.reports:
        careers = []
        for path in args.reports:
            try:
                careers.append(Career(path.parent.name or str(path), json.loads(path.read_text(encoding="utf-8")), 0.0))
            except (OSError, ValueError) as error:
                print(f"balance: cannot read {path}: {error}", file=sys.stderr)
                return 2
        for career in careers:
            career.wall_seconds = float(career.report.get("wallSeconds", 0.0))
        table = build_table(careers, offer, None, None, None)
    else:
        if not args.binary.is_file() or not os.access(args.binary, os.X_OK):
            print(f"balance: no game program at {args.binary} (scripts/build release makes it)", file=sys.stderr)
            return 2
        jobs = args.jobs if args.jobs is not None else default_jobs(len(args.seeds))
        if jobs < 1:
            parser.error("--jobs must be at least 1")
        work = args.work_dir or Path(tempfile.mkdtemp(prefix="vornhaul-balance-"))
        started = time.monotonic()
        try:
            careers = play_careers(args.binary.resolve(), args.seeds, args.seconds, jobs, work.resolve())
        except CareerFailed as error:
            # The failed career's folder stays, with its log.
            print(f"balance: {error}", file=sys.stderr)
            return 1
        if args.work_dir is None:
            shutil.rmtree(work, ignore_errors=True)
        wall = time.monotonic() - started
        table = build_table(careers, offer, args.seconds, wall, jobs)

    print(table.markdown)
    if args.json:
        args.json.write_text(json.dumps(table.data, indent=2) + "\n", encoding="utf-8")
    if args.smoke:
        problems = smoke_check(careers)
        for problem in problems:
            print(f"balance: smoke: {problem}", file=sys.stderr)
        return 1 if problems else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
