#!/usr/bin/env bash
# Builds the benchmarks (Release, into build-bench), runs the step benchmark,
# then times the whole trelscan process against the Qt start-up floor and
# prints the ratios against the targets:
#   steps   within 2x  the floor of reading the price file 30 times whole;
#   process within 1.2x the Qt floor, in wall time and in peak memory.
# Usage: bench/run.sh [process runs, default 20]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
runs=${1:-20}

# Peak memory comes from GNU time; the shell's own 'time' keyword has none.
if [ ! -x /usr/bin/time ]; then
    echo "GNU time is missing: installing the Debian package 'time'"
    apt-get update && apt-get install -y time
fi

# Warnings stay warnings here: GCC 12 at -O3 reports false -Wrestrict hits in
# std::string code that the Debug builds (where they are errors) never see.
cmake -S "$root" -B "$build" -G Ninja -DVANTREL_BENCH=ON -DVANTREL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
    -DVANTREL_WERROR=OFF >/dev/null
cmake --build "$build" --target steps_bench qtfloor trelscan

export QT_QPA_PLATFORM=offscreen

echo
echo "== steps of a good run (4,000 rows, 30 slots) =="
csv=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$csv" "$work"' EXIT
"$build/bench/steps_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv >"$csv"
median() { awk -F, -v n="\"$1_median\"" '$1 == n { print $3 }' "$csv"; }
steps=$(median BM_RunSteps)
floor=$(median BM_ReadFileThirtyTimes)
awk -v s="$steps" -v f="$floor" 'BEGIN {
    printf "steps %.3f ms, 30 reads %.3f ms, ratio %.2f (target <= 2.00) %s\n", s, f, s / f, (s / f <= 2 ? "ok" : "MISSED") }'

echo
echo "== whole trelscan process against the Qt floor ($runs runs each) =="
# A board-source price file of today with 4,000 rows, 30 watched codes,
# messages off, nothing to open, no deletion, no new-file condition.
mkdir -p "$work/prices"
today=$(date +%y%m%d)
awk 'BEGIN { for (r = 0; r < 4000; r++) { c = 300 + r % 700
    printf "20,1,T,%d,0,0,%d,\"Co%d\",%d,%d,%d,%d,+%d,%d\r\n", r, 1000 + r, r, c - 5, c + 10, c - 10, c, r % 30, 100 + r % 900 } }' \
    >"$work/prices/kb$today.dat"
printf '%s\r\n' kabboard "$work/prices" nohyoji nohyoji nomsg 5 nosakujyo nojyoken kanrenzuke "" >"$work/kankyof.dat"
awk 'BEGIN { for (s = 0; s < 30; s++) printf "%d,name,100,1,,,,50,-50,99999,5000,kingaku,last\r\n", 1060 + s * 130 }' \
    >"$work/kansidtf.dat"

# Mean wall time in ms over the runs, and the largest peak resident set in kB.
measure() {
    local start end peak=0 kb
    start=$(date +%s%N)
    for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1; done
    end=$(date +%s%N)
    for _ in 1 2 3; do
        kb=$(/usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
        [ "$kb" -gt "$peak" ] && peak=$kb
    done
    echo "$(( (end - start) / runs / 1000 )) $peak"
}
(cd "$work" && "$build/checkrun/trelscan")
if [ ! -f "$work/td$today.txt" ] || [ ! -f "$work/ck$today.txt" ]; then
    echo "trelscan wrote no result files; its run log:" >&2
    iconv -f CP932 -t UTF-8 "$work/kansikrk.txt" >&2 || true
    exit 1
fi
read -r tus tkb < <(cd "$work" && measure "$build/checkrun/trelscan")
read -r qus qkb < <(cd "$work" && measure "$build/bench/qtfloor")
awk -v t="$tus" -v q="$qus" -v tm="$tkb" -v qm="$qkb" 'BEGIN {
    printf "trelscan %.1f ms, Qt floor %.1f ms, ratio %.2f (target <= 1.20) %s\n", t / 1000, q / 1000, t / q, (t / q <= 1.2 ? "ok" : "MISSED")
    printf "trelscan %d kB, Qt floor %d kB, ratio %.2f (target <= 1.20) %s\n", tm, qm, tm / qm, (tm / qm <= 1.2 ? "ok" : "MISSED") }'
