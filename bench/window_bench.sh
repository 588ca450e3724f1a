#!/bin/sh
# The game in a window on a virtual X display (Xvfb), timed by the game's own --timing line:
#  - the first game picture, counted from the moment the process was started: the median of RUNS starts;
#  - a run of FRAMES frames with the bot playing: the time between pictures (median, p99, max) and the frames
#    missed (fixed 1/60 s steps that ran without their picture being shown).
# usage: bench/window_bench.sh [BUILD_DIR (build/rel)] [FRAMES (1200)] [RUNS (5)] [more game flags, e.g. --gpu]
set -eu
build=${1:-build/rel}
frames=${2:-1200}
runs=${3:-5}
[ $# -gt 3 ] && shift 3 || set --
game="$build/app/ropeswing"
[ -x "$game" ] || { echo "window_bench: no $game (build it first)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "window_bench: needs xvfb-run (apt-get install xvfb)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One run inside its own virtual display: prints "<launch unix time> <the game's --timing line>".
run() {
  tag=$1
  shift
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    launch=$(date +%s.%N)
    line=$("$0" "$@" --timing 2>&1 >/dev/null | grep "first game picture" || true)
    echo "$launch $line"' "$game" --save-dir "$tmp/save$tag" "$@"
}

firsts=""
i=1
while [ "$i" -le "$runs" ]; do
  out=$(run "$i" --frames 3 "$@")
  ms=$(echo "$out" | awk '{ printf "%.1f", ($NF - $1) * 1000 }')
  firsts="$firsts $ms"
  i=$((i + 1))
done
median=$(echo "$firsts" | tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "first game picture after the process started: median $median ms of $runs starts ($firsts ms)"

out=$(run bot --frames "$frames" --autoplay "$@")
echo "$out" | sed 's/^[^ ]* ropeswing: //; s/; first picture at unix time.*//; s/first game picture [^;]*; //' |
  sed "s/^/$frames frames with the bot playing: /"
