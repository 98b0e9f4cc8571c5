#!/usr/bin/env bash
# tests/fuzz/run.sh SECONDS [NAME...]: builds the fuzz targets (scripts/build fuzz) and runs each
# (or the named ones) for SECONDS, as many at once as there are cores. Each starts from its seed
# corpus in tests/fuzz/corpus/NAME and keeps what it learns in build/fuzz/corpus/NAME; an input that
# crashes, hangs or runs out of memory lands in build/fuzz/findings/NAME and fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:?usage: tests/fuzz/run.sh SECONDS [NAME...]}
shift
scripts/deps
scripts/build fuzz
bin=build/fuzz/bin
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
  for program in "$bin"/fuzz_*; do names+=("${program##*/fuzz_}"); done
fi
jobs=$(nproc 2>/dev/null || echo 2)

run_one() {
  local name=$1
  local corpus=build/fuzz/corpus/$name findings=build/fuzz/findings/$name
  mkdir -p "$corpus" "$findings" build/fuzz/logs
  [[ -d tests/fuzz/corpus/$name ]] || { echo "fuzz $name: no seed corpus in tests/fuzz/corpus/$name" >&2; return 1; }
  # The limits are far above what one input of any reader needs: more is a hang or a memory bomb.
  "$bin/fuzz_$name" "$corpus" "tests/fuzz/corpus/$name" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=262144 -artifact_prefix="$findings/" -print_final_stats=1 \
    >"build/fuzz/logs/$name.log" 2>&1
}

failed=0
pids=()
for name in "${names[@]}"; do
  [[ -x "$bin/fuzz_$name" ]] || { echo "fuzz: no target '$name'" >&2; exit 2; }
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
  run_one "$name" &
  pids+=("$!:$name")
done
for entry in "${pids[@]}"; do
  pid=${entry%%:*}
  name=${entry#*:}
  status=0
  wait "$pid" || status=$?
  log=build/fuzz/logs/$name.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  done_line=$(grep -aE '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$done_line")
  findings=$(find "build/fuzz/findings/$name" -type f | wc -l)
  printf 'fuzz %-16s %s s: %s executions, coverage %s edges, %s features, corpus %s, findings %s\n' \
    "$name" "$seconds" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$findings"
  if [[ $status -ne 0 || $findings -ne 0 ]]; then
    failed=1
    echo "fuzz $name failed (exit $status); the end of its log, $log:" >&2
    tail -40 "$log" >&2
  fi
done
exit $failed
