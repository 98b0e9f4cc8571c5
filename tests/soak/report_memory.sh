#!/usr/bin/env bash
# tests/soak/report_memory.sh [RUNS] [SEED]: a long career in bounded memory. Plays RUNS (1,000)
# runs of the start level headless with the autopilot and the run report, samples the game's
# resident memory every SAMPLE_SECONDS (0.2) of wall time, and fails when it grows by more than
# 5 % after the first ten runs. The memory swings by several MB between the garage and a level,
# so like is compared with like: the highest sample of runs 10 to 19 against every later one.
# A soak, not a test: it takes minutes and is in neither CTest nor CI.
# The game is build/release/bin/vornhaul (scripts/build release) unless VORNHAUL_GAME names another.
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${VORNHAUL_GAME:-build/release/bin/vornhaul}
runs=${1:-1000}
seed=${2:-1}
sample=${SAMPLE_SECONDS:-0.2}
warmup=10
[[ -x "$game" ]] || { echo "report_memory: no game at $game (scripts/build release)" >&2; exit 2; }
work=$(mktemp -d)
pid=
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# How long a run takes, from a short career's report: every entry but the last is a run that
# went back to the garage, the last may have been cut off.
"$game" --headless --autopilot --seconds 600 --seed "$seed" --report "$work/short.json" \
  --data-dir "$work/short-data" 2>"$work/short.log"
mapfile -t ends < <(grep -o '"gameSecondsAtEnd": [0-9.eE+-]*' "$work/short.json" | awk '{print $2}')
(( ${#ends[@]} >= 3 )) || { echo "report_memory: the short career played ${#ends[@]} runs" >&2; exit 1; }
closed=$(( ${#ends[@]} - 1 ))
perRun=$(awk -v at="${ends[closed - 1]}" -v n="$closed" 'BEGIN { printf "%.2f", at / n }')
# 3 % more than the runs asked for, so a slower run here and there still leaves RUNS played.
seconds=$(awk -v p="$perRun" -v n="$runs" 'BEGIN { printf "%d", p * n * 1.03 + 60 }')
echo "report_memory: ${perRun} game seconds a run; playing ${seconds} s for ${runs} runs, seed ${seed}"

start=$(date +%s)
"$game" --headless --autopilot --seconds "$seconds" --seed "$seed" --report "$work/long.json" \
  --data-dir "$work/long-data" 2>"$work/long.log" &
pid=$!
# One line a sample: wall seconds, runs back in the garage, resident kB. Sampling stops once the
# game has stopped playing: writing the report at exit is a one-off, not growth.
: >"$work/samples"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  grep -q "stopped after" "$work/long.log" && break
  played=$(grep -c "scene 'Garage' loaded" "$work/long.log" || true)
  [[ -n "$rss" ]] && echo "$(( $(date +%s) - start )) $played $rss" >>"$work/samples"
  sleep "$sample"
done
status=0
wait "$pid" || status=$?
pid=
wall=$(( $(date +%s) - start ))
played=$(grep -c "scene 'Garage' loaded" "$work/long.log" || true)
cp "$work/samples" "${SAMPLES_FILE:-/dev/null}" 2>/dev/null || true

echo "report_memory: ${played} runs in ${wall} s of wall time on $(nproc) cores, exit status ${status}"
(( status == 0 )) || { tail -5 "$work/long.log" >&2; exit 1; }
(( played >= runs )) || { echo "report_memory: only ${played} of ${runs} runs played" >&2; exit 1; }
reported=$(grep -c '"level":' "$work/long.json" || true)
(( reported >= played )) || { echo "report_memory: the report lists ${reported} of ${played} runs" >&2; exit 1; }
awk -v warmup="$warmup" -v played="$played" '
  $2 >= warmup && $2 < warmup + 10 && $3 > base { base = $3 }
  $2 >= warmup + 10 { if ($3 > peak) { peak = $3; peakAt = $2 } }
  $2 >= played - 10 && $3 > end { end = $3 }
  $3 > most { most = $3 }
  END {
    if (base == "" || peak == "") { print "report_memory: too few samples after the first " warmup " runs"; exit 1 }
    growth = (peak - base) * 100.0 / base
    printf "report_memory: resident at most %.1f MiB in runs %d-%d and %.1f MiB in the last ten; after run %d at most %.1f MiB (%+.1f %%, reached after %d runs); %.1f MiB at most over the whole career\n",
      base / 1024, warmup, warmup + 9, end / 1024, warmup + 10, peak / 1024, growth, peakAt, most / 1024
    if (growth > 5.0) { print "report_memory: the resident memory grew by more than 5 % after the first " warmup " runs"; exit 1 }
  }' "$work/samples"
