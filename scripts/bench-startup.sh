#!/usr/bin/env bash
# Start-up time: from launching the program to its first drawn frame, headless
# (offscreen video, dummy audio). Runs the start-up probe (the game's own
# start-up, which exits after the first frame) several times and prints each
# run and the median in milliseconds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
probe="$build/jivvin_startup_probe"
runs="${RUNS:-7}"
if [[ ! -x "$probe" ]]; then
  "$root/scripts/install-deps.sh"
  BUILD_DIR="$build" "$root/scripts/build.sh"
fi
cd "$root"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
saves="$(mktemp -d)"
trap 'rm -rf "$saves"' EXIT
export JIVVIN_SAVE_DIR="$saves"

times=()
for ((i = 1; i <= runs; i++)); do
  start=$(date +%s%N)
  line=$("$probe" | grep '^first frame at ' | tail -1)
  frame=${line#first frame at }
  ms=$(( (frame - start) / 1000000 ))
  times+=("$ms")
  echo "run $i: ${ms} ms"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
echo "start-up to first frame (median of $runs): ${median} ms (budget 300 ms)"
