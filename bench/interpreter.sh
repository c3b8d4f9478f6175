#!/usr/bin/env bash
# The interpreter benchmark: the same programs (bench/interpreter/NAME.vbs,
# .py, .lua) in our engine (ixoscript), python3 and lua5.4. Prints the best
# of RUNS wall-clock times per program and the ratios ours/python3 and
# ours/lua (below 1.0: ours is faster).
#   bench/interpreter.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}

missing=()
command -v python3 >/dev/null || missing+=(python3)
command -v lua5.4 >/dev/null || missing+=(lua5.4)
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIX_BENCH=ON -DTARVIX_TESTS=OFF >/dev/null
cmake --build build-bench --target ixoscript -j 2 >/dev/null
ours=build-bench/bin/ixoscript

# Wall-clock milliseconds (to a tenth: the shortest programs take about
# 13 ms) of one run of a command, and what it printed.
timed() {
  local start end output
  start=$(date +%s%N)
  output=$("$@")
  end=$(date +%s%N)
  echo "$(awk -v ns=$((end - start)) 'BEGIN { printf "%.1f", ns / 1e6 }') $output"
}

less_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }'; }

# TARVIX_BEFORE=path/to/an/older/ixoscript adds its time and ratio to lua5.4
# as two more columns, measured in the same rounds.
before=${TARVIX_BEFORE:-}
# TARVIX_BREAKPOINT=1 also times ours with a breakpoint set in a procedure
# that the program never calls (an extra module), and its ratio to ours.
never=bench/support/never_called.vbs
with_break=${TARVIX_BREAKPOINT:-}
header=(program ours_ms python3_ms lua_ms ours/python3 ours/lua)
[ -n "$before" ] && header+=(before_ms before/lua)
printf '%-12s %10s %10s %10s %12s %10s' "${header[@]:0:6}"
[ -n "$before" ] && printf ' %10s %10s' before_ms before/lua
[ -n "$with_break" ] && printf ' %10s %10s' break_ms break/ours
printf '\n'
status=0
for vbs in bench/interpreter/*.vbs; do
  name=$(basename "$vbs" .vbs)
  # The languages take turns in every round, so that a burst of load on this
  # machine does not fall on one of them only; each keeps its best time.
  best_ours="" best_py="" best_lua="" best_before="" best_break=""
  for _ in $(seq "$runs"); do
    read -r t r_ours < <(timed "$ours" "$vbs")
    if [ -z "$best_ours" ] || less_than "$t" "$best_ours"; then best_ours=$t; fi
    read -r t r_py < <(timed python3 "bench/interpreter/$name.py")
    if [ -z "$best_py" ] || less_than "$t" "$best_py"; then best_py=$t; fi
    read -r t r_lua < <(timed lua5.4 "bench/interpreter/$name.lua")
    if [ -z "$best_lua" ] || less_than "$t" "$best_lua"; then best_lua=$t; fi
    if [ -n "$before" ]; then
      read -r t _ < <(timed "$before" "$vbs")
      if [ -z "$best_before" ] || less_than "$t" "$best_before"; then best_before=$t; fi
    fi
    if [ -n "$with_break" ]; then
      read -r t r_break < <(timed "$ours" --break "$never:4" "$never" "$vbs")
      [ "$r_break" = "$r_ours" ] || { echo "$name: result differs with the breakpoint: $r_break" >&2; status=1; }
      if [ -z "$best_break" ] || less_than "$t" "$best_break"; then best_break=$t; fi
    fi
  done
  if [ "$r_ours" != "$r_py" ] || [ "$r_ours" != "$r_lua" ]; then
    echo "$name: results differ: ours=$r_ours python3=$r_py lua=$r_lua" >&2
    status=1
  fi
  printf '%-12s %10s %10s %10s %12s %10s' "$name" "$best_ours" "$best_py" "$best_lua" \
    "$(ratio "$best_ours" "$best_py")" "$(ratio "$best_ours" "$best_lua")"
  [ -n "$before" ] && printf ' %10s %10s' "$best_before" "$(ratio "$best_before" "$best_lua")"
  [ -n "$with_break" ] && printf ' %10s %10s' "$best_break" "$(ratio "$best_break" "$best_ours")"
  printf '\n'
done
exit $status
