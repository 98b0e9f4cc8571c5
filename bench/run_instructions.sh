#!/usr/bin/env bash
# Instructions per frame of a fixed seeded headless autopilot run of each level, counted by
# callgrind: a figure that holds on a noisy machine, where wall-clock times swing by a third. The
# level's load and its first navigation bake are taken out by also counting the run's first second
# alone. Usage: bench/run_instructions.sh [SECONDS] (default 20; callgrind plays about 50 times
# slower than the game, so a level takes a few minutes). Needs scripts/build release and valgrind
# (scripts/deps installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }
bin=build/release/bin/vornhaul
[[ -x $bin ]] || { echo "$0: $bin is missing; run scripts/build release first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "$0: valgrind is missing; scripts/deps installs it" >&2; exit 1; }
levels=$(python3 -c 'import json, re; print(" ".join(s for s in json.load(open("content/project.json"))["scenes"] if re.fullmatch(r"Level-\d+", s)))')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions of a run of the level that stops after the given game seconds, from a fresh save.
count() {
  rm -rf "$work/data"
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$bin" --headless --autopilot --level "$1" --seed 1 \
    --seconds "$2" --data-dir "$work/data" --log-level error >/dev/null 2>"$work/log" ||
    { cat "$work/log" >&2; exit 1; }
  awk '/^summary:/ { print $2 }' "$work/out"
}

# A headless frame is 1/60 s of game time.
frames=$((seconds * 60))
printf '%-10s %20s %14s\n' level "instructions/frame" "seconds played"
for level in $levels; do
  first=$(count "$level" 1)
  whole=$(count "$level" $((seconds + 1)))
  printf '%-10s %20d %14d\n' "$level" $(((whole - first) / frames)) "$seconds"
done
