#!/usr/bin/env bash
# Plays every cannon stand many times with the noisy bot (seeded), in parallel over the cores, and
# writes docs/balance.md (per stand: win rate, balls used, stars) and the chart docs/balance.png.
#   scripts/balance.sh [RUNS_PER_STAND] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-100}
seed=${2:-1}
bin=build/release/ringshot
[ -x "$bin" ] || { cmake --preset release >/dev/null && cmake --build --preset release -j 4; }
command -v gnuplot >/dev/null || { echo "gnuplot is missing: scripts/install-deps.sh" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s.%N)
seq 1 30 | xargs -P "$(nproc)" -I{} sh -c \
  "$bin --headless --quiet --prefs :memory: --seed $seed --balance {} --runs $runs > $work/{}.csv"
end=$(date +%s.%N)
cat "$work"/*.csv | sort -t, -k1,1n -k2,2n -k3,3n > "$work/all.csv"
total=$(wc -l < "$work/all.csv")
wall=$(echo "$end - $start" | bc -l)

# Per stand: level, stage, win rate, mean balls used, mean stars of the wins.
awk -F, '{ k = $1 "," $2; n[k]++; w[k] += $4; b[k] += $5; if ($4) s[k] += $6 }
  END { for (k in n) { split(k, p, ","); printf "%d %d %.3f %.2f %.2f\n", p[1], p[2], w[k] / n[k], b[k] / n[k], w[k] ? s[k] / w[k] : 0 } }' \
  "$work/all.csv" | sort -k1,1n -k2,2n > "$work/stands.dat"

{
  echo "# Cannon balance"
  echo
  echo "Made by \`scripts/balance.sh $runs $seed\`: every stand played $runs times by the bot, which taps where"
  echo "the nearest target still in play appears, off by a normal aiming error of 28 px each way, a shot"
  echo "every 0.75 s. $total runs in $(printf %.1f "$wall") s of wall time on $(nproc) cores"
  echo "($(printf %.0f "$(echo "$total / $wall" | bc -l)") runs a second)."
  echo
  echo "![win rate per stand](balance.png)"
  echo
  echo "| Level | Stand | Win rate | Balls used | Stars (wins) |"
  echo "|---:|---|---:|---:|---:|"
  awk '{ printf "| %d | %s | %.0f%% | %.1f | %.2f |\n", $1, $2 ? "second" : "first", 100 * $3, $4, $5 }' "$work/stands.dat"
} > docs/balance.md

awk '$2 == 0' "$work/stands.dat" > "$work/first.dat"
awk '$2 == 1' "$work/stands.dat" > "$work/second.dat"
gnuplot <<GP
set terminal pngcairo size 1100,560 font ",11"
set output "docs/balance.png"
set title "Cannon mode: win rate of the bot per stand ($runs runs each)"
set xlabel "level"
set ylabel "win rate"
set yrange [0:1.05]
set xrange [0.5:30.5]
set xtics 1
set grid ytics
set key bottom left
plot "$work/first.dat" using 1:3 with linespoints lw 2 pt 7 title "first stand", \
     "$work/second.dat" using 1:3 with linespoints lw 2 pt 5 title "second stand"
GP
echo "balance: $total runs in $(printf %.1f "$wall") s; docs/balance.md and docs/balance.png written"
