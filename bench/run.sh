#!/usr/bin/env bash
# Builds the benchmarks (the bench preset: Release, into build-bench), runs
# the step benchmark, then measures the whole trelscan process against the Qt
# start-up floor and prints the ratios against the targets:
#   steps   within 1.5x the floor of reading the price file 30 times whole
#           with read(2) and memchr;
#   process within 1.2x the Qt floor in wall time, 1.15x in peak memory.
# Every process figure is the median of its runs; the two programs run in
# turns so that a change in the machine's load falls on both.
# Usage: bench/run.sh [process runs, default 21]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
runs=${1:-21}

# Peak memory comes from GNU time; the shell's own 'time' keyword has none.
if [ ! -x /usr/bin/time ]; then
    echo "GNU time is missing: installing the Debian package 'time'"
    apt-get update && apt-get install -y time
fi

# The bench preset of CMakePresets.json builds into build-bench/.
(cd "$root" && cmake --preset bench >/dev/null && cmake --build --preset bench --target steps_bench qtfloor trelscan)

export QT_QPA_PLATFORM=offscreen

echo
echo "== steps of a good run (4,000 rows, 30 slots) =="
csv=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$csv" "$work"' EXIT
"$build/bench/steps_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv >"$csv"
# Column 3 is the wall time, 4 the processor time of the process.
median() { awk -F, -v n="\"$1_median\"" -v c="$2" '$1 == n { print $c }' "$csv"; }
steps=$(median BM_RunSteps 3)
stepsCpu=$(median BM_RunSteps 4)
floor=$(median BM_ReadFileThirtyTimes 3)
# The steps' wall time includes waiting for the disk: the day record and the
# check result are each synced before their rename.
awk -v s="$steps" -v c="$stepsCpu" -v f="$floor" 'BEGIN {
    printf "steps %.3f ms (processor %.3f ms), 30 reads %.3f ms, ratio %.2f (processor %.2f) (target <= 1.50) %s\n",
        s, c, f, s / f, c / f, (s / f <= 1.5 ? "ok" : "MISSED") }'

echo
echo "== whole trelscan process against the Qt floor (median of $runs runs each) =="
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

# A font cache of our own (bench/fontcache.sh). The floor touches no fonts,
# so this only takes the noise out of trelscan.
. "$here/fontcache.sh"
private_font_cache "$work"

cd "$work"
"$build/checkrun/trelscan"  # also fills the font cache
if [ ! -f "td$today.txt" ] || [ ! -f "ck$today.txt" ]; then
    echo "trelscan wrote no result files; its run log:" >&2
    iconv -f CP932 -t UTF-8 kansikrk.txt >&2 || true
    exit 1
fi
"$build/bench/qtfloor"

# Wall time in microseconds from the shell's own clock (no process of its
# own around the run), peak resident set in kB from GNU time in separate runs.
wall() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    local end=$EPOCHREALTIME
    echo $(( ${end/./} - ${start/./} ))
}
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
mid() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'; }

: >t.us; : >q.us; : >t.kb; : >q.kb
for _ in $(seq "$runs"); do
    wall "$build/checkrun/trelscan" >>t.us
    wall "$build/bench/qtfloor" >>q.us
    peak "$build/checkrun/trelscan" >>t.kb
    peak "$build/bench/qtfloor" >>q.kb
done
read -r tus tusmin tusmax < <(mid <t.us)
read -r qus qusmin qusmax < <(mid <q.us)
read -r tkb tkbmin tkbmax < <(mid <t.kb)
read -r qkb qkbmin qkbmax < <(mid <q.kb)
awk -v t="$tus" -v q="$qus" -v tm="$tkb" -v qm="$qkb" \
    -v t0="$tusmin" -v t1="$tusmax" -v q0="$qusmin" -v q1="$qusmax" \
    -v tm0="$tkbmin" -v tm1="$tkbmax" -v qm0="$qkbmin" -v qm1="$qkbmax" 'BEGIN {
    printf "time:   trelscan %.1f ms (%.1f-%.1f), Qt floor %.1f ms (%.1f-%.1f), ratio %.2f (target <= 1.20) %s\n",
        t / 1000, t0 / 1000, t1 / 1000, q / 1000, q0 / 1000, q1 / 1000, t / q, (t / q <= 1.2 ? "ok" : "MISSED")
    printf "memory: trelscan %d kB (%d-%d), Qt floor %d kB (%d-%d), ratio %.2f (target <= 1.15) %s\n",
        tm, tm0, tm1, qm, qm0, qm1, tm / qm, (tm / qm <= 1.15 ? "ok" : "MISSED") }'
