#!/usr/bin/env bash
# Press timing through a real X server: starts Xvfb (display :95, or
# X_DISPLAY), runs the input probe (the game in Release, software GL, playing
# a song with no notes) and presses lane keys through XTest at random phases
# of the frame. For each press it compares the moment the press was sent (the
# server is local: that is when it reached the game) with the moment the game
# judged it at, both on CLOCK_MONOTONIC. Prints, for each run and for all runs
# together, the median, 99th percentile and largest error, the share of
# presses judged more than 2 ms late, and the ratios to the goal (p99 / 2 ms,
# max / 3 ms). Exits non-zero when the goal is not met.
#
#   scripts/bench-input-x11.sh            RUNS=3 PRESSES=300 by default
#   PROBE_UPDATE_MS=8 scripts/bench-input-x11.sh   adds 8 ms of work to every update
#   KEEP=DIR keeps the raw files (the sent and judged moments) in DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"
runs="${RUNS:-3}"
presses="${PRESSES:-300}"
display="${X_DISPLAY:-:95}"

missing=()
command -v Xvfb >/dev/null || missing+=(xvfb)
[[ -e /usr/include/X11/extensions/XTest.h ]] || missing+=(libxtst-dev)
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
"$root/scripts/install-deps.sh"
BUILD_DIR="$build" BUILD_TYPE="${BUILD_TYPE:-Release}" JOBS="${JOBS:-4}" \
  "$root/scripts/build.sh" jivvin_input_probe x11_presses manifests >/dev/null

work="$(mktemp -d)"
xpid=""
probe=""
cleanup() {
  [[ -n "$probe" ]] && kill "$probe" 2>/dev/null || true
  [[ -n "$xpid" ]] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  [[ -n "${KEEP:-}" ]] && cp -r "$work" "$KEEP"
  rm -rf "$work"
}
trap cleanup EXIT

# The server and the sender run at real-time priority where that is allowed:
# on a loaded machine the server then takes each press as it is sent, so the
# moment sent is the moment the press reached the game (the game itself runs
# as usual).
rt=()
if chrt -f 10 true 2>/dev/null; then rt=(chrt -f 10); else echo "(no real-time priority: a loaded machine delays the server)"; fi
"${rt[@]}" Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
for ((i = 0; i < 100; i++)); do
  [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break
  sleep 0.05
done

cd "$root"
export DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export JIVVIN_PROBE_UPDATE_MS="${PROBE_UPDATE_MS:-0}"
for ((run = 1; run <= runs; run++)); do
  mkdir -p "$work/save$run"
  : >"$work/judged$run"
  JIVVIN_SAVE_DIR="$work/save$run" "$build/jivvin_input_probe" >"$work/judged$run" 2>"$work/probe$run.log" &
  probe=$!
  for ((i = 0; i < 600; i++)); do
    grep -q '^ready' "$work/judged$run" && break
    kill -0 "$probe" 2>/dev/null || { echo "the probe stopped:"; cat "$work/probe$run.log"; exit 1; }
    sleep 0.1
  done
  grep -q '^ready' "$work/judged$run" || { echo "the probe never got ready"; exit 1; }
  "${rt[@]}" "$build/x11_presses" "$presses" >"$work/sent$run"
  sleep 0.5
  kill "$probe"
  wait "$probe" || true
  probe=""
  echo "run $run: game $(grep '^frames' "$work/judged$run" || echo 'frame rate not reported')"
done

python3 - "$work" "$runs" <<'EOF'
import sys

work, runs = sys.argv[1], int(sys.argv[2])


def read(path, word):
    with open(path) as f:
        return [int(line.split()[1]) for line in f if line.startswith(word + " ")]


def pct(v, p):
    v = sorted(v)
    return v[min(len(v) - 1, int(len(v) * p))]


def show(name, errors):
    a = [abs(e) for e in errors]
    p99, top = pct(a, 0.99), max(a)
    share = 100 * sum(1 for e in errors if e > 2) / len(errors)
    print(f"{name}: {len(a)} presses, error median {pct(a, 0.5):.2f} ms, p99 {p99:.2f} ms, max {top:.2f} ms, "
          f"{share:.1f} % over 2 ms late; p99 / goal (2 ms) = {p99 / 2:.2f}, max / goal (3 ms) = {top / 3:.2f}")
    return p99 < 2 and top < 3


everything = []
for run in range(1, runs + 1):
    sent = read(f"{work}/sent{run}", "sent")
    judged = read(f"{work}/judged{run}", "judged")
    if len(sent) != len(judged):
        print(f"run {run}: {len(sent)} presses sent, {len(judged)} judged")
        sys.exit(1)
    errors = [(j - s) / 1e6 for s, j in zip(sent, judged)]
    show(f"run {run}", errors)
    everything += errors
sys.exit(0 if show("all runs", everything) else 1)
EOF
